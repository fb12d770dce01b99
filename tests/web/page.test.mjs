// The site in headless Chromium (Debian's, on PATH or CHROMIUM), served on the loopback address
// only: the page loads and starts the game, a finger on the glass starts the level and drags
// the column, a screenshot shows the track and the column, and a reload keeps the stored level
// and money. A second tab on the same save waits and writes nothing until the first one closes,
// then goes on from what it saved; a storage that throws on reading is never written over. The
// controls keep inside the safe edges the phone's browser reports. The screenshots are kept in
// the build folder (page-*.png) to be looked at.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { PHONE, drag as dragOn, openSite, waitForGame as gameRunsOn } from './browser.mjs';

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

// A screenshot's pixels (RGBA rows from the top), decoded in a blank page.
async function pixelsOf(png) {
  const probe = await context.newPage();
  try {
    const { width, height, rgba } = await probe.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const bytes = g.getImageData(0, 0, c.width, c.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { width: c.width, height: c.height, rgba: btoa(text) };
    }, png.toString('base64'));
    return { width, height, px: Buffer.from(rgba, 'base64') };
  } finally {
    await probe.close();
  }
}

// What a screenshot shows: how much of it is the track's mint, how many colours it has, and how
// much of the spot where the camera keeps the column's leader (the middle of the screen, a
// little below the centre) is covered by something other than the track.
async function colours(png) {
  const { width, height, px } = await pixelsOf(png);
  let track = 0, spot = 0, covered = 0;
  const distinct = new Set();
  for (let i = 0; i < px.length; i += 4) {
    const [r, gr, b] = [px[i], px[i + 1], px[i + 2]];
    const x = (i / 4) % width, y = Math.floor(i / 4 / width);
    const mint = gr > 220 && b > 200 && r > 150 && r < 235;
    if (mint) track += 1;
    distinct.add(((r >> 4) << 8) | ((gr >> 4) << 4) | (b >> 4));
    if (x > width * 0.4 && x < width * 0.6 && y > height * 0.4 && y < height * 0.56) {
      spot += 1;
      if (!mint) covered += 1;
    }
  }
  return { track: track / (px.length / 4), column: covered / spot, distinct: distinct.size };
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

// A fresh phone (its own storage) whose navigator.vibrate is spied on, with `ints` saved before
// the page loads.
async function phoneWith(ints) {
  const phone = await browser.newContext(PHONE);
  await phone.addInitScript(([key, saved]) => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    if (saved && !localStorage.getItem(key)) localStorage.setItem(key, JSON.stringify({ ints: saved, floats: {} }));
  }, [STORE_KEY, ints]);
  const tab = await phone.newPage();
  tab.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  await tab.goto(url);
  await tab.waitForFunction(() => window.frostline && (window.frostline.ready || window.frostline.failed),
    null, { timeout: 60000 });
  assert.equal(await tab.evaluate(() => window.frostline.failed), null);
  await tab.waitForFunction(() => window.frostline.frames >= 10, null, { timeout: 30000 });
  return { phone, tab };
}

// A tap that starts the level, then a finger held down while the column picks up units.
async function playUntilAPickUp(tab) {
  const cdp = await tab.context().newCDPSession(tab);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(195, 600) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await tab.waitForFunction(() => window.frostline.log.some((l) => l.includes('LevelStart')), null,
    { timeout: 10000 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(195, 600) });
  // "haptic" is the game's line for a unit joining the running column, buzz or not.
  await tab.waitForFunction(() => window.frostline.log.includes('haptic'), null, { timeout: 20000 });
  await tab.waitForTimeout(200);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('before a touch the page is silent; after it the sound runs and a pick-up buzzes', async () => {
  const { phone, tab } = await phoneWith(null);
  try {
    assert.equal(await tab.evaluate(() => window.frostline.sound()), 'none');
    await playUntilAPickUp(tab);
    await tab.waitForFunction(() => window.frostline.sound() === 'running', null, { timeout: 5000 });
    // The game's sound reaches WebAudio: the column's pick-ups keep coming while it runs.
    const cdp = await tab.context().newCDPSession(tab);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 600, id: 1 }] });
    await tab.waitForFunction(() => window.frostline.soundScheduled() > 0, null, { timeout: 20000 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const buzzes = await tab.evaluate(() => window.vibrations);
    assert.ok(buzzes.includes(10), `a pick-up buzzes 10 ms, got ${JSON.stringify(buzzes)}`);
  } finally {
    await phone.close();
  }
});

test('with the saved sound and vibration switches off, the same play neither sounds nor buzzes', async () => {
  const { phone, tab } = await phoneWith({ Sound: 1, Vibr: 1 });
  try {
    await playUntilAPickUp(tab);
    await tab.waitForTimeout(300);
    assert.equal(await tab.evaluate(() => window.frostline.sound()), 'none');
    assert.equal(await tab.evaluate(() => window.frostline.soundScheduled()), 0);
    assert.deepEqual(await tab.evaluate(() => window.vibrations), []);
    const save = JSON.parse(await tab.evaluate((key) => localStorage.getItem(key), STORE_KEY));
    assert.equal(save.ints.Sound, 1);
    assert.equal(save.ints.Vibr, 1);
  } finally {
    await phone.close();
  }
});

// Where the start screen's controls stand in a screenshot: the top of the restart button (white,
// top left), the right end of the sound and vibration switches (white, top right), and the bottom
// of the upgrade cards' green price buttons.
async function controls(png) {
  const { width, height, px } = await pixelsOf(png);
  let restartTop = height, switchesRight = -1, cardsBottom = -1;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
      const white = r > 245 && g > 245 && b > 245;
      if (white && y < height * 0.25 && x < width * 0.15) restartTop = Math.min(restartTop, y);
      if (white && y < height * 0.25 && x > width * 0.8) switchesRight = Math.max(switchesRight, x);
      if (y > height * 0.75 && r < 110 && g - r > 40 && g - b > 40) cardsBottom = Math.max(cardsBottom, y);
    }
  }
  return { restartTop, switchesRight, cardsBottom };
}

// The start screen of a fresh phone after a few more frames, and where its controls stand.
async function startScreenOf(tab) {
  const frames = await tab.evaluate(() => window.frostline.frames);
  await tab.waitForFunction((n) => window.frostline.frames >= n, frames + 5, { timeout: 10000 });
  return controls(await tab.screenshot());
}

test('the controls keep inside the safe edges the phone reports, and without any stay put', async () => {
  // A phone whose browser reports a notch (47 CSS pixels at the top), a home bar (34 at the
  // bottom) and 12 along the right edge, as it would through env(safe-area-inset-*).
  const insets = '#safe-edges { padding: 47px 12px 34px 0 !important; }';
  const notched = await browser.newContext(PHONE);
  const plain = await browser.newContext(PHONE);
  try {
    await notched.addInitScript((css) => {
      document.addEventListener('DOMContentLoaded', () => {
        const style = document.createElement('style');
        style.id = 'test-insets';
        style.textContent = css;
        document.head.append(style);
      });
    }, insets);
    const [tab, reference] = await Promise.all([notched.newPage(), plain.newPage()]);
    await Promise.all([tab.goto(url), reference.goto(url)]);
    await Promise.all([gameRunsOn(tab), gameRunsOn(reference)]);

    assert.deepEqual(await reference.evaluate(() => window.frostline.safeEdges),
      { left: 0, bottom: 0, right: 0, top: 0 });
    const zero = await startScreenOf(reference);
    console.log(`without insets: ${JSON.stringify(zero)}`);
    assert.ok(zero.restartTop < 60 && zero.switchesRight > 700 && zero.cardsBottom > 1600,
      `the controls were not found where the screen's edges put them: ${JSON.stringify(zero)}`);

    // In canvas pixels: two to a CSS pixel on this phone.
    assert.deepEqual(await tab.evaluate(() => window.frostline.safeEdges),
      { left: 0, bottom: 68, right: 24, top: 94 });
    const inside = await startScreenOf(tab);
    console.log(`with insets: ${JSON.stringify(inside)}`);
    assert.equal(inside.restartTop, zero.restartTop + 94, 'the top row moves down by the notch');
    assert.equal(inside.switchesRight, zero.switchesRight - 24, 'the switches move off the right edge');
    assert.equal(inside.cardsBottom, zero.cardsBottom - 68, 'the cards move up off the home bar');

    // The insets go (a turn of the phone puts the notch beside the canvas): everything is back
    // where a phone without any has it.
    await tab.evaluate(() => {
      document.getElementById('test-insets').remove();
      window.dispatchEvent(new Event('resize'));
    });
    assert.deepEqual(await tab.evaluate(() => window.frostline.safeEdges),
      { left: 0, bottom: 0, right: 0, top: 0 });
    assert.deepEqual(await startScreenOf(tab), zero);
  } finally {
    await Promise.all([notched.close(), plain.close()]);
  }
});
