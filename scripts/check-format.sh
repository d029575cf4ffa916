#!/usr/bin/env bash
# Checks that the C++ sources under git follow .clang-format (clang-format
# 14): lists each file that clang-format would change and fails when there
# is one. Changes nothing; `clang-format-14 -i FILE` formats a listed file.
#
#   scripts/check-format.sh
#
# Third-party and generated C++ is left out (the patterns below): such code
# keeps its own layout. stb comes from Debian's headers and the build
# folders are not under git, so today the list only guards against a copy
# of another project's code added later.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
excluded=(':(exclude,glob)**/third_party/**' ':(exclude,glob)**/generated/**')
files=$(mktemp)
differing=$(mktemp)
trap 'rm -f "$files" "$differing"' EXIT
git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' "${excluded[@]}" > "$files"
if ! command -v clang-format-14 > /dev/null; then
  echo "check-format: clang-format-14 is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
# clang-format over batches of files, several at a time; it reports each
# misplaced line as "FILE:LINE:COLUMN: error: code should be clang-formatted".
# Each batch prints the names of its differing files in one piece, so that
# batches running side by side do not mix their lines. A batch that fails
# without such a report (a file clang-format cannot read) stops the check.
batch='
  report=$(clang-format-14 --dry-run --Werror -- "$@" 2>&1 > /dev/null) && exit 0
  names=$(printf "%s\n" "$report" | sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p" | sort -u)
  if [ -z "$names" ]; then printf "%s\n" "$report" >&2; exit 255; fi
  printf "%s\n" "$names"'
if ! xargs -0 -r -n 25 -P "$(nproc)" sh -c "$batch" sh < "$files" > "$differing"; then
  echo "check-format: clang-format failed" >&2
  exit 2
fi
count=$(grep -c . "$differing" || true)
total=$(tr -cd '\0' < "$files" | wc -c)
if ((count > 0)); then
  sort "$differing"
  echo "check-format: $count of $total files differ from .clang-format (clang-format-14 -i FILE fixes one)"
  exit 1
fi
echo "check-format: all $total files follow .clang-format"
