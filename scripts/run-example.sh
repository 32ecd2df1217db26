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

# The example: examples/ of the repository.
deck=examples/Ombrel.exp
spectra=examples/wd
if [ ! -f "$deck" ] || [ ! -d "$spectra" ]; then
  echo "run-example: $deck or $spectra/ is missing from the repository" >&2
  exit 1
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

echo "run-example: example from examples/ prepared in $scratch"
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
printf '  %-4s %-16s %s\n' "elem" "profile" "depth range (c > 0)"
symbols=()
files=()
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
  symbols+=("$symbol")
  files+=("$file")
  awk -v sym="$symbol" -v name="$name" '
    { if ($2 + 0 > 0) { if (first == "") first = $1 + 0; last = $1 + 0 } }
    END {
      r = first == "" ? "none (empty profile)" : sprintf("%g to %g", first, last)
      printf "  %-4s %-16s %s\n", sym, name, r
    }' "$file"
done

# Per layer of the sample the example's spectra were simulated from
# (sample.txt, the erdsim format): the mean of each final profile over the
# depth channels inside the layer, next to the layer's atomic fractions.
# Depth channel k covers the depths (k - 6) to (k - 5) steps; the channels
# next to a layer's ends, which the detector resolution mixes with the
# neighbour, are left out of layers of 5 channels or more.
if [ -f "$root/examples/sample.txt" ] && [ "${#files[@]}" -gt 0 ]; then
  step=$(sed -n 4p Ombrel.exp | awk '{print $7}')
  echo
  echo "Per layer of examples/sample.txt: mean of each final profile over the depth channels"
  echo "inside the layer (in parentheses the layer's atomic fraction as simulated):"
  if [ "$unit_code" = "0" ]; then
    echo "(in ug/cm2 the profiles are the atomic fractions relative to the monitor times the mean atom"
    echo " mass of the monitor window over the layer's mean atom mass)"
  fi
  awk -v step="$step" -v unit="$unit" -v syms="${symbols[*]}" '
    function upper2(s) { s = toupper(s); if (length(s) == 1) s = s "X"; return s }
    FNR == 1 { fileno++ }
    fileno == 1 {
      sub(/#.*/, "")
      if ($1 == "element") { ne++; esym[ne] = upper2($2) }
      else if ($1 == "layer") { nl++; thick[nl] = $2 + 0; for (e = 1; e <= ne; e++) f[nl, e] = $(e + 2) + 0 }
      else if ($1 == "substrate") { nl++; thick[nl] = -1; for (e = 1; e <= ne; e++) f[nl, e] = $(e + 1) + 0 }
      next
    }
    { p = fileno - 1; conc[p, FNR] = $2 + 0; if ($2 + 0 > 0 && FNR > deepest) deepest = FNR; np = p }
    END {
      n = split(syms, sym, " ")
      printf "  %-10s %-20s %-9s", "layer", "depth (" unit ")", "channels"
      for (p = 1; p <= n; p++) printf " %-16s", sym[p]
      printf "\n"
      top = 0
      for (l = 1; l <= nl; l++) {
        bottom = thick[l] < 0 ? -1 : top + thick[l]
        # Channels wholly inside the layer; the substrate down to the
        # deepest converted channel, at most 30 channels.
        k1 = int(top / step + 6 + 0.999999)
        k2 = bottom < 0 ? deepest : int(bottom / step + 5 + 0.000001)
        if (k2 - k1 + 1 >= 5) { k1++; k2-- }
        if (bottom < 0 && k2 > k1 + 29) k2 = k1 + 29
        name = thick[l] < 0 ? "substrate" : l
        range = bottom < 0 ? sprintf("%g on", top) : sprintf("%g to %g", top, bottom)
        if (k2 < k1) { printf "  %-10s %-20s %s\n", name, range, "(thinner than a channel)"; top = bottom; continue }
        printf "  %-10s %-20s %-9s", name, range, k1 "-" k2
        for (p = 1; p <= n; p++) {
          s = 0
          for (k = k1; k <= k2; k++) s += conc[p, k]
          ref = "-"
          for (e = 1; e <= ne; e++) if (esym[e] == upper2(sym[p])) ref = sprintf("%.4f", f[l, e])
          printf " %-16s", sprintf("%.4f (%s)", s / (k2 - k1 + 1) / 10000, ref)
        }
        printf "\n"
        if (bottom < 0) break
        top = bottom
      }
    }' "$root/examples/sample.txt" "${files[@]}"
fi
echo
echo "Profiles and the log ${workdir}${logname} are in $scratch; the engine's screen output is tarvex.out."
