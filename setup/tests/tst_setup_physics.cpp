// The setup dialog's Physics page: a stopping table chosen through the
// chooser with its source= shown, the choice saved by OK as ombrel.physics
// and read back with the experiment, and a table the engine's reader
// refuses kept from being chosen or saved.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "ExperimentalSetupImpl.h"
#include "Prompt.h"
#include "model_fixtures.h"
#include "tst_gui_support.h"

namespace {

// The header ends with its blank line and no stopping values follow, though x-points=4 is given.
// The page is expected to accept the table from the header alone.
const QByteArray kTableHeader =
    "type=electronic\nsource=Test stopping 1.0\nz1-min=1\nz1-max=92\nz2-min=1\nz2-max=92\n"
    "sto-unit=eV/(1e15 atoms/cm2)\nx-unit=keV/u\nformat=ascii\nx-scale=log10\n"
    "x-min=1\nx-max=1000\nx-points=4\n\n";

QRadioButton* coefficients(const QWidget& d) {
  return gui::child<QRadioButton>(&d, "coefficientsRadioButton");
}
QRadioButton* table(const QWidget& d) { return gui::child<QRadioButton>(&d, "tableRadioButton"); }
QCheckBox* nuclear(const QWidget& d) { return gui::child<QCheckBox>(&d, "nuclearCheckBox"); }
// The example deck, its working directory inside the test's folder.
QByteArray deck() { return QByteArray(fixtures::exampleDeck()).replace("/data/run12/", "wd/"); }
// The label carries two kinds of text: the table's source= line when the reader accepts it, or the
// reader's reason when it does not.
QString source(const QWidget& d) { return gui::child<QLabel>(&d, "tableSourceLabel")->text(); }

}  // namespace

// The dialog is given no path and finds Ombrel.exp and ombrel.physics in the current directory.
// Each test therefore calls folder() before it builds the dialog, and keeps the result until the
// dialog is gone.
class TestSetupPhysics : public QObject {
  Q_OBJECT
  RecordingPrompt fake;

  // The caller must hold the returned object for the whole test, since the temporary directory
  // lasts only as long as it does. No ombrel.physics is written here, so a test starts without a
  // saved choice unless it writes one itself.
  std::unique_ptr<gui::TempCwd> folder() {
    auto cwd = std::make_unique<gui::TempCwd>();
    gui::writeText(cwd->path("Ombrel.exp"), deck());
    gui::writeText(cwd->path("table.gsto"), kTableHeader);
    QDir(cwd->dir()).mkdir(QStringLiteral("wd"));  // the deck's working directory
    return cwd;
  }

 private slots:
  // The installed pointer refers to a member of this object, so cleanupTestCase takes it back
  // before the object is destroyed.
  void initTestCase() { installPrompt(&fake); }
  void cleanupTestCase() { installPrompt(nullptr); }
  // Qt Test runs this before each test. An answer left in the queue would be handed to the next
  // test's chooser, and the cancelled click below relies on an empty queue.
  void init() {
    fake.clear();
    fake.fileAnswers.clear();
  }

  void pageAndDefault() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    // A folder without ombrel.physics is a normal case and must not raise a message.
    QCOMPARE(fake.messages(), QStringList());
    auto* tabs = gui::child<QTabWidget>(&d, "tabWidget");
    QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("&Physics"));
    QCOMPARE(coefficients(d)->text(), QStringLiteral("SRIM-95 coefficients (default)"));
    QCOMPARE(table(d)->text(), QStringLiteral("Stopping table\u2026"));
    QCOMPARE(nuclear(d)->text(), QStringLiteral("Nuclear stopping (universal potential)"));
    // An experiment without a choice has the default.
    QVERIFY(coefficients(d)->isChecked());
    QVERIFY(!nuclear(d)->isChecked());
    QVERIFY(d.experiment().physics == PhysicsChoice{});
  }

  void chosenTableSavedByOkAndReadBack() {
    auto cwd = folder();
    const QString tableFile = cwd->path("table.gsto");
    {
      // The inner scope destroys the first dialog, so the one built later can know the choice only
      // from the saved file.
      ExperimentalSetupImpl d;
      // The answer is queued before the click, because the chooser opens and returns within
      // click().
      fake.fileAnswers << tableFile;
      table(d)->click();
      const auto choosers = fake.callsOf(RecordingPrompt::Kind::OpenFile);
      // Clicking an unchecked radio button emits both toggled and clicked, so the count makes sure
      // the chooser opens once and not twice.
      QCOMPARE(choosers.size(), 1);
      QCOMPARE(choosers[0].caption, QStringLiteral("Stopping table"));
      QCOMPARE(choosers[0].dir, QDir::currentPath());
      QCOMPARE(choosers[0].filter, QStringLiteral("GSTO stopping tables (*.gsto);;All files (*)"));
      QVERIFY(table(d)->isChecked());
      QCOMPARE(source(d), QStringLiteral("source=Test stopping 1.0"));
      nuclear(d)->click();
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(fake.messages(), QStringList());
    }
    // The whole file is compared, so its comment line, the order of the keys and the final newline
    // are all part of the expected format.
    QCOMPARE(gui::readText(cwd->path("ombrel.physics")),
             "# Ombrel physics of the experiment\nstopping-table=" + tableFile.toUtf8() +
                 "\nnuclear-stopping=on\n");
    // The deck keeps its format: the choice is no item of it.
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), deck());

    ExperimentalSetupImpl again;
    QVERIFY(table(again)->isChecked());
    QVERIFY(nuclear(again)->isChecked());
    QCOMPARE(source(again), QStringLiteral("source=Test stopping 1.0"));
    // Back to the coefficients: OK writes that too.
    coefficients(again)->click();
    QTest::mouseClick(gui::child<QPushButton>(&again, "buttonOk"), Qt::LeftButton);
    QCOMPARE(again.result(), int(QDialog::Accepted));
    // An empty stopping-table= stands for the coefficients. Nuclear stopping is a separate choice
    // and stays on when the table is dropped.
    QCOMPARE(gui::readText(cwd->path("ombrel.physics")),
             QByteArray("# Ombrel physics of the experiment\nstopping-table=\n"
                        "nuclear-stopping=on\n"));
  }

  void chooserCancelledOrTableRefusedKeepsTheChoice() {
    auto cwd = folder();
    gui::writeText(cwd->path("notes.txt"), "a note\n");
    ExperimentalSetupImpl d;
    // With no answer queued the chooser counts as cancelled. The click has already checked the
    // table button by then, so the dialog has to put the check back on the coefficients.
    table(d)->click();  // cancelled
    QVERIFY(coefficients(d)->isChecked());
    fake.fileAnswers << cwd->path("notes.txt");
    table(d)->click();
    QVERIFY(coefficients(d)->isChecked());
    // The list holds one message although there were two clicks: cancelling is silent, and only
    // the refused file is reported.
    QCOMPARE(fake.messages(),
             QStringList({"The stopping table cannot be used: line 1 of stopping table " +
                          cwd->path("notes.txt") +
                          " is no key=value line of a GSTO header: not a stopping table."}));
    // With a table in use, a refused new one leaves that table.
    fake.clear();
    // The answers are used in order: the first click gets table.gsto, the second missing.gsto. The
    // second click lands on a button that is already checked, so the chooser must open without a
    // change of state.
    fake.fileAnswers << cwd->path("table.gsto") << cwd->path("missing.gsto");
    table(d)->click();
    table(d)->click();
    QVERIFY(table(d)->isChecked());
    QCOMPARE(d.experiment().physics.stoppingTable, cwd->path("table.gsto"));
    QCOMPARE(fake.messages(), QStringList({"The stopping table cannot be used: cannot open "
                                           "stopping table " +
                                           cwd->path("missing.gsto") + "."}));
  }

  void tableGoneIsRefusedOnOk() {
    auto cwd = folder();
    const QString gone = cwd->path("gone.gsto");
    // The file has no nuclear-stopping line. That is accepted without a message, as the single
    // message expected below shows.
    gui::writeText(cwd->path("ombrel.physics"), "stopping-table=" + gone.toUtf8() + "\n");
    ExperimentalSetupImpl d;
    // A missing table does not turn the choice back into the default; the page keeps it and shows
    // the reason in place of the source.
    QVERIFY(table(d)->isChecked());
    QCOMPARE(source(d), "cannot open stopping table " + gone);
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    QVERIFY(d.result() != int(QDialog::Accepted));
    // One message in total means that opening the dialog stayed silent and only OK reported the
    // table.
    QCOMPARE(fake.messages(),
             QStringList(
                 {"The stopping table cannot be used: cannot open stopping table " + gone + "."}));
    // The refused OK also brings the Physics page to the front, where the choice can be corrected.
    QCOMPARE(gui::child<QTabWidget>(&d, "tabWidget")->currentWidget()->objectName(),
             QStringLiteral("tabPhysics"));
    // A save would have added the comment line and nuclear-stopping=, so the unchanged text proves
    // that nothing was written.
    QCOMPARE(gui::readText(cwd->path("ombrel.physics")), "stopping-table=" + gone.toUtf8() + "\n");
  }

  void unreadableChoiceIsReported() {
    auto cwd = folder();
    gui::writeText(cwd->path("ombrel.physics"), "nuclear-stopping=yes\n");
    ExperimentalSetupImpl d;
    QCOMPARE(fake.messages(),
             QStringList({"The physics choice cannot be read: line 1 of ombrel.physics gives "
                          "nuclear-stopping=yes: it may be on or off.\nThe Physics page shows "
                          "the SRIM-95 coefficients without nuclear stopping; OK writes them."}));
    QVERIFY(coefficients(d)->isChecked());
    QVERIFY(!nuclear(d)->isChecked());
  }
};

// Widgets need a QApplication, which QTEST_MAIN creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSetupPhysics)
#include "tst_setup_physics.moc"
