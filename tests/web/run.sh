#!/usr/bin/env bash
# The web build's tests (scripts/web.sh --test runs them after building): the headless game
# under node's WASI, compared with the native build in $BUILD_DIR (default build/) when there is
# one, and the site in headless Chromium on the loopback address. Needs node, npm and Debian's
# chromium; playwright-core comes from npm (package-lock.json) and drives that chromium, it
# downloads no browser of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  command -v npm >/dev/null || { echo "web tests: npm is needed for playwright-core" >&2; exit 1; }
  npm ci --no-audit --no-fund --silent
fi
exec node --test --test-concurrency=1 headless.test.mjs page.test.mjs
