// The stages of one run: the engine, then the simulator's check, each with
// its progress dialog, each ending by signal.
#include "RunSession.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <utility>

#include "EngineRun.h"
#include "FileLookup.h"
#include "RunCheck.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");

}  // namespace

RunSession::RunSession(QWidget* window, RunSessionSetup setup)
    : QObject(window), window_(window), setup_(std::move(setup)) {
  // The log as it stands before the run: on failure, a log the engine did
  // not write is not shown as this run's.
  const QFileInfo log(resolveFileCase(setup_.logFile));
  logBeforeRun_ = log.isFile() ? log.lastModified() : QDateTime();
}

RunSession::~RunSession() { stop(); }

void RunSession::startEngine(const QByteArray& deck, const QString& folder,
                             const QString& progressFile) {
  auto* run = new EngineRun(window_);
  engine_ = run;
  connect(run, &EngineRun::finished, this, &RunSession::engineEnded);
  // --csv: the results table beside every profile file (uncertainties, depths
  // in other units, the check of the run); then the experiment's stopping.
  run->start(setup_.program, deck, folder, progressFile,
             QStringList{QStringLiteral("--csv")} + setup_.physics.engineArguments());
}

EngineRun* RunSession::engine() const { return engine_; }

void RunSession::startCheck(const QString& simulator, const QString& deckFile,
                            const QString& folder, const QString& text) {
  auto* run = new SimulatorCheck(this);
  check_ = run;
  connect(run, &SimulatorCheck::finished, this, [this, run](bool ok, const QString& error) {
    run->deleteLater();
    endCheck();
    emit checkEnded(ok && !run->cancelled(), run->cancelled() ? QString() : error);
  });
  auto* progress = new QProgressDialog(text, QString(), 0, 0, window_);
  progress->setWindowTitle(kCaption);
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(0);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  // As the engine's: Enter does not press Cancel.
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), progress);
  cancelButton->setAutoDefault(false);
  cancelButton->setDefault(false);
  progress->setCancelButton(cancelButton);
  connect(progress, &QProgressDialog::canceled, run, &SimulatorCheck::cancel);
  connect(progress, &QDialog::rejected, run, &SimulatorCheck::cancel);
  checkProgress_ = progress;
  // The check simulates with the stopping of the run it checks.
  run->start(simulator, QFileInfo(deckFile).absoluteFilePath(), folder,
             setup_.physics.engineArguments());
  if (check_) progress->show();
}

void RunSession::endCheck() {
  check_ = nullptr;
  if (checkProgress_) {
    checkProgress_->disconnect();
    checkProgress_->hide();
    checkProgress_->deleteLater();
  }
}

void RunSession::stop() {
  // Disconnected first: the end of either must not reach the window.
  if (engine_) {
    engine_->disconnect(this);
    delete engine_.data();  // SIGTERM, then SIGKILL after the grace period
  }
  if (check_) {
    check_->disconnect(this);
    delete check_.data();
  }
  if (checkProgress_) delete checkProgress_.data();
}
