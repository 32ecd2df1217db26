// The setup dialog refuses what the engine cannot use: each mistake a user
// makes in a field is named in one message with what is allowed, the first
// such field gets the focus, and neither OK nor Save writes anything. What is
// accepted is written as typed: decimal commas as points, masses as chosen,
// a working directory with its separator, pickers closed without a choice
// leave everything as it was.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ElementParamWidget.h"
#include "ExperimentalSetupImpl.h"
#include "Prompt.h"
#include "model_fixtures.h"
#include "tst_gui_support.h"

namespace {

using Kind = RecordingPrompt::Kind;
const QByteArray kDeck = fixtures::exampleDeck();

// The widget a field's object name stands for: on the dialog, or on element
// page `page` (0-based) when page >= 0.
QWidget* fieldWidget(ExperimentalSetupImpl& d, int page, const QString& name) {
  QObject* owner = page < 0 ? static_cast<QObject*>(&d) : d.page(page);
  return owner ? owner->findChild<QWidget*>(name) : nullptr;
}

void setFieldText(QWidget* w, const QString& text) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
}

}  // namespace

class TestSetupChecks : public QObject {
  Q_OBJECT
  RecordingPrompt quiet;

  std::unique_ptr<gui::TempCwd> folder() {
    auto cwd = std::make_unique<gui::TempCwd>(true, false);
    gui::writeText(cwd->path("ombrel.par"), gui::parTable());
    gui::writeText(cwd->path("Ombrel.exp"), kDeck);
    return cwd;
  }

 private slots:
  void initTestCase() { installPrompt(&quiet); }
  void cleanupTestCase() { installPrompt(nullptr); }
  void init() {
    quiet.clear();
    quiet.fileAnswers.clear();
  }

  // Each mistake, typed into the example experiment: OK keeps the dialog
  // open, the message names the field, the field has the focus, and neither
  // OK nor Save (its chooser is not even opened) writes a file.
  void mistakesAreRefused_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    auto row = [](const char* name, int page, const char* field, const char* text,
                  const char* line) {
      QTest::newRow(name) << page << QString(field) << QString(text) << QString(line);
    };
    row("channels in the wrong order", -1, "LowerChannelEdit", "500",
        "Conversion parameters, lower normalization channel: \"500\"; allowed: a whole number from "
        "1 "
        "to 1024, not above the upper channel (200)");
    row("channel beyond the spectrum", -1, "UpperChannelEdit", "2000",
        "Conversion parameters, upper normalization channel: \"2000\"; allowed: a whole number "
        "from 1 "
        "to 1024");
    row("channel not whole", -1, "LowerChannelEdit", "100.5",
        "Conversion parameters, lower normalization channel: \"100.5\"; allowed: a whole number "
        "from 1 "
        "to 1024");
    row("empty beam energy", -1, "BeamEnergyEdit", "",
        "Beam, energy (MeV): \"\" (empty); allowed: a number greater than 0");
    row("thousands comma", -1, "BeamEnergyEdit", "1,000.5",
        "Beam, energy (MeV): \"1,000.5\"; allowed: a number greater than 0");
    row("zero beam mass", -1, "BeamMassComboBox", "0",
        "Beam, mass (u): \"0\"; allowed: a number greater than 0");
    row("beam along the surface", -1, "BeamAngleEdit", "0",
        "Beam, beam angle (deg): \"0\"; allowed: a number of degrees greater than 0 and less than "
        "90");
    row("beam normal to the surface", -1, "BeamAngleEdit", "90",
        "Beam, beam angle (deg): \"90\"; allowed: a number of degrees greater than 0 and less than "
        "90");
    row("zero alpha slope", -1, "AlphaSlopeEdit", "0",
        "Conversion parameters, alpha slope (keV/ch): \"0\"; allowed: a number greater than 0");
    row("negative step", -1, "StepSizeEdit", "-10",
        "Conversion parameters, step size (x1E16 at/cm\u00B2): \"-10\"; allowed: a number greater "
        "than 0");
    row("lowest energy above the beam's", -1, "MinEnergyEdit", "31",
        "Conversion parameters, minimum energy (MeV): \"31\"; allowed: a number greater than 0, "
        "below the beam energy (30)");
    row("lowest energy 0", -1, "MinEnergyEdit", "0",
        "Conversion parameters, minimum energy (MeV): \"0\"; allowed: a number greater than 0, "
        "below the beam energy (30)");
    row("beam mass beyond any atom's", -1, "BeamMassComboBox", "1e308",
        "Beam, mass (u): \"1e308\"; allowed: a number from 0.5 to 300");
    row("grazing beam", -1, "BeamAngleEdit", "0.001",
        "Beam, beam angle (deg): \"0.001\"; allowed: a number of degrees from 0.01 and less "
        "than 90");
    row("ratio beyond any detector's", 1, "ratio", "1e308",
        "Element 2 (O), ratio: \"1e308\"; allowed: a number from 0.000001 to 1000000");
    row("absorber beyond any foil's", 1, "thickness", "1e308",
        "Element 2 (O), absorber thickness dx: \"1e308\"; allowed: a number from 0 to 1000000");
    row("zero offset beyond the beam energy", 1, "zero", "1e308",
        "Element 2 (O), zero (keV): \"1e308\"; allowed: a number from -30000 to 30000, 1000 "
        "times the beam energy (30)");
    row("negative Arho", 1, "Arho", "-0.1",
        "Element 2 (O), Arho: \"-0.1\"; allowed: a number of 0 or more");
    row("empty log name", -1, "LogFileNameEdit", "",
        "Sample, log file name: \"\" (empty); allowed: a file name");
    row("emptied slope", 0, "slope", "",
        "Element 1 (H), slope (keV/ch): \"\" (empty); allowed: a number greater than 0");
    row("detector angle beyond 90", 1, "angle", "95",
        "Element 2 (O), angle (deg): \"95\"; allowed: a number of degrees greater than 0 and less "
        "than 90");
    row("zero ratio", 2, "ratio", "0",
        "Element 3 (Si), ratio: \"0\"; allowed: a number greater than 0");
    row("negative mass", 2, "mass", "-28",
        "Element 3 (Si), mass (u): \"-28\"; allowed: a number greater than 0");
    row("empty zero", 2, "zero", "", "Element 3 (Si), zero (keV): \"\" (empty); allowed: a number");
    for (const char* d : {"0", "-1", "abc"})
      QTest::newRow(qPrintable(QStringLiteral("sample density %1").arg(d)))
          << -1 << QStringLiteral("SampleDensityEdit") << QString(d)
          << QStringLiteral(
                 "Sample, density (g/cm\u00B3): \"%1\"; allowed: a number greater than 0")
                 .arg(d);
    row("no spectrum file", 1, "file", "",
        "Element 2 (O), spectrum file: \"\" (empty); allowed: a file name");
  }
  void mistakesAreRefused() {
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, line);
    auto cwd = folder();
    const QByteArray par = gui::readText(cwd->path("ombrel.par"));
    ExperimentalSetupImpl d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QWidget* w = fieldWidget(d, page, field);
    QVERIFY(w);
    setFieldText(w, text);
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(0);

    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(quiet.messages().size(), 1);
    QCOMPARE(quiet.calls[0].caption, QStringLiteral("Ombrel"));
    const QStringList shown = quiet.messages()[0].split('\n');
    QCOMPARE(shown.value(0), QStringLiteral("These values cannot be used:"));
    QCOMPARE(shown.value(1), line);
    QCOMPARE(shown.size(), 4);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && (focus == w || w->isAncestorOf(focus)));
    QVERIFY(w->isVisible());  // its tab (and page) is the one shown

    quiet.fileAnswers << cwd->path("copy.exp");
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonSave"), Qt::LeftButton);
    QCOMPARE(quiet.messages().size(), 2);
    QCOMPARE(quiet.callsOf(Kind::SaveFile).size(), 0);
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), kDeck);
    QCOMPARE(gui::readText(cwd->path("ombrel.par")), par);
    QVERIFY(!QFileInfo::exists(cwd->path("copy.exp")));
  }

  // Several mistakes: one message naming each, in the dialog's order; the
  // first has the focus.
  void oneMessageForAllMistakes() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    gui::child<QLineEdit>(&d, "LowerChannelEdit")->setText("500");
    gui::child<QLineEdit>(&d, "UpperChannelEdit")->setText("300");
    gui::child<QLineEdit>(d.page(0), "slope")->clear();
    gui::child<QLineEdit>(&d, "BeamEnergyEdit")->clear();
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    QCOMPARE(quiet.messages(),
             QStringList{
                 "These values cannot be used:\n"
                 "Beam, energy (MeV): \"\" (empty); allowed: a number greater than 0\n"
                 "Conversion parameters, lower normalization channel: \"500\"; allowed: a whole "
                 "number from 1 to 1024, not above the upper channel (300)\n"
                 "Element 1 (H), slope (keV/ch): \"\" (empty); allowed: a number greater than 0\n"
                 "\n"
                 "Nothing was saved."});
    QCOMPARE(QApplication::focusWidget(), gui::child<QLineEdit>(&d, "BeamEnergyEdit"));
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), kDeck);
  }

  // Opening the dialog on a deck and pressing OK writes the deck it read:
  // masses 35, 16, 28 and the monitor's 28.086 stay as they are.
  void okKeepsTheDecksNumbers() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    QTimer::singleShot(0, &d, [&d] {
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(quiet.messages(), QStringList{gui::kRun12Missing});
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), kDeck);
  }

  // A deck's mode the dialog cannot hold (above nine iterations, below the
  // matrix modes) is said to be changed when the deck is read.
  void modeBeyondTheDialogIsReported_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12 iterations") << QByteArray("12") << QStringLiteral("9");
    QTest::newRow("mode -5") << QByteArray("-5") << QStringLiteral("0");
  }
  void modeBeyondTheDialogIsReported() {
    QFETCH(QByteArray, mode);
    QFETCH(QString, shown);
    auto cwd = folder();
    QByteArray deck = kDeck;
    deck.replace("\n3 XXXXX", "\n" + mode + " XXXXX");
    gui::writeText(cwd->path("Ombrel.exp"), deck);
    ExperimentalSetupImpl d;
    QCOMPARE(
        quiet.messages(),
        QStringList{QStringLiteral("The input deck Ombrel.exp asks for analysis mode ") +
                    QString::fromLatin1(mode) +
                    QStringLiteral(", beyond what the engine analyses (0 to 9 iterations, or a "
                                   "matrix mode -1 to -3).\nThe dialog shows ") +
                    shown + QStringLiteral(" iterations; OK writes them.")});
  }

  // Typed masses, decimal commas and a working directory without its
  // separator: written as meant. Under a locale that writes decimal commas
  // the comma typed stays in the field until OK, and is read as a point.
  void typedValuesWrittenAsMeant() {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
      auto cwd = folder();
      ExperimentalSetupImpl d;
      d.show();
      auto* energy = gui::child<QLineEdit>(&d, "BeamEnergyEdit");
      energy->clear();
      QTest::keyClicks(energy, "30,5");
      QCOMPARE(energy->text(), QStringLiteral("30,5"));
      auto* slope = gui::child<QLineEdit>(d.page(1), "slope");
      slope->clear();
      QTest::keyClicks(slope, "7,25");
      auto* mass = gui::child<QComboBox>(d.page(1), "mass");
      mass->setFocus();
      mass->lineEdit()->selectAll();
      QTest::keyClicks(mass->lineEdit(), "17,9");
      gui::child<QComboBox>(&d, "BeamMassComboBox")->setEditText("35.5");
      gui::child<QLineEdit>(&d, "WorkingDirEdit")->setText("wd");
      QTimer::singleShot(0, &d, [&d] {
        QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
      });
      QCOMPARE(d.exec(), int(QDialog::Accepted));
      QCOMPARE(quiet.messages(), QStringList{gui::missingWorkingDir(QStringLiteral("wd/"))});
      QCOMPARE(energy->text(), QStringLiteral("30.5"));
      QByteArray expected = kDeck;
      expected.replace("/data/run12/\n", "wd/\n");
      expected.replace("CL 35 17 15 30 ", "CL 35.5 17 15 30.5 ");
      expected.replace("OX 16 8 45 1 AL 0 7.5 ", "OX 17.9 8 45 1 AL 0 7.25 ");
      QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), expected);
    }
    QLocale::setDefault(previous);
  }

  // The sample's density is no item of the deck: the dialog shows what it is
  // given, may be left empty (none), reads a decimal comma, and OK writes
  // the deck as it read it.
  void sampleDensityShownAndTakenBack() {
    auto cwd = folder();
    const struct {
      double given;
      const char* shown;
      const char* typed;
      double taken;
    } cases[] = {{2.33, "2.33", nullptr, 2.33},
                 {0, "", nullptr, 0},
                 {5.2, "5.2", "", 0},
                 {0, "", "2,5", 2.5},
                 {1.5, "1.5", " 8.9 ", 8.9}};
    for (const auto& c : cases) {
      quiet.clear();
      ExperimentalSetupImpl d;
      d.setSampleDensity(c.given);
      auto* edit = gui::child<QLineEdit>(&d, "SampleDensityEdit");
      QCOMPARE(edit->text(), QString::fromLatin1(c.shown));
      QVERIFY(!edit->toolTip().isEmpty());
      if (c.typed) edit->setText(QString::fromLatin1(c.typed));
      QTimer::singleShot(0, &d, [&d] {
        QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
      });
      QCOMPARE(d.exec(), int(QDialog::Accepted));
      QCOMPARE(quiet.messages(), QStringList{gui::kRun12Missing});
      QCOMPARE(d.sampleDensity(), c.taken);
      QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), kDeck);
    }
  }

  // Escape on the periodic table leaves a page and the beam exactly as they
  // were: OK then writes the deck unchanged.
  void pickerClosedWithoutChoiceChangesNothing() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(2);
    ElementParamWidget* page = d.page(1);
    const ElementParam before = page->param();
    for (const char* button : {"element", "absorber"}) {
      gui::whenPickerOpens(
          [](QDialog* picker, PeriodicTable*) { QTest::keyClick(picker, Qt::Key_Escape); });
      QTest::mouseClick(gui::child<QPushButton>(page, button), Qt::LeftButton);
      QCOMPARE(page->param(), before);
    }
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->tabText(1), QStringLiteral("O"));
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(1);
    for (const char* button : {"BeamPushButton", "MonitorPushButton"}) {
      gui::closeNextPicker();
      QTest::mouseClick(gui::child<QPushButton>(&d, button), Qt::LeftButton);
    }
    QCOMPARE(d.beam().Z, 17);
    QCOMPARE(d.monitor().Z, 14);
    QTimer::singleShot(0, &d, [&d] {
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(quiet.messages(), QStringList{gui::kRun12Missing});
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), kDeck);
  }
};

QTEST_MAIN(TestSetupChecks)
#include "tst_setup_checks.moc"
