/*
 * Asks for a picture size through two spin boxes held between kMinimum and kMaximum. The
 * constructor copies the plot's size, and usePlotSize() writes that copy into the boxes, once at
 * the start and again on the button; size() reads what the boxes hold.
 */
#include "LvExportDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

LvExportDialog::LvExportDialog(const QSize& size, QWidget* parent)
    : LvModalDialog(parent), plotSize(size) {
  setWindowTitle(QStringLiteral("Export size"));
  QVBoxLayout* layout = new QVBoxLayout(this);
  QGridLayout* grid = new QGridLayout();
  layout->addLayout(grid);
  widthField = new QSpinBox(this);
  heightField = new QSpinBox(this);
  widthField->setObjectName(QStringLiteral("widthEdit"));
  heightField->setObjectName(QStringLiteral("heightEdit"));
  // The range has to be set before the first value: a new QSpinBox stops at 99 and would cut a
  // width of 640 to that.
  for (QSpinBox* b : {widthField, heightField}) {
    b->setRange(kMinimum, kMaximum);
    b->setSuffix(QStringLiteral(" px"));
  }
  grid->addWidget(new QLabel(QStringLiteral("Width"), this), 0, 0);
  grid->addWidget(widthField, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Height"), this), 1, 0);
  grid->addWidget(heightField, 1, 1);
  QPushButton* reset = new QPushButton(QStringLiteral("Plot size"), this);
  reset->setObjectName(QStringLiteral("plotSizeButton"));
  connect(reset, &QPushButton::clicked, this, &LvExportDialog::usePlotSize);
  layout->addWidget(reset);
  layout->addWidget(makeButtonRow());
  usePlotSize();
}

QSize LvExportDialog::size() const { return QSize(widthField->value(), heightField->value()); }

void LvExportDialog::usePlotSize() {
  // A plot of 30 x 25000 pixels gives 50 x 20000.
  widthField->setValue(std::clamp(plotSize.width(), kMinimum, kMaximum));
  heightField->setValue(std::clamp(plotSize.height(), kMinimum, kMaximum));
}
