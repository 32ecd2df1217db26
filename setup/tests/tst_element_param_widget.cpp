// The element page of the setup dialog, driven through its widgets: the form,
// showing and reading a record, the periodic-table pickers, the method switch
// with the beam's calibration, and the spectrum-file choice.
#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <memory>

#include "ElementParamWidget.h"
#include "ExperimentalSetupImpl.h"
#include "FormElementParam.h"
#include "NumberText.h"
#include "Prompt.h"
#include "tst_gui_support.h"

namespace {

using Kind = RecordingPrompt::Kind;

// Builds the input record for the page tests. The angle (45), ratio (0.5), thickness (2.5) and
// file (O.SPE) are the same for all callers, so expected values elsewhere in this file lean on
// them. The isotope list is left unset, and the default absorber is in the deck's capitals, AL,
// where a page shows Al.
ElementParam record(int z, const char* symbol, double mass, double slope, double zero, double arho,
                    const QString& detec, const QString& absorber = QStringLiteral("AL")) {
  ElementParam p;
  p.element.Z = z;
  p.element.symbol = QString::fromLatin1(symbol);
  p.element.mass = mass;
  p.angle = 45;
  p.ratio = 0.5;
  p.absorber = absorber;
  p.thickness = 2.5;
  p.slope = slope;
  p.zero = zero;
  p.Arho = arho;
  p.detec = detec;
  p.file = QStringLiteral("O.SPE");
  return p;
}

// A dialog over a distinct parameter table and a deck with beam Cl (Z 17,
// stored calibration 17.5 / 170 / 0.17) and no element record.
struct Setup {
  // Declared before the dialog because members are built in order and destroyed in reverse: the
  // directory is there before the dialog loads its files, and it outlives the dialog.
  gui::TempCwd cwd{true, false};
  std::unique_ptr<ExperimentalSetupImpl> dialog;
  // With withPar false no ombrel.par is written, and the dialog then starts with an error message
  // and stored records that were never loaded.
  explicit Setup(bool withPar = true) {
    if (withPar) gui::writeText(cwd.path("ombrel.par"), gui::parTable());
    // The deck has an SI row, yet the dialog starts without pages. The 0 before the closing XXXXX
    // row stands where the deck in rbsRecordShown has 1 and gets one page.
    gui::writeText(cwd.path("Ombrel.exp"),
                   "/data/run12/\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 0\n"
                   "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n0\n3 XXXXX   0   0\n");
    // Both files must be written by now, since the dialog loads them while it is being set up. A
    // deck written later needs an explicit readDeck().
    dialog = std::make_unique<ExperimentalSetupImpl>();
    dialog->show();
  }
  // A page showing p, added to the element list like a deck's record.
  ElementParamWidget* addPage(const ElementParam& p) {
    // A new page goes to the end of the list, so the last index finds it. It starts as a copy of a
    // stored record, which setParams() then replaces with p. The dialog owns the returned page, so
    // the pointer must not be used after the Setup is gone.
    dialog->addElement();
    ElementParamWidget* page = dialog->page(dialog->pageCount() - 1);
    page->setParams(p);
    return page;
  }
};

// Returns the entries in the order the box shows them, so that one comparison covers the texts,
// their number and their order. An empty box gives an empty list.
QStringList items(QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace

// Drives the element page through the widgets a user would touch and checks what they show against
// what param() returns. Most slots build a fresh Setup, so typed values and stored records do not
// carry over between them. Only the recording prompt is shared: it collects messages and questions
// and hands out the answers queued beforehand, and init() resets it. Slots ending in _data supply
// the rows for the slot of the same name.
class TestElementParamWidget : public QObject {
  Q_OBJECT
  RecordingPrompt quiet;

 private slots:
  // Runs once before the tests, so that messages and questions go to the recorder, where a test
  // can read them.
  void initTestCase() { installPrompt(&quiet); }
  // The recorder is a member of this object, so it is uninstalled before the object goes away and
  // leaves a dangling pointer behind.
  void cleanupTestCase() { installPrompt(nullptr); }
  // Qt Test runs this before each test function and again before each data row. The answer queues
  // need emptying too: findFile queues an answer even for rows where no question is asked, and a
  // leftover one would be given to a later row.
  void init() {
    quiet.clear();
    quiet.questionAnswers.clear();
    quiet.fileAnswers.clear();
  }

  // Checks the bare form, without the page's logic on top. Some facts differ on a real page: here
  // the size is 350 x 200 and the mass box is not editable, while pageState finds 354 x 152 and an
  // editable box.
  void form() {
    FormElementParam f;
    QCOMPARE(f.objectName(), QStringLiteral("FormElementParam"));
    QCOMPARE(f.windowTitle(), QStringLiteral("ElementParam"));
    // Equal minimum and maximum sizes are what fix the form at 350 x 200.
    QCOMPARE(f.minimumSize(), QSize(350, 200));
    QCOMPARE(f.maximumSize(), QSize(350, 200));
    FormElementParam named(nullptr, "page7");
    QCOMPARE(named.objectName(), QStringLiteral("page7"));

    // The flag right marks labels whose alignment is checked as well. For the others only the
    // presence and the text are tested.
    struct Label {
      const char* name;
      const char* text;
      bool right;
    };
    const Label labels[] = {{"elementLabel", "Element:", false},
                            {"massLabel", "mass (u):", false},
                            {"angleLabel", "angle (deg):", false},
                            {"ratioLabel", "ratio:", false},
                            {"absorberLabel", "absorber:", false},
                            {"thicknessLabel", "dx:", false},
                            {"slopeLabel", "slope (keV/ch):", true},
                            {"zeroLabel", "zero (keV):", true},
                            {"arhoLabel", "Arho:", true},
                            {"methodLabel", "method:", true},
                            {"fileLabel", "file:", true}};
    for (const Label& l : labels) {
      auto* w = f.findChild<QLabel*>(l.name);
      // Stops the test before a missing label is dereferenced, and puts its name in the failure
      // message.
      QVERIFY2(w, l.name);
      QCOMPARE(w->text(), QString::fromUtf8(l.text));
      if (l.right) QCOMPARE(w->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }
    // Left labels lie left of their fields, right fields end at the right edge.
    QVERIFY(gui::child<QLabel>(&f, "elementLabel")->geometry().right() <
            gui::child<QPushButton>(&f, "element")->x());
    // QRect::right() is x + width - 1, so the strict comparison still passes when the label ends
    // on the pixel just before the field.
    QVERIFY(gui::child<QLabel>(&f, "slopeLabel")->geometry().right() <
            gui::child<QLineEdit>(&f, "slope")->x());
    QCOMPARE(gui::child<QLineEdit>(&f, "slope")->geometry().right(),
             gui::child<QPushButton>(&f, "findFile")->geometry().right());
    QCOMPARE(gui::child<QPushButton>(&f, "element")->width(), 90);
    QCOMPARE(gui::child<QPushButton>(&f, "absorber")->width(), 90);
    QCOMPARE(gui::child<QPushButton>(&f, "findFile")->size(), QSize(20, 20));
    QCOMPARE(gui::child<QPushButton>(&f, "findFile")->text(), QStringLiteral("..."));
    QCOMPARE(gui::child<QLineEdit>(&f, "file")->width(), 140);
    QVERIFY(!gui::child<QComboBox>(&f, "mass")->isEditable());
    QVERIFY(!gui::child<QComboBox>(&f, "detec")->isEditable());
    QCOMPARE(gui::child<QPushButton>(&f, "element")->text(), QString());
    QCOMPARE(gui::child<QPushButton>(&f, "absorber")->text(), QString());
    // These object names are the contract with the other tests, which find the widgets by name.
    // Renaming one in the form breaks the lookups here and in the dialog tests.
    for (const char* name : {"element", "mass", "angle", "ratio", "absorber", "thickness", "slope",
                             "zero", "Arho", "detec", "findFile", "file"})
      QVERIFY2(f.findChild<QWidget*>(name), name);
  }

  void pageState() {
    Setup s;
    QCOMPARE(s.dialog->pageCount(), 0);
    ElementParamWidget* page = s.addPage(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    QCOMPARE(page->size(), QSize(354, 152));
    QCOMPARE(page->minimumSize(), page->maximumSize());
    // QTabWidget keeps its pages in an internal stacked widget, so the tab widget is the page's
    // grandparent, not its parent.
    QCOMPARE(page->parentWidget()->parentWidget(),
             gui::child<QTabWidget>(s.dialog.get(), "tabElementList"));
    QCOMPARE(items(gui::child<QComboBox>(page, "detec")), (QStringList{"ERD", "RBS"}));
    // One number validator, shared by the six number fields and the mass box,
    // which takes a typed mass.
    auto* v = qobject_cast<const NumberFieldValidator*>(
        gui::child<QLineEdit>(page, "angle")->validator());
    // The cast gives null for a missing validator or one of another class. Without this check the
    // pointer comparisons below could pass with null on both sides.
    QVERIFY(v);
    QVERIFY(gui::child<QComboBox>(page, "mass")->isEditable());
    QCOMPARE(gui::child<QComboBox>(page, "mass")->lineEdit()->validator(), v);
    for (QLineEdit* e :
         {gui::child<QLineEdit>(page, "ratio"), gui::child<QLineEdit>(page, "thickness"),
          gui::child<QLineEdit>(page, "slope"), gui::child<QLineEdit>(page, "zero"),
          gui::child<QLineEdit>(page, "Arho")})
      QCOMPARE(e->validator(), v);
    // The file name is free text: typing() enters a name with a blank in it.
    QCOMPARE(gui::child<QLineEdit>(page, "file")->validator(), nullptr);
    QCOMPARE(gui::child<QTabWidget>(s.dialog.get(), "tabElementList")
                 ->tabText(gui::child<QTabWidget>(s.dialog.get(), "tabElementList")->indexOf(page)),
             QStringLiteral("O"));
  }

  // The column shown goes into the page and read is what param() must give back. They differ where
  // the page changes a value: the absorber's spelling, the isotopes filled in for the element, and
  // numbers cut to six significant digits.
  void showAndRead_data() {
    QTest::addColumn<ElementParam>("shown");
    QTest::addColumn<QString>("elementText");
    QTest::addColumn<QStringList>("massItems");
    QTest::addColumn<QString>("massText");
    QTest::addColumn<QString>("absorberText");
    QTest::addColumn<ElementParam>("read");

    ElementParam o = record(8, "O", 16, 7.5, 120, 0.1, "ERD");
    ElementParam oRead = o;
    oRead.element.symbol = "O";
    oRead.element.mass = 16;  // kept as the deck has it: an item of its own
    // The isotopes come back with all their digits, while the mass list shows them rounded:
    // 17.9991604 becomes the item 17.9992. The natural mass 15.9994 and the record's own 16 are
    // sorted in between.
    oRead.element.isotopes = {15.99491462, 16.9991315, 17.9991604};
    oRead.absorber = "Al";
    QTest::newRow("O, deck absorber AL")
        << o << "O" << QStringList{"15.9949", "15.9994", "16", "16.9991", "17.9992"} << "16"
        << "Al" << oRead;

    // The mass 13.1 is no isotope of carbon, so it gets an item of its own after 13.0034. The
    // other odd values test the rounding and the absorber's name.
    ElementParam c = record(6, "C", 13.1, 7.123456789, -3, 0, "ERD", "CX");
    c.angle = 12.3456789;
    ElementParam cRead = c;
    cRead.element.symbol = "C";
    cRead.element.mass = 13.1;
    cRead.element.isotopes = {12, 13.00335484};
    // The deck pads a one-letter symbol with X, so CX is read as C, just as OX stands for oxygen.
    cRead.absorber = "C";
    cRead.angle = 12.3457;  // shown like %g
    // param() reads the text of the field, not the record that was set, so 7.123456789 returns as
    // 7.12346 and the further digits are lost.
    cRead.slope = 7.12346;
    QTest::newRow("C, absorber CX, numbers like %g")
        << c << "C" << QStringList{"12", "12.0107", "13.0034", "13.1"} << "13.1"
        << "C" << cRead;

    // A mass of 0 is not added as an item, unlike 13.1 above. The list stays empty, and its empty
    // text reads back as 0.
    ElementParam q = record(93, "Qa", 0, 1, 2, 3, "ERD", "Zz");
    ElementParam qRead = q;
    qRead.element.symbol = "Qa";
    qRead.element.mass = 0;  // empty mass list
    qRead.absorber = "--";   // an unknown absorber shows entry 0
    QTest::newRow("extra entry without masses, unknown absorber")
        << q << "Qa" << QStringList{} << ""
        << "--" << qRead;
  }

  void showAndRead() {
    QFETCH(ElementParam, shown);
    QFETCH(QString, elementText);
    QFETCH(QStringList, massItems);
    QFETCH(QString, massText);
    QFETCH(QString, absorberText);
    QFETCH(ElementParam, read);
    Setup s;
    ElementParamWidget* page = s.addPage(shown);
    QCOMPARE(gui::child<QPushButton>(page, "element")->text(), elementText);
    QCOMPARE(items(gui::child<QComboBox>(page, "mass")), massItems);
    QCOMPARE(gui::child<QComboBox>(page, "mass")->currentText(), massText);
    QCOMPARE(gui::child<QPushButton>(page, "absorber")->text(), absorberText);
    QCOMPARE(gui::child<QComboBox>(page, "detec")->currentText(), QStringLiteral("ERD"));
    QVERIFY(gui::child<QLineEdit>(page, "slope")->isEnabled());
    const ElementParam got = page->param();
    // The fields are compared one by one so that a failure names the field. QCOMPARE allows
    // doubles only a tiny relative difference, so 12.3457 and 12.3456789 still count as different.
    QCOMPARE(got.element.symbol, read.element.symbol);
    QCOMPARE(got.element.Z, read.element.Z);
    QCOMPARE(got.element.mass, read.element.mass);
    QCOMPARE(got.element.isotopes, read.element.isotopes);
    QCOMPARE(got.angle, read.angle);
    QCOMPARE(got.ratio, read.ratio);
    QCOMPARE(got.absorber, read.absorber);
    QCOMPARE(got.thickness, read.thickness);
    QCOMPARE(got.slope, read.slope);
    QCOMPARE(got.zero, read.zero);
    QCOMPARE(got.Arho, read.Arho);
    QCOMPARE(got.detec, read.detec);
    QCOMPARE(got.file, read.file);
  }

  // Checks how param() reads text typed by hand, including fields left empty or unfinished.
  void typing() {
    Setup s;
    ElementParamWidget* page = s.addPage(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    gui::child<QLineEdit>(page, "angle")->clear();
    QTest::keyClicks(gui::child<QLineEdit>(page, "angle"), "4x5.5e1");  // the letter x is refused
    QCOMPARE(gui::child<QLineEdit>(page, "angle")->text(), QStringLiteral("45.5e1"));
    gui::child<QLineEdit>(page, "ratio")->clear();  // empty: 0
    gui::child<QLineEdit>(page, "thickness")->clear();
    // A lone minus sign may stay in the field because it can still become a number, so param() has
    // to cope with it.
    QTest::keyClicks(gui::child<QLineEdit>(page, "thickness"), "-");  // not yet a number: 0
    gui::child<QLineEdit>(page, "file")->clear();
    QTest::keyClicks(gui::child<QLineEdit>(page, "file"), "o 2.spe");
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(page, "mass"), "16.9991"));
    const ElementParam p = page->param();
    // 45.5e1 is 455: the exponent counts.
    QCOMPARE(p.angle, 455.0);
    QCOMPARE(p.ratio, 0.0);
    QCOMPARE(p.thickness, 0.0);
    // The mass is the chosen item's text, 16.9991, not the isotope's full 16.9991315.
    QCOMPARE(p.element.mass, 16.9991);
    // The page keeps the blank and the small letters. Capitals come only when the dialog writes
    // its parameter files.
    QCOMPARE(p.file, QStringLiteral("o 2.spe"));
  }

  // Follows one calibration through ERD, RBS and back. The typed values (9.5, 100, 0.2), the
  // record's (7.5, 120, 0.1) and the beam's (17.5, 170, 0.17) all differ, so a value taken from
  // the wrong place shows up.
  void methodSwitch() {
    Setup s;
    QCOMPARE(s.dialog->beam().Z, 17);
    ElementParamWidget* page = s.addPage(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    // The calibration being typed, then ERD chosen again: kept.
    for (auto [edit, text] : {std::pair{gui::child<QLineEdit>(page, "slope"), "9.5"},
                              {gui::child<QLineEdit>(page, "zero"), "100"},
                              {gui::child<QLineEdit>(page, "Arho"), "0.2"}}) {
      // Typing adds to the text already there, so the old number is cleared first.
      edit->clear();
      QTest::keyClicks(edit, text);
    }
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(page, "detec"), "ERD"));
    // Choosing the current method again must not reload the record's 7.5 over the typed 9.5.
    QCOMPARE(gui::child<QLineEdit>(page, "slope")->text(), QStringLiteral("9.5"));

    // RBS: the beam's stored calibration, disabled; the element keeps its own.
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(page, "detec"), "RBS"));
    // Used after the first and the second choice of RBS. A failed check inside returns only from
    // the lambda: the test is marked as failed, but the steps after the call still run.
    auto showsBeam = [&] {
      QCOMPARE(gui::child<QLineEdit>(page, "slope")->text(), QStringLiteral("17.5"));
      QCOMPARE(gui::child<QLineEdit>(page, "zero")->text(), QStringLiteral("170"));
      QCOMPARE(gui::child<QLineEdit>(page, "Arho")->text(), QStringLiteral("0.17"));
      for (QLineEdit* e :
           {gui::child<QLineEdit>(page, "slope"), gui::child<QLineEdit>(page, "zero"),
            gui::child<QLineEdit>(page, "Arho")})
        QVERIFY(!e->isEnabled());
      // param() returns the beam's numbers, because it reads what the fields show.
      const ElementParam p = page->param();
      QCOMPARE(p.detec, QStringLiteral("RBS"));
      QCOMPARE(p.slope, 17.5);
      QCOMPARE(p.zero, 170.0);
      QCOMPARE(p.Arho, 0.17);
      // By now the stored record of oxygen holds the typed values, although the page shows the
      // beam's. The switch back to ERD needs them.
      QCOMPARE(s.dialog->paramsByZ(8).slope, 9.5);
      QCOMPARE(s.dialog->paramsByZ(8).zero, 100.0);
      QCOMPARE(s.dialog->paramsByZ(8).Arho, 0.2);
      // The beam's own record must not take over the calibration typed for oxygen.
      QCOMPARE(s.dialog->paramsByZ(17).slope, 17.5);
    };
    showsBeam();
    // Disabled fields take no typing.
    QTest::keyClicks(gui::child<QLineEdit>(page, "slope"), "1");
    QCOMPARE(gui::child<QLineEdit>(page, "slope")->text(), QStringLiteral("17.5"));
    // RBS a second time changes nothing.
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(page, "detec"), "RBS"));
    // A second RBS must not save the fields again: they now show 17.5, which would overwrite the
    // 9.5 kept for oxygen.
    showsBeam();

    // Back to ERD: the calibration typed before the switch.
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(page, "detec"), "ERD"));
    QCOMPARE(gui::child<QLineEdit>(page, "slope")->text(), QStringLiteral("9.5"));
    QCOMPARE(gui::child<QLineEdit>(page, "zero")->text(), QStringLiteral("100"));
    QCOMPARE(gui::child<QLineEdit>(page, "Arho")->text(), QStringLiteral("0.2"));
    for (QLineEdit* e : {gui::child<QLineEdit>(page, "slope"), gui::child<QLineEdit>(page, "zero"),
                         gui::child<QLineEdit>(page, "Arho")})
      QVERIFY(e->isEnabled());
    QCOMPARE(page->param().detec, QStringLiteral("ERD"));
  }

  // A page needs no dialog: under any parent widget it shows the record with
  // its element, absorber and mass as given.
  void pageOutsideADialog() {
    gui::TempCwd cwd;
    const ElementParam p = record(8, "O", 16, 7.5, 120, 0.1, "ERD");
    // Declared before the pages so that it is destroyed after them. A page then detaches from its
    // parent first; in the other order the parent would try to delete an object on the stack.
    QWidget plain;
    ElementParamWidget page(p, &plain, "extraPage");
    QCOMPARE(page.objectName(), QStringLiteral("extraPage"));
    QCOMPARE(page.parentWidget(), &plain);
    QCOMPARE(gui::child<QPushButton>(&page, "element")->text(), QStringLiteral("O"));
    QCOMPARE(gui::child<QPushButton>(&page, "absorber")->text(), QStringLiteral("Al"));
    QCOMPARE(gui::child<QComboBox>(&page, "mass")->currentText(), QStringLiteral("16"));
    QCOMPARE(gui::child<QLineEdit>(&page, "slope")->text(), QStringLiteral("7.5"));
    QCOMPARE(page.param().file, QStringLiteral("O.SPE"));
    // With a null name the page keeps the form's default object name.
    ElementParamWidget unnamed(p, &plain, nullptr);
    QCOMPARE(unnamed.objectName(), QStringLiteral("FormElementParam"));
  }

  void rbsRecordShown() {
    Setup s;
    // An RBS record of a deck: its page shows the beam's stored calibration.
    gui::writeText(s.cwd.path("rbs.exp"),
                   "/data/run12/\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 0\n"
                   "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 100 200 O.SPE\n1\n"
                   "OX 16 8 45 0.5 AL 2.5 7.5 120 0.1 RBS O.SPE\n3 XXXXX   0   0\n");
    // The dialog is already open with no pages, and reading this deck gives it one. The OX row
    // occurs twice, as ERD and after the 1 as RBS, and the page shows the method of the second.
    QVERIFY(s.dialog->readDeck(s.cwd.path("rbs.exp")));
    ElementParamWidget* page = s.dialog->page(0);
    QCOMPARE(gui::child<QComboBox>(page, "detec")->currentText(), QStringLiteral("RBS"));
    // The deck's row says 7.5, but for RBS the beam's 17.5 takes its place.
    QCOMPARE(gui::child<QLineEdit>(page, "slope")->text(), QStringLiteral("17.5"));
    QVERIFY(!gui::child<QLineEdit>(page, "slope")->isEnabled() &&
            !gui::child<QLineEdit>(page, "zero")->isEnabled() &&
            !gui::child<QLineEdit>(page, "Arho")->isEnabled());
    // Shown again as ERD: the record's own values, enabled.
    page->setParams(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    QCOMPARE(gui::child<QLineEdit>(page, "slope")->text(), QStringLiteral("7.5"));
    QVERIFY(gui::child<QLineEdit>(page, "slope")->isEnabled() &&
            gui::child<QLineEdit>(page, "zero")->isEnabled() &&
            gui::child<QLineEdit>(page, "Arho")->isEnabled());
  }

  void chooseElement() {
    Setup s;
    ElementParamWidget* page = s.addPage(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    // The choice is set up before the click because the click opens the picker, and the checks
    // right after it expect the choice to have been made.
    gui::pickNext("Si");
    QTest::mouseClick(gui::child<QPushButton>(page, "element"), Qt::LeftButton);
    // The page takes the stored record of Si.
    QCOMPARE(gui::child<QPushButton>(page, "element")->text(), QStringLiteral("Si"));
    QCOMPARE(items(gui::child<QComboBox>(page, "mass")),
             (QStringList{"27.9769", "28.0855", "28.9765", "29.9738"}));
    QCOMPARE(gui::child<QComboBox>(page, "mass")->currentText(), QStringLiteral("28.0855"));
    // The stored record of Si replaces the whole page, not just the symbol: the angle goes from 45
    // to 30, the slope from 7.5 to 14.5, and the file from O.SPE to Z14.SPE.
    const ElementParam p = page->param();
    QCOMPARE(p.element.Z, 14);
    QCOMPARE(p.angle, 30.0);
    QCOMPARE(p.slope, 14.5);
    QCOMPARE(p.zero, 140.0);
    QCOMPARE(p.file, QStringLiteral("Z14.SPE"));
    QCOMPARE(p.absorber, QStringLiteral("Al"));
    QCOMPARE(gui::child<QTabWidget>(s.dialog.get(), "tabElementList")
                 ->tabText(gui::child<QTabWidget>(s.dialog.get(), "tabElementList")->indexOf(page)),
             QStringLiteral("Si"));

    // A picker closed without a choice changes nothing.
    const ElementParam before = page->param();
    gui::closeNextPicker();
    QTest::mouseClick(gui::child<QPushButton>(page, "element"), Qt::LeftButton);
    QCOMPARE(gui::child<QPushButton>(page, "element")->text(), QStringLiteral("Si"));
    QCOMPARE(page->param(), before);
  }

  void chooseElementWithoutParameterTable() {
    Setup s(false);
    // init() emptied the recorder before the Setup was built, so this is exactly what starting
    // without the table reports.
    QCOMPARE(quiet.messages(), QStringList{"Error opening parameter file OMBREL.PAR"});
    s.dialog->addElement();
    ElementParamWidget* page = s.dialog->page(0);
    // A new page copies the never-loaded record of Z 1: entry 0, zeros, no label.
    QCOMPARE(gui::child<QPushButton>(page, "element")->text(), QStringLiteral("--"));
    QCOMPARE(gui::child<QLineEdit>(page, "angle")->text(), QStringLiteral("0"));
    QCOMPARE(gui::child<QTabWidget>(s.dialog.get(), "tabElementList")
                 ->tabText(gui::child<QTabWidget>(s.dialog.get(), "tabElementList")->indexOf(page)),
             QString());
    gui::pickNext("Si");
    QTest::mouseClick(gui::child<QPushButton>(page, "element"), Qt::LeftButton);
    // The stored record of Si was never loaded: the page shows Si with its
    // natural mass and the empty record's numbers.
    QCOMPARE(gui::child<QPushButton>(page, "element")->text(), QStringLiteral("Si"));
    QCOMPARE(page->param().element.Z, 14);
    QCOMPARE(gui::child<QComboBox>(page, "mass")->currentText(), QStringLiteral("28.0855"));
    QCOMPARE(gui::child<QLineEdit>(page, "angle")->text(), QStringLiteral("0"));
  }

  // The absorber button uses the same kind of picker as the element button, but a choice changes
  // only the absorber and loads no stored record.
  void chooseAbsorber() {
    Setup s;
    ElementParamWidget* page = s.addPage(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    gui::pickNext("Au");
    QTest::mouseClick(gui::child<QPushButton>(page, "absorber"), Qt::LeftButton);
    QCOMPARE(gui::child<QPushButton>(page, "absorber")->text(), QStringLiteral("Au"));
    QCOMPARE(page->param().absorber, QStringLiteral("Au"));
    QCOMPARE(page->param().slope, 7.5);  // nothing else changes
    QCOMPARE(gui::child<QComboBox>(page, "mass")->currentText(), QStringLiteral("16"));
    gui::closeNextPicker();
    QTest::mouseClick(gui::child<QPushButton>(page, "absorber"), Qt::LeftButton);
    QCOMPARE(gui::child<QPushButton>(page, "absorber")->text(), QStringLiteral("Au"));
    QCOMPARE(page->param().absorber, QStringLiteral("Au"));
  }

  // asked tells whether the question must appear, answer is the reply queued for it, and file is
  // the field's text afterwards. O.SPE there means that the old name was kept.
  void findFile_data() {
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("file");
    QTest::newRow("inside") << "/data/run12/"
                            << "/data/run12/si.spe" << false << false << "si.spe";
    // The dotted path is resolved before the comparison: /data/x/../run12/ is /data/run12/.
    QTest::newRow("inside, dotted dir") << "/data/x/../run12/"
                                        << "/data/run12/si.spe" << false << false << "si.spe";
    // Without the closing slash the folder does not count as a match, so the question comes
    // although the file lies in /data/run12.
    QTest::newRow("no separator, yes") << "/data/run12"
                                       << "/data/run12/si.spe" << true << true << "si.spe";
    QTest::newRow("no separator, no") << "/data/run12"
                                      << "/data/run12/si.spe" << true << false << "O.SPE";
    // Run12 and run12 are different folders: the comparison respects case.
    QTest::newRow("other case") << "/data/Run12/"
                                << "/data/run12/si.spe" << true << false << "O.SPE";
    // After a yes the field still gets the bare name, without /tmp.
    QTest::newRow("other folder, yes") << "/data/run12/"
                                       << "/tmp/h.spe" << true << true << "h.spe";
    // An empty path stands for a cancelled file dialog: no question, and the field stays as it
    // was.
    QTest::newRow("cancelled") << "/data/run12/"
                               << "" << false << false << "O.SPE";
    // Relative to the current directory (%HERE%), where the engine runs.
    QTest::newRow("relative dir") << "wd/"
                                  << "%HERE%/wd/si.spe" << false << false << "si.spe";
    QTest::newRow("empty dir") << ""
                               << "%HERE%/si.spe" << false << false << "si.spe";
    // The file lies one level above wd, so being under the current directory is not enough.
    QTest::newRow("relative dir, other folder") << "wd/"
                                                << "%HERE%/si.spe" << true << false << "O.SPE";
  }

  void findFile() {
    QFETCH(QString, workingDir);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QFETCH(bool, answer);
    QFETCH(QString, file);
    Setup s;
    ElementParamWidget* page = s.addPage(record(8, "O", 16, 7.5, 120, 0.1, "ERD"));
    gui::child<QLineEdit>(s.dialog.get(), "WorkingDirEdit")->setText(workingDir);
    quiet.clear();
    // %HERE% is filled in only now, because the Setup above has just made its temporary directory
    // the current one. The data slot ran before that directory existed.
    quiet.fileAnswers << QString(chosen).replace("%HERE%", QDir::currentPath());
    quiet.questionAnswers << answer;
    QTest::mouseClick(gui::child<QPushButton>(page, "findFile"), Qt::LeftButton);
    const auto opens = quiet.callsOf(Kind::OpenFile);
    QCOMPARE(opens.size(), 1);
    // The file dialog gets the folder exactly as typed, even when it is relative, dotted or empty.
    QCOMPARE(opens[0].dir, workingDir);
    QCOMPARE(opens[0].filter, QString());
    QCOMPARE(opens[0].parent, nullptr);
    const auto questions = quiet.callsOf(Kind::Question);
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(questions[0].caption, QStringLiteral("Ombrel"));
      QCOMPARE(questions[0].text,
               QStringLiteral("Spectrum files must be in the Working Directory for ERD to work. "
                              "Use it anyway?"));
    }
    QCOMPARE(gui::child<QLineEdit>(page, "file")->text(), file);
  }
};

// Supplies main() with the QApplication that widgets need before they can be created.
QTEST_MAIN(TestElementParamWidget)
#include "tst_element_param_widget.moc"
