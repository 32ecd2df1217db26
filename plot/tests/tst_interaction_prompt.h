/*
 * Stands in for the installed LvPrompt while a FakePrompt object lives, so prompts are answered in
 * code instead of waiting for a user. A test first sets the answer fields and handlers, then runs
 * the code under test, and finally reads what was recorded. Answers persist between calls, except
 * file names, which are used up in order.
 */
#pragma once
// A prompt with canned answers for the plotting library's GUI tests: it records
// every warning, answers the file, colour and font choosers from queues, hands
// each modal dialog to a handler that fills and accepts it, and picks popup
// menu items by their text.

#include "LvPrompt.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

struct MenuItem {
  QString text;
  bool enabled;
  bool separator;
};

class FakePrompt : public LvPrompt {
 public:
  FakePrompt() { previous = LvPrompt::install(this); }
  // Nested fakes must be destroyed in reverse order, because each puts back the pointer it saved.
  // The check for this avoids reinstalling the object being destroyed.
  ~FakePrompt() override { LvPrompt::install(previous == this ? nullptr : previous); }

  void warning(const QString& caption, const QString& text) override {
    warnings.push_back({caption, text});
  }
  // Questions share the warnings list, so its size counts both.
  bool question(const QString& caption, const QString& text) override {
    warnings.push_back({caption, text});
    return questionAnswer;
  }
  QString openFileName(QWidget*) override { return take(openFiles); }
  QString saveFileName(QWidget*) override { return take(saveFiles); }
  QString saveFileName(QWidget*, const QString& filter) override {
    saveFilters << filter;
    return take(saveFiles);
  }
  bool printSetup(QPrinter* printer, QWidget*) override {
    ++printDialogs;
    return onPrint ? onPrint(printer) : false;
  }
  QColor color(const QColor& initial, QWidget*) override {
    colorAsked = initial;
    return colorAnswer;
  }
  bool font(QFont* font, QWidget*) override {
    if (!fontAccepted) return false;
    *font = fontAnswer;
    return true;
  }
  // The class name is recorded before the handler runs, so nested dialogs are listed in opening
  // order.
  int execDialog(LvModalDialog* dialog) override {
    dialogs.push_back(QString::fromLatin1(dialog->metaObject()->className()));
    if (!onDialog) return QDialog::Rejected;
    return onDialog(dialog);
  }
  // The text must match exactly, mnemonic included: "Copy" does not pick "&Copy". Among enabled
  // duplicates the last wins.
  QAction* execMenu(QMenu* menu, const QPoint&) override {
    lastMenu.clear();
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      lastMenu.push_back({a->text(), a->isEnabled(), a->isSeparator()});
      if (!menuChoice.isEmpty() && a->text() == menuChoice && a->isEnabled()) chosen = a;
    }
    ++menusShown;
    return chosen;
  }

  QStringList menuTexts() const {
    QStringList texts;
    for (const MenuItem& item : lastMenu)
      texts << (item.separator ? QStringLiteral("---") : item.text);
    return texts;
  }
  // False means either disabled or absent; with duplicates the first decides.
  bool menuItemEnabled(const QString& text) const {
    for (const MenuItem& item : lastMenu)
      if (item.text == text) return item.enabled;
    return false;
  }

  std::vector<std::pair<QString, QString>> warnings;
  QStringList openFiles, saveFiles;
  QStringList saveFilters;
  int printDialogs = 0;
  std::function<bool(QPrinter*)> onPrint;
  // Left unset, this is an invalid colour, which is also what QColorDialog returns on cancel.
  QColor colorAnswer;
  QColor colorAsked;
  QFont fontAnswer;
  bool fontAccepted = false;
  bool questionAnswer = true;
  std::function<int(LvModalDialog*)> onDialog;
  QStringList dialogs;
  QString menuChoice;
  std::vector<MenuItem> lastMenu;
  int menusShown = 0;

 private:
  // With one name queued, a second call gets a null string, like a cancelled chooser.
  static QString take(QStringList& queue) {
    return queue.isEmpty() ? QString() : queue.takeFirst();
  }
  LvPrompt* previous = nullptr;
};
