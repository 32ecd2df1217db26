#!/bin/sh
# Rebuilds run.asc, the list-mode events of the bundled example's sample as a
# time-of-flight–energy telescope would record them, with erdsim.
#   ERDSIM  the erdsim program (default: bin/erdsim of the first build folder
#           of the repository, build*/bin/erdsim)
#   COEF    the folder of SCOEF.95A and SCOEF.95B (default: ../shared/data
#           beside the repository)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
erdsim=${ERDSIM:-}
if [ -z "$erdsim" ]; then
  for candidate in "$here"/../../build*/bin/erdsim; do
    if [ -x "$candidate" ]; then erdsim=$candidate; break; fi
  done
fi
if [ -z "$erdsim" ] || [ ! -x "$erdsim" ]; then
  echo "regenerate.sh: erdsim not found; build it (target erdsim) or set ERDSIM" >&2
  exit 1
fi
coef=${COEF:-$here/../../../shared/data}
case $erdsim in /*) ;; *) erdsim=$(pwd)/$erdsim ;; esac
case $coef in /*) ;; *) coef=$(pwd)/$coef ;; esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$here/.."
"$erdsim" --coef "$coef" --wdir "$scratch" --quiet \
  --monitor-counts 2e4 --noise --seed 2027 \
  --fwhm-of H.SPE 20 --fwhm-of O.SPE 80 --fwhm-of SI.SPE 100 \
  --events "$here/run.asc" --flight-length 0.684 --tof-cal 0.02 5 --energy-cal 5 0 \
  --timing-fwhm 150 --energy-fwhm 30 \
  Ombrel.exp sample.txt
