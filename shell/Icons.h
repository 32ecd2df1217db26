// The built-in icons: the tool bar's three buttons and the window icon.
#pragma once

#include <QPixmap>

QPixmap floppyIcon();      // 14 x 14: "Write depth profiles in single file"
QPixmap setupIcon();       // 32 x 32: "Experimental parameters"
QPixmap goIcon();          // 32 x 32: "Start conversion"
QPixmap mainWindowIcon();  // 32 x 31: the main window's icon
