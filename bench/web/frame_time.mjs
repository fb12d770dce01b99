// How long a frame of the page takes in headless Chromium (Debian's; WebGL2 on SwiftShader, so
// the drawing runs on the CPU): a phone-sized canvas (390 × 844 CSS pixels at 2x), the level
// started and steered by a finger for a few seconds. Prints the time inside the game's frame
// call (update and the GL calls it issues), and the animation-frame rate the page reached, which
// includes the browser rasterising the frame. Not a test: a measurement, run by hand after
// scripts/web.sh --build-only.
//   node bench/web/frame_time.mjs [seconds] [device pixel ratio, default 2]
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

import { serve } from '../../engine/web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');
const seconds = Number(process.argv[2] ?? 10);
const scale = Number(process.argv[3] ?? 2);  // device pixels per CSS pixel
const build = process.env.FROSTLINE_WEB_BUILD ?? path.join(root, 'build-web');

const server = await serve(path.join(build, 'site'), '127.0.0.1', 0);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.frostline?.ready, null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  const touch = (type, x) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 600, id: 1 }] });
  await touch('touchStart', 195);
  const start = await page.evaluate(() => window.frostline.frames);
  const began = Date.now();
  for (let t = 0; Date.now() - began < seconds * 1000; ++t) {
    await touch('touchMove', 195 + 60 * Math.sin(t / 10));
    await page.waitForTimeout(50);
  }
  const elapsed = (Date.now() - began) / 1000;
  await touch('touchEnd', 195);
  const { frames, ms, memory } = await page.evaluate(() => ({ frames: window.frostline.frames, ms: window.frostline.frameMs.slice(), memory: window.frostline.memoryBytes?.() }));
  const counted = frames - start;
  const recent = ms.slice(-Math.min(ms.length, counted)).sort((a, b) => a - b);
  const at = (q) => recent[Math.min(recent.length - 1, Math.floor(q * recent.length))];
  const mean = recent.reduce((a, b) => a + b, 0) / recent.length;
  console.log(`canvas ${390 * scale}x${844 * scale}, ${counted} frames in ${elapsed.toFixed(1)} s: ${(counted / elapsed).toFixed(1)} frames/s`);
  if (memory) console.log(`wasm memory: ${(memory / 1048576).toFixed(1)} MiB`);
  console.log(`game frame call: mean ${mean.toFixed(2)} ms, median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${recent[recent.length - 1].toFixed(2)} ms (last ${recent.length} frames)`);
} finally {
  await browser.close();
  server.close();
}
