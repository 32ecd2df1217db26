/*
 * Turns typed text into numbers through one shared normalization, so the validator and the readers
 * agree on what counts as a number.
 */
#include "NumberText.h"

#include "DeckText.h"

QString normalizedNumberText(const QString& text) {
  QString t = text.trimmed();
  // "1,5" becomes "1.5"; "1,000.5" keeps its comma, which readNumberText then refuses.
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
    // A character outside Latin-1 becomes 0 here, so it is refused like a letter.
    const char ch = c.toLatin1();
    const bool allowed = (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '+' ||
                         ch == '-' || ch == 'e' || ch == 'E' || ch == ' ';
    if (!allowed) return Invalid;
  }
  double v = 0;
  // Unfinished text such as "1e" or an empty field is Intermediate, so typing can go on.
  return readNumberText(input, v) ? Acceptable : Intermediate;
}
