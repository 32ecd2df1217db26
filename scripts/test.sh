#!/usr/bin/env bash
# Checks the source style (scripts/format.sh --check), then builds everything
# and runs every test: once in a normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer (all tests but the GUI ones),
# then fuzzes the engine's input readers for a minute (scripts/fuzz.sh).
# Installs the needed Debian packages first (nothing when they are present).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1

jobs=$(nproc)
status=0

echo "== source style (clang-format)"
bash scripts/format.sh --check || status=1

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build -j"$jobs" || exit 1
(cd build && ctest --output-on-failure -j"$jobs") || status=1

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOMBREL_SANITIZE=ON >/dev/null || exit 1
cmake --build build-asan -j"$jobs" || exit 1
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j"$jobs" -LE gui) || status=1

echo "== fuzzing the engine's input readers (libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)"
bash scripts/fuzz.sh 60 || status=1

if [ $status -ne 0 ]; then echo "== TESTS FAILED"; else echo "== all tests passed"; fi
exit $status
