// Axis painting checked pixel by pixel: frame, major and minor ticks, grid,
// labels and titles where the layout rules put them.
#include "LvAxis.h"
#include "tst_draw_common.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

class TstAxisDraw : public QObject {
  Q_OBJECT

  // Plot rectangle: left 100, right 500, top 50, bottom 450.
  const QRect rect{100, 50, 401, 401};
  const double scale = 20.0;  // tick length trunc(scale / 2 + 0.5) = 10

  QImage paint(LvAxis& axis) {
    QImage img = whiteImage(600, 600);
    QPainter p(&img);
    axis.draw(&p, scale, rect);
    return img;
  }

 private slots:
  void horizontalFrameTicksGridAndLabels() {
    LvAxis x(true, QStringLiteral("Depth"));
    x.setMin(0);
    x.setMax(1);
    x.computeTicks();
    const QImage img = paint(x);

    // Frame along bottom and top from tick 0 (pixel 100) to tick 1 (pixel 500).
    for (int px : {101, 300, 499}) {
      QVERIFY(isInk(img, px, 450));
      QVERIFY(isInk(img, px, 50));
    }
    QVERIFY(!isInk(img, 505, 450));
    // Inner major ticks pointing inside, 10 pixels, on both frame sides.
    for (int px : {180, 260, 340, 420}) {
      QVERIFY2(isInk(img, px, 441), qPrintable(QString::number(px)));
      QVERIFY(isInk(img, px, 59));
      QVERIFY(!isInk(img, px, 455));  // not outside
    }
    // No tick marks at the two end ticks.
    QVERIFY(!isInk(img, 100, 442));
    QVERIFY(!isInk(img, 500, 442));
    // Minor ticks (every 0.1) are half as long: 5 pixels.
    for (int px : {140, 220, 300, 380, 460}) {
      QVERIFY(isInk(img, px, 446));
      QVERIFY(!isInk(img, px, 443));
      QVERIFY(!isInk(img, px, 300));  // no grid at minor ticks
    }
    // Dotted grid line at inner major ticks only.
    const int gridInk = inkCount(img, QRect(180, 100, 1, 300));
    QVERIFY2(gridInk > 60 && gridInk < 240, qPrintable(QString::number(gridInk)));
    QCOMPARE(inkCount(img, QRect(102, 100, 1, 300)), 0);

    // Labels centred under each major tick, below the frame.
    QFont lf = LvAxis::scaledFont(x.labelFont(), scale);
    const int lh = QFontMetrics(lf, &img).height();
    for (int px : {100, 180, 260, 340, 420, 500}) {
      const QRect ink = inkBox(img, QRect(px - 30, 452, 61, lh + lh / 2));
      QVERIFY2(!ink.isNull(), qPrintable(QString::number(px)));
      QVERIFY2(qAbs(ink.center().x() - px) <= 3, qPrintable(QString::number(ink.center().x())));
      QVERIFY(ink.top() > 450 + lh / 4);
    }
    // Between labels there is no ink in the label rows.
    QCOMPARE(inkCount(img, QRect(215, 452, 10, lh + lh / 2)), 0);
    // No labels on side 2 by default.
    QCOMPARE(inkCount(img, QRect(100, 0, 401, 45)), 0);

    // Title centred under the labels, inside the room margins() asked for.
    QImage probe = whiteImage(1, 1);
    QPainter pp(&probe);
    const QSize roomOnImage = x.margins(&pp, scale);
    pp.end();
    const QRect title = inkBox(img, QRect(0, 450 + lh + lh / 2 + 1, 600, 150));
    QVERIFY(!title.isNull());
    QVERIFY2(qAbs(title.center().x() - 300) <= 6, qPrintable(QString::number(title.center().x())));
    QVERIFY2(title.bottom() <= 450 + roomOnImage.width() + 2,
             qPrintable(QString("%1 %2").arg(title.bottom()).arg(roomOnImage.width())));
  }

  void outsideTicksMoveLabelsDown() {
    LvAxis x(true);
    x.setMin(0);
    x.setMax(1);
    x.setTickDirection(LvAxis::TicksOutside);
    x.setFrameSides(LvAxis::Side1);
    x.setGrid(false);
    x.computeTicks();
    const QImage img = paint(x);
    QVERIFY(isInk(img, 180, 458));
    QVERIFY(!isInk(img, 180, 444));
    QVERIFY(isInk(img, 140, 454));  // minor: 5 pixels outside
    QVERIFY(!isInk(img, 140, 457));
    QCOMPARE(inkCount(img, QRect(100, 40, 401, 20)), 0);  // no frame on top
    QCOMPARE(inkCount(img, QRect(180, 100, 1, 300)), 0);  // no grid
    // Labels start below the outside ticks.
    const QRect label = inkBox(img, QRect(160, 461, 41, 40));
    QVERIFY(!label.isNull());
  }

  void logarithmicVerticalAxis() {
    LvAxis y(false, QStringLiteral("Yield"));
    y.setLogarithmic(true);
    y.setMin(0.5);
    y.setMax(2000);
    y.setMinPositive(0.5);
    y.computeTicks();  // decades -1..4: 80 pixels each, 10^-1 at 450
    const QImage img = paint(y);
    // Frame on the left and on the right.
    QVERIFY(isInk(img, 100, 250));
    QVERIFY(isInk(img, 500, 250));
    // Major ticks at the inner decades.
    for (int py : {370, 290, 210, 130}) {
      QVERIFY2(isInk(img, 108, py), qPrintable(QString::number(py)));
      QVERIFY(isInk(img, 492, py));
    }
    // Minor ticks at 2..9 times each decade, 5 pixels long; none above 10^4.
    for (int m = 2; m <= 9; ++m) {
      const int q = y.toPixel(std::log10(m * 0.1), false);
      QVERIFY2(isInk(img, 103, q), qPrintable(QString::number(q)));
      QVERIFY(!isInk(img, 107, q) || q == 370);
    }
    QCOMPARE(inkCount(img, QRect(101, 40, 6, 9)), 0);
    // Labels right-aligned left of the frame, vertically centred on the ticks.
    const int gap = 4;
    // The widest label, "1000", is far from the title (centred at 250); the
    // top one reads "10⁴".
    const QRect top = inkBox(img, QRect(0, 120, 97, 21));
    const QRect one = inkBox(img, QRect(0, 360, 97, 21));
    QVERIFY(top.width() > 2 * one.width());
    QCOMPARE(y.tickLabel(4), QString::fromUtf8("10\u2074"));
    for (int py : {450, 370, 290, 210, 130, 50}) {
      const QRect ink = inkBox(img, QRect(top.left(), py - 15, 100 - gap + 1 - top.left(), 31));
      QVERIFY2(!ink.isNull(), qPrintable(QString::number(py)));
      QVERIFY(ink.right() <= 100 - gap);
      QVERIFY(ink.right() >= 100 - gap - 4);
      QVERIFY2(qAbs(ink.center().y() - py) <= 4,
               qPrintable(QString("%1 %2").arg(py).arg(ink.center().y())));
    }
    // Rotated title left of the labels, running upwards: taller than wide.
    QPainter measure;
    QImage probe = whiteImage(1, 1);
    measure.begin(&probe);
    const QSize room = y.margins(&measure, scale);
    measure.end();
    const int labelLeft = top.left();
    const QRect title = inkBox(img, QRect(0, 0, labelLeft - 1, 600));
    QVERIFY(!title.isNull());
    QVERIFY(title.height() > 2 * title.width());
    QVERIFY2(qAbs(title.center().y() - 250) <= 6, qPrintable(QString::number(title.center().y())));
    QVERIFY(title.left() >= 100 - room.width() - 2);
  }

  void sideTwoLabelsAndTitle() {
    LvAxis y(false, QStringLiteral("Y"));
    y.setMin(0);
    y.setMax(1);
    y.setLabelSides(LvAxis::Side2);
    y.setTitleSides(LvAxis::Side2);
    y.computeTicks();
    const QImage img = paint(y);
    QCOMPARE(inkCount(img, QRect(0, 0, 98, 600)), 0);  // nothing left of the frame
    const QRect label = inkBox(img, QRect(502, 435, 60, 31));
    QVERIFY(!label.isNull());
    QVERIFY(label.left() >= 500 + 4);
    QVERIFY(!inkBox(img, QRect(label.right() + 2, 0, 100, 600)).isNull());  // title further right
  }

  void rangeWithoutTicksPaintsNothing() {
    LvAxis x(true);
    x.setMin(3);
    x.setMax(3);
    x.computeTicks();
    const QImage img = paint(x);
    QCOMPARE(nonWhiteCount(img), 0);
  }

  void marginsCountTicksTitlesAndLabels() {
    QImage img = whiteImage(10, 10);
    QPainter p(&img);
    LvAxis x(true);
    x.setMin(0);
    x.setMax(1);
    x.computeTicks();
    const int th = QFontMetrics(LvAxis::scaledFont(x.titleFont(), scale), &img).height();
    const int lh = QFontMetrics(LvAxis::scaledFont(x.labelFont(), scale), &img).height();
    QCOMPARE(x.margins(&p, scale), QSize(20 + th + lh, 20));
    x.setTickDirection(LvAxis::TicksInsideAndOutside);
    x.setTitleSides(LvAxis::BothSides);
    x.setLabelSides(LvAxis::Side2);
    QCOMPARE(x.margins(&p, scale), QSize(20 + 10 + th, 20 + 10 + th + lh));

    LvAxis y(false);
    y.setMin(0);
    y.setMax(1);
    y.computeTicks();
    const QFontMetrics lm(LvAxis::scaledFont(y.labelFont(), scale), &img);
    int widest = 0;
    for (const char* label : {"0", "0.2", "0.4", "0.6", "0.8", "1"})
      widest = std::max(widest, lm.horizontalAdvance(QString::fromLatin1(label)));
    QCOMPARE(y.margins(&p, scale), QSize(20 + th + widest, 20));
  }

  void fontScalingFollowsTheSizeFactor() {
    QFont f(QStringLiteral("times"), 18);
    QCOMPARE(LvAxis::scaledFont(f, 20).pointSize(), 18);
    QCOMPARE(LvAxis::scaledFont(f, 29.6).pointSize(), 26);
    QCOMPARE(LvAxis::scaledFont(f, 1).pointSize(), 18);  // trunc 0.9 = 0: unchanged
    // A small plot (a preview, the residuals) shrinks its text no further
    // than what reads on screen.
    for (double scale : {2.0, 5.0, 8.0}) {
      const QFont small = LvAxis::scaledFont(QFont(QStringLiteral("helvetica"), 12), scale);
      QVERIFY2(QFontInfo(small).pixelSize() >= 9, qPrintable(QString::number(scale)));
    }
  }
};

QTEST_MAIN(TstAxisDraw)
#include "tst_axis_draw.moc"
