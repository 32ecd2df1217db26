// Details of the setup dialog a new user meets: a page whose element comes
// from the periodic table takes the detector of the page before it, a typed
// mass stays as typed and one far from every isotope is refused, a switch of
// the depth unit keeps the step and the thicknesses and says so beside them,
// and OK reports a working directory that is not there.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "ElementParamWidget.h"
#include "ExperimentalSetupImpl.h"
#include "Prompt.h"
#include "tst_gui_support.h"

namespace {

// Beam Cl, monitor Si, pages H, O, Si sharing one detector (45 deg,
// 7.5 keV/ch, 120 keV, Arho 0.1); depths in 1E16 at/cm2, step 10.
const QByteArray kDeck =
    "wd/\nrun.log\nSiO2 on Si\nCL 35 17 15 30 1 10 5.2 1\n"
    "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n3\n"
    "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
    "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n"
    "3 XXXXX   0   0\n";

QByteArray deckLine(const QString& path, int index) {
  return gui::readText(path).split('\n').value(index);
}

// Types into the page's mass field as a user does: the page in view, the
// field focused.
void typeMass(ElementParamWidget* page, const QString& text) {
  auto* tabs = qobject_cast<QTabWidget*>(page->window()->findChild<QTabWidget*>("tabWidget"));
  if (tabs) tabs->setCurrentIndex(2);
  if (auto* list = page->window()->findChild<QTabWidget*>("tabElementList"))
    list->setCurrentWidget(page);
  auto* mass = gui::child<QComboBox>(page, "mass");
  page->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(page->window()));
  mass->setFocus();
  QVERIFY(mass->lineEdit()->hasFocus());
  mass->lineEdit()->selectAll();
  QTest::keyClick(mass->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(mass->lineEdit(), text);
}

}  // namespace

class TestSetupDetails : public QObject {
  Q_OBJECT
  RecordingPrompt quiet;

  // A folder with the deck, its working directory wd/ and a parameter table
  // whose rows differ from the deck's detector (N: 30 deg, 7.5, 70, 0.07).
  std::unique_ptr<gui::TempCwd> folder() {
    auto cwd = std::make_unique<gui::TempCwd>(true, false);
    gui::writeText(cwd->path("ombrel.par"), gui::parTable());
    gui::writeText(cwd->path("Ombrel.exp"), kDeck);
    QDir(cwd->dir()).mkpath("wd");
    return cwd;
  }

  // Adds a page and picks its element in the periodic table.
  static ElementParamWidget* addPicked(ExperimentalSetupImpl& d, const QString& symbol) {
    d.addElement();
    ElementParamWidget* page = d.page(d.pageCount() - 1);
    gui::pickNext(symbol);
    QTest::mouseClick(gui::child<QPushButton>(page, "element"), Qt::LeftButton);
    return page;
  }

 private slots:
  void initTestCase() { installPrompt(&quiet); }
  void cleanupTestCase() { installPrompt(nullptr); }
  void init() { quiet.clear(); }

  void pickedElementTakesTheDetectorOfThePageBefore() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    d.show();
    ElementParamWidget* n = addPicked(d, QStringLiteral("N"));
    const ElementParam p = n->param();
    QCOMPARE(p.element.Z, 7);
    QCOMPARE(p.angle, 45.0);
    QCOMPARE(p.slope, 7.5);
    QCOMPARE(p.zero, 120.0);
    QCOMPARE(p.Arho, 0.1);
    QCOMPARE(p.file, QStringLiteral("Z7.SPE"));  // the rest is the element's own row
    // The first page has no page before: it takes the element's stored row.
    gui::pickNext(QStringLiteral("N"));
    QTest::mouseClick(gui::child<QPushButton>(d.page(0), "element"), Qt::LeftButton);
    QCOMPARE(d.page(0)->param().angle, 30.0);
    QCOMPARE(d.page(0)->param().zero, 70.0);
  }

  void typedMassStaysAsTyped() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    d.show();
    ElementParamWidget* n = addPicked(d, QStringLiteral("N"));
    QCOMPARE(gui::child<QComboBox>(n, "mass")->currentText(), QStringLiteral("14.0067"));
    typeMass(n, QStringLiteral("14"));
    QTest::keyClick(gui::child<QComboBox>(n, "mass")->lineEdit(), Qt::Key_Tab);
    QCOMPARE(gui::child<QComboBox>(n, "mass")->currentText(), QStringLiteral("14"));
    QVERIFY(d.saveParameterFiles());
    QCOMPARE(quiet.messages(), QStringList());
    QCOMPARE(deckLine(cwd->path("Ombrel.exp"), 9),
             QByteArray("NX 14 7 45 1 AL 0 7.5 120 0.1 ERD Z7.SPE"));
  }

  void massFarFromEveryIsotopeIsRefused() {
    const struct {
      const char* typed;
      bool taken;
    } cases[] = {{"95", false}, {"9", false},   {"14", true},
                 {"20", true},  {"14,5", true}, {"20.1", false}};
    for (const auto& c : cases) {
      auto cwd = folder();
      ExperimentalSetupImpl d;
      d.show();
      ElementParamWidget* n = addPicked(d, QStringLiteral("N"));
      typeMass(n, QString::fromLatin1(c.typed));
      quiet.clear();
      QVERIFY2(d.saveParameterFiles() == c.taken, c.typed);
      if (c.taken) continue;
      QCOMPARE(quiet.messages(),
               QStringList{QStringLiteral("These values cannot be used:\n"
                                          "Element 4 (N), mass (u): \"%1\"; allowed: a mass "
                                          "within 5 u of an isotope of N (14.0031 to 15.0001 u)\n"
                                          "\nNothing was saved.")
                               .arg(QString::fromLatin1(c.typed))});
      QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), kDeck);
    }
    // The beam's mass likewise.
    auto cwd = folder();
    ExperimentalSetupImpl d;
    gui::child<QComboBox>(&d, "BeamMassComboBox")->setEditText(QStringLiteral("95"));
    quiet.clear();
    QVERIFY(!d.saveParameterFiles());
    QVERIFY2(quiet.messages().value(0).contains(
                 "Beam, mass (u): \"95\"; allowed: a mass within 5 u of an isotope of Cl"),
             qPrintable(quiet.messages().value(0)));
  }

  void depthUnitSwitchKeepsTheValuesAndSaysSo() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    d.show();  // the layouts place the notes
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* stepNote = gui::child<QLabel>(&d, "StepUnitNote");
    gui::child<QLineEdit>(d.page(0), "thickness")->setText(QStringLiteral("2"));
    QVERIFY(stepNote->isHidden());
    auto* thicknessNote = gui::child<QLabel>(&d, "ThicknessUnitNote");
    QVERIFY(thicknessNote->isHidden());

    gui::child<QRadioButton>(&d, "ugRadioButton")->click();
    QCOMPARE(gui::child<QLineEdit>(&d, "StepSizeEdit")->text(), QStringLiteral("10"));
    QCOMPARE(gui::child<QLineEdit>(d.page(0), "thickness")->text(), QStringLiteral("2"));
    QVERIFY(!stepNote->isHidden());
    QCOMPARE(stepNote->text(),
             QStringLiteral("Step size kept as typed: now read in \u00B5g/cm\u00B2"));
    QVERIFY(!thicknessNote->isHidden());
    QCOMPARE(thicknessNote->text(), QStringLiteral("dx kept as typed: now in \u00B5g/cm\u00B2"));
    // Each note fits its place and covers no other widget of its panel.
    for (QLabel* note : {stepNote, thicknessNote}) {
      const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, note->width(), 1000),
                                                            Qt::TextWordWrap, note->text());
      QVERIFY2(needed.width() <= note->width() && needed.height() <= note->height(),
               qPrintable(note->text()));
      for (QWidget* other :
           note->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(
            other == note || other->isHidden() || !other->geometry().intersects(note->geometry()),
            qPrintable(other->objectName()));
    }
    if (!qEnvironmentVariableIsEmpty("OMBREL_PICTURES_DIR")) {
      d.show();
      gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(1);
      d.grab().save(QDir(qEnvironmentVariable("OMBREL_PICTURES_DIR")).filePath("unit-beam.png"));
      gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(2);
      d.grab().save(QDir(qEnvironmentVariable("OMBREL_PICTURES_DIR")).filePath("unit-page.png"));
    }

    // Back in the unit they were typed in: no note.
    gui::child<QRadioButton>(&d, "atRadioButton")->click();
    QVERIFY(stepNote->isHidden());
    QVERIFY(thicknessNote->isHidden());
    // No absorber on any page: nothing to say about thicknesses.
    gui::child<QLineEdit>(d.page(0), "thickness")->setText(QStringLiteral("0"));
    gui::child<QRadioButton>(&d, "ugRadioButton")->click();
    QVERIFY(!stepNote->isHidden());
    QVERIFY(thicknessNote->isHidden());
    gui::child<QRadioButton>(&d, "atRadioButton")->click();
    gui::child<QLineEdit>(d.page(0), "thickness")->setText(QStringLiteral("2"));

    // OK writes the values as they stand, in the unit chosen.
    gui::child<QRadioButton>(&d, "ugRadioButton")->click();
    QVERIFY(d.saveParameterFiles());
    QCOMPARE(deckLine(cwd->path("Ombrel.exp"), 3), QByteArray("CL 35 17 15 30 1 10 5.2 0"));
    QCOMPARE(deckLine(cwd->path("Ombrel.exp"), 6),
             QByteArray("HX 1 1 45 1 AL 2 7.5 120 0.1 ERD H.SPE"));
  }

  void missingWorkingDirectoryIsReportedOnOk() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    gui::child<QLineEdit>(&d, "WorkingDirEdit")->setText(QStringLiteral("nowhere/"));
    QVERIFY(d.saveParameterFiles());
    QCOMPARE(quiet.messages(), QStringList{gui::missingWorkingDir(QStringLiteral("nowhere/"))});
    QCOMPARE(quiet.calls.first().kind, RecordingPrompt::Kind::Warning);
    QCOMPARE(deckLine(cwd->path("Ombrel.exp"), 0), QByteArray("nowhere/"));
  }
};

QTEST_MAIN(TestSetupDetails)
#include "tst_setup_details.moc"
