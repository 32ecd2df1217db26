/*
 * Turns the bytes of the atoms file into a table indexed by atomic number and answers lookups in
 * it. readAtoms() loads the file and passes it to parse(), which draws items from a scanner,
 * stores a record only after its ";" and appends the extra entries once the data end cleanly.
 * Failures are reported through warnAtoms(), which shares a count of open scopes and a list of
 * shown texts with OneMessageEach.
 */
#include "AtomTable.h"

#include <QFile>
#include <QStringList>
#include <charconv>
#include <cmath>

#include "FileLookup.h"
#include "Prompt.h"

const QString AtomTable::kCaption = QStringLiteral("OmbrelToF");
const QString AtomTable::kOpenError =
    QStringLiteral("Error opening Atoms description file OMBREL.ION");
const QString AtomTable::kReadError =
    QStringLiteral("Error reading Atoms description file OMBREL.ION");

namespace {

// Reads items from the atoms file the way a formatted stream does: numbers end
// where their characters end (so "28.086;" is a number and then ";").
class AtomsScanner {
 public:
  explicit AtomsScanner(const QByteArray& data) : data_(data) {}

  // Skips blanks; false at the end of the data.
  bool skipBlanks() {
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
    return pos_ < data_.size();
  }
  // A run of non-blank characters (after blanks).
  bool word(QByteArray& out) {
    if (!skipBlanks()) return false;
    const int start = pos_;
    while (pos_ < data_.size() && !isBlank(data_[pos_])) ++pos_;
    out = data_.mid(start, pos_ - start);
    return true;
  }
  // The position moves past the number only on success. A value too large for int is refused, not
  // cut.
  bool integer(int& out) {
    if (!skipBlanks()) return false;
    const int start = pos_;
    int p = pos_;
    if (p < data_.size() && (data_[p] == '+' || data_[p] == '-')) ++p;
    const int digitsStart = p;
    while (p < data_.size() && isDigit(data_[p])) ++p;
    if (p == digitsStart) return false;
    const char* first = data_.constData() + start;
    // std::from_chars takes a minus sign but no plus sign, so the plus is stepped over.
    if (*first == '+') ++first;
    int v = 0;
    const auto [end, ec] = std::from_chars(first, data_.constData() + p, v, 10);
    if (ec != std::errc() || end != data_.constData() + p) return false;
    pos_ = p;
    out = v;
    return true;
  }
  bool real(double& out) {
    if (!skipBlanks()) return false;
    int p = pos_;
    if (p < data_.size() && (data_[p] == '+' || data_[p] == '-')) ++p;
    int digits = 0;
    while (p < data_.size() && isDigit(data_[p])) {
      ++p;
      ++digits;
    }
    if (p < data_.size() && data_[p] == '.') {
      ++p;
      while (p < data_.size() && isDigit(data_[p])) {
        ++p;
        ++digits;
      }
    }
    // At least one digit is needed on either side of the point: "5." and ".5" are numbers, "." is
    // not.
    if (digits == 0) return false;
    if (p < data_.size() && (data_[p] == 'e' || data_[p] == 'E')) {
      int q = p + 1;
      if (q < data_.size() && (data_[q] == '+' || data_[q] == '-')) ++q;
      const int expStart = q;
      while (q < data_.size() && isDigit(data_[q])) ++q;
      // An "e" belongs to the number only when digits follow it. From "5e;" the value 5 is read
      // and "e;" is left for the next item.
      if (q > expStart) p = q;
    }
    const char* first = data_.constData() + pos_;
    if (*first == '+') ++first;
    double v = 0;
    const auto [end, ec] =
        std::from_chars(first, data_.constData() + p, v, std::chars_format::general);
    if (ec != std::errc() || end != data_.constData() + p || !std::isfinite(v)) return false;
    pos_ = p;
    out = v;
    return true;
  }
  // The next non-blank character.
  bool character(char& out) {
    if (!skipBlanks()) return false;
    out = data_[pos_++];
    return true;
  }

 private:
  static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  // Held by reference, so the byte array must outlive the scanner.
  const QByteArray& data_;
  int pos_ = 0;
};

// One shared object, so that entry() can return a reference even for an index outside the table.
const AtomEntry& emptyEntry() {
  static const AtomEntry empty;
  return empty;
}

}  // namespace

AtomTable::ReadResult AtomTable::parse(const QByteArray& contents) {
  entries_ = {};
  count_ = 0;
  AtomsScanner in(contents);
  for (;;) {
    QByteArray symbol;
    if (!in.word(symbol)) break;  // only blanks were left: no further record
    AtomEntry e;
    int n = 0;
    char terminator = 0;
    // The size limits come first and stop the evaluation: a 95th record fails as soon as its
    // symbol is read, which also keeps the index below within the array. The symbol's length is
    // counted in bytes.
    if (symbol.size() > kMaxSymbolLength || count_ >= kMaxFileRecords || !in.integer(e.Z) ||
        !in.real(e.mass) || !in.integer(n) || n < 0)
      return ReadResult::ReadError;
    for (int k = 0; k < n; ++k) {
      double m = 0;
      if (!in.real(m)) return ReadResult::ReadError;
      e.isotopes.append(m);
    }
    // This also catches a wrong isotope count: if n is too small, the next isotope stands where
    // ";" is due; if it is too large, real() has already failed on the ";".
    if (!in.character(terminator) || terminator != ';') return ReadResult::ReadError;
    e.symbol = QString::fromUtf8(symbol);
    entries_[static_cast<std::size_t>(count_)] = e;
    ++count_;
  }
  appendExtraEntries();
  return ReadResult::Ok;
}

void AtomTable::appendExtraEntries() {
  // The extra entries follow the last file record, so their Z depends on the file: after 94
  // records Qa is 94 and Qp is 109, after 93 Qa is 93.
  for (int k = 0; k < kExtraEntries && count_ < kSlots; ++k) {
    AtomEntry e;
    e.symbol = QStringLiteral("Q") + QChar(QLatin1Char(static_cast<char>('a' + k)));
    e.Z = count_;
    entries_[static_cast<std::size_t>(count_)] = e;
    ++count_;
  }
}

namespace {

int oneMessageScopes = 0;
QStringList shownInScope;

// Outside any scope every failure is shown. Within one, a text already shown is dropped, while the
// other text still appears.
void warnAtoms(const QString& text) {
  if (oneMessageScopes > 0) {
    if (shownInScope.contains(text)) return;
    shownInScope << text;
  }
  prompt().warning(nullptr, AtomTable::kCaption, text);
}

}  // namespace

AtomTable::OneMessageEach::OneMessageEach() { ++oneMessageScopes; }

AtomTable::OneMessageEach::~OneMessageEach() {
  // Scopes may nest; the shown texts are forgotten only when the outermost one ends.
  if (--oneMessageScopes == 0) shownInScope.clear();
}

bool AtomTable::readAtoms(const QString& fileName) {
  QFile file(resolveFileCase(fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    warnAtoms(kOpenError);
    return false;
  }
  const QByteArray contents = file.readAll();
  file.close();
  // After a failed parse the records before the bad one stay in the table, so callers that go on
  // can still look those up.
  if (parse(contents) != ReadResult::Ok) {
    warnAtoms(kReadError);
    return false;
  }
  return true;
}

const AtomEntry& AtomTable::entry(int i) const {
  if (i < 0 || i >= count_) return emptyEntry();
  return entries_[static_cast<std::size_t>(i)];
}

AtomEntry AtomTable::entryByZ(int z) const {
  // In an empty table entry(0) is itself out of range and yields the shared empty entry.
  if (z >= 1 && z < count_) return entries_[static_cast<std::size_t>(z)];
  return entry(0);
}

AtomEntry AtomTable::entryBySymbol(const QString& symbol) const {
  // The whole table is searched for the full symbol before the first letter is tried, so "Co"
  // finds its own entry and not "C", while "HX" falls through to "H". Starting at 1 keeps entry 0
  // from matching by name.
  for (int i = 1; i < count_; ++i)
    if (entries_[static_cast<std::size_t>(i)].symbol.compare(symbol, Qt::CaseInsensitive) == 0)
      return entries_[static_cast<std::size_t>(i)];
  if (!symbol.isEmpty()) {
    const QString first = symbol.left(1);
    for (int i = 1; i < count_; ++i) {
      const QString& s = entries_[static_cast<std::size_t>(i)].symbol;
      if (s.size() == 1 && s.compare(first, Qt::CaseInsensitive) == 0)
        return entries_[static_cast<std::size_t>(i)];
    }
  }
  return entry(0);
}
