// One analysis run after its pre-flight: the engine as a child process, then
// the check of its final profiles by the simulator, with the progress of
// each and what the window needs to load the run's results (the program, the
// working directory, the elements with their spectra in the plot, the mode,
// the physics, the log's time stamp before the run). The session reports the
// end of each stage by signal; stop() ends both, nothing reaching the window.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "PhysicsChoice.h"

class EngineRun;
class QProgressDialog;
class QWidget;
class SimulatorCheck;

struct RunElement {
  QString label;
  QString spectrumFile;
  quint64 spectrumSet = 0;  // serial of its measured spectrum in the spectrum plot
};

struct RunSessionSetup {
  QString program;     // the engine
  QString workingDir;  // the deck's, where the engine writes its profiles
  QList<RunElement> elements;
  int mode = 0;
  PhysicsChoice physics;  // the stopping of the run, for the engine and its check
  int colourBase = 0;     // colour index of the first element of the run
  QString logFile;        // the deck's log
};

class RunSession : public QObject {
  Q_OBJECT
 public:
  // window: the window the progress dialogs are modal to.
  RunSession(QWidget* window, RunSessionSetup setup);
  // Ends whatever still runs (stop()).
  ~RunSession() override;

  const RunSessionSetup& setup() const { return setup_; }
  // The log's time stamp before the run; invalid when there was none.
  QDateTime logBeforeRun() const { return logBeforeRun_; }

  // Starts the engine in folder with deck on its standard input, the
  // percentages it writes to progressFile shown; engineEnded() follows.
  void startEngine(const QByteArray& deck, const QString& folder, const QString& progressFile);
  // The engine's run once engineEnded() came (null before).
  EngineRun* engine() const;

  // Starts the simulator on deckFile in folder with the run's stopping, a
  // progress dialog showing text; checkEnded() follows.
  void startCheck(const QString& simulator, const QString& deckFile, const QString& folder,
                  const QString& text);

  // Ends the engine and the check; no signal follows.
  void stop();

 signals:
  void engineEnded();
  // ok: the simulator succeeded; error: why it did not, empty when cancelled.
  void checkEnded(bool ok, const QString& error);

 private:
  void endCheck();

  QWidget* window_;
  RunSessionSetup setup_;
  QDateTime logBeforeRun_;
  QPointer<EngineRun> engine_;
  QPointer<SimulatorCheck> check_;
  QPointer<QProgressDialog> checkProgress_;
};
