// The application's message seam: every message box and file chooser of the
// setup dialog, the element pages and the main window goes through prompt().
//
//   prompt().warning(parent, "Ombrel", "An error occurred in Tarvex");
//   if (prompt().question(parent, "Ombrel", "Use it anyway?")) ...
//   QString f = prompt().openFileName(parent, QString(), startDir, QString());
//
// The default implementation shows QMessageBox and QFileDialog (modal). Tests
// install a RecordingPrompt, which shows nothing, records every call and
// answers from canned replies:
//
//   RecordingPrompt fake;                   // warningWithAction is a Warning call
//   ScopedPrompt use(&fake);                 // restored at scope end
//   fake.fileAnswers << "/tmp/x.exp";        // next chooser returns this
//   fake.questionAnswers << false;           // next question answers No
//   ... code under test ...
//   EXPECT_EQ(fake.calls.size(), 1);
//   EXPECT_EQ(fake.calls[0].caption, "OmbrelToF");
//
// Not thread-safe; the application uses it from the GUI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class Prompt {
 public:
  virtual ~Prompt() = default;

  // Warning box with one "OK" button.
  virtual void warning(QWidget* parent, const QString& caption, const QString& text) = 0;
  // Information box with one "OK" button.
  virtual void information(QWidget* parent, const QString& caption, const QString& text) = 0;
  // Warning box with the buttons OK (default, escape) and actionText; true
  // when actionText was pressed. A prompt without such a box shows the
  // warning and answers false.
  virtual bool warningWithAction(QWidget* parent, const QString& caption, const QString& text,
                                 const QString& actionText) {
    (void)actionText;
    warning(parent, caption, text);
    return false;
  }
  // Warning box with the buttons Yes (default) and No (escape); true for Yes.
  virtual bool question(QWidget* parent, const QString& caption, const QString& text) = 0;
  // Question box with the given buttons in order (the first the default,
  // the last the escape: "Save", "Discard", "Cancel"); the index of the one
  // pressed. escape, when given, names another button as the escape (so
  // that Enter and Esc both give the safe answer: "Keep", "Clear").
  virtual int choice(QWidget* parent, const QString& caption, const QString& text,
                     const QStringList& buttons, int escape = -1) = 0;

  // File choosers. Each returns the chosen path, or a null/empty string when
  // the user cancels. dir is the start directory (open) or the suggested file
  // name (save); filter as for QFileDialog, empty for none. The save chooser
  // does not ask about an existing file: see confirmOverwrite (OverwriteCheck.h).
  virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  // Directory chooser; objectName names the chooser window (may be empty).
  // Returns the chosen directory as the platform gives it (normally without a
  // trailing "/"), or an empty string when cancelled.
  virtual QString directory(QWidget* parent, const QString& caption, const QString& start,
                            const QString& objectName) = 0;
};

// The prompt in use: the one installed last, else the QMessageBox/QFileDialog one.
Prompt& prompt();
// Installs p (not owned); nullptr restores the default. Returns the previous
// installed prompt (nullptr for the default).
Prompt* installPrompt(Prompt* p);

// Installs a prompt for the lifetime of this object, then restores the previous one.
class ScopedPrompt {
 public:
  explicit ScopedPrompt(Prompt* p) : previous_(installPrompt(p)) {}
  ~ScopedPrompt() { installPrompt(previous_); }
  ScopedPrompt(const ScopedPrompt&) = delete;
  ScopedPrompt& operator=(const ScopedPrompt&) = delete;

 private:
  Prompt* previous_;
};

// Test double: records every call, shows nothing, answers from the queues.
class RecordingPrompt : public Prompt {
 public:
  enum class Kind { Warning, Information, Question, Choice, OpenFile, SaveFile, Directory };
  struct Call {
    Kind kind;
    QString caption;
    QString text;        // message text; empty for choosers
    QString dir;         // choosers: start directory / suggested name
    QString filter;      // file choosers
    QString objectName;  // directory chooser; warningWithAction: the action's text
    QWidget* parent = nullptr;
  };

  QList<Call> calls;
  // Answers taken front first; an empty queue answers No (questions) or
  // cancel (choosers: an empty string).
  QList<bool> questionAnswers;
  QList<bool> actionAnswers;   // warningWithAction: true presses the action
  QList<int> choiceAnswers;    // choice: the index pressed (empty: the escape)
  QList<QString> fileAnswers;  // shared by the three choosers, in call order

  // The calls of one kind, in order.
  QList<Call> callsOf(Kind k) const;
  // Message texts (warning, information, question) in order; handy for EXPECT_EQ.
  QStringList messages() const;
  void clear() { calls.clear(); }

  void warning(QWidget* parent, const QString& caption, const QString& text) override;
  void information(QWidget* parent, const QString& caption, const QString& text) override;
  bool warningWithAction(QWidget* parent, const QString& caption, const QString& text,
                         const QString& actionText) override;
  bool question(QWidget* parent, const QString& caption, const QString& text) override;
  // Recorded as a Choice call, the buttons joined by "|" in objectName, the
  // escape button's index in dir; an empty queue answers the escape.
  int choice(QWidget* parent, const QString& caption, const QString& text,
             const QStringList& buttons, int escape = -1) override;
  QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString directory(QWidget* parent, const QString& caption, const QString& start,
                    const QString& objectName) override;

 private:
  QString nextFile();
};
