#!/usr/bin/env bash
# Times the time-of-flight–energy front end (bench/tofe_bench.cpp) on ten
# million events, on CORES cores (default 2) under taskset.
#   bash bench/tofe.sh [BUILD_DIR]     environment: CORES, RUNS, EVENTS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cores=${CORES:-2}
cmake --build "$build" --target tofe_bench >/dev/null
echo "cores: $cores  load: $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c "0-$((cores - 1))" "$build/bin/tofe_bench" "${TMPDIR:-/tmp}/tofe_bench.$$.asc" "${EVENTS:-10000000}" "${RUNS:-3}"
