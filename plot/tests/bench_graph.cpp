// Full repaint of a 1024 x 768 graph with 30 data sets of 1024 points each,
// lines and symbols: what one change of data or size costs. The repaint goes
// into a 32-bit image as the widget's own off-screen buffer, or into a pixmap
// (any other paint device takes the same general path). Run with -median 21
// for a stable figure. Not part of the test suite.
#include "LvGraph.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

#include <cmath>

class BenchGraph : public QObject {
  Q_OBJECT

  static void fill(LvGraph& g, int sets, int points, bool symbols, int onlyKind = -1) {
    for (int s = 0; s < sets; ++s) {
      const QColor color = QColor::fromHsv((s * 37) % 360, 255, 200);
      auto d = std::make_unique<LvDataSet>(QStringLiteral("spectrum_%1").arg(s), QPen(color, 1),
                                           !symbols        ? 0
                                           : onlyKind >= 0 ? onlyKind
                                                           : 1 + s % 10,
                                           3.0, QPen(color, 1));
      d->reserve(points);
      for (int i = 0; i < points; ++i) {
        const double ch = i + 1;
        const double y = 200.0 * std::exp(-std::pow((ch - 30.0 * s - 100.0) / 80.0, 2)) + 20.0 +
                         10.0 * std::sin(ch * 0.37 + s);
        d->append(ch, y);
      }
      g.addDataSet(std::move(d));
    }
  }

  template <class Buffer>
  static void repaint(LvGraph& g, Buffer& buffer) {
    buffer.fill(Qt::white);
    QPainter p(&buffer);
    g.drawGraph(&p);
  }

  // The widget's buffer: an RGB32 image of the widget's size.
  static QImage imageBuffer() { return QImage(1024, 768, QImage::Format_RGB32); }

 private slots:
  void fullRepaintLinesAndSymbols() {
    LvGraph g;
    g.resize(1024, 768);
    fill(g, 30, 1024, true);
    QImage buffer = imageBuffer();
    QBENCHMARK { repaint(g, buffer); }
  }

  void fullRepaintLinesAndSymbolsOnPixmap() {
    LvGraph g;
    g.resize(1024, 768);
    fill(g, 30, 1024, true);
    QPixmap buffer(1024, 768);
    QBENCHMARK { repaint(g, buffer); }
  }

  void symbolsOfOneKind_data() {
    QTest::addColumn<int>("kind");
    const char* names[] = {"none",
                           "hollow circle",
                           "filled circle",
                           "hollow square",
                           "filled square",
                           "hollow triangle up",
                           "filled triangle up",
                           "hollow triangle down",
                           "filled triangle down",
                           "plus",
                           "asterisk",
                           "dot"};
    for (int k = 0; k <= 11; ++k) QTest::newRow(names[k]) << k;
  }

  void symbolsOfOneKind() {
    QFETCH(int, kind);
    LvGraph g;
    g.resize(1024, 768);
    fill(g, 30, 1024, true, kind);
    QImage buffer = imageBuffer();
    QBENCHMARK { repaint(g, buffer); }
  }

  void fullRepaintLinesOnly() {
    LvGraph g;
    g.resize(1024, 768);
    fill(g, 30, 1024, false);
    QImage buffer = imageBuffer();
    QBENCHMARK { repaint(g, buffer); }
  }

  // The same with the legend placed where it hides the least data (the
  // points of every data set counted in nine candidate boxes per repaint).
  void fullRepaintLinesOnlyLegendHidingLeastData() {
    LvGraph g;
    g.resize(1024, 768);
    g.legend().setPosition(LvLegend::InsideBest);
    fill(g, 30, 1024, false);
    QImage buffer = imageBuffer();
    QBENCHMARK { repaint(g, buffer); }
  }

  void emptyGraph() {
    LvGraph g;
    g.resize(1024, 768);
    QImage buffer = imageBuffer();
    QBENCHMARK { repaint(g, buffer); }
  }

  // Through the widget: a dirty repaint and an expose that only copies the buffer.
  void widgetDirtyRepaint() {
    LvGraph g;
    g.resize(1024, 768);
    fill(g, 30, 1024, true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QBENCHMARK {
      g.redraw();
      g.repaint();
    }
  }

  void widgetExposeOnly() {
    LvGraph g;
    g.resize(1024, 768);
    fill(g, 30, 1024, true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.repaint();
    QBENCHMARK { g.repaint(); }
  }
};

QTEST_MAIN(BenchGraph)
#include "bench_graph.moc"
