#!/bin/sh
# Rebuilds the example's spectra (wd/SI.SPE, wd/H.SPE, wd/O.SPE) with erdsim
# from the deck Ombrel.exp and the sample description sample.txt.
#   ERDSIM  the erdsim program (default: bin/erdsim of the first build folder
#           of the repository, build*/bin/erdsim)
#   COEF    the folder of SCOEF.95A and SCOEF.95B (default: ../shared/data
#           beside the repository)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
erdsim=${ERDSIM:-}
if [ -z "$erdsim" ]; then
  for candidate in "$here"/../build*/bin/erdsim; do
    if [ -x "$candidate" ]; then erdsim=$candidate; break; fi
  done
fi
if [ -z "$erdsim" ] || [ ! -x "$erdsim" ]; then
  echo "regenerate.sh: erdsim not found; build it (target erdsim) or set ERDSIM" >&2
  exit 1
fi
coef=${COEF:-$here/../../shared/data}
case $erdsim in /*) ;; *) erdsim=$(pwd)/$erdsim ;; esac
case $coef in /*) ;; *) coef=$(pwd)/$coef ;; esac
cd "$here"
mkdir -p wd
exec "$erdsim" --coef "$coef" --wdir wd \
  --monitor-counts 3e5 --noise --seed 2026 \
  --fwhm-of H.SPE 20 --fwhm-of O.SPE 80 --fwhm-of SI.SPE 100 \
  Ombrel.exp sample.txt
