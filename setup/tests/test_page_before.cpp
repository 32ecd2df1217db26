// The detector a page takes from the pages before it.
#include <gtest/gtest.h>

#include "PageBefore.h"

namespace {

// Checks how withDetectorOfPageBefore fills a new page's detector values from earlier pages. The
// helper builds pages that differ in angle, calibration and method, and the test passes them as a
// list whose order matters, because the last ERD page wins. The result is a copy of the page's own
// parameters with angle, slope, zero and Arho replaced.
ElementParam detector(double angle, double slope, double zero, double arho, const char* method) {
  ElementParam p;
  p.angle = angle;
  p.ratio = 0.5;
  p.absorber = QStringLiteral("AL");
  p.thickness = 3;
  p.slope = slope;
  p.zero = zero;
  p.Arho = arho;
  p.detec = QString::fromLatin1(method);
  p.file = QStringLiteral("X.SPE");
  return p;
}

TEST(PageBefore, NearestErdPageGivesAngleAndCalibration) {
  ElementParam own = detector(15, 10, 0, 0, "ERD");
  own.element.Z = 7;
  own.ratio = 1;
  own.file = QStringLiteral("N.SPE");
  const ElementParam first = detector(40, 7, 100, 0.1, "ERD");
  const ElementParam second = detector(45, 7.5, 120, 0.2, "ERD");
  const ElementParam rbs = detector(60, 17.5, 170, 0.17, "RBS");

  const ElementParam taken = withDetectorOfPageBefore(own, {first, second, rbs});
  EXPECT_EQ(taken.angle, 45);  // the RBS page shows the beam's calibration: skipped
  EXPECT_EQ(taken.slope, 7.5);
  EXPECT_EQ(taken.zero, 120);
  EXPECT_EQ(taken.Arho, 0.2);
  // Everything else is the element's own.
  EXPECT_EQ(taken.element.Z, 7);
  EXPECT_EQ(taken.ratio, 1);
  EXPECT_EQ(taken.file, QStringLiteral("N.SPE"));
  EXPECT_EQ(taken.detec, QStringLiteral("ERD"));

  // With no earlier page, or with RBS pages alone, there is nothing to take and the page comes
  // back unchanged.
  EXPECT_EQ(withDetectorOfPageBefore(own, {}), own);
  EXPECT_EQ(withDetectorOfPageBefore(own, {rbs}), own);
}

}  // namespace
