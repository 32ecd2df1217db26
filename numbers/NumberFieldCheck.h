// The number fields of a dialog, read when the dialog is confirmed: every
// field whose text is not the number it may hold is listed, so that one
// message names them all and the dialog stays open.
//
//   NumberFieldCheck check;
//   double low = 0;
//   check.number(QStringLiteral("min"), minText, low);
//   if (!check.ok()) warn(check.message());
#pragma once

#include <QList>
#include <QString>

class NumberFieldCheck {
 public:
  // Any real number; true and value set when the text is one.
  bool number(const QString& label, const QString& text, double& value);
  // A real number of 0 or more.
  bool notNegative(const QString& label, const QString& text, double& value);
  // A whole number from low to high.
  bool wholeNumber(const QString& label, const QString& text, int low, int high, int& value);

  bool ok() const { return refused_.isEmpty(); }
  // One message for all refusals, in the order they were found:
  //   "These values cannot be used:\n"
  //   "min: \"1,000.5\"; allowed: a number\n"
  //   "\nA decimal comma is read as a decimal point (1,5 is 1.5); a number is written
  //    without thousands separators.\nNothing was changed."
  QString message() const;

 private:
  struct Refusal {
    QString label, text, allowed;
  };
  QList<Refusal> refused_;
  bool refuse(const QString& label, const QString& text, const QString& allowed);
};
