// One run of the engine tarvex as a child process: the deck on its standard
// input, the current directory as its working directory, no command shell in
// between. While it runs, a modal progress dialog shows the percentages the
// engine writes to PROGRESS.ERD and offers to cancel the run; the event loop
// keeps running, so the window repaints.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

class EngineRun : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Ended,       // the engine process ended by itself (PROGRESS.ERD tells how)
    Cancelled,   // the user cancelled; the engine was ended
    NotStarted   // the program could not be started
  };

  // parent: the window the progress dialog is modal to.
  explicit EngineRun(QWidget* parent);

  // Starts program in folder with deckFile on its standard input and waits,
  // processing events, until it has ended. progressFile is polled for the
  // percentage shown.
  Outcome run(const QString& program, const QString& deckFile, const QString& folder,
              const QString& progressFile, const QStringList& arguments = {});

  // Why the program could not be started (Outcome::NotStarted).
  QString startError() const { return startError_; }

  // Interval of the PROGRESS.ERD polling, in milliseconds.
  static constexpr int kPollInterval = 200;

 private:
  QWidget* parent_;
  QString startError_;
};
