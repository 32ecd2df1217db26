// Setup dialog and element page: what the number fields accept is what the
// deck gets, a page takes any widget as its parent, and a spectrum file whose
// name holds blanks keeps it in both parameter files.
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <memory>

#include "ElementParamWidget.h"
#include "ExperimentalSetupImpl.h"
#include "Prompt.h"
#include "tst_gui_support.h"

namespace {

// Beam Cl, monitor O, one page of oxygen (mass 16) with aluminium absorber.
const QByteArray kDeck =
    "/data/run12/\nrun12.log\nSiO2 on Si\nCL 35 17 15 30 1 10 5.2 1\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 100 200 O.SPE\n1\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n3 XXXXX   0   0\n";

QList<QByteArray> linesOf(const QString& path) { return gui::readText(path).split('\n'); }

}  // namespace

class TestAuditSetup : public QObject {
  Q_OBJECT
  RecordingPrompt quiet;

 private slots:
  void initTestCase() { installPrompt(&quiet); }
  void cleanupTestCase() { installPrompt(nullptr); }
  void init() { quiet.clear(); }

  // Every number field, under a locale that writes decimal commas: a comma is
  // refused as it is typed, so the field never holds text the deck writer
  // would turn into 0.
  void numberFieldsRefuseCommas_data() {
    QTest::addColumn<bool>("onPage");
    QTest::addColumn<QString>("name");
    for (const char* n : {"BeamEnergyEdit", "BeamAngleEdit", "LowerChannelEdit", "UpperChannelEdit",
                          "AlphaSlopeEdit", "StepSizeEdit", "MinEnergyEdit"})
      QTest::newRow(n) << false << QString::fromLatin1(n);
    for (const char* n : {"angle", "ratio", "thickness", "slope", "zero", "Arho"})
      QTest::newRow(n) << true << QString::fromLatin1(n);
  }
  void numberFieldsRefuseCommas() {
    QFETCH(bool, onPage);
    QFETCH(QString, name);
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
      gui::TempCwd cwd;
      QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kDeck));
      ExperimentalSetupImpl dialog;
      QObject* owner = onPage ? static_cast<QObject*>(dialog.page(0)) : &dialog;
      QVERIFY(owner);
      auto* edit = owner->findChild<QLineEdit*>(name);
      QVERIFY(edit);
      edit->clear();
      QTest::keyClicks(edit, "1,000.5");
      QCOMPARE(edit->text(), QStringLiteral("1000.5"));
      edit->clear();
      QTest::keyClicks(edit, "-2,5e-3");
      QCOMPARE(edit->text(), QStringLiteral("-25e-3"));
    }
    QLocale::setDefault(previous);
  }

  // The page's lookups come from the setup dialog it is given as a plain
  // widget; under any other parent it still shows the record's numbers.
  void pageTakesAWidgetParent() {
    gui::TempCwd cwd;
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kDeck));
    ExperimentalSetupImpl dialog;
    ElementParam p = dialog.page(0)->param();
    p.angle = 30;
    QWidget* parent = &dialog;
    ElementParamWidget page(p, parent, "extraPage");
    QCOMPARE(page.objectName(), QStringLiteral("extraPage"));
    QCOMPARE(page.parentWidget(), parent);
    QCOMPARE(gui::child<QPushButton>(&page, "element")->text(), QStringLiteral("O"));
    QCOMPARE(gui::child<QPushButton>(&page, "absorber")->text(), QStringLiteral("Al"));
    QCOMPARE(gui::child<QComboBox>(&page, "mass")->currentText(), QStringLiteral("15.9994"));
    QCOMPARE(gui::child<QLineEdit>(&page, "angle")->text(), QStringLiteral("30"));

    QWidget plain;
    ElementParamWidget orphan(p, &plain, nullptr);
    QCOMPARE(orphan.objectName(), QStringLiteral("FormElementParam"));
    QCOMPARE(gui::child<QPushButton>(&orphan, "element")->text(), QString());
    QCOMPARE(gui::child<QLineEdit>(&orphan, "angle")->text(), QStringLiteral("30"));
    QCOMPARE(gui::child<QLineEdit>(&orphan, "slope")->text(), QStringLiteral("7.5"));
    QCOMPARE(orphan.param().file, QStringLiteral("O.SPE"));
  }

  // ombrel.par ends each row with the file as the rest of the row, blanks and
  // all; the deck quotes such a name so that the engine reads it whole. Both
  // read back unchanged.
  void spectrumFileWithBlanks() {
    gui::TempCwd cwd;
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kDeck));
    {
      ExperimentalSetupImpl dialog;
      gui::child<QLineEdit>(dialog.page(0), "file")->setText(QStringLiteral("my file.spe"));
      dialog.saveParameterFiles();
    }
    QCOMPARE(quiet.messages(), QStringList());
    QCOMPARE(gui::readText(cwd.path("Ombrel.exp")),
             QByteArray("/data/run12/\nrun12.log\nSiO2 on Si\n"
                        "CL 34.9689 17 15 30 1 10 5.2 1\n"
                        "OX 15.9994 8 45 1 AL 0 7.5 120 0.1 ERD 100 200 'MY FILE.SPE'\n"
                        "1\n"
                        "OX 15.9994 8 45 1 AL 0 7.5 120 0.1 ERD 'MY FILE.SPE'\n"
                        "3 XXXXX   0   0\n"));
    const QList<QByteArray> par = linesOf(cwd.path("ombrel.par"));
    QCOMPARE(par.size(), 111);
    QCOMPARE(par[8], QByteArray("8 45 1 AL 0 7.5 120 0.1 ERD MY FILE.SPE"));

    ExperimentalSetupImpl again;
    QCOMPARE(again.paramsByZ(8).file, QStringLiteral("MY FILE.SPE"));
    QCOMPARE(gui::child<QLineEdit>(again.page(0), "file")->text(), QStringLiteral("MY FILE.SPE"));
  }

  // Names the rest of a row cannot tell apart are quoted, and read back as
  // they were: empty, blanks at an end, a name in quotes of its own.
  void spectrumFileQuotedOnlyWhereTheRowCannotTell_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("rowEnd");
    QTest::newRow("empty") << QString() << QByteArray(" ERD ''");
    QTest::newRow("leading blank") << QStringLiteral(" o.spe") << QByteArray(" ERD ' O.SPE'");
    QTest::newRow("in quotes") << QStringLiteral("'o'.spe'") << QByteArray(" ERD '''O''.SPE'''");
    QTest::newRow("comma and slash") << QStringLiteral("o,1/2.spe")
                                     << QByteArray(" ERD O,1/2.SPE");
  }
  void spectrumFileQuotedOnlyWhereTheRowCannotTell() {
    QFETCH(QString, file);
    QFETCH(QByteArray, rowEnd);
    gui::TempCwd cwd;
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kDeck));
    {
      ExperimentalSetupImpl dialog;
      gui::child<QLineEdit>(dialog.page(0), "file")->setText(file);
      dialog.saveParameterFiles();
    }
    const QList<QByteArray> par = linesOf(cwd.path("ombrel.par"));
    QCOMPARE(par.value(8), QByteArray("8 45 1 AL 0 7.5 120 0.1") + rowEnd);
    ExperimentalSetupImpl again;
    QCOMPARE(again.paramsByZ(8).file, file.toUpper());
  }
};

QTEST_MAIN(TestAuditSetup)
#include "tst_audit_setup.moc"
