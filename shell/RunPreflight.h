// The checks before a run of the engine, in the order Go makes them: the
// deck in the current directory (there, readable, its spectra looked at),
// the deck as the engine reads it, its working directory, the physics of the
// experiment, every spectrum read, the stopping tables, no other run in the
// folders, the status files of an earlier run gone, and the engine program.
// The outcome is either a refusal in the words shown to the user or the plan
// of the run: what the run session starts with. No widget is involved; the
// questions about spectra go through the hook the caller gives.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DeckScan.h"
#include "LvDataSet.h"
#include "PhysicsChoice.h"

// What a run starts from once every check has passed.
struct RunPlan {
  QString folder;        // the current directory: the engine runs there
  QString deckFile;      // the deck the bytes were read from
  QByteArray deckBytes;  // what the engine gets on its standard input
  DeckScan deck;         // the deck as the engine reads it
  QString workingDir;    // the deck's working directory, as it stands
  PhysicsChoice physics;
  QString program;  // the engine
  // Each element's measured spectrum, in deck order, named by its label.
  std::vector<std::unique_ptr<LvDataSet>> spectra;
};

struct PreflightOutcome {
  // True: plan holds the run. False: refusal says why, or is empty when the
  // user stopped the run at a question.
  bool ready = false;
  QString refusal;
  // The log the deck names, once its header was read (also on a refusal).
  std::optional<QString> logFile;
  RunPlan plan;
};

class RunPreflight {
 public:
  // Looks at the spectra of the deck before the rest (true: go on, with the
  // bytes rewritten when a spectrum was rebinned; false: the user stopped).
  using SpectraCheck = std::function<bool(const QString& deckFile, QByteArray& deckBytes)>;

  // engineProgram: the engine to start, empty to look for tarvex beside
  // applicationDir and on the search path.
  RunPreflight(QString engineProgram, QString applicationDir, SpectraCheck spectraCheck = {});

  // Runs every check in the current directory. The one change it makes is
  // the last check of the folder: the status file and the surface energies
  // of an earlier run are removed, so that neither passes for this run's.
  PreflightOutcome check() const;

 private:
  // The checks in their order, filling out's plan: null when all passed,
  // else the refusal (empty when the user stopped at a question).
  QString checkInto(PreflightOutcome& out) const;

  QString engineProgram_;
  QString applicationDir_;
  SpectraCheck spectraCheck_;
};
