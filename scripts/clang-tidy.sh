#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy (bugprone-* and
# performance-*, less those it turns off) over the sources of the libraries
# and the game: platform/, kestrum-*/ and zandrovia/ with their headers.
# Prints each finding once and fails when there is one. Takes about ten
# minutes on four cores, so the test command does not run it.
#
#   scripts/clang-tidy.sh [file-regex...]   # default: every source file
#
# The compile commands come from a configuration of its own in build-tidy/
# (configured only, never built). ZANDROVIA_TIDY_JOBS: clang-tidy processes
# at once (default: the cores). A finding that is no fault is silenced on its
# line with "// NOLINT(check): reason".
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

scripts/install-deps.sh
build=build-tidy
jobs=${ZANDROVIA_TIDY_JOBS:-$(nproc)}
# Tests, benchmarks and fuzz targets stay out of the compile commands: only
# the libraries' and the game's sources are checked.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DZANDROVIA_TESTS=OFF -DZANDROVIA_BENCH=OFF -DZANDROVIA_FUZZ=OFF > /dev/null

log=$(mktemp)
findings=$(mktemp)
trap 'rm -f "$log" "$findings"' EXIT
# The compile commands are GCC's: clang is told to pass over the GCC-only
# warning options among them.
status=0
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option "$@" > "$log" 2>&1 ||
  status=$?
# A header's finding comes once for every file that includes it; headers are
# reached through the layers' include roots, named here by their place in
# the sources.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
  sed -E "s#^$source/$build/include-roots/[^/]+/##; s#^$source/##" |
  sort -u > "$findings" || true
count=$(grep -c . "$findings" || true)
if ((count > 0)); then
  cat "$findings"
  echo "clang-tidy: $count finding(s)"
  exit 1
fi
if ((status != 0)); then
  sed 's/\x1b\[[0-9;]*m//g' "$log" >&2
  echo "clang-tidy: failed" >&2
  exit 2
fi
echo "clang-tidy: no findings"
