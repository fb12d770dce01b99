// Writes the site's service worker, SITE_DIR/sw.js: the service worker's code
// (engine/web/site/sw.js) after `const SITE = {version, files}`, which lists every file of the
// site and names its version by a hash of their names and contents. Any change to the site so
// changes sw.js, which is what makes browsers install it again and replace their copy.
//   node engine/web/precache.mjs SITE_DIR
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const WORKER = 'sw.js';
const code = path.join(path.dirname(fileURLToPath(import.meta.url)), 'site', WORKER);

// Every file below `dir`, as paths relative to it with '/', sorted.
function filesIn(dir, prefix = '') {
  const found = [];
  for (const entry of readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) found.push(...filesIn(dir, name));
    else found.push(name);
  }
  return found.sort();
}

// Returns the version written.
export function writeServiceWorker(site) {
  const files = filesIn(site).filter((file) => file !== WORKER);
  const hash = createHash('sha256');
  for (const file of files) {
    hash.update(`${file}\0`);
    hash.update(readFileSync(path.join(site, file)));
    hash.update('\0');
  }
  const version = hash.digest('hex').slice(0, 12);
  // './' too: the address a visit and an installed game start from.
  const listing = JSON.stringify({ version, files: ['./', ...files] });
  writeFileSync(path.join(site, WORKER), `const SITE = ${listing};\n${readFileSync(code, 'utf8')}`);
  return version;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const site = process.argv[2];
  console.log(`web: service worker written for site version ${writeServiceWorker(site)}`);
}
