#pragma once
// A line edit for a floating-point number: it refuses every keystroke after which
// the text could no longer become a number (digits, one sign, one point, one
// exponent mark E or e with its own sign and digits).

#include <QLineEdit>

class LvLineEditDouble : public QLineEdit {
  Q_OBJECT
 public:
  explicit LvLineEditDouble(QWidget* parent = nullptr, const char* name = nullptr);
  LvLineEditDouble(const QString& text, QWidget* parent = nullptr, const char* name = nullptr);

  // True when every character of text may stand where it stands in a number
  // being typed (the test applied to each keystroke).
  static bool acceptable(const QString& text);

  // The text as a double; 0 when it does not read as a number.
  double value() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
