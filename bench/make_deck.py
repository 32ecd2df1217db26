#!/usr/bin/env python3
"""Writes the benchmark's input deck and sample description.

A large, realistic heavy-ion ERD analysis: a Cl 30 MeV beam on a stack of a
fluorinated polymer, a borosilicate-like glass and a steel-like alloy on
silicon, with 20 detected elements, 9 iterations and a small step, so that
the energy-depth tables come close to their 498-entry limit.

usage: make_deck.py OUTDIR [--step S] [--iterations N]
writes OUTDIR/bench.exp (working directory "wd/") and OUTDIR/sample.txt.
"""
import argparse
import math
import os

# symbol, Z, isotope mass (amu)
ELEMENTS = [
    ("HX", 1, 1.008), ("LI", 3, 7.016), ("BX", 5, 11.009), ("CX", 6, 12.000),
    ("NX", 7, 14.003), ("OX", 8, 15.995), ("FX", 9, 18.998), ("NA", 11, 22.990),
    ("MG", 12, 23.985), ("AL", 13, 26.982), ("SI", 14, 27.977), ("PX", 15, 30.974),
    ("SX", 16, 31.972), ("KX", 19, 38.964), ("CA", 20, 39.963), ("TI", 22, 47.948),
    ("CR", 24, 51.941), ("FE", 26, 55.935), ("NI", 28, 57.935), ("CU", 29, 62.930),
]

# thickness (E16 at/cm2), {symbol: atomic fraction}; None = substrate
LAYERS = [
    (30, {"HX": .35, "CX": .35, "NX": .05, "OX": .15, "FX": .05, "SX": .05}),
    (60, {"LI": .02, "BX": .05, "OX": .60, "NA": .05, "MG": .02, "AL": .05,
          "SI": .18, "PX": .01, "KX": .01, "CA": .01}),
    (60, {"TI": .10, "CR": .15, "FE": .50, "NI": .15, "CU": .10}),
    (None, {"SI": 1.0}),
]

BEAM = ("CL", 34.969, 17)
EIN = 30.0
TETAIN = 15.0
EXIT = 30.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--step", type=float, default=0.6)
    ap.add_argument("--iterations", type=int, default=9)
    a = ap.parse_args()
    os.makedirs(os.path.join(a.outdir, "wd"), exist_ok=True)

    theta = math.radians(TETAIN + EXIT)
    mp = BEAM[1]
    lines = ["wd/", "bench.log", "benchmark: polymer, glass and alloy on Si, 20 elements",
             "%s %g %d %g %g 0.5 %g 5.2 1" % (BEAM[0], mp, BEAM[2], TETAIN, EIN, a.step)]
    rows = []
    for sym, z, m in ELEMENTS:
        k = 4 * mp * m * math.cos(theta) ** 2 / (mp + m) ** 2
        slope = round(EIN * k * 1000 / 900, 3)  # surface edge near channel 900
        rows.append("%s %g %d %g 1 AL 0 %g 0 0 ERD %s.SPE" % (sym, m, z, EXIT, slope, sym))
    si = [r for r in rows if r.startswith("SI ")][0].split()
    # Monitor: Si of the substrate, window in its part of SI.SPE.
    lines.append("SI 27.977 14 %g 1 AL 0 %s 0 0 ERD 420 580 SI.SPE" % (EXIT, si[7]))
    lines.append(str(len(rows)))
    lines += rows
    lines.append("%d XXXXX   0   0" % a.iterations)
    with open(os.path.join(a.outdir, "bench.exp"), "w") as f:
        f.write("\n".join(lines) + "\n")

    with open(os.path.join(a.outdir, "sample.txt"), "w") as f:
        f.write("# benchmark sample (E16 at/cm2, atomic fractions)\n")
        for sym, z, m in ELEMENTS:
            f.write("element %s %g\n" % (sym, m))
        for thick, comp in LAYERS:
            fr = " ".join("%g" % comp.get(sym, 0) for sym, _, _ in ELEMENTS)
            f.write(("substrate %s\n" % fr) if thick is None else ("layer %g %s\n" % (thick, fr)))


if __name__ == "__main__":
    main()
