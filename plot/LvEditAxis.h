#pragma once
// The form that edits one axis: title, title and label options, extrema, frame,
// tick marks and grid.

#include "LvAxis.h"
#include "LvPrompt.h"

#include <QColor>
#include <QFont>
#include <QPen>

class LvLineEditDouble;
class LvPenEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;

class LvEditAxis : public LvModalDialog {
  Q_OBJECT
 public:
  explicit LvEditAxis(LvAxis* axis, QWidget* parent = nullptr, const char* name = nullptr);

  // Opens the dialog on the axis; on OK the axis takes every result (min and max
  // exchanged when min > max) and *extremaEdited (when given) tells whether the
  // text of the minimum or the maximum was changed. False on Cancel.
  static bool edit(LvAxis* axis, bool* extremaEdited = nullptr, QWidget* parent = nullptr);

  QString title() const;
  LvAxis::Sides titleSides() const;
  QFont titleFont() const { return m_titleFont; }
  QColor titleColor() const { return m_titleColor; }
  LvAxis::Sides labelSides() const;
  QFont labelFont() const { return m_labelFont; }
  QColor labelColor() const { return m_labelColor; }
  QPen framePen() const;
  LvAxis::Sides frameSides() const;
  QPen tickPen() const;
  LvAxis::TickDirection tickDirection() const;
  QPen gridPen() const;
  bool grid() const;
  bool logarithmic() const;
  double min() const;
  double max() const;
  int tickCount() const;
  bool extremaEdited() const { return m_extremaEdited; }

  QLineEdit* titleEdit() const { return titleField; }
  LvLineEditDouble* minEdit() const { return minField; }
  LvLineEditDouble* maxEdit() const { return maxField; }
  QLineEdit* tickCountEdit() const { return tickCountField; }
  QCheckBox* logBox() const { return logCheck; }
  QCheckBox* gridBox() const { return gridCheck; }
  // The side boxes of the "title options", "labels options" and "frame" groups (side 1 or 2).
  QCheckBox* titleSideBox(int side) const { return side == 2 ? titleSide2 : titleSide1; }
  QCheckBox* labelSideBox(int side) const { return side == 2 ? labelSide2 : labelSide1; }
  QCheckBox* frameSideBox(int side) const { return side == 2 ? frameSide2 : frameSide1; }
  QCheckBox* insideBox() const { return insideCheck; }
  QCheckBox* outsideBox() const { return outsideCheck; }
  LvPenEdit* framePenEdit() const { return framePenField; }
  LvPenEdit* tickPenEdit() const { return tickPenField; }
  LvPenEdit* gridPenEdit() const { return gridPenField; }

 protected:
  QString refusalMessage() const override;

 private slots:
  void newTitleColor();
  void newLabelColor();
  void newTitleFont();
  void newLabelFont();
  void extremumEdited();

 private:
  QFont m_titleFont, m_labelFont;
  QColor m_titleColor, m_labelColor;
  bool m_extremaEdited = false;
  QLineEdit* titleField;
  QPushButton* titleColorButton;
  QPushButton* labelColorButton;
  QCheckBox *titleSide1, *titleSide2, *labelSide1, *labelSide2, *frameSide1, *frameSide2;
  LvLineEditDouble* minField;
  LvLineEditDouble* maxField;
  QCheckBox* logCheck;
  LvPenEdit* framePenField;
  LvPenEdit* tickPenField;
  QLineEdit* tickCountField;
  QCheckBox* insideCheck;
  QCheckBox* outsideCheck;
  LvPenEdit* gridPenField;
  QCheckBox* gridCheck;
};
