// Times Go in Ombrel as the user waits for it: from the press of Go to the
// last plot drawn with the run's results (the spectra with the simulated
// ones, the profiles, the residuals of the check), split into the engine,
// the check and the drawing. The window is the application's own, on the
// X server of the display; the messages it would show are recorded instead
// and make the run fail.
//
// usage: go_bench TARVEX
//   run in a folder holding Ombrel.exp, its working directory with the
//   spectra, SCOEF.95A/B, ombrel.ion and ombrel.par; erdsim is taken from
//   the search path (bench/compare.sh sets it). Prints one line:
//   "engine E s, check C s, plots P s, go to every plot drawn T s".
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "Prompt.h"

namespace {

// The end of every paint of a plot, on the clock of the run: the paint is
// handed on from here and timed when it has been drawn.
class PaintClock : public QObject {
 public:
  explicit PaintClock(const QElapsedTimer& clock) : clock_(clock) {}
  qint64 lastPaint = -1;  // ms

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || inside_ || !qobject_cast<LvGraph*>(watched)) return false;
    inside_ = true;
    watched->event(event);  // QObject::event is public: the widget draws itself here
    inside_ = false;
    if (clock_.isValid()) lastPaint = clock_.elapsed();
    return true;
  }

 private:
  const QElapsedTimer& clock_;
  bool inside_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: go_bench TARVEX\n");
    return 2;
  }
  RecordingPrompt answers;
  ScopedPrompt scoped(&answers);
  auto* window = new OmbrelWindow();
  window->setEngineProgram(QString::fromLocal8Bit(argv[1]));
  window->resize(1200, 800);
  window->show();

  QElapsedTimer clock;
  PaintClock paints(clock);
  app.installEventFilter(&paints);
  qint64 engineEnd = -1, checkEnd = -1;
  bool succeeded = false;
  QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window,
                   [&](const QString& text) {
                     if (engineEnd < 0 && text.startsWith(QStringLiteral("Checking the run")))
                       engineEnd = clock.elapsed();
                   });
  QObject::connect(window, &OmbrelWindow::runFinished, window, [&](bool ok) {
    checkEnd = clock.elapsed();
    succeeded = ok;
    // Whatever the run's end makes the plots draw has been drawn once the
    // events have settled.
    // (exit, not quit: quitting asks the window to close, and it asks
    // about the unsaved results first.)
    QTimer::singleShot(1500, &app, []() { QCoreApplication::exit(0); });
  });
  // Go once the window is up and drawn.
  QTimer::singleShot(1000, window, [&]() {
    clock.start();
    if (!window->go()) QCoreApplication::exit(1);
  });
  app.exec();

  int status = 0;
  if (!succeeded || engineEnd < 0 || !window->residualPlot() || !answers.calls.isEmpty()) {
    std::fprintf(stderr, "go_bench: the run did not end with its checked results\n");
    for (const QString& m : answers.messages())
      std::fprintf(stderr, "  message: %s\n", m.toLocal8Bit().constData());
    status = 1;
  } else {
    std::printf("engine %.2f s, check %.2f s, plots %.2f s, go to every plot drawn %.2f s\n",
                engineEnd / 1000.0, (checkEnd - engineEnd) / 1000.0,
                (paints.lastPaint - checkEnd) / 1000.0, paints.lastPaint / 1000.0);
  }
  delete window;
  return status;
}
