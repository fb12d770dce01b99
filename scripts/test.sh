#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (arguments go to ctest: -R NAME runs
# only some). The last line sums up what passed and what failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! "$root/scripts/build.sh"; then
  echo "test.sh: the build failed; no test ran" >&2
  exit 1
fi
build=${BUILD_DIR:-$root/build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
ctest --test-dir "$build" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# CTest ends with "97% tests passed, 2 tests failed out of 70", then lists the tests that did
# not run (skipped) and those that failed, one "  12 - Suite.Name (Failed)" a line.
total=$(sed -nE 's/.*tests failed out of ([0-9]+).*/\1/p' "$log" | tail -n 1)
listed() {
  awk -v heading="$1" '/^The following tests/ { on = index($0, heading) > 0; next }
    on && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^)]*\)$/, ""); print }' "$log"
}
failed=$(listed "FAILED")
skipped=$(listed "did not run")
count() { if [ -z "$1" ]; then echo 0; else printf '%s\n' "$1" | wc -l; fi; }
nfailed=$(count "$failed")
nskipped=$(count "$skipped")
if [ -z "$total" ]; then
  echo "test.sh: CTest gave no result (status $status)"
else
  summary="test.sh: $((total - nfailed - nskipped)) of $total tests passed, $nfailed failed, $nskipped skipped"
  if [ "$nfailed" -gt 0 ]; then
    summary+=": $(printf '%s\n' "$failed" | paste -sd ',' | sed 's/,/, /g')"
  fi
  echo "$summary"
fi
exit "$status"
