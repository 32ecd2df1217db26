// Parameters of one detected element's spectrum: the element (with the mass
// chosen for this spectrum), its detector, absorber, energy calibration,
// analysis method and spectrum file. A new record is empty: entry with Z 0,
// all numbers 0, all texts empty. Copied by value.
#pragma once

#include <QString>

#include "AtomEntry.h"

struct ElementParam {
  AtomEntry element;     // element.mass = the mass chosen for this record
  double angle = 0;      // detector exit angle, degrees from the sample surface
  double ratio = 0;      // detection ratio of the detector
  QString absorber;      // absorber foil element symbol
  double thickness = 0;  // absorber thickness in the depth unit; 0 = no absorber
  double slope = 0;      // calibration slope, keV per channel
  double zero = 0;       // calibration offset, keV
  double Arho = 0;       // pulse-height-defect parameter; 0 = linear calibration
  QString detec;         // "ERD" or "RBS"
  QString file;          // spectrum file name, without directory

  // True when the spectrum is one of backscattered beam particles (detec "RBS"),
  // calibrated with the beam's stored calibration.
  bool isRbs() const;
  // Copies slope, zero and Arho of from into this record.
  void setCalibration(const ElementParam& from);

  bool operator==(const ElementParam& o) const;
  bool operator!=(const ElementParam& o) const { return !(*this == o); }
};

inline const QString kMethodErd = QStringLiteral("ERD");
inline const QString kMethodRbs = QStringLiteral("RBS");
