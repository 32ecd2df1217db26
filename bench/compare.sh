#!/usr/bin/env bash
# This build against the engine of another commit, side by side in one run:
#  1. tarvex on the bench deck (bench/make_deck.py: 20 elements, 9 iterations,
#     498 table entries) on 1, 2 and 8 cores under taskset, the two builds
#     and the core counts interleaved in every round, so that both share the
#     machine's load; medians and the ratio base / this build per core count;
#     the output checksum (profiles, SURFENER.ERD, PROGRESS.ERD, screen) of
#     every run, which must be the same for all;
#  2. Go in Ombrel on the same deck on GO_CORES cores under a real X server
#     (xvfb-run): the time from Go to every plot drawn, with the engine, the
#     check (erdsim --profiles) and the drawing apart (bench/go_bench.cpp;
#     the window is this build's, the engine and erdsim each side's own);
#  3. the uncertainty budget of the bundled example (erdlayers --budget) on
#     BUDGET_CORES cores.
#
# usage: bench/compare.sh [BUILD_DIR]        (default: build beside this folder)
#   BASE=<git rev>   the commit to compare against (default HEAD~1), built
#                    engine-only from a worktree under WORK (removed again)
#   RUNS=3           rounds (the median of each is reported)
#   CORES="1 2 8"    core counts of the deck, taskset -c 0..N-1
#   GO_CORES=8       cores of the Go measurement;  BUDGET_CORES=2
#   STEP=0.6 ITERATIONS=9   the deck;  COEF=<dir> folder of SCOEF.95A/B
#   WORK=<dir>       scratch folder (default a new one under /tmp, kept)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
base=${BASE:-HEAD~1}
runs=${RUNS:-3}
cores=${CORES:-1 2 8}
go_cores=${GO_CORES:-8}
budget_cores=${BUDGET_CORES:-2}
step=${STEP:-0.6}
iterations=${ITERATIONS:-9}
coef=$(cd "${COEF:-$root/../shared/data}" && pwd)
work=${WORK:-$(mktemp -d /tmp/ombrel_compare.XXXXXX)}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# ---- the two builds
rev=$(git -C "$root" rev-parse --verify "$base^{commit}")
src=$work/base-src
trap 'git -C "$root" worktree remove --force "$src" >/dev/null 2>&1 || true' EXIT
[ -d "$src" ] || git -C "$root" worktree add --detach "$src" "$rev" > /dev/null
cmake -S "$src" -B "$work/base-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOMBREL_ENGINE_ONLY=ON -DOMBREL_SHARED_DATA="$coef" > "$work/base-build.log" 2>&1
cmake --build "$work/base-build" -j6 --target tarvex erdsim erdlayers_cmd >> "$work/base-build.log" 2>&1 ||
  { tail -20 "$work/base-build.log" >&2; exit 1; }
cmake --build "$build" -j6 --target tarvex erdsim erdlayers_cmd go_bench > "$work/build.log" 2>&1 ||
  { tail -20 "$work/build.log" >&2; exit 1; }
git -C "$root" worktree remove --force "$src"
# This build's programs copied, so that a rebuild meanwhile changes nothing;
# go_bench apart, where no erdsim lies beside it (it takes each side's from
# the search path).
mkdir -p "$work/new-bin" "$work/go-bin"
cp "$build/bin/tarvex" "$build/bin/erdsim" "$build/bin/erdlayers" "$work/new-bin/"
cp "$build/bench/go_bench" "$work/go-bin/"
declare -A bin=([base]=$work/base-build/bin [new]=$work/new-bin)
echo "base: $(git -C "$root" log -1 --format='%h %s' "$rev")"
echo "this: $(git -C "$root" log -1 --format='%h %s')$(git -C "$root" diff --quiet HEAD || echo ' (with changes)')"

# ---- the deck and its spectra (made once, by this build's erdsim)
deck=$work/deck
mkdir -p "$deck"
python3 "$root/bench/make_deck.py" "$deck" --step "$step" --iterations "$iterations" > /dev/null
cp "$coef/SCOEF.95A" "$coef/SCOEF.95B" "$deck/"
(cd "$deck" && "${bin[new]}/erdsim" --quiet --noise --seed 7 --fwhm 30 bench.exp sample.txt)
# A folder of its own for every side: the deck, the spectra, the tables, and
# for Ombrel the deck as Ombrel.exp with the default tables.
fresh() {
  rm -rf "$1"
  mkdir -p "$1/wd"
  cp "$deck/bench.exp" "$deck/SCOEF.95A" "$deck/SCOEF.95B" "$1/"
  cp "$deck/bench.exp" "$1/Ombrel.exp"
  cp "$deck"/wd/*.SPE "$1/wd/"
  cp "$root/setup/data/ombrel.ion" "$root/setup/data/ombrel.par" "$1/"
}
median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
now() { date +%s.%N; }

echo "deck: $deck/bench.exp (step $step, $iterations iterations, 20 elements); rounds: $runs"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: > "$work/engine.txt"
for side in base new; do fresh "$work/run-$side"; done
for ((r = 1; r <= runs; r++)); do
  for n in $cores; do
    for side in base new; do
      d=$work/run-$side
      t0=$(now)
      (cd "$d" && taskset -c "0-$((n - 1))" "${bin[$side]}/tarvex" < bench.exp > stdout.txt)
      t=$(echo "$(now) - $t0" | bc -l)
      [ "$(cat "$d/PROGRESS.ERD")" = " 101" ] || { echo "$side run failed, see $d" >&2; exit 1; }
      sum=$(cat "$d"/wd/*.PRO "$d/SURFENER.ERD" "$d/PROGRESS.ERD" "$d/stdout.txt" | md5sum | cut -d' ' -f1)
      printf 'round %d, %d cores, %-4s %6.2f s  %s\n' "$r" "$n" "$side" "$t" "$sum"
      echo "$n $side $t $sum" >> "$work/engine.txt"
    done
  done
done

: > "$work/go.txt"
for ((r = 1; r <= runs; r++)); do
  for side in base new; do
    d=$work/go-$side
    fresh "$d"
    line=$(cd "$d" && PATH="${bin[$side]}:$PATH" QT_QPA_PLATFORM=xcb \
      taskset -c "0-$((go_cores - 1))" xvfb-run -a "$work/go-bin/go_bench" "${bin[$side]}/tarvex" 2> "$d/go.err") ||
      { cat "$d/go.err" >&2; exit 1; }
    printf 'round %d, Go on %d cores, %-4s %s\n' "$r" "$go_cores" "$side" "$line"
    # engine E s, check C s, plots P s, go to every plot drawn T s
    echo "$side $(echo "$line" | sed -E 's/[^0-9.]+/ /g')" >> "$work/go.txt"
  done
done

: > "$work/budget.txt"
for side in base new; do
  d=$work/budget-$side
  rm -rf "$d"
  cp -r "$root/examples" "$d"
  cp "$coef/SCOEF.95A" "$coef/SCOEF.95B" "$d/"
  (cd "$d" && "${bin[$side]}/tarvex" --csv < Ombrel.exp > /dev/null)
done
for ((r = 1; r <= runs; r++)); do
  for side in base new; do
    d=$work/budget-$side
    t0=$(now)
    (cd "$d" && taskset -c "0-$((budget_cores - 1))" "${bin[$side]}/erdlayers" --budget budget.txt \
      --out layers.txt Ombrel.exp > /dev/null)
    t=$(echo "$(now) - $t0" | bc -l)
    printf 'round %d, budget on %d cores, %-4s %.2f s\n' "$r" "$budget_cores" "$side" "$t"
    echo "$side $t" >> "$work/budget.txt"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# ---- the table
of() { awk -v a="$1" -v b="$2" -v c="$3" '$a == b {print $c}' "$4" | median; }
echo
echo "| | base | this build | base / this |"
echo "|---|---|---|---|"
for n in $cores; do
  b=$(awk -v n="$n" '$1 == n && $2 == "base" {print $3}' "$work/engine.txt" | median)
  m=$(awk -v n="$n" '$1 == n && $2 == "new" {print $3}' "$work/engine.txt" | median)
  printf '| bench deck, %d cores | %.2f s | %.2f s | %.2f |\n' "$n" "$b" "$m" "$(echo "$b / $m" | bc -l)"
done
for col in 2:engine 3:check 4:plots 5:"Go to every plot drawn"; do
  c=${col%%:*}
  b=$(of 1 base "$c" "$work/go.txt")
  m=$(of 1 new "$c" "$work/go.txt")
  printf '| %s, %d cores | %.2f s | %.2f s | %.2f |\n' "${col#*:}" "$go_cores" "$b" "$m" \
    "$(echo "if ($m > 0) $b / $m else 0" | bc -l)"
done
b=$(of 1 base 2 "$work/budget.txt")
m=$(of 1 new 2 "$work/budget.txt")
printf '| budget of the example, %d cores | %.2f s | %.2f s | %.2f |\n' "$budget_cores" "$b" "$m" "$(echo "$b / $m" | bc -l)"
echo
sums=$(awk '{print $4}' "$work/engine.txt" | sort -u)
if [ "$(echo "$sums" | wc -l)" -eq 1 ]; then
  echo "output checksum of every run, both builds: $sums"
else
  echo "output checksums DIFFER:" >&2
  awk '{print $1, $2, $4}' "$work/engine.txt" | sort -u >&2
  exit 1
fi
if ! cmp -s "$work/budget-base/budget.txt" "$work/budget-new/budget.txt" ||
  ! cmp -s "$work/budget-base/layers.txt" "$work/budget-new/layers.txt"; then
  echo "the budgets of the two builds DIFFER" >&2
  exit 1
fi
echo "budget and layer table: the same from both builds"
