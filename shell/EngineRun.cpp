#include "EngineRun.h"

#include <QEventLoop>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include "EngineFiles.h"

EngineRun::EngineRun(QWidget* parent) : QObject(parent), parent_(parent) {}

EngineRun::Outcome EngineRun::run(const QString& program, const QString& deckFile, const QString& folder,
                                  const QString& progressFile, const QStringList& arguments) {
  startError_.clear();
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(folder);
  process.setStandardInputFile(deckFile);
  // The engine's screen output goes where the application's own goes, as for
  // a program started from the same terminal.
  process.setProcessChannelMode(QProcess::ForwardedChannels);

  QProgressDialog progress(QStringLiteral("Tarvex is converting the spectra..."), QStringLiteral("Cancel"), 0, 100,
                           parent_);
  progress.setWindowTitle(QStringLiteral("Ombrel"));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);

  QEventLoop loop;
  bool cancelled = false;
  bool failedToStart = false;
  connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      failedToStart = true;
      loop.quit();
    }
  });
  // The Cancel button, and closing the dialog (Escape, the window's close
  // button), end the engine.
  auto stop = [&]() {
    if (cancelled) return;
    cancelled = true;
    process.kill();
  };
  connect(&progress, &QProgressDialog::canceled, &loop, stop);
  connect(&progress, &QDialog::rejected, &loop, stop);
  QTimer poll;
  poll.setInterval(kPollInterval);
  connect(&poll, &QTimer::timeout, &progress, [&]() {
    if (progress.wasCanceled()) stop();
    int value = 0;
    if (readProgressFile(progressFile, value) && value >= 0) progress.setValue(qMin(value, 100));
  });

  process.start();
  if (!process.waitForStarted(-1) || failedToStart) {
    startError_ = process.errorString();
    return Outcome::NotStarted;
  }
  poll.start();
  progress.show();
  if (process.state() != QProcess::NotRunning) loop.exec();
  poll.stop();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(-1);
  }
  progress.hide();
  return cancelled ? Outcome::Cancelled : Outcome::Ended;
}
