// The headless game built for wasm32, under node's WASI: the greedy bot wins three levels, the
// level lines are the native build's exactly (the same virtual clock, seed and content, and the
// float work agrees bit for bit), the save carries over to the next run through the browser
// storage stand-in, and a damaged save (or one of another shape) is kept aside for a new game,
// with at most three such copies kept.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeProgram = path.join(process.env.BUILD_DIR ?? path.join(root, 'build'), 'app/frostline');
const STORE_KEY = 'frostline:/data/prefs.sqlite';

// Runs the wasm game: its stdout and its stderr, each as lines (node's WASI writes to the real
// fds 1 and 2).
function wasmRun(args, data) {
  const r = spawnSync(process.execPath, ['--no-warnings', path.join(root, 'tests/web/wasi-run.mjs'),
    '--data', data, '--', ...args], { encoding: 'utf8', env: process.env });
  assert.equal(r.status, 0, r.stderr);
  return { out: r.stdout.split('\n'), err: r.stderr.split('\n') };
}
// Its stdout.
async function wasm(args, data) {
  return wasmRun(args, data).out;
}

const levelLines = (lines) => lines.filter((l) => /^level \d+ (won|lost):/.test(l));

function native(args, data) {
  const out = execFileSync(nativeProgram, [...args, '--data-dir', data], { encoding: 'utf8' });
  return out.split('\n');
}

const haveNative = existsSync(nativeProgram);
const noNative = !haveNative && `no native build at ${nativeProgram} to compare with`;

test('the greedy bot wins three levels', async () => {
  const data = await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'));
  const lines = levelLines(await wasm(['run', '--bot', 'greedy', '--levels', '3'], data));
  assert.equal(lines.length, 3);
  lines.forEach((line, i) => assert.match(line, new RegExp(`^level ${i + 1} won: `)));
});

// Forty levels: the hand-made ones, battles and the first random templates, so that a float
// routine that differs between the two builds shows (the fights turn such a difference into
// another blow, another target).
test('its level lines are the native build\'s, line for line', { skip: noNative }, async () => {
  const args = ['run', '--bot', 'greedy', '--levels', '40'];
  const lines = levelLines(await wasm(args, await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'))));
  const nativeLines = levelLines(native(args, await mkdtemp(path.join(tmpdir(), 'frostline-native-'))));
  assert.equal(nativeLines.length, 40);
  assert.deepEqual(lines, nativeLines);
});

test('the next run goes on from the saved level and money, as the native build does', async () => {
  const data = await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'));
  await wasm(['run', '--bot', 'greedy', '--levels', '2'], data);
  const saved = JSON.parse(JSON.parse(await readFile(path.join(data, 'storage.json'), 'utf8'))[STORE_KEY]);
  assert.equal(saved.ints.Level, 3);
  assert.ok(saved.ints.Money > 0);
  // The idle bot neither spends nor takes the wheel's bonus, so the money goes on exactly.
  const second = levelLines(await wasm(['run', '--bot', 'idle', '--levels', '1'], data));
  assert.equal(second.length, 1);
  assert.match(second[0], new RegExp(`^level 3 won: .*money ${saved.ints.Money + Number(/reward (\d+)/.exec(second[0])[1])}$`));
  if (!haveNative) return;
  const nativeData = await mkdtemp(path.join(tmpdir(), 'frostline-native-'));
  native(['run', '--bot', 'greedy', '--levels', '2'], nativeData);
  assert.deepEqual(second, levelLines(native(['run', '--bot', 'idle', '--levels', '1'], nativeData)));
});

test('a damaged save is kept aside and the game starts anew', async () => {
  const data = await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'));
  await writeFile(path.join(data, 'storage.json'), JSON.stringify({ [STORE_KEY]: '{"ints": {"Level": 9' }));
  const { out: lines, err } = wasmRun(['run', '--bot', 'greedy', '--levels', '1'], data);
  const warning = `'${STORE_KEY}' is unreadable; kept it as '${STORE_KEY}.corrupt-1'`;
  assert.ok(err.some((l) => l.includes(warning)), err.join('\n'));
  assert.ok(!lines.some((l) => l.includes(warning)), 'warnings go to stderr only');
  assert.match(levelLines(lines)[0], /^level 1 won: /);
  const storage = JSON.parse(await readFile(path.join(data, 'storage.json'), 'utf8'));
  assert.equal(storage[`${STORE_KEY}.corrupt-1`], '{"ints": {"Level": 9');
  assert.equal(JSON.parse(storage[STORE_KEY]).ints.Level, 2);
});

test('a save of another shape is kept aside like a damaged one, never written over', async () => {
  for (const value of ['{"level": 9}', '{"ints": 5, "floats": {}}', '{"ints": {"Level": 9}}', '[1, 2]']) {
    const data = await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'));
    await writeFile(path.join(data, 'storage.json'), JSON.stringify({ [STORE_KEY]: value }));
    const { err } = wasmRun(['run', '--bot', 'greedy', '--levels', '1'], data);
    assert.ok(err.some((l) => l.includes(`'${STORE_KEY}' is not a save of this game; kept it as '${STORE_KEY}.corrupt-1'`)),
      `${value}\n${err.join('\n')}`);
    const storage = JSON.parse(await readFile(path.join(data, 'storage.json'), 'utf8'));
    assert.equal(storage[`${STORE_KEY}.corrupt-1`], value);
    assert.equal(JSON.parse(storage[STORE_KEY]).ints.Level, 2);
  }
});

test('at most three damaged copies are kept: the first two stay, the newest takes the third place', async () => {
  const data = await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'));
  const file = path.join(data, 'storage.json');
  let lines = [];
  for (let n = 1; n <= 5; ++n) {
    const storage = existsSync(file) ? JSON.parse(await readFile(file, 'utf8')) : {};
    storage[STORE_KEY] = `damaged ${n}`;
    await writeFile(file, JSON.stringify(storage));
    lines = wasmRun(['run', '--frames', '1'], data).err;
  }
  assert.ok(lines.some((l) => l.includes(`kept it as '${STORE_KEY}.corrupt-3' (in place of the copy there: 3 are kept at most)`)),
    lines.join('\n'));
  const storage = JSON.parse(await readFile(file, 'utf8'));
  const copies = Object.keys(storage).filter((k) => k.startsWith(`${STORE_KEY}.corrupt-`)).sort();
  assert.deepEqual(copies.map((k) => storage[k]), ['damaged 1', 'damaged 2', 'damaged 5']);
});
