// The web build's server: the static site over HTTP on one address and port, nothing else.
//   node engine/web/serve.mjs SITE_DIR [HOST] [PORT]
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.png': 'image/png', '.ttf': 'font/ttf', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json' };

export function serve(site, host = '127.0.0.1', port = 8080) {
  const root = path.resolve(site);
  const server = createServer((req, res) => {
    let file;
    try {
      // A malformed escape ("%E0%A4%A") cannot name a file: a bad request, never a crash.
      file = path.normalize(path.join(root, decodeURIComponent(new URL(req.url, 'http://localhost').pathname)));
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    try {
      if (statSync(file).isDirectory()) file = path.join(file, 'index.html');
      const size = statSync(file).size;
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': size, 'Cache-Control': 'no-cache' });
      createReadStream(file).pipe(res);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, host, port] = process.argv.slice(2);
  const server = await serve(site, host, Number(port ?? 8080));
  const { address, port: bound } = server.address();
  console.log(`serving ${site} at http://${address}:${bound}/`);
}
