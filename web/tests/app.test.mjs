// The browser bundle in a headless browser (Chromium or Firefox, see
// browser.mjs): drawn with WebGL, driven by touch, its preferences kept over
// a reload, its sound started by a touch, and started again with the network
// gone.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { serve } from "../serve.mjs";
import * as b from "./browser.mjs";

const site = process.env.BRAM_WEB_SITE;
if (!site) throw new Error("BRAM_WEB_SITE is not set (run scripts/web/test.sh)");
// Every text of the app shaped with the desktop's full fonts (scripts/web/subset_fonts.sh).
const shapingFile = process.env.BRAM_WEB_SHAPING;
if (!shapingFile) throw new Error("BRAM_WEB_SHAPING is not set (run scripts/web/test.sh)");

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

// The parents' panel's rows as the dump shows them, as the desktop's tests read them
// (tests/navigation/panel_fixture.h): family, glyphs, finished, neatness, and each cell's screen, count, band
// and highest level.
function panelRows(dump) {
  const fields = (e, cls) => e.components.find((c) => c.class === cls)?.fields;
  const rows = [];
  for (const e of dump.entities) {
    if (/^Parents_Panel\/Panel\/Rows\/Row_\d+$/.test(e.path)) {
      const f = fields(e, "progress_row");
      if (f) rows.push({ family: f.family, glyphs: f.glyphs, finished: f.finished, neatness: f.neatness, cells: [] });
    } else if (/^Parents_Panel\/Panel\/Rows\/Row_\d+\/Cell_\d+$/.test(e.path) && rows.length) {
      const f = fields(e, "progress_cell");
      if (f) rows[rows.length - 1].cells.push([f.screen, f.completions, f.band, f.level]);
    }
  }
  return rows;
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

  // The glyph screens come in a file the page fetches after the first frame:
  // a page whose fetch of it is held until released (or fails when `fail`).
  async function pageWithLaterFile({ fail }) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((failing) => {
      const fetchNow = window.fetch;
      window.fetch = function (resource, options) {
        if (!String(resource).includes("brambleton-later.data")) return fetchNow.apply(this, arguments);
        if (failing) return Promise.reject(new TypeError("cut off"));
        return new Promise((resolve) => {
          window.bramReleaseLater = () => resolve(fetchNow.call(window, resource, options));
        });
      };
    }, fail);
    const warnings = [];
    page.on("console", (m) => warnings.push(m.text()));
    await b.open(browser, url, { page });
    return { context, page, warnings };
  }

  test("a tap before the glyph screens are in waits for them; without them the menus still work", async () => {
    const held = await pageWithLaterFile({ fail: false });
    try {
      const { page } = held;
      const frame = (await b.dump(page)).frame;
      await b.tapEntity(page, "Buttons/English");
      for (let i = 0; i < 10; i++) await b.nextFrame(page);
      const waiting = await b.dump(page);
      assert.equal(waiting.screen, "Intro");
      assert.equal(waiting.frame, frame, "the app stepped before the glyph screens were in");
      await b.evaluate(page, () => { window.bramReleaseLater(); return true; });
      // The tap made while it waited is taken, and a glyph screen opens.
      await b.waitForScreen(page, "English_Intro");
      await b.tapEntity(page, "Buttons/Capitals");
      await b.waitForScreen(page, "English_All");
      await b.tapEntity(page, "Letters/Letter_1");
      await b.waitForScreen(page, "English_1");
      assert.deepEqual(page.errors, []);
    } finally {
      await held.context.close();
    }

    const cut = await pageWithLaterFile({ fail: true });
    try {
      const { page, warnings } = cut;
      await b.tapEntity(page, "Buttons/English");
      await b.waitForScreen(page, "English_Intro");
      await b.tapEntity(page, "Buttons/Capitals");
      await b.waitForScreen(page, "English_All");
      assert.ok(warnings.some((w) => w.includes("the glyph screens did not come")), `no warning: ${warnings.join("; ")}`);
      // A glyph screen cannot open: the app says so, stays on the menu and still answers.
      await b.tapEntity(page, "Letters/Letter_1");
      await b.waitFor(page, () => window.bramDump().log.some((l) => l.includes("English_1")),
        { timeout: 10000, what: "a log line about English_1" });
      assert.equal((await b.dump(page)).screen, "English_All");
      await b.tapEntity(page, "Buttons/Back");
      await b.waitForScreen(page, "English_Intro");
      assert.deepEqual(page.errors, []);
    } finally {
      await cut.context.close();
    }
  });

  test("the page's fonts shape every text of the app, the combined letters among them, as the desktop's do", async () => {
    const want = JSON.parse(readFileSync(shapingFile, "utf8"));
    const texts = Object.keys(want);
    // The 216 combined letters and the 31 Tamil glyphs at least, and the menus' labels.
    assert.ok(texts.filter((t) => /[\u0B80-\u0BFF]/.test(t)).length >= 247, "too few Tamil texts to compare");
    for (const t of ["\u0B95\u0BCC", "\u0BA9\u0BCC", "ABC", "Parents"]) assert.ok(t in want, `'${t}' is not compared`);
    const { context, page } = await freshPage();
    try {
      const differing = await b.evaluate(page, (expected) => {
        const out = [];
        for (const [text, glyphs] of Object.entries(expected)) {
          const got = window.bramShape(text);
          if (got !== glyphs) out.push({ text, want: glyphs, got });
        }
        return out;
      }, want);
      assert.deepEqual(differing.slice(0, 5), [], `${differing.length} of ${texts.length} texts shaped otherwise`);
    } finally {
      await context.close();
    }
  });

  test("the parents' panel shows the fixture record's rows and marks as the desktop does, readable on a phone", async () => {
    const record = JSON.parse(readFileSync(new URL("../../tests/data/progress/panel_record.json", import.meta.url), "utf8"));
    const want = JSON.parse(readFileSync(new URL("../../tests/data/progress/panel_rows.json", import.meta.url), "utf8"));
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      // A 6-inch phone held sideways.
      await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, hasTouch: true });
      await b.open(browser, url, { page });
      const added = await b.evaluate(page, (completions) => completions.every((g) =>
        g.accuracy.every((a) => window.bramAddCompletion(g.screen, a, g.level))), record.completions);
      assert.ok(added, "the page refused a completion of the fixture");
      await b.tapEntity(page, "Buttons/Parents");
      await b.passGate(page);
      await b.waitFor(page, () => window.bramDump().entities.some((e) => e.path === "Parents_Panel/Panel" && e.active),
        { what: "the parents' panel" });
      const d = await b.dump(page);
      assert.deepEqual(panelRows(d), want);
      // Every text the panel shows is at least 0.35 world units tall (about 2.5 mm here).
      const texts = d.entities.filter((e) => e.active && e.path.startsWith("Parents_Panel/Panel/"))
        .flatMap((e) => e.components.filter((c) => c.class === "mesh_renderer" && c.fields.enabled && c.fields.text)
          .map((c) => ({ path: e.path, height: c.fields.height })));
      assert.ok(texts.length > 10, `only ${texts.length} texts on the panel`);
      for (const t of texts) assert.ok(t.height >= 0.35, `${t.path} is ${t.height} tall`);

      // A tap on the shapes' row shows them large, and back shows the rows.
      await b.tapEntity(page, "Parents_Panel/Panel/Rows/Row_4");
      await b.waitFor(page, () => window.bramDump().entities.some((e) => e.path === "Parents_Panel/Panel/Family" && e.active),
        { timeout: 5000, what: "the shapes large" });
      assert.equal(entity(await b.dump(page), "Parents_Panel/Panel/Family").components[0].fields.family, "Shapes");
      await b.tapEntity(page, "Parents_Panel/Panel/Back");
      await b.waitFor(page, () => window.bramDump().entities.some((e) => e.path === "Parents_Panel/Panel/Rows" && e.active),
        { timeout: 5000, what: "the rows again" });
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
      // The menu's tiles are laid out for the new size in the app's next frames.
      await b.nextFrame(page);
      await b.nextFrame(page);
      await b.tapEntity(page, "Buttons/English");
      await b.waitForScreen(page, "English_Intro");
    } finally {
      await context.close();
    }
  });

  test("starts again with the network cut after a first visit, and opens a glyph screen", async () => {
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
      // The glyph screens, fetched after the first frame, come from the cache as well.
      await b.openLetterA(page);
      assert.equal(requests, seen, "a glyph screen reached the server");
    } finally {
      await context.close();
    }
  });
});
