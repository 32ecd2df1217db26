#ifndef TST_DRAW_COMMON_H
#define TST_DRAW_COMMON_H

// Pixel helpers shared by the drawing tests.
#include <QColor>
#include <QImage>
#include <QRect>

inline QImage whiteImage(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// Dark enough to be a stroke or a glyph's core.
inline bool isInk(const QImage& img, int x, int y) {
  if (!img.rect().contains(x, y)) return false;
  return qGray(img.pixel(x, y)) < 160;
}

inline bool isWhite(const QImage& img, int x, int y) {
  return img.pixel(x, y) == qRgb(255, 255, 255);
}

inline int inkCount(const QImage& img, const QRect& r) {
  int n = 0;
  const QRect c = r.intersected(img.rect());
  for (int y = c.top(); y <= c.bottom(); ++y)
    for (int x = c.left(); x <= c.right(); ++x) n += isInk(img, x, y) ? 1 : 0;
  return n;
}

// Bounding box of the ink inside r (null when none).
inline QRect inkBox(const QImage& img, const QRect& r) {
  QRect box;
  const QRect c = r.intersected(img.rect());
  for (int y = c.top(); y <= c.bottom(); ++y)
    for (int x = c.left(); x <= c.right(); ++x)
      if (isInk(img, x, y)) box = box.united(QRect(x, y, 1, 1));
  return box;
}

inline int nonWhiteCount(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += isWhite(img, x, y) ? 0 : 1;
  return n;
}

#endif
