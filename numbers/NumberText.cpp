/*
 * Turns typed text into numbers in two layers. The strict parsers take a whole token in C notation
 * through from_chars, independent of the process's locale; the readers above them trim the text
 * and, for real numbers, first turn a lone comma into a point. A failed read leaves the caller's
 * variable untouched.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The token as a narrow C-locale string; false when it holds other than ASCII.
bool toAscii(QStringView s, std::string& out) {
  out.clear();
  out.reserve(static_cast<std::size_t>(s.size()));
  for (QChar c : s) {
    // Checked before the narrowing cast, which would otherwise fold a wider character into some
    // unrelated byte.
    if (c.unicode() > 127) return false;
    out.push_back(static_cast<char>(c.unicode()));
  }
  return true;
}

template <typename T>
bool parseFloating(QStringView s, T& out) {
  std::string text;
  if (!toAscii(s, text) || text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  // Refuses a lone "+" and a doubled one such as "++5".
  if (first == last || *first == '+') return false;
  // Only decimal forms: digits, one point, an exponent (no inf, nan or hex).
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
      return false;
  }
  T v{};
  const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // "1.2.3" stops at the second point, so end falls short of last; "1e999" comes back as out of
  // range.
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool parseDouble(QStringView s, double& out) { return parseFloating(s, out); }
bool parseFloat(QStringView s, float& out) { return parseFloating(s, out); }

bool parseInt(QStringView s, int& out) {
  std::string text;
  if (!toAscii(s, text) || text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  if (first == last || *first == '+') return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(first, last, v, 10);
  // "1.5" or "1e3" leaves characters unread and is refused; so is a value too large for int.
  if (ec != std::errc() || end != last) return false;
  out = v;
  return true;
}

QLocale numberLocale() {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  return c;
}

QString normalizedNumberText(const QString& text) {
  QString t = text.trimmed();
  // "1,5" becomes "1.5", while "1,000.5" and "1,000,000" keep their commas, which readNumberText
  // then refuses.
  if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t;
}

bool readNumberText(const QString& text, double& value) {
  const QString t = normalizedNumberText(text);
  if (t.isEmpty() || t.contains(QLatin1Char(','))) return false;
  return parseDouble(QStringView(t), value);
}

bool readIntegerText(const QString& text, int& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  return parseInt(QStringView(t), value);
}

double numberTextValue(const QString& text) {
  double v = 0;
  return readNumberText(text, v) ? v : 0;
}

QValidator::State NumberFieldValidator::validate(QString& input, int&) const {
  for (QChar c : input) {
    // A character outside Latin-1 becomes 0 here and is refused like a letter.
    const char ch = c.toLatin1();
    const bool allowed = (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '+' ||
                         ch == '-' || ch == 'e' || ch == 'E' || ch == ' ';
    if (!allowed) return Invalid;
  }
  double v = 0;
  // Unfinished text such as "-" or "2e" stays Intermediate, so typing can go on.
  return readNumberText(input, v) ? Acceptable : Intermediate;
}
