/*
 * Reads the number fields of a dialog one after another and keeps a list of those it refuses. A
 * reader parses into a local variable, then either stores it in the caller's value or hands label,
 * text and permitted range to refuse. The list only grows, so one object serves one confirmation;
 * message turns it into text.
 */
#include "NumberFieldCheck.h"

#include <QStringList>

#include "NumberText.h"

// Returns false so that a reader can record the refusal and leave in one statement, before the
// caller's value is written.
bool NumberFieldCheck::refuse(const QString& label, const QString& text, const QString& allowed) {
  refused_.append({label, text, allowed});
  return false;
}

bool NumberFieldCheck::number(const QString& label, const QString& text, double& value) {
  double v = 0;
  if (!readNumberText(text, v)) return refuse(label, text, QStringLiteral("a number"));
  value = v;
  return true;
}

bool NumberFieldCheck::notNegative(const QString& label, const QString& text, double& value) {
  double v = 0;
  if (!readNumberText(text, v) || v < 0)
    return refuse(label, text, QStringLiteral("a number of 0 or more"));
  value = v;
  return true;
}

bool NumberFieldCheck::wholeNumber(const QString& label, const QString& text, int low, int high,
                                   int& value) {
  int v = 0;
  // Both limits belong to the range. "1,5" already fails in readIntegerText, whatever the limits.
  if (!readIntegerText(text, v) || v < low || v > high)
    return refuse(label, text, QStringLiteral("a whole number from %1 to %2").arg(low).arg(high));
  value = v;
  return true;
}

QString NumberFieldCheck::message() const {
  QStringList lines;
  lines << QStringLiteral("These values cannot be used:");
  for (const Refusal& r : refused_) {
    // Blanks alone show as empty; other text is quoted untrimmed.
    const QString shown = r.text.trimmed().isEmpty() ? QStringLiteral("\"\" (empty)")
                                                     : QLatin1Char('"') + r.text + QLatin1Char('"');
    lines << r.label + QStringLiteral(": ") + shown + QStringLiteral("; allowed: ") + r.allowed;
  }
  lines << QString()
        << QStringLiteral(
               "A decimal comma is read as a decimal point (1,5 is 1.5); a number is "
               "written without thousands separators.")
        << QStringLiteral("Nothing was changed.");
  return lines.join(QLatin1Char('\n'));
}
