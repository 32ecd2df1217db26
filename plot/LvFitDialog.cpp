#include "LvFitDialog.h"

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
    : LvModalDialog(parent, name), hasSpots(spots)
{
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
    connect(boxcar, &QRadioButton::clicked, this, &LvFitDialog::disablePolate);
    connect(spline, &QRadioButton::clicked, this, &LvFitDialog::disablePolate);
    connect(polynomial, &QRadioButton::clicked, this, &LvFitDialog::enablePolate);

    QWidget* orderRow = new QWidget(this);
    QHBoxLayout* orderLayout = new QHBoxLayout(orderRow);
    orderLayout->setContentsMargins(5, 5, 5, 5);
    orderLayout->addWidget(new QLabel(QStringLiteral("Order "), orderRow));
    orderField = new QLineEdit(orderRow);
    orderField->setObjectName(QStringLiteral("orderEdit"));
    orderField->setValidator(new QIntValidator(0, 20, orderField));
    orderLayout->addWidget(orderField);
    layout->addWidget(orderRow);

    interpolateCheck = new QCheckBox(QStringLiteral("Interpolate between markers"), this);
    extrapolateCheck = new QCheckBox(QStringLiteral("Extrapolate to whole dataset range"), this);
    interpolateCheck->setEnabled(hasSpots);
    extrapolateCheck->setEnabled(hasSpots);
    layout->addWidget(interpolateCheck);
    layout->addWidget(extrapolateCheck);

    layout->addStretch(1);
    layout->addWidget(makeButtonRow());
    setFixedSize(250, 300);
}

LvFitType LvFitDialog::type() const
{
    if (boxcar->isChecked())
        return LvFitBoxcar;
    if (spline->isChecked())
        return LvFitSpline;
    return LvFitPolynomial;
}

int LvFitDialog::order() const
{
    return orderField->text().toInt();
}

bool LvFitDialog::interpolate() const
{
    return interpolateCheck->isChecked();
}

bool LvFitDialog::extrapolate() const
{
    return extrapolateCheck->isChecked();
}

void LvFitDialog::enablePolate()
{
    interpolateCheck->setEnabled(hasSpots);
    extrapolateCheck->setEnabled(hasSpots);
}

void LvFitDialog::disablePolate()
{
    interpolateCheck->setEnabled(false);
    extrapolateCheck->setEnabled(false);
}
