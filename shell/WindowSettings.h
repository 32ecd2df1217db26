// The main window's settings file ombrel.ini: line 1 a directory path, line 2
// the client width and height and the frame position x and y.
#pragma once

#include <QRect>
#include <QString>

struct WindowSettings {
  QString dir;  // line 1, as read (at most 999 characters)
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool geometryRead = false;  // line 2 held four integers
};

// Parses the file's text. Line 1 is taken as it stands; line 2 must hold four
// integers separated by white space, or geometryRead stays false and the
// numbers are left at 0 (the caller then uses its defaults).
WindowSettings parseWindowSettings(const QString& text);
// The file's text: dir, a line feed, "width height x y", a line feed.
QString formatWindowSettings(const WindowSettings& s);

// File access; readWindowSettings returns false when the file does not open.
bool readWindowSettings(const QString& fileName, WindowSettings& s);
bool writeWindowSettings(const QString& fileName, const WindowSettings& s);

// A window's geometry brought into the available area of the screen (a
// geometry saved on a larger screen): no larger than the area, moved inside
// it; one that fits stays as it is.
QRect fitIntoScreen(const QRect& wanted, const QRect& available);
