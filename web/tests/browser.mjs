// The browser bundle driven over puppeteer-core on a page served from
// 127.0.0.1: start-up, touches on what the app shows, the dump. The same
// helpers run Debian's headless Chromium (over the DevTools protocol) or
// Firefox ESR (over WebDriver BiDi), chosen by BRAM_BROWSER, so a test
// written with them runs in both.
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// The test's modules are installed outside the source tree (scripts/web/test.sh).
const modules = process.env.BRAM_WEB_NODE_MODULES;
if (!modules) throw new Error("BRAM_WEB_NODE_MODULES is not set (run scripts/web/test.sh)");
const puppeteer = createRequire(join(modules, "package.json"))("puppeteer-core");

// The engine under test: "chromium" (the default) or "firefox".
export const engine = process.env.BRAM_BROWSER || "chromium";
if (engine !== "chromium" && engine !== "firefox") throw new Error(`BRAM_BROWSER is '${engine}', not chromium or firefox`);
export const firefox = engine === "firefox";

// What one engine lacks, as a skip reason for node's test runner (undefined
// where it has it): test("...", { skip: b.lacks({ firefox: "why" }) }, ...).
export function lacks(reasons) {
  return reasons[engine] ? `${engine} ${reasons[engine]}` : undefined;
}

function onPath(names, variable, what) {
  if (process.env[variable]) return process.env[variable];
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (e) { /* not this one */ }
  }
  throw new Error(`no ${what} on PATH (set ${variable})`);
}

export function chromiumPath() {
  return onPath(["chromium", "chromium-browser", "google-chrome"], "BRAM_CHROMIUM", "Chromium");
}

export function firefoxPath() {
  return onPath(["firefox-esr", "firefox"], "BRAM_FIREFOX", "Firefox");
}

const viewport = { width: 1280, height: 800, deviceScaleFactor: 1, hasTouch: true, isMobile: false };

// A browser with its own empty profile, so nothing stored outlives the test.
export async function launch() {
  return firefox ? launchFirefox() : launchChromium();
}

async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), "brambleton-chromium-"));
  const args = [
    "--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    // As on a phone or tablet: no sound before the person has touched the page.
    "--autoplay-policy=document-user-activation-required", "--window-size=1280,800",
    // Only the page's own host is looked up: a link out fails here without asking the network.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir: profile, defaultViewport: viewport,
  });
  browser.on("disconnected", () => {
    try { rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch (e) { /* a temporary folder */ }
  });
  return browser;
}

// Firefox in a profile puppeteer makes and removes. Headless it finds no GL
// driver of its own: WebGL runs on Mesa's llvmpipe through EGL without a
// display, which takes the environment below and the forced pref.
async function launchFirefox() {
  return puppeteer.launch({
    browser: "firefox", executablePath: firefoxPath(), headless: true, defaultViewport: viewport,
    args: ["--width=1280", "--height=800"],
    env: { ...process.env, MOZ_WEBGL_FORCE_EGL: "1", EGL_PLATFORM: "surfaceless", LIBGL_ALWAYS_SOFTWARE: "1" },
    extraPrefsFirefox: {
      "webgl.force-enabled": true,
      // As on a phone or tablet: no sound before the person has touched the page.
      "media.autoplay.default": 1,
      // The clipboard is read back without the paste prompt a person would see.
      "dom.events.testing.asyncClipboard": true,
      // The page's clock to the microsecond, as in Chromium, not rounded to whole milliseconds.
      "privacy.reduceTimerPrecision": false,
      // No sound device on a test machine: Firefox's stand-in device lets the sound run.
      "media.cubeb.force_mock_context": true,
      // Only the page's own host is reached: other addresses go to a proxy on this machine where
      // nothing answers, so a link out fails here without asking the network (127.0.0.1 is never proxied).
      "network.proxy.type": 1,
      "network.proxy.http": "127.0.0.1",
      "network.proxy.http_port": 9,
      "network.proxy.ssl": "127.0.0.1",
      "network.proxy.ssl_port": 9,
    },
  });
}

// The address a tab was sent to. Firefox shows a page it cannot load as
// its own error page, which names the address.
export function targetUrl(target) {
  const url = target.url();
  if (!url.startsWith("about:neterror?")) return url;
  return new URLSearchParams(url.slice(url.indexOf("?") + 1)).get("u") || url;
}

// Lets the page write and read the clipboard without asking. Firefox knows
// no such permissions: its testing pref, set at launch, allows the reads.
export async function allowClipboard(context, origin) {
  if (!firefox) await context.overridePermissions(origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
}

// What the tests ask of the page goes without a user gesture (puppeteer's
// own evaluate counts as one), so the page sees only the touches a test
// makes, as on a device: Chromium's DevTools protocol, or a BiDi call
// without user activation in Firefox. The value comes back as JSON.
async function session(page) {
  if (!page.bramSession) page.bramSession = await page.target().createCDPSession();
  return page.bramSession;
}

export async function evaluate(page, fn, ...args) {
  const expression = `(${fn})(...${JSON.stringify(args)})`;
  if (firefox) {
    // puppeteer's own BiDi realm of the page (not public API; the lock pins a version that has it).
    const realm = page.mainFrame().mainRealm?.().realm;
    if (!realm?.evaluate) throw new Error("this puppeteer-core has no BiDi realm at page.mainFrame().mainRealm().realm");
    const r = await realm.evaluate(`(async () => JSON.stringify({ value: await ${expression} }))()`, true,
      { resultOwnership: "none", userActivation: false });
    if (r.type === "exception") throw new Error("in the page: " + (r.exceptionDetails.text || "an exception"));
    return JSON.parse(r.result.value).value;
  }
  const cdp = await session(page);
  const r = await cdp.send("Runtime.evaluate", {
    expression, awaitPromise: true, returnByValue: true, userGesture: false,
  });
  if (r.exceptionDetails) throw new Error("in the page: " + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
  return r.result.value;
}

// Polls fn in the page until it returns something true; that is the result.
export async function waitFor(page, fn, { timeout = 15000, what = "the page" } = {}, ...args) {
  const end = Date.now() + timeout;
  for (;;) {
    let value;
    try {
      value = await evaluate(page, fn, ...args);
    } catch (e) {
      if (!/Execution context was destroyed|Cannot find context|not defined|null/.test(String(e))) throw e;
    }
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}${await whereItWas(page)}`);
    await new Promise((r) => setTimeout(r, 30));
  }
}

// For a failed wait's message: the app's screen, frame and last log lines.
async function whereItWas(page) {
  try {
    const d = await evaluate(page, () => {
      const d = window.bramDump();
      return d && { screen: d.screen, frame: d.frame, viewport: d.viewport, log: d.log.slice(-5) };
    });
    return d ? ` (the app on '${d.screen}' at frame ${d.frame}, viewport ${d.viewport}; log: ${JSON.stringify(d.log)})` : "";
  } catch {
    return "";
  }
}

// Opens the page and waits until the app has drawn its first screen.
export async function open(browser, url, { page } = {}) {
  page = page || (await browser.newPage());
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(url, { waitUntil: "load" });
  await waitForScreen(page, "Intro");
  return page;
}

export async function reload(page) {
  page.bramSession = null;
  await page.reload({ waitUntil: "load" });
  await waitForScreen(page, "Intro");
}

export async function dump(page) {
  return evaluate(page, () => window.bramDump && window.bramDump());
}

export async function waitForScreen(page, screen, timeout = 30000) {
  await waitFor(page, (s) => {
    const d = window.bramDump && window.bramDump();
    return d && d.screen === s;
  }, { timeout, what: `the screen ${screen}` }, screen);
  await nextFrame(page);
  await nextFrame(page);
}

export async function locate(page, path) {
  const at = await evaluate(page, (p) => window.bramLocate(p), path);
  if (!at) throw new Error(`no entity '${path}' on the page`);
  return at;
}

// One finger on the page, in CSS pixels: touch events through the DevTools
// protocol, or BiDi's touch pointer actions in Firefox. Firefox hands a BiDi
// action on to the page after the call returns, so each waits there until the
// page has seen its touch event; else a down and an up could reach the app in
// one frame. A move to the pixel the finger is on makes no event and is left out.
async function finger(page) {
  if (firefox) {
    const seen = () => evaluate(page, () => {
      if (window.bramTouchEvents === undefined) {
        window.bramTouchEvents = 0;
        for (const type of ["touchstart", "touchmove", "touchend"])
          window.addEventListener(type, () => { window.bramTouchEvents++; }, { capture: true, passive: true });
      }
      return window.bramTouchEvents;
    });
    const delivered = async (send) => {
      const before = await seen();
      await send();
      await waitFor(page, (n) => window.bramTouchEvents > n, { timeout: 5000, what: "the touch to reach the page" }, before);
    };
    let touch, at;
    const pixel = (p) => ({ x: Math.round(p.x), y: Math.round(p.y) });
    return {
      down: (p) => delivered(async () => { at = pixel(p); touch = await page.touchscreen.touchStart(at.x, at.y); }),
      move: async (p) => {
        const to = pixel(p);
        if (to.x === at.x && to.y === at.y) return;
        at = to;
        await delivered(() => touch.move(to.x, to.y));
      },
      up: () => delivered(() => touch.end()),
    };
  }
  const cdp = await session(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  return {
    down: (p) => cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(p) }),
    move: (p) => cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) }),
    up: () => cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }),
  };
}

// Down on the first point, along the others with frames between, up.
export async function touchPath(page, points, stepsBetween = 6) {
  const f = await finger(page);
  await f.down(points[0]);
  await nextFrame(page);
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1], b = points[i];
    for (let s = 1; s <= stepsBetween; s++) {
      await f.move({ x: a.x + (b.x - a.x) * s / stepsBetween, y: a.y + (b.y - a.y) * s / stepsBetween });
      await nextFrame(page);
    }
  }
  await f.up();
  await nextFrame(page);
}

// From the main menu to A, as a child goes: ABC, the capitals, A. Returns
// the paths of its dots in stroke order.
export async function openLetterA(page) {
  await tapEntity(page, "Buttons/English");
  await waitForScreen(page, "English_Intro");
  await tapEntity(page, "Buttons/Capitals");
  await waitForScreen(page, "English_All");
  await tapEntity(page, "Letters/Letter_1");
  await waitForScreen(page, "English_1");
  return (await dump(page)).entities.map((e) => e.path).filter((p) => /^Glyph\/Dots\/dot_\d+$/.test(p))
    .sort((p, q) => Number(p.split("_").pop()) - Number(q.split("_").pop()));
}

// A finger held still at the point until fn (in the page) returns something
// true, which is the result; then lifted.
export async function holdUntil(page, point, fn, timeout, what) {
  const f = await finger(page);
  await f.down(point);
  try {
    return await waitFor(page, fn, { timeout, what });
  } finally {
    await f.up();
    await nextFrame(page);
  }
}

export async function tap(page, point) {
  await touchPath(page, [point], 0);
}

// Where the entity is once the app's layout has settled: the same place in two
// frames in a row. A page that has just been opened or resized lays its
// screen out again in the app's next frames, and a tap at the old place misses.
export async function settledLocation(page, path) {
  let at = await locate(page, path);
  for (let i = 0; i < 30; i++) {
    await nextFrame(page);
    const again = await locate(page, path);
    if (Math.abs(again.x - at.x) < 0.5 && Math.abs(again.y - at.y) < 0.5) return again;
    at = again;
  }
  throw new Error(`'${path}' did not stay in one place for two frames`);
}

export async function tapEntity(page, path) {
  await tap(page, await settledLocation(page, path));
}

export function nextFrame(page) {
  return evaluate(page, () => new Promise((r) => requestAnimationFrame(() => r(true))));
}

// What the page shows, as the screen has it (WebGL keeps no copy to read
// back): how many colours, and how many pixels differ from the most common one.
export async function shownVariety(page) {
  const png = firefox ? await page.screenshot({ encoding: "base64" })
    : (await (await session(page)).send("Page.captureScreenshot", { format: "png" })).data;
  return evaluate(page, (png) => new Promise((resolve, reject) => {
    const img = new Image();
    img.onerror = () => reject(new Error("screenshot not readable"));
    img.onload = () => {
      const copy = document.createElement("canvas");
      copy.width = 320;
      copy.height = 200;
      const g = copy.getContext("2d");
      g.drawImage(img, 0, 0, copy.width, copy.height);
      const px = g.getImageData(0, 0, copy.width, copy.height).data;
      const counts = new Map();
      for (let i = 0; i < px.length; i += 4) {
        const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const top = Math.max(...counts.values());
      resolve({ colours: counts.size, offCommon: copy.width * copy.height - top, total: copy.width * copy.height });
    };
    img.src = "data:image/png;base64," + png;
  }), png);
}

// Passes the parental gate as a grown-up would: holds the hand, then taps the
// number the sentence names.
export async function passGate(page) {
  const sentence = () => {
    const e = window.bramDump().entities.find((x) => x.path === "Parental_Gate/Panel/Sentence");
    return e && e.active && e.components[0].fields.text;
  };
  await waitFor(page, sentence, { what: "the parental gate" });
  // Held until the numbers show: the gate counts the app's frames, which a loaded machine makes more slowly.
  const asked = await holdUntil(page, await settledLocation(page, "Parental_Gate/Panel/Hand"), () => {
    const text = window.bramDump().entities.find((x) => x.path === "Parental_Gate/Panel/Sentence").components[0].fields.text;
    return text.startsWith("Tap the number ") && text;
  }, 15000, "the gate's number");
  // The number asked for is two digits, entered on the pad key by key.
  const d = await dump(page);
  const gate = d.entities.find((e) => e.path === "Parental_Gate").components.find((c) => c.class === "parental_gate");
  const wanted = String(gate.fields.challenge);
  if (!/^\d\d$/.test(wanted)) throw new Error(`the gate asks for '${wanted}' ('${asked}')`);
  for (const digit of wanted)
    await tapEntity(page, `Parental_Gate/Panel/Pad/Key_${digit}`);
}
