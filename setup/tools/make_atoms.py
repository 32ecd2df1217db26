#!/usr/bin/python3
"""Generates the atoms description file ombrel.ion and the default parameter
table ombrel.par in setup/data.

Where the numbers come from: the Debian package python3-periodictable
(periodictable 1.6, https://periodictable.readthedocs.io), whose masses and
abundances follow the IUPAC/NIST atomic weights and isotopic compositions.
For each element Z = 1 ... 92:
  - the isotopes listed are those with a natural abundance above zero
    (stable or naturally occurring), in ascending order of mass;
  - the natural mass is the standard atomic weight; for an element with one
    listed isotope (mono-isotopic elements, Th, Pa) it is that isotope's mass;
  - an element without any naturally abundant isotope (Tc, Pm, Po ... Ac) lists
    the isotope whose mass number the package gives as its mass (the
    longest-lived one, by the usual convention), and takes its mass.
Record 0, "--", stands for no element.

ombrel.par holds one row per Z = 1 ... 109 with starting values for a first
start: detector exit angle 15 degrees, ratio 1, absorber Al of thickness 0
(no foil crossed; a known symbol, so the engine's log stays free of "Element
unknown" lines), slope 10 keV/ch, zero 0, Arho 0 (linear
calibration), method ERD, and a spectrum file named after the element.

Run with Debian's Python:  /usr/bin/python3 setup/tools/make_atoms.py
"""

import os
import sys

import periodictable

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
EXTRA = [chr(ord("a") + k) for k in range(16)]  # Qa ... Qp take Z = 93 ... 108


def fmt(mass):
    return "%.10g" % mass


def atom_records():
    records = [("--", 0, 0.0, [])]
    for z in range(1, 93):
        el = periodictable.elements[z]
        isotopes = sorted(i.mass for i in el if i.abundance and i.abundance > 0)
        mass = float(el.mass)
        if not isotopes:
            number = int(round(mass))
            isotopes = [el[number].mass]
        if len(isotopes) == 1:
            mass = isotopes[0]
        records.append((el.symbol, z, mass, isotopes))
    return records


def write_atoms(path, records):
    with open(path, "w", newline="\n") as out:
        for symbol, z, mass, isotopes in records:
            items = [symbol, str(z), fmt(mass), str(len(isotopes))]
            items += [fmt(m) for m in isotopes]
            items.append(";")
            out.write(" ".join(items) + "\n")


def write_par(path, records):
    symbols = {z: symbol for symbol, z, _, _ in records}
    for k, letter in enumerate(EXTRA):
        symbols[93 + k] = "Q" + letter
    with open(path, "w", newline="\n") as out:
        out.write("Z angle ratio absorber thickness slope zero Arho detec file\n")
        for z in range(1, 110):
            name = symbols.get(z, "Z%d" % z).upper() + ".SPE"
            out.write("%d 15 1 AL 0 10 0 0 ERD %s\n" % (z, name))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DATA
    os.makedirs(out, exist_ok=True)
    records = atom_records()
    write_atoms(os.path.join(out, "ombrel.ion"), records)
    write_par(os.path.join(out, "ombrel.par"), records)


if __name__ == "__main__":
    main()
