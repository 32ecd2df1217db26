// The spectra of a deck looked at before Go, where the engine would read
// them without a word otherwise: a spectrum with counts beyond channel 1024
// (offered to be rebinned into 1024 channels in a new file beside it, the
// deck then naming that file with the calibrations and the monitor window
// carried over), one shorter than 1024 lines, one whose first column is no
// rising channel number. The questions go through the prompt seam.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// deckFile is the deck the bytes were read from. True: go on with the
// conversion, with deckBytes (rewritten, and the deck file with them, when a
// spectrum was rebinned). False: the user stopped it. A deck the engine
// would not run, and spectra that are missing or no regular files, are left
// to the checks of Go.
bool checkSpectraBeforeGo(QWidget* parent, const QString& deckFile, QByteArray& deckBytes);
