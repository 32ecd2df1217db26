#include "ElementParamWidget.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include "DeckText.h"
#include "ExperimentalSetupImpl.h"
#include "Prompt.h"

const QString ElementParamWidget::kOutsideWorkingDir = QStringLiteral(
    "Spectrum files must be in the Working Directory for ERD to work. Use it anyway?");

ElementParamWidget::ElementParamWidget(const ElementParam& p, QWidget* parent, const char* name)
    : FormElementParam(parent, name), setup(qobject_cast<ExperimentalSetupImpl*>(parent)) {
  numberValidator = new QDoubleValidator(this);
  numberValidator->setObjectName("numberValidator");
  numberValidator->setLocale(numberLocale());
  for (QLineEdit* e : {angle, ratio, thickness, slope, zero, Arho}) e->setValidator(numberValidator);

  detec->addItem(kMethodErd);
  detec->addItem(kMethodRbs);

  setParams(p);

  connect(element, &QPushButton::clicked, this, &ElementParamWidget::setElement);
  connect(absorber, &QPushButton::clicked, this, &ElementParamWidget::setAbsorber);
  connect(detec, &QComboBox::activated, this, &ElementParamWidget::setCalib);
  connect(findFile, &QPushButton::clicked, this, &ElementParamWidget::doFindFile);
}

ElementParamWidget::~ElementParamWidget() = default;

ElementParam ElementParamWidget::param() const {
  ElementParam p;
  p.element = elementAtom;
  p.element.mass = textToDouble(mass->currentText());
  p.angle = textToDouble(angle->text());
  p.ratio = textToDouble(ratio->text());
  p.absorber = absorberAtom.symbol;
  p.thickness = textToDouble(thickness->text());
  p.slope = textToDouble(slope->text());
  p.zero = textToDouble(zero->text());
  p.Arho = textToDouble(Arho->text());
  p.detec = detec->currentText();
  p.file = file->text();
  return p;
}

void ElementParamWidget::setParams(const ElementParam& p) {
  if (setup) {
    elementAtom = setup->atomByZ(p.element.Z, element, p.element.mass, mass);
  }
  angle->setText(formatG(p.angle));
  ratio->setText(formatG(p.ratio));
  if (setup) absorberAtom = setup->atomBySymbol(p.absorber, absorber);
  thickness->setText(formatG(p.thickness));

  const bool rbs = p.isRbs();
  // An RBS spectrum is shown with the beam's calibration.
  const ElementParam shown = setup ? setup->calibrated(p) : p;
  slope->setText(formatG(shown.slope));
  zero->setText(formatG(shown.zero));
  Arho->setText(formatG(shown.Arho));
  detec->setCurrentIndex(rbs ? 1 : 0);
  for (QLineEdit* e : {slope, zero, Arho}) e->setEnabled(!rbs);

  file->setText(p.file);

  if (setup) {
    const int index = setup->tabElementList->indexOf(this);
    if (index >= 0) setup->tabElementList->setTabText(index, p.element.symbol);
  }
}

void ElementParamWidget::setElement() {
  if (!setup) return;
  elementAtom = setup->chooseAtom(element, mass);
  setParams(setup->paramsByZ(elementAtom.Z));
}

void ElementParamWidget::setAbsorber() {
  if (!setup) return;
  absorberAtom = setup->chooseAtom(absorber, nullptr);
}

void ElementParamWidget::setCalib(int) {
  if (!setup) return;
  // The calibration fields are enabled exactly while the page shows ERD.
  const bool wasErd = slope->isEnabled();
  const ElementParam cur = param();
  // Choosing ERD again on an ERD page keeps the calibration being typed.
  if (wasErd && !cur.isRbs()) return;
  setParams(setup->switchMethod(cur, wasErd));
}

void ElementParamWidget::doFindFile() {
  const QString workingDir = setup ? setup->WorkingDirEdit->text() : QString();
  const QString chosen = prompt().openFileName(nullptr, QString(), workingDir, QString());
  if (chosen.isEmpty()) return;
  const QString name = QFileInfo(chosen).fileName();
  // The engine prefixes the working directory to the bare file name.
  const bool inWorkingDir =
      QDir::cleanPath(QDir::fromNativeSeparators(chosen)) ==
      QDir::cleanPath(QDir::fromNativeSeparators(workingDir + name));
  if (!inWorkingDir && !prompt().question(this, QStringLiteral("Ombrel"), kOutsideWorkingDir))
    return;
  file->setText(name);
}
