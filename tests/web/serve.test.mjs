// The site's server on the loopback address: the site's files and nothing outside it, and a
// path it cannot decode is a bad request that leaves it serving.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../engine/web/serve.mjs';

let site, server;

before(async () => {
  site = await mkdtemp(path.join(tmpdir(), 'frostline-serve-'));
  await writeFile(path.join(site, 'index.html'), '<p>frostline</p>');
  server = await serve(site, '127.0.0.1', 0);
});

after(async () => {
  server?.close();
  if (site) await rm(site, { recursive: true, force: true });
});

// The status and body of a GET of `target`, sent as written (no client tidies it).
function get(target) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.address().port, path: target }, (res) => {
      let body = '';
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error(`no answer to ${target}`)));
    req.end();
  });
}

test('a path with a malformed escape is a bad request, and the server serves on', async () => {
  for (const target of ['/%E0%A4%A', '/%', '/index.html%zz']) assert.equal((await get(target)).status, 400, target);
  assert.deepEqual(await get('/'), { status: 200, body: '<p>frostline</p>' });
  assert.deepEqual(await get('/index%2Ehtml'), { status: 200, body: '<p>frostline</p>' });
});

test('nothing outside the site is served', async () => {
  assert.equal((await get('/..%2F..%2Fetc%2Fhostname')).status, 403);
  assert.equal((await get('/missing.js')).status, 404);
});
