/*
 * Routes user interaction through one replaceable LvPrompt object, whose default methods open the
 * ordinary Qt dialogs. A modal dialog's exec() goes to the current prompt's execDialog, which by
 * default calls back execModal to run the real event loop. Accepting first asks refusalMessage(),
 * and a refusal is shown through the same prompt.
 */
#include "LvPrompt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {
LvPrompt defaultPrompt;
// Null stands for defaultPrompt; instance() makes the substitution.
LvPrompt* current = nullptr;
}  // namespace

LvPrompt::~LvPrompt() = default;

void LvPrompt::warning(const QString& caption, const QString& text) {
  QMessageBox::warning(nullptr, caption, text);
}

bool LvPrompt::question(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No);
  // Enter answers Yes, while Escape or closing the box counts as No.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QString LvPrompt::openFileName(QWidget* parent) { return QFileDialog::getOpenFileName(parent); }

QString LvPrompt::saveFileName(QWidget* parent) {
  // The graph asks before replacing a file itself.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

QString LvPrompt::saveFileName(QWidget* parent, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

bool LvPrompt::printSetup(QPrinter* printer, QWidget* parent) {
  QPrintDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

QColor LvPrompt::color(const QColor& initial, QWidget* parent) {
  return QColorDialog::getColor(initial, parent);
}

// *font is both the initial choice and the result, so it must point to a valid font; it is written
// only on acceptance.
bool LvPrompt::font(QFont* font, QWidget* parent) {
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, *font, parent);
  if (ok) *font = chosen;
  return ok;
}

// Must be execModal(): exec() would come straight back here and recurse without end.
int LvPrompt::execDialog(LvModalDialog* dialog) { return dialog->execModal(); }

QAction* LvPrompt::execMenu(QMenu* menu, const QPoint& globalPos) { return menu->exec(globalPos); }

LvPrompt* LvPrompt::instance() { return current ? current : &defaultPrompt; }

// Returns the prompt that was in effect, never null, so passing the result to install() again
// restores it. The installed prompt has to live until it is replaced.
LvPrompt* LvPrompt::install(LvPrompt* prompt) {
  LvPrompt* previous = instance();
  current = prompt;
  return previous;
}

LvModalDialog::LvModalDialog(QWidget* parent, const char* name) : QDialog(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setModal(true);
}

int LvModalDialog::exec() { return LvPrompt::instance()->execDialog(this); }

// The qualified call bypasses the override above, which would go through the prompt again.
int LvModalDialog::execModal() { return QDialog::exec(); }

void LvModalDialog::accept() {
  const QString refusal = refusalMessage();
  if (!refusal.isEmpty()) {
    LvPrompt::instance()->warning(windowTitle(), refusal);
    // Returning without QDialog::accept() is what keeps the dialog open.
    return;
  }
  QDialog::accept();
}

QString LvModalDialog::refusalMessage() const { return QString(); }

QPixmap LvModalDialog::colorPixmap(const QColor& color, int w, int h) {
  QPixmap pixmap(w, h);
  pixmap.fill(color);
  return pixmap;
}

// The row becomes a child of the dialog but is not placed in its layout; the caller does that.
QWidget* LvModalDialog::makeButtonRow(int margin) {
  QWidget* row = new QWidget(this);
  QHBoxLayout* layout = new QHBoxLayout(row);
  layout->setContentsMargins(margin, margin, margin, margin);
  QPushButton* ok = new QPushButton(QStringLiteral("OK"), row);
  ok->setObjectName(QStringLiteral("buttonOk"));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), row);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  layout->addWidget(ok);
  layout->addWidget(cancel);
  // accept is virtual, so the click reaches LvModalDialog::accept and its refusal check, although
  // QDialog is named here.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  return row;
}
