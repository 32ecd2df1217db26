#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <QTemporaryDir>

#include "DeckFile.h"
#include "Prompt.h"
#include "model_fixtures.h"

namespace {

using fixtures::page;

class DeckFileTest : public ::testing::Test {
 protected:
  AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel model = fixtures::exampleModel(atoms);
  RecordingPrompt fake;
  ScopedPrompt use{&fake};

  QStringList deckLines(int monitorPage) { return deckText(model, monitorPage).split('\n'); }
};

TEST_F(DeckFileTest, ExampleDeckToTheCharacter) {
  EXPECT_EQ(deckText(model, model.monitorPage()), QString(fixtures::exampleDeck()));
}

TEST_F(DeckFileTest, BeamValuesPassThroughSinglePrecision) {
  model.settings.beamEnergy = "35.45271234";
  model.settings.beamAngle = "";
  model.settings.minEnergy = "abc";
  model.settings.beamMass = "34.96885268";
  model.settings.atomUnits = false;
  model.settings.lowerChannel = "100.5";
  EXPECT_EQ(deckLines(2)[3], "CL 34.9689 17 0 35.4527 0 10 5.2 0");
  EXPECT_TRUE(deckLines(2)[4].contains(" ERD 0 200 SI.SPE"));
}

TEST_F(DeckFileTest, MonitorLineCarriesTheNaturalMassAndItsPageTheChosenOne) {
  model.pages[2].element.mass = 29;
  model.pages[2].angle = 30;
  model.pages[2].ratio = 0.5;
  const QStringList lines = deckLines(2);
  EXPECT_EQ(lines[4], "SI 28.086 14 30 0.5 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE");
  EXPECT_EQ(lines[8], "SI 29 14 30 0.5 AL 0 7.5 120 0.1 ERD SI.SPE");
}

TEST_F(DeckFileTest, RbsPagesWriteTheBeamsStoredCalibration) {
  ElementParam beamCalibration;
  beamCalibration.slope = 11;
  beamCalibration.zero = 22.5;
  beamCalibration.Arho = 0.3;
  model.setParamsByZ(17, beamCalibration);
  model.pages[1].detec = "RBS";
  model.pages[2].detec = "rbs";  // not "RBS": its own calibration, upper-cased method
  model.pages.append(page(atoms, 14, 28, "si2.spe"));
  model.pages[3].detec = "RBS";
  const QStringList lines = deckLines(3);  // the RBS silicon page as monitor page
  EXPECT_EQ(lines[4], "SI 28.086 14 45 1 AL 0 11 22.5 0.3 RBS 100 200 SI2.SPE");
  EXPECT_EQ(lines[5], "4");
  EXPECT_EQ(lines[7], "OX 16 8 45 1 AL 0 11 22.5 0.3 RBS O.SPE");
  EXPECT_EQ(lines[8], "SI 28 14 45 1 AL 0 7.5 120 0.1 RBS SI.SPE");
  EXPECT_EQ(lines[9], "SI 28 14 45 1 AL 0 11 22.5 0.3 RBS SI2.SPE");
}

TEST_F(DeckFileTest, EmptyTextsAreWrittenAsQuotedEmptyItems) {
  ExperimentModel empty;
  empty.pages.append(ElementParam());
  EXPECT_EQ(deckText(empty, 0),
            "\n\n\n"
            "'' 0 0 0 0 0 0 0 0\n"
            "'' 0 0 0 0 '' 0 0 0 0 '' 0 0 ''\n"
            "1\n"
            "'' 0 0 0 0 '' 0 0 0 0 '' ''\n"
            "3 XXXXX   0   0\n");
  model.settings.sampleDescription = "two\nlines";
  model.pages[0].file = "my spec.dat";
  const QStringList lines = deckLines(2);
  EXPECT_EQ(lines[2], "two lines");
  EXPECT_EQ(lines[6], "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD 'MY SPEC.DAT'");
}

ElementParam expectedRead(const AtomTable& atoms, int z, double mass, const QString& file) {
  ElementParam p = page(atoms, z, mass, file);
  p.absorber = "AL";
  return p;
}

TEST_F(DeckFileTest, ReadingBackGivesTheSameExperiment) {
  ExperimentModel read;
  read.settings.iterations = 7;
  DeckReadInfo info;
  readDeckText(deckText(model, 2), atoms, read, &info);
  EXPECT_TRUE(info.complete);
  EXPECT_EQ(info.recordsNamed, 3);
  EXPECT_EQ(info.recordsKept, 3);

  const ExperimentSettings& s = read.settings;
  EXPECT_EQ(s.workingDir, "/data/run12/");
  EXPECT_EQ(s.logFileName, "run12.log");
  EXPECT_EQ(s.sampleDescription, "SiO2 on Si");
  EXPECT_TRUE(s.atomUnits);
  EXPECT_EQ(s.beamMass, "35");
  const QStringList fields{s.beamAngle,  s.beamEnergy,   s.minEnergy,   s.stepSize,
                           s.alphaSlope, s.lowerChannel, s.upperChannel};
  EXPECT_EQ(fields, (QStringList{"15", "30", "1", "10", "5.2", "100", "200"}));
  EXPECT_EQ(s.iterations, 3);
  EXPECT_EQ(read.beam, atoms.entryByZ(17));
  EXPECT_EQ(read.monitor, atoms.entryByZ(14));
  ASSERT_EQ(read.pages.size(), 3);
  EXPECT_EQ(read.pages[0], expectedRead(atoms, 1, 1, "H.SPE"));
  EXPECT_EQ(read.pages[1], expectedRead(atoms, 8, 16, "O.SPE"));
  EXPECT_EQ(read.pages[2], expectedRead(atoms, 14, 28, "SI.SPE"));
  // updateParams ran: the pages are stored by atomic number.
  EXPECT_EQ(read.paramsByZ(8), read.pages[1]);
  EXPECT_TRUE(fake.calls.isEmpty());
  // And the deck written from what was read is the same deck.
  EXPECT_EQ(deckText(read, read.monitorPage()), QString(fixtures::exampleDeck()));
}

// With the shipped atoms table, whose masses are none of the deck's (Cl 35
// is 34.9689, O 16 is 15.9949, natural Si 28.0855): every mass is kept as
// the deck has it, the monitor's included, and written back unchanged.
TEST_F(DeckFileTest, MassesAreKeptAsTheDeckHasThem) {
  QFile ion(QStringLiteral(OMBREL_SOURCE_DIR "/setup/data/ombrel.ion"));
  ASSERT_TRUE(ion.open(QIODevice::ReadOnly));
  AtomTable shipped;
  ASSERT_EQ(shipped.parse(ion.readAll()), AtomTable::ReadResult::Ok);
  ExperimentModel read;
  readDeckText(fixtures::exampleDeck(), shipped, read);
  EXPECT_EQ(read.settings.beamMass, "35");
  EXPECT_EQ(read.monitor.mass, 28.086);
  ASSERT_EQ(read.pages.size(), 3);
  EXPECT_EQ(read.pages[1].element.mass, 16);
  EXPECT_EQ(read.pages[2].element.mass, 28);
  EXPECT_EQ(deckText(read, read.monitorPage()), QString(fixtures::exampleDeck()));
}

TEST_F(DeckFileTest, ReadingBackRbsAndEmptyTexts) {
  ElementParam beamCalibration;
  beamCalibration.slope = 11;
  model.setParamsByZ(17, beamCalibration);
  model.pages[1].detec = "RBS";
  model.pages[0].absorber = "";
  model.pages[0].detec = "";
  model.pages[0].file = "";
  model.pages[2].file = "my spec.dat";
  const QString deck = deckText(model, 2);

  ExperimentModel read;
  ElementParam oxygenOwn;
  oxygenOwn.slope = 6;
  oxygenOwn.zero = 5;
  oxygenOwn.Arho = 4;
  read.setParamsByZ(8, oxygenOwn);
  read.setParamsByZ(1, oxygenOwn);
  DeckReadInfo info;
  readDeckText(deck, atoms, read, &info);
  EXPECT_TRUE(info.complete);
  ASSERT_EQ(read.pages.size(), 3);
  // The RBS page takes its calibration from paramsByZ, not from the deck.
  EXPECT_EQ(read.pages[1].detec, "RBS");
  EXPECT_EQ(read.pages[1].slope, 6);
  EXPECT_EQ(read.pages[1].zero, 5);
  EXPECT_EQ(read.pages[1].Arho, 4);
  // Empty texts read back empty, item by item; a method other than ERD takes
  // the stored calibration too.
  EXPECT_EQ(read.pages[0].absorber, "");
  EXPECT_EQ(read.pages[0].detec, "");
  EXPECT_EQ(read.pages[0].file, "");
  EXPECT_EQ(read.pages[0].slope, 6);
  EXPECT_EQ(read.pages[2].file, "MY SPEC.DAT");
  EXPECT_EQ(read.settings.iterations, 3);
}

// Commas separate items as they do for the engine: a deck the engine runs
// reads back with the engine's numbers, and is written back as the example.
TEST_F(DeckFileTest, CommasSeparateItemsAsForTheEngine) {
  const QString example = fixtures::exampleDeck();
  const struct {
    const char* name;
    QString deck;
  } cases[] = {
      {"commas", QString(example).replace(QRegularExpression("(\\S) (?=\\S)"), "\\1,")},
      {"comma and blanks", QString(example).replace(QRegularExpression("(\\S) (?=\\S)"), "\\1 , ")},
  };
  for (const auto& c : cases) {
    ExperimentModel read = fixtures::exampleModel(atoms);
    DeckReadInfo info;
    readDeckText(c.deck, atoms, read, &info);
    EXPECT_TRUE(info.complete) << c.name;
    // The header texts are whole lines, commas and all.
    EXPECT_EQ(read.settings.sampleDescription, c.deck.section('\n', 2, 2)) << c.name;
    read.settings.sampleDescription = "SiO2 on Si";
    EXPECT_EQ(deckText(read, read.monitorPage()), example) << c.name;
  }
  // "30,5" is two items, 30 and 5, for the engine as for this reader.
  ExperimentModel read = fixtures::exampleModel(atoms);
  readDeckText(QString(example).replace("CL 35 17 15 30 1 10 5.2 1", "CL 35 17 15 30,5 1 10 5.2 1"),
               atoms, read);
  EXPECT_EQ(read.settings.beamEnergy, "30");
  EXPECT_EQ(read.settings.minEnergy, "5");
}

// The element records are read by the engine's rules: D exponents, null
// items, records over two lines, double quotes, and a "/" that leaves the
// items after it as the engine takes them (zero, empty, the absorber of the
// record before). A value the engine would reject is shown, for the user to
// put right.
TEST_F(DeckFileTest, ElementRecordsReadAsTheEngineReadsThem) {
  const QString example = fixtures::exampleDeck();
  const QString oxygen = "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE";
  struct Case {
    const char* name;
    const char* record;
    double angle, ratio, slope, zero;
    const char* absorber;
    const char* method;
    const char* file;
  };
  const Case cases[] = {
      {"D exponents", "OX 16 8 45 1 AL 0 7.5D0 1.2d2 0.1 ERD O.SPE", 45, 1, 7.5, 120, "AL", "ERD",
       "O.SPE"},
      {"null item", "OX 16 8 45 1 AL 0 7.5,,0.1 ERD O.SPE", 45, 1, 7.5, 0, "AL", "ERD", "O.SPE"},
      {"two lines, double quotes", "OX 16 8 30 2 AL 0\n  7.5 120 0.1 ERD \"o \"\"1\"\".spe\" x", 30,
       2, 7.5, 120, "AL", "ERD", "o \"1\".spe"},
      {"ratio the engine rejects", "OX 16 8 45 0 AL 0 7.5 120 0.1 ERD O.SPE", 45, 0, 7.5, 120, "AL",
       "ERD", "O.SPE"},
      {"slash", "OX 16 8 45 1 /", 45, 1, 0, 0, "AL", "", ""},
  };
  for (const Case& c : cases) {
    ExperimentModel read;
    read.setParamsByZ(8, ElementParam());  // a method other than ERD: calibration 0 0 0
    DeckReadInfo info;
    readDeckText(QString(example).replace(oxygen, c.record), atoms, read, &info);
    EXPECT_TRUE(info.complete) << c.name;
    ASSERT_EQ(read.pages.size(), 3) << c.name;
    const ElementParam& p = read.pages[1];
    EXPECT_EQ(p.element.Z, 8) << c.name;
    EXPECT_EQ(p.element.mass, 16) << c.name;
    EXPECT_EQ(p.angle, c.angle) << c.name;
    EXPECT_EQ(p.ratio, c.ratio) << c.name;
    EXPECT_EQ(p.slope, c.slope) << c.name;
    EXPECT_EQ(p.zero, c.zero) << c.name;
    EXPECT_EQ(p.absorber, c.absorber) << c.name;
    EXPECT_EQ(p.detec, c.method) << c.name;
    EXPECT_EQ(p.file, c.file) << c.name;
    EXPECT_EQ(read.pages[2].file, "SI.SPE") << c.name;
    EXPECT_EQ(read.settings.iterations, 3) << c.name;
  }
  // A malformed number ends the reading there: the record is dropped, the
  // pages before it and the fields before the record stay.
  ExperimentModel read;
  read.settings.iterations = 7;
  DeckReadInfo info;
  readDeckText(QString(example).replace(oxygen, "OX 16 8 45 1 AL 0 7.5.1 120 0.1 ERD O.SPE"), atoms,
               read, &info);
  EXPECT_FALSE(info.complete);
  ASSERT_EQ(read.pages.size(), 1);
  EXPECT_EQ(read.pages[0].file, "H.SPE");
  EXPECT_EQ(read.settings.iterations, 7);
}

// The beam and monitor records by the engine's readers: its numbers (D
// exponents, "/" for the rest of a record), and a fault that leaves the
// item it names and those after it as the dialog had them.
TEST_F(DeckFileTest, BeamAndMonitorRecordsReadAsTheEngineReadsThem) {
  const QString example = fixtures::exampleDeck();
  const QString beam = "CL 35 17 15 30 1 10 5.2 1";
  const QString monitor = "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE";
  struct Case {
    const char* name;
    QString from, to;
    bool complete;
    const char *angle, *energy, *minEnergy, *step, *slope, *lower, *upper;
    bool atomUnits;
  };
  const Case cases[] = {
      {"as written", beam, beam, true, "15", "30", "1", "10", "5.2", "100", "200", true},
      {"D exponent, trailing zeros", beam, "CL 35 17 15.0 3D1 1 1.0E1 5.20 1", true, "15", "30",
       "1", "10", "5.2", "100", "200", true},
      {"slash in the beam", beam, "CL 35 17 15 30 /", true, "15", "30", "", "", "", "100", "200",
       false},
      {"malformed beam energy", beam, "CL 35 17 15 3x0 1 10 5.2 1", false, "15", "old", "old",
       "old", "old", "old", "old", false},
      {"malformed upper channel", monitor, "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 2x0 SI.SPE",
       false, "15", "30", "1", "10", "5.2", "100", "old", true},
      {"slash in the monitor", monitor, "SI 28.086 14 45 1 AL /", true, "15", "30", "1", "10",
       "5.2", "", "", true},
  };
  for (const Case& c : cases) {
    ExperimentModel read;
    for (QString* f :
         {&read.settings.beamEnergy, &read.settings.minEnergy, &read.settings.stepSize,
          &read.settings.alphaSlope, &read.settings.lowerChannel, &read.settings.upperChannel})
      *f = "old";
    read.settings.atomUnits = false;
    DeckReadInfo info;
    readDeckText(QString(example).replace(c.from, c.to), atoms, read, &info);
    EXPECT_EQ(info.complete, c.complete) << c.name;
    EXPECT_EQ(read.beam.Z, 17) << c.name;
    EXPECT_EQ(read.settings.beamAngle, c.angle) << c.name;
    EXPECT_EQ(read.settings.beamEnergy, c.energy) << c.name;
    EXPECT_EQ(read.settings.minEnergy, c.minEnergy) << c.name;
    EXPECT_EQ(read.settings.stepSize, c.step) << c.name;
    EXPECT_EQ(read.settings.alphaSlope, c.slope) << c.name;
    EXPECT_EQ(read.settings.atomUnits, c.atomUnits) << c.name;
    EXPECT_EQ(read.settings.lowerChannel, c.lower) << c.name;
    EXPECT_EQ(read.settings.upperChannel, c.upper) << c.name;
    if (c.complete) {
      EXPECT_EQ(read.pages.size(), 3) << c.name;
    }
  }
}

// A one-pass matrix analysis, which the dialog does not edit, is written back
// as the deck has it: its mode line and matrix records.
TEST_F(DeckFileTest, MatrixRecordsWrittenBackAsRead) {
  const QString example = fixtures::exampleDeck();
  const char* tails[] = {"-2 SIO2 2 0\n0.333 16 OX\n0.667 28 SI\n", "-1 P\n",
                         "-3 X 2 1\n 100 , 0.5 0.5\n"};
  for (const char* tail : tails) {
    const QString deck = QString(example).replace("3 XXXXX   0   0\n", tail);
    ExperimentModel read;
    readDeckText(deck, atoms, read);
    EXPECT_EQ(read.settings.matrixRecords, tail);
    EXPECT_EQ(deckText(read, read.monitorPage()), deck) << tail;
  }
  ExperimentModel read;
  readDeckText(example, atoms, read);
  EXPECT_EQ(read.settings.matrixRecords, "");
}

TEST_F(DeckFileTest, MoreThanThirtyRecordsKeepTheFirstThirtyAndSaySo) {
  QString deck =
      "/w/\nlog\nsample\nCL 35 17 15 30 1 10 5.2 1\n"
      "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n35\n";
  for (int k = 1; k <= 35; ++k)
    deck += QString("SI 28 14 %1 1 AL 0 7.5 120 0.1 ERD S%1.SPE\n").arg(k);
  deck += "5 XXXXX   0   0\n";
  ExperimentModel read;
  DeckReadInfo info;
  readDeckText(deck, atoms, read, &info);
  EXPECT_EQ(info.recordsNamed, 35);
  EXPECT_EQ(info.recordsKept, 30);
  EXPECT_TRUE(info.complete);
  ASSERT_EQ(read.pages.size(), 30);
  EXPECT_EQ(read.pages.last().file, "S30.SPE");
  EXPECT_EQ(read.settings.iterations, 5);  // read after the skipped records
  // Said to the caller, not shown.
  EXPECT_EQ(info.warnings,
            QStringList({"The input deck names 35 elements; only the first 30 are read."}));
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(DeckFileTest, TruncatedAndMalformedDecksLeaveUnreadTargets) {
  const QString deck = fixtures::exampleDeck();
  for (int n = 0; n <= deck.size(); ++n) {
    ExperimentModel read;
    read.settings.iterations = 42;
    DeckReadInfo info;
    readDeckText(deck.left(n), atoms, read, &info);
    EXPECT_LE(read.pages.size(), 3);
    if (n < deck.size() - 15) {
      EXPECT_FALSE(info.complete) << n;
      EXPECT_EQ(read.settings.iterations, 42) << n;
    }
  }
  // Cut after the element count: header and beam read, no pages, iterations kept.
  ExperimentModel read;
  read.settings.iterations = 42;
  read.pages << ElementParam();
  readDeckText(deck.left(deck.indexOf("\n3\n") + 3), atoms, read);
  EXPECT_EQ(read.settings.workingDir, "/data/run12/");
  EXPECT_EQ(read.beam.Z, 17);
  EXPECT_EQ(read.settings.upperChannel, "200");
  EXPECT_TRUE(read.pages.isEmpty());
  EXPECT_EQ(read.settings.iterations, 42);

  // A malformed beam mass: the beam and everything after it stay as they were.
  ExperimentModel bad;
  bad.settings.beamEnergy = "old";
  QString malformed = deck;
  malformed.replace("CL 35 17", "CL x35 17");
  readDeckText(malformed, atoms, bad);
  EXPECT_EQ(bad.settings.workingDir, "/data/run12/");
  EXPECT_EQ(bad.beam, AtomEntry());
  EXPECT_EQ(bad.settings.beamEnergy, "old");
  EXPECT_EQ(bad.settings.iterations, 3);

  // An atomic number the atoms table does not hold gives entry 0.
  ExperimentModel unknown;
  QString outOfTable = deck;
  outOfTable.replace("HX 1 1 ", "HX 1 500 ");
  readDeckText(outOfTable, atoms, unknown);
  ASSERT_EQ(unknown.pages.size(), 3);
  EXPECT_EQ(unknown.pages[0].element.symbol, "--");
  EXPECT_EQ(unknown.pages[0].element.mass, 1);

  // Huge or negative counts and long header lines.
  ExperimentModel huge;
  readDeckText(QString(1500, 'w') +
                   "\nl\ns\nCL 35 17 15 30 1 10 5.2 1\n"
                   "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n2147483647\n",
               atoms, huge);
  EXPECT_EQ(huge.settings.workingDir.size(), 1000);
  EXPECT_TRUE(huge.pages.isEmpty());
  ExperimentModel negative;
  readDeckText(QString(deck).replace("\n3\nHX", "\n-4\nHX"), atoms, negative);
  EXPECT_TRUE(negative.pages.isEmpty());
}

TEST_F(DeckFileTest, FilesAreFoundWithoutRegardToCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ExperimentModel read;
  read.settings.logFileName = "keep";
  EXPECT_FALSE(readDeck(dir.filePath("Ombrel.exp"), atoms, read));
  EXPECT_EQ(read.settings.logFileName, "keep");
  EXPECT_TRUE(fake.calls.isEmpty());

  ASSERT_TRUE(writeDeck(dir.filePath("OMBREL.EXP"), model, 2));
  ASSERT_TRUE(readDeck(dir.filePath("Ombrel.exp"), atoms, read));
  EXPECT_EQ(read.settings.logFileName, "run12.log");
  // Written under the exact name, which the reader then prefers.
  model.settings.logFileName = "new.log";
  ASSERT_TRUE(writeDeck(dir.filePath("Ombrel.exp"), model, 2));
  EXPECT_TRUE(fixtures::readFile(dir.filePath("OMBREL.EXP")).contains("run12.log"));
  ASSERT_TRUE(readDeck(dir.filePath("Ombrel.exp"), atoms, read));
  EXPECT_EQ(read.settings.logFileName, "new.log");
  EXPECT_FALSE(writeDeck(dir.filePath("no/such/dir/Ombrel.exp"), model, 2));
}

}  // namespace
