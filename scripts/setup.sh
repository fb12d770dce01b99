#!/usr/bin/env bash
# Installs what a part of the work needs from Debian (and the web tests' npm packages), only
# what is missing, and says what it installs; with everything there it asks for nothing and
# prints nothing. The only script that installs anything: the others call it with what they
# need.
#
#   scripts/setup.sh [build] [fuzz] [web] [webtest]
#
#   build    the native build, its tests and the install's desktop checks (the default)
#   fuzz     clang and its libFuzzer runtime (scripts/fuzz.sh)
#   web      clang 19, lld, wasi-libc, binaryen's wasm-opt and the header-only libraries of
#            the web build (scripts/web.sh; node serves the site)
#   webtest  the web tests' Node.js (20.10 or newer), npm, Chromium and playwright-core
#            (tests/web/package-lock.json)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=(cmake ninja-build g++ pkg-config libbullet-dev libsdl2-dev nlohmann-json3-dev
  libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev libglm-dev libstb-dev
  libcli11-dev libegl-dev libopengl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core xvfb xauth xdotool x11-utils clang-format libexpat1-dev desktop-file-utils
  appstream man-db)
fuzz=(clang libclang-rt-dev)
web=(clang-19 lld-19 llvm-19 wasi-libc libclang-rt-19-dev-wasm32 binaryen cmake ninja-build
  nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev libgl-dev fonts-dejavu-core dpkg-dev
  xz-utils nodejs)
webtest=(nodejs npm chromium)
# `node --test --test-concurrency`, which the web tests run with, came in Node.js 20.10.
node_needed=20.10

# A package is there when dpkg has it; Node.js and npm also when their commands are, as
# Node.js's own packages bring npm inside nodejs and conflict with Debian's npm.
present() {
  case "$1" in
    nodejs) command -v node >/dev/null && return 0 ;;
    npm) command -v npm >/dev/null && return 0 ;;
  esac
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

(($#)) || set -- build
wanted=()
for group in "$@"; do
  case "$group" in
    build) wanted+=("${build[@]}") ;;
    fuzz) wanted+=("${fuzz[@]}") ;;
    web) wanted+=("${web[@]}") ;;
    webtest) wanted+=("${webtest[@]}") ;;
    *) echo "setup.sh: unknown part $group (build, fuzz, web or webtest)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${wanted[@]}"; do
  present "$p" || [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "setup.sh: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [[ " $* " == *" webtest "* ]]; then
  have=$(node -p 'process.versions.node')
  if ! printf '%s\n%s\n' "$node_needed" "$have" | sort -V -C; then
    echo "setup.sh: the web tests need Node.js $node_needed or newer, and this machine has $have" \
      "(Debian 12's nodejs is 18, Debian 13's is 20.19): install a newer Node.js, then run" \
      "this again" >&2
    exit 1
  fi
  if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
    echo "setup.sh: installing the web tests' npm packages (tests/web/package-lock.json)" >&2
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  fi
fi
