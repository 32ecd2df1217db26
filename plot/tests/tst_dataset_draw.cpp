// Lines and the twelve symbol kinds of a data set, painted into an image and
// checked at the pixels the symbol geometry names.
#include "LvAxis.h"
#include "LvDataSet.h"
#include "tst_draw_common.h"

#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <functional>
#include <limits>

using PointList = QList<QPoint>;
Q_DECLARE_METATYPE(PointList)

class TstDataSetDraw : public QObject {
  Q_OBJECT

  static QImage drawOne(int kind, double size) {
    QImage img = whiteImage(100, 100);
    QPainter p(&img);
    LvDataSet d(QStringLiteral("s"), QPen(), kind, size, QPen(Qt::black, 1));
    d.drawSymbols(&p, QPolygon(QVector<QPoint>{QPoint(50, 50)}), 1, 20.0);
    return img;
  }

  // 0 to 10 over 101 pixels: 10 pixels per unit.
  static void tenPixelsPerUnit(LvAxis& a) {
    a.setMin(0);
    a.setMax(10);
    a.computeTicks();
    a.setPixelRange(QRect(0, 0, 101, 101));
  }

 private slots:
  void symbols_data() {
    // Size 10 at scale 20: l = 10, box 21 from (40, 40); triangles reach
    // trunc(1.15 l) = 11 to the apex and trunc(0.577 l) = 5 to the base.
    QTest::addColumn<int>("kind");
    QTest::addColumn<PointList>("ink");
    QTest::addColumn<PointList>("blank");
    const QPoint c(50, 50);
    QTest::newRow("hollow circle")
        << 1 << PointList{{40, 50}, {50, 40}} << PointList{c, {38, 50}, {41, 41}};
    QTest::newRow("filled circle")
        << 2 << PointList{c, {40, 50}, {45, 45}} << PointList{{38, 50}, {41, 41}};
    QTest::newRow("hollow square") << 3 << PointList{{40, 40}, {61, 61}, {40, 55}, {55, 40}}
                                   << PointList{c, {39, 39}, {62, 62}};
    QTest::newRow("filled square")
        << 4 << PointList{c, {42, 42}, {40, 40}} << PointList{{39, 50}, {63, 50}};
    QTest::newRow("hollow triangle up") << 5 << PointList{{50, 39}, {50, 55}, {41, 55}, {59, 55}}
                                        << PointList{c, {50, 37}, {50, 57}, {42, 42}};
    QTest::newRow("filled triangle up")
        << 6 << PointList{c, {50, 52}, {50, 39}} << PointList{{50, 37}, {42, 42}};
    QTest::newRow("hollow triangle down") << 7 << PointList{{50, 61}, {50, 45}, {41, 45}, {59, 45}}
                                          << PointList{c, {50, 63}, {50, 43}};
    QTest::newRow("filled triangle down")
        << 8 << PointList{c, {50, 48}, {50, 61}} << PointList{{50, 63}, {42, 58}};
    QTest::newRow("plus") << 9 << PointList{c, {50, 40}, {50, 60}, {40, 50}, {60, 50}}
                          << PointList{{45, 45}, {50, 38}, {62, 50}};
    // Asterisk: vertical bar of 10, diagonals to (50 +- 9, 50 +- 5).
    QTest::newRow("asterisk") << 10 << PointList{c,        {50, 40}, {50, 60}, {59, 45},
                                                 {41, 55}, {41, 45}, {59, 55}}
                              << PointList{{40, 50}, {60, 50}, {50, 38}};
    QTest::newRow("dot") << 11 << PointList{c} << PointList{{49, 50}, {51, 50}, {50, 49}, {50, 51}};
    QTest::newRow("none: dot for the legend") << 0 << PointList{c} << PointList{{49, 50}, {51, 50}};
    QTest::newRow("unknown kind: dot") << 42 << PointList{c} << PointList{{49, 50}, {50, 51}};
  }

  void symbols() {
    QFETCH(int, kind);
    QFETCH(PointList, ink);
    QFETCH(PointList, blank);
    const QImage img = drawOne(kind, 10.0);
    for (const QPoint& p : ink)
      QVERIFY2(isInk(img, p.x(), p.y()),
               qPrintable(QString("ink expected at %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : blank)
      QVERIFY2(isWhite(img, p.x(), p.y()),
               qPrintable(QString("blank expected at %1,%2").arg(p.x()).arg(p.y())));
    if (kind == 11 || kind == 0 || kind == 42) QCOMPARE(nonWhiteCount(img), 1);
    if (kind == 1 || kind == 2) {
      // The circle's box is 21 pixels from (40, 40): the ink spans 40..60 or 61.
      const QRect box = inkBox(img, img.rect());
      QCOMPARE(box.left(), 40);
      QCOMPARE(box.top(), 40);
      QVERIFY(box.width() >= 20 && box.width() <= 22);
      QCOMPARE(box.width(), box.height());
    }
  }

  // Symbols painted on a white 200 x 200 target: 0 an RGB32 image, 1 a
  // premultiplied ARGB32 image, 2 a pixmap; the painter shifted and clipped
  // to (50, 45, 90, 100) when asked. The picture as an RGB32 image.
  static QImage paintSymbols(int target, const QPoint& shift, bool clipped,
                             const std::function<void(QPainter&)>& draw) {
    QImage image(200, 200,
                 target == 1 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(Qt::white);
    QPixmap pixmap(200, 200);
    pixmap.fill(Qt::white);
    {
      QPainter p;
      if (target == 2)
        p.begin(&pixmap);
      else
        p.begin(&image);
      p.translate(shift);
      if (clipped) p.setClipRect(QRect(50, 45, 90, 100));
      draw(p);
    }
    return (target == 2 ? pixmap.toImage() : image).convertToFormat(QImage::Format_RGB32);
  }

  static QPolygon scattered() {
    QVector<QPoint> pts;
    for (int i = 0; i < 64; ++i) pts << QPoint(40 + (i * 37) % 120, 40 + (i * 53) % 120);
    return QPolygon(pts);
  }

  // Many symbols on an image are stamped from one drawn copy; the pixels must
  // be those of drawing every symbol on its own, also where a clip cuts them
  // and under a shifted painter. (Shapes that cross the image border, or with
  // a pen wider than one pixel a clip, may differ by a pixel there: the
  // rasteriser clips wide lines before it draws them, the stamp after.)
  void stampedSymbolsEqualSymbolsDrawnOneByOne_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<int>("penWidth");
    QTest::newRow("image, clip") << 0 << QPoint() << true << 1;
    QTest::newRow("image, shifted, clip") << 0 << QPoint(3, -5) << true << 1;
    QTest::newRow("image, shifted, wide pen") << 0 << QPoint(-4, 7) << false << 3;
    QTest::newRow("premultiplied image, shifted, clip") << 1 << QPoint(-4, 7) << true << 1;
    QTest::newRow("premultiplied image, wide pen") << 1 << QPoint() << false << 2;
    QTest::newRow("pixmap, clip") << 2 << QPoint() << true << 1;
    QTest::newRow("pixmap, shifted, wide pen") << 2 << QPoint(6, 2) << false << 3;
  }

  void stampedSymbolsEqualSymbolsDrawnOneByOne() {
    QFETCH(int, target);
    QFETCH(QPoint, shift);
    QFETCH(bool, clipped);
    QFETCH(int, penWidth);
    const QPolygon poly = scattered();
    for (int kind = 0; kind <= 11; ++kind) {
      for (double size : {0.5, 3.0, 5.0, 10.0, 23.0}) {
        LvDataSet d(QStringLiteral("s"), QPen(), kind, size, QPen(QColor(200, 30, 60), penWidth));
        const QImage many = paintSymbols(target, shift, clipped, [&](QPainter& p) {
          d.drawSymbols(&p, poly, poly.size(), 29.56);
        });
        const QImage single = paintSymbols(target, shift, clipped, [&](QPainter& p) {
          for (const QPoint& q : poly) d.drawSymbols(&p, QPolygon(QVector<QPoint>{q}), 1, 29.56);
        });
        QVERIFY2(many == single, qPrintable(QString("kind %1 size %2").arg(kind).arg(size)));
      }
    }
  }

  // On a 32-bit image the stamps are written into the pixels; elsewhere they
  // are blended by the painter. Both give the same picture, for every pen.
  void stampsWrittenIntoAnImageEqualStampsBlendedOntoAPixmap() {
    const QPolygon poly = scattered();
    for (int kind = 1; kind <= 10; ++kind) {
      for (double size : {3.0, 10.0, 23.0}) {
        for (int penWidth : {1, 2, 3}) {
          LvDataSet d(QStringLiteral("s"), QPen(), kind, size, QPen(QColor(20, 130, 60), penWidth));
          const auto draw = [&](QPainter& p) { d.drawSymbols(&p, poly, poly.size(), 29.56); };
          const QImage blended = paintSymbols(2, QPoint(3, -5), true, draw);
          const QString what = QString("kind %1 size %2 pen %3").arg(kind).arg(size).arg(penWidth);
          QVERIFY2(paintSymbols(0, QPoint(3, -5), true, draw) == blended, qPrintable(what));
          QVERIFY2(paintSymbols(1, QPoint(3, -5), true, draw) == blended, qPrintable(what));
        }
      }
    }
  }

  void sizeZeroDrawsNothing() { QCOMPARE(nonWhiteCount(drawOne(4, 0.0)), 0); }

  void filledSymbolsUseThePenColour() {
    QImage img = whiteImage(100, 100);
    QPainter p(&img);
    LvDataSet d(QStringLiteral("s"), QPen(), 4, 10.0, QPen(QColor(0, 0, 255), 1));
    d.drawSymbols(&p, QPolygon(QVector<QPoint>{QPoint(50, 50)}), 1, 20.0);
    p.end();
    QCOMPARE(img.pixel(50, 50), qRgb(0, 0, 255));
  }

  void drawJoinsPointsThroughTheAxes() {
    LvAxis x(true), y(false);
    tenPixelsPerUnit(x);
    tenPixelsPerUnit(y);

    LvDataSet d(QStringLiteral("line"), QPen(Qt::red, 1), 0, 5.0, QPen(Qt::black));
    d.append(1, 5);
    d.append(9, 5);
    QImage img = whiteImage(101, 101);
    {
      QPainter p(&img);
      d.draw(&p, &x, &y, 20.0);
    }
    // y = 5 maps to pixel 100 - 50 = 50.
    for (int px = 10; px <= 90; px += 10) QCOMPARE(img.pixel(px, 50), qRgb(255, 0, 0));
    QCOMPARE(nonWhiteCount(img), 81);

    // Width 0: no line; symbols only when the kind is not 0.
    d.setLinePen(QPen(Qt::red, 0));
    img = whiteImage(101, 101);
    {
      QPainter p(&img);
      d.draw(&p, &x, &y, 20.0);
    }
    QCOMPARE(nonWhiteCount(img), 0);
    d.setSymbolKind(LvDataSet::Dot);
    img = whiteImage(101, 101);
    {
      QPainter p(&img);
      d.draw(&p, &x, &y, 20.0);
    }
    QCOMPARE(nonWhiteCount(img), 2);
    QVERIFY(isInk(img, 10, 50));
    QVERIFY(isInk(img, 90, 50));
  }

  void pointsThatAreNotNumbersLeaveGaps() {
    LvAxis x(true), y(false);
    tenPixelsPerUnit(x);
    tenPixelsPerUnit(y);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // 1..3 and 6..9 at y = 5, a missing y between them, a missing x at the
    // end: two segments, nothing drawn towards pixel 0 or across the gap.
    LvDataSet d(QStringLiteral("gaps"), QPen(Qt::red, 1), LvDataSet::Dot, 5.0, QPen(Qt::black));
    d.append(1, 5);
    d.append(3, 5);
    d.append(4, nan);
    d.append(6, 5);
    d.append(9, 5);
    d.append(inf, 5);
    QImage img = whiteImage(101, 101);
    {
      QPainter p(&img);
      d.draw(&p, &x, &y, 20.0);
    }
    for (int px : {10, 20, 30, 60, 70, 90})
      QVERIFY2(isInk(img, px, 50), qPrintable(QString::number(px)));
    for (int px : {0, 5, 31, 45, 59, 95, 100})
      QVERIFY2(isWhite(img, px, 50), qPrintable(QString::number(px)));
    QCOMPARE(nonWhiteCount(img), 21 + 31);  // the two segments, their end points included
    QCOMPARE(inkBox(img, img.rect()), QRect(10, 50, 81, 1));

    // A lone point between two gaps: its symbol, no line.
    LvDataSet lone(QStringLiteral("lone"), QPen(Qt::red, 1), LvDataSet::Dot, 5.0, QPen(Qt::black));
    lone.append(nan, 1);
    lone.append(5, 5);
    lone.append(6, nan);
    img = whiteImage(101, 101);
    {
      QPainter p(&img);
      lone.draw(&p, &x, &y, 20.0);
    }
    QCOMPARE(nonWhiteCount(img), 1);
    QVERIFY(isInk(img, 50, 50));
  }
};

QTEST_MAIN(TstDataSetDraw)
#include "tst_dataset_draw.moc"
