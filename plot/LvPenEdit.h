#pragma once
// A small form that edits a QPen: width, colour and line style, inside a titled group box.

#include <QColor>
#include <QPen>
#include <QWidget>

class NumberFieldCheck;
class QComboBox;
class QLineEdit;
class QPushButton;

class LvPenEdit : public QWidget {
  Q_OBJECT
 public:
  LvPenEdit(const QPen& pen, const QString& title, QWidget* parent = nullptr,
            const char* name = nullptr);

  // A pen of the current colour, the width field read as an integer and the chosen style.
  QPen pen() const;
  // Checks the width field (a whole number from 0 to 99) into check, naming it
  // with label ("frame, line width").
  void checkWidth(NumberFieldCheck& check, const QString& label) const;

  QLineEdit* widthEdit() const { return widthField; }
  QPushButton* colorButton() const { return colorBtn; }
  QComboBox* styleBox() const { return styleCombo; }

 private slots:
  void newColor();

 private:
  QColor color;
  QLineEdit* widthField;
  QPushButton* colorBtn;
  QComboBox* styleCombo;
};
