// The image item's pure parts: the logarithmic colour scale, the mapping
// between cells and axis values, and where the cells land in the picture.
#include "LvAxis.h"
#include "LvColorScale.h"
#include "LvImage.h"

#include <gtest/gtest.h>

TEST(ColorScale, LogarithmicPositionsFromOneToTheMaximum) {
  const LvColorScale s(1000.0);
  struct Case {
    double value, position;
  } cases[] = {{1.0, 0.0},    {10.0, 1.0 / 3}, {100.0, 2.0 / 3}, {1000.0, 1.0},
               {5000.0, 1.0}, {0.5, 0.0},      {0.0, -1.0},      {-3.0, -1.0}};
  for (const Case& c : cases) EXPECT_NEAR(s.position(c.value), c.position, 1e-12) << c.value;
  // A histogram of single counts: every filled cell at the top.
  EXPECT_EQ(LvColorScale(1.0).position(1.0), 1.0);
}

TEST(ColorScale, EmptyCellsAreTransparentAndColoursRiseInLightness) {
  const LvColorScale s(1e4);
  EXPECT_EQ(qAlpha(s.color(0.0)), 0);
  EXPECT_EQ(qAlpha(s.color(1.0)), 255);
  EXPECT_EQ(s.color(1.0), LvColorScale::colorAt(0.0));
  EXPECT_EQ(s.color(1e4), LvColorScale::colorAt(1.0));
  EXPECT_EQ(LvColorScale::colorAt(-1.0), LvColorScale::colorAt(0.0));
  EXPECT_EQ(LvColorScale::colorAt(7.0), LvColorScale::colorAt(1.0));
  int previous = -1;
  for (int k = 0; k <= 100; ++k) {
    const int grey = qGray(LvColorScale::colorAt(k / 100.0));
    EXPECT_GE(grey, previous) << k;
    previous = grey;
  }
}

TEST(ColorScale, DecadesUpToTheMaximum) {
  EXPECT_EQ(LvColorScale(999.0).decades(), (std::vector<double>{1, 10, 100}));
  EXPECT_EQ(LvColorScale(1000.0).decades(), (std::vector<double>{1, 10, 100, 1000}));
  EXPECT_EQ(LvColorScale(0.0).decades(), (std::vector<double>{1}));
}

TEST(Image, CellsAndAxisValues) {
  // 4 x 2 cells over [0, 8) x [100, 300): cells 2 wide and 100 high.
  const LvImage img(4, 2, 0.0, 8.0, 100.0, 300.0, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(img.cellX(0.0), 0);
  EXPECT_EQ(img.cellX(1.99), 0);
  EXPECT_EQ(img.cellX(2.0), 1);
  EXPECT_EQ(img.cellX(7.99), 3);
  EXPECT_EQ(img.cellX(8.0), -1);
  EXPECT_EQ(img.cellX(-0.01), -1);
  EXPECT_EQ(img.cellY(199.0), 0);
  EXPECT_EQ(img.cellY(200.0), 1);
  EXPECT_EQ(img.cellY(300.0), -1);
  EXPECT_DOUBLE_EQ(img.edgeX(3), 6.0);
  EXPECT_DOUBLE_EQ(img.edgeY(2), 300.0);
  // Rows from the lowest y.
  EXPECT_EQ(img.valueAt(0.5, 150.0), 1.0);
  EXPECT_EQ(img.valueAt(6.5, 150.0), 4.0);
  EXPECT_EQ(img.valueAt(0.5, 250.0), 5.0);
  EXPECT_EQ(img.valueAt(9.0, 250.0), 0.0);
  EXPECT_EQ(img.value(4, 0), 0.0);
  EXPECT_EQ(img.colorScale().maximum(), 8.0);
  // Counts of the wrong length are padded.
  EXPECT_EQ(LvImage(2, 2, 0, 1, 0, 1, {3}).value(1, 1), 0.0);
}

TEST(Image, CellsLandWhereTheAxesMapTheirEdges) {
  LvAxis x(true), y(false);
  x.setExactLimits(true);
  y.setExactLimits(true);
  x.setMin(0.0);
  x.setMax(100.0);
  y.setMin(0.0);
  y.setMax(50.0);
  x.computeTicks();
  y.computeTicks();
  const QRect frame(10, 20, 200, 100);
  ASSERT_TRUE(x.setPixelRange(frame));
  ASSERT_TRUE(y.setPixelRange(frame));
  const QRectF r = LvImage::pixelRect(&x, &y, 25.0, 75.0, 0.0, 25.0);
  EXPECT_NEAR(r.left(), x.toPixel(25.0), 1.0);
  EXPECT_NEAR(r.right(), x.toPixel(75.0), 1.0);
  EXPECT_NEAR(r.bottom(), y.toPixel(0.0), 1.0);
  EXPECT_NEAR(r.top(), y.toPixel(25.0), 1.0);
  EXPECT_NEAR(r.width(), 100.0, 1.0);
  EXPECT_NEAR(r.height(), 50.0, 1.0);
}

TEST(Image, APictureSmallerThanTheCellsKeepsEveryFilledCell) {
  // One row of 6 cells, a single count among empty ones and a large one.
  const LvImage img(6, 2, 0, 6, 0, 2, {0, 1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0});
  const QImage two = img.picture(0, 6, 0, 2, 2, 1);
  ASSERT_EQ(two.size(), QSize(2, 1));
  EXPECT_EQ(two.pixel(0, 0), img.colorScale().color(1));
  EXPECT_EQ(two.pixel(1, 0), img.colorScale().color(100));
  // No more pixels than cells; the highest row first.
  const QImage full = img.picture(0, 6, 0, 2, 600, 400);
  ASSERT_EQ(full.size(), QSize(6, 2));
  EXPECT_EQ(qAlpha(full.pixel(1, 0)), 0);
  EXPECT_EQ(full.pixel(1, 1), img.colorScale().color(1));
  // Part of the cells, clamped to the image.
  const QImage part = img.picture(4, 9, -3, 1, 10, 10);
  ASSERT_EQ(part.size(), QSize(2, 1));
  EXPECT_EQ(part.pixel(1, 0), img.colorScale().color(100));
}
