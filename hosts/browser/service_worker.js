// The page's files kept for playing offline: stored when the worker installs, answered from the
// store before the network. The build writes the file list and a hash of the files into the
// cache's name, so a new build is a new worker with a new cache, and the old cache goes when it
// takes over. A new worker waits until the old build's pages are gone, or until a page asks it
// to take over ('take over'): the page does so only when no game is under way in it, and then
// reloads itself. An open page has every file it needs from its load on, so another tab still
// playing the old build is not disturbed. Everything is relative to the worker's own folder, so the game can be served from
// any path; the cache's name carries that folder too, as two copies on one site share the
// browser's caches.
'use strict';
const FILES = /* @FILES@ */ [];
const VERSION = '@VERSION@';
const PREFIX = 'sumbrix ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', event => {
  // 'no-cache': the files as the server has them now (the browser's HTTP cache may keep an
  // older build's), yet not downloaded again when the server says they are unchanged.
  event.waitUntil(caches.open(CACHE).then(cache =>
    cache.addAll(FILES.map(file => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('message', event => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith(PREFIX) && name !== CACHE).map(name => caches.delete(name)))));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  // The folder itself is the page (?screen= and the like are the page's to read).
  const key = url.href === self.registration.scope ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(key, { ignoreSearch: true }))
    .then(hit => hit || fetch(request)));
});
