/*
 * Searches the earlier pages from last to first and copies the detector values of the first
 * non-RBS page.
 */
#include "PageBefore.h"

ElementParam withDetectorOfPageBefore(const ElementParam& record,
                                      const QList<ElementParam>& pagesBefore) {
  for (auto it = pagesBefore.crbegin(); it != pagesBefore.crend(); ++it) {
    if (it->isRbs()) continue;
    ElementParam out = record;
    out.angle = it->angle;
    out.setCalibration(*it);
    return out;
  }
  return record;
}
