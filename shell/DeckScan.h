// Scanning of the input deck Ombrel.exp for what a run of the main window
// needs: the working directory, the log file name, the detected elements with
// their spectrum files, and the analysis mode; plus the names of the profile
// files the engine leaves for each element.
#pragma once

#include <QList>
#include <QString>

struct ScannedElement {
  QString label;         // record 7 item 1, the element symbol (e.g. SI)
  QString spectrumFile;  // record 7 item 12, the spectrum file name
  double slope = 0.0;    // record 7 item 8, calibration slope (keV per channel)
  double zero = 0.0;     // record 7 item 9, calibration zero offset (keV)
};

struct DeckScan {
  enum class Status {
    Ok,
    CannotOpen,  // the deck file does not open
    Malformed    // an item is missing or a number is not a number
  };
  Status status = Status::CannotOpen;
  QString error;           // for Malformed: what could not be read
  QString workingDir;      // record 1, trailing blanks dropped, ends with "/" (empty: current dir)
  QString logName;         // record 2, trailing blanks dropped
  bool atomUnits = false;  // record 4 item 9: depths in 1E16 at/cm2 (else ug/cm2)
  int elementCount = 0;    // record 6
  QList<ScannedElement> elements;
  int mode = 0;              // record 8 item 1: iterations (0..9) or -1, -2, -3
  bool logNameRead = false;  // records 1 and 2 were read
};

// Reads the deck text by the engine's free-format rules: records 1 to 3 are
// whole lines (at most 1000 characters); every other record starts on a new
// line, its items are separated by blanks, commas or line ends, may continue
// over following lines, may be quoted ('...' or "..." with the quote doubled
// inside) and a "/" ends the record early. The rest of the last line used is
// ignored.
DeckScan scanDeckText(const QString& text);
// Opens and reads a deck file; CannotOpen when it is not a regular file or
// does not open.
DeckScan scanDeckFile(const QString& fileName);

// The prefix the engine gives the final profile files of a run in the given
// mode: "0".."9" for modes 0 to 9, "P", "C", "S" for the matrix modes -1, -2,
// -3. Empty for modes the engine cannot name (above 9, below -3).
QString finalProfilePrefix(int mode);

// The engine's profile file name for a spectrum file (erd::profileFileName,
// on the name's UTF-8 bytes as the engine reads them from the deck): the
// prefix, the spectrum file name without trailing blanks and its last four
// characters (its extension with the dot, as in si.dat), then ".PRO".
QString profileFileName(const QString& prefix, const QString& spectrumFile);
