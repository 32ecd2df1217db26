#pragma once
// The plotting library's own seam for everything that waits on the user: message
// boxes, file, colour and font choosers, modal dialogs and popup menus. The default
// prompt shows the ordinary Qt dialogs; tests install a prompt with canned answers.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QString>

class QAction;
class QMenu;
class QPoint;
class QPrinter;
class QWidget;

class LvModalDialog;

class LvPrompt {
 public:
  virtual ~LvPrompt();

  // A warning with one OK button and no parent.
  virtual void warning(const QString& caption, const QString& text);
  // A warning with Yes (default) and No (escape); true for Yes.
  virtual bool question(const QString& caption, const QString& text);
  // File choosers without start directory and filter; empty when cancelled.
  virtual QString openFileName(QWidget* parent);
  virtual QString saveFileName(QWidget* parent);
  // The save chooser with a filter ("PNG image (*.png);;...").
  virtual QString saveFileName(QWidget* parent, const QString& filter);
  // The print dialog on printer; true when the user chose to print.
  virtual bool printSetup(QPrinter* printer, QWidget* parent);
  // Colour chooser; an invalid colour when cancelled.
  virtual QColor color(const QColor& initial, QWidget* parent);
  // Font chooser; true and *font replaced when the user accepted.
  virtual bool font(QFont* font, QWidget* parent);
  // Runs a modal dialog of the library; QDialog::Accepted or Rejected.
  virtual int execDialog(LvModalDialog* dialog);
  // Runs a popup menu at a global position; the triggered action or null.
  virtual QAction* execMenu(QMenu* menu, const QPoint& globalPos);

  // The prompt in use (the default one unless another was installed).
  static LvPrompt* instance();
  // Installs a prompt (not owned; null restores the default); returns the previous one.
  static LvPrompt* install(LvPrompt* prompt);
};

// Base of the library's modal dialogs: exec() goes through the prompt, so
// whoever opens the dialog, a test can fill and accept it without a user.
class LvModalDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LvModalDialog(QWidget* parent = nullptr, const char* name = nullptr);
  int exec() override;
  // The plain modal event loop of QDialog.
  int execModal();

  // A pixmap of w x h pixels filled with a colour, for colour buttons.
  static QPixmap colorPixmap(const QColor& color, int w, int h);

 public slots:
  // Accepts unless refusalMessage() has something to say: then the message is
  // shown as a warning and the dialog stays open with everything as typed.
  void accept() override;

 protected:
  // The row of "OK" (default, accept) and "Cancel" (reject) that ends every dialog.
  QWidget* makeButtonRow(int margin = 0);
  // Why the dialog's fields cannot be taken as they are (a number field that
  // holds no number); empty when they can. The default has nothing to refuse.
  virtual QString refusalMessage() const;
};
