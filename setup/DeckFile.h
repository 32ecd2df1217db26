// The input deck Ombrel.exp as the application writes and reads it, by the
// engine's deck module (deckwriter.h, deck.h, textio.h).
//
// Written, one line each, items separated by single blanks, line feeds:
//   working directory / log file name / sample description (as typed)
//   beam:    symbol mass Z angle energy min-energy step alpha-slope units
//   monitor: symbol natural-mass Z angle ratio absorber thickness slope zero
//            Arho method lower-channel upper-channel file
//   number of pages
//   one element line per page: symbol mass Z angle ratio absorber thickness
//            slope zero Arho method file
//   iterations " XXXXX   0   0"
// Beam values go through single precision; symbols are in the deck's form
// (erd::deckSymbol, deckrules.h); method and file are upper-cased; empty
// texts are written as '' (textItem).
#pragma once

#include <QString>
#include <QStringList>

#include "AtomTable.h"
#include "ExperimentModel.h"
#include "runinput.h"

// The model as the deck's records (erd::RunInput, runinput.h): symbols in the
// deck's form (erd::deckSymbol), method and file upper-cased, the beam's
// typed texts through single precision (singleValue), the channels as
// integers.
erd::RunInput deckInput(const ExperimentModel& model, int monitorPage);

// The deck text for the model (pages in list order), written by the deck
// writer the engine's programs share (deckwriter.h). monitorPage is the index
// of the page whose record fills the monitor line; -1 writes that line from an
// empty record.
QString deckText(const ExperimentModel& model, int monitorPage);

// Writes deckText to fileName under exactly that name (a file whose name differs
// only in case is left alone; the readers prefer the exact name).
// False when the file cannot be created; no message.
bool writeDeck(const QString& fileName, const ExperimentModel& model, int monitorPage);

struct DeckReadInfo {
  int recordsNamed = 0;   // element records the deck says it holds
  int recordsKept = 0;    // records that became pages (at most 30)
  bool complete = false;  // every item up to the iteration count was read
  // The deck's analysis mode when the dialog cannot show it (above the
  // iteration limit, or below the matrix modes): shown and written clamped.
  bool modeClamped = false;
  int modeAsRead = 0;
  // What the user should hear of the reading (caption "Ombrel").
  QStringList warnings;
};

// Reads a deck into the model, by the engine's free-format reader (textio.h)
// and its readers of the beam, monitor and element records (deck.h), but
// leniently: a deck beyond
// the engine's limits or with values it would reject is read all the same,
// for the user to put right in the dialog.
//  - header texts (at most 1000 characters each), beam (model.beam = atoms entry
//    Z; settings.beamMass = the deck's mass, like %g, whether or not the beam's
//    mass list holds it), beam-line numbers as the shortest text that reads
//    back the engine's value, units, monitor (atoms entry Z with the deck's
//    mass when it is above 0), the normalization channels likewise;
//  - the pages: replaced by the deck's element records as the engine reads
//    them (atoms entry Z with the deck's mass; a record whose method is not
//    exactly "ERD" takes its calibration from paramsByZ[Z]); a deck naming more
//    than 30 keeps the first 30 and says so in info->warnings
//    (kTooManyElements with %1 = the number named);
//  - the iteration count (clamped to 0 ... ExperimentSettings::kMaxIterations); then
//  model.updateParams().
// Items a record does not give (after a "/", a null item) are what the engine
// takes for them: zero or empty. The first item that cannot be read (truncated
// or malformed deck, a line longer than the engine reads) ends the reading:
// the targets from there on stay as they were, an incomplete element record
// is dropped. No message is shown. Returns false, model unchanged, when the
// file cannot be opened.
bool readDeck(const QString& fileName, const AtomTable& atoms, ExperimentModel& model,
              DeckReadInfo* info = nullptr);
// The same from the deck's contents.
void readDeckText(const QString& contents, const AtomTable& atoms, ExperimentModel& model,
                  DeckReadInfo* info = nullptr);

extern const QString kTooManyElements;  // "...%1..." message text
