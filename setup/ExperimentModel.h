// The experiment as the setup dialog edits it: the experiment-wide settings
// (held as the text typed, converted when the deck is written), beam and
// monitor elements, the element records of the pages in list order, and the
// per-element table paramsByZ that remembers the last values used for every
// element. Also the rules that tie them together (monitor page, calibration of
// RBS records, storing pages, new pages, method switch).
//
// The dialog's pages hold their own records; before a rule that walks the page
// list (monitorPage, updateParams, saving) the dialog refreshes `pages` from its
// pages' param(), in list order.
#pragma once

#include <QList>
#include <QString>
#include <array>

#include "AtomEntry.h"
#include "ElementParam.h"
#include "PhysicsChoice.h"
#include "deckrules.h"

struct ExperimentSettings {
  QString workingDir;  // ends with "/" when chosen; used as a plain prefix
  QString logFileName;
  QString sampleDescription;
  bool atomUnits = false;  // true: "x1E16 at/cm²" (deck 1); false: "µg/cm²" (deck 0)
  QString beamMass;        // the chosen item of the beam mass list (its text)
  QString beamEnergy;      // MeV
  QString beamAngle;       // degrees from the surface
  QString minEnergy;       // MeV
  QString stepSize;        // depth unit
  QString alphaSlope;      // keV per channel
  QString lowerChannel;    // normalization channels
  QString upperChannel;
  int iterations = 3;  // 0 ... kMaxIterations
  // A deck's one-pass matrix analysis (modes -1, -2, -3), which the dialog
  // does not edit: its mode line and matrix records as the deck has them,
  // written back in place of the iterations; empty for iterations.
  QString matrixRecords;

  static constexpr int kMaxTextLength = 1000;  // the three header texts
  // Refinement passes the engine can run: it names each pass's profile files
  // with one digit (the deck's limits: deckrules.h).
  static constexpr int kMaxIterations = erd::kMaxIterations;
};

class ExperimentModel {
 public:
  static constexpr int kParamSlots = 110;  // paramsByZ index 0 ... 109
  static constexpr int kFirstStoredZ = 1;  // rows of ombrel.par: 1 ... 109
  static constexpr int kLastStoredZ = 109;
  static constexpr int kMaxPages = erd::kMaxDetectedElements;

  ExperimentSettings settings;
  AtomEntry beam;
  AtomEntry monitor;
  QList<ElementParam> pages;  // the element pages' records in list order
  PhysicsChoice physics;      // the stopping of the conversion (ombrel.physics, no deck item)

  // paramsByZ[z]; an empty record for z outside 0 ... 109.
  const ElementParam& paramsByZ(int z) const;
  // Sets paramsByZ[z]; ignored (false) for z outside 0 ... 109.
  bool setParamsByZ(int z, const ElementParam& p);
  // Every record empty again.
  void clearParams();

  // Monitor page: the first page whose element has the monitor's atomic number
  // (masses are not compared); -1 when there is none.
  int monitorPage() const;

  // The record as the deck writes it and its page shows it: for an "RBS" record
  // slope, zero and Arho come from paramsByZ[beam.Z]; other records unchanged.
  ElementParam calibrated(const ElementParam& p) const;
  // The record as paramsByZ stores it: for an "RBS" record slope, zero and Arho
  // come from paramsByZ[p.element.Z] (the element's own ERD calibration).
  ElementParam stored(const ElementParam& p) const;
  // For each page in list order: paramsByZ[Z] = stored(page).
  void updateParams();

  // Record a page added by the user starts with: a copy of paramsByZ[1].
  ElementParam newPageRecord() const;
  // Appends a page record; false (nothing added) when kMaxPages exist.
  bool addPage(const ElementParam& p);
  // Removes page i; the later pages move up. False for a bad index.
  bool removePage(int i);

  // Choosing a method on a page. cur is the page's record with cur.detec the
  // newly chosen method; wasErd tells whether the page showed "ERD" before.
  // "RBS": when wasErd, first stores cur into paramsByZ[cur.element.Z] (its
  // own calibration); gives cur with the beam's stored calibration.
  // Any other method: gives cur with paramsByZ[cur.element.Z]'s calibration.
  ElementParam switchMethod(const ElementParam& cur, bool wasErd);

 private:
  std::array<ElementParam, kParamSlots> params_{};
};
