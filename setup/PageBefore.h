// The detector an element page starts with. In one experiment the detected
// elements share the detector: a page whose element is chosen in the periodic
// table, or a page just added, takes the exit angle and the energy calibration
// of the page before it instead of the parameter table's row for the element
// (whose defaults, 15 deg, 10 keV/ch, 0 keV, describe no experiment).
#pragma once

#include <QList>

#include "ElementParam.h"

// record with angle, slope, zero and Arho of the nearest "ERD" page among
// pagesBefore (the pages in list order before the page, the last one
// nearest; an "RBS" page shows the beam's calibration, not the detector's);
// record unchanged when there is none.
ElementParam withDetectorOfPageBefore(const ElementParam& record,
                                      const QList<ElementParam>& pagesBefore);
