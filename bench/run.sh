#!/bin/sh
# Times tarvex on a large realistic deck: 20 detected elements, 9 iterations,
# a step small enough that the energy-depth tables fill their 498 entries;
# the spectra are made by erdsim (counting noise, 30 keV resolution).
#
# usage: bench/run.sh [BUILD_DIR]        (default: build-e3 beside this folder)
#   RUNS=5          timed runs (the median is reported)
#   STEP=0.6        step of the deck, E16 at/cm2
#   ITERATIONS=9    iterations of the deck
#   COEF=<dir>      folder of SCOEF.95A/B (default: ../shared/data beside the repository)
#   WORK=<dir>      scratch folder (default: a new folder under /tmp, kept)
#
# Prints the wall time of every run, the median, the number of stopping-power
# evaluations of one run (counted by bench/stopcount.cpp, which runs the same
# analysis in-process) and the evaluations per second, and the checksum of
# the run's output files (profiles, SURFENER.ERD, PROGRESS.ERD, screen) so
# that two builds can be compared byte for byte.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-e3}" && pwd)
runs=${RUNS:-5}
step=${STEP:-0.6}
iterations=${ITERATIONS:-9}
coef=${COEF:-$root/../shared/data}
work=${WORK:-$(mktemp -d /tmp/ombrel_bench.XXXXXX)}
mkdir -p "$work"

cmake --build "$build" --target tarvex erdsim erd -j2 > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
python3 "$root/bench/make_deck.py" "$work" --step "$step" --iterations "$iterations"
cp "$coef/SCOEF.95A" "$coef/SCOEF.95B" "$work/"
cd "$work"
"$build/bin/erdsim" --quiet --noise --seed 7 --fwhm 30 bench.exp sample.txt
c++ -O2 -std=c++17 -I"$root/ERD" "$root/bench/stopcount.cpp" "$build/ERD/liberd.a" -o stopcount

echo "deck: $work/bench.exp (step $step, $iterations iterations, 20 elements)"
: > times.txt
i=1
while [ "$i" -le "$runs" ]; do
  start=$(date +%s.%N)
  "$build/bin/tarvex" < bench.exp > stdout.txt
  end=$(date +%s.%N)
  if [ "$(cat PROGRESS.ERD)" != " 101" ]; then
    echo "run $i: PROGRESS.ERD = $(cat PROGRESS.ERD); see $work/wd/bench.log" >&2
    exit 1
  fi
  t=$(echo "$end - $start" | bc -l)
  printf 'run %d: %.2f s\n' "$i" "$t"
  echo "$t" >> times.txt
  i=$((i + 1))
done
median=$(sort -n times.txt | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}')
calls=$(./stopcount < bench.exp 2>&1 >/dev/null | sed -n 's/^stopping-power evaluations: //p')
printf 'median wall time: %.2f s over %d runs\n' "$median" "$runs"
echo "stopping-power evaluations per run: $calls"
printf 'stopping-power evaluations per second: %.3g\n' "$(echo "$calls / $median" | bc -l)"
sum=$(cat wd/*.PRO SURFENER.ERD PROGRESS.ERD stdout.txt | md5sum | cut -d' ' -f1)
echo "output checksum (profiles, SURFENER.ERD, PROGRESS.ERD, screen): $sum"
