/*
 * Builds a modal form filled from an axis and writes its settings back only after the form is
 * accepted. Most settings live in the widgets themselves and are read by the getters on demand;
 * the two fonts and two colours live in members, since buttons change them through prompts. The
 * static edit ties it together: it constructs the form, runs it and copies getter after getter
 * into the axis. refusalMessage checks the same number texts that the getters read, so the ranges
 * in both places have to agree.
 */
#include "LvEditAxis.h"

#include "LvAxis.h"
#include "LvLineEditDouble.h"
#include "LvPenEdit.h"
#include "NumberFieldCheck.h"
#include "NumberText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The icon is the only place where the form shows the colour, so a slot that changes the colour
// must replace it. The 20 x 14 size is repeated in newTitleColor and newLabelColor.
QPushButton* colorButton(const QColor& color, QWidget* parent) {
  QPushButton* button = new QPushButton(QStringLiteral("Color"), parent);
  button->setIconSize(QSize(20, 14));
  button->setIcon(QIcon(LvModalDialog::colorPixmap(color, 20, 14)));
  return button;
}

// The bit set of two boxes: the first checked gives bit 1, the second bit 2.
int checkedBits(const QCheckBox* first, const QCheckBox* second) {
  // Both boxes checked give 1 | 2 = 3, none gives 0. Callers cast the result straight to
  // LvAxis::Sides or LvAxis::TickDirection, so the order of the arguments decides which flag a box
  // sets.
  return (first->isChecked() ? 1 : 0) | (second->isChecked() ? 2 : 0);
}

}  // namespace

// The axis is read without a null check and its pointer is not kept, so edit has to pass the
// axis's new values on itself. The fonts and colours are copied here because no widget holds them.
LvEditAxis::LvEditAxis(LvAxis* axis, QWidget* parent, const char* name)
    : LvModalDialog(parent, name),
      m_titleFont(axis->titleFont()),
      m_labelFont(axis->labelFont()),
      m_titleColor(axis->titleColor()),
      m_labelColor(axis->labelColor()) {
  setWindowTitle(axis->isHorizontal() ? QStringLiteral("X axis") : QStringLiteral("Y axis"));
  // The title, label and frame groups share these two words: Side1 is the bottom or left side,
  // Side2 the top or right one.
  const QString side1Text =
      axis->isHorizontal() ? QStringLiteral("bottom") : QStringLiteral("left");
  const QString side2Text = axis->isHorizontal() ? QStringLiteral("top") : QStringLiteral("right");

  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  QGroupBox* titleGroup = new QGroupBox(QStringLiteral("title"), this);
  QHBoxLayout* titleLayout = new QHBoxLayout(titleGroup);
  titleField = new QLineEdit(axis->title(), titleGroup);
  titleField->setObjectName(QStringLiteral("titleEdit"));
  titleLayout->addWidget(titleField);
  layout->addWidget(titleGroup);

  QGridLayout* grid = new QGridLayout();
  grid->setSpacing(2);
  layout->addLayout(grid);

  // title options
  QGroupBox* titleOptions = new QGroupBox(QStringLiteral("title options"), this);
  QGridLayout* to = new QGridLayout(titleOptions);
  QPushButton* titleFontButton = new QPushButton(QStringLiteral("Font"), titleOptions);
  titleFontButton->setObjectName(QStringLiteral("titleFontButton"));
  // The colour button is kept in a member because its icon changes later; the font button shows
  // nothing of the chosen font, so a local pointer is enough and its parent owns it.
  titleColorButton = colorButton(m_titleColor, titleOptions);
  titleColorButton->setObjectName(QStringLiteral("titleColorButton"));
  titleSide1 = new QCheckBox(side1Text, titleOptions);
  titleSide2 = new QCheckBox(side2Text, titleOptions);
  // Each side is its own bit, so the title can be on both sides, on one or on neither.
  titleSide1->setChecked(axis->titleSides() & LvAxis::Side1);
  titleSide2->setChecked(axis->titleSides() & LvAxis::Side2);
  to->addWidget(titleFontButton, 0, 0);
  to->addWidget(titleColorButton, 0, 1);
  to->addWidget(titleSide1, 1, 0);
  to->addWidget(titleSide2, 1, 1);
  connect(titleFontButton, &QPushButton::clicked, this, &LvEditAxis::newTitleFont);
  connect(titleColorButton, &QPushButton::clicked, this, &LvEditAxis::newTitleColor);
  grid->addWidget(titleOptions, 0, 0);

  // labels options
  QGroupBox* labelOptions = new QGroupBox(QStringLiteral("labels options"), this);
  QGridLayout* lo = new QGridLayout(labelOptions);
  QPushButton* labelFontButton = new QPushButton(QStringLiteral("Font"), labelOptions);
  labelFontButton->setObjectName(QStringLiteral("labelFontButton"));
  labelColorButton = colorButton(m_labelColor, labelOptions);
  labelColorButton->setObjectName(QStringLiteral("labelColorButton"));
  labelSide1 = new QCheckBox(side1Text, labelOptions);
  labelSide2 = new QCheckBox(side2Text, labelOptions);
  labelSide1->setChecked(axis->labelSides() & LvAxis::Side1);
  labelSide2->setChecked(axis->labelSides() & LvAxis::Side2);
  lo->addWidget(labelFontButton, 0, 0);
  lo->addWidget(labelColorButton, 0, 1);
  lo->addWidget(labelSide1, 1, 0);
  lo->addWidget(labelSide2, 1, 1);
  connect(labelFontButton, &QPushButton::clicked, this, &LvEditAxis::newLabelFont);
  connect(labelColorButton, &QPushButton::clicked, this, &LvEditAxis::newLabelColor);
  grid->addWidget(labelOptions, 0, 1);

  // extrema
  QGroupBox* extrema = new QGroupBox(QStringLiteral("extrema"), this);
  QGridLayout* ex = new QGridLayout(extrema);
  const bool log = axis->isLogarithmic();
  // On a logarithmic axis the tick limits are exponents of ten, while the form shows plain values:
  // a start of -2 appears as 0.01 and an end of 3 as 1000.
  const double lowTick = log ? std::pow(10.0, axis->tickStart()) : axis->tickStart();
  const double highTick = log ? std::pow(10.0, axis->tickEnd()) : axis->tickEnd();
  // Six significant digits are shown, so 0.123456789 appears as 0.123457. The extremaEdited flag
  // tells a caller whether the user typed here or the text is still the one set from the ticks.
  minField = new LvLineEditDouble(QString::number(lowTick, 'g', 6), extrema, "minEdit");
  maxField = new LvLineEditDouble(QString::number(highTick, 'g', 6), extrema, "maxEdit");
  minField->setFixedWidth(100);
  maxField->setFixedWidth(100);
  logCheck = new QCheckBox(QStringLiteral("log axis"), extrema);
  logCheck->setChecked(log);
  ex->addWidget(new QLabel(QStringLiteral("min:"), extrema), 0, 0);
  ex->addWidget(minField, 0, 1);
  ex->addWidget(new QLabel(QStringLiteral("max:"), extrema), 1, 0);
  ex->addWidget(maxField, 1, 1);
  ex->addWidget(logCheck, 2, 0, 1, 2);
  // textEdited is emitted for typing only, not when a program sets the text, so filling the fields
  // does not count as an edit.
  connect(minField, &QLineEdit::textEdited, this, &LvEditAxis::extremumEdited);
  connect(maxField, &QLineEdit::textEdited, this, &LvEditAxis::extremumEdited);
  grid->addWidget(extrema, 0, 2);

  // frame
  QGroupBox* frame = new QGroupBox(QStringLiteral("frame"), this);
  QGridLayout* fr = new QGridLayout(frame);
  framePenField =
      new LvPenEdit(axis->framePen(), QStringLiteral("line options"), frame, "framePen");
  frameSide1 = new QCheckBox(side1Text, frame);
  frameSide2 = new QCheckBox(side2Text, frame);
  frameSide1->setChecked(axis->frameSides() & LvAxis::Side1);
  frameSide2->setChecked(axis->frameSides() & LvAxis::Side2);
  fr->addWidget(framePenField, 0, 0, 1, 2);
  fr->addWidget(frameSide1, 1, 0);
  fr->addWidget(frameSide2, 1, 1);
  grid->addWidget(frame, 1, 0);

  // tick marks
  QGroupBox* ticks = new QGroupBox(QStringLiteral("tick marks"), this);
  QGridLayout* ti = new QGridLayout(ticks);
  tickPenField = new LvPenEdit(axis->tickPen(), QStringLiteral("line options"), ticks, "tickPen");
  tickCountField = new QLineEdit(QString::number(axis->tickCount()), ticks);
  tickCountField->setObjectName(QStringLiteral("tickCountEdit"));
  tickCountField->setFixedWidth(100);
  // The validator still lets unfinished input stand, such as an empty field or a single 1 on the
  // way to 10, so refusalMessage tests the range 2 to 99 again. Change both together.
  tickCountField->setValidator(new QIntValidator(2, 99, tickCountField));
  insideCheck = new QCheckBox(QStringLiteral("inside"), ticks);
  outsideCheck = new QCheckBox(QStringLiteral("outside"), ticks);
  // Inside and outside are separate bits as well; with both set the marks go both ways.
  insideCheck->setChecked(axis->tickDirection() & LvAxis::TicksInside);
  outsideCheck->setChecked(axis->tickDirection() & LvAxis::TicksOutside);
  ti->addWidget(tickPenField, 0, 0, 1, 2);
  ti->addWidget(new QLabel(QStringLiteral("number:"), ticks), 1, 0);
  ti->addWidget(tickCountField, 1, 1);
  ti->addWidget(insideCheck, 2, 0);
  ti->addWidget(outsideCheck, 2, 1);
  grid->addWidget(ticks, 1, 1);

  // grid
  QGroupBox* gridGroup = new QGroupBox(QStringLiteral("grid"), this);
  QGridLayout* gr = new QGridLayout(gridGroup);
  gridPenField =
      new LvPenEdit(axis->gridPen(), QStringLiteral("line options"), gridGroup, "gridPen");
  gridCheck = new QCheckBox(QStringLiteral("draw grid"), gridGroup);
  gridCheck->setChecked(axis->grid());
  gr->addWidget(gridPenField, 0, 0);
  gr->addWidget(gridCheck, 1, 0);
  grid->addWidget(gridGroup, 1, 2);

  // The empty label fills the first two columns of the last row, which leaves the buttons under
  // the third.
  grid->addWidget(new QLabel(QString(), this), 2, 0, 1, 2);
  grid->addWidget(makeButtonRow(), 2, 2);

  // The dialog stays at the size its layout asks for and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Blocks until the dialog closes. On Cancel neither the axis nor *extremaEdited is written, so a
// caller that reads the flag regardless must set it beforehand.
bool LvEditAxis::edit(LvAxis* axis, bool* extremaEdited, QWidget* parent) {
  LvEditAxis dialog(axis, parent);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (accepted) {
    axis->setTitle(dialog.title());
    axis->setTitleSides(dialog.titleSides());
    axis->setTitleFont(dialog.titleFont());
    axis->setTitleColor(dialog.titleColor());
    axis->setLabelSides(dialog.labelSides());
    axis->setLabelFont(dialog.labelFont());
    axis->setLabelColor(dialog.labelColor());
    axis->setFramePen(dialog.framePen());
    axis->setFrameSides(dialog.frameSides());
    axis->setTickPen(dialog.tickPen());
    axis->setTickDirection(dialog.tickDirection());
    axis->setGridPen(dialog.gridPen());
    axis->setGrid(dialog.grid());
    axis->setLogarithmic(dialog.logarithmic());
    axis->setMin(dialog.min());
    axis->setMax(dialog.max());
    axis->setTickCount(dialog.tickCount());
    // The comparison uses what the axis holds after the setters above, not the field texts. With
    // 10 as minimum and 2 as maximum, low keeps the 2, the maximum becomes 10 and the minimum 2;
    // without low the first setter would overwrite the 2. Equal limits are left alone.
    if (axis->min() > axis->max()) {
      const double low = axis->max();
      axis->setMax(axis->min());
      axis->setMin(low);
    }
    // This reports typing only; exchanging the limits above does not set it.
    if (extremaEdited) *extremaEdited = dialog.extremaEdited();
  }
  return accepted;
}

QString LvEditAxis::title() const { return titleField->text(); }
LvAxis::Sides LvEditAxis::titleSides() const {
  return LvAxis::Sides(checkedBits(titleSide1, titleSide2));
}
LvAxis::Sides LvEditAxis::labelSides() const {
  return LvAxis::Sides(checkedBits(labelSide1, labelSide2));
}
QPen LvEditAxis::framePen() const { return framePenField->pen(); }
LvAxis::Sides LvEditAxis::frameSides() const {
  return LvAxis::Sides(checkedBits(frameSide1, frameSide2));
}
QPen LvEditAxis::tickPen() const { return tickPenField->pen(); }
LvAxis::TickDirection LvEditAxis::tickDirection() const {
  // The inside box gives bit 1 and the outside box bit 2, the reverse of how the constructor
  // checks them from the axis.
  return LvAxis::TickDirection(checkedBits(insideCheck, outsideCheck));
}
QPen LvEditAxis::gridPen() const { return gridPenField->pen(); }
bool LvEditAxis::grid() const { return gridCheck->isChecked(); }
bool LvEditAxis::logarithmic() const { return logCheck->isChecked(); }
double LvEditAxis::min() const { return minField->value(); }
double LvEditAxis::max() const { return maxField->value(); }
int LvEditAxis::tickCount() const {
  // n starts at 0 because the outcome of the reading is not looked at here; judging the text is
  // left to refusalMessage.
  int n = 0;
  readIntegerText(tickCountField->text(), n);
  return n;
}

QString LvEditAxis::refusalMessage() const {
  // One check object collects the verdict on every number field, and an empty result means there
  // is nothing to refuse. v and n only receive the values read and are then dropped, since the
  // getters read the texts again. A minimum above the maximum is not tested, because edit
  // exchanges the two.
  NumberFieldCheck check;
  double v = 0;
  int n = 0;
  check.number(QStringLiteral("extrema, min"), minField->text(), v);
  check.number(QStringLiteral("extrema, max"), maxField->text(), v);
  // These bounds repeat those of the field's validator in the constructor.
  check.wholeNumber(QStringLiteral("tick marks, number"), tickCountField->text(), 2, 99, n);
  framePenField->checkWidth(check, QStringLiteral("frame, line width"));
  tickPenField->checkWidth(check, QStringLiteral("tick marks, line width"));
  gridPenField->checkWidth(check, QStringLiteral("grid, line width"));
  return check.ok() ? QString() : check.message();
}

void LvEditAxis::newTitleColor() {
  const QColor c = LvPrompt::instance()->color(m_titleColor, this);
  // An invalid colour means no choice was made, so member and icon both stay. Otherwise they
  // change together, or the button would show a colour that titleColor() does not return.
  if (c.isValid()) {
    m_titleColor = c;
    titleColorButton->setIcon(QIcon(colorPixmap(c, 20, 14)));
  }
}

void LvEditAxis::newLabelColor() {
  const QColor c = LvPrompt::instance()->color(m_labelColor, this);
  // Same rule as for the title colour: member and icon change together or not at all.
  if (c.isValid()) {
    m_labelColor = c;
    labelColorButton->setIcon(QIcon(colorPixmap(c, 20, 14)));
  }
}

void LvEditAxis::newTitleFont() {
  // The prompt works on a copy, so the member keeps its font unless the prompt returns true,
  // whatever was written to f meanwhile.
  QFont f = m_titleFont;
  if (LvPrompt::instance()->font(&f, this)) m_titleFont = f;
}

void LvEditAxis::newLabelFont() {
  QFont f = m_labelFont;
  // The new font reaches the axis only through labelFont() in edit, after the form is accepted.
  if (LvPrompt::instance()->font(&f, this)) m_labelFont = f;
}

// Nothing clears the flag again, so typing a change and then restoring the old text still counts
// as edited.
void LvEditAxis::extremumEdited() { m_extremaEdited = true; }
