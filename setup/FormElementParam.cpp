/*
 * Builds the fixed-size form for one detected element's record: labels, fields, buttons and tool
 * tips, with no signal connections, no values and no entries in its two combo boxes. The
 * constructor first creates the widgets as children of the form through two small helpers, then
 * places them in a grid, and last adds the tool tips and the keyboard order. Creation has to come
 * first because the later steps use the member pointers it sets.
 */
#include "FormElementParam.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Six rows of 25 pixels fit the 152 pixels of a page of the element list.
constexpr int kRowHeight = 22;
// Six rows and five gaps take 6 * 22 + 5 * 3 = 147 pixels; with the top margin of 2 that makes 149
// of the 152 available, so a seventh row would not fit.
constexpr int kRowGap = 3;

// Left column: labels at the left edge, fields right of them; right column:
// labels right-aligned against fields at the right edge.
constexpr int kLeftLabelW = 76;
constexpr int kFieldW = 90;
constexpr int kRightFieldW = 76;

// The caller passes only the horizontal side; vertical centring is added here. Height is fixed but
// width is not: the left labels get theirs in the placement loop, the right ones stretch.
QLabel* fieldLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment side) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setFixedHeight(kRowHeight);
  l->setAlignment(side | Qt::AlignVCenter);
  return l;
}

// W needs a constructor taking just the parent. The size is fixed, so the layout can move the
// field but never resize it.
template <typename W>
W* field(QWidget* parent, const char* name, int width) {
  auto* w = new W(parent);
  w->setObjectName(name);
  w->setFixedSize(width, kRowHeight);
  return w;
}

}  // namespace

FormElementParam::FormElementParam(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl) {
  // A null or empty name falls back to the default object name.
  setObjectName(name && *name ? QString::fromLatin1(name) : QStringLiteral("FormElementParam"));
  setWindowTitle(QStringLiteral("ElementParam"));
  setFixedSize(350, 200);

  elementLabel = fieldLabel(this, "elementLabel", QStringLiteral("Element:"), Qt::AlignLeft);
  element = field<QPushButton>(this, "element", kFieldW);
  massLabel = fieldLabel(this, "massLabel", QStringLiteral("mass (u):"), Qt::AlignLeft);
  mass = field<QComboBox>(this, "mass", kFieldW);
  mass->setEditable(false);
  angleLabel = fieldLabel(this, "angleLabel", QStringLiteral("angle (deg):"), Qt::AlignLeft);
  angle = field<QLineEdit>(this, "angle", kFieldW);
  ratioLabel = fieldLabel(this, "ratioLabel", QStringLiteral("ratio:"), Qt::AlignLeft);
  ratio = field<QLineEdit>(this, "ratio", kFieldW);
  absorberLabel = fieldLabel(this, "absorberLabel", QStringLiteral("absorber:"), Qt::AlignLeft);
  absorber = field<QPushButton>(this, "absorber", kFieldW);
  thicknessLabel = fieldLabel(this, "thicknessLabel", QStringLiteral("dx:"), Qt::AlignLeft);
  thickness = field<QLineEdit>(this, "thickness", kFieldW);

  slopeLabel = fieldLabel(this, "slopeLabel", QStringLiteral("slope (keV/ch):"), Qt::AlignRight);
  slope = field<QLineEdit>(this, "slope", kRightFieldW);
  zeroLabel = fieldLabel(this, "zeroLabel", QStringLiteral("zero (keV):"), Qt::AlignRight);
  zero = field<QLineEdit>(this, "zero", kRightFieldW);
  arhoLabel = fieldLabel(this, "arhoLabel", QStringLiteral("Arho:"), Qt::AlignRight);
  Arho = field<QLineEdit>(this, "Arho", kRightFieldW);
  methodLabel = fieldLabel(this, "methodLabel", QStringLiteral("method:"), Qt::AlignRight);
  detec = field<QComboBox>(this, "detec", kRightFieldW);
  detec->setEditable(false);
  fileLabel = fieldLabel(this, "fileLabel", QStringLiteral("file:"), Qt::AlignRight);
  findFile = new QPushButton(QStringLiteral("..."), this);
  findFile->setObjectName("findFile");
  findFile->setFixedSize(20, 20);
  file = field<QLineEdit>(this, "file", 140);

  // Two columns of label and field, six rows; the file label sits against
  // the small chooser button, the file field under both right columns.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(kRowGap);
  // The left side takes 2 + 76 + 2 + 90 + 2 = 172 of the 350 pixels; column 2 absorbs the
  // remaining 178, which holds the right-hand pairs and the 140 pixel file field.
  grid->setColumnStretch(2, 1);
  QWidget* left[][2] = {{elementLabel, element},   {massLabel, mass},
                        {angleLabel, angle},       {ratioLabel, ratio},
                        {absorberLabel, absorber}, {thicknessLabel, thickness}};
  for (int row = 0; row < 6; ++row) {
    // Equal label widths make all six left fields start at x = 2 + 76 + 2 = 80.
    left[row][0]->setFixedWidth(kLeftLabelW);
    grid->addWidget(left[row][0], row, 0);
    grid->addWidget(left[row][1], row, 1);
  }
  QWidget* right[][2] = {
      {slopeLabel, slope}, {zeroLabel, zero}, {arhoLabel, Arho}, {methodLabel, detec}};
  for (int row = 0; row < 4; ++row) {
    // The row layout has no parent until addLayout hands it to the grid. Only the label stretches,
    // which pushes the field to the right edge.
    auto* pair = new QHBoxLayout();
    pair->setSpacing(4);
    pair->addWidget(right[row][0], 1);
    pair->addWidget(right[row][1]);
    grid->addLayout(pair, row, 2, 1, 2);
  }
  auto* fileRow = new QHBoxLayout();
  fileRow->setSpacing(4);
  fileRow->addWidget(fileLabel, 1);
  fileRow->addWidget(findFile);
  grid->addLayout(fileRow, 4, 2, 1, 2);
  grid->addWidget(file, 5, 2, 1, 2, Qt::AlignRight);
  // Row 6 is empty and takes the height left over from the 200 pixels; without it the spare space
  // would be spread among the six rows and break their 25 pixel pitch.
  grid->setRowStretch(6, 1);
  // The page has its size already: its widgets stand where they will show.
  grid->activate();

  element->setToolTip(
      QStringLiteral("The detected element; click to choose it in the periodic table"));
  mass->setToolTip(QStringLiteral(
      "Mass of the detected isotope in atomic mass units (u): choose one or type it"));
  angle->setToolTip(QStringLiteral(
      "Detector angle in degrees from the sample surface (more than 0, less than 90)"));
  ratio->setToolTip(
      QStringLiteral("Detection ratio of this detector relative to the monitor's (more than 0)"));
  absorber->setToolTip(
      QStringLiteral("Element of the absorber foil in front of the detector; click to choose it"));
  thickness->setToolTip(
      QStringLiteral("Absorber thickness in the depth unit of the Sample page; 0 for no absorber"));
  slope->setToolTip(QStringLiteral("Energy calibration slope in keV per channel (more than 0)"));
  zero->setToolTip(QStringLiteral("Energy calibration offset in keV: the energy of channel 0"));
  Arho->setToolTip(
      QStringLiteral("Pulse-height-defect parameter of the detector; 0 for a linear calibration"));
  detec->setToolTip(
      QStringLiteral("ERD: recoils of the element; RBS: beam particles backscattered by it "
                     "(calibrated with the beam's calibration)"));
  findFile->setToolTip(QStringLiteral("Choose the spectrum file in the working directory"));
  file->setToolTip(QStringLiteral("Spectrum file of this element, in the working directory"));

  // Reading order: left column top to bottom, then the right column.
  setTabOrder(element, mass);
  // Each call puts its second widget right after its first, so the calls must follow the chain. A
  // new field has to be linked to both of its neighbours.
  setTabOrder(mass, angle);
  setTabOrder(angle, ratio);
  setTabOrder(ratio, absorber);
  setTabOrder(absorber, thickness);
  setTabOrder(thickness, slope);
  setTabOrder(slope, zero);
  setTabOrder(zero, Arho);
  setTabOrder(Arho, detec);
  setTabOrder(detec, findFile);
  setTabOrder(findFile, file);
}

// The widgets are children of the form, so QWidget's destructor deletes them.
FormElementParam::~FormElementParam() = default;
