/*
 * Builds a modal form for a legend's position, frame pen and font, and reports what was entered.
 * The constructor creates the widgets and the accessors read them directly, so the widgets hold
 * most of the state. The font is the exception: no field shows it, so legendFont keeps it and
 * newFont() replaces it.
 */
#include "LvEditLegend.h"

#include "NumberFieldCheck.h"

#include "LvPenEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

LvEditLegend::LvEditLegend(LvLegend::Position position, const QFont& font, const QPen& pen,
                           QWidget* parent, const char* name)
    : LvModalDialog(parent, name), legendFont(font) {
  setWindowTitle(QStringLiteral("Legend"));
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  QGroupBox* group = new QGroupBox(QStringLiteral("Legend Position"), this);
  QVBoxLayout* groupLayout = new QVBoxLayout(group);
  QButtonGroup* buttons = new QButtonGroup(group);
  const char* labels[5] = {"None", "Inside Left", "Inside Right", "Outside Right",
                           "Inside, Hiding the Least Data"};
  for (int i = 0; i < 5; ++i) {
    positions[i] = new QRadioButton(QString::fromLatin1(labels[i]), group);
    buttons->addButton(positions[i], i);
    groupLayout->addWidget(positions[i]);
  }
  // A position outside None..InsideBest leaves the buttons unchecked, and position() then returns
  // OutsideRight. The cast turns the enumerator into an index, so enumerators, labels and buttons
  // must keep the same order.
  if (position >= LvLegend::None && position <= LvLegend::InsideBest)
    positions[static_cast<int>(position)]->setChecked(true);
  layout->addWidget(group);

  penEdit = new LvPenEdit(pen, QStringLiteral("Legend frame line"), this);
  layout->addWidget(penEdit);

  fontBtn = new QPushButton(QStringLiteral("Font"), this);
  fontBtn->setObjectName(QStringLiteral("fontButton"));
  connect(fontBtn, &QPushButton::clicked, this, &LvEditLegend::newFont);
  layout->addWidget(fontBtn);

  applyCheck = new QCheckBox(QStringLiteral("Apply color and font to axes"), this);
  layout->addWidget(applyCheck);

  layout->addWidget(makeButtonRow());
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

LvLegend::Position LvEditLegend::position() const {
  for (int i = 0; i < 5; ++i)
    if (positions[i]->isChecked()) return LvLegend::Position(i);
  return LvLegend::OutsideRight;
}

QPen LvEditLegend::framePen() const { return penEdit->pen(); }

QString LvEditLegend::refusalMessage() const {
  // The pen's width is the one field checked here; an empty string stands for valid input.
  NumberFieldCheck check;
  penEdit->checkWidth(check, QStringLiteral("Legend frame line, width"));
  return check.ok() ? QString() : check.message();
}

bool LvEditLegend::applyToAxes() const { return applyCheck->isChecked(); }

void LvEditLegend::newFont() {
  // The prompt edits a copy, so legendFont changes only when it returns true.
  QFont f = legendFont;
  if (LvPrompt::instance()->font(&f, this)) legendFont = f;
}
