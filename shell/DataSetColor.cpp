#include "DataSetColor.h"

QColor dataSetColor(int index) {
  if (index < 0) return QColor(0, 0, 0);
  static const int hueShift[16] = {0, 60, 30, 90, 15, 75, 45, 105, 67, 22, 97, 52, 7, 82, 37, 112};
  static const int level[3] = {170, 255, 85};
  const int hue = (120 * (index % 3) + hueShift[(index / 3) % 16]) % 360;
  const int saturation = level[(index / 48) % 3];
  const int value = level[(index / 144) % 3];
  return QColor::fromHsv(hue, saturation, value);
}
