/*
 * Lets the user pick a smoothing or fit, its order and where the curve is evaluated, and shows the
 * outcome while the choices change. A change to a button, the order text or a check box calls
 * refresh(), which adapts the order's caption and asks the preview function for a text. That
 * function comes from the caller through setPreview(), so the form itself computes no fit. The
 * accessors read the widgets directly, and refusalMessage() checks the order.
 */
#include "LvFitDialog.h"

#include "NumberFieldCheck.h"
#include "NumberText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

LvFitDialog::LvFitDialog(bool spots, QWidget* parent, const char* name)
    : LvModalDialog(parent, name), hasSpots(spots) {
  setWindowTitle(QStringLiteral("Fit"));
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  QGroupBox* typeGroup = new QGroupBox(QStringLiteral("fit type"), this);
  QVBoxLayout* typeLayout = new QVBoxLayout(typeGroup);
  QButtonGroup* buttons = new QButtonGroup(typeGroup);
  boxcar = new QRadioButton(QStringLiteral("Boxcar average"), typeGroup);
  polynomial = new QRadioButton(QStringLiteral("Polynomial"), typeGroup);
  spline = new QRadioButton(QStringLiteral("Spline"), typeGroup);
  for (QRadioButton* b : {boxcar, polynomial, spline}) {
    buttons->addButton(b);
    typeLayout->addWidget(b);
  }
  polynomial->setChecked(true);
  layout->addWidget(typeGroup);
  // clicked reacts to the user or to click(), not to setChecked(), so choosing a method in code
  // leaves the enabled state of the check boxes as it is.
  connect(boxcar, &QRadioButton::clicked, this, &LvFitDialog::disablePolate);
  connect(spline, &QRadioButton::clicked, this, &LvFitDialog::disablePolate);
  connect(polynomial, &QRadioButton::clicked, this, &LvFitDialog::enablePolate);

  QWidget* orderRow = new QWidget(this);
  QHBoxLayout* orderLayout = new QHBoxLayout(orderRow);
  orderLayout->setContentsMargins(5, 5, 5, 5);
  orderCaption = new QLabel(orderRow);
  orderCaption->setObjectName(QStringLiteral("orderLabel"));
  orderLayout->addWidget(orderCaption);
  orderField = new QLineEdit(orderRow);
  orderField->setObjectName(QStringLiteral("orderEdit"));
  // The validator still lets unfinished text stand, such as an empty field, so refusalMessage()
  // checks again and refresh() has to cope with it.
  orderField->setValidator(new QIntValidator(0, 20, orderField));
  orderLayout->addWidget(orderField);
  layout->addWidget(orderRow);

  interpolateCheck = new QCheckBox(QStringLiteral("Interpolate between markers"), this);
  extrapolateCheck = new QCheckBox(QStringLiteral("Extrapolate to whole dataset range"), this);
  // Without spots the fit takes the x range shown: it can still be
  // extrapolated to the whole data set.
  interpolateCheck->setEnabled(hasSpots);
  extrapolateCheck->setEnabled(true);
  layout->addWidget(interpolateCheck);
  layout->addWidget(extrapolateCheck);

  result = new QLabel(this);
  result->setObjectName(QStringLiteral("resultLabel"));
  result->setTextInteractionFlags(Qt::TextSelectableByMouse);
  result->setWordWrap(true);
  layout->addWidget(result);

  layout->addStretch(1);
  layout->addWidget(makeButtonRow());
  for (QRadioButton* b : {boxcar, polynomial, spline})
    connect(b, &QRadioButton::toggled, this, &LvFitDialog::refresh);
  connect(orderField, &QLineEdit::textChanged, this, &LvFitDialog::refresh);
  connect(interpolateCheck, &QCheckBox::toggled, this, &LvFitDialog::refresh);
  connect(extrapolateCheck, &QCheckBox::toggled, this, &LvFitDialog::refresh);
  // Has to come after the widgets are created, since it reads them. With no preview set yet, it
  // writes the order's caption and clears the result.
  refresh();
  setMinimumWidth(280);
}

void LvFitDialog::setPreview(const Preview& p) {
  // The function can be called as long as the dialog lives, so what it captures by reference must
  // last that long, as the mask in LvGraph::fit() does.
  preview = p;
  refresh();
}

void LvFitDialog::refresh() {
  // The field's meaning and range with the method.
  if (spline->isChecked())
    orderCaption->setText(QStringLiteral("Nodes (6\u201320) "));
  else if (boxcar->isChecked())
    orderCaption->setText(QStringLiteral("Order (1\u201320) "));
  else
    orderCaption->setText(QStringLiteral("Order (0\u201320) "));
  // An empty field would read as order 0, which is a valid constant polynomial, so the result is
  // cleared instead of showing that fit.
  if (!preview || orderField->text().isEmpty()) {
    result->clear();
    return;
  }
  result->setText(preview(type(), order(), interpolate(), extrapolate()));
}

QString LvFitDialog::refusalMessage() const {
  if (orderField->text().trimmed().isEmpty())
    return spline->isChecked() ? QStringLiteral("Enter the number of nodes.")
                               : QStringLiteral("Enter the order.");
  NumberFieldCheck check;
  int n = 0;
  // The limits are 0 to 20 for all three methods. A spline with 3 nodes therefore passes here, and
  // lvFitCurve() answers with LvFitOrderTooSmall once points are selected.
  check.wholeNumber(spline->isChecked() ? QStringLiteral("Nodes") : QStringLiteral("Order"),
                    orderField->text(), 0, 20, n);
  return check.ok() ? QString() : check.message();
}

LvFitType LvFitDialog::type() const {
  if (boxcar->isChecked()) return LvFitBoxcar;
  if (spline->isChecked()) return LvFitSpline;
  return LvFitPolynomial;
}

int LvFitDialog::order() const {
  int n = 0;
  readIntegerText(orderField->text(), n);
  return n;
}

bool LvFitDialog::interpolate() const { return interpolateCheck->isChecked(); }

bool LvFitDialog::extrapolate() const { return extrapolateCheck->isChecked(); }

void LvFitDialog::enablePolate() {
  interpolateCheck->setEnabled(hasSpots);
  extrapolateCheck->setEnabled(true);
}

// Greys the boxes without clearing their ticks, so interpolate() and extrapolate() go on reporting
// them.
void LvFitDialog::disablePolate() {
  interpolateCheck->setEnabled(false);
  extrapolateCheck->setEnabled(false);
}
