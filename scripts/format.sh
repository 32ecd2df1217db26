#!/usr/bin/env bash
# The source style (.clang-format) over every C++ file the repository tracks.
#   bash scripts/format.sh          reformats them in place
#   bash scripts/format.sh --check  changes nothing; fails naming each file
#                                   that is not in the style (test.sh runs it)
# Fixed-layout log records stand between "// clang-format off" and
# "// clang-format on", one record to a line as the log shows it.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
      echo "format: $f is not in the source style (bash scripts/format.sh)" >&2
      bad=1
    fi
  done
  [ $bad -eq 0 ] && echo "format: every file in the source style"
  exit $bad
fi
clang-format -i "${files[@]}"
