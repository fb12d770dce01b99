// Runs the headless game built for wasm32 (build-web/app/web/frostline-headless.wasm) under
// node's WASI: the repository's content is /content (passed as --content), a data folder of the
// caller's is /data (passed to `run` as --data-dir), and
// the store's browser storage is a JSON file in that folder (storage.json), so a second run sees
// what the first saved. Nothing is online.
//   node tests/web/wasi-run.mjs [--data DIR] [--wasm FILE] -- run --bot greedy --levels 3
import { readFile, writeFile, mkdtemp } from 'node:fs/promises';
import { existsSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

export async function runHeadless(args, { data, wasm } = {}) {
  const build = process.env.FROSTLINE_WEB_BUILD ?? path.join(root, 'build-web');
  wasm ??= path.join(build, 'app/web/frostline-headless.wasm');
  data ??= await mkdtemp(path.join(tmpdir(), 'frostline-wasi-'));
  const storageFile = path.join(data, 'storage.json');
  const storage = existsSync(storageFile) ? JSON.parse(readFileSync(storageFile, 'utf8')) : {};
  // The guest's folders, unless the caller names others.
  const [command, ...rest] = args;
  const folders = ['run', 'check'].includes(command) && !rest.includes('--content') ? ['--content', '/content'] : [];
  if (command === 'run' && !rest.includes('--data-dir')) folders.push('--data-dir', '/data');
  const wasi = new WASI({
    version: 'preview1',
    args: ['frostline-headless', command, ...folders, ...rest].filter((a) => a !== undefined),
    env: {},
    preopens: { '/content': path.join(root, 'content'), '/data': data },
  });
  let memory;
  const text = (ptr, len) => Buffer.from(memory.buffer, ptr, len).toString('utf8');
  const frostline = {
    storage_read(key, keyLen, out, capacity) {
      const value = storage[text(key, keyLen)];
      if (value === undefined) return -1;
      const bytes = Buffer.from(value, 'utf8');
      bytes.copy(Buffer.from(memory.buffer, out, capacity), 0, 0, Math.min(capacity, bytes.length));
      return bytes.length;
    },
    storage_write(key, keyLen, value, len) {
      storage[text(key, keyLen)] = text(value, len);
      return 1;
    },
    online: () => 0,
  };
  const module = await WebAssembly.compile(await readFile(wasm));
  const instance = await WebAssembly.instantiate(module, { ...wasi.getImportObject(), frostline });
  memory = instance.exports.memory;
  const status = wasi.start(instance);
  await writeFile(storageFile, JSON.stringify(storage));
  return { status, data, storage };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const argv = process.argv.slice(2);
  const options = {};
  while (argv.length && argv[0] !== '--') {
    const flag = argv.shift();
    if (flag === '--data') options.data = argv.shift();
    else if (flag === '--wasm') options.wasm = argv.shift();
    else { argv.unshift(flag); break; }
  }
  if (argv[0] === '--') argv.shift();
  const { status } = await runHeadless(argv, options);
  process.exitCode = status;
}
