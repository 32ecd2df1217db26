/*
 * Tests, copies and compares the values of one spectrum record.
 */
#include "ElementParam.h"

bool ElementParam::isRbs() const { return detec == kMethodRbs; }

void ElementParam::setCalibration(const ElementParam& from) {
  slope = from.slope;
  zero = from.zero;
  Arho = from.Arho;
}

// Numbers are compared exactly, without tolerance. A new field must be added here, or changes to
// it go unnoticed.
bool ElementParam::operator==(const ElementParam& o) const {
  return element == o.element && angle == o.angle && ratio == o.ratio && absorber == o.absorber &&
         thickness == o.thickness && slope == o.slope && zero == o.zero && Arho == o.Arho &&
         detec == o.detec && file == o.file;
}
