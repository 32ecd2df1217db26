// Shared test data: a small atoms table (entry 0 and Z = 1 ... 17) with the
// masses the hand-written examples use, and the experiment of the example deck.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "AtomTable.h"
#include "ExperimentModel.h"

namespace fixtures {

// Entry 0 "--", then Z = 1 ... 17; H, C, O, Al, Si and Cl with isotopes.
inline QByteArray smallAtomsText() {
  return QByteArray(
      "-- 0 0 0 ;\n"
      "H 1 1.008 2 1 2 ;\n"
      "He 2 4.0026 2 3.016 4.0026 ;\n"
      "Li 3 6.94 0 ;\n"
      "Be 4 9.012 1 9.012 ;\n"
      "B 5 10.81 2 10.013 11.009 ;\n"
      "C 6 12.011 2 12 13.003 ;\n"
      "N 7 14.007 2 14.003 15 ;\n"
      "O 8 15.999 3 16 17 18 ;\n"
      "F 9 18.998 1 18.998 ;\n"
      "Ne 10 20.18 0 ;\n"
      "Na 11 22.99 0 ;\n"
      "Mg 12 24.305 0 ;\n"
      "Al 13 26.982 1 26.982 ;\n"
      "Si 14 28.086 3 28 29 30 ;\n"
      "P 15 30.974 0 ;\n"
      "S 16 32.06 0 ;\n"
      "Cl 17 35.453 2 35 37 ;\n");
}

inline AtomTable smallAtoms() {
  AtomTable t;
  t.parse(smallAtomsText());
  return t;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = f.write(bytes) == bytes.size();
  f.close();
  return ok;
}

inline QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

inline ElementParam page(const AtomTable& atoms, int z, double chosenMass, const QString& file) {
  ElementParam p;
  p.element = atoms.entryByZ(z);
  p.element.mass = chosenMass;
  p.angle = 45;
  p.ratio = 1;
  p.absorber = QStringLiteral("Al");
  p.thickness = 0;
  p.slope = 7.5;
  p.zero = 120;
  p.Arho = 0.1;
  p.detec = QStringLiteral("ERD");
  p.file = file;
  return p;
}

// The example experiment: Cl beam of chosen mass 35, monitor Si, pages H, O, Si.
inline ExperimentModel exampleModel(const AtomTable& atoms) {
  ExperimentModel m;
  ExperimentSettings& s = m.settings;
  s.workingDir = QStringLiteral("/data/run12/");
  s.logFileName = QStringLiteral("run12.log");
  s.sampleDescription = QStringLiteral("SiO2 on Si");
  s.atomUnits = true;
  s.beamMass = QStringLiteral("35");
  s.beamAngle = QStringLiteral("15");
  s.beamEnergy = QStringLiteral("30");
  s.minEnergy = QStringLiteral("1");
  s.stepSize = QStringLiteral("10");
  s.alphaSlope = QStringLiteral("5.2");
  s.lowerChannel = QStringLiteral("100");
  s.upperChannel = QStringLiteral("200");
  s.iterations = 3;
  m.beam = atoms.entryByZ(17);
  m.monitor = atoms.entryByZ(14);
  m.pages << page(atoms, 1, 1, QStringLiteral("h.spe"))
          << page(atoms, 8, 16, QStringLiteral("o.spe"))
          << page(atoms, 14, 28, QStringLiteral("si.spe"));
  return m;
}

// The example deck, written by hand from the deck rules.
inline const char* exampleDeck() {
  return "/data/run12/\n"
         "run12.log\n"
         "SiO2 on Si\n"
         "CL 35 17 15 30 1 10 5.2 1\n"
         "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n"
         "3\n"
         "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
         "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
         "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n"
         "3 XXXXX   0   0\n";
}

}  // namespace fixtures
