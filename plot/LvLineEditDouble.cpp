/*
 * Filters typed keys by building the text a key would produce and letting the base class handle
 * the key only if that text passes the scan. Unfinished numbers such as "-" or "1e" pass, so
 * value() still checks the conversion.
 */
#include "LvLineEditDouble.h"

#include <QKeyEvent>

LvLineEditDouble::LvLineEditDouble(QWidget* parent, const char* name) : QLineEdit(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

LvLineEditDouble::LvLineEditDouble(const QString& text, QWidget* parent, const char* name)
    : QLineEdit(text, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
}

// One left-to-right scan where the flags record what has been seen. In "-2e-3" the first sign sets
// mantissaSign, the digit permits the "e", and the second sign is accepted because it directly
// follows that mark.
bool LvLineEditDouble::acceptable(const QString& text) {
  bool mantissaSign = false, mantissaDigit = false, point = false;
  bool exponentMark = false, exponentSign = false, exponentDigit = false;
  for (QChar c : text) {
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
      if (mantissaSign || mantissaDigit) {
        if (!exponentMark || exponentSign || exponentDigit) return false;
        exponentSign = true;
      } else {
        mantissaSign = true;
      }
    } else if (c == QLatin1Char('.')) {
      if (point || exponentMark) return false;
      point = true;
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      if (exponentMark)
        exponentDigit = true;
      else
        mantissaDigit = true;
    } else if (c == QLatin1Char('E') || c == QLatin1Char('e')) {
      // An exponent needs a digit before it, so "e5" and ".e5" are refused while "5.e" passes.
      if (exponentMark || !mantissaDigit) return false;
      exponentMark = true;
    } else {
      return false;
    }
  }
  return true;
}

double LvLineEditDouble::value() const {
  bool ok = false;
  const double v = text().toDouble(&ok);
  return ok ? v : 0.0;
}

void LvLineEditDouble::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Control keys, arrows, backspace and delete pass unchecked.
  if (typed.isEmpty() || typed.at(0).unicode() <= 31 || typed.at(0).unicode() == 127) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QString candidate = text();
  // Typing replaces a selection, so the candidate must drop the selected text first: with "1.5"
  // fully selected, typing "." is allowed.
  if (hasSelectedText()) {
    const int start = selectionStart();
    candidate.replace(start, selectedText().length(), typed);
  } else {
    candidate.insert(cursorPosition(), typed);
  }
  if (acceptable(candidate))
    QLineEdit::keyPressEvent(event);
  else
    event->ignore();
}
