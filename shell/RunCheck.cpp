#include "RunCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "spectrumcheck.h"

QString findSimulator(const QString& applicationDir) {
  const QFileInfo beside(QDir(applicationDir).filePath(QStringLiteral("erdsim")));
  if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  return QStandardPaths::findExecutable(QStringLiteral("erdsim"));
}

bool runSimulatorCheck(const QString& program, const QString& deckFile, const QString& folder,
                       QString& error) {
  QProcess p;
  p.setProgram(program);
  p.setArguments({QStringLiteral("--profiles"), QStringLiteral("--quiet"), deckFile});
  p.setWorkingDirectory(folder);
  p.start();
  if (!p.waitForStarted(-1)) {
    error = p.errorString();
    return false;
  }
  // The simulation of a run's profiles takes a fraction of the run itself.
  if (!p.waitForFinished(10 * 60 * 1000)) {
    p.kill();
    p.waitForFinished(-1);
    error = QStringLiteral("erdsim did not end within ten minutes");
    return false;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (error.isEmpty()) error = QStringLiteral("erdsim ended with status %1").arg(p.exitCode());
    return false;
  }
  return true;
}

bool checkElement(const QString& simFile, const std::vector<double>& measured, ElementCheck& out) {
  out = ElementCheck{};
  std::vector<bool> compared;
  if (!erd::readSimulatedSpectrum(QFile::encodeName(simFile).toStdString(), out.simulated, compared))
    return false;
  const erd::SpectrumCheck check(measured, out.simulated, compared);
  out.residuals = check.residuals();
  out.compared = check.comparedChannels();
  out.chi2PerChannel = check.chi2PerChannel();
  out.summary = QString::fromStdString(check.summary());
  return true;
}
