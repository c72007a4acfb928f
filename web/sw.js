// Keeps the page for offline use: the bundle is cached whole when the worker
// installs, and every request is answered from that cache first. The build
// stamps the bundle's version below, so a new bundle replaces the old one.
"use strict";
const version = "@BUNDLE_VERSION@";
const cacheName = "brambleton-" + version;
const files = ["./", "index.html", "page.js", "brambleton.js", "brambleton.wasm", "brambleton.data",
  "brambleton-later.data",
  "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "apple-touch-icon.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) { return cache.addAll(files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith("brambleton-") && n !== cacheName; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      if (request.mode === "navigate") {
        return fetch(request).catch(function () { return cache.match("index.html"); });
      }
      return fetch(request);
    });
  }));
});
