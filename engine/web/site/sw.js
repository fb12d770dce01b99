// The site's service worker. On the first visit it keeps every file of the site in a cache named
// after the site's version, and from then on answers from there: the game starts and plays with
// no network, and its save stays where the page keeps it, in the browser's storage. A site that
// changed comes with another version, so another service worker, which fills a new cache and
// drops the old one; the page loads everything at its start, so the next start is the new site.
// engine/web/precache.mjs writes `const SITE = {version, files}` before this when it writes
// the site.
const CACHE = `frostline-${SITE.version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past any HTTP cache: the files must be this version's.
    await cache.addAll(SITE.files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('frostline-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(event.request, { ignoreSearch: true })
      ?? (event.request.mode === 'navigate' ? await cache.match('./') : undefined);
    return kept ?? fetch(event.request);
  })());
});
