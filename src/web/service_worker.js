// The service worker: this version's files kept in one cache named for the version, so a
// second visit plays without a network. A new version is fetched whole while the old one
// plays; it takes over only when the page asks (the player chose to update), and the old
// cache goes then: a page never mixes files of two versions.
// site_pack.js fills in the version and the list of files.
'use strict';

const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'mergefort-' + kVersion;

// Content-hashed files come from the browser's own cache where the page just fetched them (they
// never change under their names); the others are asked of the server again.
const kHashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles.map((file) =>
    new Request(file, { cache: kHashed.test(file) ? 'default' : 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((key) => key.startsWith('mergefort-') && key !== kCache)
    .map((key) => caches.delete(key)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'update') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself, whatever its query: this version's.
  if (request.mode === 'navigate') {
    event.respondWith(caches.open(kCache).then((cache) =>
      cache.match('./').then((page) => page || fetch(request))));
    return;
  }
  // The game's numbers and catalogues: the server's when it answers (a designer's change plays
  // at the next reload), this version's copy offline.
  if (url.pathname.includes('/assets/')) {
    event.respondWith(caches.open(kCache).then((cache) => fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }, () => cache.match(request, { ignoreSearch: true }).then((kept) =>
      kept || Response.error()))));
    return;
  }
  // A language's own font is not fetched ahead: it is kept in this version's cache when the
  // page first asks for it.
  event.respondWith(caches.open(kCache).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((kept) => kept || fetch(request).then((response) => {
      if (response.ok && kHashed.test(url.pathname)) cache.put(request, response.clone());
      return response;
    }))));
});
