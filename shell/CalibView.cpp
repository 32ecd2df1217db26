#include "CalibView.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FileLookup.h"
#include "Prompt.h"
#include "SurfaceEnergies.h"

static_assert(kMaxSurfaceEnergyRows < 100, "the row arrays hold 100 rows");

CalibView::CalibView(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);

  QFile file(resolveFileCase(QStringLiteral("SURFENER.ERD")));
  if (!file.open(QIODevice::ReadOnly)) {
    prompt().warning(parent, QStringLiteral("Ombrel"), QStringLiteral("Can't open file SURFENER.ERD"));
    reject();
    return;
  }
  const SurfaceEnergies table = parseSurfaceEnergies(QString::fromLatin1(file.readAll()));
  file.close();
  if (table.status == SurfaceEnergies::Status::TooMany) {
    prompt().warning(parent, QStringLiteral("Ombrel"), QStringLiteral("Too many atoms in SURFENER.ERD"));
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
  auto* validator = new QIntValidator(this);

  grid->addWidget(new QLabel(QStringLiteral(" "), this), 0, 0);
  const char* headings[] = {"Z", "E (keV)", "channel", "calib (keV/ch)"};
  for (int c = 0; c < 4; ++c)
    grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), this), 0, c + 1, Qt::AlignHCenter);

  nAtoms = 0;
  for (const SurfaceEnergyRow& row : table.rows) {
    const int r = nAtoms + 1;
    surfaceEnergy[nAtoms] = row.energyKeV;
    grid->addWidget(new QLabel(row.label, this), r, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString::number(row.z), this), r, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString::asprintf("%g", row.energyKeV), this), r, 2, Qt::AlignHCenter);
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setValidator(validator);
    edit->setFixedWidth(60);
    channelEdit[nAtoms] = edit;
    grid->addWidget(edit, r, 3, Qt::AlignHCenter);
    calibLabel[nAtoms] = new QLabel(QStringLiteral("0"), this);
    grid->addWidget(calibLabel[nAtoms], r, 4, Qt::AlignHCenter);
    connect(edit, &QLineEdit::textChanged, this, &CalibView::recomputeCalibrations);
    ++nAtoms;
  }

  box->addWidget(new QLabel(QStringLiteral(" "), this));
  auto* buttons = new QHBoxLayout();
  box->addLayout(buttons);
  buttons->addWidget(new QLabel(QStringLiteral(" "), this));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);

  setFixedSize(box->sizeHint());
  valid = true;
}

QLineEdit* CalibView::channelEntry(int row) const {
  return row >= 0 && row < nAtoms ? channelEdit[row] : nullptr;
}

QLabel* CalibView::calibrationLabel(int row) const {
  return row >= 0 && row < nAtoms ? calibLabel[row] : nullptr;
}

void CalibView::recomputeCalibrations() {
  for (int i = 0; i < nAtoms; ++i) calibLabel[i]->setText(calibrationText(surfaceEnergy[i], channelEdit[i]->text()));
}
