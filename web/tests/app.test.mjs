// The browser bundle in a headless browser (Chromium or Firefox, see
// browser.mjs): drawn with WebGL, driven by touch, its preferences kept over
// a reload, its sound started by a touch, and started again with the network
// gone.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { serve } from "../serve.mjs";
import * as b from "./browser.mjs";

const site = process.env.BRAM_WEB_SITE;
if (!site) throw new Error("BRAM_WEB_SITE is not set (run scripts/web/test.sh)");

let browser;
let server;
let url;
let requests = 0;

before(async () => {
  ({ server, url } = await serve(site));
  // The page's requests: not the browser's own checks for a newer worker script
  // (marked "Service-Worker: script"), which Firefox makes after a reload even
  // while the page is held offline.
  server.on("request", (req) => { if (req.headers["service-worker"] !== "script") requests++; });
  browser = await b.launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Each case in a fresh profile: no stored preferences, no worker, no cache.
async function freshPage() {
  const context = await browser.createBrowserContext();
  const page = await b.open(browser, url, { page: await context.newPage() });
  return { context, page };
}

function entity(dump, path) {
  const e = dump.entities.find((x) => x.path === path);
  assert.ok(e, `no entity '${path}' in the dump of ${dump.screen}`);
  return e;
}

describe(`the browser bundle in ${b.engine}`, () => {
  test("draws the main menu on the canvas", async () => {
    const { context, page } = await freshPage();
    try {
      const d = await b.dump(page);
      assert.equal(d.screen, "Intro");
      // WebGL, not the software renderer a browser without it falls back to.
      assert.ok(d.log.some((l) => l.includes("drawing with 'opengles2'")), `not drawn with WebGL: ${d.log.join("; ")}`);
      // A drawn menu has buttons and captions in many colours over its background;
      // an empty or single-colour canvas has one or two.
      const v = await b.shownVariety(page);
      assert.ok(v.colours > 40, `only ${v.colours} colours on the canvas`);
      assert.ok(v.offCommon > v.total * 0.05, `only ${v.offCommon} of ${v.total} pixels differ from the background`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test("taps on ABC and the capitals open the capitals menu, then A; tracing A lights every dot", async () => {
    const { context, page } = await freshPage();
    try {
      const paths = await b.openLetterA(page);
      const start = await b.dump(page);
      const dots = paths.map((p) => entity(start, p));
      assert.equal(dots.length, 17);
      assert.ok(dots.some((e) => e.tint[3] !== 255), "dots lit before the trace");
      assert.equal(entity(start, "Effects").active, false);

      // One finger from the first dot to the last, through every dot in order.
      const points = [];
      for (const d of dots) points.push(await b.locate(page, d.path));
      await b.touchPath(page, points);
      await b.waitFor(page, () => window.bramDump().entities.some((e) => e.path === "Effects" && e.active),
        { timeout: 10000, what: "the completion effect" });

      const done = await b.dump(page);
      for (const d of dots) assert.equal(entity(done, d.path).tint[3], 255, `${d.path} not lit`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test("the music choice survives a reload", async () => {
    const { context, page } = await freshPage();
    try {
      const before = await b.dump(page);
      const onShown = entity(before, "Buttons/Music_On").active;
      const offShown = entity(before, "Buttons/Music_Off").active;
      assert.notEqual(onShown, offShown, "exactly one music button shows");
      const synced = await b.evaluate(page, () => Module.bramPrefs.synced);

      await b.tapEntity(page, offShown ? "Buttons/Music_Off" : "Buttons/Music_On");
      await b.waitFor(page, (was) => window.bramDump().entities.some((e) => e.path === "Buttons/Music_On" && e.active !== was),
        { timeout: 5000, what: "the other music button" }, onShown);
      // Written to IndexedDB right after the tap, without the page being left.
      await b.waitFor(page, (n) => Module.bramPrefs.synced > n && !Module.bramPrefs.syncing,
        { timeout: 5000, what: "the preferences stored" }, synced);
      await b.nextFrame(page);

      await b.reload(page);
      const after = await b.dump(page);
      assert.equal(entity(after, "Buttons/Music_On").active, !onShown);
      assert.equal(entity(after, "Buttons/Music_Off").active, !offShown);
    } finally {
      await context.close();
    }
  });

  test("the sound starts with the first touch", async () => {
    const { context, page } = await freshPage();
    try {
      await b.waitFor(page, () => window.bramAudioState() !== "none", { timeout: 10000, what: "the sound to open" });
      assert.notEqual(await b.evaluate(page, () => window.bramAudioState()), "running",
        "sound runs before any touch (the browser would refuse it on a device)");
      await b.tapEntity(page, "Title");
      await b.waitFor(page, () => window.bramAudioState() === "running", { timeout: 5000, what: "the sound to run" });
    } finally {
      await context.close();
    }
  });

  test("a store link, after the parental gate, opens the store's page for the same app in a new tab", async () => {
    const { context, page } = await freshPage();
    try {
      const want = "https://play.google.com/store/apps/details?id=com.Morvanta.Pebblewick";
      const opened = () => context.targets().map(b.targetUrl).filter((u) => u.startsWith("https://"));
      await b.tapEntity(page, "Buttons/Rate");
      await b.passGate(page);
      const tab = await context.waitForTarget((t) => b.targetUrl(t) === want, { timeout: 10000 });
      assert.equal(tab.type(), "page");
      assert.deepEqual(opened(), [want]);
    } finally {
      await context.close();
    }
  });

  test("a share, without a share sheet, puts the message on the clipboard with a note", async () => {
    const { context, page } = await freshPage();
    try {
      await b.allowClipboard(context, new URL(url).origin);
      await page.bringToFront();
      assert.equal(await b.evaluate(page, () => typeof navigator.share), "undefined",
        `this ${b.engine} has a share sheet: the clipboard path is not what runs`);
      await b.tapEntity(page, "Buttons/Share");
      assert.equal(await b.evaluate(page, () => document.getElementById("note").hidden), true);
      await b.passGate(page);
      const note = await b.waitFor(page, () => {
        const n = document.getElementById("note");
        return !n.hidden && getComputedStyle(n).display !== "none" && n.textContent;
      }, { what: "the copied note" });
      assert.equal(note, "Copied");
      const text = await b.evaluate(page, () => navigator.clipboard.readText());
      assert.match(text, /^Hey I am playing this awesome new game called Brambleton/);
      assert.match(text, /\nhttps:\/\/play\.google\.com\/store\/apps\/details\?id=com\.Morvanta\.Pebblewick$/);
    } finally {
      await context.close();
    }
  });

  test("held upright, the page asks to turn the device; sideways it shows the app", async () => {
    const { context, page } = await freshPage();
    try {
      const turnShown = () => b.evaluate(page, () => getComputedStyle(document.getElementById("turn")).display !== "none");
      assert.equal(await turnShown(), false);
      await page.setViewport({ width: 768, height: 1024, hasTouch: true });
      await b.waitFor(page, () => getComputedStyle(document.getElementById("turn")).display !== "none",
        { timeout: 5000, what: "the picture asking to turn" });
      await page.setViewport({ width: 1024, height: 768, hasTouch: true });
      assert.equal(await turnShown(), false);
      // The drawing follows the new shape of the page.
      await b.waitFor(page, () => {
        const d = window.bramDump();
        return d && Math.abs(d.viewport[0] / d.viewport[1] - 1024 / 768) < 0.01;
      }, { timeout: 5000, what: "the drawing at the page's new shape" });
    } finally {
      await context.close();
    }
  });

  test("on a screen of two pixels to the point, the app draws at every pixel and taps land where they are seen", async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: 1000, height: 600, deviceScaleFactor: 2, hasTouch: true });
      await b.open(browser, url, { page });
      assert.deepEqual((await b.dump(page)).viewport, [2000, 1200]);
      await b.tapEntity(page, "Buttons/English");
      await b.waitForScreen(page, "English_Intro");
    } finally {
      await context.close();
    }
  });

  test("starts again with the network cut after a first visit", async () => {
    const { context, page } = await freshPage();
    try {
      await b.waitFor(page, async () => {
        const r = await navigator.serviceWorker.ready;
        return Boolean(r.active && r.active.state === "activated" && navigator.serviceWorker.controller);
      }, { timeout: 20000, what: "the offline worker" });
      await page.setOfflineMode(true);
      const seen = requests;
      await b.reload(page);
      assert.equal(requests, seen, "the reload reached the server");
      const v = await b.shownVariety(page);
      assert.ok(v.colours > 40, `only ${v.colours} colours on the canvas offline`);
      // The manifest and every icon it names come from the worker's cache too.
      const icons = await page.evaluate(async () => {
        const manifest = await (await fetch("manifest.webmanifest")).json();
        const out = [];
        for (const icon of manifest.icons) {
          const r = await fetch(icon.src);
          out.push({ src: icon.src, ok: r.ok, type: r.headers.get("content-type") || "", want: icon.type });
        }
        return out;
      });
      assert.ok(icons.some((i) => i.want === "image/png"), "the manifest names no PNG icon");
      for (const i of icons) {
        assert.ok(i.ok, `icon ${i.src} cannot be had offline`);
        assert.ok(i.type.startsWith(i.want), `icon ${i.src} is served as ${i.type}, not ${i.want}`);
      }
      assert.equal(requests, seen, "an icon reached the server");
    } finally {
      await context.close();
    }
  });
});
