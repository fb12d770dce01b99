#!/usr/bin/env bash
# Fuzzes the content loader and the input-track reader with libFuzzer (clang from Debian).
#
#   scripts/fuzz.sh              each target for an hour (FUZZ_SECONDS to change)
#   scripts/fuzz.sh --smoke      each target for about 60 seconds
#   scripts/fuzz.sh --seconds N  each target for N seconds
#
# Builds into build-fuzz/ (FUZZ_BUILD_DIR to change; JOBS to use fewer cores than all) with
# address and undefined-behaviour sanitizers. The corpora start from content/ and grow in build-fuzz/corpus/<target>; whatever a
# target finds is written to build-fuzz/findings/<target>/ and makes the exit status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-3600}
while (($#)); do
  case "$1" in
    --smoke) seconds=60 ;;
    --seconds) seconds=$2; shift ;;
    *) echo "usage: $0 [--smoke | --seconds N]" >&2; exit 64 ;;
  esac
  shift
done

# libFuzzer comes with clang's runtime libraries.
"$root/scripts/setup.sh" build fuzz

build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFROSTLINE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target content_fuzz input_fuzz

# Seeds: every content file for the loader, the input tracks for the track reader, and small
# hand-made ones of each (tests/fuzz/seeds) that reach the corners faster. The loader's target
# reads its input as content/fuzz.json, so "fuzz" is its own template path.
seed() {
  local corpus=$1
  shift
  mkdir -p "$corpus"
  for f in "$@"; do
    cp "$f" "$corpus/seed-$(echo "${f#"$root"/}" | tr '/' '_')"
  done
}
seed "$build/corpus/content_fuzz" $(find "$root/content" -name '*.json' -not -path '*/input/*') \
  "$root"/tests/fuzz/seeds/content/*.json
seed "$build/corpus/input_fuzz" "$root"/content/input/*.json "$root"/tests/fuzz/seeds/input/*.json

status=0
for target in content_fuzz input_fuzz; do
  findings="$build/findings/$target"
  mkdir -p "$findings"
  echo "== $target for ${seconds}s"
  if ! "$build/tests/fuzz/$target" "$build/corpus/$target" \
      -dict="$root/tests/fuzz/${target%_fuzz}.dict" -max_total_time="$seconds" \
      -max_len=262144 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/" 2>"$build/$target.log"; then
    status=1
    echo "$target found something: see $findings/ and $build/$target.log"
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/$target.log" || true
done
exit $status
