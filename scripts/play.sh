#!/usr/bin/env bash
# Installs what is missing, builds, and plays: in a window where there is a display, otherwise
# headless (the bot plays) with a screenshot of the level under way saved to
# build/screenshot.png. Options are passed on to `frostline play` or `frostline run`. The build
# shows its progress when there is something to build (the first time, it takes minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
set +e
"$root/scripts/build.sh" 2>&1 | grep --line-buffered -v -e '^ninja: no work to do\.$' -e '^\[0/[0-9]*\] Re-checking globbed directories\.\.\.$' >&2
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || { echo "play.sh: the build failed" >&2; exit "$status"; }
build=${BUILD_DIR:-$root/build}
frostline="$build/app/frostline"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$frostline" play "$@"
fi
if [ "$#" -eq 0 ]; then
  set -- --bot greedy --frames 600
fi
# The program names the screenshot it saved.
exec "$frostline" run "$@" --screenshot "$build/screenshot.png" --at 300
