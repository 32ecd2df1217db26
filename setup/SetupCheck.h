// The checks the setup dialog makes before it writes anything: every field
// whose text the engine could not use is listed with what it may hold, so that
// one message names them all and the first one can be given the focus.
//
//   SetupCheck check;
//   check.positive({-1, "BeamEnergyEdit", "Beam", "energy (MeV)"}, energyText);
//   check.channels(lowerField, lowerText, upperField, upperText);
//   if (!check.ok()) { show(check.message()); focus(check.problems().first().field); }
#pragma once

#include <QList>
#include <QString>

#include "AtomEntry.h"
#include "ExperimentModel.h"

// Where a value is typed: a field of the dialog (page -1) or of element page
// `page` (0-based), with the words that name it to the user.
struct SetupField {
  int page = -1;
  QString objectName;  // the widget's object name
  QString place;       // "Beam", "Conversion parameters", "Element 2 (OX)", ...
  QString label;       // "energy (MeV)"
};

struct SetupProblem {
  SetupField field;
  QString text;     // what the field holds
  QString allowed;  // what it may hold
};

class SetupCheck {
 public:
  // Normalization channels of the monitor spectrum.
  static constexpr int kFirstChannel = 1;
  static constexpr int kLastChannel = 1024;
  static constexpr int kMaxIterations = ExperimentSettings::kMaxIterations;

  // How far a typed mass may lie from the element's nearest isotope, u.
  static constexpr double kMassTolerance = 5;

  // A real number greater than 0.
  void positive(const SetupField& f, const QString& text);
  // A mass in u greater than 0, inside the deck's range of masses
  // (erd/deckrules.h), and within kMassTolerance of one of the element's
  // isotopes as the atoms table lists them (any such mass when it lists none).
  void mass(const SetupField& f, const QString& text, const AtomEntry& element);
  // A real number greater than 0 and less than 90 (degrees from the surface),
  // at least the smallest angle a deck may hold.
  void angle(const SetupField& f, const QString& text);
  // The same below 180: the exit angle of a backscattered projectile.
  void backscatterAngle(const SetupField& f, const QString& text);
  // The physical ranges of the deck's values (erd/deckrules.h): detection
  // ratios, absorber thicknesses; a zero offset (keV) within 1000 times the
  // beam energy (MeV) when that is a number greater than 0.
  void ratio(const SetupField& f, const QString& text);
  void absorber(const SetupField& f, const QString& text);
  void zeroOffset(const SetupField& f, const QString& text, const QString& beamEnergyText);
  // A real number of 0 or more.
  void notNegative(const SetupField& f, const QString& text);
  // Any real number.
  void number(const SetupField& f, const QString& text);
  // A text that is not empty (file names).
  void name(const SetupField& f, const QString& text);
  // Whole numbers kFirstChannel ... kLastChannel with lower <= upper.
  void channels(const SetupField& lower, const QString& lowerText, const SetupField& upper,
                const QString& upperText);
  // 0 ... kMaxIterations.
  void iterations(const SetupField& f, int value);
  // Any other refusal, with its own description of what is allowed.
  void refuse(const SetupField& f, const QString& text, const QString& allowed);

  bool ok() const { return problems_.isEmpty(); }
  const QList<SetupProblem>& problems() const { return problems_; }
  // One message for all problems, in the order they were found:
  //   "These values cannot be used:\n"
  //   "Beam, energy (MeV): \"\" (empty); allowed: a number greater than 0\n"
  //   ...
  //   "\nNothing was saved."
  QString message() const;

 private:
  QList<SetupProblem> problems_;
};
