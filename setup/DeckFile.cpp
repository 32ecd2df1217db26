#include "DeckFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

#include "DeckText.h"
#include "FileLookup.h"
#include "Prompt.h"

const QString kTooManyElements =
    QStringLiteral("The input deck names %1 elements; only the first 30 are read.");

namespace {

// A header text on one line: a line break inside would shift every later record.
QString headerLine(const QString& text) {
  QString line = text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return line;
}

QString symbolItem(const QString& symbol) { return textItem(deckSymbol(symbol)); }

// Items 4 ... 11 of the monitor line and of an element line (angle to method).
void appendDetectorItems(QStringList& items, const ElementParam& p) {
  items << formatG(p.angle) << formatG(p.ratio) << symbolItem(p.absorber) << formatG(p.thickness)
        << formatG(p.slope) << formatG(p.zero) << formatG(p.Arho) << textItem(p.detec.toUpper());
}

}  // namespace

QString deckText(const ExperimentModel& model, int monitorPage) {
  const ExperimentSettings& s = model.settings;
  QString out;
  out += headerLine(s.workingDir) + QLatin1Char('\n');
  out += headerLine(s.logFileName) + QLatin1Char('\n');
  out += headerLine(s.sampleDescription) + QLatin1Char('\n');

  QStringList beam;
  beam << symbolItem(model.beam.symbol) << formatSingle(s.beamMass) << QString::number(model.beam.Z)
       << formatSingle(s.beamAngle) << formatSingle(s.beamEnergy) << formatSingle(s.minEnergy)
       << formatSingle(s.stepSize) << formatSingle(s.alphaSlope)
       << QString::number(s.atomUnits ? 1 : 0);
  out += beam.join(QLatin1Char(' ')) + QLatin1Char('\n');

  const ElementParam monitorRecord = (monitorPage >= 0 && monitorPage < model.pages.size())
                                         ? model.calibrated(model.pages[monitorPage])
                                         : ElementParam();
  QStringList monitor;
  monitor << symbolItem(model.monitor.symbol) << formatG(model.monitor.mass)
          << QString::number(model.monitor.Z);
  appendDetectorItems(monitor, monitorRecord);
  monitor << formatInt(s.lowerChannel) << formatInt(s.upperChannel)
          << textItem(monitorRecord.file.toUpper());
  out += monitor.join(QLatin1Char(' ')) + QLatin1Char('\n');

  out += QString::number(model.pages.size()) + QLatin1Char('\n');
  for (const ElementParam& page : model.pages) {
    const ElementParam p = model.calibrated(page);
    QStringList items;
    items << symbolItem(p.element.symbol) << formatG(p.element.mass)
          << QString::number(p.element.Z);
    appendDetectorItems(items, p);
    items << textItem(p.file.toUpper());
    out += items.join(QLatin1Char(' ')) + QLatin1Char('\n');
  }
  if (!s.matrixRecords.isEmpty())
    out += s.matrixRecords;
  else
    out += QString::number(s.iterations) + QStringLiteral(" XXXXX   0   0\n");
  return out;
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
