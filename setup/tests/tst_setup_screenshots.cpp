// Pictures of the setup dialog's three tabs, an element page and the
// periodic-table picker, plus the checks a person would make on them: every
// label's text fits its label and no two widgets of one panel overlap.
//
// The pictures are written to <temp>/ombrel-setup-pictures, and also to the
// folder named by OMBREL_PICTURES_DIR when that is set (for the docs).
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ElementParamWidget.h"
#include "ExperimentalSetupImpl.h"
#include "PeriodicTable.h"
#include "Prompt.h"
#include "tst_gui_support.h"

namespace {

// The line holding 3 is followed by three element lines, and elementPage expects one page for each
// of them.
const char* kDeck =
    "/data/run12/\n"
    "run12.log\n"
    "SiO2 on Si\n"
    "CL 35 17 15 30 1 10 5.2 1\n"
    "SI 28.0855 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n"
    "3\n"
    "HX 1.00783 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
    "OX 15.9949 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
    "SI 27.9769 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n"
    "3 XXXXX   0   0\n";

// The temporary folder is always in the list; the folder from the environment is added to it and
// does not replace it.
QStringList outputDirs() {
  QStringList dirs{QDir::temp().filePath("ombrel-setup-pictures")};
  const QString extra = qEnvironmentVariable("OMBREL_PICTURES_DIR");
  if (!extra.isEmpty()) dirs << extra;
  return dirs;
}

// Returns true only if the widget could be grabbed and the picture was saved in every output
// folder. The result of mkpath is not tested, since a folder that cannot be made shows up as a
// failed save.
bool savePicture(QWidget* w, const QString& name) {
  const QPixmap picture = w->grab();
  bool ok = !picture.isNull();
  for (const QString& dir : outputDirs()) {
    QDir().mkpath(dir);
    // save() stands before && so that it still runs after an earlier folder has failed.
    ok = picture.save(QDir(dir).filePath(name)) && ok;
  }
  return ok;
}

// Text that does not fit its label, as "name: text (needs WxH, has WxH)".
QStringList clippedLabels(QWidget* root) {
  QStringList out;
  for (QLabel* l : root->findChildren<QLabel*>()) {
    // isVisibleTo asks whether the label would show if root were shown. Labels on tab pages that
    // are not current are hidden explicitly, so they are skipped when root is the whole dialog.
    if (!l->isVisibleTo(root) || l->text().isEmpty()) continue;
    QString shown = l->text();
    // A label with a buddy draws && as a single &, so "A && B" is measured as the five characters
    // "A & B".
    if (l->buddy()) shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // size() honours line breaks, so a label of two lines needs the height of both. It does not
    // wrap words, so each line has to fit the width as it stands.
    const QSize need = l->fontMetrics().size(0, shown);
    if (need.width() > l->contentsRect().width() || need.height() > l->contentsRect().height())
      out << QStringLiteral("%1: %2 (needs %3x%4, has %5x%6)")
                 .arg(l->objectName(), l->text())
                 .arg(need.width())
                 .arg(need.height())
                 .arg(l->contentsRect().width())
                 .arg(l->contentsRect().height());
  }
  // Buttons and group-box titles must show their texts too.
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(root) || b->text().isEmpty()) continue;
    QString shown = b->text();
    shown.remove(QLatin1Char('&'));
    // The text needs some room around it: 8 pixels on a push button, 24 on other buttons such as
    // check boxes, which also draw an indicator. A text 60 pixels wide thus needs 68 or 84.
    const int need =
        b->fontMetrics().horizontalAdvance(shown) + (qobject_cast<QPushButton*>(b) ? 8 : 24);
    if (need > b->width()) out << QStringLiteral("%1: %2").arg(b->objectName(), b->text());
  }
  for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
    const int need = g->fontMetrics().horizontalAdvance(g->title()) + 16;
    if (need > g->width()) out << QStringLiteral("%1: %2").arg(g->objectName(), g->title());
  }
  return out;
}

// Pairs of visible sibling widgets whose rectangles overlap.
QStringList overlaps(QWidget* panel) {
  // Only direct children are compared, because their geometries share the panel's coordinates.
  // Windows are left out since theirs are relative to the screen. Boxes nested in a panel need a
  // call of their own.
  QStringList out;
  QList<QWidget*> kids;
  for (QObject* o : panel->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(panel) && !w->isWindow())
      kids << w;
  // Starting j at i + 1 takes each pair once and never a widget with itself; four widgets give six
  // pairs. Widgets that merely touch, such as columns 0 to 9 and 10 to 19, do not intersect.
  for (int i = 0; i < kids.size(); ++i)
    for (int j = i + 1; j < kids.size(); ++j)
      if (kids[i]->geometry().intersects(kids[j]->geometry()))
        out << kids[i]->objectName() + " / " + kids[j]->objectName();
  return out;
}

}  // namespace

class TestSetupPictures : public QObject {
  Q_OBJECT
  RecordingPrompt quiet;

 private slots:
  void initTestCase() { installPrompt(&quiet); }
  void cleanupTestCase() { installPrompt(nullptr); }

  void dialogTabs() {
    gui::TempCwd cwd;
    // The deck must be in the current directory before the dialog is constructed, because the
    // dialog loads it from there.
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kDeck));
    ExperimentalSetupImpl dialog;
    dialog.show();
    // Sizes are final only once the window is shown and laid out, so nothing is measured or
    // grabbed before this.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const char* names[] = {"setup-sample.png", "setup-beam.png", "setup-elements.png"};
    for (int i = 0; i < 3; ++i) {
      gui::child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(i);
      // The page change posts layout and paint events, which must be handled before the picture is
      // taken and the labels are measured.
      QCoreApplication::processEvents();
      QVERIFY(savePicture(&dialog, names[i]));
      QWidget* page = gui::child<QTabWidget>(&dialog, "tabWidget")->widget(i);
      const QStringList clipped = clippedLabels(page);
      QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    }
    // The second tab stays current from here on, so the check of the whole dialog below sees that
    // page.
    gui::child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
    QVERIFY(savePicture(&dialog, "setup-dialog.png"));

    // The group boxes are listed beside the tabs that hold them, since overlaps() does not look
    // inside nested widgets.
    const QList<QWidget*> panels{gui::child<QWidget>(&dialog, "tabSample"),
                                 gui::child<QWidget>(&dialog, "tabBeam"),
                                 gui::child<QWidget>(&dialog, "tabElements"),
                                 gui::child<QGroupBox>(&dialog, "beamBox"),
                                 gui::child<QGroupBox>(&dialog, "conversionBox"),
                                 gui::child<QGroupBox>(&dialog, "depthUnitsBox")};
    for (QWidget* panel : panels) {
      const QStringList o = overlaps(panel);
      QVERIFY2(o.isEmpty(), qPrintable(panel->objectName() + ": " + o.join("; ")));
    }
    // Taking the dialog as root adds the widgets outside the tab pages, such as the OK button,
    // which the loop over the pages did not reach.
    const QStringList buttons = clippedLabels(&dialog);
    QVERIFY2(buttons.isEmpty(), qPrintable(buttons.join("; ")));
  }

  void elementPage() {
    gui::TempCwd cwd;
    QVERIFY(gui::writeText(cwd.path("Ombrel.exp"), kDeck));
    ExperimentalSetupImpl dialog;
    gui::child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pageCount(), 3);
    ElementParamWidget* page = dialog.page(2);
    // The element pages sit in a tab widget of their own. The page must be the current one there,
    // or it would be hidden and might not have its final size.
    gui::child<QTabWidget>(&dialog, "tabElementList")->setCurrentWidget(page);
    QCoreApplication::processEvents();
    QVERIFY(savePicture(page, "setup-element-page.png"));
    const QStringList clipped = clippedLabels(page);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    const QStringList o = overlaps(page);
    QVERIFY2(o.isEmpty(), qPrintable(o.join("; ")));
    // Everything lies inside the page.
    for (QWidget* w : page->findChildren<QWidget*>())
      if (w->parentWidget() == page)
        QVERIFY2(page->rect().contains(w->geometry()), qPrintable(w->objectName()));
  }

  void picker() {
    gui::TempCwd cwd;
    QDialog box;
    box.setFixedSize(500, 255);
    // The table has the size of the box and so fills it. It is a child of the box but lives on the
    // stack, so it must be declared after the box: it is then destroyed first and leaves its
    // parent, which would otherwise delete it.
    PeriodicTable table(500, 255, true, false, &box, QStringLiteral("periodicTable"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(savePicture(&box, "periodic-table.png"));
    // Every symbol of Z 1 ... 92 is readable on its button.
    for (int i = 1; i <= 92; ++i) {
      // Four pixels are kept free beside the symbol: one that is 20 pixels wide needs a button of
      // at least 24.
      QPushButton* b = table.button(i);
      QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 4 <= b->width(),
               qPrintable(b->text()));
    }
  }
};

QTEST_MAIN(TestSetupPictures)
#include "tst_setup_screenshots.moc"
