// Pictures of a graph outside the screen: PNG, SVG and PDF files at the
// plot's size or a chosen one, read back by standard viewers (ImageMagick's
// identify, poppler's pdftotext), and printing.

#include "LvExportDialog.h"
#include "LvGraph.h"
#include "tst_interaction_prompt.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<LvDataSet> makeSet(const QString& name, const QColor& c, double slope) {
  auto d = std::make_unique<LvDataSet>(name, QPen(c, 1), 0, 5, QPen());
  for (int i = 0; i <= 100; ++i) d->append(i * 150.0, slope * i);
  return d;
}

int pressOk(LvModalDialog* dialog) {
  dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
  return dialog->result();
}

// Output of a program, or a null array when it is not installed or fails.
QByteArray run(const QString& program, const QStringList& args) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return QByteArray();
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000) || p.exitCode() != 0)
    return QByteArray("failed: ") + p.readAllStandardError();
  return p.readAllStandardOutput();
}

}  // namespace

class TestExport : public QObject {
  Q_OBJECT
 private slots:
  void picturesOpenInStandardViewers();
  void svgCurvesStayInsideTheFrame();
  void chosenSizeAndOverwriteQuestion();
  void printing();
};

void TestExport::picturesOpenInStandardViewers() {
  QTemporaryDir dir;
  FakePrompt prompt;
  LvGraph g;
  g.resize(640, 480);
  g.xAxis()->setTitle(QStringLiteral("Depth (10^{16} at/cm^{2})"));
  g.yAxis()->setTitle(QStringLiteral("Concentration"));
  g.addDataSet(makeSet(QStringLiteral("OX"), Qt::red, 1));
  g.addDataSet(makeSet(QStringLiteral("SI"), Qt::blue, 2));
  g.show();
  g.grab();
  const QRect screenPlot = g.plotRect();
  const QRect screenEntry = g.dataSet(1)->legendRect();
  const int screenPixel = g.xAxis()->toPixel(7500);
  for (const char* suffix : {"png", "svg", "pdf"}) {
    const QString file = dir.filePath(QStringLiteral("plot.") + QLatin1String(suffix));
    QVERIFY(g.exportImage(file));
    QVERIFY(QFile(file).size() > 1000);
  }
  // The screen's layout is left alone: clicks still find the legend entries.
  QCOMPARE(g.plotRect(), screenPlot);
  QCOMPARE(g.dataSet(1)->legendRect(), screenEntry);
  QCOMPARE(g.xAxis()->toPixel(7500), screenPixel);
  QVERIFY(g.exportImage(dir.filePath(QStringLiteral("large.png")), QSize(1600, 1000)));
  QCOMPARE(g.dataSet(1)->legendRect(), screenEntry);
  QCOMPARE(g.xAxis()->toPixel(7500), screenPixel);

  // The PNG at the plot's size, with the curves' colours in it.
  const QImage png(dir.filePath(QStringLiteral("plot.png")));
  QCOMPARE(png.size(), QSize(640, 480));
  bool red = false;
  for (int y = 0; y < png.height() && !red; ++y)
    for (int x = 0; x < png.width() && !red; ++x) red = png.pixel(x, y) == QColor(Qt::red).rgb();
  QVERIFY(red);

  const QByteArray png2 =
      run(QStringLiteral("identify"), {dir.filePath(QStringLiteral("plot.png"))});
  const QByteArray svg =
      run(QStringLiteral("identify"), {dir.filePath(QStringLiteral("plot.svg"))});
  const QByteArray pdf = run(QStringLiteral("pdftotext"),
                             {dir.filePath(QStringLiteral("plot.pdf")), QStringLiteral("-")});
  const QByteArray pdfInfo =
      run(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("plot.pdf"))});
  if (png2.isNull() || pdf.isNull()) QSKIP("ImageMagick or poppler-utils not installed");
  QVERIFY2(png2.contains("PNG 640x480"), png2.constData());
  QVERIFY2(svg.contains("SVG 640x480"), svg.constData());
  // The PDF holds text, not a picture of it: titles, tick labels, legend.
  for (const char* word : {"Depth", "Concentration", "OX", "SI", "15000"})
    QVERIFY2(pdf.contains(word), pdf.constData());
  QVERIFY2(QRegularExpression(QStringLiteral("Pages: +1\n"))
               .match(QString::fromLatin1(pdfInfo))
               .hasMatch(),
           pdfInfo.constData());
  // 640 x 480 pixels at the screen's resolution.
  const double inch = 72.0 / g.logicalDpiY();
  QVERIFY2(pdfInfo.contains(QStringLiteral("Page size:       %1 x %2 pts")
                                .arg(640 * inch)
                                .arg(480 * inch)
                                .toLatin1()),
           pdfInfo.constData());
  // And the SVG its text as text.
  QFile s(dir.filePath(QStringLiteral("plot.svg")));
  QVERIFY(s.open(QIODevice::ReadOnly));
  const QByteArray svgText = s.readAll();
  QVERIFY(svgText.contains(">OX<"));
  QVERIFY(svgText.contains("Concentration"));
}

// The coordinates of every polyline, path and symbol the SVG draws in the
// given stroke or fill colour (inherited from the enclosing groups).
QList<QPointF> svgCoordinates(const QByteArray& svg, const QString& colour) {
  QList<QPointF> points;
  QXmlStreamReader xml(svg);
  QStringList strokes{QString()}, fills{QString()};
  const QRegularExpression number(QStringLiteral("-?[0-9]*\\.?[0-9]+(e-?[0-9]+)?"));
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      strokes.removeLast();
      fills.removeLast();
      continue;
    }
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes a = xml.attributes();
    strokes << (a.hasAttribute(QStringLiteral("stroke"))
                    ? a.value(QStringLiteral("stroke")).toString()
                    : strokes.last());
    fills << (a.hasAttribute(QStringLiteral("fill")) ? a.value(QStringLiteral("fill")).toString()
                                                     : fills.last());
    if (strokes.last() != colour && fills.last() != colour) continue;
    QStringList values;
    if (a.hasAttribute(QStringLiteral("points")))
      values << a.value(QStringLiteral("points")).toString();
    if (a.hasAttribute(QStringLiteral("d"))) values << a.value(QStringLiteral("d")).toString();
    for (const char* pair : {"x", "cx"}) {
      const QString x = QLatin1String(pair),
                    y = x == QLatin1String("x") ? QStringLiteral("y") : QStringLiteral("cy");
      if (a.hasAttribute(x) && a.hasAttribute(y))
        values << a.value(x).toString() + QLatin1Char(',') + a.value(y).toString();
    }
    for (const QString& v : values) {
      QList<double> n;
      auto it = number.globalMatch(v);
      while (it.hasNext()) n << it.next().captured(0).toDouble();
      for (int i = 0; i + 1 < n.size(); i += 2) points << QPointF(n[i], n[i + 1]);
    }
  }
  return points;
}

// A fit's extrapolation far above the plot (it does not rescale the axes):
// in the SVG file, as in PNG and PDF, the curve and its symbols end at the
// plot frame.
void TestExport::svgCurvesStayInsideTheFrame() {
  QTemporaryDir dir;
  FakePrompt prompt;
  LvGraph g;
  g.resize(640, 480);
  g.addDataSet(makeSet(QStringLiteral("OX"), Qt::blue, 1));
  auto far = std::make_unique<LvDataSet>(QStringLiteral("OX poly 2"), QPen(QColor(255, 0, 0), 1),
                                         LvDataSet::FilledCircle, 5, QPen(QColor(255, 0, 0)));
  for (int i = 0; i <= 100; ++i) far->append(i * 150.0, 0.05 * i * i - 20);
  far->setScalesAxes(false);
  g.addDataSet(std::move(far));
  g.show();
  g.grab();
  const QRect frame = g.plotRect();
  const QString file = dir.filePath(QStringLiteral("plot.svg"));
  QVERIFY(g.exportImage(file));
  QFile f(file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QList<QPointF> points = svgCoordinates(f.readAll(), QStringLiteral("#ff0000"));
  QVERIFY(points.size() > 20);  // the curve is there
  bool reachesTop = false;
  for (const QPointF& p : points) {
    // A symbol's outline reaches its radius beyond its centre.
    QVERIFY2(p.x() >= frame.left() - 4 && p.x() <= frame.right() + 4 && p.y() >= frame.top() - 4 &&
                 p.y() <= frame.bottom() + 4,
             qPrintable(QStringLiteral("%1,%2 outside %3,%4 %5x%6")
                            .arg(p.x())
                            .arg(p.y())
                            .arg(frame.left())
                            .arg(frame.top())
                            .arg(frame.width())
                            .arg(frame.height())));
    reachesTop = reachesTop || std::abs(p.y() - frame.top()) < 1;
  }
  QVERIFY(reachesTop);  // cut at the frame, not left out
}

void TestExport::chosenSizeAndOverwriteQuestion() {
  QTemporaryDir dir;
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 400);
  g.addDataSet(makeSet(QStringLiteral("OX"), Qt::red, 1));
  // From the context menu: the chooser with the formats, then a chosen size.
  prompt.saveFiles << dir.filePath(QStringLiteral("big"));
  prompt.onDialog = [](LvModalDialog* d) {
    LvExportDialog* e = static_cast<LvExportDialog*>(d);
    if (e->size() != QSize(600, 400)) return int(QDialog::Rejected);  // starts at the plot's size
    e->widthBox()->setValue(1600);
    e->heightBox()->setValue(1200);
    return pressOk(d);
  };
  prompt.menuChoice = QStringLiteral("E&xport image...");
  g.show();
  g.grab();
  QTest::mousePress(&g, Qt::RightButton, Qt::NoModifier, g.plotRect().center());
  QCOMPARE(prompt.saveFilters,
           QStringList{"PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"});
  QCOMPARE(QImage(dir.filePath(QStringLiteral("big.png"))).size(), QSize(1600, 1200));
  QVERIFY(prompt.warnings.empty());

  // An existing file: No keeps it, and no size is asked.
  prompt.dialogs.clear();
  prompt.questionAnswer = false;
  prompt.saveFiles << dir.filePath(QStringLiteral("big.png"));
  g.exportImageAs();
  QCOMPARE(int(prompt.warnings.size()), 1);
  QCOMPARE(prompt.warnings[0].second, QStringLiteral("The file %1 already exists.\nOverwrite it?")
                                          .arg(dir.filePath(QStringLiteral("big.png"))));
  QVERIFY(prompt.dialogs.isEmpty());
  QCOMPARE(QImage(dir.filePath(QStringLiteral("big.png"))).size(), QSize(1600, 1200));
  // Yes replaces it.
  prompt.questionAnswer = true;
  prompt.onDialog = pressOk;
  prompt.saveFiles << dir.filePath(QStringLiteral("big.png"));
  g.exportImageAs();
  QCOMPARE(QImage(dir.filePath(QStringLiteral("big.png"))).size(), QSize(600, 400));
}

void TestExport::printing() {
  QTemporaryDir dir;
  FakePrompt prompt;
  LvGraph g;
  g.resize(800, 600);
  g.addDataSet(makeSet(QStringLiteral("SI"), Qt::blue, 2));
  const QString out = dir.filePath(QStringLiteral("printed.pdf"));
  // Cancelled: nothing printed.
  g.print();
  QCOMPARE(prompt.printDialogs, 1);
  QVERIFY(!QFile::exists(out));
  // To a PDF printer, as the print dialog's "Print to file" does.
  prompt.onPrint = [&out](QPrinter* printer) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(out);
    return true;
  };
  g.print();
  QVERIFY(QFile(out).size() > 1000);
  QVERIFY(prompt.warnings.empty());
  const QByteArray text = run(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
  if (text.isNull()) QSKIP("poppler-utils not installed");
  QVERIFY2(text.contains("SI"), text.constData());
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
