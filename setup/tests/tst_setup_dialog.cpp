// The "Experimental Setup" dialog driven through its widgets: the form, the
// loading order at construction, the mass lists and pickers, adding and
// removing pages, the working-directory chooser, the depth-unit label, and the
// files that OK, Save and the run's hidden save write (checked to the character).
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include "AtomTable.h"
#include "NumberText.h"

#include "AtomPicker.h"
#include "ElementParamWidget.h"
#include "ExperimentalSetupImpl.h"
#include "Prompt.h"
#include "model_fixtures.h"
#include "tst_gui_support.h"

namespace {

using Kind = RecordingPrompt::Kind;

// The example experiment as a deck: beam Cl 35, monitor Si, pages H, O, Si.
const char* const kExampleDeck = fixtures::exampleDeck();

// Beam Cl, monitor O, one page of oxygen (mass 16) with aluminium absorber.
const QByteArray kOxideDeck =
    "/data/run12/\nrun12.log\nSiO2 on Si\nCL 35 17 15 30 1 10 5.2 1\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 100 200 O.SPE\n1\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n3 XXXXX   0   0\n";

// Collects the entries in index order, so comparing the result checks contents and order at once.
// An empty box gives an empty list. The text in the edit field is not part of it and is compared
// separately through currentText().
QStringList items(QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// The texts come back as they were set, with the ampersand that marks the shortcut letter, so
// expected values read "&Sample" and not "Sample".
QStringList tabLabels(QTabWidget* t) {
  QStringList out;
  for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
  return out;
}

// split keeps empty pieces, so a text that ends with a line feed yields one more, empty, piece at
// the end. The saved table has a header and 109 rows, 110 line feeds, and therefore 111 pieces,
// the last of them empty.
QList<QByteArray> lines(const QByteArray& text) { return text.split('\n'); }
// A file that cannot be opened reads as an empty text, which splits into a single empty piece.
// Check the size or use value() before indexing further into the result.
QList<QByteArray> linesOf(const QString& path) { return gui::readText(path).split('\n'); }

// Records, with each message, whether the dialog was still visible.
class WatchingPrompt : public RecordingPrompt {
 public:
  // The dialog to look at; not owned. While it is null the recorded visibility is false. The tests
  // point it at a dialog on their own stack, so it must be reset before the next test, which
  // init() does.
  QWidget* watched = nullptr;
  // Gets an entry from warning() and from information(), in the order the messages came. File
  // choosers do not add to it here, so its indexes match those of calls only in tests where no
  // chooser was opened.
  QList<bool> visibleAtMessage;
  // The visibility is taken at the moment of the call, before the base class records the message.
  // This is how a test proves that the dialog was still up when the user was told something, which
  // cannot be seen any more once the dialog has closed.
  void warning(QWidget* p, const QString& c, const QString& t) override {
    visibleAtMessage << (watched && watched->isVisible());
    RecordingPrompt::warning(p, c, t);
  }
  void information(QWidget* p, const QString& c, const QString& t) override {
    visibleAtMessage << (watched && watched->isVisible());
    RecordingPrompt::information(p, c, t);
  }
};

}  // namespace

// Qt Test calls each private slot as a test function, with rows from the slot of the same name
// ending in _data where there is one. The shared state is the prompt member and the process's
// current directory. A dialog reads ombrel.par and Ombrel.exp from that directory while it is
// constructed, so the folder must be complete first. Declaring the folder before the dialog also
// means the dialog is destroyed while its folder still exists.
class TestSetupDialog : public QObject {
  Q_OBJECT
  WatchingPrompt quiet;

  // A current directory with the shipped atoms file, a distinct parameter
  // table (gui::parTable) and, when given, a deck.
  std::unique_ptr<gui::TempCwd> folder(const char* deck = nullptr) {
    // The shipped table is left out because a generated one takes its place. In the generated
    // table the numbers give away their row: Z 17 has slope 17.5, zero 170 and Arho 0.17, so a
    // wrong value in a test shows which element it was taken from.
    auto cwd = std::make_unique<gui::TempCwd>(true, false);
    gui::writeText(cwd->path("ombrel.par"), gui::parTable());
    // A null pointer means no deck file at all, while an empty string writes an empty file. The
    // two differ for the dialog: a missing deck is passed over in silence, an empty one is
    // reported as not readable whole.
    if (deck) gui::writeText(cwd->path("Ombrel.exp"), deck);
    return cwd;
  }

 private slots:
  // From here on the messages and file choosers of the dialogs end up in the prompt member instead
  // of waiting for a person. It is a member of this object, so cleanupTestCase() has to uninstall
  // it before the object goes away.
  void initTestCase() { installPrompt(&quiet); }
  void cleanupTestCase() { installPrompt(nullptr); }
  // Runs before each test function and before each data row. Answers that a test queued but did
  // not use up would otherwise be handed to the next chooser opened, and old messages would spoil
  // the counts.
  void init() {
    quiet.clear();
    quiet.questionAnswers.clear();
    quiet.fileAnswers.clear();
    quiet.visibleAtMessage.clear();
    quiet.watched = nullptr;
  }

  void missingAtomsFileShownOnce() {
    auto cwd = folder(kExampleDeck);
    QVERIFY(QFile::remove(cwd->path("ombrel.ion")));
    {
      // The example deck needs atom data for the beam, the monitor and three pages, yet the
      // failure to open the file must appear as one message for the whole construction.
      ExperimentalSetupImpl d;
      QCOMPARE(quiet.messages(), QStringList{AtomTable::kOpenError});
    }
    ExperimentalSetupImpl again;  // a new dialog says it again
    QCOMPARE(quiet.messages(), (QStringList{AtomTable::kOpenError, AtomTable::kOpenError}));
  }

  // Run without a deck, so that the widgets show the state the form gives them and not values that
  // were read. The sizes, texts and limits here are compared exactly; a change of the form has to
  // be repeated in this test.
  void form() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    // The parameter table is there and a missing deck is no reason for a message, so opening the
    // dialog in this folder must be silent.
    QCOMPARE(quiet.calls.size(), 0);
    QCOMPARE(d.objectName(), QStringLiteral("ExperimentalSetupDialog"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Experimental Setup"));
    QVERIFY(d.isModal());
    QVERIFY(!d.isSizeGripEnabled());
    // Equal minimum and maximum sizes are what fixes the size of the dialog, which is also why a
    // size grip would be of no use.
    QCOMPARE(d.minimumSize(), QSize(390, 300));
    QCOMPARE(d.maximumSize(), QSize(390, 300));
    QCOMPARE(gui::child<QTabWidget>(&d, "tabWidget")->height(), 245);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabWidget")->minimumHeight(), 245);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabWidget")->maximumHeight(), 245);
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabWidget")),
             (QStringList{"&Sample", "&Beam/Conversion", "&Elements", "&Physics"}));
    QCOMPARE(gui::child<QTabWidget>(&d, "tabWidget")->currentIndex(), 0);
    // This builds a second complete dialog as a temporary, reading the same folder, to show that a
    // name passed to the constructor replaces the default object name.
    QCOMPARE(ExperimentalSetupImpl(nullptr, "other").objectName(), QStringLiteral("other"));

    // One expected widget. A null text means that the text is not compared, as for containers and
    // the spin box; an empty string is a real expectation, namely that the widget starts out
    // empty.
    struct Widget {
      const char* name;
      const char* kind;
      const char* text;
    };
    const Widget widgets[] = {
        {"tabWidget", "QTabWidget", nullptr},
        {"tabSample", "QWidget", nullptr},
        {"workingDirLabel", "QLabel", "working dir"},
        {"WorkingDirEdit", "QLineEdit", ""},
        {"WorkingDirPushButton", "QPushButton", "Select Dir"},
        {"logFileLabel", "QLabel", "log file name"},
        {"LogFileNameEdit", "QLineEdit", ""},
        {"sampleDescLabel", "QLabel", "sample description"},
        {"SampleDescEdit", "QLineEdit", ""},
        {"depthUnitsBox", "QGroupBox", "depth units"},
        {"atRadioButton", "QRadioButton", "x1E16 at/cm\u00B2"},
        {"ugRadioButton", "QRadioButton", "\u00B5g/cm\u00B2"},
        {"tabBeam", "QWidget", nullptr},
        {"beamBox", "QGroupBox", "Beam"},
        {"beamElementLabel", "QLabel", "element"},
        {"BeamPushButton", "QPushButton", ""},
        {"beamMassLabel", "QLabel", "mass (u)"},
        {"BeamMassComboBox", "QComboBox", nullptr},
        {"beamEnergyLabel", "QLabel", "energy (MeV)"},
        {"BeamEnergyEdit", "QLineEdit", ""},
        {"beamAngleLabel", "QLabel", "beam angle (deg)"},
        {"BeamAngleEdit", "QLineEdit", ""},
        {"conversionBox", "QGroupBox", "Conversion parameters"},
        {"monitorLabel", "QLabel", "monitor"},
        {"MonitorPushButton", "QPushButton", ""},
        {"normalizationLabel", "QLabel", "lower && upper normalization chan."},
        {"LowerChannelEdit", "QLineEdit", ""},
        {"UpperChannelEdit", "QLineEdit", ""},
        {"alphaSlopeLabel", "QLabel", "alpha slope (keV/ch)"},
        {"iterationsLabel", "QLabel", "iterations"},
        {"AlphaSlopeEdit", "QLineEdit", ""},
        {"IterationSpinBox", "QSpinBox", nullptr},
        {"stepSizeLabel", "QLabel", "step size\n  \u00B5g/cm\u00B2"},
        {"minEnergyLabel", "QLabel", "minimum \nenergy (MeV)"},
        {"StepSizeEdit", "QLineEdit", ""},
        {"MinEnergyEdit", "QLineEdit", ""},
        {"tabElements", "QWidget", nullptr},
        {"tabElementList", "QTabWidget", nullptr},
        {"placeholderPage", "QWidget", nullptr},
        {"placeholderFrame", "QFrame", nullptr},
        {"AddElemPushButton", "QPushButton", "Add element"},
        {"RemoveElemPushButton", "QPushButton", "Remove element"},
        {"buttonSave", "QPushButton", "&Save"},
        {"buttonReadFromFile", "QPushButton", "&Read from file"},
        {"buttonOk", "QPushButton", "&OK"},
        {"buttonCancel", "QPushButton", "&Cancel"},
    };
    for (const Widget& w : widgets) {
      QWidget* found = d.findChild<QWidget*>(w.name);
      QVERIFY2(found, w.name);
      // className() names the actual class of the object, so replacing a widget by a class of its
      // own that carries Q_OBJECT fails here even though it derives from the listed one.
      QCOMPARE(QString(found->metaObject()->className()), QString(w.kind));
      if (!w.text) continue;
      const QString text = QString::fromUtf8(w.text);
      // The casts sort the widgets by kind, and those that do not match are passed over. Push
      // buttons and radio buttons share the QAbstractButton branch, so both are covered by one
      // comparison.
      if (auto* l = qobject_cast<QLabel*>(found)) QCOMPARE(l->text(), text);
      if (auto* b = qobject_cast<QAbstractButton*>(found)) QCOMPARE(b->text(), text);
      if (auto* e = qobject_cast<QLineEdit*>(found)) {
        QCOMPARE(e->text(), text);
        QVERIFY2(!e->isReadOnly(), w.name);
      }
      if (auto* g = qobject_cast<QGroupBox*>(found)) QCOMPARE(g->title(), text);
    }

    // Initial states.
    QVERIFY(gui::child<QRadioButton>(&d, "ugRadioButton")->isChecked());
    QVERIFY(!gui::child<QRadioButton>(&d, "atRadioButton")->isChecked());
    for (QLineEdit* e :
         {gui::child<QLineEdit>(&d, "WorkingDirEdit"), gui::child<QLineEdit>(&d, "LogFileNameEdit"),
          gui::child<QLineEdit>(&d, "SampleDescEdit")})
      QCOMPARE(e->maxLength(), 1000);
    QCOMPARE(gui::child<QLineEdit>(&d, "WorkingDirEdit")->width(), 250);
    QCOMPARE(gui::child<QLineEdit>(&d, "LogFileNameEdit")->width(), 320);
    QCOMPARE(gui::child<QLineEdit>(&d, "SampleDescEdit")->width(), 320);
    QCOMPARE(gui::child<QSpinBox>(&d, "IterationSpinBox")->minimum(), 0);
    QCOMPARE(gui::child<QSpinBox>(&d, "IterationSpinBox")->maximum(), 9);
    QCOMPARE(gui::child<QSpinBox>(&d, "IterationSpinBox")->value(), 3);
    QVERIFY(gui::child<QComboBox>(&d, "BeamMassComboBox")->isEditable());
    QCOMPARE(gui::child<QComboBox>(&d, "BeamMassComboBox")->count(), 0);
    QCOMPARE(gui::child<QPushButton>(&d, "BeamPushButton")->size(), QSize(25, 25));
    QCOMPARE(gui::child<QPushButton>(&d, "MonitorPushButton")->size(), QSize(25, 25));
    for (QPushButton* b :
         {gui::child<QPushButton>(&d, "BeamPushButton"),
          gui::child<QPushButton>(&d, "MonitorPushButton"),
          gui::child<QPushButton>(&d, "buttonSave"),
          gui::child<QPushButton>(&d, "buttonReadFromFile"),
          gui::child<QPushButton>(&d, "buttonOk"), gui::child<QPushButton>(&d, "buttonCancel")})
      QVERIFY2(b->autoDefault(), qPrintable(b->objectName()));
    // As the default button, OK is what the Enter key presses when no other autoDefault button has
    // the focus.
    QVERIFY(gui::child<QPushButton>(&d, "buttonOk")->isDefault());
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->size(), QSize(358, 180));
    // The placeholder is a tab of the list but not an element page: one tab is shown while
    // pageCount() is 0. The tests that add pages to an empty dialog rely on this difference of
    // one.
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")), QStringList{"Tab 1"});
    QCOMPARE(gui::child<QFrame>(&d, "placeholderFrame")->frameShape(), QFrame::NoFrame);
    QCOMPARE(gui::child<QFrame>(&d, "placeholderFrame")->size(), QSize(354, 152));
    QCOMPARE(d.pageCount(), 0);

    // One number validator for the seven number fields and the typed beam mass.
    auto* v = qobject_cast<const NumberFieldValidator*>(
        gui::child<QLineEdit>(&d, "BeamEnergyEdit")->validator());
    // This check has to come before the comparisons below. They compare pointers, and with a null
    // pointer here a field that has no validator would count as equal.
    QVERIFY(v);
    QCOMPARE(gui::child<QComboBox>(&d, "BeamMassComboBox")->lineEdit()->validator(), v);
    for (QLineEdit* e :
         {gui::child<QLineEdit>(&d, "BeamAngleEdit"), gui::child<QLineEdit>(&d, "LowerChannelEdit"),
          gui::child<QLineEdit>(&d, "UpperChannelEdit"),
          gui::child<QLineEdit>(&d, "AlphaSlopeEdit"), gui::child<QLineEdit>(&d, "StepSizeEdit"),
          gui::child<QLineEdit>(&d, "MinEnergyEdit")})
      QCOMPARE(e->validator(), v);
    for (QLineEdit* e :
         {gui::child<QLineEdit>(&d, "WorkingDirEdit"), gui::child<QLineEdit>(&d, "LogFileNameEdit"),
          gui::child<QLineEdit>(&d, "SampleDescEdit")})
      QCOMPARE(e->validator(), nullptr);
    d.show();
    // Typed keys go through the validator one at a time, so the letter is dropped and the other
    // characters stay: "3a0.5" becomes "30.5". Text put in with setText() is not filtered this
    // way, which is how other tests get refused values into a field.
    QTest::keyClicks(gui::child<QLineEdit>(&d, "BeamEnergyEdit"), "3a0.5");
    QCOMPARE(gui::child<QLineEdit>(&d, "BeamEnergyEdit")->text(), QStringLiteral("30.5"));
  }

  void tabOrder() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    // Only the relative order of these widgets is checked. Others may lie between them in the
    // focus chain, such as the channel edits or the iteration box, and do not disturb the result.
    const QList<QWidget*> order{gui::child<QTabWidget>(&d, "tabWidget"),
                                gui::child<QLineEdit>(&d, "WorkingDirEdit"),
                                gui::child<QLineEdit>(&d, "LogFileNameEdit"),
                                gui::child<QLineEdit>(&d, "SampleDescEdit"),
                                gui::child<QPushButton>(&d, "BeamPushButton"),
                                gui::child<QComboBox>(&d, "BeamMassComboBox"),
                                gui::child<QLineEdit>(&d, "BeamEnergyEdit"),
                                gui::child<QLineEdit>(&d, "BeamAngleEdit"),
                                gui::child<QLineEdit>(&d, "AlphaSlopeEdit"),
                                gui::child<QLineEdit>(&d, "StepSizeEdit"),
                                gui::child<QLineEdit>(&d, "MinEnergyEdit"),
                                gui::child<QPushButton>(&d, "buttonSave"),
                                gui::child<QPushButton>(&d, "buttonReadFromFile"),
                                gui::child<QPushButton>(&d, "buttonOk"),
                                gui::child<QPushButton>(&d, "buttonCancel")};
    // Walk the focus chain once round and keep the listed widgets in the order met.
    QList<QWidget*> met;
    QWidget* w = gui::child<QTabWidget>(&d, "tabWidget");
    // The chain is a ring, and the walk ends when it is back at the tab widget. The limit of 1000
    // steps keeps the test from hanging if the walk does not come back to its start.
    for (int steps = 0; steps < 1000; ++steps) {
      if (order.contains(w) && !met.contains(w)) met << w;
      w = w->nextInFocusChain();
      if (w == gui::child<QTabWidget>(&d, "tabWidget")) break;
    }
    QCOMPARE(met, order);
  }

  // The units flag is the last item of the deck's beam line. The row with 7 shows that a value
  // other than 0 and 1 is taken as atoms, so the reader must not compare the flag with 1.
  void depthUnits_data() {
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<bool>("atoms");
    QTest::addColumn<QString>("label");
    QTest::newRow("0: ug/cm2") << QByteArray("0") << false << "step size\n  \u00B5g/cm\u00B2";
    QTest::newRow("1: at/cm2") << QByteArray("1") << true << "step size\nx1E16 at/cm\u00B2";
    QTest::newRow("7: at/cm2") << QByteArray("7") << true << "step size\nx1E16 at/cm\u00B2";
  }

  void depthUnits() {
    QFETCH(QByteArray, units);
    QFETCH(bool, atoms);
    QFETCH(QString, label);
    QByteArray deck(kExampleDeck);
    // The alpha slope 5.2 and the line feed pin the replacement to the end of the beam line: "10
    // 5.2 1" becomes, for example, "10 5.2 7", and the other ones in the deck are left alone.
    deck.replace("5.2 1\n", "5.2 " + units + "\n");
    auto cwd = folder(deck.constData());
    ExperimentalSetupImpl d;
    d.show();
    QCOMPARE(gui::child<QRadioButton>(&d, "atRadioButton")->isChecked(), atoms);
    QCOMPARE(gui::child<QRadioButton>(&d, "ugRadioButton")->isChecked(), !atoms);
    QCOMPARE(gui::child<QLabel>(&d, "stepSizeLabel")->text(), label);
    // Clicking the other unit renames the step size.
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(0);
    QRadioButton* other = atoms ? gui::child<QRadioButton>(&d, "ugRadioButton")
                                : gui::child<QRadioButton>(&d, "atRadioButton");
    // Clicks near the left edge, where the round indicator is. A radio button reacts only within
    // its indicator and label, and the middle of a button wider than that can miss both.
    QTest::mouseClick(other, Qt::LeftButton, Qt::KeyboardModifiers(),
                      QPoint(8, other->height() / 2));
    QCOMPARE(gui::child<QRadioButton>(&d, "atRadioButton")->isChecked(), !atoms);
    QCOMPARE(gui::child<QLabel>(&d, "stepSizeLabel")->text(),
             atoms ? QStringLiteral("step size\n  \u00B5g/cm\u00B2")
                   : QStringLiteral("step size\nx1E16 at/cm\u00B2"));
  }

  void loadsParameterTableThenDeck() {
    // The deck's O record (slope 7.5) is stored over the table's (8.5): the
    // table was read first. The RBS record of Si takes its calibration from
    // the table (14.5) and shows the beam's (Cl, 17.5).
    QByteArray deck(kExampleDeck);
    // The three possible sources of the slope now differ: 1 in the deck's record, 14.5 in the
    // table's row of Si and 17.5 in the row of the beam, Cl. The values checked below therefore
    // tell which source was used, both for the stored record and for the page.
    deck.replace("SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE",
                 "SI 28 14 45 1 AL 0 1 2 3 RBS SI.SPE");
    auto cwd = folder(deck.constData());
    ExperimentalSetupImpl d;
    // A deck that already holds an RBS record is loaded in silence. The notice about beam
    // parameters is expected in the test where RBS is chosen by hand.
    QCOMPARE(quiet.calls.size(), 0);
    QCOMPARE(d.paramsByZ(8).slope, 7.5);
    QCOMPARE(d.paramsByZ(14).slope, 14.5);
    QCOMPARE(d.paramsByZ(2).slope, 2.5);  // untouched table row
    QCOMPARE(gui::child<QLineEdit>(d.page(2), "slope")->text(), QStringLiteral("17.5"));
    // The calibration of an RBS page is the beam's, so its slope field is shown but cannot be
    // edited.
    QVERIFY(!gui::child<QLineEdit>(d.page(2), "slope")->isEnabled());

    // The form's fields as the deck gives them.
    QCOMPARE(gui::child<QLineEdit>(&d, "WorkingDirEdit")->text(), QStringLiteral("/data/run12/"));
    QCOMPARE(gui::child<QLineEdit>(&d, "LogFileNameEdit")->text(), QStringLiteral("run12.log"));
    QCOMPARE(gui::child<QLineEdit>(&d, "SampleDescEdit")->text(), QStringLiteral("SiO2 on Si"));
    QCOMPARE(gui::child<QPushButton>(&d, "BeamPushButton")->text(), QStringLiteral("Cl"));
    // The deck's mass 35 is kept, as an item of its own.
    QCOMPARE(items(gui::child<QComboBox>(&d, "BeamMassComboBox")),
             (QStringList{"34.9689", "35", "35.453", "36.9659"}));
    QCOMPARE(gui::child<QComboBox>(&d, "BeamMassComboBox")->currentText(), QStringLiteral("35"));
    QCOMPARE(gui::child<QLineEdit>(&d, "BeamAngleEdit")->text(), QStringLiteral("15"));
    QCOMPARE(gui::child<QLineEdit>(&d, "BeamEnergyEdit")->text(), QStringLiteral("30"));
    QCOMPARE(gui::child<QLineEdit>(&d, "MinEnergyEdit")->text(), QStringLiteral("1"));
    QCOMPARE(gui::child<QLineEdit>(&d, "StepSizeEdit")->text(), QStringLiteral("10"));
    QCOMPARE(gui::child<QLineEdit>(&d, "AlphaSlopeEdit")->text(), QStringLiteral("5.2"));
    QCOMPARE(gui::child<QPushButton>(&d, "MonitorPushButton")->text(), QStringLiteral("Si"));
    QCOMPARE(d.monitor().Z, 14);
    QCOMPARE(gui::child<QLineEdit>(&d, "LowerChannelEdit")->text(), QStringLiteral("100"));
    QCOMPARE(gui::child<QLineEdit>(&d, "UpperChannelEdit")->text(), QStringLiteral("200"));
    QCOMPARE(gui::child<QSpinBox>(&d, "IterationSpinBox")->value(), 3);
    // The placeholder went; the pages in deck order, labelled by symbol.
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")),
             (QStringList{"H", "O", "Si"}));
    QCOMPARE(d.pageCount(), 3);
    // The pages have the size of the placeholder frame they replace, which keeps the fixed layout
    // of the dialog intact.
    for (int i = 0; i < 3; ++i) QCOMPARE(d.page(i)->size(), QSize(354, 152));
    QCOMPARE(gui::child<QComboBox>(d.page(1), "mass")->currentText(), QStringLiteral("16"));
  }

  void missingFiles() {
    // The folder holds the atoms file and nothing else, so both the table and the deck are missing
    // when the dialog is constructed.
    gui::TempCwd cwd(true, false);
    ExperimentalSetupImpl d;
    // Only the parameter table is reported; a missing deck is silent.
    QCOMPARE(quiet.messages(), QStringList{"Error opening parameter file OMBREL.PAR"});
    QCOMPARE(quiet.calls[0].caption, QStringLiteral("Ombrel"));
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")), QStringList{"Tab 1"});
    QCOMPARE(gui::child<QPushButton>(&d, "BeamPushButton")->text(), QString());
    QCOMPARE(gui::child<QLabel>(&d, "stepSizeLabel")->text(),
             QStringLiteral("step size\n  \u00B5g/cm\u00B2"));
  }

  void massLists() {
    gui::TempCwd cwd(false, false);
    // A small atoms file made for the edge cases. After symbol, Z and natural mass comes the
    // number of isotopes and then that many masses: H has two, 1.00783 and 2.0141. Entry 0 is a
    // dummy, so that the index of an entry equals its Z.
    gui::writeText(cwd.path("ombrel.ion"),
                   "-- 0 0 0 ;\n"
                   "H 1 1.008 2 1.00783 2.0141 ;\n"
                   "He 2 4.5 2 3 4 ;\n"            // every isotope below the natural mass
                   "Li 3 6.94 0 ;\n"               // no isotopes
                   "Be 4 9.012 3 9 10 9.01 ;\n");  // natural mass before the first greater one
    gui::writeText(cwd.path("ombrel.par"), "");
    ExperimentalSetupImpl d;
    d.show();
    struct Case {
      const char* symbol;
      QStringList list;
      const char* current;
    };
    // The natural mass is put before the first isotope mass that is greater, and is then the
    // current item. For H that gives 1.00783, 1.008, 2.0141. For He no isotope exceeds 4.5, so the
    // natural mass is left out and the first isotope, 3, is current. Li has no isotopes and gets
    // an empty list. The isotopes keep the order of the file, as 10 before 9.01 shows for Be.
    const Case cases[] = {{"H", {"1.00783", "1.008", "2.0141"}, "1.008"},
                          {"He", {"3", "4"}, "3"},
                          {"Li", {}, ""},
                          {"Be", {"9", "9.012", "10", "9.01"}, "9.012"}};
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(1);
    for (const Case& c : cases) {
      // The driver has to be set up before the click. The click runs the picker's own event loop
      // and returns only after the picker has closed, so anything placed after it would come too
      // late.
      gui::pickNext(c.symbol);
      QTest::mouseClick(gui::child<QPushButton>(&d, "BeamPushButton"), Qt::LeftButton);
      QCOMPARE(gui::child<QPushButton>(&d, "BeamPushButton")->text(), QString(c.symbol));
      QCOMPARE(items(gui::child<QComboBox>(&d, "BeamMassComboBox")), c.list);
      QCOMPARE(gui::child<QComboBox>(&d, "BeamMassComboBox")->currentText(), QString(c.current));
      QCOMPARE(d.beam().symbol, QString(c.symbol));
    }
    // A mass as typed or read from a deck is shown as it is: an item of its
    // own when the list does not hold it, never the nearest item.
    struct Kept {
      int z;
      double mass;
      const char* current;
      QStringList list;
    };
    // Masses asked for by number. 1.5 is not in the list of H and goes in before the first greater
    // mass, 2.0141; 2.0141 itself is found and adds nothing. For Li the list is empty, so the 7
    // becomes its single item.
    const Kept kept[] = {{1, 1.5, "1.5", {"1.00783", "1.008", "1.5", "2.0141"}},
                         {1, 2.0141, "2.0141", {"1.00783", "1.008", "2.0141"}},
                         {2, 3, "3", {"3", "4"}},
                         {4, 9.012, "9.012", {"9", "9.012", "10", "9.01"}},
                         {3, 7, "7", {"7"}}};
    auto* button = gui::child<QPushButton>(&d, "BeamPushButton");
    auto* masses = gui::child<QComboBox>(&d, "BeamMassComboBox");
    for (const Kept& k : kept) {
      // Fills the button and the mass box directly, without the picker. The list is rebuilt on
      // each call: the item 1.5 made for the first case is gone again in the second, which has the
      // same element.
      showAtom(loadAtoms().entryByZ(k.z), button, masses, k.mass);
      QCOMPARE(masses->currentText(), QString(k.current));
      QCOMPARE(items(masses), k.list);
    }
    QVERIFY(masses->isEditable());
  }

  void picker() {
    auto cwd = folder(kExampleDeck);
    ExperimentalSetupImpl d;
    d.show();
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(1);
    bool checked = false;
    // The conditions are gathered in a flag and checked after the click. A QVERIFY in here would
    // leave just the lambda, and the reject() that ends the picker's loop would be skipped. The
    // flag also stays false if the picker does not open at all. Capturing by reference is sound
    // because the lambda runs during the click below.
    gui::whenPickerOpens([&](QDialog* picker, PeriodicTable* table) {
      checked = picker->parent() == &d && picker->isModal() && picker->windowTitle().isEmpty() &&
                picker->minimumSize() == QSize(500, 255) &&
                picker->maximumSize() == QSize(500, 255) && table &&
                table->size() == QSize(500, 255) && !table->showsExtraRow();
      picker->reject();
    });
    QTest::mouseClick(gui::child<QPushButton>(&d, "BeamPushButton"), Qt::LeftButton);
    QVERIFY(checked);
    // Closed without a choice: the beam stays as it was.
    QCOMPARE(gui::child<QPushButton>(&d, "BeamPushButton")->text(), QStringLiteral("Cl"));
    QCOMPARE(gui::child<QComboBox>(&d, "BeamMassComboBox")->currentText(), QStringLiteral("35"));
    QCOMPARE(d.beam().Z, 17);
    QVERIFY(d.findChildren<QDialog*>().isEmpty());  // the picker is gone

    gui::pickNext("Au");
    QTest::mouseClick(gui::child<QPushButton>(&d, "MonitorPushButton"), Qt::LeftButton);
    QCOMPARE(gui::child<QPushButton>(&d, "MonitorPushButton")->text(), QStringLiteral("Au"));
    QCOMPARE(d.monitor().Z, 79);
    // The mass is taken over with the digits of the atoms file and not rounded to the six
    // significant digits used when numbers are written to a deck.
    QCOMPARE(d.monitor().mass, 196.966552);
  }

  void addAndRemovePages() {
    auto cwd = folder();
    ExperimentalSetupImpl d;
    d.show();
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(2);
    // The placeholder cannot be removed.
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"), Qt::LeftButton);
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")), QStringList{"Tab 1"});

    // New pages copy the stored record of Z 1 and appear beside the placeholder.
    for (int i = 0; i < 30; ++i)
      QTest::mouseClick(gui::child<QPushButton>(&d, "AddElemPushButton"), Qt::LeftButton);
    // With no deck the placeholder stays at tab 0, so page i sits at tab i + 1: 30 pages make 31
    // tabs, and page 0 is the tab labelled H at index 1.
    QCOMPARE(d.pageCount(), 30);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->count(), 31);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->tabText(1), QStringLiteral("H"));
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->currentWidget(), d.page(29));
    QCOMPARE(d.page(29)->size(), QSize(354, 152));
    // Slope 1.5 and the file name Z1.SPE are what the generated table holds for Z 1, which shows
    // that a new page copies that stored record.
    QCOMPARE(d.page(29)->param().slope, 1.5);
    QCOMPARE(d.page(29)->param().file, QStringLiteral("Z1.SPE"));
    QCOMPARE(quiet.calls.size(), 0);

    // A 31st page is refused with a message.
    QTest::mouseClick(gui::child<QPushButton>(&d, "AddElemPushButton"), Qt::LeftButton);
    QCOMPARE(d.pageCount(), 30);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->count(), 31);
    QCOMPARE(quiet.calls.size(), 1);
    QCOMPARE(quiet.calls[0].kind, Kind::Warning);
    QCOMPARE(quiet.calls[0].caption, QStringLiteral("Ombrel"));
    // Compared with the dialog's own constant, so a change of wording needs no change here; the
    // count and the kind of the message are what this test fixes.
    QCOMPARE(quiet.calls[0].text, ExperimentalSetupImpl::kTooManyPages);

    // Removing the current page keeps the order of the others.
    for (int i = 0; i < 30; ++i)
      gui::child<QLineEdit>(d.page(i), "file")->setText(QString::number(i));
    // The file fields now hold the numbers 0 to 29 as markers. After page 4 is removed, page 3
    // still shows 3, page 4 shows 5 and page 28, the last one, shows 29.
    gui::child<QTabWidget>(&d, "tabElementList")->setCurrentWidget(d.page(4));
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"), Qt::LeftButton);
    QCOMPARE(d.pageCount(), 29);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->count(), 30);
    for (int i = 0; i < 29; ++i)
      QCOMPARE(gui::child<QLineEdit>(d.page(i), "file")->text(),
               QString::number(i < 4 ? i : i + 1));
    // An index past the last page gives a null pointer and not a stale page, so callers can test
    // the result.
    QCOMPARE(d.page(29), nullptr);
    // There is room again.
    QTest::mouseClick(gui::child<QPushButton>(&d, "AddElemPushButton"), Qt::LeftButton);
    QCOMPARE(d.pageCount(), 30);
    // The placeholder is also protected when real pages stand beside it: with its tab current, a
    // click on Remove must leave the 30 pages as they are.
    gui::child<QTabWidget>(&d, "tabElementList")->setCurrentIndex(0);
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"), Qt::LeftButton);
    QCOMPARE(d.pageCount(), 30);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->tabText(0), QStringLiteral("Tab 1"));
  }

  void removeDeckPages() {
    auto cwd = folder(kExampleDeck);
    ExperimentalSetupImpl d;
    d.show();
    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(2);
    // Pages from a deck replace the placeholder, so here tab and page indexes agree and index 1 is
    // oxygen.
    gui::child<QTabWidget>(&d, "tabElementList")->setCurrentIndex(1);
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"), Qt::LeftButton);
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")), (QStringList{"H", "Si"}));
    QCOMPARE(d.page(0)->param().element.Z, 1);
    QCOMPARE(d.page(1)->param().element.Z, 14);
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"), Qt::LeftButton);
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"), Qt::LeftButton);
    // The two clicks before this need no tab selected by hand, because the tab widget makes a
    // remaining tab current after a removal. The placeholder does not come back when the last page
    // goes: the count of tabs falls to 0.
    QCOMPARE(d.pageCount(), 0);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->count(), 0);
    QTest::mouseClick(gui::child<QPushButton>(&d, "RemoveElemPushButton"),
                      Qt::LeftButton);  // nothing left: nothing happens
    QCOMPARE(d.pageCount(), 0);
  }

  void workingDirectory_data() {
    // The answer is what the chooser returns, and an empty one stands for a cancelled chooser,
    // which must leave the deck's directory in the field.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("separator added") << "/data/run13"
                                     << "/data/run13/";
    QTest::newRow("separator kept") << "/data/run13/"
                                    << "/data/run13/";
    QTest::newRow("cancelled") << ""
                               << "/data/run12/";
  }

  void workingDirectory() {
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    auto cwd = folder(kExampleDeck);
    ExperimentalSetupImpl d;
    d.show();
    // Queued before the click, since the slot asks the prompt for its answer while the click is
    // being handled.
    quiet.fileAnswers << answer;
    QTest::mouseClick(gui::child<QPushButton>(&d, "WorkingDirPushButton"), Qt::LeftButton);
    const auto calls = quiet.callsOf(Kind::Directory);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].caption, QStringLiteral("Select a working directory"));
    QCOMPARE(calls[0].objectName, QStringLiteral("savedir"));
    // The chooser opens at the directory the field shows at that time, here the one read from the
    // deck.
    QCOMPARE(calls[0].dir, QStringLiteral("/data/run12/"));
    QCOMPARE(calls[0].parent, &d);
    QCOMPARE(gui::child<QLineEdit>(&d, "WorkingDirEdit")->text(), shown);
  }

  // A deck that cannot be read whole says so when the dialog opens.
  void deckThatCannotBeReadWhole_data() {
    QTest::addColumn<QByteArray>("deck");
    QTest::addColumn<bool>("told");
    const QByteArray example(kExampleDeck);
    QTest::newRow("whole") << example << false;
    // A comma separates items just as a blank does, so this deck still counts as whole. That
    // equivalence is the reason why a decimal comma does harm in a deck, as a later row shows.
    QTest::newRow("commas for blanks") << QByteArray(example).replace(' ', ',') << false;
    QTest::newRow("empty") << QByteArray() << true;
    // The text ends in the middle of the monitor's record, before the detector type, so the
    // channels, the file and everything after them are missing.
    QTest::newRow("cut in the monitor record") << example.left(example.indexOf("ERD 100")) << true;
    // The comma splits 30,5 into the two items 30 and 5. The beam line then has ten items where
    // nine fit, and each item after the energy would land one place too far on.
    QTest::newRow("decimal comma: one item more")
        << QByteArray(example).replace("CL 35 17 15 30 1", "CL 35 17 15 30,5 1") << true;
    // The count line still says three, but two records follow, so the reader meets the mode line
    // where the third record should begin.
    QTest::newRow("fewer element records than named")
        << QByteArray(example).replace("OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n", "") << true;
  }

  void deckThatCannotBeReadWhole() {
    QFETCH(QByteArray, deck);
    QFETCH(bool, told);
    // constData() of an empty QByteArray points to an empty string and is not null, so the row for
    // the empty deck does write a file, as it must to get the message.
    auto cwd = folder(deck.constData());
    ExperimentalSetupImpl d;
    QCOMPARE(
        quiet.messages(),
        told ? QStringList{"The input deck Ombrel.exp cannot be read whole: an item is missing or "
                           "does not "
                           "fit its place.\nThe fields from there on show what they showed before."}
             : QStringList());
  }

  // A typed working directory is written by OK as the engine needs it: ending
  // with its separator, before any trailing blanks (which the engine drops).
  void typedWorkingDirectory_data() {
    // The first column is what stands in the field, the second the first line of the saved deck.
    // Trailing blanks have to go before the separator is added: "wd  " becomes "wd/" and not "wd
    // /".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("line");
    // The folders wd and "my wd" exist; /data/run13/ does not, which OK reports.
    QTest::newRow("separator added") << "wd" << QByteArray("wd/");
    QTest::newRow("separator kept") << "/data/run13/" << QByteArray("/data/run13/");
    QTest::newRow("trailing blanks") << "wd/  " << QByteArray("wd/");
    QTest::newRow("trailing blanks, no separator") << "wd  " << QByteArray("wd/");
    QTest::newRow("blanks inside") << "my wd" << QByteArray("my wd/");
    QTest::newRow("empty: the current directory") << "" << QByteArray("");
    // Blanks alone count as empty and get no separator. A separator added to nothing would name
    // the root directory instead of the current one.
    QTest::newRow("only blanks") << "   " << QByteArray("");
  }

  void typedWorkingDirectory() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, line);
    auto cwd = folder(kExampleDeck);
    // The relative folders are made inside the temporary current directory, so the rows that use
    // them must pass without the message about a missing directory.
    QVERIFY(QDir(cwd->dir()).mkpath("wd") && QDir(cwd->dir()).mkpath("my wd"));
    ExperimentalSetupImpl d;
    gui::child<QLineEdit>(&d, "WorkingDirEdit")->setText(typed);
    QVERIFY(d.saveParameterFiles());
    // The expected message follows from the row: the one absolute path is not there and must be
    // reported in its final form with the separator, while the others must be silent. Saving
    // succeeds in both cases.
    QCOMPARE(quiet.messages(), line.startsWith("/data/")
                                   ? QStringList{gui::missingWorkingDir(QString::fromLatin1(line))}
                                   : QStringList());
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")).split('\n').first(), line);
  }

  // The whole experiment typed and picked in the widgets, then OK: both files
  // to the character.
  void typedExperimentSavedByOk() {
    // There is no deck, so the fields start empty and the typed keys make up their whole contents.
    // The table supplies recognisable values for whatever is not typed.
    auto cwd = folder();
    ExperimentalSetupImpl d;
    quiet.watched = &d;
    d.show();
    QTest::keyClicks(gui::child<QLineEdit>(&d, "WorkingDirEdit"), "/data/run12/");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "LogFileNameEdit"), "run12.log");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "SampleDescEdit"), "SiO2 on Si");
    QTest::mouseClick(gui::child<QRadioButton>(&d, "atRadioButton"), Qt::LeftButton,
                      Qt::KeyboardModifiers(),
                      QPoint(8, gui::child<QRadioButton>(&d, "atRadioButton")->height() / 2));
    QVERIFY(gui::child<QRadioButton>(&d, "atRadioButton")->isChecked());

    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(1);
    gui::pickNext("Cl");
    QTest::mouseClick(gui::child<QPushButton>(&d, "BeamPushButton"), Qt::LeftButton);
    QCOMPARE(gui::child<QComboBox>(&d, "BeamMassComboBox")->currentText(),
             QStringLiteral("35.453"));
    // The natural mass 35.453 is current after picking; the isotope is then chosen through the
    // open list, so that the box reports it as a user's choice.
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(&d, "BeamMassComboBox"), "34.9689"));
    // Numbers are written with six significant digits, so the deck below holds 35.4527 for this
    // input.
    QTest::keyClicks(gui::child<QLineEdit>(&d, "BeamEnergyEdit"), "35.45271234");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "BeamAngleEdit"), "15");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "MinEnergyEdit"), "1");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "StepSizeEdit"), "10");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "AlphaSlopeEdit"), "5.2");
    gui::pickNext("Si");
    QTest::mouseClick(gui::child<QPushButton>(&d, "MonitorPushButton"), Qt::LeftButton);
    QTest::keyClicks(gui::child<QLineEdit>(&d, "LowerChannelEdit"), "100");
    QTest::keyClicks(gui::child<QLineEdit>(&d, "UpperChannelEdit"), "200");
    // The up key adds one step to the box's starting value of 3 each time, and the 5 reached here
    // opens the last line of the saved deck.
    gui::child<QSpinBox>(&d, "IterationSpinBox")->setFocus();
    QTest::keyClick(gui::child<QSpinBox>(&d, "IterationSpinBox"), Qt::Key_Up);
    QTest::keyClick(gui::child<QSpinBox>(&d, "IterationSpinBox"), Qt::Key_Up);
    QCOMPARE(gui::child<QSpinBox>(&d, "IterationSpinBox")->value(), 5);

    gui::child<QTabWidget>(&d, "tabWidget")->setCurrentIndex(2);
    for (int i = 0; i < 3; ++i)
      QTest::mouseClick(gui::child<QPushButton>(&d, "AddElemPushButton"), Qt::LeftButton);
    // Page 0 stays hydrogen. Page 1 becomes oxygen and takes over the detector of page 0: slope
    // 1.5, zero 10, Arho 0.01. Choosing RBS afterwards makes it show the beam's 17.5, 170 and 0.17
    // and raises the notice. The order matters, because the next page takes its detector from this
    // one.
    gui::pickNext("O");
    QTest::mouseClick(gui::child<QPushButton>(d.page(1), "element"), Qt::LeftButton);
    QVERIFY(gui::chooseItem(gui::child<QComboBox>(d.page(1), "detec"), "RBS"));
    // The page before is now an RBS page showing 17.5, yet silicon must get 1.5: what is handed on
    // is the page's own calibration, not the beam's that it displays.
    gui::pickNext("Si");
    QTest::mouseClick(gui::child<QPushButton>(d.page(2), "element"), Qt::LeftButton);
    // The field holds the name from the element's own table row, which has to be cleared first, or
    // the typed name would be added to it. The lower-case name is saved in capitals.
    gui::child<QLineEdit>(d.page(2), "file")->clear();
    QTest::keyClicks(gui::child<QLineEdit>(d.page(2), "file"), "si.spe");
    gui::pickNext("C");
    QTest::mouseClick(gui::child<QPushButton>(d.page(2), "absorber"), Qt::LeftButton);
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")),
             (QStringList{"Tab 1", "H", "O", "Si"}));

    // The dialog was opened with show(), so no event loop is blocked and the button can be clicked
    // directly; the outcome is then read from result().
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());

    // One-letter symbols are filled up with an X in the deck, so C is written CX, while the table
    // below keeps C. The monitor's record repeats the silicon page and has the two channels
    // between detector type and file name.
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")),
             QByteArray("/data/run12/\n"
                        "run12.log\n"
                        "SiO2 on Si\n"
                        "CL 34.9689 17 15 35.4527 1 10 5.2 1\n"
                        "SI 28.0855 14 30 1 CX 0 1.5 10 0.01 ERD 100 200 SI.SPE\n"
                        "3\n"
                        "HX 1.00794 1 30 1 AL 0 1.5 10 0.01 ERD Z1.SPE\n"
                        "OX 15.9994 8 30 1 AL 0 17.5 170 0.17 RBS Z8.SPE\n"
                        "SI 28.0855 14 30 1 CX 0 1.5 10 0.01 ERD SI.SPE\n"
                        "5 XXXXX   0   0\n"));
    const QList<QByteArray> par = lines(gui::readText(cwd->path("ombrel.par")));
    QCOMPARE(par.size(), 111);  // header, 109 rows, nothing after the last line feed
    QCOMPARE(par[0], QByteArray("Z angle ratio absorber thickness slope zero Arho detec file"));
    QCOMPARE(par[1], QByteArray("1 30 1 AL 0 1.5 10 0.01 ERD Z1.SPE"));
    QCOMPARE(par[2], QByteArray("2 30 1 AL 0 2.5 20 0.02 ERD Z2.SPE"));
    // O and Si took the detector of the H page before them (an RBS page keeps
    // the calibration it had as ERD as its own).
    QCOMPARE(par[8], QByteArray("8 30 1 AL 0 1.5 10 0.01 RBS Z8.SPE"));
    QCOMPARE(par[14], QByteArray("14 30 1 C 0 1.5 10 0.01 ERD SI.SPE"));
    // Chlorine has no page, so its row stays as generated. This is the row that the RBS values
    // 17.5, 170 and 0.17 were taken from.
    QCOMPARE(par[17], QByteArray("17 30 1 AL 0 17.5 170 0.17 ERD Z17.SPE"));
    QCOMPARE(par[110], QByteArray());

    // One RBS notice and the missing working directory, shown before the dialog closes.
    QCOMPARE(quiet.messages(),
             (QStringList{
                 "Beam parameters are used for RBS spectra.\nslope = 17.5, zero = 170, Arho = 0.17",
                 gui::kRun12Missing}));
    QCOMPARE(quiet.calls[0].kind, Kind::Information);
    QCOMPARE(quiet.calls[0].caption, QStringLiteral("Ombrel"));
    QCOMPARE(quiet.calls[1].kind, Kind::Warning);
    // Both messages must come while the dialog is on screen, so that they are seen as belonging to
    // it; neither may wait until it has closed.
    QCOMPARE(quiet.visibleAtMessage, (QList<bool>{true, true}));
  }

  void okWithoutMonitorPage() {
    QByteArray deck(kExampleDeck);
    // The mass 28.086 occurs in the monitor's record alone, as the silicon page has 28. The
    // replacement therefore changes the monitor and leaves the pages H, O and Si.
    deck.replace("SI 28.086 14 45", "AL 26.98 13 45");  // monitor Al, no Al page
    auto cwd = folder(deck.constData());
    const QByteArray parBefore = gui::readText(cwd->path("ombrel.par"));
    // The deck is stored under another name and read from there. With Ombrel.exp gone beforehand,
    // its absence at the end proves that the refused OK wrote nothing.
    QFile::remove(cwd->path("Ombrel.exp"));
    gui::writeText(cwd->path("deck.exp"), deck);
    ExperimentalSetupImpl d;
    QVERIFY(d.readDeck(cwd->path("deck.exp")));
    quiet.watched = &d;
    // OK says so and stays open, so the monitor can be put right; Cancel then.
    QTimer::singleShot(0, &d, [&d] {
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonCancel"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(
        quiet.messages(),
        QStringList{"Monitor not found in selected masses...\ncannot generate parameter file"});
    QCOMPARE(quiet.calls[0].caption, QStringLiteral("OmbrelToF"));
    QCOMPARE(quiet.visibleAtMessage, QList<bool>{true});
    QVERIFY(!QFileInfo::exists(cwd->path("Ombrel.exp")));
    QCOMPARE(gui::readText(cwd->path("ombrel.par")), parBefore);
  }

  // A deck's one-pass matrix analysis is written back by OK as it stands; the
  // iteration box is not its to set.
  void matrixDeckKeptByOk() {
    QByteArray deck(kExampleDeck);
    // Swaps the line for 3 iterations for one with mode -2 and the two lines that belong to it.
    // They must come through a load and a save character for character, since the dialog has no
    // fields for them.
    deck.replace("3 XXXXX   0   0\n", "-2 SIO2 2 0\n0.333 16 OX\n0.667 28 SI\n");
    auto cwd = folder(deck.constData());
    ExperimentalSetupImpl d;
    auto* iterations = gui::child<QSpinBox>(&d, "IterationSpinBox");
    QVERIFY(!iterations->isEnabled());
    QVERIFY2(iterations->toolTip().contains("matrix analysis (mode -2)"),
             qPrintable(iterations->toolTip()));
    QTimer::singleShot(0, &d, [&d] {
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), deck);
    QCOMPARE(quiet.messages(), QStringList{gui::kRun12Missing});
    // Another deck read in gives the box back.
    gui::writeText(cwd->path("other.exp"), kExampleDeck);
    // Reading a deck reuses the form's widgets, so the pointer taken above stays valid. The
    // disabled state must be undone by an ordinary deck, or the box would stay locked for the rest
    // of the session.
    QVERIFY(d.readDeck(cwd->path("other.exp")));
    QVERIFY(iterations->isEnabled());
    QCOMPARE(iterations->value(), 3);
  }

  // OK with a deck that cannot be written: said so, the dialog stays open with
  // the user's values, the parameter table as it was.
  void okWithUnwritableDeck() {
    auto cwd = folder(kExampleDeck);
    const QByteArray parBefore = gui::readText(cwd->path("ombrel.par"));
    ExperimentalSetupImpl d;
    QVERIFY(QFile::remove(cwd->path("Ombrel.exp")));
    // A folder that is not empty now has the deck's name. It cannot be opened for writing, and
    // because of its contents it cannot simply be removed or replaced by a file either. The dialog
    // has read the real deck before this, so its fields are filled.
    QVERIFY(QDir(cwd->dir()).mkpath("Ombrel.exp/kept"));  // stays whatever one does
    gui::child<QLineEdit>(&d, "SampleDescEdit")->setText("changed");
    quiet.watched = &d;
    QTimer::singleShot(0, &d, [&d] {
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonOk"), Qt::LeftButton);
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonCancel"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(quiet.messages(), QStringList{"Error writing input deck Ombrel.exp"});
    QCOMPARE(quiet.visibleAtMessage, QList<bool>{true});
    QCOMPARE(gui::child<QLineEdit>(&d, "SampleDescEdit")->text(), QStringLiteral("changed"));
    // A deck that fails to be written must stop the table from being saved as well, so that the
    // two files go on describing the same experiment.
    QCOMPARE(gui::readText(cwd->path("ombrel.par")), parBefore);
  }

  void cancel() {
    auto cwd = folder(kExampleDeck);
    const QByteArray parBefore = gui::readText(cwd->path("ombrel.par"));
    ExperimentalSetupImpl d;
    // The edit makes the check meaningful: had Cancel saved anything, the deck would now contain
    // "changed". The empty list of calls at the end shows that the edit is dropped without a
    // question.
    gui::child<QLineEdit>(&d, "SampleDescEdit")->setText("changed");
    QTimer::singleShot(0, &d, [&d] {
      QTest::mouseClick(gui::child<QPushButton>(&d, "buttonCancel"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), QByteArray(kExampleDeck));
    QCOMPARE(gui::readText(cwd->path("ombrel.par")), parBefore);
    QCOMPARE(quiet.calls.size(), 0);
  }

  void saveAs_data() {
    // The suggested path is the working directory plus the deck's usual name, with a separator put
    // between them if the field lacks one. With an empty field the bare name is suggested, which
    // means the current directory.
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("dir with separator") << "/data/run12/"
                                        << "/data/run12/Ombrel.exp";
    QTest::newRow("dir without separator") << "/data/run12"
                                           << "/data/run12/Ombrel.exp";
    QTest::newRow("no dir: current one") << ""
                                         << "Ombrel.exp";
  }

  void saveAs() {
    QFETCH(QString, workingDir);
    QFETCH(QString, suggested);
    auto cwd = folder(kExampleDeck);
    ExperimentalSetupImpl d;
    d.show();
    gui::child<QLineEdit>(&d, "WorkingDirEdit")->setText(workingDir);
    // Removed after the dialog has read it, so that the file can serve as a sign: it must still be
    // missing after a cancelled Save and be back after a completed one, which writes the table
    // along with the deck.
    QFile::remove(cwd->path("ombrel.par"));
    // Cancelled: nothing written.
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonSave"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(cwd->path("ombrel.par")));
    quiet.fileAnswers << cwd->path("copy.exp");
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonSave"), Qt::LeftButton);
    const auto saves = quiet.callsOf(Kind::SaveFile);
    // The cancelled chooser counts too, so there are two calls, one for each click.
    QCOMPARE(saves.size(), 2);
    QCOMPARE(saves[0].dir, suggested);
    QCOMPARE(saves[0].filter, QString());
    QCOMPARE(saves[0].parent, nullptr);
    QVERIFY(d.isVisible());
    QByteArray expected(kExampleDeck);
    // The deck's numbers as they were (masses included); the working
    // directory with its trailing separator.
    expected.replace("/data/run12/\n",
                     (workingDir.isEmpty() ? QString() : QString("/data/run12/")).toUtf8() + "\n");
    QCOMPARE(gui::readText(cwd->path("copy.exp")), expected);
    QVERIFY(QFileInfo::exists(cwd->path("ombrel.par")));
    // Save writes to the chosen file and leaves the deck in the current directory alone, unlike
    // OK.
    QCOMPARE(gui::readText(cwd->path("Ombrel.exp")), QByteArray(kExampleDeck));
  }

  void readFromFile() {
    auto cwd = folder();
    QByteArray other(kExampleDeck);
    other.replace("SiO2 on Si", "other sample");
    gui::writeText(cwd->path("other.exp"), other);
    ExperimentalSetupImpl d;
    d.show();
    // The typed text serves as a marker: as long as it stands in the field, no deck has been taken
    // in.
    gui::child<QLineEdit>(&d, "SampleDescEdit")->setText("typed");
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonReadFromFile"),
                      Qt::LeftButton);  // cancelled
    QCOMPARE(gui::child<QLineEdit>(&d, "SampleDescEdit")->text(), QStringLiteral("typed"));
    // The file does not exist. The click must leave the fields and pages as they are, and the
    // empty message list further down shows that this happens without a message.
    quiet.fileAnswers << cwd->path("missing.exp");
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonReadFromFile"),
                      Qt::LeftButton);  // cannot be opened: unchanged
    QCOMPARE(gui::child<QLineEdit>(&d, "SampleDescEdit")->text(), QStringLiteral("typed"));
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")), QStringList{"Tab 1"});
    quiet.fileAnswers << cwd->path("other.exp");
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonReadFromFile"), Qt::LeftButton);
    QCOMPARE(gui::child<QLineEdit>(&d, "SampleDescEdit")->text(), QStringLiteral("other sample"));
    QCOMPARE(tabLabels(gui::child<QTabWidget>(&d, "tabElementList")),
             (QStringList{"H", "O", "Si"}));
    QVERIFY(d.isVisible());
    const auto opens = quiet.callsOf(Kind::OpenFile);
    // One chooser for each of the three clicks so far: cancelled, missing file, and the one that
    // was read.
    QCOMPARE(opens.size(), 3);
    QCOMPARE(opens[0].dir, QString());
    QCOMPARE(opens[0].filter, QString());
    QCOMPARE(quiet.messages(), QStringList());
    // A second deck replaces the pages of the first.
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonReadFromFile"), Qt::LeftButton);
    quiet.fileAnswers << cwd->path("other.exp");
    QTest::mouseClick(gui::child<QPushButton>(&d, "buttonReadFromFile"), Qt::LeftButton);
    // Adding to the pages instead of replacing them would give six here. The click before the last
    // had no answer queued, so it counts as cancelled and changes nothing.
    QCOMPARE(d.pageCount(), 3);
  }

  void tooManyRecords() {
    QByteArray deck(
        "/d/\nlog\nsample\nCL 35 17 15 30 1 10 5.2 0\n"
        "HX 1.008 1 45 1 AL 0 7.5 120 0.1 ERD 100 200 H.SPE\n32\n");
    // The deck announces 32 records and really holds them, so it is complete and the limit of 30
    // pages is the one thing it breaks.
    for (int i = 0; i < 32; ++i) deck += "HX 1.008 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n";
    deck += "3 XXXXX   0   0\n";
    auto cwd = folder(deck.constData());
    ExperimentalSetupImpl d;
    QCOMPARE(d.pageCount(), 30);
    QCOMPARE(gui::child<QTabWidget>(&d, "tabElementList")->count(), 30);
    // Two records are left over, but one warning for the whole deck is enough. The first 30 pages
    // are kept, without a placeholder beside them.
    QCOMPARE(quiet.callsOf(Kind::Warning).size(), 1);
  }

  // ombrel.par ends each row with the file as the rest of the row, blanks and
  // all; the deck quotes such a name so that the engine reads it whole. Both
  // read back unchanged.
  void spectrumFileWithBlanks() {
    gui::TempCwd cwd;
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kOxideDeck));
    {
      // The inner block ends the first dialog before the second is built, so what the second one
      // shows can only have come from the files.
      ExperimentalSetupImpl dialog;
      gui::child<QLineEdit>(dialog.page(0), "file")->setText(QStringLiteral("my file.spe"));
      dialog.saveParameterFiles();
    }
    QCOMPARE(quiet.RecordingPrompt::messages(), QStringList{gui::kRun12Missing});
    // The monitor is oxygen too, so its record takes the file name from the oxygen page: both
    // places change from O.SPE to the new name in quotes and capitals.
    QCOMPARE(gui::readText(cwd.path("Ombrel.exp")),
             QByteArray("/data/run12/\nrun12.log\nSiO2 on Si\n"
                        "CL 35 17 15 30 1 10 5.2 1\n"
                        "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 100 200 'MY FILE.SPE'\n"
                        "1\n"
                        "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 'MY FILE.SPE'\n"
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
    // A name is the rest of its row, and a blank in front of it would be lost among the
    // separators. Quotes around the name keep it.
    QTest::newRow("leading blank") << QStringLiteral(" o.spe") << QByteArray(" ERD ' O.SPE'");
    // A name that itself begins with a quote would be taken for a quoted one. It is therefore put
    // in quotes with those inside it doubled: 'O'.SPE' has three, each becomes two, and one more
    // is added at either end.
    QTest::newRow("in quotes") << QStringLiteral("'o'.spe'") << QByteArray(" ERD '''O''.SPE'''");
    // Commas and slashes do not confuse the reading of the last field of a table row, so this name
    // is written bare.
    QTest::newRow("comma and slash") << QStringLiteral("o,1/2.spe") << QByteArray(" ERD O,1/2.SPE");
  }
  void spectrumFileQuotedOnlyWhereTheRowCannotTell() {
    QFETCH(QString, file);
    QFETCH(QByteArray, rowEnd);
    gui::TempCwd cwd;
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kOxideDeck));
    {
      ExperimentalSetupImpl dialog;
      gui::child<QLineEdit>(dialog.page(0), "file")->setText(file);
      dialog.saveParameterFiles();
    }
    const QList<QByteArray> par = linesOf(cwd.path("ombrel.par"));
    // value() gives an empty array when the table is shorter than expected, so a failed save shows
    // up as a failed comparison instead of an access past the end of the list.
    QCOMPARE(par.value(8), QByteArray("8 45 1 AL 0 7.5 120 0.1") + rowEnd);
    ExperimentalSetupImpl again;
    // Saving turns the name into capitals, so the round trip is compared with the upper-case form;
    // blanks and quotes must be back exactly as typed.
    QCOMPARE(again.paramsByZ(8).file, file.toUpper());
  }
};

// Supplies main() with the QApplication that widgets need and runs the test class. Since the class
// with Q_OBJECT is declared in a source file, its generated moc code has to be included after it,
// as the next line does.
QTEST_MAIN(TestSetupDialog)
#include "tst_setup_dialog.moc"
