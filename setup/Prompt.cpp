/*
 * Puts message boxes and file choosers behind one replaceable object, so the same calling code can
 * meet real dialogs or a recorder. Callers go through prompt(), which gives the installed object
 * or, with none, a shared DialogPrompt. RecordingPrompt shows nothing: it appends each call to
 * calls, and where an answer is due it takes the next one queued, or that of a dismissed dialog
 * when none is left. Both share escapeIndex(), so a dismissed choice gives the same index in each.
 */
#include "Prompt.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The escape button of a choice: the one named, else the last.
int escapeIndex(const QStringList& buttons, int escape) {
  // With three buttons, 1 gives 1, while -1 or 3 gives 2; with no buttons the result is -1.
  return escape >= 0 && escape < buttons.size() ? escape : int(buttons.size()) - 1;
}

// Shows the platform's message boxes and file choosers, modal.
class DialogPrompt : public Prompt {
 public:
  void warning(QWidget* parent, const QString& caption, const QString& text) override {
    QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
  }
  void information(QWidget* parent, const QString& caption, const QString& text) override {
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
  }
  bool warningWithAction(QWidget* parent, const QString& caption, const QString& text,
                         const QString& actionText) override {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    QPushButton* action = box.addButton(actionText, QMessageBox::ActionRole);
    // Ok is both the default and the escape button, so closing the box with Esc counts as not
    // taking the action.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == action;
  }
  bool question(QWidget* parent, const QString& caption, const QString& text) override {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }
  int choice(QWidget* parent, const QString& caption, const QString& text,
             const QStringList& buttons, int escape) override {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    const int esc = escapeIndex(buttons, escape);
    QList<QPushButton*> pushed;
    // pushed keeps the order of buttons, so a position in it is the caller's index even where the
    // platform arranges the buttons by role.
    for (int i = 0; i < buttons.size(); ++i)
      pushed << box.addButton(buttons.at(i),
                              i == esc ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    if (!pushed.isEmpty()) {
      box.setDefaultButton(pushed.first());
      box.setEscapeButton(pushed.at(esc));
    }
    box.exec();
    // A clicked button that is not in pushed gives -1, which is turned into the escape index.
    const int i = pushed.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return i < 0 ? esc : i;
  }
  QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
  }
  QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override {
    // Callers ask before replacing a file themselves (confirmOverwrite), so
    // that the question is the same with every chooser and testable.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  }
  QString directory(QWidget* parent, const QString& caption, const QString& start,
                    const QString& objectName) override {
    // A dialog object rather than the static call, so that it can be given an object name before
    // it opens.
    QFileDialog chooser(parent, caption, start);
    if (!objectName.isEmpty()) chooser.setObjectName(objectName);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    if (chooser.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = chooser.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
  }
};

// Not owned: whoever installs an object must keep it alive while it is installed. Null means the
// dialogs.
Prompt* g_installed = nullptr;

}  // namespace

Prompt& prompt() {
  // Built at the first call and reused. A reference kept by a caller would miss a later
  // installPrompt().
  static DialogPrompt dialogs;
  return g_installed ? *g_installed : dialogs;
}

Prompt* installPrompt(Prompt* p) {
  // Returned so that the caller can put the earlier one back; installing null brings back the
  // dialogs.
  Prompt* previous = g_installed;
  g_installed = p;
  return previous;
}

QList<RecordingPrompt::Call> RecordingPrompt::callsOf(Kind k) const {
  QList<Call> out;
  for (const Call& c : calls)
    if (c.kind == k) out.append(c);
  return out;
}

// Leaves out the file and directory calls, which carry no text; warnings with an action are
// included, being recorded as Kind::Warning.
QStringList RecordingPrompt::messages() const {
  QStringList out;
  for (const Call& c : calls)
    if (c.kind == Kind::Warning || c.kind == Kind::Information || c.kind == Kind::Question ||
        c.kind == Kind::Choice)
      out.append(c.text);
  return out;
}

void RecordingPrompt::warning(QWidget* parent, const QString& caption, const QString& text) {
  // After the text come the start folder, the filter and one extra string, all empty for a plain
  // box.
  calls.append({Kind::Warning, caption, text, {}, {}, {}, parent});
}

void RecordingPrompt::information(QWidget* parent, const QString& caption, const QString& text) {
  calls.append({Kind::Information, caption, text, {}, {}, {}, parent});
}

bool RecordingPrompt::warningWithAction(QWidget* parent, const QString& caption,
                                        const QString& text, const QString& actionText) {
  calls.append({Kind::Warning, caption, text, {}, {}, actionText, parent});
  // With nothing queued the answer is false, as if Ok had been pressed.
  return actionAnswers.isEmpty() ? false : actionAnswers.takeFirst();
}

bool RecordingPrompt::question(QWidget* parent, const QString& caption, const QString& text) {
  calls.append({Kind::Question, caption, text, {}, {}, {}, parent});
  return questionAnswers.isEmpty() ? false : questionAnswers.takeFirst();
}

int RecordingPrompt::choice(QWidget* parent, const QString& caption, const QString& text,
                            const QStringList& buttons, int escape) {
  const int esc = escapeIndex(buttons, escape);
  // For buttons Save, Discard, Cancel with escape -1 this records "2" in the folder's place and
  // "Save|Discard|Cancel" as the extra string; with no answer queued, 2 is returned.
  calls.append({Kind::Choice,
                caption,
                text,
                QString::number(esc),
                {},
                buttons.join(QLatin1Char('|')),
                parent});
  return choiceAnswers.isEmpty() ? esc : choiceAnswers.takeFirst();
}

QString RecordingPrompt::nextFile() {
  // The three choosers draw on this one queue, so answers must be queued in the order the choosers
  // will be called. A null string stands for a cancelled chooser.
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingPrompt::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter) {
  calls.append({Kind::OpenFile, caption, {}, dir, filter, {}, parent});
  return nextFile();
}

QString RecordingPrompt::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter) {
  calls.append({Kind::SaveFile, caption, {}, dir, filter, {}, parent});
  return nextFile();
}

QString RecordingPrompt::directory(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& objectName) {
  calls.append({Kind::Directory, caption, {}, start, {}, objectName, parent});
  return nextFile();
}
