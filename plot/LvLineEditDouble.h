#pragma once
// A line edit for a floating-point number. It lets through what can become a
// number as it is typed (digits, signs, a point or a decimal comma, an
// exponent) and refuses letters; it never drops a comma or a point, so what
// the field shows is what is read. Whether the text is a number is decided by
// the dialog when it is confirmed (NumberFieldCheck), where the user is told.

#include <QLineEdit>

class LvLineEditDouble : public QLineEdit {
  Q_OBJECT
 public:
  explicit LvLineEditDouble(QWidget* parent = nullptr, const char* name = nullptr);
  LvLineEditDouble(const QString& text, QWidget* parent = nullptr, const char* name = nullptr);

  // The text read as typed numbers are read ("1,5" is 1.5); 0 when it is not
  // a number.
  double value() const;
};
