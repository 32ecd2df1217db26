#pragma once
// The legend's position, frame pen and font, and whether the axes take its colour and font.

#include "LvGraph.h"
#include "LvPrompt.h"

#include <QFont>
#include <QPen>

class LvPenEdit;
class QCheckBox;
class QPushButton;
class QRadioButton;

class LvEditLegend : public LvModalDialog {
  Q_OBJECT
 public:
  LvEditLegend(LvLegend::Position position, const QFont& font, const QPen& framePen,
               QWidget* parent = nullptr, const char* name = nullptr);

  // The checked position (Outside Right when none is checked).
  LvLegend::Position position() const;
  QPen framePen() const;
  QFont font() const { return legendFont; }
  // "Apply color and font to axes".
  bool applyToAxes() const;

  QRadioButton* positionButton(int i) const { return (i >= 0 && i < 5) ? positions[i] : nullptr; }
  LvPenEdit* framePenEdit() const { return penEdit; }
  QPushButton* fontButton() const { return fontBtn; }
  QCheckBox* applyBox() const { return applyCheck; }

 protected:
  QString refusalMessage() const override;

 private slots:
  void newFont();

 private:
  QFont legendFont;
  QRadioButton* positions[5];
  LvPenEdit* penEdit;
  QPushButton* fontBtn;
  QCheckBox* applyCheck;
};
