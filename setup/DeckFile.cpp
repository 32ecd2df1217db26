#include "DeckFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <sstream>
#include <string>

#include "DeckText.h"
#include "FileLookup.h"
#include "Prompt.h"
#include "deck.h"
#include "deckrules.h"
#include "deckwriter.h"
#include "textio.h"

const QString kTooManyElements =
    QStringLiteral("The input deck names %1 elements; only the first 30 are read.");

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// The detector items of a page record (angle to method, spectrum file) in
// the deck's element record.
erd::ElementRecord elementRecord(const ElementParam& p) {
  erd::ElementRecord e;
  e.recdet = erd::deckSymbol(utf8(p.element.symbol));
  e.amass = p.element.mass;
  e.izdet = p.element.Z;
  e.reta2 = p.angle;
  e.ratio = p.ratio;
  e.abselem = erd::deckSymbol(utf8(p.absorber));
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
  b.proj = erd::deckSymbol(utf8(model.beam.symbol));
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
  m.recmon = erd::deckSymbol(utf8(model.monitor.symbol));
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

namespace {

// The items of the deck's records read in order by the engine's free-format
// reader. The first item that cannot be read (malformed, the end of the
// deck, a line or a deck beyond the engine's caps) ends the reading: from
// there on nothing is read. An item the record does not give (after a "/",
// or a null item between two commas) is what the engine takes for it: zero
// or empty.
class DeckItems {
 public:
  explicit DeckItems(erd::FreeReader& rd) : rd_(rd) {}

  bool ok() const { return ok_; }
  void stop() { ok_ = false; }
  void beginRecord() { rd_.beginRecord(); }

  // A text record, cut at maxLen characters.
  bool line(QString& out, int maxLen) {
    std::string t;
    if (!ok_ || !take(rd_.readLine(t, erd::kMaxLineLength))) return false;
    out = QString::fromStdString(t).left(maxLen);
    return true;
  }
  bool text(QString& out) {
    std::string t;
    if (!ok_ || !take(rd_.readText(t))) return false;
    out = QString::fromStdString(t);
    return true;
  }
  bool real(double& out) {
    double v = 0;
    if (!ok_ || !take(rd_.readReal(v))) return false;
    out = v;
    return true;
  }
  bool integer(int& out) {
    int v = 0;
    if (!ok_ || !take(rd_.readInt(v))) return false;
    out = v;
    return true;
  }

 private:
  erd::FreeReader& rd_;
  bool ok_ = true;

  bool take(erd::FreeReader::Status st) {
    using St = erd::FreeReader::Status;
    ok_ = st == St::Ok || st == St::Slash;
    return ok_;
  }
};

QString trimmed(const std::string& s) { return QString::fromStdString(erd::rtrim(s)); }

}  // namespace

void readDeckText(const QString& contents, const AtomTable& atoms, ExperimentModel& model,
                  DeckReadInfo* info) {
  DeckReadInfo result;
  ExperimentSettings& s = model.settings;
  std::istringstream stream(utf8(contents));
  erd::FreeReader rd(stream);
  rd.setMaxBytes(erd::kMaxDeckBytes);
  DeckItems in(rd);

  QString* headers[] = {&s.workingDir, &s.logFileName, &s.sampleDescription};
  for (QString* target : headers) {
    QString line;
    if (in.line(line, ExperimentSettings::kMaxTextLength)) *target = line;
  }

  // Beam: symbol (not used), mass, Z; five fields as they stand; the unit.
  in.beginRecord();
  {
    QString symbol;
    double mass = 0;
    int z = 0;
    if (in.text(symbol) && in.real(mass) && in.integer(z)) {
      model.beam = atoms.entryByZ(z);
      s.beamMass = formatG(mass);  // as the deck has it, listed or not
    }
    QString* fields[] = {&s.beamAngle, &s.beamEnergy, &s.minEnergy, &s.stepSize, &s.alphaSlope};
    for (QString* target : fields) {
      QString token;
      if (in.text(token)) *target = token;
    }
    int units = 0;
    if (in.integer(units)) s.atomUnits = units != 0;
  }

  // Monitor: symbol, mass, Z, angle, ratio, absorber, thickness,
  // slope, zero, Arho, method (not used); the two channels; the file (not used).
  in.beginRecord();
  erd::RunInput records;  // the element records as the engine reads them
  {
    QString word;
    double number = 0;
    int z = 0;
    if (in.text(word) && in.real(number) && in.integer(z)) {
      model.monitor = atoms.entryByZ(z);
      if (number > 0) model.monitor.mass = number;  // the deck's mass, written back as read
    }
    QString absorber;
    in.real(number);        // angle
    in.real(number);        // ratio
    if (in.text(absorber))  // the first element's absorber when its record gives none
      records.monitor.abselem = erd::pad(utf8(absorber), 2);
    for (int k = 0; k < 4; ++k) in.real(number);  // thickness, slope, zero, Arho
    in.text(word);                                // method
    QString* channels[] = {&s.lowerChannel, &s.upperChannel};
    for (QString* target : channels) {
      QString token;
      if (in.text(token)) *target = token;
    }
    in.text(word);  // file
  }

  model.pages.clear();
  int named = 0;
  in.beginRecord();
  if (in.integer(named)) result.recordsNamed = named;
  // Each element record by the engine's reader: its values are kept even
  // where the engine would reject them (the dialog is where they are put
  // right); a record it cannot read is dropped and ends the reading. The
  // records past the pages the dialog holds are read only to reach the mode.
  for (int k = 0; in.ok() && k < named; ++k) {
    const int ik = std::min(k + 1, erd::kMaxDetectedElements);
    if (erd::readElementRecord(records, rd, ik).status == erd::DeckStatus::Abort) {
      in.stop();
      break;
    }
    const erd::ElementRecord& e = records.element[static_cast<std::size_t>(ik)];
    if (model.pages.size() >= ExperimentModel::kMaxPages) continue;
    ElementParam p;
    p.element = atoms.entryByZ(e.izdet);
    p.element.mass = e.amass;
    p.angle = e.reta2;
    p.ratio = e.ratio;
    p.absorber = trimmed(e.abselem);
    p.thickness = e.dxabs;
    p.detec = trimmed(e.type);
    p.file = QString::fromStdString(e.ider);
    if (p.detec == kMethodErd) {
      p.slope = e.slope;
      p.zero = e.zero;
      p.Arho = e.arho;
    } else {
      p.setCalibration(model.paramsByZ(e.izdet));
    }
    model.pages.append(p);
  }
  result.recordsKept = model.pages.size();

  int iterations = 0;
  in.beginRecord();
  const bool modeRead = in.integer(iterations);
  if (modeRead) s.iterations = std::clamp(iterations, 0, ExperimentSettings::kMaxIterations);
  if (modeRead && (iterations > ExperimentSettings::kMaxIterations || iterations < -3)) {
    result.modeClamped = true;
    result.modeAsRead = iterations;
  }
  s.matrixRecords.clear();
  if (modeRead && iterations < 0 && iterations >= -3) {
    // The mode's line and the matrix records below it, as they stand.
    const QStringList tail = DeckTokens::splitLines(contents).mid(rd.lineNumber() - 1);
    if (!tail.isEmpty() && tail.first().trimmed().startsWith(QString::number(iterations)))
      s.matrixRecords = tail.join(QLatin1Char('\n')) + QLatin1Char('\n');
  }
  result.complete = in.ok();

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
