#include "DeckText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

QString formatG(double v) {
  if (!std::isfinite(v)) return QStringLiteral("0");
  char buf[64];
  // Precision 6 in general form switches to an exponent for large values: 1234567 gives
  // "1.23457e+06". The longest results, such as "-1.23457e-308", fit the buffer easily.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec != std::errc()) return QStringLiteral("0");
  return QString::fromLatin1(buf, static_cast<int>(end - buf));
}

double singleValue(const QString& text) {
  float f = 0;
  if (!parseFloat(QStringView(text).trimmed(), f)) return 0;
  return static_cast<double>(f);
}

int intValue(const QString& text) {
  int v = 0;
  if (!parseInt(QStringView(text).trimmed(), v)) return 0;
  return v;
}

QString formatSingle(const QString& text) { return formatG(singleValue(text)); }

QString formatInt(const QString& text) { return QString::number(intValue(text)); }

double textToDouble(const QString& text) {
  double v = 0;
  return parseDouble(QStringView(text).trimmed(), v) ? v : 0.0;
}

QString textItem(const QString& text) {
  // An empty text starts as not plain, so it leaves as '' and still counts as an item on the line.
  bool plain = !text.isEmpty();
  for (QChar c : text) {
    if (isSeparator(c) || c == QLatin1Char(',') || c == QLatin1Char('/') ||
        c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
        c == QLatin1Char('\r')) {
      plain = false;
      break;
    }
  }
  if (plain) return text;
  QString quoted = text;
  // A quoted item cannot run past its line, so line breaks become blanks; they are the characters
  // that do not read back unchanged.
  quoted.replace(QLatin1Char('\n'), QLatin1Char(' '));
  quoted.replace(QLatin1Char('\r'), QLatin1Char(' '));
  // Single quotes are doubled so that the reader does not take them for the closing one: O'Neil
  // becomes 'O''Neil'. A double quote forces quoting but is kept as it is.
  quoted.replace(QLatin1String("'"), QLatin1String("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// ---------------------------------------------------------------- DeckTokens

QStringList DeckTokens::splitLines(const QString& contents) {
  // "a\r\nb\n" splits into "a\r", "b" and "", and ends as "a", "b". Empty contents give one empty
  // line.
  QStringList lines = contents.split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  // A final line feed ends the last line; it does not start an empty one.
  if (!lines.isEmpty() && lines.last().isEmpty() && contents.endsWith(QLatin1Char('\n')))
    lines.removeLast();
  return lines;
}

// Looks ahead without moving the position. pos_ applies to the current line alone; later lines are
// searched from their start.
bool DeckTokens::atEnd() const {
  for (int l = line_; l < lines_.size(); ++l) {
    const QString& s = lines_[l];
    for (int p = (l == line_ ? pos_ : 0); p < s.size(); ++p)
      if (!isSeparator(s[p])) return false;
  }
  return true;
}

// On true, line_ and pos_ point at a character that is not a blank, which lets word() index the
// line without a further test.
bool DeckTokens::skipBlanks() {
  while (line_ < lines_.size()) {
    const QString& s = lines_[line_];
    while (pos_ < s.size() && isSeparator(s[pos_])) ++pos_;
    if (pos_ < s.size()) return true;
    ++line_;
    pos_ = 0;
  }
  return false;
}

// Leaves the position just behind the token, on the same line. A restOfLine() after the last token
// of a line therefore gives an empty text, not the next line.
bool DeckTokens::word(QString& out) {
  if (!skipBlanks()) return false;
  const QString& s = lines_[line_];
  QString text;
  if (s[pos_] == QLatin1Char('\'')) {
    ++pos_;
    while (pos_ < s.size()) {
      if (s[pos_] == QLatin1Char('\'')) {
        // Two quotes in a row inside the item give one and reading goes on; a single one closes
        // it. The item '' thus gives an empty text and still returns true. Without a closing quote
        // the item ends with the line.
        if (pos_ + 1 < s.size() && s[pos_ + 1] == QLatin1Char('\'')) {
          text += QLatin1Char('\'');
          pos_ += 2;
          continue;
        }
        ++pos_;  // closing quote
        break;
      }
      text += s[pos_++];
    }
  } else {
    const int start = pos_;
    while (pos_ < s.size() && !isSeparator(s[pos_])) ++pos_;
    // A quote after the first character has no special meaning here: a'b is one token.
    text = s.mid(start, pos_ - start);
  }
  out = text;
  return true;
}

bool DeckTokens::real(double& out) {
  QString tok;
  if (!word(tok)) return false;
  return parseDouble(tok, out);
}

bool DeckTokens::integer(int& out) {
  QString tok;
  if (!word(tok)) return false;
  return parseInt(tok, out);
}

bool DeckTokens::restOfLine(QString& out) {
  if (line_ >= lines_.size()) return false;
  QString rest = lines_[line_].mid(pos_).trimmed();
  ++line_;
  pos_ = 0;
  // Outer quotes alone do not prove a single item: 'a' 'b' also starts and ends with one. A second
  // reader takes one token, and the quotes are removed only if nothing is left over; otherwise the
  // text stays as it stands. The length test keeps out a lone quote.
  if (rest.size() >= 2 && rest.startsWith(QLatin1Char('\'')) && rest.endsWith(QLatin1Char('\''))) {
    DeckTokens one(QStringList{rest});
    QString unquoted;
    if (one.word(unquoted) && one.atEnd()) rest = unquoted;
  }
  out = rest;
  return true;
}

void DeckTokens::skipLine() {
  if (line_ < lines_.size()) {
    ++line_;
    pos_ = 0;
  }
}
