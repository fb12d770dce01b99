// A site whose content turns out bad when the game starts: the page says it could not start,
// naming the file and the place in it, and nothing is thrown out of the game into the page. The
// test runs on a copy of the site whose first level is broken.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { openSite } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.FROSTLINE_WEB_BUILD ?? path.join(root, 'build-web');

let site, server, browser, page, url;
const thrown = [];

before(async () => {
  site = await mkdtemp(path.join(tmpdir(), 'frostline-site-'));
  await cp(path.join(build, 'site'), site, { recursive: true });
  // Level templates are built when first played: this one when the start screen shows level 1.
  const level = path.join(site, 'content', 'levels', 'level01.json');
  const text = await readFile(level, 'utf8');
  assert.ok(text.includes('"name": "Chunk0"'));
  await writeFile(level, text.replace('"name": "Chunk0"', '"name": 0'));
  ({ server, url, browser, page } = await openSite(site));
  page.on('pageerror', (e) => thrown.push(e.message));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (site) await rm(site, { recursive: true, force: true });
});

test('a level that is bad when first played stops the start as bad content, naming the file', async () => {
  await page.goto(url);
  await page.waitForFunction(() => window.frostline && (window.frostline.ready || window.frostline.failed),
    null, { timeout: 60000 });
  const failed = await page.evaluate(() => window.frostline.failed);
  assert.match(failed ?? '', /^Frostline could not start: .*bad content: levels\/level01\.json: at \/children\/0\/name/);
  assert.equal(await page.evaluate(() => window.frostline.ready), false);
  assert.deepEqual(thrown, [], 'nothing is thrown into the page');
});
