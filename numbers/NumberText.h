// Numbers as the user types them into any field of the application and of the
// plot library, and the strict C-notation reading beneath them. A decimal
// comma ("1,5") is read as a decimal point (1.5); a text with both a comma and
// a point, or more than one comma ("1,000.5", "1,000,000"), is not a number,
// so a comma can never silently move the decimal point (1,5 read as 15).
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QValidator>

// Strict reading of a whole token in C notation (digits, one point, an
// exponent; no blanks, no inf, nan or hex); false when it is not a number.
bool parseDouble(QStringView s, double& out);
bool parseFloat(QStringView s, float& out);
bool parseInt(QStringView s, int& out);

// The text with a lone decimal comma turned into a point, trimmed; other
// texts trimmed only.
QString normalizedNumberText(const QString& text);
// The text read as a real number (C notation after normalizedNumberText):
// false for an empty text and for anything that is not a number.
bool readNumberText(const QString& text, double& value);
// The text read as a whole number (no point, no comma, no exponent); false
// otherwise.
bool readIntegerText(const QString& text, int& value);
// readNumberText, 0 when the text is not a number.
double numberTextValue(const QString& text);

// The locale of the spin boxes and of Qt's own validators: C notation (a
// point, an optional exponent) without group separators, so that "1,000" or
// "1,5" is never read as 1000 or 15.
QLocale numberLocale();

// Validator of the number fields: lets through what can become a number as
// it is typed (digits, signs, a point or a comma, an exponent, blanks) and
// refuses letters and other characters. It changes nothing the user types:
// whether the text is a usable number is decided when the dialog is
// confirmed, where the user is told.
class NumberFieldValidator : public QValidator {
  Q_OBJECT
 public:
  explicit NumberFieldValidator(QObject* parent = nullptr) : QValidator(parent) {}
  State validate(QString& input, int& pos) const override;
};
