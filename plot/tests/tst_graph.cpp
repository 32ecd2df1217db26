// The graph widget: size factor, plot rectangle, legend layout and positions,
// autoscale, the data set list, the off-screen picture and the settings file.
#include "LvGraph.h"
#include "LvVerticalMarkers.h"
#include "tst_draw_common.h"

#include <QDataStream>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

class TestGraph : public LvGraph {
 public:
  using LvGraph::LvGraph;
  using LvGraph::selectDataSet;
};

std::unique_ptr<LvDataSet> line(const QString& name, const QColor& color, double x0, double y0,
                                double x1, double y1) {
  auto d = std::make_unique<LvDataSet>(name, QPen(color, 1), 0, 5.0, QPen(color, 1));
  d->append(x0, y0);
  d->append(x1, y1);
  return d;
}

QImage paint(LvGraph& g) {
  QImage img = whiteImage(g.width(), g.height());
  QPainter p(&img);
  g.drawGraph(&p);
  return img;
}

int legendLineHeight(const LvGraph& g, const QImage& img) {
  QFont f = g.legend().font();
  f.setPixelSize(int(std::trunc(12 * g.scaleFactor() / 20.0)));
  return QFontMetrics(f, &img).height();
}

// Smallest distance of a pixel in r to the colour (per channel sum).
int nearestColour(const QImage& img, const QRect& r, QRgb colour) {
  int best = 1000;
  const QRect c = r.intersected(img.rect());
  for (int y = c.top(); y <= c.bottom(); ++y)
    for (int x = c.left(); x <= c.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      best =
          std::min(best, std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                             std::abs(qBlue(p) - qBlue(colour)));
    }
  return best;
}

bool hasColour(const QImage& img, const QRect& r, QRgb colour) {
  const QRect c = r.intersected(img.rect());
  for (int y = c.top(); y <= c.bottom(); ++y)
    for (int x = c.left(); x <= c.right(); ++x)
      if (img.pixel(x, y) == colour) return true;
  return false;
}

}  // namespace

class TstGraph : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

 private slots:
  void construction() {
    LvGraph g;
    QCOMPARE(g.windowTitle(), QStringLiteral("Linvue"));
    QCOMPARE(g.size(), QSize(1024, 768));
    QCOMPARE(g.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(g.xAxis()->title(), QStringLiteral("X"));
    QCOMPARE(g.yAxis()->title(), QStringLiteral("Y"));
    QCOMPARE(int(g.legend().position()), 2);
    QCOMPARE(g.legend().font().pointSize(), 12);
    QCOMPARE(g.legend().font().weight(), int(QFont::Normal));
    QCOMPARE(g.xAxis()->titleFont().pointSize(), 18);
    QCOMPARE(g.xAxis()->labelFont().pointSize(), 14);
    QCOMPARE(g.yAxis()->titleFont().weight(), int(QFont::Normal));
    QCOMPARE(g.legend().framePen(), QPen(Qt::black, 1, Qt::SolidLine));
    QCOMPARE(g.xAxis()->framePen().width(), 2);
    QCOMPARE(g.xAxis()->gridPen().style(), Qt::DotLine);
    QCOMPARE(g.dataSetCount(), 0);
    QVERIFY(!g.firstDataSet() && !g.selectedDataSet());
    QCOMPARE(g.markers()->symbolKind(), int(LvDataSet::Plus));
    QCOMPARE(g.markers()->symbolSize(), 10.0);
    QCOMPARE(g.markers()->symbolPen().color(), QColor(0, 230, 0));
    QCOMPARE(g.markers()->linePen().width(), 0);
    g.setTitle(QStringLiteral("Energy spectra"));
    QCOMPARE(g.title(), QStringLiteral("Energy spectra"));
    QCOMPARE(g.windowTitle(), QStringLiteral("Energy spectra"));
  }

  void scaleFactorAndPlotRectangle() {
    LvGraph g;
    g.resize(600, 600);
    paint(g);
    QCOMPARE(g.scaleFactor(), 20.0);
    g.resize(1024, 768);
    paint(g);
    QVERIFY(std::fabs(g.scaleFactor() - std::sqrt(1024.0 * 768.0) / 30.0) < 1e-12);
    QVERIFY(std::fabs(g.scaleFactor() - 29.56) < 0.01);

    // Plot rectangle from the axes' margins: 10 pixels more on every side.
    g.resize(600, 600);
    const QImage img = paint(g);
    QPainter p;
    QImage probe = whiteImage(1, 1);
    p.begin(&probe);
    const QSize xm = g.xAxis()->margins(&p, 20);
    const QSize ym = g.yAxis()->margins(&p, 20);
    p.end();
    QCOMPARE(g.plotRect(),
             QRect(ym.width() + 10, xm.height() + 10, 600 - ym.width() - ym.height() - 20,
                   600 - xm.width() - xm.height() - 20));
    // Frame lines lie on the plot rectangle's edges.
    const QRect r = g.plotRect();
    QVERIFY(isInk(img, r.center().x() + 3, r.bottom()));
    QVERIFY(isInk(img, r.left(), r.center().y() + 3));
    QVERIFY(isInk(img, r.center().x() + 3, r.top()));
    QVERIFY(isInk(img, r.right(), r.center().y() + 3));
  }

  void emptyGraphShowsTenthToTen() {
    LvGraph g;
    g.resize(600, 600);
    paint(g);
    // No data sets, no legend box.
    QVERIFY(g.legend().box().isNull());
    QCOMPARE(g.legend().width(), 0);
    QCOMPARE(g.legend().height(), 0);
    QVERIFY(isWhite(paint(g), g.plotRect().right() - 40, g.plotRect().top() + 25));
    for (LvAxis* a : {g.xAxis(), g.yAxis()}) {
      QCOMPARE(a->min(), 0.1);
      QCOMPARE(a->max(), 10.0);
      QCOMPARE(a->tickStart(), 0.0);
      QCOMPARE(a->tickEnd(), 10.0);
      QCOMPARE(a->step(), 2.0);
    }
  }

  void autoscaleWidensOverDataSetsWithoutMarkers() {
    LvGraph g;
    g.setMarkersEnabled(true);
    auto a = std::make_unique<LvDataSet>(QStringLiteral("a"), QPen(), 0, 5, QPen());
    a->append(1, -2);
    a->append(5, 3);
    a->append(2, 0);
    auto b = std::make_unique<LvDataSet>(QStringLiteral("b"), QPen(), 0, 5, QPen());
    b->append(0.5, 1);
    b->append(8, 40);
    g.addDataSet(std::move(a));
    g.addDataSet(std::move(b));
    g.markers()->append(1000, -1000);
    g.autoscale();
    QCOMPARE(g.xAxis()->min(), 0.5);
    QCOMPARE(g.xAxis()->max(), 8.0);
    QCOMPARE(g.yAxis()->min(), -2.0);
    QCOMPARE(g.yAxis()->max(), 40.0);
    QCOMPARE(g.xAxis()->minPositive(), 0.5);
    QCOMPARE(g.yAxis()->minPositive(), 1.0);
  }

  void addAndClear() {
    TestGraph g;
    LvDataSet* a = g.addDataSet(line(QStringLiteral("a"), Qt::red, 0, 0, 1, 1));
    QCOMPARE(g.selectedDataSet(), a);
    QCOMPARE(g.firstDataSet(), a);
    LvDataSet* c = g.addDataSet(line(QStringLiteral("c"), Qt::blue, 0, 0, 1, 1));
    LvDataSet* b = g.insertDataSet(1, line(QStringLiteral("b"), Qt::blue, 0, 0, 1, 1));
    QCOMPARE(g.selectedDataSet(), a);
    QCOMPARE(g.dataSetCount(), 3);
    QCOMPARE(g.dataSet(1), b);
    QCOMPARE(g.dataSet(2), c);
    QCOMPARE(g.indexOf(c), 2);
    QVERIFY(!g.dataSet(3) && !g.dataSet(-1));
    QCOMPARE(g.indexOf(nullptr), -1);
    QVERIFY(!g.addDataSet(nullptr));
    QCOMPARE(g.dataSetCount(), 3);

    // Taking the selected data set hands it back and selects the next one,
    // the previous one at the end of the list.
    std::unique_ptr<LvDataSet> taken = g.takeDataSet(a);
    QCOMPARE(taken.get(), a);
    QCOMPARE(g.selectedDataSet(), b);
    QCOMPARE(g.firstDataSet(), b);
    g.selectDataSet(c);
    QVERIFY(!g.takeDataSet(a));  // no longer held
    g.takeDataSet(c);
    QCOMPARE(g.selectedDataSet(), b);
    QCOMPARE(g.dataSetCount(), 1);
    QCOMPARE(g.insertDataSet(-7, std::move(taken)), a);  // clamped to the front
    QCOMPARE(g.firstDataSet(), a);
    g.clear();
    QCOMPARE(g.dataSetCount(), 0);
    QVERIFY(!g.firstDataSet() && !g.selectedDataSet());
  }

  void offScreenPictureRepaintedOnlyWhenNeeded() {
    TestGraph g;
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.repaint();
    const int base = g.bufferPaintCount();
    QVERIFY(base >= 1);
    g.repaint();  // an expose only copies the picture
    QCOMPARE(g.bufferPaintCount(), base);
    g.clear();  // empty graph: nothing to redraw
    g.repaint();
    QCOMPARE(g.bufferPaintCount(), base);
    LvDataSet* a = g.addDataSet(line(QStringLiteral("a"), Qt::red, 0, 0, 1, 1));
    LvDataSet* b = g.addDataSet(line(QStringLiteral("b"), Qt::blue, 0, 1, 1, 0));
    g.repaint();
    QCOMPARE(g.bufferPaintCount(), base + 1);
    g.resize(420, 300);
    g.repaint();
    QCOMPARE(g.bufferPaintCount(), base + 2);

    // Selecting another data set moves the mark without repainting the picture.
    const QImage before = g.grab().toImage();
    const QRgb grey = qRgb(128, 128, 128);
    QVERIFY(hasColour(before, a->legendRect().adjusted(0, 0, 1, 1), grey));
    g.selectDataSet(b);
    const QImage after = g.grab().toImage();
    QCOMPARE(g.bufferPaintCount(), base + 2);
    QVERIFY(hasColour(after, b->legendRect().adjusted(0, 0, 1, 1), grey));
    // The old mark is erased: its top edge is white now.
    const QRect ra = a->legendRect();
    for (int x = ra.left() + 1; x < ra.right(); ++x)
      QCOMPARE(after.pixel(x, ra.top()), qRgb(255, 255, 255));

    g.clear();
    g.repaint();
    QCOMPARE(g.bufferPaintCount(), base + 3);
  }

  void legendPositions() {
    for (int position : {0, 1, 2, 3}) {
      LvGraph g;
      g.resize(600, 600);
      g.addDataSet(line(QStringLiteral("Si"), QColor(200, 0, 0), 0, 0, 10, 10));
      g.addDataSet(line(QStringLiteral("O"), QColor(0, 0, 200), 0, 10, 10, 0));
      g.addDataSet(line(QStringLiteral("Carbon"), QColor(0, 150, 0), 0, 5, 10, 5));
      QVERIFY(g.legend().setPosition(LvLegend::Position(position)));
      const QImage img = paint(g);

      LvGraph reference;
      reference.resize(600, 600);
      reference.legend().setPosition(LvLegend::None);
      reference.addDataSet(line(QStringLiteral("x"), Qt::black, 0, 0, 10, 10));
      paint(reference);
      const QRect r = g.plotRect();

      if (position == 0) {
        QCOMPARE(r, reference.plotRect());
        QVERIFY(g.legend().box().isNull());
        QVERIFY(g.firstDataSet()->legendRect().isNull());
        continue;
      }
      const QRect box = g.legend().box();
      switch (position) {
        case 1:  // Inside Left: 1.5 scale from the left frame, less half a scale of box margin
          QCOMPARE(r, reference.plotRect());
          QCOMPARE(box.left(), r.left() + 30 - 10);
          QCOMPARE(box.top(), r.top() + 20);
          break;
        case 2:
          QCOMPARE(r, reference.plotRect());
          QCOMPARE(box.right(), r.right() - 30 + 10 - 1);
          QCOMPARE(box.top(), r.top() + 20);
          break;
        case 3:  // Outside Right: the plot narrows by the legend width plus twice the scale
          QCOMPARE(r.width(), reference.plotRect().width() - g.legend().width() - 40);
          QCOMPARE(box.left(), r.right() + 20 + 30 - 10);
          QCOMPARE(box.top(), r.top());
          break;
      }
      // Box outline in the legend frame pen, white inside.
      QVERIFY(isInk(img, box.left(), box.center().y()));
      QVERIFY(isInk(img, box.right(), box.center().y()));
      QVERIFY(isInk(img, box.center().x(), box.top()));
      QVERIFY(isInk(img, box.center().x(), box.bottom()));
      QVERIFY(isWhite(img, box.right() - 3, box.bottom() - 3));
      QCOMPARE(box.width(), g.legend().width() + 20);
      QCOMPARE(box.height(), g.legend().height() + 20);

      // Entries stacked by the entry height, each with its sample line and
      // its name in the data set's colour.
      const int h = legendLineHeight(g, img);
      QCOMPARE(g.legend().entryHeight(), h + 10);
      int i = 0;
      for (LvDataSet* d = g.firstDataSet(); d; d = g.dataSet(++i)) {
        const int y = g.legend().y() + 10 + i * g.legend().entryHeight();
        QCOMPARE(d->legendRect(),
                 QRect(g.legend().x(), y - 5, g.legend().width(), g.legend().entryHeight()));
        QVERIFY(box.contains(d->legendRect()));
        const QRgb c = d->linePen().color().rgb();
        QCOMPARE(img.pixel(g.legend().x() + 5, y + h / 2), c);
        QCOMPARE(img.pixel(g.legend().x() + 30, y + h / 2), c);
        const int distance =
            nearestColour(img, QRect(g.legend().x() + 40, y, g.legend().width() - 40, h), c);
        QVERIFY2(distance < 90, qPrintable(QString::number(distance)));
      }
    }
  }

  void legendWrapsIntoColumnsInsideTheFrame() {
    // 40 entries do not fit one column: they wrap, and the box stays in the frame.
    LvGraph g;
    g.resize(600, 600);
    for (int i = 0; i < 40; ++i)
      g.addDataSet(line(QStringLiteral("set_%1").arg(i), Qt::black, 0, 0, 1, 1));
    const QImage img = paint(g);
    QVERIFY(g.legend().columns() > 1);
    QCOMPARE(g.legend().columns(), (40 + g.legend().rows() - 1) / g.legend().rows());
    const QRect frame = g.plotRect();
    QVERIFY2(frame.contains(g.legend().box()), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                              .arg(g.legend().box().left())
                                                              .arg(g.legend().box().top())
                                                              .arg(g.legend().box().right())
                                                              .arg(g.legend().box().bottom())));
    for (int i = 0; i < g.dataSetCount(); ++i)
      QVERIFY(g.legend().box().contains(g.dataSet(i)->legendRect()));
    // The entry of set 0 is in the first column, the last one in the last.
    QVERIFY(g.firstDataSet()->legendRect().left() < g.dataSet(39)->legendRect().left());
    Q_UNUSED(img);

    // Long names on a small plot: the font shrinks, the box still fits.
    LvGraph small;
    small.resize(400, 300);
    for (int i = 0; i < 30; ++i)
      small.addDataSet(
          line(QStringLiteral("a rather long data set name %1").arg(i), Qt::black, 0, 0, 1, 1));
    paint(small);
    QVERIFY(small.plotRect().contains(small.legend().box()));

    // A few entries keep one column and their height.
    LvGraph few;
    few.resize(600, 600);
    few.addDataSet(line(QStringLiteral("a"), Qt::black, 0, 0, 1, 1));
    const QImage img2 = paint(few);
    QCOMPARE(few.legend().columns(), 1);
    QCOMPARE(few.legend().entryHeight(), legendLineHeight(few, img2) + 10);

    // A low plot (the residuals under the spectra) scales its font no
    // smaller than what still reads: entries at least 8 pixels high.
    LvGraph low;
    low.resize(580, 180);
    for (const char* n : {"HX chi2/N 0.606", "OX chi2/N 0.41", "SI chi2/N 1.28"})
      low.addDataSet(line(QString::fromLatin1(n), Qt::black, 0, 0, 1, 1));
    const QImage img3 = paint(low);
    QFont eight = low.legend().font();
    eight.setPixelSize(8);
    QVERIFY(legendLineHeight(low, img3) <
            QFontMetrics(eight, &img3).height());  // scaled alone: smaller
    QVERIFY2(low.legend().entryHeight() - int(std::trunc(low.scaleFactor() / 2.0)) >=
                 QFontMetrics(eight, &img3).height(),
             qPrintable(QString::number(low.legend().entryHeight())));
    QVERIFY(low.plotRect().contains(low.legend().box()));

    // A graph too small for one entry still paints and ends.
    LvGraph tiny;
    tiny.resize(60, 40);
    tiny.addDataSet(line(QStringLiteral("a"), Qt::black, 0, 0, 1, 1));
    paint(tiny);
    QVERIFY(tiny.legend().entryHeight() >= 1);
  }

  void legendMovesAndHides() {
    LvGraph g;
    g.resize(600, 600);
    g.addDataSet(line(QStringLiteral("Si"), Qt::red, 0, 0, 10, 10));
    paint(g);
    const QRect home = g.legend().box();
    // Dragged by an entry to the left: the box follows.
    const QPoint grip = g.firstDataSet()->legendRect().center();
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&g, grip - QPoint(200, -100));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, grip - QPoint(200, -100));
    paint(g);
    QVERIFY(qAbs(g.legend().box().left() - (home.left() - 200)) <= 2);
    QVERIFY(qAbs(g.legend().box().top() - (home.top() + 100)) <= 2);
    // Pushed far out it stops at the frame.
    g.legend().setShift(QPointF(-5.0, 5.0));
    paint(g);
    QVERIFY(g.plotRect().contains(g.legend().box()));
    // Hidden and shown again at its position.
    g.legend().setPosition(LvLegend::InsideLeft);
    g.legend().setVisible(false);
    paint(g);
    QVERIFY(g.legend().box().isNull());
    g.legend().setVisible(true);
    QCOMPARE(int(g.legend().position()), int(LvLegend::InsideLeft));
  }

  void draggedLegendComesBackWithTheSettings() {
    const QString file = dir.filePath(QStringLiteral("dragged.agr"));
    QRect moved;
    {
      LvGraph g(file);
      g.resize(600, 600);
      g.addDataSet(line(QStringLiteral("Si"), Qt::red, 0, 0, 10, 10));
      paint(g);
      const QPoint grip = g.firstDataSet()->legendRect().center();
      QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, grip);
      QTest::mouseMove(&g, grip - QPoint(150, -80));
      QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, grip - QPoint(150, -80));
      paint(g);
      moved = g.legend().box();
    }
    LvGraph g(file);
    g.resize(600, 600);
    g.addDataSet(line(QStringLiteral("Si"), Qt::red, 0, 0, 10, 10));
    paint(g);
    QCOMPARE(g.legend().box(), moved);
  }

  void bestLegendPlaceHidesTheLeastData() {
    // Data along the top right and the whole bottom: the legend goes to the
    // free upper left, covering none of the points; in the upper right
    // (where an inside right legend sits) it would cover many.
    TestGraph g;
    g.resize(600, 500);
    auto top = std::make_unique<LvDataSet>(QStringLiteral("top"), QPen(Qt::red, 1), 0, 5.0, QPen());
    auto bottom =
        std::make_unique<LvDataSet>(QStringLiteral("bottom"), QPen(Qt::blue, 1), 0, 5.0, QPen());
    for (int i = 0; i <= 100; ++i) {
      top->append(5.0 + 0.05 * i, 9.5);
      bottom->append(0.1 * i, 0.5);
    }
    top->append(10.0, 10.0);
    bottom->append(0.0, 0.0);
    const LvDataSet* a = g.addDataSet(std::move(top));
    const LvDataSet* b = g.addDataSet(std::move(bottom));
    auto covered = [&](const QRect& box) {
      int n = 0;
      for (const LvDataSet* d : {a, b})
        for (int i = 0; i < d->count(); ++i)
          if (box.contains(QPoint(g.xAxis()->toPixel(d->x(i)), g.yAxis()->toPixel(d->y(i))))) ++n;
      return n;
    };
    paint(g);
    QVERIFY(covered(g.legend().box()) > 10);  // inside right, the default
    QVERIFY(g.legend().setPosition(LvLegend::InsideBest));
    paint(g);
    QCOMPARE(covered(g.legend().box()), 0);
    QVERIFY(g.legend().box().left() < g.plotRect().center().x());
    QVERIFY(g.legend().box().bottom() < g.plotRect().center().y());
    QVERIFY(g.plotRect().contains(g.legend().box()));
    // The user still drags it, from where it was put.
    const QRect home = g.legend().box();
    const QPoint grip = g.firstDataSet()->legendRect().center();
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&g, grip + QPoint(40, 120));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 120));
    paint(g);
    QVERIFY(qAbs(g.legend().box().left() - (home.left() + 40)) <= 2);
    QVERIFY(qAbs(g.legend().box().top() - (home.top() + 120)) <= 2);
    // Hidden and shown again, it comes back to the best place.
    g.legend().setVisible(false);
    g.legend().setVisible(true);
    QCOMPARE(int(g.legend().position()), int(LvLegend::InsideBest));
  }

  void bestLegendPlaceAvoidsTheVerticalMarkers() {
    // Data along the bottom only: the upper right is free until two layer
    // boundaries run through it; the legend then goes where no line runs.
    TestGraph g;
    g.resize(600, 500);
    auto bottom =
        std::make_unique<LvDataSet>(QStringLiteral("bottom"), QPen(Qt::blue, 1), 0, 5.0, QPen());
    for (int i = 0; i <= 100; ++i) bottom->append(0.1 * i, 0.5);
    bottom->append(10.0, 10.0);
    g.addDataSet(std::move(bottom));
    QVERIFY(g.legend().setPosition(LvLegend::InsideBest));
    paint(g);
    const QRect free = g.legend().box();
    QVERIFY(free.left() > g.plotRect().center().x());  // upper right, the first place
    const double x1 = g.xAxis()->fromPixel(free.left() + free.width() / 3);
    const double x2 = g.xAxis()->fromPixel(free.left() + 2 * free.width() / 3);
    g.verticalMarkers()->setPositions({x1, x2});
    paint(g);
    const QRect box = g.legend().box();
    QVERIFY(box != free);
    for (double x : {x1, x2}) {
      const int px = g.xAxis()->toPixel(x);
      QVERIFY2(px < box.left() || px > box.right(), qPrintable(QString::number(px)));
    }
    QVERIFY(box.bottom() < g.plotRect().center().y());  // still clear of the data
  }

  void overlaysShareTheEntryOfTheirData() {
    // 20 measured curves with 20 dashed overlays: 20 entries, and the legend
    // as small as that of the 20 curves alone.
    TestGraph alone, both;
    for (TestGraph* g : {&alone, &both}) g->resize(600, 430);
    std::vector<LvDataSet*> data, overlays;
    for (int i = 0; i < 20; ++i) {
      const QColor c = QColor::fromHsv(18 * i, 255, 200);
      alone.addDataSet(line(QStringLiteral("E%1").arg(i), c, 0, 1, 10, 100));
      data.push_back(both.addDataSet(line(QStringLiteral("E%1").arg(i), c, 0, 1, 10, 100)));
    }
    for (int i = 0; i < 20; ++i) {
      auto o = line(QStringLiteral("E%1 model, a long summary").arg(i), data[i]->linePen().color(),
                    0, 2, 10, 90);
      o->setLinePen(QPen(data[i]->linePen().color(), 1, Qt::DashLine));
      o->setLegendSharedWith(data[i]->serial());
      overlays.push_back(both.addDataSet(std::move(o)));
    }
    paint(alone);
    const QImage img = paint(both);
    QCOMPARE(both.legend().entryCount(), 20);
    QCOMPARE(both.legend().rows(), alone.legend().rows());
    QCOMPARE(both.legend().columns(), alone.legend().columns());
    QVERIFY(both.legend().box().height() <= both.plotRect().height() / 2 + both.scaleFactor());
    QCOMPARE(both.legend().box().height(), alone.legend().box().height());
    QVERIFY(both.plotRect().contains(both.legend().box()));
    // Each overlay's line lies inside its data's entry, right of the data's
    // own line, and shows the overlay's colour there.
    for (int i = 0; i < 20; ++i) {
      const QRect entry = data[i]->legendRect(), lineRect = overlays[i]->legendRect();
      QVERIFY(!lineRect.isNull());
      QVERIFY(entry.contains(lineRect));
      QVERIFY(lineRect.left() > entry.left());
      QVERIFY(hasColour(img, lineRect.adjusted(1, 0, -1, 0), overlays[i]->linePen().color().rgb()));
    }
    // A click on the dashed line selects the overlay, one on the name its data.
    QTest::mouseClick(&both, Qt::LeftButton, Qt::NoModifier, overlays[3]->legendRect().center());
    QCOMPARE(both.selectedDataSet(), overlays[3]);
    QTest::mouseClick(
        &both, Qt::LeftButton, Qt::NoModifier,
        QPoint(data[3]->legendRect().right() - 2, data[3]->legendRect().center().y()));
    QCOMPARE(both.selectedDataSet(), data[3]);
    // The entry still drags the legend.
    const QRect home = both.legend().box();
    const QPoint grip = overlays[0]->legendRect().center();
    QTest::mousePress(&both, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&both, grip + QPoint(-100, 60));
    QTest::mouseRelease(&both, Qt::LeftButton, Qt::NoModifier, grip + QPoint(-100, 60));
    paint(both);
    QVERIFY(qAbs(both.legend().box().left() - (home.left() - 100)) <= 2);

    // Its data deleted, an overlay gets an entry of its own; undo brings the
    // shared entry back (the undo copies keep whose entry they share).
    both.selectDataSet(data[0]);
    both.deleteSelectedDataSet();
    paint(both);
    QCOMPARE(both.legend().entryCount(), 20);
    QVERIFY(!overlays[0]->legendRect().isNull());
    both.undo();
    paint(both);
    QCOMPARE(both.legend().entryCount(), 20);
    // A copy the user makes is a curve of its own.
    both.selectDataSet(both.dataSet(20));
    both.copySelectedDataSet();
    paint(both);
    QCOMPARE(both.legend().entryCount(), 21);
  }

  void sharingWithNoDataSetLeavesThePictureAsItWas() {
    // A data set naming a data set the graph does not hold is drawn exactly
    // as one that shares nothing.
    LvGraph plain, dangling;
    for (LvGraph* g : {&plain, &dangling}) {
      g->resize(500, 400);
      g->addDataSet(line(QStringLiteral("Si"), Qt::red, 0, 1, 10, 5));
      g->addDataSet(line(QStringLiteral("O"), Qt::blue, 0, 3, 10, 2));
    }
    dangling.dataSet(1)->setLegendSharedWith(dangling.dataSet(1)->serial() + 1000);
    QCOMPARE(paint(dangling), paint(plain));
    QCOMPARE(dangling.legend().entryCount(), 2);
  }

  void spotsAndMarkers() {
    LvGraph g;
    g.resize(600, 600);
    auto d = std::make_unique<LvDataSet>(QStringLiteral("d"), QPen(Qt::black, 0), 0, 5, QPen());
    d->append(0, 0);
    d->append(10, 10);
    g.addDataSet(std::move(d));
    g.legend().setPosition(LvLegend::None);
    g.addSpot(2.5, 2.5, 3.5, 3.5);
    g.addSpot(-5, 6.5, 0.5, 7.5);  // reaches left of the plot: clipped
    QCOMPARE(g.spotCount(), 2);
    g.markers()->append(9, 9);
    QImage img = paint(g);
    const LvAxis* x = g.xAxis();
    const LvAxis* y = g.yAxis();
    const QRgb spotGrey = qRgb(223, 223, 223);
    QCOMPARE(img.pixel(x->toPixel(3), y->toPixel(3)), spotGrey);
    QCOMPARE(img.pixel(x->toPixel(0.25), y->toPixel(7)), spotGrey);
    QCOMPARE(img.pixel(g.plotRect().left() - 3, y->toPixel(7)), qRgb(255, 255, 255));
    // Markers only when enabled, in green.
    const QPoint m(x->toPixel(9), y->toPixel(9));
    QVERIFY(!hasColour(img, QRect(m - QPoint(3, 3), QSize(7, 7)), qRgb(0, 230, 0)));
    g.setMarkersEnabled(true);
    img = paint(g);
    QCOMPARE(img.pixel(m), qRgb(0, 230, 0));
    QCOMPARE(img.pixel(m + QPoint(5, 0)), qRgb(0, 230, 0));
  }

  void settingsFileRestoresAppearance() {
    const QString file = dir.filePath(QStringLiteral("ener_spec.agr"));
    {
      LvGraph g(file);
      g.setTitle(QStringLiteral("Depth profiles"));
      g.legend().setPosition(LvLegend::OutsideRight);
      g.legend().setShift(QPointF(-0.25, 0.125));  // dragged by the user
      g.legend().setFramePen(QPen(QColor(10, 20, 30), 3, Qt::DashLine));
      g.legend().setFont(QFont(QStringLiteral("courier"), 9, QFont::Bold, true));
      LvAxis* x = g.xAxis();
      x->setTitle(QStringLiteral("Depth (10^{15} at/cm^{2})"));
      x->setTitleFont(QFont(QStringLiteral("helvetica"), 20));
      x->setTitleColor(QColor(0, 0, 255));
      x->setTitleSides(LvAxis::BothSides);
      x->setLabelFont(QFont(QStringLiteral("times"), 11));
      x->setLabelColor(QColor(1, 2, 3));
      x->setLabelSides(LvAxis::Side2);
      x->setLogarithmic(true);
      x->setFrameSides(LvAxis::Side1);
      x->setTickCount(7);
      x->setTickDirection(LvAxis::TicksInsideAndOutside);
      x->setGrid(false);
      LvAxis* y = g.yAxis();
      y->setTitle(QStringLiteral("\\{a} yield"));
      y->setTickCount(3);
      y->setTickDirection(LvAxis::NoTicks);
      y->setLabelSides(LvAxis::NoSide);
      y->setMin(5);
      y->setMax(6);
    }
    QVERIFY(QFile::exists(file));
    LvGraph g(file);
    QCOMPARE(g.title(), QStringLiteral("Depth profiles"));
    QCOMPARE(g.windowTitle(), QStringLiteral("Depth profiles"));
    QCOMPARE(int(g.legend().position()), 3);
    QCOMPARE(g.legend().shift(), QPointF(-0.25, 0.125));
    QCOMPARE(g.legend().framePen(), QPen(QColor(10, 20, 30), 3, Qt::DashLine));
    QCOMPARE(g.legend().font().family(), QStringLiteral("courier"));
    QCOMPARE(g.legend().font().pointSize(), 9);
    QVERIFY(g.legend().font().italic());
    QCOMPARE(g.legend().font().weight(), int(QFont::Bold));
    const LvAxis* x = g.xAxis();
    QCOMPARE(x->title(), QStringLiteral("Depth (10^{15} at/cm^{2})"));
    QCOMPARE(x->titleFont().family(), QStringLiteral("helvetica"));
    QCOMPARE(x->titleFont().pointSize(), 20);
    QCOMPARE(x->titleColor(), QColor(0, 0, 255));
    QCOMPARE(int(x->titleSides()), 3);
    QCOMPARE(x->labelFont().pointSize(), 11);
    QCOMPARE(x->labelColor(), QColor(1, 2, 3));
    QCOMPARE(int(x->labelSides()), 2);
    QVERIFY(x->isLogarithmic());
    QCOMPARE(int(x->frameSides()), 1);
    QCOMPARE(x->tickCount(), 7);
    QCOMPARE(int(x->tickDirection()), 3);
    QVERIFY(!x->grid());
    const LvAxis* y = g.yAxis();
    QCOMPARE(y->title(), QStringLiteral("\\{a} yield"));
    QCOMPARE(y->tickCount(), 3);
    QCOMPARE(int(y->tickDirection()), 0);
    QCOMPARE(int(y->labelSides()), 0);
    QVERIFY(!y->isLogarithmic());
    QVERIFY(y->grid());
    QCOMPARE(y->min(), 0.0);  // extremes are not stored
    QCOMPARE(y->max(), 1.0);
  }

  void settingsOutOfRangeFallBackToDefaults() {
    const QString file = dir.filePath(QStringLiteral("bad.agr"));
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QDataStream out(&f);
      out.setVersion(QDataStream::Qt_6_0);
      out << QStringLiteral("T") << qint8(7) << QPen(Qt::red)
          << QFont(QStringLiteral("courier"), 8);
      for (int axis = 0; axis < 2; ++axis) {
        out << QStringLiteral("A") << QFont(QStringLiteral("times"), 10) << QColor(Qt::green)
            << qint8(4) << QFont(QStringLiteral("times"), 9) << QColor(Qt::cyan) << qint8(-1)
            << qint8(5) << qint8(9) << qint32(1) << qint8(4) << qint8(2);
      }
    }
    LvGraph g(file);
    QCOMPARE(g.title(), QStringLiteral("T"));
    QCOMPARE(int(g.legend().position()), 2);
    QCOMPARE(g.legend().shift(), QPointF());  // a file without the shift
    QCOMPARE(g.legend().framePen().color(), QColor(Qt::red));
    for (const LvAxis* a : {g.xAxis(), g.yAxis()}) {
      QCOMPARE(a->title(), QStringLiteral("A"));
      QCOMPARE(int(a->titleSides()), 1);
      QCOMPARE(int(a->labelSides()), 1);
      QCOMPARE(int(a->frameSides()), 3);
      QCOMPARE(a->tickCount(), 5);
      QCOMPARE(int(a->tickDirection()), 1);
      QVERIFY(a->isLogarithmic());  // any non-zero byte
      QVERIFY(a->grid());
      QCOMPARE(a->titleColor(), QColor(Qt::green));
    }
  }

  void shortSettingsFileLeavesDefaults() {
    const QString file = dir.filePath(QStringLiteral("short.agr"));
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QDataStream out(&f);
      out.setVersion(QDataStream::Qt_6_0);
      out << QStringLiteral("T") << qint8(1);
    }
    LvGraph g(file);
    QCOMPARE(g.title(), QString());
    QCOMPARE(int(g.legend().position()), 2);
    QCOMPARE(g.xAxis()->title(), QStringLiteral("X"));
    // The graph writes a complete file when destroyed.
  }

  void noSettingsFileWithoutAName() {
    QTemporaryDir empty;
    const QString before = QDir::currentPath();
    QDir::setCurrent(empty.path());
    {
      LvGraph g;
      LvGraph h{QString()};
    }
    QDir::setCurrent(before);
    QVERIFY(QDir(empty.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
};

QTEST_MAIN(TstGraph)
#include "tst_graph.moc"
