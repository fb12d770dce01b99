// What the page tests share: the site served on the loopback address and opened in Debian's
// Chromium (on PATH or CHROMIUM), headless with none of its own traffic, on a phone's screen;
// the wait for the game to run, and a finger on the glass.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

import { serve } from '../../engine/web/serve.mjs';

// A phone held upright: 390 × 844 CSS pixels at 2 device pixels each, touch only.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// Chromium's own background traffic would only be refused here; none of it is wanted.
function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-default-apps'],
  });
}

// The site served on the loopback address, and a phone's page in Chromium ready to open it.
export async function openSite(site) {
  const server = await serve(site, '127.0.0.1', 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  return { server, url, browser, context, page };
}

export async function waitForGame(page) {
  await page.waitForFunction(() => window.frostline && (window.frostline.ready || window.frostline.failed),
    null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.frostline.failed), null);
  // A few frames drawn, so the canvas holds the scene.
  await page.waitForFunction(() => window.frostline.frames >= 10, null, { timeout: 30000 });
}

// A finger: down at `from`, moved to `to` in `steps`, and left down.
export async function drag(page, cdp, from, to, steps) {
  const point = (x, y) => [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(...from) });
  for (let i = 1; i <= steps; ++i) {
    const x = from[0] + ((to[0] - from[0]) * i) / steps, y = from[1] + ((to[1] - from[1]) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await page.waitForTimeout(30);
  }
}
