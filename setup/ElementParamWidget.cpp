#include "ElementParamWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AtomPicker.h"
#include "DeckText.h"
#include "NumberText.h"
#include "Prompt.h"
#include "SetupCheck.h"

const QString ElementParamWidget::kOutsideWorkingDir = QStringLiteral(
    "Spectrum files must be in the Working Directory for ERD to work. Use it anyway?");

ElementParamWidget::ElementParamWidget(const ElementParam& p, QWidget* parent, const char* name)
    : FormElementParam(parent, name) {
  auto* numbers = new NumberFieldValidator(this);
  numbers->setObjectName("numberValidator");
  for (QLineEdit* e : {angle, ratio, thickness, slope, zero, Arho}) e->setValidator(numbers);
  mass->setEditable(true);
  mass->setInsertPolicy(QComboBox::NoInsert);
  // No completion: a typed 14 stays 14 (not the listed 14.0067 it begins).
  mass->setCompleter(nullptr);
  mass->lineEdit()->setValidator(numbers);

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
  // The entry brings the mass it was picked or looked up with; the next line puts the shown mass
  // in its place, in the copy only.
  p.element.mass = numberTextValue(mass->currentText());
  p.angle = numberTextValue(angle->text());
  p.ratio = numberTextValue(ratio->text());
  p.absorber = absorberAtom.symbol;
  p.thickness = numberTextValue(thickness->text());
  p.slope = numberTextValue(slope->text());
  p.zero = numberTextValue(zero->text());
  p.Arho = numberTextValue(Arho->text());
  p.detec = detec->currentText();
  p.file = file->text();
  return p;
}

void ElementParamWidget::check(SetupCheck& c, int index, const QString& beamEnergyText) const {
  const QString place =
      QStringLiteral("Element %1 (%2)")
          .arg(index + 1)
          .arg(elementAtom.symbol.isEmpty() ? QStringLiteral("--") : elementAtom.symbol);
  auto field = [&](const char* name, const char* label) {
    return SetupField{index, QString::fromLatin1(name), place, QString::fromLatin1(label)};
  };
  if (elementAtom.Z <= 0)
    c.refuse(field("element", "element"), element->text(),
             QStringLiteral("an element of the table"));
  c.mass(field("mass", "mass (u)"), mass->currentText(), elementAtom);
  const bool rbs = !slope->isEnabled();
  if (!rbs)
    c.angle(field("angle", "angle (deg)"), angle->text());
  else
    c.backscatterAngle(field("angle", "angle (deg)"), angle->text());
  c.ratio(field("ratio", "ratio"), ratio->text());
  c.absorber(field("thickness", "absorber thickness dx"), thickness->text());
  if (!rbs) {
    c.positive(field("slope", "slope (keV/ch)"), slope->text());
    c.zeroOffset(field("zero", "zero (keV)"), zero->text(), beamEnergyText);
    c.notNegative(field("Arho", "Arho"), Arho->text());
  }
  c.name(field("file", "spectrum file"), file->text());
}

void ElementParamWidget::normalizeNumbers() {
  for (QLineEdit* e : {angle, ratio, thickness, slope, zero, Arho})
    e->setText(normalizedNumberText(e->text()));
  // setEditText() changes the text shown and leaves the mass list alone.
  mass->setEditText(normalizedNumberText(mass->currentText()));
}

void ElementParamWidget::setDepthUnit(const QString& unit) {
  // The label is narrow: "E16 at" stands for x1E16 at/cm²; the tool tips
  // give the unit in full.
  const bool atoms = unit.contains(QLatin1String("at"));
  thicknessLabel->setText(atoms ? QStringLiteral("dx (E16 at):")
                                : QStringLiteral("dx (\u00B5g/cm\u00B2):"));
  const QString tip = QStringLiteral("Absorber thickness in %1; 0 for no absorber").arg(unit);
  thicknessLabel->setToolTip(tip);
  thickness->setToolTip(tip);
}

// Values are shown with six significant digits, so param() afterwards gives the rounded ones: a
// slope of 1.2345678 comes back as 1.23457.
void ElementParamWidget::setParams(const ElementParam& p) {
  // The entry is looked up afresh by Z, so the record's own mass has to be handed on separately.
  elementAtom = loadAtoms().entryByZ(p.element.Z);
  showAtom(elementAtom, element, mass, p.element.mass);
  angle->setText(formatG(p.angle));
  ratio->setText(formatG(p.ratio));
  absorberAtom = loadAtoms().entryBySymbol(p.absorber);
  showAtom(absorberAtom, absorber, nullptr, 0);
  thickness->setText(formatG(p.thickness));

  const bool rbs = p.isRbs();
  slope->setText(formatG(p.slope));
  zero->setText(formatG(p.zero));
  Arho->setText(formatG(p.Arho));
  // A method other than "RBS", including the empty one of a new record, is shown as ERD, and
  // param() then returns "ERD".
  detec->setCurrentIndex(rbs ? 1 : 0);
  for (QLineEdit* e : {slope, zero, Arho}) e->setEnabled(!rbs);

  file->setText(p.file);
  emit symbolChanged(this, p.element.symbol);
}

void ElementParamWidget::setElement() {
  AtomEntry picked;
  if (!pickAtom(this, picked)) return;
  elementAtom = picked;
  showAtom(elementAtom, element, mass, 0);
  // Sent after the page has changed, so a receiver that calls param() already sees the new
  // element.
  emit elementChosen(this, picked.Z);
}

void ElementParamWidget::setAbsorber() {
  AtomEntry picked;
  if (!pickAtom(this, picked)) return;
  absorberAtom = picked;
  showAtom(absorberAtom, absorber, nullptr, 0);
}

void ElementParamWidget::setCalib(int) {
  // The calibration fields are enabled exactly while the page shows ERD.
  const bool wasErd = slope->isEnabled();
  // The combo box already holds the new method while the fields still hold the old calibration.
  // This record pairs the two, and the receiver needs it to save what was typed before RBS
  // replaces it.
  const ElementParam cur = param();
  // Choosing ERD again on an ERD page keeps the calibration being typed.
  if (wasErd && !cur.isRbs()) return;
  // Enabling the fields is left to the setParams() that answers. Choosing RBS again on an RBS page
  // also gets here, with wasErd false, and reloads the calibration.
  emit methodChosen(this, wasErd);
}

void ElementParamWidget::doFindFile() {
  const QString chosen = prompt().openFileName(nullptr, QString(), workingDir, QString());
  if (chosen.isEmpty()) return;
  const QString name = QFileInfo(chosen).fileName();
  // The engine prefixes the working directory to the bare file name; a
  // relative (or empty) working directory is the engine's current directory,
  // this one.
  const auto absolute = [](const QString& f) {
    // Both paths are made absolute and freed of "." and ".." as text, so different spellings of
    // one folder compare equal; symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(f)).absoluteFilePath());
  };
  // The folder and the name are joined without a separator, so workingDir must end in one:
  // "/data/" gives "/data/a.dat", but "/data" would give "/dataa.dat" and bring up the question.
  const bool inWorkingDir = absolute(chosen) == absolute(workingDir + name);
  if (!inWorkingDir && !prompt().question(this, QStringLiteral("Ombrel"), kOutsideWorkingDir))
    return;
  file->setText(name);
}
