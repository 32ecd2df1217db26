/*
 * Lets the user change a data set's legend name, line pen and symbol through a modal form. The
 * constructor fills the widgets from the data set, the getters read them back, and edit copies the
 * results only after acceptance; the points are never touched. The symbol list shows icons painted
 * by the data set's own drawing code, so they look like the plot.
 */
#include "LvEditDataSet.h"

#include "LvDataSet.h"
#include "LvPenEdit.h"
#include "NumberFieldCheck.h"
#include "NumberText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

LvEditDataSet::LvEditDataSet(LvDataSet* dataSet, QWidget* parent, const char* name)
    : LvModalDialog(parent, name), m_symbolColor(dataSet->symbolPen().color()) {
  setWindowTitle(QStringLiteral("Data set"));
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  QWidget* nameRow = new QWidget(this);
  QHBoxLayout* nameLayout = new QHBoxLayout(nameRow);
  nameLayout->setContentsMargins(2, 2, 2, 2);
  nameLayout->addWidget(new QLabel(QStringLiteral("Legend"), nameRow));
  // Uses name() and not displayName(), which would put the "*" of a modified data set into the
  // editable text.
  nameField = new QLineEdit(dataSet->name(), nameRow);
  nameField->setObjectName(QStringLiteral("nameEdit"));
  nameLayout->addWidget(nameField);
  layout->addWidget(nameRow);

  penField = new LvPenEdit(dataSet->linePen(), QStringLiteral("line options"), this, "linePen");
  layout->addWidget(penField);

  QGroupBox* symbols = new QGroupBox(QStringLiteral("symbol options"), this);
  QHBoxLayout* symbolLayout = new QHBoxLayout(symbols);
  symbolCombo = new QComboBox(symbols);
  symbolCombo->setObjectName(QStringLiteral("symbolKind"));
  symbolCombo->setIconSize(QSize(16, 16));
  // Items are added in the order of LvDataSet::SymbolKind, 0 to 11, so an item's index is its
  // kind; symbolKind() depends on that.
  for (int kind = 0; kind <= 11; ++kind) symbolCombo->addItem(symbolIcon(kind), QString());
  const int kind = dataSet->symbolKind();
  // A kind outside the list selects entry 0, no symbol.
  symbolCombo->setCurrentIndex(kind >= 0 && kind <= 11 ? kind : 0);
  symbolLayout->addWidget(symbolCombo);

  colorButton = new QPushButton(symbols);
  colorButton->setObjectName(QStringLiteral("symbolColor"));
  colorButton->setIconSize(QSize(60, 20));
  colorButton->setIcon(QIcon(colorPixmap(m_symbolColor, 60, 20)));
  connect(colorButton, &QPushButton::clicked, this, &LvEditDataSet::newSymbolColor);
  symbolLayout->addWidget(colorButton);

  sizeField = new QLineEdit(QString::number(dataSet->symbolSize(), 'g', 6), symbols);
  sizeField->setValidator(new NumberFieldValidator(sizeField));
  sizeField->setObjectName(QStringLiteral("symbolSize"));
  sizeField->setFixedWidth(60);
  sizeField->setToolTip(QStringLiteral("symbol size can be floating point value"));
  symbolLayout->addWidget(sizeField);
  layout->addWidget(symbols);

  layout->addWidget(makeButtonRow());
}

bool LvEditDataSet::edit(LvDataSet* dataSet, QWidget* parent) {
  LvEditDataSet dialog(dataSet, parent);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (accepted) {
    dataSet->setName(dialog.name());
    dataSet->setLinePen(dialog.linePen());
    dataSet->setSymbolKind(dialog.symbolKind());
    // The form edits only the colour of the symbol pen, so the present pen is copied first to keep
    // its width and style.
    QPen symbolPen = dataSet->symbolPen();
    symbolPen.setColor(dialog.symbolColor());
    dataSet->setSymbolPen(symbolPen);
    dataSet->setSymbolSize(dialog.symbolSize());
  }
  return accepted;
}

QString LvEditDataSet::name() const { return nameField->text(); }
QPen LvEditDataSet::linePen() const { return penField->pen(); }
int LvEditDataSet::symbolKind() const { return symbolCombo->currentIndex(); }

double LvEditDataSet::symbolSize() const { return numberTextValue(sizeField->text()); }

QString LvEditDataSet::refusalMessage() const {
  NumberFieldCheck check;
  double size = 0;
  penField->checkWidth(check, QStringLiteral("line options, width"));
  // A size of 0 passes; only the sign and the number itself are in question.
  check.notNegative(QStringLiteral("symbol size"), sizeField->text(), size);
  return check.ok() ? QString() : check.message();
}

QIcon LvEditDataSet::symbolIcon(int kind) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // drawSymbols gives a dot for kind 0, which would look like a real symbol, so an empty grey
  // frame stands for it. With a pen of width 1 the rectangle covers pixels 0 to 15, the whole icon
  // edge.
  if (kind == 0) {
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    painter.drawRect(0, 0, 15, 15);
  } else {
    // Half-width l = size / 20 x scale: 6 pixels fills most of the icon.
    LvDataSet sample(QString(), QPen(), kind, 20.0, QPen(Qt::black, 1));
    // Around the centre 8 a half-width of 20 / 20 x 6 = 6 reaches from 2 to 14, inside the 16
    // pixels.
    QPolygon centre;
    centre << QPoint(8, 8);
    sample.drawSymbols(&painter, centre, 1, 6.0);
  }
  // Painting has to end before the pixmap is handed to the icon.
  painter.end();
  return QIcon(pixmap);
}

void LvEditDataSet::newSymbolColor() {
  const QColor c = LvPrompt::instance()->color(m_symbolColor, this);
  // An invalid colour leaves both the member and the button's icon unchanged.
  if (c.isValid()) {
    m_symbolColor = c;
    colorButton->setIcon(QIcon(colorPixmap(c, 60, 20)));
  }
}
