// The experiment filled from spectra by the deck's rule: matched ERD pages
// read the new spectra, the others keep theirs, the monitor window follows.
#include "ExperimentSpectra.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "AtomTable.h"
#include "DeckFile.h"

namespace {

// Checks fillExperiment on models parsed from the example deck, with hand-made spectra that carry
// only a name, a mass, a file and a slope. One test follows a successful fill page by page; the
// other covers a page that is left alone and a fill that is refused. The expected values rest on
// the example's own pages, so a change to that deck can break these tests.
QString exampleDeck() {
  QFile f(QDir(QStringLiteral(OMBREL_SOURCE_DIR)).filePath(QStringLiteral("examples/Ombrel.exp")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Neither reading is checked here. The tests assert what they need of the model before they rely
// on it.
ExperimentModel modelOf(const QString& deck) {
  AtomTable atoms;
  atoms.readAtoms(
      QDir(QStringLiteral(OMBREL_SOURCE_DIR)).filePath(QStringLiteral("setup/data/ombrel.ion")));
  ExperimentModel m;
  readDeckText(deck, atoms, m);
  return m;
}

tofe::ElementSpectrum spectrum(const char* element, double mass, const char* file, double slope) {
  tofe::ElementSpectrum e;
  e.element = element;
  e.mass = mass;
  e.file = file;
  e.spectrum.slope = slope;
  return e;
}

}  // namespace

TEST(ExperimentSpectra, MatchedPagesReadTheSpectraAndTheMonitorWindowFollows) {
  ExperimentModel m = modelOf(exampleDeck());
  // Stops the test if the deck was not read, since the pages are indexed below.
  ASSERT_EQ(m.pages.size(), 3);
  tofe::SpectrumSet set;
  // The silicon mass of 28.086 has to match the deck's page, which says 28. Oxygen is left out on
  // purpose, to see its page kept.
  set.spectra = {spectrum("HX", 1, "H1.SPE", 2), spectrum("SI", 28.086, "SI28.SPE", 20)};
  tofe::Telescope t;
  t.firstFoil = {"C", 5};
  QStringList notes;
  QString error;
  ASSERT_TRUE(fillExperiment(m, set, t, notes, error)) << error.toStdString();
  struct Page {
    const char* file;
    double slope, zero;
    const char* absorber;
    double thickness;
  } expected[] = {
      {"H1.SPE", 2, 0, "CX", 5}, {"O.SPE", 15, 120, "AL", 0}, {"SI28.SPE", 20, 0, "CX", 5}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.pages[i].file, QLatin1String(expected[i].file));
    EXPECT_EQ(m.pages[i].slope, expected[i].slope);
    EXPECT_EQ(m.pages[i].zero, expected[i].zero);
    EXPECT_EQ(m.pages[i].Arho, 0);
    EXPECT_EQ(m.pages[i].absorber, QLatin1String(expected[i].absorber));
    EXPECT_EQ(m.pages[i].thickness, expected[i].thickness);
  }
  // 300 ... 500 at 16 keV/channel from 120 keV, in 20 keV/channel from 0.
  EXPECT_EQ(m.settings.lowerChannel, QStringLiteral("246"));
  // The upper end is 500 * 16 + 120 = 8120 keV, and 8120 / 20 = 406; the lower is 4920 / 20 = 246.
  EXPECT_EQ(m.settings.upperChannel, QStringLiteral("406"));
  EXPECT_TRUE(
      notes.contains(QStringLiteral("element 2 (OX) has no selection; its record is kept")));
  // What the setup dialog would store for the elements follows the pages.
  EXPECT_EQ(m.paramsByZ(1).file, QStringLiteral("H1.SPE"));
}

TEST(ExperimentSpectra, RbsPagesAndRefusalsLeaveTheModel) {
  QString deck = exampleDeck();
  deck.replace(QStringLiteral("OX 16 8 30 1 AL 0 15 120 0 ERD O.SPE"),
               QStringLiteral("OX 16 8 30 1 AL 0 15 120 0 RBS O.SPE"));
  ExperimentModel m = modelOf(deck);
  // Shows that the replacement found its text; otherwise the page would still be ERD and the test
  // would prove nothing.
  ASSERT_TRUE(m.pages[1].isRbs());
  tofe::SpectrumSet set;
  set.spectra = {spectrum("OX", 16, "O16.SPE", 20)};
  QStringList notes;
  QString error;
  // An RBS page is passed over even when element and mass match, and a fill that changes no page
  // still succeeds.
  ASSERT_TRUE(fillExperiment(m, set, tofe::Telescope{}, notes, error));
  EXPECT_EQ(m.pages[1].file, QStringLiteral("O.SPE"));

  // A monitor window in a pulse-height-defect calibration (the monitor's
  // page's) cannot be carried.
  deck = exampleDeck();
  deck.replace(QStringLiteral("SI 28 14 30 1 AL 0 16 120 0 ERD"),
               QStringLiteral("SI 28 14 30 1 AL 0 16 120 0.5 ERD"));
  m = modelOf(deck);
  set.spectra = {spectrum("SI", 28, "SI28.SPE", 20)};
  // As above, makes sure that the edited deck line was really found.
  ASSERT_EQ(m.pages[2].Arho, 0.5);
  EXPECT_FALSE(fillExperiment(m, set, tofe::Telescope{}, notes, error));
  EXPECT_EQ(error,
            QStringLiteral("the monitor window is given in a pulse-height-defect calibration; "
                           "it cannot be carried to the new spectrum's channels"));
  // The refusal must leave the model as it was: neither the page's file nor the window may have
  // moved.
  EXPECT_EQ(m.pages[2].file, QStringLiteral("SI.SPE"));
  EXPECT_EQ(m.settings.lowerChannel, QStringLiteral("300"));
}
