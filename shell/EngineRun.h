// One run of the engine tarvex as a child process: the deck on its standard
// input, the current directory as its working directory, no command shell in
// between. The run is driven by the process's signals: start() returns at
// once, a window-modal progress dialog shows the percentages the engine writes
// to PROGRESS.ERD (read by a timer) and offers to cancel, and finished() tells
// the end. The event loop goes on as usual; nothing waits.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

class QProgressDialog;
class QWidget;

class EngineRun : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Running,    // not ended yet
    Exited,     // the process ended by itself (exitCode() tells its status)
    Crashed,    // the process was killed by a signal or crashed
    Cancelled,  // the user cancelled; the engine was ended
    NotStarted  // the program could not be started
  };

  // parent: the window the progress dialog is modal to.
  explicit EngineRun(QWidget* parent);
  ~EngineRun() override;

  // Starts program in folder with deck on its standard input; progressFile
  // is polled for the percentage shown. finished() follows, once.
  void start(const QString& program, const QByteArray& deck, const QString& folder,
             const QString& progressFile, const QStringList& arguments = {});

  Outcome outcome() const { return outcome_; }
  int exitCode() const { return exitCode_; }
  // Why the program could not be started (Outcome::NotStarted).
  QString startError() const { return startError_; }
  // The last kKeptBytes of the engine's error stream and of its screen output.
  QByteArray errorTail() const { return errorTail_; }
  QByteArray screenTail() const { return screenTail_; }

  // Interval of the PROGRESS.ERD polling, in milliseconds.
  static constexpr int kPollInterval = 200;
  static constexpr int kKeptBytes = 64 * 1024;
  // Milliseconds a stopped child has, after SIGTERM, before it is killed.
  static constexpr int kGracePeriod = 3000;

 signals:
  void finished();

 private:
  void end(Outcome o);
  void cancel();
  void poll();

  QWidget* parent_;
  QProcess process_;
  QTimer timer_;
  QPointer<QProgressDialog> progress_;
  QString progressFile_;
  QByteArray deck_;
  Outcome outcome_ = Outcome::Running;
  int exitCode_ = 0;
  QString startError_;
  QByteArray errorTail_;
  QByteArray screenTail_;
  bool cancelled_ = false;
};

// Ends a child process and waits for it: SIGTERM, then SIGKILL when it has
// not ended after EngineRun::kGracePeriod.
void stopProcess(QProcess& process);
