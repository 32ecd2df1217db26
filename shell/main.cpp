// Ombrel: the desktop application of the ERD depth-profiling system.
#include <QApplication>
#include <QTimer>

#include "OmbrelWindow.h"

int main(int argc, char** argv) {
  QApplication* app = new QApplication(argc, argv);
  // The window's constructor does the whole start-up (settings, plots).
  OmbrelWindow* window = new OmbrelWindow();
  window->show();
  // The last analysis, offered (or reopened, when the user asked for that).
  QTimer::singleShot(0, window, [window]() { window->offerLastAnalysis(); });
  const int code = app->exec();
  // Destroying the window writes ombrel.ini, then the plots write their
  // settings files.
  delete window;
  delete app;
  return code;
}
