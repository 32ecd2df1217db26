// The periodic-table widget: button arrangement, single and multi selection,
// lookups, and the atoms-file failures it reports.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "AtomTable.h"
#include "PeriodicTable.h"
#include "Prompt.h"
#include "tst_gui_support.h"

// Qt Test runs each private slot as a test, and the _data slot supplies rows to the slot it is
// named after. Every test builds its own table after a TempCwd, because the constructor reads
// ombrel.ion from the current directory. The two helpers find a button by its text and count the
// pressed ones, so checks look at the widget's visible state as well as at selectedAtom.
class TestPeriodicTable : public QObject {
  Q_OBJECT

 private:
  // A member, so it outlives every test while it is installed as the default recorder.
  RecordingPrompt quiet;
  // Starts at 1 because entry 0 has no button. Returns nullptr when no text matches, so a misspelt
  // symbol would crash callers that use the result unchecked.
  static QPushButton* buttonOf(const PeriodicTable& t, const QString& symbol) {
    for (int i = 1; i < t.entryCount(); ++i)
      if (t.button(i) && t.button(i)->text() == symbol) return t.button(i);
    return nullptr;
  }
  // Counts checked buttons without a null test, so it relies on every entry from 1 on having a
  // button, as construction() verifies.
  static int downCount(const PeriodicTable& t) {
    int n = 0;
    for (int i = 1; i < t.entryCount(); ++i)
      if (t.button(i)->isChecked()) ++n;
    return n;
  }

 private slots:
  // No test may wait for a person: every message goes to a recorder.
  void initTestCase() { installPrompt(&quiet); }
  // Uninstalls the recorder before the test object that owns it is destroyed.
  void cleanupTestCase() { installPrompt(nullptr); }

  void construction() {
    gui::TempCwd cwd;
    RecordingPrompt fake;
    // Declared after fake, so it is destroyed first and fake is still alive when its scope ends.
    ScopedPrompt use(&fake);
    PeriodicTable t(500, 255, true, false, nullptr, QStringLiteral("picker"));
    QCOMPARE(fake.calls.size(), 0);
    QCOMPARE(t.windowTitle(), QStringLiteral("Periodic Table"));
    QCOMPARE(t.objectName(), QStringLiteral("picker"));
    QCOMPARE(t.size(), QSize(500, 255));
    // 93 records (entry 0 and Z = 1 ... 92) plus Qa ... Qp.
    QCOMPARE(t.entryCount(), 109);
    // One fewer than the entries: 92 elements and 16 extras have buttons, entry 0 has none.
    QCOMPARE(t.findChildren<QPushButton*>().size(), 108);
    QCOMPARE(t.selectedAtom.Z, 0);
    QCOMPARE(t.selectedAtom.symbol, t.entryByZ(0).symbol);
    for (int i = 1; i < t.entryCount(); ++i) {
      QVERIFY(t.button(i)->isCheckable());
      QCOMPARE(t.button(i)->text(), t.entryByZ(i).symbol);
    }
    QCOMPARE(t.button(93)->text(), QStringLiteral("Qa"));
    QCOMPARE(t.button(108)->text(), QStringLiteral("Qp"));
    QCOMPARE(t.button(0), nullptr);
    // The valid button indices end at entryCount() - 1 = 108; one past that gives nullptr, not a
    // crash.
    QCOMPARE(t.button(109), nullptr);
  }

  // Expected positions are column times width and row times height, both counted from 0. He is in
  // column 17, so x = 17 * 27 = 459. Rows 7 and 8 sit lower by a small gap: U is in column 5, row
  // 8, so x = 135 and y = 8 * 27 + 5 = 221.
  void layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("extraRow");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QRect>("geometry");
    // 500 x 255 without the extra row: column 27, row 27 pixels.
    QTest::newRow("H top left") << 500 << 255 << false << "H" << QRect(0, 0, 27, 27);
    QTest::newRow("He top right") << 500 << 255 << false << "He" << QRect(459, 0, 27, 27);
    QTest::newRow("Be") << 500 << 255 << false << "Be" << QRect(27, 27, 27, 27);
    QTest::newRow("B after the gap") << 500 << 255 << false << "B" << QRect(324, 27, 27, 27);
    QTest::newRow("Al") << 500 << 255 << false << "Al" << QRect(324, 54, 27, 27);
    QTest::newRow("Kr") << 500 << 255 << false << "Kr" << QRect(459, 81, 27, 27);
    QTest::newRow("Xe") << 500 << 255 << false << "Xe" << QRect(459, 108, 27, 27);
    QTest::newRow("Ba") << 500 << 255 << false << "Ba" << QRect(27, 135, 27, 27);
    QTest::newRow("Hf") << 500 << 255 << false << "Hf" << QRect(81, 135, 27, 27);
    QTest::newRow("Rn") << 500 << 255 << false << "Rn" << QRect(459, 135, 27, 27);
    QTest::newRow("Fr row 6") << 500 << 255 << false << "Fr" << QRect(0, 162, 27, 27);
    QTest::newRow("Ra row 6") << 500 << 255 << false << "Ra" << QRect(27, 162, 27, 27);
    QTest::newRow("La row 7") << 500 << 255 << false << "La" << QRect(54, 194, 27, 27);
    QTest::newRow("Lu row 7") << 500 << 255 << false << "Lu" << QRect(432, 194, 27, 27);
    QTest::newRow("Ac row 8") << 500 << 255 << false << "Ac" << QRect(54, 221, 27, 27);
    QTest::newRow("U row 8") << 500 << 255 << false << "U" << QRect(135, 221, 27, 27);
    // y = 258 is already past the table height of 255, so the button exists but cannot be seen.
    QTest::newRow("Qa below the edge") << 500 << 255 << false << "Qa" << QRect(0, 258, 27, 27);
    QTest::newRow("Qp below the edge") << 500 << 255 << false << "Qp" << QRect(405, 258, 27, 27);
    // With the extra row: 300 / 11 = 27 rows, so row 9 ends at 285.
    QTest::newRow("extra U") << 500 << 300 << true << "U" << QRect(135, 221, 27, 27);
    QTest::newRow("extra Qp") << 500 << 300 << true << "Qp" << QRect(405, 258, 27, 27);
    // The lookup size of the setup dialog: 16 x 21 pixels.
    QTest::newRow("lookup U") << 300 << 200 << false << "U" << QRect(80, 172, 16, 21);
  }

  void layout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, extraRow);
    QFETCH(QString, symbol);
    QFETCH(QRect, geometry);
    gui::TempCwd cwd;
    PeriodicTable t(width, height, true, extraRow, nullptr, QString());
    QPushButton* b = buttonOf(t, symbol);
    // Stops the test on an unknown symbol before b is dereferenced.
    QVERIFY(b);
    QCOMPARE(b->geometry(), geometry);
  }

  void extraRowVisibility() {
    gui::TempCwd cwd;
    PeriodicTable hidden(500, 255, true, false, nullptr, QString());
    PeriodicTable shown(500, 300, true, true, nullptr, QString());
    for (int i = 93; i < 109; ++i) {
      // The extra buttons are created in both modes; without the extra row they are only placed
      // below the bottom edge.
      QVERIFY2(hidden.button(i)->y() >= hidden.height(), qPrintable(hidden.button(i)->text()));
      QVERIFY2(shown.button(i)->geometry().bottom() < shown.height(),
               qPrintable(shown.button(i)->text()));
      // The extras fill one row from the left: Qa at 0, Qp at 15 * 27 = 405.
      QCOMPARE(hidden.button(i)->x(), (i - 93) * 27);
    }
    // Every button of Z 1 ... 92 lies inside the table.
    for (int i = 1; i < 93; ++i)
      QVERIFY2(QRect(0, 0, 500, 255).contains(hidden.button(i)->geometry()),
               qPrintable(hidden.button(i)->text()));
  }

  void resizingLaysOutAgain() {
    gui::TempCwd cwd;
    PeriodicTable t(500, 255, true, false, nullptr, QString());
    // A hidden widget gets its resize event only when it is shown, so the table must be visible
    // for the new layout to be checked right after resize().
    t.show();
    t.resize(360, 184);  // columns 20, rows 20 pixels
    // Column 5 gives x = 5 * 20 = 100; row 8 plus a gap of 4 gives y = 8 * 20 + 4 = 164.
    QCOMPARE(buttonOf(t, "U")->geometry(), QRect(100, 164, 20, 20));
    QCOMPARE(t.size(), QSize(360, 184));
  }

  void singleSelection() {
    gui::TempCwd cwd;
    PeriodicTable t(500, 255, true, false, nullptr, QString());
    t.show();
    QSignalSpy selected(&t, &PeriodicTable::elementSelected);

    QTest::mouseClick(buttonOf(t, "Si"), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(t.selectedAtom.symbol, QStringLiteral("Si"));
    QCOMPARE(t.selectedAtom.Z, 14);
    // The count proves that no other button went down along with the clicked one.
    QCOMPARE(downCount(t), 1);

    // A second button moves the selection.
    QTest::mouseClick(buttonOf(t, "O"), Qt::LeftButton);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(t.selectedAtom.Z, 8);
    QVERIFY(!buttonOf(t, "Si")->isChecked());
    QVERIFY(buttonOf(t, "O")->isChecked());
    QCOMPARE(downCount(t), 1);

    // Clicking the button that is down raises it: entry 0, no signal.
    QTest::mouseClick(buttonOf(t, "O"), Qt::LeftButton);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(t.selectedAtom.Z, 0);
    QCOMPARE(t.selectedAtom.symbol, t.entryByZ(0).symbol);
    QCOMPARE(downCount(t), 0);

    // And a later click selects again.
    QTest::mouseClick(buttonOf(t, "U"), Qt::LeftButton);
    QCOMPARE(selected.count(), 3);
    QCOMPARE(t.selectedAtom.Z, 92);
    // The selection holds the whole atoms-file record, isotopes included, not just symbol and Z.
    QCOMPARE(t.selectedAtom.isotopes.size(), 3);
  }

  void multiSelection() {
    gui::TempCwd cwd;
    // The third argument false turns single selection off, so buttons toggle independently.
    PeriodicTable t(500, 255, false, false, nullptr, QString());
    t.show();
    QSignalSpy selected(&t, &PeriodicTable::elementSelected);
    QTest::mouseClick(buttonOf(t, "Si"), Qt::LeftButton);
    QTest::mouseClick(buttonOf(t, "O"), Qt::LeftButton);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(downCount(t), 2);
    QTest::mouseClick(buttonOf(t, "Si"), Qt::LeftButton);
    // Raising a button emits the signal here too, unlike in single selection, where the count
    // stays the same.
    QCOMPARE(selected.count(), 3);
    QCOMPARE(downCount(t), 1);
    QCOMPARE(t.selectedAtom.Z, 0);  // only single selection chooses
  }

  void lookups() {
    gui::TempCwd cwd;
    PeriodicTable t(300, 200, true, false, nullptr, QString());
    const AtomEntry none = t.entryByZ(0);
    QCOMPARE(t.entryByZ(-5), none);
    // Indices below 0 or from entryCount() on fall back to entry 0.
    QCOMPARE(t.entryByZ(t.entryCount()), none);
    QCOMPARE(t.entryByZ(14).symbol, QStringLiteral("Si"));
    QCOMPARE(t.entryBySymbol("CU").symbol, QStringLiteral("Cu"));
    QCOMPARE(t.entryBySymbol("cu").symbol, QStringLiteral("Cu"));
    // When the two-letter symbol is unknown, the first letter alone is tried: CX gives C, HX gives
    // H. Case does not matter.
    QCOMPARE(t.entryBySymbol("CX").symbol, QStringLiteral("C"));
    QCOMPARE(t.entryBySymbol("HX").Z, 1);
    // Neither Zz nor Z is an element, so the result is entry 0.
    QCOMPARE(t.entryBySymbol("Zz"), none);
  }

  void atomsFileFailures() {
    {
      gui::TempCwd cwd(false, false);
      RecordingPrompt fake;
      ScopedPrompt use(&fake);
      PeriodicTable t(500, 255, true, false, nullptr, QString());
      // A failed comparison leaves the test here, so calls[0] below is read only when it exists.
      QCOMPARE(fake.calls.size(), 1);
      QCOMPARE(fake.calls[0].kind, RecordingPrompt::Kind::Warning);
      QCOMPARE(fake.calls[0].caption, QStringLiteral("OmbrelToF"));
      QCOMPARE(fake.calls[0].text,
               QStringLiteral("Error opening Atoms description file OMBREL.ION"));
      QCOMPARE(t.entryCount(), 0);
      QVERIFY(t.findChildren<QPushButton*>().isEmpty());
      // With no records there is not even an entry 0 to fall back on, so lookups return a default
      // AtomEntry.
      QCOMPARE(t.entryByZ(1), AtomEntry());
      QCOMPARE(t.entryBySymbol("H"), AtomEntry());
      QCOMPARE(t.selectedAtom, AtomEntry());
    }
    {
      gui::TempCwd cwd(false, false);
      // The He record ends in a colon where the two before it end in a semicolon, which makes
      // reading fail at the third record.
      QVERIFY(gui::writeText(cwd.path("ombrel.ion"),
                             "-- 0 0 0 ;\nH 1 1.008 2 1 2 ;\nHe 2 4.0026 0 :\n"));
      RecordingPrompt fake;
      ScopedPrompt use(&fake);
      PeriodicTable t(500, 255, true, false, nullptr, QString());
      // Comparing the whole list also proves that the failure is reported exactly once.
      QCOMPARE(fake.messages(),
               QStringList{QStringLiteral("Error reading Atoms description file OMBREL.ION")});
      QCOMPARE(fake.calls[0].caption, QStringLiteral("OmbrelToF"));
      // The records before the bad one stay, without the extra entries.
      QCOMPARE(t.entryCount(), 2);
      // Of the two records kept, entry 0 has no button, which leaves H.
      QCOMPARE(t.findChildren<QPushButton*>().size(), 1);
      QCOMPARE(t.button(1)->text(), QStringLiteral("H"));
    }
  }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc output, required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPeriodicTable)
#include "tst_periodic_table.moc"
