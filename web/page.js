// The page around the app: loading, the first tap (sound, full screen,
// landscape), share and links for the app, the automation dump for tests,
// and the service worker that keeps the page for offline use.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const bar = document.getElementById("loading-bar");
  const note = document.getElementById("note");

  // An interface text in the app's language (the app translates it); the
  // English msgid until the app runs.
  function uiText(msgid) {
    if (!window.Module || !Module.bramRunning) return msgid;
    return withText(Module._bram_interface_text, msgid);
  }

  // Page texts marked data-msgid, shown in the app's language once it runs.
  function translatePage() {
    document.querySelectorAll("[data-msgid]").forEach(function (el) {
      el.textContent = uiText(el.getAttribute("data-msgid"));
    });
  }

  function showNote(text) {
    note.textContent = text;
    note.hidden = false;
    clearTimeout(showNote.timer);
    showNote.timer = setTimeout(function () { note.hidden = true; }, 2500);
  }

  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { showNote(uiText("Copied")); },
        function () { copyWithSelection(text); });
      return true;
    }
    return copyWithSelection(text);
  }

  // Older browsers: a selected text area and the copy command.
  function copyWithSelection(text) {
    const area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    let ok = false;
    try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
    document.body.removeChild(area);
    if (ok) showNote(uiText("Copied"));
    return ok;
  }

  window.bramPage = {
    openTab: function (url) { window.open(url, "_blank", "noopener,noreferrer"); },
    // The share sheet when there is one; else the clipboard, with a note.
    share: function (title, text, whole) {
      if (navigator.share) {
        navigator.share({ title: title, text: text }).catch(function (e) {
          if (e && e.name !== "AbortError") copyText(whole);
        });
        return true;
      }
      return copyText(whole);
    },
    firstFrame: function () { loading.hidden = true; translatePage(); fetchLater(); },
    ended: function () { showNote(uiText("Bye!")); },
    failed: function (why) {
      loading.hidden = false;
      document.getElementById("loading-text").textContent = uiText("Brambleton cannot start here:") + " " + why;
    },
  };

  // The glyph screens and the letter forms, fetched once the first frame is
  // up and written over the empty files the app indexed at start (the app
  // waits for them after its first frame; scripts/web/pack_screens.py writes
  // the file). When they cannot come, the app goes on without them.
  function fetchLater() {
    if (Module.bramLater) return;
    Module.bramLater = "fetching";
    fetch("brambleton-later.data").then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then(function (buffer) {
      const view = new DataView(buffer);
      const headLength = view.getUint32(0, true);
      const files = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, headLength)));
      let at = 4 + headLength;
      files.forEach(function (f) {
        const dir = f[0].slice(0, f[0].lastIndexOf("/"));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(f[0], new Uint8Array(buffer, at, f[1]));
        at += f[1];
      });
      Module.bramLater = "in";
    }).catch(function (e) {
      console.warn("brambleton: the glyph screens did not come (" + e + "); the menus still work");
      Module.bramLater = "failed";
    });
  }

  // The first tap: sound may start, and the page goes full screen, held sideways.
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state !== "running") ctx.resume().catch(function () {});
  }
  let fullScreenAsked = false;
  function firstTap() {
    resumeAudio();
    if (fullScreenAsked) return;
    fullScreenAsked = true;
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen && new URLSearchParams(location.search).get("fullscreen") !== "0") {
      root.requestFullscreen({ navigationUI: "hide" }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
      }).catch(function () {});
    }
  }
  ["touchend", "pointerup", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, firstTap, { capture: true, passive: true });
  });

  // Preferences reach IndexedDB after each write; also when the page is left.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && window.Module && Module.bramPrefs && window.FS) FS.syncfs(false, function () {});
  });

  window.Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) bar.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
    },
    onRuntimeInitialized: function () { Module.bramRunning = true; },
  };
  // The state dump of the app, the same JSON as the headless run writes.
  window.bramDump = function () {
    if (!Module.bramRunning) return null;
    return JSON.parse(Module.UTF8ToString(Module._bram_dump()));
  };
  // Where an entity is on the page, in CSS pixels from the top left: {x, y}, or null.
  window.bramLocate = function (path) {
    if (!Module.bramRunning) return null;
    const at = JSON.parse(withText(Module._bram_locate, path));
    if (!at) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.left + at.x * r.width / at.width, y: r.top + (at.height - at.y) * r.height / at.height };
  };
  // How the page's fonts shape a text: one "outline/advance/x/y/cluster" a glyph, as font_needs writes them.
  window.bramShape = function (text) {
    if (!Module.bramRunning) return null;
    return withText(Module._bram_shape, text);
  };
  // Adds a completion of the glyph screen to the record (accuracy null: none measured) at the
  // level "trace" (when not given), "starts" or "write"; true when added.
  window.bramAddCompletion = function (screen, accuracy, level) {
    if (!Module.bramRunning) return false;
    const n = ["trace", "starts", "write"].indexOf(level || "trace");
    return withText(function (at) { return Module._bram_add_completion(at, accuracy === null ? -1 : accuracy, n); }, screen, false) === 1;
  };
  // Calls an exported function with the text as a C string; its answer as text.
  function withText(fn, text, answersText) {
    const bytes = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(bytes);
    Module.stringToUTF8(text, at, bytes);
    const answer = fn(at);
    const out = answersText === false ? answer : Module.UTF8ToString(answer);
    Module._free(at);
    return out;
  }
  window.bramAudioState = function () {
    const ctx = audioContext();
    return ctx ? ctx.state : "none";
  };

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("no offline copy: " + e); });
    });
  }
})();
