// The check of a finished run in the application: erdsim --profiles started
// as a child process (no command shell), then each detected element's
// simulated spectrum ("<spectrum file>.sim") read back and compared with the
// measured one (erd::SpectrumCheck, shared with erdsim).
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

// erdsim beside the application, else on the search path; empty when none.
QString findSimulator(const QString& applicationDir);

// program --profiles on the deck, in folder (the folder tarvex ran in,
// holding the stopping tables), with the run's stopping options
// (PhysicsChoice::engineArguments), as a child process driven by its signals:
// start() returns at once, finished() tells the end (error: the simulator's
// message, or why it could not run; empty on success).
class SimulatorCheck : public QObject {
  Q_OBJECT
 public:
  explicit SimulatorCheck(QObject* parent);
  ~SimulatorCheck() override;
  void start(const QString& program, const QString& deckFile, const QString& folder,
             const QStringList& stoppingOptions = {});
  // Ends the simulator (SIGTERM, then SIGKILL after a grace period);
  // finished() follows with cancelled() true.
  void cancel();
  bool cancelled() const { return cancelled_; }

 signals:
  void finished(bool ok, const QString& error);

 private:
  void end(bool ok, const QString& error);
  QProcess process_;
  bool ended_ = false;
  bool cancelled_ = false;
};

struct ElementCheck {
  std::vector<double> simulated;  // channel i + 1
  std::vector<bool>
      channelCompared;  // channel i + 1 lies inside the converted depths or the surface edge
  std::vector<double> residuals;  // NaN where not compared
  int compared = 0;
  double chi2PerChannel = 0;  // NaN without compared channels
  QString summary;            // "chi2/N 0.97 over 312 channels"
};

// The check of one spectrum from its .sim file and the measured counts;
// false when the file cannot be read.
bool checkElement(const QString& simFile, const std::vector<double>& measured, ElementCheck& out);

// The simulated spectrum as it is drawn over the measured one: the compared
// channels from the first to the last that holds counts (x the channel, y
// the counts). The channel at the deep end of the converted depths is only
// partly simulated, its counts a fraction of what the profiles predict
// there, so it is not drawn; neither are the empty channels at the ends (a logarithmic
// axis would draw them down to the axis). A channel not compared between
// compared ones breaks the curve, which then ends before it.
struct SimulatedCurve {
  std::vector<double> channels;
  std::vector<double> counts;
};
SimulatedCurve simulatedCurve(const ElementCheck& check);
