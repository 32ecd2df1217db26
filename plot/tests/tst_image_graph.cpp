// An image in a graph: drawn inside the frame where the axes put its cells,
// spanned by autoscale, panned with the middle button, zoomed and unzoomed
// as any graph.
#include "LvGraph.h"
#include "tst_draw_common.h"

#include <QPainter>
#include <QtTest>

class TstImageGraph : public QObject {
  Q_OBJECT
 private:
  static std::unique_ptr<LvImage> twoCells() {
    // Left cell 1 count (the lowest colour), right cell 1000 (the highest).
    return std::make_unique<LvImage>(2, 1, 0.0, 10.0, 0.0, 5.0, std::vector<double>{1.0, 1000.0});
  }
  static bool hasColour(const QImage& img, const QRect& r, QRgb colour) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (img.pixel(x, y) == colour) return true;
    return false;
  }
  static QImage paint(LvGraph& g) {
    QImage img = whiteImage(g.width(), g.height());
    QPainter p(&img);
    g.drawGraph(&p);
    return img;
  }

 private slots:
  void cellsAreDrawnWhereTheAxesMapThem() {
    LvGraph g;
    g.resize(500, 400);
    g.legend().setVisible(false);
    g.setImage(twoCells());
    const QImage img = paint(g);
    QCOMPARE(g.xAxis()->tickStart(), 0.0);
    QCOMPARE(g.xAxis()->tickEnd(), 10.0);
    QCOMPARE(g.yAxis()->tickEnd(), 5.0);
    const int y = g.yAxis()->toPixel(2.6);  // off the grid lines
    QCOMPARE(img.pixel(g.xAxis()->toPixel(2.6), y), LvColorScale::colorAt(0.0));
    QCOMPARE(img.pixel(g.xAxis()->toPixel(7.3), y), LvColorScale::colorAt(1.0));
    // Outside the frame nothing of the image.
    QVERIFY(isWhite(img, g.plotRect().right() + 3, y));
    g.setImage(nullptr);
    QVERIFY(!g.image());
    const QImage empty = paint(g);
    QVERIFY(!hasColour(empty, g.plotRect(), LvColorScale::colorAt(0.0)));
  }

  void middleDragPansAndUnzoomRestores() {
    LvGraph g;
    g.resize(500, 400);
    g.legend().setVisible(false);
    g.setImage(twoCells());
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    paint(g);
    const QPoint from = g.plotRect().center();
    const double perPixel = 10.0 / (g.xAxis()->toPixel(10.0) - g.xAxis()->toPixel(0.0));
    QTest::mousePress(&g, Qt::MiddleButton, Qt::NoModifier, from);
    QTest::mouseMove(&g, from + QPoint(-50, 0));
    QTest::mouseRelease(&g, Qt::MiddleButton, Qt::NoModifier, from + QPoint(-50, 0));
    QVERIFY(g.isZoomed());
    paint(g);
    // Dragged left by 50 pixels: the range moves right by 50 pixels' worth.
    QVERIFY(std::fabs(g.xAxis()->tickStart() - 50 * perPixel) < 2 * perPixel);
    QVERIFY(std::fabs(g.xAxis()->tickEnd() - (10.0 + 50 * perPixel)) < 2 * perPixel);
    QCOMPARE(g.yAxis()->tickStart(), 0.0);
    // A rubber band zooms in.
    const QPoint a(g.xAxis()->toPixel(5.0), g.yAxis()->toPixel(4.0));
    const QPoint b(g.xAxis()->toPixel(8.0), g.yAxis()->toPixel(1.0));
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(&g, b);
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, b);
    paint(g);
    QVERIFY(g.xAxis()->tickEnd() - g.xAxis()->tickStart() < 6.0);
    g.unZoom();
    paint(g);
    QCOMPARE(g.xAxis()->tickStart(), 0.0);
    QCOMPARE(g.xAxis()->tickEnd(), 10.0);
  }
};

QTEST_MAIN(TstImageGraph)
#include "tst_image_graph.moc"
