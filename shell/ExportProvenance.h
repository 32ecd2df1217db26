// Where exported data came from, as the comment block of a CSV export: the
// program and its version, the time of the export, the deck, the working
// directory, the stopping the experiment chose and every spectrum the deck
// names with its size and time of last modification; for profiles also how
// the view made its numbers (the depth's source, the density behind a depth
// in nm, the normalisation).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "ProfileResults.h"

// The lines (without a comment mark) for the deck file in the current
// directory, at the time `when`:
//   Ombrel <version>, <what>
//   exported <when, ISO 8601 with offset>
//   deck <absolute path of the deck>              ("deck <name> (not readable)" when it is not)
//   working directory <absolute path>
//   electronic stopping: ...                      (the experiment's choice beside the deck,
//   nuclear stopping: ...                          in the engine's words: StoppingTableCheck.h)
//   spectrum <file>, <n> lines, <bytes> bytes, modified <ISO 8601 with offset>
//                                                 ("spectrum <file>, missing" when absent)
QStringList exportProvenance(const QString& what, const QString& deckFile, const QDateTime& when);

// The lines for the profile plot's view:
//   depth <how the depth column was made>          (nm: "... with the sample density <g/cm3>
//   g/cm3") concentration <relative to the monitor | normalised to 100 at.%> sigma <what it is>
//   (only when withSigma)
QStringList profileViewProvenance(const ProfileView& view, bool withSigma);
