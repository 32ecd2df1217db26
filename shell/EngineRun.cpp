#include "EngineRun.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include "EngineFiles.h"

namespace {

void keepTail(QByteArray& tail, const QByteArray& more) {
  tail += more;
  if (tail.size() > EngineRun::kKeptBytes) tail = tail.right(EngineRun::kKeptBytes);
}

}  // namespace

EngineRun::EngineRun(QWidget* parent) : QObject(parent), parent_(parent) {
  timer_.setInterval(kPollInterval);
  connect(&timer_, &QTimer::timeout, this, &EngineRun::poll);
  connect(&process_, &QProcess::started, this, [this]() {
    process_.write(deck_);
    // Closing the channel gives the engine an end of file on its standard input after the deck.
    process_.closeWriteChannel();
  });
  connect(&process_, &QProcess::readyReadStandardOutput, this,
          [this]() { keepTail(screenTail_, process_.readAllStandardOutput()); });
  connect(&process_, &QProcess::readyReadStandardError, this,
          [this]() { keepTail(errorTail_, process_.readAllStandardError()); });
  connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    keepTail(screenTail_, process_.readAllStandardOutput());
    keepTail(errorTail_, process_.readAllStandardError());
    exitCode_ = code;
    // Tested before the exit status, because a killed process can also be reported as a crash.
    if (cancelled_)
      end(Outcome::Cancelled);
    else
      end(status == QProcess::CrashExit ? Outcome::Crashed : Outcome::Exited);
  });
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    // After a failed start QProcess emits no finished signal, so that case must be ended here; a
    // crash is followed by finished and is handled there.
    if (e != QProcess::FailedToStart) return;
    startError_ = process_.errorString();
    end(Outcome::NotStarted);
  });
}

EngineRun::~EngineRun() {
  // A run that is still going when its window goes is ended with it.
  if (process_.state() != QProcess::NotRunning) {
    process_.disconnect(this);
    stopProcess(process_);
  }
  // Its progress dialog goes with it (the window it is modal to may stay).
  delete progress_.data();
}

void EngineRun::start(const QString& program, const QByteArray& deck, const QString& folder,
                      const QString& progressFile, const QStringList& arguments) {
  deck_ = deck;
  progressFile_ = progressFile;
  process_.setProgram(program);
  process_.setArguments(arguments);
  process_.setWorkingDirectory(folder);
  process_.setProcessChannelMode(QProcess::SeparateChannels);

  progress_ = new QProgressDialog(QStringLiteral("Tarvex is converting the spectra..."),
                                  QStringLiteral("Cancel"), 0, 100, parent_);
  progress_->setWindowTitle(QStringLiteral("Ombrel"));
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setMinimumDuration(0);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setValue(0);
  // Enter meant for another question must not stop the run: the Cancel
  // button is pressed only by a click, Space on it, or Escape.
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), progress_);
  cancelButton->setAutoDefault(false);
  cancelButton->setDefault(false);
  progress_->setCancelButton(cancelButton);
  // The Cancel button, and closing the dialog (Escape, the window's close
  // button), end the engine.
  connect(progress_, &QProgressDialog::canceled, this, &EngineRun::cancel);
  connect(progress_, &QDialog::rejected, this, &EngineRun::cancel);

  process_.start();
  if (outcome_ != Outcome::Running) return;  // failed to start at once
  timer_.start();
  progress_->show();
}

void EngineRun::poll() {
  if (progress_ && progress_->wasCanceled()) cancel();
  int value = 0;
  // Negative values leave the bar where it is, and 101 is shown as 100.
  if (progress_ && readProgressFile(progressFile_, value) && value >= 0)
    progress_->setValue(qMin(value, 100));
}

void EngineRun::cancel() {
  if (cancelled_ || outcome_ != Outcome::Running) return;
  cancelled_ = true;
  // SIGTERM first: the engine then removes its temporary files; one that
  // does not end within the grace period is killed.
  process_.terminate();
  QTimer::singleShot(kGracePeriod, this, [this]() {
    if (process_.state() != QProcess::NotRunning) process_.kill();
  });
}

void stopProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(EngineRun::kGracePeriod)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

void EngineRun::end(Outcome o) {
  if (outcome_ != Outcome::Running) return;
  outcome_ = o;
  timer_.stop();
  if (progress_) {
    // Disconnected first so that taking the dialog down can't call cancel.
    progress_->disconnect(this);
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  emit finished();
}
