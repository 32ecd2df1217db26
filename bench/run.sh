#!/bin/sh
# Times tarvex on a large realistic deck: 20 detected elements, 9 iterations,
# a step small enough that the energy-depth tables fill their 498 entries;
# the spectra are made by erdsim (counting noise, 30 keV resolution).
#
# usage: bench/run.sh [BUILD_DIR]        (default: build-e3 beside this folder)
#   RUNS=3          timed runs per core count (the median is reported)
#   CORES="1 2 4 8" core counts, each run under taskset on cores 0..N-1
#   STEP=0.6        step of the deck, E16 at/cm2
#   ITERATIONS=9    iterations of the deck
#   COEF=<dir>      folder of SCOEF.95A/B (default: ../shared/data beside the repository)
#   WORK=<dir>      scratch folder (default: a new folder under /tmp, kept)
#
# Prints the wall time and output checksum of every run, the median per core
# count and its speed-up over the first count (the runs of all counts
# interleaved, so that they share the machine's load), the number of
# stopping-power evaluations of one run (counted by bench/stopcount.cpp,
# which runs the same analysis in-process) and the evaluations per second,
# and the checksum of the run's output files (profiles, SURFENER.ERD,
# PROGRESS.ERD, screen), the same for every run, to compare two builds byte
# for byte.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-e3}" && pwd)
runs=${RUNS:-3}
cores=${CORES:-1 2 4 8}
step=${STEP:-0.6}
iterations=${ITERATIONS:-9}
coef=${COEF:-$root/../shared/data}
work=${WORK:-$(mktemp -d /tmp/ombrel_bench.XXXXXX)}
mkdir -p "$work"

cmake --build "$build" --target tarvex erdsim erdrun -j2 > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
python3 "$root/bench/make_deck.py" "$work" --step "$step" --iterations "$iterations"
cp "$coef/SCOEF.95A" "$coef/SCOEF.95B" "$work/"
cd "$work"
"$build/bin/erdsim" --quiet --noise --seed 7 --fwhm 30 bench.exp sample.txt
c++ -O2 -std=c++17 -pthread -I"$root/ERD/deck" -I"$root/ERD/physics" -I"$root/ERD/run" \
  "$root/bench/stopcount.cpp" "$build/ERD/run/liberdrun.a" "$build/ERD/physics/liberdphysics.a" \
  "$build/ERD/physics/liberdgsto.a" "$build/ERD/physics/liberdcal.a" "$build/ERD/deck/liberddeck.a" \
  "$build/ERD/deck/liberdtext.a" -o stopcount

echo "deck: $work/bench.exp (step $step, $iterations iterations, 20 elements)"
echo "cores: $cores (taskset -c 0..N-1, tarvex runs as many threads as it may use cores); runs: $runs each, interleaved"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: > times.txt
i=1
while [ "$i" -le "$runs" ]; do
  for n in $cores; do
    start=$(date +%s.%N)
    taskset -c "0-$((n - 1))" "$build/bin/tarvex" < bench.exp > stdout.txt
    end=$(date +%s.%N)
    if [ "$(cat PROGRESS.ERD)" != " 101" ]; then
      echo "run $i on $n cores: PROGRESS.ERD = $(cat PROGRESS.ERD); see $work/wd/bench.log" >&2
      exit 1
    fi
    t=$(echo "$end - $start" | bc -l)
    sum=$(cat wd/*.PRO SURFENER.ERD PROGRESS.ERD stdout.txt | md5sum | cut -d' ' -f1)
    printf 'run %d, %d cores: %.2f s  %s\n' "$i" "$n" "$t" "$sum"
    echo "$n $t $sum" >> times.txt
  done
  i=$((i + 1))
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
first=$(echo $cores | cut -d' ' -f1)
base=$(awk -v n="$first" '$1 == n {print $2}' times.txt | median)
echo
echo "| cores | median wall time | speed-up over $first core(s) |"
echo "|---|---|---|"
for n in $cores; do
  m=$(awk -v n="$n" '$1 == n {print $2}' times.txt | median)
  printf '| %d | %.2f s | %.2f |\n' "$n" "$m" "$(echo "$base / $m" | bc -l)"
done
echo
calls=$(./stopcount < bench.exp 2>&1 >/dev/null | sed -n 's/^stopping-power evaluations: //p')
echo "stopping-power evaluations per run: $calls"
printf 'stopping-power evaluations per second on %d core(s): %.3g\n' "$first" "$(echo "$calls / $base" | bc -l)"
sums=$(awk '{print $3}' times.txt | sort -u)
if [ "$(echo "$sums" | wc -l)" -eq 1 ]; then
  echo "output checksum (profiles, SURFENER.ERD, PROGRESS.ERD, screen), every run: $sums"
else
  echo "output checksums DIFFER between runs:" >&2
  echo "$sums" >&2
  exit 1
fi
