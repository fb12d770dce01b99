// The site in headless Chromium (Debian's, on PATH or CHROMIUM), served on the loopback address
// only: the page loads and starts the game, a finger on the glass starts the level and drags
// the column, a screenshot shows the track and the column, and a reload keeps the stored level
// and money. A second tab on the same save waits and writes nothing until the first one closes,
// then goes on from what it saved; a storage that throws on reading is never written over. The
// screenshots are kept in the build folder (page-*.png) to be looked at.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { drag as dragOn, openSite, waitForGame as gameRunsOn } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.FROSTLINE_WEB_BUILD ?? path.join(root, 'build-web');
const STORE_KEY = 'frostline:/data/prefs.sqlite';

let server, browser, context, page, url;

before(async () => {
  ({ server, url, browser, context, page } = await openSite(path.join(build, 'site')));
});

after(async () => {
  await browser?.close();
  server?.close();
});

const waitForGame = () => gameRunsOn(page);

const log = () => page.evaluate(() => window.frostline.log.join('\n'));
const stored = () => page.evaluate((key) => localStorage.getItem(key), STORE_KEY);

const drag = (cdp, from, to, steps) => dragOn(page, cdp, from, to, steps);

// What a screenshot shows, read back in a blank page: how much of it is the track's mint, how
// many colours it has, and how much of the spot where the camera keeps the column's leader (the
// middle of the screen, a little below the centre) is covered by something other than the track.
async function colours(png) {
  const probe = await context.newPage();
  try {
    return await probe.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const { data: px } = g.getImageData(0, 0, c.width, c.height);
      let track = 0, spot = 0, covered = 0;
      const distinct = new Set();
      for (let i = 0; i < px.length; i += 4) {
        const [r, gr, b] = [px[i], px[i + 1], px[i + 2]];
        const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width);
        const mint = gr > 220 && b > 200 && r > 150 && r < 235;
        if (mint) track += 1;
        distinct.add(((r >> 4) << 8) | ((gr >> 4) << 4) | (b >> 4));
        if (x > c.width * 0.4 && x < c.width * 0.6 && y > c.height * 0.4 && y < c.height * 0.56) {
          spot += 1;
          if (!mint) covered += 1;
        }
      }
      return { track: track / (px.length / 4), column: covered / spot, distinct: distinct.size };
    }, png.toString('base64'));
  } finally {
    await probe.close();
  }
}

test('the page loads the game and shows the start of level 1', async () => {
  await page.goto(url);
  await waitForGame();
  const text = await log();
  assert.match(text, /\[ANALYTICS\] -> Service run/);
  assert.doesNotMatch(text, /LevelStart/);  // nothing starts before a finger does
  const shot = await page.screenshot({ path: path.join(build, 'page-start.png') });
  const c = await colours(shot);
  console.log(`start screen: ${JSON.stringify(c)}`);
  assert.ok(c.distinct > 50, `a drawn scene has many colours, got ${c.distinct}`);
  assert.ok(c.track > 0.3, `the track fills much of the screen, got ${c.track}`);
});

test('a finger starts the level and drags the column; the screenshot shows track and column', async () => {
  const cdp = await context.newCDPSession(page);
  await drag(cdp, [195, 600], [260, 600], 10);
  await page.waitForFunction(() => window.frostline.log.some((l) => l.includes('LevelStart')), null,
    { timeout: 10000 });
  await drag(cdp, [260, 600], [150, 600], 20);  // still down: steering is the same gesture
  await page.waitForTimeout(500);
  const shot = await page.screenshot({ path: path.join(build, 'page-playing.png') });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const c = await colours(shot);
  console.log(`playing: ${JSON.stringify(c)}`);
  assert.ok(c.distinct > 50, `a drawn scene has many colours, got ${c.distinct}`);
  assert.ok(c.track > 0.25, `the track fills much of the screen, got ${c.track}`);
  assert.ok(c.column > 0.05, `the column stands on the track mid-screen, got ${c.column}`);
  assert.match(await log(), /LevelStart - level_info: LevelNumber: 1,/);
  const save = JSON.parse(await stored());
  assert.equal(save.ints.Level, 1);
  assert.equal(save.ints.LevelStarted, 1);
});

test('a reload keeps the stored level and money', async () => {
  // As a session that got further would have left it: level 7 and 1234 coins.
  const save = JSON.parse(await stored());
  save.ints.Level = 7;
  save.ints.Money = 1234;
  delete save.ints.LevelStarted;
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [STORE_KEY, JSON.stringify(save)]);
  await page.reload();
  await waitForGame();
  const cdp = await context.newCDPSession(page);
  await drag(cdp, [195, 600], [230, 600], 5);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => window.frostline.log.some((l) => l.includes('LevelStart')), null,
    { timeout: 10000 });
  // The game plays the stored level, and its own save at the start writes back what it read.
  assert.match(await log(), /LevelStart - level_info: LevelNumber: 7,/);
  const after = JSON.parse(await stored());
  assert.equal(after.ints.Level, 7);
  assert.equal(after.ints.Money, 1234);
  assert.equal(after.ints.LevelStarted, 1);
  await writeFile(path.join(build, 'page-frames.json'), JSON.stringify(await page.evaluate(() => window.frostline.frameMs)));
});

// Counts the page's own writes to its storage, and keeps the storage's real reader at hand.
function watchStorage() {
  window.storageWrites = 0;
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (...args) {
    window.storageWrites += 1;
    return setItem.apply(this, args);
  };
  window.readStorage = Storage.prototype.getItem;
}

async function startLevel(tab) {
  const cdp = await tab.context().newCDPSession(tab);
  await drag(cdp, [195, 600], [230, 600], 5);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await tab.waitForFunction(() => window.frostline.log.some((l) => l.includes('LevelStart')), null,
    { timeout: 10000 });
  return tab.evaluate(() => window.frostline.log.join('\n'));
}

test('a second tab on the same save waits, writes nothing, and takes over when the first closes', async () => {
  const before = JSON.parse(await stored());
  assert.equal(before.ints.Level, 7);  // where the reload left the first tab
  const second = await context.newPage();
  second.on('pageerror', (e) => console.error(`second tab: page error: ${e.message}`));
  await second.addInitScript(watchStorage);
  await second.goto(url);
  await second.waitForFunction(() => window.frostline?.waitingForTab === true, null, { timeout: 10000 });
  assert.match(await second.locator('#status').innerText(), /open in another tab/);
  await second.waitForTimeout(1500);
  assert.equal(await second.evaluate(() => window.frostline.ready), false, 'it does not start');
  assert.equal(await second.evaluate(() => window.storageWrites), 0, 'it writes nothing');
  assert.deepEqual(JSON.parse(await stored()).ints.Level, 7);

  await page.close();  // the first tab goes: the second one takes over
  page = second;
  await waitForGame();
  assert.equal(await second.evaluate(() => window.frostline.waitingForTab), false);
  assert.match(await startLevel(second), /LevelStart - level_info: LevelNumber: 7,/);
  const after = JSON.parse(await stored());
  assert.equal(after.ints.Level, 7, 'the first tab\'s progress is kept');
  assert.equal(after.ints.Money, before.ints.Money);
});

test('a storage that throws when read is never written over', async () => {
  const own = await browser.newContext(PHONE);
  try {
    const tab = await own.newPage();
    tab.on('pageerror', (e) => console.error(`page error: ${e.message}`));
    const save = JSON.stringify({ ints: { Level: 5, Money: 400, CurrentScene: 0 }, floats: { inARowK: 1 } });
    await tab.goto(url);
    await tab.evaluate(([key, value]) => localStorage.setItem(key, value), [STORE_KEY, save]);
    await tab.addInitScript((key) => {
      window.readStorage = Storage.prototype.getItem;
      Storage.prototype.getItem = function (k) {
        if (k === key) throw new DOMException('the storage is switched off', 'SecurityError');
        return window.readStorage.call(this, k);
      };
    }, STORE_KEY);
    await tab.reload();
    await tab.waitForFunction(() => window.frostline?.ready, null, { timeout: 60000 });
    const text = await startLevel(tab);
    assert.match(text, new RegExp(`cannot read '${STORE_KEY}' yet`));
    await tab.waitForTimeout(1000);  // the store tries to read again every quarter of a second
    assert.equal(await tab.evaluate((key) => window.readStorage.call(localStorage, key), STORE_KEY), save);
  } finally {
    await own.close();
  }
});
