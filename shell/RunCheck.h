// The check of a finished run in the application: erdsim --profiles started
// as a child process (no command shell), then each detected element's
// simulated spectrum ("<spectrum file>.sim") read back and compared with the
// measured one (erd::SpectrumCheck, shared with erdsim).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// erdsim beside the application, else on the search path; empty when none.
QString findSimulator(const QString& applicationDir);

// Runs program --profiles with the deck in folder (the folder tarvex ran
// in, holding the stopping tables) and waits for it. False with the
// simulator's message (or why it could not run) in error.
bool runSimulatorCheck(const QString& program, const QString& deckFile, const QString& folder,
                       QString& error);

struct ElementCheck {
  std::vector<double> simulated;  // channel i + 1
  std::vector<double> residuals;  // NaN where not compared
  int compared = 0;
  double chi2PerChannel = 0;      // NaN without compared channels
  QString summary;                // "chi2/N 0.97"
};

// The check of one spectrum from its .sim file and the measured counts;
// false when the file cannot be read.
bool checkElement(const QString& simFile, const std::vector<double>& measured, ElementCheck& out);
