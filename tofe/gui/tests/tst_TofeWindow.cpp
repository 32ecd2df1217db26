// The time-of-flight–energy window on the bundled example: its events and
// selections loaded, the counts in the list, a selection drawn and edited
// with the mouse, the spectra made and compared byte for byte with those of
// the erdtofe program on the same inputs, and the experiment reading them.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AtomTable.h"
#include "DeckFile.h"
#include "ExperimentModel.h"
#include "LvColorBar.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "SelectionCanvas.h"
#include "TofeWindow.h"
#include "flighttime.h"

namespace {

// The tests run in a scratch folder, so the bundled inputs are reached through the source
// directory compiled in.
QString source(const QString& rel) { return QDir(QStringLiteral(OMBREL_SOURCE_DIR)).filePath(rel); }

// A file that cannot be opened gives a text with its path instead of empty bytes. A comparison
// then fails and shows which file it was, and two absent files of different paths do not pass as
// equal.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

// The example's telescope (examples/tofe/regenerate.sh).
tofe::Telescope exampleTelescope() {
  tofe::Telescope t;
  // Nanoseconds a channel, the time in ns at channel 0, and the path in metres: channel 1234.5 is
  // 0.02 x 1234.5 + 5 = 29.69 ns.
  t.tof = {0.02, 5, 0.684};
  // 5 keV a channel from 0 keV, so channel 340 is 1700 keV.
  t.energy = {5, 0};
  return t;
}

}  // namespace

// The tests share one scratch folder as the current folder, and files written there stay for the
// next test unless init() or the test itself replaces them. Messages and file questions go to the
// recording prompt, so an empty list of calls means that the window neither asked nor complained.
class TstTofeWindow : public QObject {
  Q_OBJECT
  QTemporaryDir scratch;
  // The current folder before the tests, gone back to at the end.
  QString previous;
  RecordingPrompt fake;
  Prompt* before = nullptr;

  // Brings a window to the state most tests start from: telescope set, events read, selections
  // counted. The events must have arrived before the selections are opened, so that the signal
  // waited for last is the count of these selections over these events. False at the first step
  // that fails or takes over a minute.
  bool load(TofeWindow& w) {
    w.setTelescope(exampleTelescope());
    QSignalSpy loaded(&w, &TofeWindow::eventsLoaded);
    if (!w.openEvents(source(QStringLiteral("examples/tofe/run.asc")))) return false;
    if (!loaded.wait(60000) || !loaded.first().first().toBool()) return false;
    QSignalSpy counted(&w, &TofeWindow::countsUpdated);
    if (!w.openSelections(source(QStringLiteral("examples/tofe/cuts.sel")))) return false;
    return counted.wait(60000);
  }
  // The first three columns of each row joined by bars, so that a whole table is compared in one
  // check.
  static QStringList rows(const QTableWidget* t) {
    QStringList r;
    for (int i = 0; i < t->rowCount(); ++i)
      r << t->item(i, 0)->text() + QLatin1Char('|') + t->item(i, 1)->text() + QLatin1Char('|') +
               t->item(i, 2)->text();
    return r;
  }

 private slots:
  void initTestCase() {
    QVERIFY(scratch.isValid());
    previous = QDir::currentPath();
    // Every relative path from here on, in the tests and in the window, is meant for the scratch
    // folder, so this comes before the copies.
    QDir::setCurrent(scratch.path());
    // The example's experiment, its working directory and the setup's tables.
    QVERIFY(
        QFile::copy(source(QStringLiteral("examples/Ombrel.exp")), QStringLiteral("Ombrel.exp")));
    for (const char* f : {"ombrel.ion", "ombrel.par"})
      QVERIFY(
          QFile::copy(QStringLiteral(OMBREL_DEFAULTS "/") + QLatin1String(f), QLatin1String(f)));
    // QFile::copy carries the permissions over. From a read-only source tree the copies would be
    // read-only too, and the window could not save the deck.
    for (const char* f : {"Ombrel.exp", "ombrel.ion", "ombrel.par"})
      QFile::setPermissions(QLatin1String(f),
                            QFile::permissions(QLatin1String(f)) | QFileDevice::WriteOwner);
    QVERIFY(QDir().mkpath(QStringLiteral("wd")));
    before = installPrompt(&fake);
  }
  // Runs before every test and every data row. A telescope remembered by an earlier window would
  // otherwise be found in the current folder and come before the one beside the events.
  void init() { QFile::remove(QStringLiteral("ombrel.tofe")); }
  void cleanupTestCase() {
    installPrompt(before);
    // Done before `scratch` is destroyed, which removes the folder the tests were working in.
    QDir::setCurrent(previous);
  }

  void eventsAndSelectionsGiveTheCounts() {
    TofeWindow w;
    QVERIFY(load(w));
    QCOMPARE(w.eventCount(), 258524L);
    QVERIFY(w.plane()->image());
    // The bar explains the colours of the image, so both must end at the same count.
    QCOMPARE(w.colorBar()->scale().maximum(), w.plane()->image()->colorScale().maximum());
    QCOMPARE(rows(w.selectionTable()),
             QStringList({QStringLiteral("HX 1|407|0"), QStringLiteral("OX 16|7310|0"),
                          QStringLiteral("SI 28.086|211369|0")}));
    // The mass curves of the deck's elements (HX 1, OX 16, SI 28; the monitor
    // SI 28.086) under the three selections.
    QCOMPARE(w.plane()->dataSetCount(), 4 + 3);
    QVERIFY(fake.calls.isEmpty());
  }

  // The example as a new user opens it: no telescope typed, none in the
  // current folder; the one beside the events is taken, and the spectra are
  // made. A telescope of the current folder comes first.
  void theExampleTelescopeComesWithItsEvents() {
    {
      TofeWindow w;
      QSignalSpy loaded(&w, &TofeWindow::eventsLoaded);
      QVERIFY(w.openEvents(source(QStringLiteral("examples/tofe/run.asc"))));
      QVERIFY(loaded.wait(60000));
      QCOMPARE(w.telescope().tof.a, 0.02);
      QCOMPARE(w.telescope().tof.b, 5.0);
      QCOMPARE(w.telescope().tof.length, 0.684);
      QCOMPARE(w.telescope().energy.slope, 5.0);
      QCOMPARE(w.telescope().energy.zero, 0.0);
      QSignalSpy counted(&w, &TofeWindow::countsUpdated);
      QVERIFY(w.openSelections(source(QStringLiteral("examples/tofe/cuts.sel"))));
      QVERIFY(counted.wait(60000));
      // Forgets what opening the files may have recorded, so the check below speaks of making the
      // spectra alone.
      fake.clear();
      QSignalSpy made(&w, &TofeWindow::spectraMade);
      QVERIFY(w.makeSpectra());
      QVERIFY(made.wait(60000));
      QVERIFY2(fake.calls.isEmpty(), qPrintable(fake.messages().join(QLatin1Char('\n'))));
      QCOMPARE(made.first().first().toBool(), true);
      // The same 211369 events as the silicon selection shows in the list.
      QVERIFY(w.report().contains(QStringLiteral("wd/SI28.SPE: 211369 events")));
    }
    // The example's own deck again for the tests after this one.
    QVERIFY(QFile::remove(QStringLiteral("Ombrel.exp")));
    QVERIFY(
        QFile::copy(source(QStringLiteral("examples/Ombrel.exp")), QStringLiteral("Ombrel.exp")));
    QFile::setPermissions(
        QStringLiteral("Ombrel.exp"),
        QFile::permissions(QStringLiteral("Ombrel.exp")) | QFileDevice::WriteOwner);
    {
      QFile f(QStringLiteral("ombrel.tofe"));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // All five numbers differ from those beside the events, so the values read back tell which
      // file was taken.
      f.write("tofe telescope 1\ntof 0.03 4 0.7\nenergy 6 1\n");
    }
    TofeWindow mine;
    QSignalSpy loaded(&mine, &TofeWindow::eventsLoaded);
    QVERIFY(mine.openEvents(source(QStringLiteral("examples/tofe/run.asc"))));
    QVERIFY(loaded.wait(60000));
    QCOMPARE(mine.telescope().tof.a, 0.03);
    QCOMPARE(mine.telescope().energy.slope, 6.0);
  }

  // The window as shown offscreen: the source of each element's energies
  // reads whole in its column, and every pixel the histogram paints shows a
  // colour of the scale, the mass curves and selections drawn over it
  // leaving the bands to be seen.
  void theShownWindowShowsTheBandsAndTheChoices() {
    TofeWindow w;
    QVERIFY(load(w));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* elements = w.elementTable();
    QCOMPARE(elements->rowCount(), 3);
    for (int r = 0; r < elements->rowCount(); ++r) {
      auto* combo = qobject_cast<QComboBox*>(elements->cellWidget(r, 1));
      QVERIFY(combo);
      // A box narrower than its size hint would cut off its text.
      QVERIFY2(
          combo->width() >= combo->sizeHint().width(),
          qPrintable(QStringLiteral("%1 < %2").arg(combo->width()).arg(combo->sizeHint().width())));
    }
    LvGraph* g = w.plane();
    // The graph as the user sees it, with curves and selections. `alone` below gets the histogram
    // only, at the same size and in the same plot rectangle, so a pixel (x, y) is the same place
    // in both.
    const QImage shot = g->grab().toImage();
    const QRect plot = g->plotRect();
    QImage alone(shot.size(), QImage::Format_RGB32);
    // White counts as no colour in the test below, so places the histogram leaves unpainted are
    // not counted.
    alone.fill(Qt::white);
    {
      QPainter p(&alone);
      g->image()->draw(&p, g->xAxis(), g->yAxis(), plot);
    }
    // Coloured means that red, green and blue are not all equal; white, black and greys are not.
    auto coloured = [](const QImage& im, int x, int y) {
      const QColor c = im.pixelColor(x, y);
      return !(c.red() == c.green() && c.green() == c.blue());
    };
    int painted = 0, shown = 0;
    // Two pixels along each side are left out, to keep the frame of the plot out of the count.
    for (int y = plot.top() + 2; y < plot.bottom() - 1; ++y)
      for (int x = plot.left() + 2; x < plot.right() - 1; ++x)
        if (coloured(alone, x, y)) {
          ++painted;
          // Counted only where the histogram alone has a colour, so `shown` cannot exceed
          // `painted`.
          shown += coloured(shot, x, y);
        }
    // Without this floor an empty histogram would pass, as 0 of 0 satisfies the ratio below.
    QVERIFY(painted > 1000);
    // Whole-number arithmetic: of 2000 painted pixels at least 1900 must still show a colour.
    QVERIFY2(shown >= painted * 95 / 100,
             qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(painted)));
  }

  void aSelectionDrawnAndEditedWithTheMouse() {
    TofeWindow w;
    QVERIFY(load(w));
    // Pixel positions depend on the size of the plot, so the window is sized, shown and painted
    // before any position is converted.
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    LvGraph* g = w.plane();
    g->repaint();
    // A triangle around the oxygen band's middle: a second oxygen selection,
    // which takes what the first left.
    const QPoint a = w.canvas()->toPixel({3000, 2500});
    const QPoint b = w.canvas()->toPixel({5000, 2500});
    const QPoint c = w.canvas()->toPixel({5000, 600});
    w.canvas()->startDrawing();
    QSignalSpy counted(&w, &TofeWindow::countsUpdated);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, b);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, c);
    QCOMPARE(w.canvas()->drawn().size(), std::size_t(3));
    // The refused name must leave the three vertices in place, since the right click that follows
    // closes the same polygon.
    QVERIFY(!w.addSelection(QStringLiteral("not a name"), w.canvas()->drawn()));
    // The right click adds no vertex of its own: the selection still has three when Delete is
    // tried on it further down.
    QTest::mouseClick(g, Qt::RightButton, Qt::NoModifier, c);  // closes it, as the box names it
    QVERIFY(!w.canvas()->isDrawing());
    QCOMPARE(w.selections().size(), std::size_t(4));
    QCOMPARE(w.selections()[3].name(), w.selections()[0].name());  // the box's first entry: HX 1
    // wait() sees only signals emitted after it is called, and the count may have ended while the
    // clicks were handled. A signal already recorded is therefore accepted first.
    QVERIFY(!counted.isEmpty() || counted.wait(30000));
    // Both numbers are kept to be compared with those after the drag.
    const QString events = w.selectionTable()->item(3, 1)->text();
    const QString taken = w.selectionTable()->item(3, 2)->text();
    QVERIFY(!events.isEmpty());
    // Its vertex dragged: the polygon follows and is counted again.
    counted.clear();
    const QPoint moved = w.canvas()->toPixel({3000, 1500});
    // Pressed where the first click was made, so it is vertex 0 that is taken hold of.
    QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(g, moved);
    QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, moved);
    // The mouse moves in whole pixels, each several channels high, so the energy comes back near
    // 1500 and not exactly there.
    QVERIFY(std::fabs(w.selections()[3].vertices[0].energy - 1500) < 30);
    // The spy was emptied before the drag, so what it holds now is the recount and not the first
    // count.
    QVERIFY(!counted.isEmpty() || counted.wait(30000));
    // Either number may show the change, so one of them differing is enough.
    QVERIFY(w.selectionTable()->item(3, 1)->text() != events ||
            w.selectionTable()->item(3, 2)->text() != taken);
    // The readout of the pointer's place: channels, ns, keV and the mass.
    QTest::mouseMove(g, w.canvas()->toPixel({1000, 400}));
    // The mass is part of the form, so the place must lie after the time zero: channel 1000 is 25
    // ns.
    const QRegularExpression form(
        QStringLiteral("^ToF [0-9.]+ ch = [0-9.]+ ns   E [0-9.]+ ch = [0-9]+ keV   m = [0-9.]+ u   "
                       "counts [0-9]+$"));
    QVERIFY2(form.match(w.readout()).hasMatch(), qPrintable(w.readout()));
    // Delete under the pointer removes a vertex, down to three.
    const std::size_t before = w.selections()[1].vertices.size();
    // The deletion below needs a polygon with a vertex to spare, as three are the least.
    QVERIFY(before > 3);
    // The key press carries no position, so the pointer has to be put on the vertex first.
    QTest::mouseMove(g, w.canvas()->toPixel(w.selections()[1].vertices[2]));
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(w.selections()[1].vertices.size(), before - 1);
    QTest::mouseMove(g, w.canvas()->toPixel(w.selections()[3].vertices[1]));
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(w.selections()[3].vertices.size(), std::size_t(3));  // a triangle stays one
    // Takes the drawn selection away again and leaves the three of the example.
    w.removeSelection(3);
    QCOMPARE(w.selections().size(), std::size_t(3));
  }

  void spectraAreThoseOfErdtofeAndTheExperimentReadsThem_data() {
    QTest::addColumn<bool>("detectorAndEfficiency");
    QTest::newRow("energies from the time of flight") << false;
    QTest::newRow("silicon from the detector, oxygen weighted, foils") << true;
  }
  // Makes the spectra twice from equal inputs, by the window into wd and by the program into cmd,
  // and compares files and decks byte for byte. The window changes Ombrel.exp, so each row starts
  // from a fresh copy.
  void spectraAreThoseOfErdtofeAndTheExperimentReadsThem() {
    QFETCH(bool, detectorAndEfficiency);
    // Every row from the example's deck.
    QFile::remove(QStringLiteral("Ombrel.exp"));
    QVERIFY(
        QFile::copy(source(QStringLiteral("examples/Ombrel.exp")), QStringLiteral("Ombrel.exp")));
    QFile::setPermissions(
        QStringLiteral("Ombrel.exp"),
        QFile::permissions(QStringLiteral("Ombrel.exp")) | QFileDevice::WriteOwner);
    QFile::remove(QStringLiteral("before.exp"));
    // Taken before the window runs: erdtofe must start from the deck as it was, not from the one
    // the window has saved.
    QVERIFY(QFile::copy(QStringLiteral("Ombrel.exp"), QStringLiteral("before.exp")));
    // Both folders start empty because their file lists are compared. The second row writes a file
    // the first does not, and a leftover of it would make the lists differ.
    QDir(QStringLiteral("wd")).removeRecursively();
    QDir(QStringLiteral("cmd")).removeRecursively();
    QVERIFY(QDir().mkpath(QStringLiteral("wd")));
    QVERIFY(QDir().mkpath(QStringLiteral("cmd")));
    // The numbers of exampleTelescope() as options; a change there has to be made here too.
    QStringList options = {QStringLiteral("--tof"), QStringLiteral("0.02"),     QStringLiteral("5"),
                           QStringLiteral("0.684"), QStringLiteral("--energy"), QStringLiteral("5"),
                           QStringLiteral("0")};
    QStringList files = {QStringLiteral("H1.SPE"), QStringLiteral("O16.SPE"),
                         QStringLiteral("SI28.SPE")};

    TofeWindow w;
    QVERIFY(load(w));
    // What is set in the window and what is added to the options describe the same telescope, and
    // must be kept in step item by item.
    if (detectorAndEfficiency) {
      {
        QFile eff(QStringLiteral("oxygen.eff"));
        QVERIFY(eff.open(QIODevice::WriteOnly));
        eff.write("# keV efficiency\n5000 0.4\n15000 0.9\n");
      }
      tofe::Telescope t = exampleTelescope();
      t.firstFoil = {"C", 10};
      t.secondFoil = {"C", 5};
      t.window = {"C", 2};
      // After load(), which sets the plain telescope and would undo this one.
      w.setTelescope(t);
      w.setEnergySource(QStringLiteral("SI"), tofe::EnergySource::EnergyDetector);
      w.setEfficiencyFile(QStringLiteral("OX"), QStringLiteral("oxygen.eff"));
      options << QStringLiteral("--foil1") << QStringLiteral("C") << QStringLiteral("10")
              << QStringLiteral("--foil2") << QStringLiteral("C") << QStringLiteral("5")
              << QStringLiteral("--window") << QStringLiteral("C") << QStringLiteral("2")
              << QStringLiteral("--from-detector") << QStringLiteral("SI")
              << QStringLiteral("--efficiency") << QStringLiteral("OX")
              << QStringLiteral("oxygen.eff");
      // Weighting oxygen gives one file more, with its counts before the weighting.
      files << QStringLiteral("O16-UNWEIGHTED.SPE");
    }
    fake.clear();
    QSignalSpy made(&w, &TofeWindow::spectraMade);
    QVERIFY(w.makeSpectra());
    // makeSpectra() returns while the work is still going on; its outcome comes with the signal.
    QVERIFY(w.isBusy());
    QVERIFY(made.wait(60000));
    QCOMPARE(made.first().first().toBool(), true);
    QVERIFY2(fake.calls.isEmpty(), qPrintable(fake.messages().join(QLatin1Char('\n'))));

    // The program gets a folder and a deck of its own to write, so the window's results stay
    // untouched until they are compared.
    QProcess erdtofe;
    erdtofe.start(QStringLiteral(OMBREL_ERDTOFE),
                  options + QStringList{QStringLiteral("--wdir"), QStringLiteral("cmd"),
                                        QStringLiteral("--deck"), QStringLiteral("before.exp"),
                                        QStringLiteral("cmd.exp"),
                                        source(QStringLiteral("examples/tofe/run.asc")),
                                        source(QStringLiteral("examples/tofe/cuts.sel"))});
    QVERIFY(erdtofe.waitForFinished(60000));
    QVERIFY2(erdtofe.exitCode() == 0, erdtofe.readAllStandardError().constData());
    // Compares the names in both directions: a file too many on either side fails, also one that
    // `files` does not list.
    QCOMPARE(QDir(QStringLiteral("wd")).entryList(QDir::Files),
             QDir(QStringLiteral("cmd")).entryList(QDir::Files));
    for (const QString& f : files) {
      const QByteArray mine = contents(QStringLiteral("wd/") + f);
      // Two files empty or cut short in the same way would be equal, so the length is checked as
      // well.
      QCOMPARE(mine.count('\n'), 1024);
      QCOMPARE(mine, contents(QStringLiteral("cmd/") + f));
    }
    // The deck the window saved is the one erdtofe makes of the same deck.
    QCOMPARE(contents(QStringLiteral("Ombrel.exp")), contents(QStringLiteral("cmd.exp")));
    // The values below are those of the first row.
    if (detectorAndEfficiency) return;

    // The experiment as the setup dialog reads it now.
    AtomTable atoms;
    // The atoms are read first, as readDeck() is given them.
    QVERIFY(atoms.readAtoms());
    ExperimentModel model;
    QVERIFY(readDeck(QStringLiteral("Ombrel.exp"), atoms, model));
    QCOMPARE(model.pages.size(), 3);
    struct Page {
      const char* file;
      double slope;
    } expected[] = {{"H1.SPE", 2}, {"O16.SPE", 20}, {"SI28.SPE", 20}};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(model.pages[i].file, QLatin1String(expected[i].file));
      QCOMPARE(model.pages[i].slope, expected[i].slope);
      QCOMPARE(model.pages[i].zero, 0.0);
      QCOMPARE(model.pages[i].Arho, 0.0);
    }
    // The monitor's window 300 ... 500 at 16 keV/channel from 120 keV, carried
    // to 20 keV/channel from 0 keV.
    QCOMPARE(model.settings.lowerChannel, QStringLiteral("246"));
    QCOMPARE(model.settings.upperChannel, QStringLiteral("406"));
    QVERIFY(w.report().contains(QStringLiteral("wd/SI28.SPE: 211369 events")));
  }

  // Puts the edges where the true calibration has them, starts the telescope from wrong numbers
  // and expects the fit to find the true ones. Three edges for two unknowns leave one to spare, so
  // the small remainders checked last also say that the points lie on a line.
  void theCalibrationHelperFitsPickedEdges() {
    // QFile::copy does not overwrite and would return false for a table already there, so such a
    // table is skipped.
    for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
      if (!QFile::exists(QLatin1String(t)))
        QVERIFY(QFile::copy(QStringLiteral(OMBREL_SHARED_DATA "/") + QLatin1String(t),
                            QLatin1String(t)));
    TofeWindow w;
    QVERIFY(load(w));
    tofe::Telescope t = exampleTelescope();
    t.tof.a = 0.03;  // a first guess the fit replaces
    t.tof.b = 0;
    w.setTelescope(t);
    QVERIFY(w.computeEdges());
    QTableWidget* edges = w.edgeTable();
    QCOMPARE(edges->rowCount(), 3);
    // The edges where the example's true calibration puts them; one picked
    // with the mouse, near its place.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.plane()->repaint();
    for (int r = 0; r < 3; ++r) {
      const double mass = edges->item(r, 1)->text().toDouble();
      const double energy = edges->item(r, 2)->text().toDouble();
      // The calibration turned round: a flight time of 29.69 ns belongs to channel (29.69 - 5) /
      // 0.02 = 1234.5.
      const double channel = (erd::flightTime(mass, 0.684, energy) - 5) / 0.02;
      // Three decimals are off by at most 0.0005 channel, or 0.00001 ns, well within the
      // tolerances of the fit below.
      edges->setItem(r, 3, new QTableWidgetItem(QString::number(channel, 'f', 3)));
    }
    // The picked channel goes into the current row, so the row is chosen before the picking
    // starts.
    edges->setCurrentCell(0, 0);
    // Kept because the pick overwrites it.
    const QString exact = edges->item(0, 3)->text();
    w.canvas()->startPicking();
    QTest::mouseClick(w.plane(), Qt::LeftButton, Qt::NoModifier,
                      w.canvas()->toPixel({exact.toDouble(), 1000}));
    QVERIFY(!w.canvas()->isPicking());
    // The scale is in pixels per channel, so its inverse is the channels one pixel covers: at 0.05
    // pixels a channel that is 20, and the pick may be 40 off.
    const double pixel = 1 / std::fabs(w.plane()->xAxis()->pixelScale());  // channels
    QVERIFY(std::fabs(edges->item(0, 3)->text().toDouble() - exact.toDouble()) < 2 * pixel);
    // The picked edge is marked on the histogram.
    bool marked = false;
    for (int i = 0; i < w.plane()->dataSetCount(); ++i)
      marked = marked || w.plane()->dataSet(i)->name() == QStringLiteral("HX edge");
    QVERIFY(marked);
    // The picked value is only as good as a pixel and would spoil the fit beyond the tolerances
    // below.
    edges->item(0, 3)->setText(exact);
    QVERIFY(w.fitCalibration());
    QVERIFY(std::fabs(w.telescope().tof.a - 0.02) < 1e-6);
    QVERIFY(std::fabs(w.telescope().tof.b - 5) < 1e-3);
    for (int r = 0; r < 3; ++r) QVERIFY(std::fabs(edges->item(r, 4)->text().toDouble()) < 0.002);
  }

  void theTelescopeIsRememberedBetweenSessions() {
    tofe::Telescope t = exampleTelescope();
    t.firstFoil = {"C", 10};
    {
      TofeWindow w;
      QVERIFY(load(w));
      w.setTelescope(t);
      w.setEnergySource(QStringLiteral("SI"), tofe::EnergySource::EnergyDetector);
      w.setEfficiencyFile(QStringLiteral("OX"), QStringLiteral("oxygen.eff"));
      // Closing is what writes ombrel.tofe.
      w.close();
    }
    // Items left at their defaults get no line: no second foil, no window, no source for OX.
    QCOMPARE(contents(QStringLiteral("ombrel.tofe")),
             QByteArray("tofe telescope 1\ntof 0.02 5 0.684\nenergy 5 0\nfoil1 C 10\n"
                        "from-detector SI\nefficiency OX oxygen.eff\n"));
    TofeWindow again;
    // Checked before load(), which sets the plain example telescope and so removes the foil again.
    QCOMPARE(again.telescope().tof.a, 0.02);
    QCOMPARE(again.telescope().firstFoil.element, std::string("C"));
    QVERIFY(load(again));  // the element rows appear with the selections
    const tofe::TelescopeSettings s = again.settings();
    QCOMPARE(s.source.at("SI"), tofe::EnergySource::EnergyDetector);
    // The file has no source line for OX, so it comes back as time of flight.
    QCOMPARE(s.source.at("OX"), tofe::EnergySource::TimeOfFlight);
    QCOMPARE(s.efficiencyFile.at("OX"), std::string("oxygen.eff"));
  }

  void theMainWindowsFileMenuOpensTheWindow() {
    OmbrelWindow main;
    QAction* open = nullptr;
    // The entry is found by its full text, ampersand included, in the first menu of the bar.
    for (QAction* a : main.menuBar()->actions().at(0)->menu()->actions())
      if (a->text() == QStringLiteral("Open &list-mode events...")) open = a;
    QVERIFY(open);
    fake.clear();
    // The answer has to be waiting before the action is triggered, since the file question is
    // asked during the call.
    fake.fileAnswers << source(QStringLiteral("examples/tofe/run.asc"));
    open->trigger();
    auto* w = main.findChild<TofeWindow*>();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(fake.callsOf(RecordingPrompt::Kind::OpenFile).size(), 1);
    QSignalSpy loaded(w, &TofeWindow::eventsLoaded);
    // The events may have arrived before the spy was made, but only the spy is asked; it sees what
    // comes after it.
    QVERIFY(!loaded.isEmpty() || loaded.wait(60000));
    QCOMPARE(w->eventCount(), 258524L);
    w->close();  // deleted on close
    // The deletion happens in the event loop, so the check is repeated while events are processed.
    QTRY_VERIFY(!main.findChild<TofeWindow*>());
  }

  // Every tab fits a 1280 x 800 screen: a text that does not wrap made the
  // window 1612 px wide there, its right side off the screen.
  void theWindowFitsALaptopScreen() {
    TofeWindow w;
    const QSize least = w.minimumSizeHint();
    // A window cannot be made smaller than this by its layout, so it is the size that has to fit.
    QVERIFY2(least.width() <= 1280 && least.height() <= 800,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.width() <= 1280 && w.height() <= 800);
  }

  void aMalformedEventFileIsRefusedNamingTheLine() {
    {
      QFile f(QStringLiteral("bad.asc"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("100 200\n300 x4\n");
    }
    TofeWindow w;
    fake.clear();
    QSignalSpy loaded(&w, &TofeWindow::eventsLoaded);
    // True means only that the reading has started; the bad line is reported later, through the
    // signal and the prompt.
    QVERIFY(w.openEvents(QStringLiteral("bad.asc")));
    QVERIFY(w.isBusy());
    QVERIFY(loaded.wait(30000));
    QCOMPARE(loaded.first().first().toBool(), false);
    QCOMPARE(fake.messages(),
             QStringList({QStringLiteral("bad.asc: line 2: item 2 'x4' is not an integer")}));
    // The good first line is not kept either: a file is taken whole or not at all.
    QCOMPARE(w.eventCount(), 0L);
    // Refused at once, with a message.
    QVERIFY(!w.makeSpectra());
    QCOMPARE(fake.messages().last(), QStringLiteral("Open an event file first."));
  }
};

// Supplies main() with the application object widgets need. The class is declared in a source
// file, so the generated moc code has to be included after it.
QTEST_MAIN(TstTofeWindow)
#include "tst_TofeWindow.moc"
