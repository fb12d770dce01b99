#!/usr/bin/env bash
# Installs what is missing, builds, and plays. Until the window lands this is the headless
# game driven by a short scripted input track; pass your own options to `frostline run`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
build=${BUILD_DIR:-$root/build}
if [ "$#" -eq 0 ]; then
  set -- --input "$root/content/input/demo.json" --frames 400
fi
exec "$build/app/frostline" run "$@"
