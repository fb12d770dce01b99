#!/usr/bin/env bash
# Installs what is missing, builds, and plays: in a window where there is a display, otherwise
# headless (the bot plays when the program has one, else a short scripted input track) with a
# screenshot of the level under way saved to build/screenshot.png. Options are passed on to
# `frostline play` or `frostline run`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
build=${BUILD_DIR:-$root/build}
frostline="$build/app/frostline"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$frostline" play "$@"
fi
if [ "$#" -eq 0 ]; then
  if "$frostline" run --help | grep -q -- '--bot'; then
    set -- --bot greedy --frames 600
  else
    set -- --input "$root/content/input/demo.json" --frames 600
  fi
fi
shot="$build/screenshot.png"
"$frostline" run "$@" --screenshot "$shot" --at 300
echo "screenshot: $shot"
