/*
 * Shows a pen as three controls and builds a new pen from them on request. Width and style live
 * only in their widgets, while the colour is kept in a member because its button merely shows a
 * pixmap. newColor changes that member through LvPrompt, and pen() combines all three. checkWidth
 * lets the owner report a bad width before taking the pen.
 */
#include "LvPenEdit.h"

#include "NumberFieldCheck.h"
#include "NumberText.h"

#include "LvPrompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QIcon lineStyleIcon(Qt::PenStyle style) {
  QPixmap pixmap(48, 16);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // A line drawn without a pen would leave the icon blank, so this style gets a grey frame
  // instead.
  if (style == Qt::NoPen) {
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    painter.drawRect(0, 0, 47, 15);
  } else {
    painter.setPen(QPen(Qt::black, 2, style));
    painter.drawLine(2, 8, 46, 8);
  }
  // Painting must be finished before the pixmap is copied into the icon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

LvPenEdit::LvPenEdit(const QPen& pen, const QString& title, QWidget* parent, const char* name)
    : QWidget(parent), color(pen.color()) {
  if (name) setObjectName(QString::fromLatin1(name));
  QVBoxLayout* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->setSpacing(2);
  QGroupBox* group = new QGroupBox(title, this);
  outer->addWidget(group);
  QHBoxLayout* row = new QHBoxLayout(group);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);

  row->addWidget(new QLabel(QStringLiteral("Width:"), group));
  widthField = new QLineEdit(QString::number(pen.width()), group);
  widthField->setObjectName(QStringLiteral("penWidth"));
  widthField->setFixedWidth(30);
  // The validator limits typing but still lets the field be empty, which is why checkWidth exists
  // as well.
  widthField->setValidator(new QIntValidator(0, 99, widthField));
  widthField->setToolTip(QStringLiteral("line width"));
  row->addWidget(widthField);

  colorBtn = new QPushButton(group);
  colorBtn->setObjectName(QStringLiteral("penColor"));
  colorBtn->setIconSize(QSize(66, 20));
  colorBtn->setIcon(QIcon(LvModalDialog::colorPixmap(color, 66, 20)));
  row->addWidget(colorBtn);
  connect(colorBtn, &QPushButton::clicked, this, &LvPenEdit::newColor);

  styleCombo = new QComboBox(group);
  styleCombo->setObjectName(QStringLiteral("penStyle"));
  styleCombo->setIconSize(QSize(48, 16));
  // In the order of the Qt::PenStyle values 0 to 5, so a combo index is the style itself; pen()
  // casts it back.
  const Qt::PenStyle styles[6] = {Qt::NoPen,   Qt::SolidLine,   Qt::DashLine,
                                  Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  for (Qt::PenStyle s : styles) styleCombo->addItem(lineStyleIcon(s), QString());
  const int current = static_cast<int>(pen.style());
  // A style outside the list, such as Qt::CustomDashLine, selects entry 0, no line.
  styleCombo->setCurrentIndex(current >= 0 && current <= 5 ? current : 0);
  row->addWidget(styleCombo);
}

// Built afresh, so cap and join are Qt's defaults, not those of the pen passed to the constructor.
QPen LvPenEdit::pen() const {
  int width = 0;
  readIntegerText(widthField->text(), width);
  return QPen(QBrush(color), width, static_cast<Qt::PenStyle>(styleCombo->currentIndex()));
}

void LvPenEdit::checkWidth(NumberFieldCheck& check, const QString& label) const {
  // The parsed number is dropped; only what check records matters here.
  int width = 0;
  check.wholeNumber(label, widthField->text(), 0, 99, width);
}

void LvPenEdit::newColor() {
  const QColor chosen = LvPrompt::instance()->color(color, this);
  // A cancelled chooser returns an invalid colour, which must not replace the current one.
  if (chosen.isValid()) {
    color = chosen;
    colorBtn->setIcon(QIcon(LvModalDialog::colorPixmap(color, 66, 20)));
  }
}
