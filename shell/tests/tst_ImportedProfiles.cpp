// A profile read from a file holds its depths in the deck's unit: its name
// says so, and in another depth unit it is put on the last run's depth scale
// or, without one, not read (nor the unit changed while it is shown).
#include <QtTest>

#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

class TestImportedProfiles : public QObject {
  Q_OBJECT
 private slots:
  void withoutARunTheUnitCannotBeMade();

 private:
  RecordingPrompt fake;
};

void TestImportedProfiles::withoutARunTheUnitCannotBeMade() {
  ScratchDir s;
  QVERIFY(writeTextFile(s.file("Ombrel.exp"),
                        "wd/\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 0\n"
                        "SI 28 14 45 1 AL 0 7.5 120 0 ERD 100 200 SI.SPE\n1\n"
                        "SI 28 14 45 1 AL 0 7.5 120 0 ERD SI.SPE\n0 XXXXX   0   0\n"));
  QVERIFY(writeTextFile(s.file("0O.PRO"), " -10. 0.\n 0. 5000.\n 10. 5000.\n"));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  QVERIFY(w.readDepthProfiles(s.file("0O.PRO"), QPen(), 1.0));
  QCOMPARE(w.profilePlot()->firstDataSet()->name(), QStringLiteral("0O.PRO (ug/cm2)"));
  const QString why = QStringLiteral(
      "they are converted into the view's unit with the depth scale of the last run (Tarvex "
      "with --csv), which is not there. Choose View > Depth in the deck's unit.");
  w.setDepthUnit(DepthUnit::E15AtCm2);
  QCOMPARE(w.profileView().unit, DepthUnit::Deck);
  QCOMPARE(fake.messages(),
           QStringList({"The profiles read from files hold depths in the deck's unit; " + why}));
  QCOMPARE(w.profilePlot()->firstDataSet()->x(2), 10.0);

  // Once the profile is gone the unit can change, and a file is then refused.
  w.profilePlot()->clear();
  fake.clear();
  w.setDepthUnit(DepthUnit::E15AtCm2);
  QCOMPARE(w.profileView().unit, DepthUnit::E15AtCm2);
  QVERIFY(!w.readDepthProfiles(s.file("0O.PRO"), QPen(), 1.0));
  QCOMPARE(fake.messages(),
           QStringList({"The profile 0O.PRO holds depths in the deck's unit; " + why}));
  QCOMPARE(w.profilePlot()->dataSetCount(), 0);
}

QTEST_MAIN(TestImportedProfiles)
#include "tst_ImportedProfiles.moc"
