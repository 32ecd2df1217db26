#ifndef LVREADABLETEXT_H
#define LVREADABLETEXT_H

#include <QFont>
#include <QFontInfo>

// Text in a plot shrinks with the plot (a small preview, the residuals under
// the spectra), but never below the size that still reads on screen.
inline constexpr int kSmallestTextPixels = 9;

// f, or f at the smallest readable size when it would be drawn smaller.
inline QFont readableFont(QFont f) {
  if (QFontInfo(f).pixelSize() < kSmallestTextPixels) f.setPixelSize(kSmallestTextPixels);
  return f;
}

#endif
