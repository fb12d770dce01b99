// Frostline in the page: loads the content, the font and the game (frostline-web.wasm) into an
// in-memory file system, gives the game its WebGL2 canvas and the screen's safe edges
// (safe-edges.js), the page's pointer events, the browser's storage for saves, navigator.onLine
// for connectivity, WebAudio and vibration (audio.js), and runs one game frame per animation
// frame. Nothing here sends anything anywhere; only the site's own files are fetched.
//
// One tab plays on the save at a time: the game starts only once this tab holds the save's Web
// Lock, and the tab holds it until it closes. A second tab says the game is open in another tab
// and writes nothing; when the first one closes, it takes the lock and starts, reading what the
// first one saved.
import { soundImports } from './audio.js';
import { safeEdges } from './safe-edges.js';
import { MemoryFileSystem, ProcExit, Wasi } from './wasi.js';
import { makeGl } from './webgl.js';

const canvas = document.getElementById('game');
const safeProbe = document.getElementById('safe-edges');
const status = document.getElementById('status');
// Phones have 3x screens; drawing beyond 2 device pixels per CSS pixel costs fill rate and shows
// nothing more on a screen that size.
const MAX_PIXEL_RATIO = 2;
const PORTRAIT = 9 / 16;
// The store's key in the page's storage (engine/store/BrowserBackend.cpp makes it from the save's
// path), and the name of the lock on it.
const SAVE_KEY = 'frostline:/data/prefs.sqlite';
// storage_read's answers besides a length (engine/store/BrowserBackend.cpp).
const NOTHING_STORED = -1;
const CANNOT_READ = -2;

const stats = { ready: false, failed: null, waitingForTab: false, frames: 0, frameMs: [], log: [] };
window.frostline = stats;

function show(text) {
  status.textContent = text;
  status.hidden = !text;
}

function fail(text) {
  stats.failed = text;
  show(text);
}

// A phone held upright gets the whole screen; a wider window gets a portrait column of its
// full height, as the game is laid out for portrait.
function layout() {
  const w = window.innerWidth, h = window.innerHeight;
  const cssW = w / h > PORTRAIT ? Math.round(h * PORTRAIT) : w;
  canvas.style.width = `${cssW}px`;
  canvas.style.height = `${h}px`;
  const ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
  canvas.width = Math.max(1, Math.round(cssW * ratio));
  canvas.height = Math.max(1, Math.round(h * ratio));
}

async function preload(fs) {
  const list = (await (await fetch('files.txt')).text()).split('\n').filter(Boolean);
  await Promise.all(list.map(async (file) => {
    const response = await fetch(file);
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    fs.writeFile(`/${file}`, new Uint8Array(await response.arrayBuffer()));
  }));
}

function storageImports(getMemory) {
  const text = (ptr, len) => new TextDecoder().decode(new Uint8Array(getMemory().buffer, ptr, len));
  return {
    storage_read(key, keyLen, out, capacity) {
      let value;
      // A storage that throws (switched off, or the browser's own trouble) is one the game cannot
      // read yet: never "nothing stored", or a new game would be written over the save.
      try { value = localStorage.getItem(text(key, keyLen)); } catch { return CANNOT_READ; }
      if (value === null) return NOTHING_STORED;
      const bytes = new TextEncoder().encode(value);
      new Uint8Array(getMemory().buffer, out, capacity).set(bytes.subarray(0, capacity));
      return bytes.length;
    },
    storage_write(key, keyLen, value, len) {
      try {
        localStorage.setItem(text(key, keyLen), text(value, len));
        return 1;
      } catch {
        return 0;  // full, switched off, or a private window that keeps nothing
      }
    },
    online: () => (navigator.onLine ? 1 : 0),
  };
}

function attachPointer(game) {
  const KIND = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  const send = (e) => {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * (canvas.width / r.width);
    const y = canvas.height - (e.clientY - r.top) * (canvas.height / r.height);
    game.fl_web_pointer(KIND[e.type], e.pointerId, x, y);
  };
  for (const type of Object.keys(KIND)) {
    canvas.addEventListener(type, (e) => {
      e.preventDefault();
      if (type === 'pointerdown') canvas.setPointerCapture?.(e.pointerId);
      send(e);
    }, { passive: false });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
}

// Resolves once this tab holds the save's lock, which it then keeps for as long as it lives.
// Without Web Locks (an old browser, or a page served over plain http from another machine,
// which is no secure context) the game starts unguarded, and the log says so.
function holdSave() {
  if (!navigator.locks) {
    stats.log.push('Warning: this browser has no Web Locks; a second tab could play on the same save');
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    const keep = () => {
      stats.waitingForTab = false;
      resolve();
      return new Promise(() => {});  // let go only when the tab closes
    };
    navigator.locks.request(SAVE_KEY, { ifAvailable: true }, (lock) => {
      if (lock) return keep();
      stats.waitingForTab = true;
      show('Frostline is open in another tab. Close that tab to play here: this one then goes on from what it saved.');
      navigator.locks.request(SAVE_KEY, keep);
      return undefined;
    });
  });
}

async function main() {
  await holdSave();
  layout();
  const gl = canvas.getContext('webgl2', { antialias: true, alpha: false, depth: true });
  if (!gl) { fail('This browser has no WebGL2, which Frostline needs.'); return; }
  show('Loading…');
  const fs = new MemoryFileSystem();
  const [, wasmBytes] = await Promise.all([preload(fs), fetch('frostline-web.wasm').then((r) => r.arrayBuffer())]);
  fs.writeFile('/data/.keep', new Uint8Array(0));
  const wasi = new Wasi({
    fs, args: ['frostline'], preopens: ['/content', '/fonts', '/data'],
    onLine: (stream, line) => { stats.log.push(line); if (stats.log.length > 500) stats.log.shift(); },
  });
  let instance;
  const getMemory = () => instance.exports.memory;
  const imports = {
    ...wasi.imports,
    env: makeGl(gl, getMemory, () => instance.exports),
    frostline: { ...storageImports(getMemory), ...soundImports(getMemory, stats) },
  };
  ({ instance } = await WebAssembly.instantiate(wasmBytes, imports));
  wasi.memory = instance.exports.memory;
  const game = instance.exports;
  try {
    game._initialize();
    if (!game.fl_web_start(canvas.width, canvas.height)) {
      fail(`Frostline could not start: ${stats.log.slice(-3).join(' ')}`);
      return;
    }
  } catch (e) {
    fail(e instanceof ProcExit ? `Frostline stopped (${e.code}).` : `Frostline failed: ${e}`);
    throw e;
  }
  // The safe edges follow the canvas: a turn of the phone moves the notch to another edge.
  const sendSafeEdges = () => {
    stats.safeEdges = safeEdges(canvas, safeProbe);
    const { left, bottom, right, top } = stats.safeEdges;
    game.fl_web_safe_edges(left, bottom, right, top);
  };
  sendSafeEdges();
  show('');
  attachPointer(game);
  const refit = () => { layout(); game.fl_web_resize(canvas.width, canvas.height); sendSafeEdges(); };
  window.addEventListener('resize', refit);
  window.addEventListener('orientationchange', refit);
  document.addEventListener('visibilitychange', () => game.fl_web_pause(document.hidden ? 1 : 0));
  stats.memoryBytes = () => instance.exports.memory.buffer.byteLength;
  stats.ready = true;

  let last = performance.now();
  const frame = (now) => {
    const begin = performance.now();
    try {
      if (!game.fl_web_frame((now - last) / 1000)) {
        fail(`Frostline stopped: ${stats.log.slice(-3).join(' ')}`);
        return;
      }
    } catch (e) {
      fail(`Frostline failed: ${e}`);
      throw e;
    }
    last = now;
    stats.frames += 1;
    stats.frameMs.push(performance.now() - begin);
    if (stats.frameMs.length > 600) stats.frameMs.shift();
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

main().catch((e) => fail(`Frostline failed to load: ${e.message ?? e}`));
