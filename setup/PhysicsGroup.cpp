/*
 * Builds the page and keeps the electronic choice in tableInUse_ and tableFile_, which the radio
 * buttons mirror; the nuclear choice lives in its check box. Clicks and setChoice() change those
 * two fields, then showTable() redraws the two labels from them. choice() reads the state back,
 * and refusal() passes it to physicsRefusal(). A table picked in the chooser is checked before it
 * is taken, while one given to setChoice() is taken as it comes.
 */
#include "PhysicsGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Prompt.h"
#include "StoppingTableCheck.h"

namespace {

const QString kTableFilter = QStringLiteral("GSTO stopping tables (*.gsto);;All files (*)");

}  // namespace

PhysicsGroup::PhysicsGroup(QWidget* parent) : QWidget(parent) {
  setObjectName("tabPhysics");
  electronicGroup_ = new QGroupBox(QStringLiteral("electronic stopping"), this);
  electronicGroup_->setObjectName("ElectronicStoppingGroup");
  electronicGroup_->setFixedSize(340, 120);
  coefficients_ =
      new QRadioButton(QStringLiteral("SRIM-95 coefficients (default)"), electronicGroup_);
  coefficients_->setObjectName("coefficientsRadioButton");
  table_ = new QRadioButton(QStringLiteral("Stopping table\u2026"), electronicGroup_);
  table_->setObjectName("tableRadioButton");
  // The chosen table's file and source, indented under its button.
  tablePath_ = new QLabel(electronicGroup_);
  tablePath_->setObjectName("tablePathLabel");
  tableSource_ = new QLabel(electronicGroup_);
  tableSource_->setObjectName("tableSourceLabel");
  for (QWidget* w : {static_cast<QWidget*>(coefficients_), static_cast<QWidget*>(table_)})
    w->setFixedHeight(22);
  for (QLabel* l : {tablePath_, tableSource_}) {
    l->setFixedHeight(18);
    l->setContentsMargins(20, 0, 0, 0);
  }
  auto* choices = new QVBoxLayout(electronicGroup_);
  choices->setContentsMargins(5, 0, 5, 4);
  choices->setSpacing(2);
  for (QWidget* w : {static_cast<QWidget*>(coefficients_), static_cast<QWidget*>(table_),
                     static_cast<QWidget*>(tablePath_), static_cast<QWidget*>(tableSource_)})
    choices->addWidget(w);
  choices->addStretch();
  electronicButtons_ = new QButtonGroup(electronicGroup_);
  electronicButtons_->setExclusive(true);
  electronicButtons_->addButton(coefficients_);
  electronicButtons_->addButton(table_);
  coefficients_->setChecked(true);
  nuclear_ = new QCheckBox(QStringLiteral("Nuclear stopping (universal potential)"), this);
  nuclear_->setObjectName("nuclearCheckBox");
  nuclear_->setFixedSize(340, 22);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(10, 8, 10, 4);
  page->setSpacing(8);
  page->addWidget(electronicGroup_);
  page->addWidget(nuclear_);
  page->addStretch();

  coefficients_->setToolTip(QStringLiteral(
      "Electronic stopping from the SRIM-95 coefficient files SCOEF.95A and SCOEF.95B"));
  table_->setToolTip(QStringLiteral(
      "Electronic stopping from a stopping table in the GSTO format: click to choose the file"));
  nuclear_->setToolTip(QStringLiteral(
      "Add the nuclear stopping of the universal screened potential to the electronic stopping"));

  // clicked comes from the user, not from setChecked(), so setChoice() opens no chooser. It also
  // comes when the button is already down, which lets another table be chosen.
  connect(table_, &QRadioButton::clicked, this, &PhysicsGroup::chooseTable);
  connect(coefficients_, &QRadioButton::clicked, this, [this]() {
    // tableFile_ is kept, so the next chooser starts in that table's folder.
    tableInUse_ = false;
    showTable();
  });
  showTable();
}

void PhysicsGroup::setChoice(const PhysicsChoice& choice) {
  // A choice without a table also clears tableFile_, so the chooser then starts in the current
  // directory.
  tableFile_ = choice.stoppingTable;
  tableInUse_ = choice.usesTable();
  (choice.usesTable() ? table_ : coefficients_)->setChecked(true);
  nuclear_->setChecked(choice.nuclear);
  showTable();
}

PhysicsChoice PhysicsGroup::choice() const {
  PhysicsChoice c;
  // tableFile_ may still hold a table after a change back to the coefficients, so it goes out only
  // while in use.
  if (tableInUse_) c.stoppingTable = tableFile_;
  c.nuclear = nuclear_->isChecked();
  return c;
}

QString PhysicsGroup::refusal() const { return physicsRefusal(choice()); }

bool PhysicsGroup::chooseTable() {
  const QString start =
      tableFile_.isEmpty() ? QDir::currentPath() : QFileInfo(tableFile_).absolutePath();
  const QString chosen =
      prompt().openFileName(this, QStringLiteral("Stopping table"), start, kTableFilter);
  // After a click table_ is already down. If the coefficients were in use and the chooser is
  // cancelled, tableInUse_ is still false, and the setChecked() below puts coefficients_ down
  // again.
  bool ok = false;
  if (!chosen.isEmpty()) {
    // The members change only after physicsRefusal() accepts this candidate, so a refused file
    // needs no undoing.
    PhysicsChoice candidate;
    candidate.stoppingTable = chosen;
    const QString why = physicsRefusal(candidate);
    if (why.isEmpty()) {
      tableFile_ = chosen;
      tableInUse_ = true;
      ok = true;
    } else {
      prompt().warning(this, QStringLiteral("Ombrel"), why);
    }
  }
  // Without a new table the choice stays as it was.
  (tableInUse_ ? table_ : coefficients_)->setChecked(true);
  showTable();
  return ok;
}

void PhysicsGroup::showTable() {
  const bool shown = tableInUse_;
  tablePath_->setVisible(shown);
  tableSource_->setVisible(shown);
  if (!shown) return;
  // Only the visible text is shortened, to the label's present width; the tooltip has the full
  // path.
  tablePath_->setText(tablePath_->fontMetrics().elidedText(QDir::toNativeSeparators(tableFile_),
                                                           Qt::ElideMiddle, tablePath_->width()));
  tablePath_->setToolTip(QDir::toNativeSeparators(tableFile_));
  // The header is read again at each display of the table, and one that does not read shows its
  // error in place of the source.
  const StoppingTableHeader h = readStoppingTableHeader(tableFile_);
  tableSource_->setText(h.ok ? QStringLiteral("source=") + h.source : h.error);
  tableSource_->setToolTip(tableSource_->text());
}
