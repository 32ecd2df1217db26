/*
 * Lays out one element page by fixed pixel arithmetic: the helpers turn a row number into a y
 * position, and the constants give the x positions of two columns. The constructor creates each
 * widget under an object name equal to its member's name, then sets the tool tips and the tab
 * chain. No signal is connected and the combo boxes stay empty here, so the class built on this
 * one has to supply choices and reactions.
 */
#include "FormElementParam.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Six rows of 25 pixels fit the 152 pixels of a page of the element list.
constexpr int kRowPitch = 25;
// 3 pixels less than the pitch, which leaves that much space between two rows.
constexpr int kRowHeight = 22;
constexpr int kTop = 2;

// Rows count from 1: row 1 starts at 2 and row 6 at 2 + 5 * 25 = 127, ending at 149. A seventh row
// would end at 174, past the height of a list page.
int rowY(int row) { return kTop + (row - 1) * kRowPitch; }

// Left column: labels at the left edge, fields right of them.
constexpr int kLeftLabelX = 2;
constexpr int kLeftLabelW = 76;
constexpr int kLeftFieldX = 80;
constexpr int kLeftFieldW = 90;

// Right column: labels right-aligned against fields at the right edge.
constexpr int kRightEdge = 350;
constexpr int kRightFieldW = 76;
constexpr int kRightFieldX = kRightEdge - kRightFieldW;
constexpr int kRightLabelX = 176;
// 274 - 4 - 176 = 94: the labels end at 270, 4 pixels before their fields, and begin 6 pixels
// after the left fields, which end at 170.
constexpr int kRightLabelW = kRightFieldX - 4 - kRightLabelX;

QLabel* leftLabel(QWidget* parent, const char* name, const QString& text, int row) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(kLeftLabelX, rowY(row), kLeftLabelW, kRowHeight);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

QLabel* rightLabel(QWidget* parent, const char* name, const QString& text, int row) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(kRightLabelX, rowY(row), kRightLabelW, kRowHeight);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Takes x and width, unlike the label helpers, because it serves both columns and the wider file
// field.
QLineEdit* lineEdit(QWidget* parent, const char* name, int x, int row, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(x, rowY(row), width, kRowHeight);
  return e;
}

}  // namespace

FormElementParam::FormElementParam(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl) {
  // The null test must come first, since *name may be read only through a non-null pointer.
  setObjectName(name && *name ? QString::fromLatin1(name) : QStringLiteral("FormElementParam"));
  setWindowTitle(QStringLiteral("ElementParam"));
  // The rows need only the top 149 of the 200 pixels, so a view cut to the list page's height
  // still shows them whole.
  setFixedSize(350, 200);

  TextLabel1 = leftLabel(this, "TextLabel1", QStringLiteral("Element:"), 1);
  element = new QPushButton(this);
  element->setObjectName("element");
  element->setGeometry(kLeftFieldX, rowY(1), kLeftFieldW, kRowHeight);

  TextLabel2 = leftLabel(this, "TextLabel2", QStringLiteral("mass (u):"), 2);
  mass = new QComboBox(this);
  mass->setObjectName("mass");
  mass->setEditable(false);
  mass->setGeometry(kLeftFieldX, rowY(2), kLeftFieldW, kRowHeight);

  TextLabel3 = leftLabel(this, "TextLabel3", QStringLiteral("angle (deg):"), 3);
  angle = lineEdit(this, "angle", kLeftFieldX, 3, kLeftFieldW);

  TextLabel4 = leftLabel(this, "TextLabel4", QStringLiteral("ratio:"), 4);
  ratio = lineEdit(this, "ratio", kLeftFieldX, 4, kLeftFieldW);

  TextLabel5 = leftLabel(this, "TextLabel5", QStringLiteral("absorber:"), 5);
  absorber = new QPushButton(this);
  absorber->setObjectName("absorber");
  absorber->setGeometry(kLeftFieldX, rowY(5), kLeftFieldW, kRowHeight);

  TextLabel6 = leftLabel(this, "TextLabel6", QStringLiteral("dx:"), 6);
  thickness = lineEdit(this, "thickness", kLeftFieldX, 6, kLeftFieldW);

  TextLabel7 = rightLabel(this, "TextLabel7", QStringLiteral("slope (keV/ch):"), 1);
  slope = lineEdit(this, "slope", kRightFieldX, 1, kRightFieldW);

  TextLabel8 = rightLabel(this, "TextLabel8", QStringLiteral("zero (keV):"), 2);
  zero = lineEdit(this, "zero", kRightFieldX, 2, kRightFieldW);

  TextLabel9 = rightLabel(this, "TextLabel9", QStringLiteral("Arho:"), 3);
  Arho = lineEdit(this, "Arho", kRightFieldX, 3, kRightFieldW);

  TextLabel10 = rightLabel(this, "TextLabel10", QStringLiteral("method:"), 4);
  detec = new QComboBox(this);
  detec->setObjectName("detec");
  detec->setEditable(false);
  detec->setGeometry(kRightFieldX, rowY(4), kRightFieldW, kRowHeight);

  // The file label sits against the small chooser button, not the field column.
  TextLabel11 = rightLabel(this, "TextLabel11", QStringLiteral("file:"), 5);
  // Replaces the geometry set by rightLabel: the width is 350 - 20 - 4 - 176 = 150, so the text
  // ends at 326, 4 pixels before the button at 330.
  TextLabel11->setGeometry(kRightLabelX, rowY(5), kRightEdge - 20 - 4 - kRightLabelX, kRowHeight);
  findFile = new QPushButton(QStringLiteral("..."), this);
  findFile->setObjectName("findFile");
  // One pixel down centres the 20 pixel button in the 22 pixel row.
  findFile->setGeometry(kRightEdge - 20, rowY(5) + 1, 20, 20);

  // Spans 210 to 350, wider than the other right fields; its label stands in the row above, as
  // only 40 pixels remain beside the thickness field.
  file = lineEdit(this, "file", kRightEdge - 140, 6, 140);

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
  // Each call puts its second widget directly after its first, so the calls form a chain and must
  // run in this order. A new field needs both its links: one from its predecessor and one to its
  // successor.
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

// Each widget has this page as its parent, so Qt deletes them with it.
FormElementParam::~FormElementParam() = default;
