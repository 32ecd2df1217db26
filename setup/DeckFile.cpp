#include "DeckFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "DeckText.h"
#include "FileLookup.h"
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

// Items of records 4 and 5 are marked unread before the engine's reader
// fills them: one still unread after a "/" is what the engine takes for it,
// zero or empty. The reader names the item it stopped at, at a fault; that
// item and those after it keep what the model had.
const double kUnreadReal = std::numeric_limits<double>::quiet_NaN();
const int kUnreadInt = std::numeric_limits<int>::min();
const std::string kUnreadText = "\x01";

bool unread(double v) { return std::isnan(v); }
bool unread(int v) { return v == kUnreadInt; }
bool unread(const std::string& v) { return v == kUnreadText; }

void markUnread(erd::BeamRecord& b) {
  b.proj = kUnreadText;
  for (double* v : {&b.mp, &b.tetain, &b.ein, &b.efin, &b.pasn, &b.alpha_slope}) *v = kUnreadReal;
  b.iz1 = b.iunit = kUnreadInt;
}

void markUnread(erd::MonitorRecord& m) {
  m.recmon = m.abselem = m.extp = m.specm = kUnreadText;
  for (double* v : {&m.mcmon, &m.retam, &m.romegam, &m.dxabsm, &m.slopem, &m.zerom, &m.arhom})
    *v = kUnreadReal;
  m.izmon = m.binf = m.bsup = kUnreadInt;
}

// The number of the item the reader stopped at ("..., item 3 (iz1): ..."),
// or one past every item when it read the record.
int stoppedAt(const erd::DeckOutcome& outcome) {
  if (outcome.status != erd::DeckStatus::Abort) return std::numeric_limits<int>::max();
  static const QRegularExpression itemNumber(QStringLiteral(", item (\\d+) \\("));
  const QRegularExpressionMatch m = itemNumber.match(QString::fromStdString(outcome.message));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A record's items in order: each one's value, none from the item the
// reader stopped at on (the unread mark goes either way).
class RecordItems {
 public:
  explicit RecordItems(int stoppedAt) : stoppedAt_(stoppedAt) {}
  bool stopped() const { return stoppedAt_ != std::numeric_limits<int>::max(); }

  template <typename T>
  std::optional<T> next(T& v) {
    const bool reached = ++index_ < stoppedAt_;
    if (unread(v) || !reached) v = T();
    if (!reached) return std::nullopt;
    return v;
  }
  // A number the dialog shows as text: as short as it reads back; empty
  // for an item after a "/".
  template <typename T>
  std::optional<QString> nextShown(T& v) {
    const bool slashed = unread(v);
    const std::optional<T> value = next(v);
    if (!value) return std::nullopt;
    if (slashed) return QString();
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *value);
    return ec == std::errc() ? QString::fromLatin1(buf, int(end - buf)) : QStringLiteral("0");
  }

 private:
  int stoppedAt_;
  int index_ = 0;
};

// Beam: symbol (not used), mass, Z; five fields; the unit.
void takeBeam(erd::BeamRecord& b, RecordItems items, const AtomTable& atoms,
              ExperimentModel& model) {
  ExperimentSettings& s = model.settings;
  const auto symbol = items.next(b.proj);
  const auto mass = items.next(b.mp);
  const auto z = items.next(b.iz1);
  if (symbol && mass && z) {
    model.beam = atoms.entryByZ(*z);
    s.beamMass = formatG(*mass);  // as the deck has it, listed or not
  }
  const std::pair<double*, QString*> fields[] = {{&b.tetain, &s.beamAngle},
                                                 {&b.ein, &s.beamEnergy},
                                                 {&b.efin, &s.minEnergy},
                                                 {&b.pasn, &s.stepSize},
                                                 {&b.alpha_slope, &s.alphaSlope}};
  for (const auto& [value, target] : fields)
    if (const auto text = items.nextShown(*value)) *target = *text;
  if (const auto units = items.next(b.iunit)) s.atomUnits = *units != 0;
}

// Monitor: symbol, mass, Z, angle, ratio, absorber, thickness, slope, zero,
// Arho, method (not used); the two channels; the file (not used). The
// absorber stays in the record for the first element record without one.
void takeMonitor(erd::MonitorRecord& m, RecordItems items, const AtomTable& atoms,
                 ExperimentModel& model) {
  ExperimentSettings& s = model.settings;
  const auto symbol = items.next(m.recmon);
  const auto mass = items.next(m.mcmon);
  const auto z = items.next(m.izmon);
  if (symbol && mass && z) {
    model.monitor = atoms.entryByZ(*z);
    if (*mass > 0) model.monitor.mass = *mass;  // the deck's mass, written back as read
  }
  for (double* v : {&m.retam, &m.romegam}) items.next(*v);
  items.next(m.abselem);
  for (double* v : {&m.dxabsm, &m.slopem, &m.zerom, &m.arhom}) items.next(*v);
  items.next(m.extp);
  const std::pair<int*, QString*> channels[] = {{&m.binf, &s.lowerChannel},
                                                {&m.bsup, &s.upperChannel}};
  for (const auto& [value, target] : channels)
    if (const auto text = items.nextShown(*value)) *target = *text;
  items.next(m.specm);
}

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

  // Records 4 (beam) and 5 (monitor) by the engine's readers; values it
  // would reject are kept for the dialog to show.
  erd::RunInput records;  // the records as the engine reads them
  if (in.ok()) {
    markUnread(records.beam);
    const RecordItems items(stoppedAt(erd::readBeamRecord(records, rd)));
    takeBeam(records.beam, items, atoms, model);
    if (items.stopped()) in.stop();
  }
  if (in.ok()) {
    markUnread(records.monitor);
    const RecordItems items(stoppedAt(erd::readMonitorRecord(records, rd)));
    takeMonitor(records.monitor, items, atoms, model);
    if (items.stopped()) in.stop();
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
    result.warnings << kTooManyElements.arg(result.recordsNamed);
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
