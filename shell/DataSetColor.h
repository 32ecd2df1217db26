// Colour of the data sets of the element at a 0-based position in the deck.
#pragma once

#include <QColor>

// Number of colours of the qualitative palette.
constexpr int kPaletteSize = 24;

// Black for a negative index; the first kPaletteSize indices take a
// qualitative palette whose colours stay apart on a white plot (at least
// about 25 CIELAB units from each other, none very light); later indices an
// HSV colour whose hue steps by 120 degrees through red, green and blue,
// shifted for every further three elements, with saturation changing every
// 48 and value every 144 indices.
QColor dataSetColor(int index);
