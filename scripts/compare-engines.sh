#!/bin/bash
# Runs two builds of tarvex and erdsim on the same set of decks and compares
# what they leave behind: every output file, the screen, the error stream and
# the exit status. Use it to show that a change of the code's shape leaves
# every output as it was.
#
#   scripts/compare-engines.sh REF_BIN NEW_BIN
#
# REF_BIN and NEW_BIN are folders holding tarvex and erdsim (a build's bin/).
# Build the reference from the commit to compare against, for example:
#   git worktree add /tmp/ref HEAD
#   cmake -S /tmp/ref -B /tmp/ref/build -G Ninja -DOMBREL_ENGINE_ONLY=ON \
#         -DOMBREL_SHARED_DATA=$PWD/../shared/data
#   cmake --build /tmp/ref/build --target tarvex erdsim
# Environment: DATA (folder of SCOEF.95A/B, the golden runs and the .gsto
# tables; default ../shared/data beside the repository), WORK (scratch
# folder; default a new temporary one), THREADS (the TARVEX_THREADS values
# each tarvex case runs with; default "1 4").
# The log's time stamps and the process ids in temporary names are masked.
# Prints one line per case and ends with status 1 when any case differs.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 REF_BIN NEW_BIN" >&2; exit 2; }
ref=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
data=$(cd "${DATA:-$here/../shared/data}" && pwd)
work=${WORK:-$(mktemp -d)}
threads=${THREADS:-"1 4"}
mkdir -p "$work"
work=$(cd "$work" && pwd)
example=$here/examples
failed=0
cases=0

# The decks built from the bundled example: its records with one changed.
ex_deck() { cat "$example/Ombrel.exp"; }
ex_mode() { ex_deck | sed "\$d"; printf '%s\n' "$@"; }

# Prepares folder $1 for a tarvex case from the spectra of folder $2.
prepare() {
  mkdir -p "$1"
  [ -n "$2" ] && cp -r "$2" "$1/wd"
  ln -sf "$data/SCOEF.95A" "$data/SCOEF.95B" "$1/"
}

mask() {
  sed -E -e 's/(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}/<time stamp>/g' \
      -e 's/\.[0-9]+\.tmp/.<pid>.tmp/g' -e "s#$ref#<bin>#g; s#$new#<bin>#g; s#$work/(ref|new)#<work>#g"
}

# Compares the two folders of case $1 file by file, masked.
compare() {
  local name=$1 a=$work/ref/$1 b=$work/new/$1 diff=""
  cases=$((cases + 1))
  local files
  files=$( (cd "$a" && find . -type f -o -type l; cd "$b" && find . -type f -o -type l) | sort -u)
  for f in $files; do
    if [ ! -e "$a/$f" ] || [ ! -e "$b/$f" ]; then diff="$diff $f(missing)"; continue; fi
    [ -L "$a/$f" ] && continue
    if ! cmp -s <(mask < "$a/$f") <(mask < "$b/$f"); then diff="$diff $f"; fi
  done
  if [ -z "$diff" ]; then
    echo "same     $name"
  else
    echo "DIFFERS  $name:$diff"
    failed=1
  fi
}

# tarvex case: NAME SPECTRA_DIR DECK_FUNCTION [ARGS...]; the deck comes from
# the function's output; every case runs once per thread count.
tarvex_case() {
  local name=$1 spectra=$2 deck=$3
  shift 3
  for t in $threads; do
    for side in ref new; do
      local bin=$ref
      [ $side = new ] && bin=$new
      local dir=$work/$side/$name.t$t
      rm -rf "$dir"
      prepare "$dir" "$spectra"
      (cd "$dir" && $deck > deck.in &&
        TARVEX_THREADS=$t "$bin/tarvex" "$@" < deck.in > stdout 2> stderr; echo $? > status)
    done
    compare "$name.t$t"
  done
}

# erdsim case: NAME SETUP_FUNCTION ARGS...; the setup function prepares the
# current folder (deck, sample, spectra, earlier run) with the side's tools.
erdsim_case() {
  local name=$1 setup=$2
  shift 2
  for side in ref new; do
    local bin=$ref
    [ $side = new ] && bin=$new
    local dir=$work/$side/$name
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && BIN=$bin $setup &&
      "$bin/erdsim" "$@" > stdout 2> stderr; echo $? > status)
  done
  compare "$name"
}

# The golden runs' decks, as they are.
for g in "$data"/golden/*/; do
  g=${g%/}
  n=$(basename "$g")
  eval "deck_$n() { cat '$g/deck'; }"
  tarvex_case "golden_$n" "$g/wd" "deck_$n"
done

tarvex_case example "$example/wd" ex_deck
tarvex_case example_csv "$example/wd" ex_deck --csv
ex_nine() { ex_mode "9 XXXXX   0   0"; }
tarvex_case example_nine "$example/wd" ex_nine --csv
tarvex_case stopping_table "$example/wd" ex_deck --stopping "$data/SRIM96.gsto"
tarvex_case nuclear "$example/wd" ex_deck --nuclear --csv
tarvex_case stopping_table_nuclear "$example/wd" ex_deck --stopping "$data/SRIM96.gsto" --nuclear

# Mode -1 reads the matrix from the profiles of an earlier run of the example.
ex_matrix_profiles() {
  "$BIN_TARVEX" < "$example/Ombrel.exp" > /dev/null 2>&1
  ex_mode "-1 XXXXX 2 0" "3O.PRO 16 1024 0 1024" "3SI.PRO 28.086 1024 0 1024"
}
ex_uniform() { ex_mode "-2 XXXXX 2 0" "0.66 16 OX" "0.34 28.086 SI"; }
ex_strata() { ex_mode "-3 LAYERS 2 2" "16 OX" "28 SI" "6 50 0.6 0.4" "60 1024 0.0, 1.0"; }
tarvex_mode1() { BIN_TARVEX=$bin/tarvex ex_matrix_profiles; }
tarvex_case matrix_profiles "$example/wd" tarvex_mode1 --csv
tarvex_case matrix_uniform "$example/wd" ex_uniform --csv
tarvex_case matrix_strata "$example/wd" ex_strata --csv

# Depth in ug/cm2; a scattered-beam (RBS) element beside the recoils.
ex_ug() { ex_deck | sed '4s/ 1$/ 0/'; }
ex_rbs() { ex_deck | sed '9s/ ERD / RBS /; 9s/ 30 1 AL/ 150 1 AL/'; }
tarvex_case depth_ug "$example/wd" ex_ug --csv
tarvex_case rbs "$example/wd" ex_rbs --csv

# Runs that end early: a truncated deck, a value out of range, a missing
# spectrum, a damaged count, a missing coefficient table, a bad argument.
ex_truncated() { ex_deck | head -5; }
ex_badangle() { ex_deck | sed '7s/ 30 1 AL/ 95 1 AL/'; }
ex_nospectrum() { ex_deck | sed '8s/O.SPE/NONE.SPE/'; }
ex_badcount() { rm -f wd/O.SPE; sed '100s/.*/100 -5/' "$example/wd/O.SPE" > wd/O.SPE; ex_deck; }
ex_nocoef() { rm -f SCOEF.95B; ex_deck; }
tarvex_case fail_truncated "$example/wd" ex_truncated
tarvex_case fail_angle "$example/wd" ex_badangle
tarvex_case fail_spectrum "$example/wd" ex_nospectrum
tarvex_case fail_count "$example/wd" ex_badcount
tarvex_case fail_coefficients "$example/wd" ex_nocoef
tarvex_case fail_argument "$example/wd" ex_deck --bogus

# erdsim forward: the example's spectra with noise and resolution, with the
# stopping choices, and the check of a finished run.
sim_setup() { cp "$example/Ombrel.exp" "$example/sample.txt" .; mkdir -p wd; }
sim_check_setup() {
  sim_setup && cp "$example"/wd/*.SPE wd/ &&
    ln -sf "$data/SCOEF.95A" "$data/SCOEF.95B" . && "$BIN/tarvex" --csv < Ombrel.exp > /dev/null
}
erdsim_case sim_noise sim_setup --coef "$data" --monitor-counts 3e5 --noise --seed 2026 \
  --fwhm-of H.SPE 20 --fwhm-of O.SPE 80 --fwhm-of SI.SPE 100 Ombrel.exp sample.txt
erdsim_case sim_plain sim_setup --coef "$data" --fwhm 30 Ombrel.exp sample.txt
erdsim_case sim_stopping sim_setup --coef "$data" --stopping "$data/SRIM96.gsto" --nuclear \
  --noise Ombrel.exp sample.txt
erdsim_case sim_events sim_setup --coef "$data" --noise --events events.txt --flight-length 0.6 \
  --tof-cal 0.1 5 --energy-cal 10 0 --timing-fwhm 150 --energy-fwhm 40 Ombrel.exp sample.txt
erdsim_case sim_profiles sim_check_setup --profiles --coef "$data" Ombrel.exp
erdsim_case sim_profiles_stopping sim_check_setup --profiles --coef "$data" \
  --stopping "$data/SRIM96.gsto" --nuclear Ombrel.exp
erdsim_case sim_usage sim_setup --bogus
erdsim_case sim_missing_sample sim_setup --coef "$data" Ombrel.exp none.txt

echo "$cases cases compared in $work"
[ $failed -eq 0 ] && echo "all the same" || echo "SOME DIFFER"
exit $failed
