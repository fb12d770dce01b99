#!/usr/bin/env bash
# The web build's tests (scripts/web.sh --test runs them after building): the site's server,
# the headless game under node's WASI, compared with the native build in $BUILD_DIR (default
# build/) when there is one, and the site in headless Chromium on the loopback address.
# scripts/setup.sh webtest brings node, npm and Debian's chromium, and playwright-core from npm
# (package-lock.json), which drives that chromium: it downloads no browser of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
"$here/../../scripts/setup.sh" webtest
exec node --test --test-concurrency=1 serve.test.mjs headless.test.mjs page.test.mjs content.test.mjs \
  offline.test.mjs
