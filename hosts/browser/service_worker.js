// The page's files kept for playing offline: stored when the worker installs, answered from the
// store before the network. The build writes the file list and a hash of the files into the
// cache's name, so a new build is a new worker with a new cache. A new worker waits until the
// old build's pages are gone, or until a page asks it to take over ('take over'): a page does so
// when it starts while a new build waits (a reload) or when the player presses its Reload line,
// and never while a game is under way in it; it then reloads itself. Another tab may still be
// playing the old build: its later requests are answered from the old build's cache, kept until
// its last page is gone. Everything is relative to the worker's own folder,
// so the game can be served from any path; the cache's name carries that folder too, as two
// copies on one site share the browser's caches.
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
  event.waitUntil(retireClients().then(dropUnusedCaches));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  // The folder itself is the page (?screen= and the like are the page's to read).
  const key = url.href === self.registration.scope ? new URL('index.html', self.registration.scope).href : request;
  if (request.mode === 'navigate') event.waitUntil(dropUnusedCaches());
  event.respondWith(cacheOf(request.mode === 'navigate' ? '' : event.clientId)
    .then(cache => cache.match(key, { ignoreSearch: true }))
    .then(hit => hit || fetch(request)));
});

// The pages an older build loaded, still open when a newer worker took over: each is written in
// its build's cache as '.clients/<id>', so that cache is kept, and answers their requests (a
// file such a page fetches late comes from its own build), until none of them is left. The
// build that served them is the newest cache marked '.served' when its worker took over (caches
// are listed in the order they were made; a build that was installed but never took over has no
// mark); a page already written in an older cache stays there.
const CLIENT_KEY = new URL('.clients/', self.registration.scope).href;
const SERVED_KEY = new URL('.served', self.registration.scope).href;
const cacheOfClient = new Map();   // a page's id -> the promise of its cache
async function olderCaches() {
  return (await caches.keys()).filter(name => name.startsWith(PREFIX) && name !== CACHE);
}
// The first of `names` whose cache holds `key`, or null.
async function holding(names, key) {
  for (const name of names) if (await (await caches.open(name)).match(key)) return name;
  return null;
}
async function retireClients() {
  const names = await olderCaches();
  if (names.length) {
    const served = await caches.open(await holding(names.slice().reverse(), SERVED_KEY) || names[names.length - 1]);
    for (const page of await self.clients.matchAll({ type: 'window' })) {
      if (!await holding(names, CLIENT_KEY + page.id)) await served.put(CLIENT_KEY + page.id, new Response(''));
    }
  }
  await (await caches.open(CACHE)).put(SERVED_KEY, new Response(''));
}
// An older cache goes once no page it answers is open.
async function dropUnusedCaches() {
  const open = new Set((await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).map(page => CLIENT_KEY + page.id));
  for (const name of await olderCaches()) {
    if ((await (await caches.open(name)).keys()).some(key => open.has(key.url))) continue;
    cacheOfClient.clear();
    await caches.delete(name);
  }
}
// The cache that answers a page's requests: its own build's.
function cacheOf(id) {
  if (!id) return caches.open(CACHE);
  if (!cacheOfClient.has(id)) {
    cacheOfClient.set(id, olderCaches().then(async names => caches.open(await holding(names, CLIENT_KEY + id) || CACHE)));
  }
  return cacheOfClient.get(id);
}
