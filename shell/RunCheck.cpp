/*
 * Runs erdsim as a child process, compares a spectrum it simulated with the measured counts and
 * cuts out the part of it to draw. The signals of the process lead to end(), which reports the
 * outcome once. A SimulatorCheck serves a single start(), since ended_ and cancelled_ are not
 * reset. simulatedCurve() works on the result that checkElement() fills.
 */
#include "RunCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include "EngineRun.h"
#include "spectrumcheck.h"

QString findSimulator(const QString& applicationDir) {
  const QFileInfo beside(QDir(applicationDir).filePath(QStringLiteral("erdsim")));
  if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  return QStandardPaths::findExecutable(QStringLiteral("erdsim"));
}

SimulatorCheck::SimulatorCheck(QObject* parent) : QObject(parent) {
  connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    if (status == QProcess::NormalExit && code == 0) {
      end(true, QString());
      return;
    }
    // The simulator's own error text comes first; a silent exit with code 2 reads "erdsim ended
    // with status 2".
    QString error = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    if (error.isEmpty())
      error = status == QProcess::NormalExit
                  ? QStringLiteral("erdsim ended with status %1").arg(code)
                  : QStringLiteral("erdsim crashed");
    end(false, error);
  });
  // QProcess does not emit finished() for a program that never started, so that case must end
  // here. A crash emits both signals and is left to the handler above, which has the error text.
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) end(false, process_.errorString());
  });
}

SimulatorCheck::~SimulatorCheck() {
  // Nothing of a check that ends with its owner reaches the owner: it may be
  // half destroyed.
  process_.disconnect(this);
  disconnect(this, &SimulatorCheck::finished, nullptr, nullptr);
  stopProcess(process_);
}

void SimulatorCheck::cancel() {
  if (ended_ || cancelled_ || process_.state() == QProcess::NotRunning) return;
  cancelled_ = true;
  process_.terminate();
  // With this object as the timer's context, the call is dropped if the object goes first. The
  // state is asked again because the simulator may have ended by itself meanwhile.
  QTimer::singleShot(EngineRun::kGracePeriod, this, [this]() {
    if (process_.state() != QProcess::NotRunning) process_.kill();
  });
}

void SimulatorCheck::start(const QString& program, const QString& deckFile, const QString& folder,
                           const QStringList& stoppingOptions) {
  process_.setProgram(program);
  process_.setArguments(QStringList{QStringLiteral("--profiles"), QStringLiteral("--quiet")} +
                        stoppingOptions + QStringList{deckFile});
  process_.setWorkingDirectory(folder);
  process_.start();
}

void SimulatorCheck::end(bool ok, const QString& error) {
  if (ended_) return;
  ended_ = true;
  emit finished(ok, error);
}

bool checkElement(const QString& simFile, const std::vector<double>& measured, ElementCheck& out) {
  out = ElementCheck{};
  std::vector<bool> compared;
  if (!erd::readSimulatedSpectrum(QFile::encodeName(simFile).toStdString(), out.simulated,
                                  compared))
    return false;
  out.channelCompared = compared;
  const erd::SpectrumCheck check(measured, out.simulated, compared);
  out.residuals = check.residuals();
  out.compared = check.comparedChannels();
  out.chi2PerChannel = check.chi2PerChannel();
  out.summary = QString::fromStdString(check.summary());
  return true;
}

SimulatedCurve simulatedCurve(const ElementCheck& check) {
  SimulatedCurve curve;
  const std::size_t n = std::min(check.simulated.size(), check.channelCompared.size());
  // Example: channels 3 to 7 are compared and hold 0, 5, 0, 8, 0 counts. The curve runs over
  // channels 4 to 6 with 5, 0, 8: the empty ends go, the empty channel inside stays. When no
  // compared channel holds counts, first reaches n and the curve is empty.
  auto holds = [&](std::size_t k) { return check.channelCompared[k] && check.simulated[k] > 0; };
  std::size_t first = 0;
  while (first < n && !holds(first)) ++first;
  // One run of compared channels: the curve never joins across a channel
  // that is not compared.
  std::size_t end = first;
  while (end < n && check.channelCompared[end]) ++end;
  while (end > first && !holds(end - 1)) --end;
  for (std::size_t k = first; k < end; ++k) {
    curve.channels.push_back(static_cast<double>(k + 1));
    curve.counts.push_back(check.simulated[k]);
  }
  return curve;
}
