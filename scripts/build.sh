#!/usr/bin/env bash
# Configures and builds into build/ (set BUILD_DIR to use another folder, JOBS to use fewer
# cores than all, WERROR=ON to fail on warnings as CI does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DFROSTLINE_WERROR=${WERROR:-OFF} >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
