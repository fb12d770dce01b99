#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (set
# BUILD_DIR to use another folder, JOBS to use fewer cores than all, WERROR=ON to fail on
# warnings), then runs every test and a 20-level bot run under them. Any report fails the run:
# undefined behaviour stops the program like a memory error does.
# Leaks that are not ours are suppressed by library name in scripts/lsan.supp, nothing wider (see
# there; engine/render/Window.cpp keeps the display driver loaded for the check).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BUILD_DIR:-$root/build-asan}
jobs=${JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
# The kill test's durability claim is the normal build's; here a sample of kills looks for
# memory errors in a game that is killed at any moment, at a fraction of the time.
export FROSTLINE_KILLS=${FROSTLINE_KILLS:-50}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFROSTLINE_WERROR=${WERROR:-OFF} -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$build/bot-run.txt"
"$build/app/frostline" run --bot greedy --levels 20 --data-dir "$data" >"$out"
levels=$(grep -c '^level ' "$out" || true)
if [ "$levels" -ne 20 ]; then
  echo "sanitize: the 20-level bot run ended after $levels levels (see $out)" >&2
  exit 1
fi
echo "sanitize: every test and a 20-level bot run are clean"
