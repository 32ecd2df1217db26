#!/usr/bin/env bash
# Runs the bundled example experiment.
#
#   bash scripts/run-example.sh [SCOEF_FOLDER]
#
# 1. installs the Debian packages needed (scripts/setup.sh; nothing when present),
# 2. configures and builds (build/),
# 3. prepares scratch/example/ with the example of examples/ (deck Ombrel.exp,
#    spectra under wd/, ombrel.ion and ombrel.par) and the two stopping-coefficient
#    tables SCOEF.95A and SCOEF.95B, taken from SCOEF_FOLDER, else from $SCOEF_DIR,
#    else from ../shared/data beside the repository,
# 4. with a display ($DISPLAY or $WAYLAND_DISPLAY set) opens Ombrel there: choose
#    Conversion > Go (Ctrl+G) to run the analysis; without one it runs
#    "tarvex < Ombrel.exp" there and prints a summary of the final depth profiles.
# The profile files (wd/*.PRO), the engine's log (wd/*.log) and its screen output
# (tarvex.out) stay in scratch/example/.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$(pwd)

scoef_dir=${1:-${SCOEF_DIR:-$root/../shared/data}}

bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build

bin=$root/build/bin
for program in tarvex ombrel; do
  if [ ! -x "$bin/$program" ]; then
    echo "run-example: $bin/$program was not built" >&2
    exit 1
  fi
done

# The example: examples/ of the repository; a golden engine run of the shared
# data stands in while examples/ is missing.
if [ -f examples/Ombrel.exp ]; then
  deck=examples/Ombrel.exp
  spectra=examples/wd
  example_name="examples/"
else
  golden=$root/../shared/data/golden/realistic_part22_example
  if [ ! -f "$golden/deck" ]; then
    echo "run-example: neither examples/Ombrel.exp nor $golden/deck exists" >&2
    exit 1
  fi
  deck=$golden/deck
  spectra=$golden/wd
  example_name="$golden (examples/ is missing)"
fi

for table in SCOEF.95A SCOEF.95B; do
  if [ ! -f "$scoef_dir/$table" ]; then
    echo "run-example: $table not found in $scoef_dir" >&2
    echo "  Name the folder that holds SCOEF.95A and SCOEF.95B as the argument or in SCOEF_DIR." >&2
    exit 1
  fi
done

scratch=$root/scratch/example
rm -rf "$scratch"
mkdir -p "$scratch/wd"
cp "$deck" "$scratch/Ombrel.exp"
cp "$spectra"/* "$scratch/wd/"
for table in SCOEF.95A SCOEF.95B; do cp "$scoef_dir/$table" "$scratch/"; done
# The atoms file and the parameter table of the setup dialog: the example's
# own when it has them, else the defaults installed beside the programs.
for f in ombrel.ion ombrel.par; do
  if [ -f "examples/$f" ]; then
    cp "examples/$f" "$scratch/"
  elif [ -f "$bin/$f" ]; then
    cp "$bin/$f" "$scratch/"
  fi
done
chmod -R u+w "$scratch"

echo "run-example: example from $example_name prepared in $scratch"
cd "$scratch"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-example: opening Ombrel; choose Conversion > Go (Ctrl+G) to run the analysis"
  exec "$bin/ombrel"
fi

echo "run-example: no display; running tarvex < Ombrel.exp"
"$bin/tarvex" < Ombrel.exp > tarvex.out 2>&1 || true
status=$(tr -d ' \r\n' < PROGRESS.ERD 2>/dev/null || true)
if [ "$status" != "101" ]; then
  echo "run-example: the run failed (PROGRESS.ERD = '${status:-missing}'); see $scratch/tarvex.out" >&2
  exit 1
fi

# The deck as the setup dialog writes it: line 1 the working directory, line 2
# the log, line 4 the beam (item 9 the depth unit), line 6 the number of
# elements, then one line per element (item 1 the symbol, item 12 the
# spectrum), then the mode (iterations).
workdir=$(sed -n 1p Ombrel.exp | sed 's/[[:space:]]*$//')
case "$workdir" in ""|*/) ;; *) workdir="$workdir/" ;; esac
logname=$(sed -n 2p Ombrel.exp | sed 's/[[:space:]]*$//')
unit_code=$(sed -n 4p Ombrel.exp | awk '{print $9}')
if [ "$unit_code" = "0" ]; then unit="ug/cm2"; else unit="E16 at/cm2"; fi
nele=$(sed -n 6p Ombrel.exp | awk '{print $1}')
mode=$(sed -n "$((7 + nele))p" Ombrel.exp | awk '{print $1}')
case "$mode" in
  -1) prefix=P ;; -2) prefix=C ;; -3) prefix=S ;; *) prefix=$mode ;;
esac

echo
echo "Final depth profiles (mode $mode, files ${prefix}*.PRO in ${workdir:-./}; depths in $unit,"
echo "concentrations as atomic fractions relative to the monitor):"
printf '  %-4s %-16s %-26s %s\n' "elem" "profile" "depth range (c > 0)" "plateau concentration"
for i in $(seq 1 "$nele"); do
  line=$(sed -n "$((6 + i))p" Ombrel.exp)
  symbol=$(echo "$line" | awk '{print $1}')
  spectrum=$(echo "$line" | awk '{print $12}')
  name="${prefix}${spectrum:0:$(( ${#spectrum} > 4 ? ${#spectrum} - 4 : 0 ))}.PRO"
  file="${workdir}${name}"
  if [ ! -f "$file" ]; then
    found=$(find "${workdir:-.}" -maxdepth 1 -iname "$name" | head -n 1)
    file=${found:-$file}
  fi
  if [ ! -f "$file" ]; then
    printf '  %-4s %-16s %s\n' "$symbol" "$name" "missing"
    continue
  fi
  # Depth range: first to last depth with a concentration above 0. Plateau:
  # the median of those concentrations, the level most of the profile holds.
  awk -v sym="$symbol" -v name="$name" '
    { d[NR] = $1 + 0; c[NR] = $2 + 0 }
    END {
      first = ""; last = "";
      for (k = 1; k <= NR; k++) if (c[k] > 0) { if (first == "") first = d[k]; last = d[k] }
      if (first == "") { printf "  %-4s %-16s %-26s %s\n", sym, name, "none (empty profile)", "-"; exit }
      n = 0
      for (k = 1; k <= NR; k++) if (c[k] > 0) v[++n] = c[k]
      for (a = 2; a <= n; a++) { x = v[a]; b = a - 1; while (b > 0 && v[b] > x) { v[b + 1] = v[b]; b-- } v[b + 1] = x }
      median = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "  %-4s %-16s %-26s %.4f\n", sym, name, sprintf("%g to %g", first, last), median / 10000
    }' "$file"
done
echo
echo "Profiles and the log ${workdir}${logname} are in $scratch; the engine's screen output is tarvex.out."
