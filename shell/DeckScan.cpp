#include "DeckScan.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sstream>
#include <string>

#include "EngineWords.h"
#include "deck.h"
#include "deckrules.h"
#include "runinput.h"
#include "textio.h"

namespace {

QString local(const std::string& s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// The verdict of one reader: items read (Ok or Rejected) or not.
bool itemsRead(const erd::DeckOutcome& o) { return o.status != erd::DeckStatus::Abort; }

DeckScan::Status statusOf(const erd::DeckOutcome& o) {
  switch (o.status) {
    case erd::DeckStatus::Ok:
      return DeckScan::Status::Ok;
    case erd::DeckStatus::Rejected:
      return DeckScan::Status::Rejected;
    case erd::DeckStatus::Abort:
      break;
  }
  return DeckScan::Status::Malformed;
}

}  // namespace

DeckScan scanDeckBytes(const QByteArray& bytes) {
  DeckScan d;
  std::istringstream stream(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  erd::FreeReader rd(stream);
  rd.setMaxBytes(erd::kMaxDeckBytes);
  erd::RunInput in;
  // A text record never holds a line feed: the log name keeps this one only
  // when the deck ends (or is cut) before its second line.
  in.header.logname = "\n";

  // The engine's readers in its order, each record's fields taken once its
  // items are read, up to the first verdict that is not Ok.
  erd::DeckOutcome o = erd::readHeaderRecords(in, rd);
  d.workingDir = local(erd::rtrim(in.header.wdir));
  // An empty line means the current directory, as for the engine.
  if (!d.workingDir.isEmpty() && !d.workingDir.endsWith(QLatin1Char('/')))
    d.workingDir += QLatin1Char('/');
  d.logNameRead = in.header.logname != "\n";
  if (d.logNameRead) d.logName = local(erd::rtrim(in.header.logname));
  if (o.ok()) d.sampleDescription = local(in.header.sampdesc).trimmed();
  if (o.ok()) {
    o = erd::readBeamRecord(in, rd);
    d.unitRead = itemsRead(o);
    if (d.unitRead) {
      d.atomUnits = in.beam.iunit != 0;
      d.alphaSlope = in.beam.alpha_slope;
    }
  }
  if (o.ok()) o = erd::readMonitorRecord(in, rd);
  if (o.ok()) {
    o = erd::readElementCount(in, rd);
    if (o.ok()) d.elementCount = in.nele;
  }
  for (int ik = 1; o.ok() && ik <= in.nele; ++ik) {
    o = erd::readElementRecord(in, rd, ik);
    if (!itemsRead(o)) break;
    const erd::ElementRecord& e = in.element[static_cast<std::size_t>(ik)];
    const erd::DetectedParticle particle = erd::detectedParticle(in, ik);
    d.elements.append({local(erd::rtrim(e.recdet)), local(e.ider), e.slope, e.zero, e.arho,
                       particle.z, particle.mass});
  }
  d.elementsRead = o.ok();
  if (o.ok()) {
    o = erd::readModeRecord(in, rd);
    if (o.ok()) d.mode = in.mode.nit;
  }
  if (o.ok()) o = erd::readModeData(in, rd);
  d.status = statusOf(o);
  d.error = local(o.message);
  return d;
}

DeckScan scanDeckText(const QString& text) { return scanDeckBytes(text.toLocal8Bit()); }

DeckScan scanDeckFile(const QString& fileName) {
  // Only regular files: reading a pipe or a device would block.
  if (!QFileInfo(fileName).isFile()) return DeckScan();
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return DeckScan();
  return scanDeckBytes(f.readAll());
}

QString deckRefusal(const DeckScan& deck, const QString& deckName) {
  QString lead;
  if (deck.status == DeckScan::Status::Malformed)
    lead = QStringLiteral("Tarvex cannot read the input deck %1:\n").arg(deckName);
  else if (deck.status == DeckScan::Status::Rejected)
    lead = QStringLiteral("Tarvex rejects the input deck %1:\n").arg(deckName);
  else
    return QString();
  QString words;
  for (const QString& line : deck.error.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    words += QStringLiteral("  ") + line.trimmed() + QLatin1Char('\n');
  return lead + words + EngineWords::note(deck.error).mid(1) +
         QStringLiteral("The conversion is not started.");
}

QString finalProfilePrefix(int mode) {
  if (mode < -3 || mode > erd::kMaxIterations) return QString();
  return QString(QLatin1Char(erd::passMark(mode, mode)));
}

QString profileFileName(const QString& prefix, const QString& spectrumFile) {
  return QString::fromStdString(
      erd::profileFileName(prefix.toStdString(), spectrumFile.toStdString()));
}
