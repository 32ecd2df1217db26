/*
 * Builds a modal dialog with one grid row per surface energy read, and turns typed channels into
 * slopes. The constructor fills parallel arrays that share one row index, from 0 to nAtoms - 1,
 * with the numbers and widgets of each row. A change in a channel entry leads to
 * recomputeCalibrations, which refreshes the readings and the buttons' states; a click on a row's
 * button leads to writeSlope, which computes the slope once more and hands it to
 * writeElementSlope. If the table can't be used, the constructor returns early and nAtoms stays 0.
 */
#include "CalibView.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DeckScan.h"
#include "ElementSlope.h"
#include "FileLookup.h"
#include "Prompt.h"
#include "SurfaceEnergies.h"

// The constructor fills the row arrays without a bounds check of its own and relies on this limit
// together with the early return on TooMany.
static_assert(kMaxSurfaceEnergyRows < 100, "the row arrays hold 100 rows");

CalibView::CalibView(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);

  QFile file(resolveFileCase(QStringLiteral("SURFENER.ERD")));
  if (!file.open(QIODevice::ReadOnly)) {
    prompt().warning(parent, QStringLiteral("Ombrel"),
                     QStringLiteral("Can't open file SURFENER.ERD"));
    // No widget has been built at this point: nAtoms is 0 and the radio button pointers are null.
    // The row checks in the accessors and in writeSlope return before such a pointer is used.
    reject();
    return;
  }
  const SurfaceEnergies table = parseSurfaceEnergies(QString::fromLatin1(file.readAll()));
  file.close();
  if (table.status == SurfaceEnergies::Status::TooMany) {
    prompt().warning(parent, QStringLiteral("Ombrel"),
                     QStringLiteral("Too many atoms in SURFENER.ERD"));
    reject();
    return;
  }

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(2, 2, 2, 2);
  box->setSpacing(2);
  box->addWidget(new QLabel(QStringLiteral(" "), this));
  box->addWidget(new QLabel(QStringLiteral("Surface energies from last ERD run"), this));
  box->addWidget(new QLabel(QStringLiteral(" "), this));
  auto* grid = new QGridLayout();
  box->addLayout(grid);
  // Without a range the validator also lets through negative numbers and unfinished input, such as
  // an empty field or a lone minus sign. textChanged fires for these too, so the calibration
  // functions receive them.
  auto* validator = new QIntValidator(this);

  // The detectors' zero offsets from the deck, in page order as the engine lists the rows.
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  // The position is tried first so that an element listed twice keeps its own offset: with pages
  // SI, O, SI, row 2 takes the third page's zero, while a search by label alone would return the
  // first page's. The label search serves rows that are out of step with the deck. The offset is 0
  // when no label matches or the element records were not all read.
  auto zeroOf = [&deck](int index, const QString& label) {
    if (!deck.elementsRead) return 0.0;
    if (index < deck.elements.size() && deck.elements.at(index).label == label)
      return deck.elements.at(index).zero;
    for (const ScannedElement& e : deck.elements)
      if (e.label == label) return e.zero;
    return 0.0;
  };

  grid->addWidget(new QLabel(QStringLiteral(" "), this), 0, 0);
  const QString headings[] = {QStringLiteral("Z"),          QStringLiteral("E (keV)"),
                              QStringLiteral("channel"),    QStringLiteral("calib (keV/ch)"),
                              QStringLiteral("zero (keV)"), QStringLiteral("(E \u2212 zero)/ch")};
  for (int c = 0; c < 6; ++c)
    grid->addWidget(new QLabel(headings[c], this), 0, c + 1, Qt::AlignHCenter);

  nAtoms = 0;
  for (const SurfaceEnergyRow& row : table.rows) {
    const int r = nAtoms + 1;
    surfaceEnergy[nAtoms] = row.energyKeV;
    zeroOffset[nAtoms] = zeroOf(nAtoms, row.label);
    atomicNumber[nAtoms] = row.z;
    label[nAtoms] = row.label;
    grid->addWidget(new QLabel(row.label, this), r, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString::number(row.z), this), r, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString::asprintf("%g", row.energyKeV), this), r, 2,
                    Qt::AlignHCenter);
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setValidator(validator);
    edit->setFixedWidth(60);
    channelEdit[nAtoms] = edit;
    grid->addWidget(edit, r, 3, Qt::AlignHCenter);
    calibLabel[nAtoms] = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(calibLabel[nAtoms], r, 4, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString::asprintf("%g", zeroOffset[nAtoms]), this), r, 5,
                    Qt::AlignHCenter);
    zeroCalibLabel[nAtoms] = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(zeroCalibLabel[nAtoms], r, 6, Qt::AlignHCenter);
    auto* write = new QPushButton(QStringLiteral("Set slope"), this);
    write->setObjectName(QStringLiteral("setSlope%1").arg(nAtoms));
    write->setToolTip(QStringLiteral(
        "Write the chosen keV per channel into the element's page of the experiment"));
    write->setEnabled(false);
    writeSlopeButton[nAtoms] = write;
    grid->addWidget(write, r, 7);
    // The lambda needs a copy: nAtoms is a member that goes on counting, and by the time of a
    // click it equals the row count, which writeSlope rejects as out of range.
    const int index = nAtoms;
    connect(write, &QPushButton::clicked, this, [this, index]() { writeSlope(index); });
    connect(edit, &QLineEdit::textChanged, this, &CalibView::recomputeCalibrations);
    ++nAtoms;
  }

  auto* choice = new QHBoxLayout();
  box->addLayout(choice);
  choice->addWidget(new QLabel(QStringLiteral("Set slope writes"), this));
  // The two radio buttons exclude each other because they share this dialog as parent, so
  // writeSlope needs to look at just one of them.
  withZero = new QRadioButton(QStringLiteral("(E \u2212 zero)/channel"), this);
  withoutZero = new QRadioButton(QStringLiteral("E/channel"), this);
  withZero->setChecked(true);
  choice->addWidget(withZero);
  choice->addWidget(withoutZero);
  choice->addStretch(1);

  box->addWidget(new QLabel(QStringLiteral(" "), this));
  auto* buttons = new QHBoxLayout();
  box->addLayout(buttons);
  buttons->addWidget(new QLabel(QStringLiteral(" "), this));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  // Cancel does not take back slopes already written, since each Set slope button saves at once.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);

  // The size hint covers what the layout holds so far, so this must follow the last widget added.
  setFixedSize(box->sizeHint());
  valid = true;
}

QLineEdit* CalibView::channelEntry(int row) const {
  return row >= 0 && row < nAtoms ? channelEdit[row] : nullptr;
}

QLabel* CalibView::calibrationLabel(int row) const {
  return row >= 0 && row < nAtoms ? calibLabel[row] : nullptr;
}

QLabel* CalibView::zeroCalibrationLabel(int row) const {
  return row >= 0 && row < nAtoms ? zeroCalibLabel[row] : nullptr;
}

QPushButton* CalibView::writeButton(int row) const {
  return row >= 0 && row < nAtoms ? writeSlopeButton[row] : nullptr;
}

void CalibView::recomputeCalibrations() {
  for (int i = 0; i < nAtoms; ++i) {
    const QString channel = channelEdit[i]->text();
    calibLabel[i]->setText(calibrationText(surfaceEnergy[i], channel));
    zeroCalibLabel[i]->setText(calibrationWithZeroText(surfaceEnergy[i], zeroOffset[i], channel));
    double slope = 0;
    writeSlopeButton[i]->setEnabled(
        calibrationSlope(surfaceEnergy[i], zeroOffset[i], channel, slope));
  }
}

void CalibView::writeSlope(int row) {
  if (row < 0 || row >= nAtoms) return;
  double slope = 0;
  const double zero = withoutZero->isChecked() ? 0.0 : zeroOffset[row];
  if (!calibrationSlope(surfaceEnergy[row], zero, channelEdit[row]->text(), slope)) return;
  const QString caption = QStringLiteral("Ombrel");
  // The atomic number goes along with the row so that the deck page at this position can be
  // checked against the element.
  const SlopeWrite w = writeElementSlope(row, atomicNumber[row], slope, this);
  switch (w.status) {
    case SlopeWrite::Status::Written:
      prompt().information(
          this, caption,
          QStringLiteral(
              "Calibration slope of %1 set to %2 keV/channel in Ombrel.exp and ombrel.par.")
              .arg(label[row], QString::asprintf("%g", slope)));
      break;
    case SlopeWrite::Status::NoDeck:
      prompt().warning(this, caption, QStringLiteral("Can't read the input deck Ombrel.exp."));
      break;
    case SlopeWrite::Status::NoPage:
      prompt().warning(this, caption,
                       QStringLiteral("The experiment has no ERD page of %1.").arg(label[row]));
      break;
    case SlopeWrite::Status::NotSaved:
      break;  // saveExperiment told the user
  }
}
