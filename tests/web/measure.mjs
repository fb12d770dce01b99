// Measures the web build against the native one the same way for both: the same bot on the same
// number of levels from a new game, each program started afresh, runs taken in turn (native,
// web, native, web...) so a busy machine weighs on both alike, pinned to one CPU with taskset
// when there is one. The cost of a frame is what the run's own summary line says (its frames
// over the wall time of the run inside the program, for the web build with its compilation by
// node's WebAssembly tiers included); the peak memory is the whole process's, node's own
// included, as /usr/bin/time reports it. On a busy machine a pinned program's wall time is what
// its threads were given of the CPU, and node has more threads than the native program: so the
// processor time /usr/bin/time reports for the whole process (user and system, every thread's,
// node's start included) over the run's frames is printed too. Medians are printed. Not a test:
// nothing is asserted.
// Beside the whole run's figure, the later levels' one: each program also plays only the first
// --early levels, and what the full run took beyond that short one, over the frames it played
// beyond it, is the cost of a frame once the start is paid for (for the web build, mostly once
// node's tiers have compiled what the frames run). The same levels come first in both runs: a
// new game plays its levels in one order.
//   node tests/web/measure.mjs [--levels 20] [--early 5] [--runs 5] [--cpu 1] [--native FILE]
//                              [--wasm FILE]
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const options = {
  levels: '20',
  early: '5',
  runs: '5',
  cpu: '1',
  native: path.join(process.env.BUILD_DIR ?? path.join(root, 'build'), 'app/frostline'),
  wasm: path.join(process.env.FROSTLINE_WEB_BUILD ?? path.join(root, 'build-web'),
    'app/web/frostline-headless.wasm'),
};
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error(`measure: unknown option ${process.argv[i]} (see the top of ${path.basename(import.meta.url)})`);
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}
for (const file of [options.native, options.wasm, '/usr/bin/time']) {
  if (!existsSync(file)) {
    console.error(`measure: ${file} is missing (build both programs; /usr/bin/time is Debian's time)`);
    process.exit(1);
  }
}
const pinned = spawnSync('sh', ['-c', 'command -v taskset'], { encoding: 'utf8' }).status === 0;

const game = (levels) => ['run', '--bot', 'greedy', '--levels', levels];
const programs = {
  native: (data, levels) => [options.native, ...game(levels), '--data-dir', data, '--content', path.join(root, 'content')],
  web: (data, levels) => [process.execPath, '--no-warnings', path.join(here, 'wasi-run.mjs'), '--data', data,
    '--wasm', options.wasm, '--', ...game(levels)],
};

// One run: microseconds a frame, the frames and the seconds they took, and the peak resident
// memory in MiB.
function measure(command, levels) {
  const data = mkdtempSync(path.join(tmpdir(), 'frostline-measure-'));
  const pin = pinned ? ['taskset', '-c', options.cpu] : [];
  const [program, ...args] = ['/usr/bin/time', '-f', 'peak %M cpu %U %S', ...pin, ...command(data, levels)];
  let out, err;
  try {
    const r = spawnSync(program, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
    out = r.stdout;
    err = r.stderr;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
  const rate = /(\d+) frames in [\d.]+ s \((\d+) frames\/s\)/.exec(out);
  const peak = /peak (\d+) cpu ([\d.]+) ([\d.]+)/.exec(err);
  if (!rate || !peak) throw new Error(`no summary or no peak from ${command('DATA', levels).join(' ')}:\n${err}`);
  const [frames, perSecond] = [Number(rate[1]), Number(rate[2])];
  const cpu = Number(peak[2]) + Number(peak[3]);
  return { frame: 1e6 / perSecond, frames, seconds: frames / perSecond, cpu: (1e6 * cpu) / frames, peak: Number(peak[1]) / 1024 };
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Each run's full and early plays, one after the other, the programs in turn.
const results = { native: [], web: [] };
for (let run = 0; run < Number(options.runs); ++run) {
  for (const [name, command] of Object.entries(programs)) {
    const full = measure(command, options.levels);
    const early = measure(command, options.early);
    if (full.frames <= early.frames) throw new Error(`--early ${options.early} plays as many frames as --levels ${options.levels}`);
    results[name].push({ ...full, later: (1e6 * (full.seconds - early.seconds)) / (full.frames - early.frames) });
  }
}

const summary = {};
const each = (runs, key, digits) => runs.map((r) => r[key].toFixed(digits)).join(' ');
console.log(`${options.levels} levels (the later ones: after the first ${options.early}), ${options.runs} runs each` +
  `${pinned ? `, on CPU ${options.cpu}` : ', not pinned (no taskset)'}`);
for (const [name, runs] of Object.entries(results)) {
  summary[name] = Object.fromEntries(['frame', 'later', 'cpu', 'peak'].map((key) => [key, median(runs.map((r) => r[key]))]));
  console.log(`${name.padEnd(7)} ${summary[name].frame.toFixed(2).padStart(7)} µs a frame (${each(runs, 'frame', 1)}), ` +
    `${summary[name].later.toFixed(2)} µs a later frame (${each(runs, 'later', 1)}), ` +
    `${summary[name].cpu.toFixed(2)} µs of processor time a frame (${each(runs, 'cpu', 1)}), ` +
    `peak ${summary[name].peak.toFixed(1)} MiB (${each(runs, 'peak', 1)})`);
}
console.log(`web / native: ${(summary.web.frame / summary.native.frame).toFixed(2)}× a frame, ` +
  `${(summary.web.later / summary.native.later).toFixed(2)}× a later frame, ` +
  `${(summary.web.cpu / summary.native.cpu).toFixed(2)}× the processor time, ` +
  `${(summary.web.peak / summary.native.peak).toFixed(2)}× the peak memory`);
