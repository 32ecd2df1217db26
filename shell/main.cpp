// Ombrel: the desktop application of the ERD depth-profiling system.
#include <QApplication>

#include "OmbrelWindow.h"

int main(int argc, char** argv) {
  QApplication* app = new QApplication(argc, argv);
  // The window's constructor does the whole start-up (settings, plots).
  OmbrelWindow* window = new OmbrelWindow();
  window->show();
  const int code = app->exec();
  // Destroying the window writes ombrel.ini, then the plots write their
  // settings files.
  delete window;
  delete app;
  return code;
}
