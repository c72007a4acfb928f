// Measures the browser bundle in a headless browser, Chromium or Firefox as
// BRAM_BROWSER says (not a test: numbers for docs/performance.md). Run
// through scripts/web/bench.sh, which measures both.
//   start-up: navigation start to the first frame presented, over several fresh loads
//   transfer: bytes over the wire to that first frame (gzipped by the server)
//   tracing:  the loop's time per pass and the time between frames while a finger traces A
//   memory:   the page's JavaScript heap (Chromium only: Firefox reports none to
//             the page or over BiDi) and the wasm memory after the trace
import { serve } from "../serve.mjs";
import * as b from "./browser.mjs";

const site = process.env.BRAM_WEB_SITE;
const runs = Number(process.env.BRAM_WEB_BENCH_RUNS || 5);
const { server, url } = await serve(site);
const browser = await b.launch();

const quantile = (xs, q) => {
  const s = [...xs].sort((p, r) => p - r);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const fmt = (x) => x.toFixed(1);

try {
  const starts = [];
  let transfer = 0;
  for (let i = 0; i < runs; i++) {
    const context = await browser.createBrowserContext();
    const page = await b.open(browser, url, { page: await context.newPage() });
    const first = await b.waitFor(page, () => window.bramFirstFrameMs, { what: "the first frame" });
    starts.push(first);
    if (i === 0) {
      transfer = await b.evaluate(page, (t) => {
        const nav = performance.getEntriesByType("navigation")[0];
        return performance.getEntriesByType("resource").filter((r) => r.responseEnd <= t)
          .reduce((sum, r) => sum + r.transferSize, nav ? nav.transferSize : 0);
      }, first);
    }
    await context.close();
  }

  const context = await browser.createBrowserContext();
  const page = await b.open(browser, url, { page: await context.newPage() });
  const dots = await b.openLetterA(page);
  const points = [];
  for (const d of dots) points.push(await b.locate(page, d));
  await b.evaluate(page, () => {
    window.bramPassTimes = [];
    window.bramFrameGaps = [];
    let last = performance.now();
    (function tick(t) {
      window.bramFrameGaps.push(t - last);
      last = t;
      if (window.bramPassTimes) requestAnimationFrame(tick);
    })(last);
    return true;
  });
  await b.touchPath(page, points, 8);
  const trace = await b.evaluate(page, () => {
    const out = { passes: window.bramPassTimes, gaps: window.bramFrameGaps.slice(1) };
    window.bramPassTimes = null;
    return out;
  });
  let heap = "JS heap not reported";
  if (!b.firefox) {
    const cdp = await page.target().createCDPSession();
    await cdp.send("Performance.enable");
    const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    heap = `JS heap ${(metrics.JSHeapUsedSize / 1048576).toFixed(1)} MiB used of ${(metrics.JSHeapTotalSize / 1048576).toFixed(1)} MiB`;
  }
  const renderer = await b.evaluate(page, () => {
    const g = document.createElement("canvas").getContext("webgl");
    const info = g && g.getExtension("WEBGL_debug_renderer_info");
    return g ? g.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : g.RENDERER) : "no WebGL";
  });
  const wasm = await b.evaluate(page, () => Module.HEAPU8.length);
  await context.close();

  console.log(`browser: ${await browser.version()}, headless, WebGL on ${renderer}, 1280x800 at 1x`);
  console.log(`first frame after navigation start (ms, ${runs} fresh loads): median ${fmt(quantile(starts, 0.5))}, max ${fmt(Math.max(...starts))}`);
  console.log(`transferred to the first frame: ${transfer} bytes (${(transfer / 1048576).toFixed(2)} MiB)`);
  console.log(`tracing A, ${trace.passes.length} passes: loop pass median ${fmt(quantile(trace.passes, 0.5))} ms, p95 ${fmt(quantile(trace.passes, 0.95))} ms`);
  console.log(`tracing A, ${trace.gaps.length} frames: frame interval median ${fmt(quantile(trace.gaps, 0.5))} ms, p95 ${fmt(quantile(trace.gaps, 0.95))} ms`);
  console.log(`memory after the trace: ${heap}, wasm memory ${(wasm / 1048576).toFixed(1)} MiB`);
} finally {
  await browser.close();
  server.close();
}
