#pragma once
// The form that edits a data set's legend name, line pen and symbol.

#include "LvPrompt.h"

#include <QColor>
#include <QPen>

class LvDataSet;
class LvPenEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

class LvEditDataSet : public LvModalDialog {
  Q_OBJECT
 public:
  explicit LvEditDataSet(LvDataSet* dataSet, QWidget* parent = nullptr, const char* name = nullptr);

  // Opens the dialog on the data set; on OK the data set takes name, line pen,
  // symbol kind, symbol colour and symbol size. True when accepted.
  static bool edit(LvDataSet* dataSet, QWidget* parent = nullptr);

  QString name() const;
  QPen linePen() const;
  int symbolKind() const;
  QColor symbolColor() const { return m_symbolColor; }
  // The size field as a double; 0 when it is not a number.
  double symbolSize() const;

  // The twelve symbol icons of the combo box, kinds 0..11, 16 x 16 pixels.
  static QIcon symbolIcon(int kind);

  QLineEdit* nameEdit() const { return nameField; }
  LvPenEdit* linePenEdit() const { return penField; }
  QComboBox* symbolBox() const { return symbolCombo; }
  QPushButton* symbolColorButton() const { return colorButton; }
  QLineEdit* symbolSizeEdit() const { return sizeField; }

 protected:
  QString refusalMessage() const override;

 private slots:
  void newSymbolColor();

 private:
  QColor m_symbolColor;
  QLineEdit* nameField;
  LvPenEdit* penField;
  QComboBox* symbolCombo;
  QPushButton* colorButton;
  QLineEdit* sizeField;
};
