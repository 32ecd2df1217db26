// Colour of the data sets of the element at a 0-based position in the deck.
#pragma once

#include <QColor>

// Black for a negative index; otherwise an HSV colour whose hue steps by 120
// degrees through red, green and blue, shifted for every further three
// elements, with saturation changing every 48 and value every 144 indices.
QColor dataSetColor(int index);
