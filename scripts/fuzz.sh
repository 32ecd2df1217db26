#!/usr/bin/env bash
# Builds the libFuzzer target of the engine's input readers (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it for a bounded
# time on seeds: a deck, a spectrum, a profile and both coefficient tables.
# Fails when the target does not build or when the fuzzer finds a crash, a
# sanitizer error or a hang.
#   scripts/fuzz.sh [SECONDS]   (default 60)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shared=$(cd ../shared/data 2>/dev/null && pwd) || { echo "fuzz: ../shared/data not found"; exit 1; }

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DOMBREL_ENGINE_ONLY=ON -DOMBREL_LIBFUZZER=ON >/dev/null || exit 1
cmake --build build-fuzz -j"$(nproc)" --target erd_fuzz_input || exit 1

work=$(mktemp -d /tmp/erd_fuzz_XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
# Each seed: the reader's selector byte, then the text.
run=$shared/golden/realistic_cl_sio2_h_example
{ printf '\0'; cat ERD/tests/fixtures/mode3_strata.deck; } >"$work/seeds/deck-strata"
{ printf '\0'; cat "$run/deck"; } >"$work/seeds/deck-iterations"
{ printf '\1'; cat "$run/wd/SI.SPE"; } >"$work/seeds/spectrum"
{ printf '\2'; cat "$run/expected/wd/3SI.PRO"; } >"$work/seeds/profile"
{ printf '\3'; cat "$shared/SCOEF.95A"; } >"$work/seeds/scoef-a"
{ printf '\4'; cat "$shared/SCOEF.95B"; } >"$work/seeds/scoef-b"

ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/bin/erd_fuzz_input -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$work/seeds" 2>"$work/log"
status=$?
tail -n 20 "$work/log"
if [ $status -ne 0 ]; then
  echo "fuzz: the fuzzer failed (status $status); inputs that fail:"
  for f in "$work"/artifacts/*; do [ -e "$f" ] && { echo "== $f"; od -c "$f" | head -20; }; done
  exit 1
fi
echo "fuzz: no failure in $seconds s"
