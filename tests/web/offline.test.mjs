// The site as an installed phone game, in headless Chromium on the loopback address: the web app
// manifest parses and names icons that exist, Chromium finds the page installable, a changed
// site replaces the kept one, and a reload with the server stopped still starts the game (the
// changed one) and a level plays to its end on the save kept in the browser's storage. The tests
// follow each other on one page, and run on a copy of the site, which they change.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { writeServiceWorker } from '../../engine/web/precache.mjs';
import { drag, openSite, waitForGame } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.FROSTLINE_WEB_BUILD ?? path.join(root, 'build-web');
const STORE_KEY = 'frostline:/data/prefs.sqlite';

let site, server, browser, context, page, url;

function stop() {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

before(async () => {
  site = await mkdtemp(path.join(tmpdir(), 'frostline-site-'));
  await cp(path.join(build, 'site'), site, { recursive: true });
  ({ server, url, browser, context, page } = await openSite(site));
});

after(async () => {
  await browser?.close();
  if (server?.listening) await stop();
  if (site) await rm(site, { recursive: true, force: true });
});

// Width and height from a PNG's header.
async function pngSize(file) {
  const bytes = await readFile(file);
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG', `${file} is not a PNG`);
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

const keptCaches = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('frostline-')));
const siteVersion = async () => JSON.parse((await readFile(path.join(site, 'sw.js'), 'utf8')).match(/^const SITE = (.*);$/m)[1]).version;

test('the manifest parses, names icons that exist, and Chromium finds the page installable', async () => {
  const manifest = JSON.parse(await readFile(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Frostline');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.equal(manifest.start_url, './');
  const sizes = [];
  for (const icon of manifest.icons) {
    assert.equal(await pngSize(path.join(site, icon.src)), icon.sizes, icon.src);
    sizes.push(icon.sizes);
  }
  // What a phone's browser asks of an app for its home screen and its splash screen.
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(', '));

  await page.goto(url);
  await waitForGame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const parsed = await cdp.send('Page.getAppManifest');
  assert.deepEqual(parsed.errors, []);
  assert.equal(new URL(parsed.url).pathname, '/manifest.webmanifest');
  // A test's browser context keeps nothing once closed, which Chromium counts against
  // installing; every other reason would be the site's.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
});

test('a changed site replaces the kept one: a new version, its files, the old cache gone', async () => {
  // The first visit (the test before) left the whole site in one cache of its version.
  const before = await siteVersion();
  assert.deepEqual(await keptCaches(), [`frostline-${before}`]);
  const index = path.join(site, 'index.html');
  const marked = (await readFile(index, 'utf8')).replace('</title>', '</title><meta name="changed" content="yes">');
  await writeFile(index, marked);
  const after = writeServiceWorker(site);
  assert.notEqual(after, before);
  // The next start asks for sw.js, which is new: it fills a cache of its own and takes over.
  await page.reload();
  await waitForGame(page);
  // Driven by the test, the browser sets out to fetch sw.js about a minute after the page asks
  // (seen here; installing and taking over then take under two seconds).
  const wanted = `frostline-${after}`;
  for (const start = Date.now(); (await keptCaches()).join() !== wanted;) {
    assert.ok(Date.now() - start < 100000, `kept: ${await keptCaches()}, not ${wanted} alone`);
    await page.waitForTimeout(200);
  }
});

test('with the server stopped, a reload starts the game and a level plays to its end', async () => {
  const moneyBefore = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), STORE_KEY)).ints.Money;
  await stop();
  await page.reload();
  await waitForGame(page);
  // A new game instance, started from the kept files of the changed site.
  assert.match(await page.evaluate(() => window.frostline.log.join('\n')), /\[ANALYTICS\] -> Service run/);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=changed]')?.content), 'yes');

  // A tap starts level 1, which the column wins running straight on.
  const cdp = await context.newCDPSession(page);
  await drag(page, cdp, [195, 600], [200, 600], 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => window.frostline.log.some((l) => l.includes('LevelStart')), null,
    { timeout: 10000 });
  await page.waitForFunction(() => window.frostline.log.some((l) => l.includes('LevelFinish')), null,
    { timeout: 120000 });
  const finish = (await page.evaluate(() => window.frostline.log)).find((l) => l.includes('LevelFinish'));
  assert.match(finish, /LevelNumber: 1,.*result: win/);
  // The save is the browser's, offline as online: the reward is banked in it.
  const save = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), STORE_KEY));
  assert.ok(save.ints.Money > moneyBefore, `money ${save.ints.Money}, ${moneyBefore} before`);
});
