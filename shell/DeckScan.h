// What a run of the main window needs from the input deck Ombrel.exp, read
// by the engine's own deck reader (deck.h): the working directory, the log
// file name, the depth unit, the detected elements with their spectrum files
// and calibration, and the analysis mode; the engine's verdict on the deck;
// plus the names of the profile files the engine leaves for each element.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct ScannedElement {
  QString label;              // record 7 item 1, the element symbol (e.g. SI, HX)
  QString spectrumFile;       // record 7 item 12, the spectrum file name
  double slope = 0.0;         // record 7 item 8, calibration slope (keV per channel)
  double zero = 0.0;          // record 7 item 9, calibration zero offset (keV)
  double arho = 0.0;          // record 7 item 10, pulse-height-defect parameter (0: linear)
  int particleZ = 0;          // the detected particle (the recoil, or the projectile for RBS)
  double particleMass = 0.0;  // amu
};

struct DeckScan {
  enum class Status {
    Ok,          // the engine reads the deck and runs it
    CannotOpen,  // the deck file does not open
    Malformed,   // the engine cannot read it: an item is missing or malformed
    Rejected     // the engine reads it but refuses to run it (limits, values)
  };
  Status status = Status::CannotOpen;
  // For Malformed the engine's diagnostic (one line), for Rejected the lines
  // it would log (each ended by a line feed), as the engine writes them.
  QString error;
  QString workingDir;  // record 1, trailing blanks dropped, ends with "/" (empty: current dir)
  QString logName;     // record 2, trailing blanks dropped
  QString sampleDescription;       // record 3, blanks around it dropped
  bool atomUnits = false;          // record 4 item 9: depths in 1E16 at/cm2 (else ug/cm2)
  double alphaSlope = 0;           // record 4 item 8: the detectors' alpha gain, keV per channel
  int elementCount = 0;            // record 6, when the engine takes it
  QList<ScannedElement> elements;  // the element records read
  int mode = 0;                    // record 8 item 1: iterations (0..9) or -1, -2, -3
  // How far the records were read, whatever the engine's verdict on the rest
  // (what the deck tells before the record the engine stops at stays true).
  bool logNameRead = false;   // records 1 and 2
  bool unitRead = false;      // record 4, with the depth unit
  bool elementsRead = false;  // records 1 to 7: every element record
};

// Reads the deck's bytes as the engine reads them on its standard input
// (free format, the engine's limits and value checks), stopping where the
// engine would stop.
DeckScan scanDeckBytes(const QByteArray& bytes);
// The same for a text (in the local 8-bit encoding, as the file would hold it).
DeckScan scanDeckText(const QString& text);
// Opens and reads a deck file; CannotOpen when it is not a regular file or
// does not open.
DeckScan scanDeckFile(const QString& fileName);

// Why a deck the engine would not run is refused before the run, in the
// engine's words (each indented by two blanks), followed by the setup
// dialog's fields of the deck items they name (EngineWords), for Malformed
// and Rejected; empty otherwise. deckName is the name the user knows the deck by.
QString deckRefusal(const DeckScan& deck, const QString& deckName);

// The prefix the engine gives the final profile files of a run in the given
// mode: "0".."9" for modes 0 to 9, "P", "C", "S" for the matrix modes -1, -2,
// -3. Empty for modes the engine cannot name (above 9, below -3).
QString finalProfilePrefix(int mode);

// The engine's profile file name for a spectrum file (erd::profileFileName,
// on the name's UTF-8 bytes as the engine reads them from the deck): the
// prefix, the spectrum file name without trailing blanks and its last four
// characters (its extension with the dot, as in si.dat), then ".PRO".
QString profileFileName(const QString& prefix, const QString& spectrumFile);
