#include "DeckFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <string>

#include "DeckText.h"
#include "FileLookup.h"
#include "Prompt.h"
#include "deckwriter.h"

const QString kTooManyElements =
    QStringLiteral("The input deck names %1 elements; only the first 30 are read.");

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// The detector items of a page record (angle to method, spectrum file) in
// the deck's element record.
erd::ElementRecord elementRecord(const ElementParam& p) {
  erd::ElementRecord e;
  e.recdet = utf8(deckSymbol(p.element.symbol));
  e.amass = p.element.mass;
  e.izdet = p.element.Z;
  e.reta2 = p.angle;
  e.ratio = p.ratio;
  e.abselem = utf8(deckSymbol(p.absorber));
  e.dxabs = p.thickness;
  e.slope = p.slope;
  e.zero = p.zero;
  e.arho = p.Arho;
  e.type = utf8(p.detec.toUpper());
  e.ider = utf8(p.file.toUpper());
  return e;
}

}  // namespace

erd::RunInput deckInput(const ExperimentModel& model, int monitorPage) {
  const ExperimentSettings& s = model.settings;
  erd::RunInput in;
  in.header.wdir = utf8(s.workingDir);
  in.header.logname = utf8(s.logFileName);
  in.header.sampdesc = utf8(s.sampleDescription);

  erd::BeamRecord& b = in.beam;
  b.proj = utf8(deckSymbol(model.beam.symbol));
  b.mp = singleValue(s.beamMass);
  b.iz1 = model.beam.Z;
  b.tetain = singleValue(s.beamAngle);
  b.ein = singleValue(s.beamEnergy);
  b.efin = singleValue(s.minEnergy);
  b.pasn = singleValue(s.stepSize);
  b.alpha_slope = singleValue(s.alphaSlope);
  b.iunit = s.atomUnits ? 1 : 0;

  const ElementParam monitorRecord = (monitorPage >= 0 && monitorPage < model.pages.size())
                                         ? model.calibrated(model.pages[monitorPage])
                                         : ElementParam();
  const erd::ElementRecord mr = elementRecord(monitorRecord);
  erd::MonitorRecord& m = in.monitor;
  m.recmon = utf8(deckSymbol(model.monitor.symbol));
  m.mcmon = model.monitor.mass;
  m.izmon = model.monitor.Z;
  m.retam = mr.reta2;
  m.romegam = mr.ratio;
  m.abselem = mr.abselem;
  m.dxabsm = mr.dxabs;
  m.slopem = mr.slope;
  m.zerom = mr.zero;
  m.arhom = mr.arho;
  m.extp = mr.type;
  m.binf = intValue(s.lowerChannel);
  m.bsup = intValue(s.upperChannel);
  m.specm = mr.ider;

  const int pages = static_cast<int>(model.pages.size());
  in.nele = pages < erd::kMaxDetectedElements ? pages : erd::kMaxDetectedElements;
  for (int ik = 1; ik <= in.nele; ++ik)
    in.element[static_cast<std::size_t>(ik)] = elementRecord(model.calibrated(model.pages[ik - 1]));
  in.mode.nit = s.iterations;
  in.mode.tarpro = "XXXXX";
  return in;
}

QString deckText(const ExperimentModel& model, int monitorPage) {
  QString text = QString::fromStdString(erd::deckText(deckInput(model, monitorPage)));
  // A matrix analysis the deck held: its mode line and matrix records in
  // place of the iterations line.
  if (!model.settings.matrixRecords.isEmpty()) {
    text.chop(1);
    text.truncate(text.lastIndexOf(QLatin1Char('\n')) + 1);
    text += model.settings.matrixRecords;
  }
  return text;
}

bool writeDeck(const QString& fileName, const ExperimentModel& model, int monitorPage) {
  QFile file(fileName);  // the exact name: readers find it before any other case
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = deckText(model, monitorPage).toUtf8();
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

void readDeckText(const QString& contents, const AtomTable& atoms, ExperimentModel& model,
                  DeckReadInfo* info) {
  DeckReadInfo result;
  ExperimentSettings& s = model.settings;
  DeckTokens in(DeckTokens::splitLines(contents));
  in.setCommaSeparates(true);
  bool ok = true;  // false from the first item that cannot be read on

  QString* headers[] = {&s.workingDir, &s.logFileName, &s.sampleDescription};
  for (QString* target : headers) {
    QString line;
    ok = ok && in.line(line, ExperimentSettings::kMaxTextLength);
    if (ok) *target = line;
  }

  // Beam: symbol (not used), mass, Z; five fields as they stand; the unit.
  {
    QString symbol;
    double mass = 0;
    int z = 0;
    ok = ok && in.word(symbol) && in.real(mass) && in.integer(z);
    if (ok) {
      model.beam = atoms.entryByZ(z);
      s.beamMass = formatG(mass);  // as the deck has it, listed or not
    }
    QString* fields[] = {&s.beamAngle, &s.beamEnergy, &s.minEnergy, &s.stepSize, &s.alphaSlope};
    for (QString* target : fields) {
      QString token;
      ok = ok && in.word(token);
      if (ok) *target = token;
    }
    int units = 0;
    ok = ok && in.integer(units);
    if (ok) s.atomUnits = units != 0;
    if (ok) in.skipLine();
  }

  // Monitor: symbol, mass, Z, angle, ratio, absorber, thickness,
  // slope, zero, Arho, method (not used); the two channels; the file (skipped).
  {
    QString word;
    double number = 0;
    int z = 0;
    ok = ok && in.word(word) && in.real(number) && in.integer(z);
    if (ok) {
      model.monitor = atoms.entryByZ(z);
      if (number > 0) model.monitor.mass = number;  // the deck's mass, written back as read
    }
    ok = ok && in.real(number) && in.real(number) && in.word(word);
    for (int k = 0; k < 4; ++k) ok = ok && in.real(number);
    ok = ok && in.word(word);
    QString* channels[] = {&s.lowerChannel, &s.upperChannel};
    for (QString* target : channels) {
      QString token;
      ok = ok && in.word(token);
      if (ok) *target = token;
    }
    if (ok) in.skipLine();
  }

  model.pages.clear();
  int named = 0;
  ok = ok && in.integer(named);
  if (ok) result.recordsNamed = named;
  for (int k = 0; ok && k < named; ++k) {
    ElementParam p;
    QString symbol, method;
    double mass = 0, s0 = 0, z0 = 0, a0 = 0;
    int z = 0;
    ok = in.word(symbol) && in.real(mass) && in.integer(z) && in.real(p.angle) &&
         in.real(p.ratio) && in.word(p.absorber) && in.real(p.thickness) && in.real(s0) &&
         in.real(z0) && in.real(a0) && in.word(method) && in.word(p.file);
    if (!ok) break;  // an incomplete record is dropped
    in.skipLine();
    p.element = atoms.entryByZ(z);
    p.element.mass = mass;
    p.detec = method;
    if (method == kMethodErd) {
      p.slope = s0;
      p.zero = z0;
      p.Arho = a0;
    } else {
      p.setCalibration(model.paramsByZ(z));
    }
    if (model.pages.size() < ExperimentModel::kMaxPages) model.pages.append(p);
  }
  result.recordsKept = model.pages.size();

  int iterations = 0;
  ok = ok && in.integer(iterations);
  if (ok) s.iterations = std::clamp(iterations, 0, ExperimentSettings::kMaxIterations);
  if (ok && (iterations > ExperimentSettings::kMaxIterations || iterations < -3)) {
    result.modeClamped = true;
    result.modeAsRead = iterations;
  }
  s.matrixRecords.clear();
  if (ok && iterations < 0 && iterations >= -3) {
    // The mode's line and the matrix records below it, as they stand.
    const QStringList tail = in.lines().mid(in.lineIndex());
    if (!tail.isEmpty() && tail.first().trimmed().startsWith(QString::number(iterations)))
      s.matrixRecords = tail.join(QLatin1Char('\n')) + QLatin1Char('\n');
  }
  result.complete = ok;

  model.updateParams();
  if (result.recordsNamed > ExperimentModel::kMaxPages)
    prompt().warning(nullptr, QStringLiteral("Ombrel"), kTooManyElements.arg(result.recordsNamed));
  if (info) *info = result;
}

bool readDeck(const QString& fileName, const AtomTable& atoms, ExperimentModel& model,
              DeckReadInfo* info) {
  QFile file(resolveFileCase(fileName));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString contents = QString::fromUtf8(file.readAll());
  file.close();
  readDeckText(contents, atoms, model, info);
  return true;
}
