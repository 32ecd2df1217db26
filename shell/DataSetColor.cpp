/*
 * Computes a colour from the index alone, without state, so an index gives the same colour on each
 * call.
 */
#include "DataSetColor.h"

QColor dataSetColor(int index) {
  if (index < 0) return QColor(0, 0, 0);
  static const QRgb palette[kPaletteSize] = {
      0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf,
      0xbcbd22, 0x000000, 0x0000ff, 0xff22ff, 0x224400, 0xaabb88, 0x4411aa, 0xff0077,
      0x886600, 0x005555, 0xbbaabb, 0xff9977, 0x770055, 0x00cc99, 0x0077ff, 0xdd00aa};
  if (index < kPaletteSize) return QColor(palette[index]);
  index -= kPaletteSize;
  static const int hueShift[16] = {0, 60, 30, 90, 15, 75, 45, 105, 67, 22, 97, 52, 7, 82, 37, 112};
  static const int level[3] = {170, 255, 85};
  // Index 28 becomes 4 here: hue 120 * 1 + 60 = 180, saturation 170, value 170. The sequence
  // repeats after 3 * 16 * 3 * 3 = 432 indices.
  const int hue = (120 * (index % 3) + hueShift[(index / 3) % 16]) % 360;
  const int saturation = level[(index / 48) % 3];
  const int value = level[(index / 144) % 3];
  return QColor::fromHsv(hue, saturation, value);
}
