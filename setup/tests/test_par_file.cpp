/*
 * Checks the parameter table as text and as a file. parText writes the stored records of a model
 * as a header and one row for each Z from 1 to 109, and readParText puts such rows back, taking
 * the element data from the atom table. writeParFile and readParFile do the same on disk, and a
 * table that cannot be opened is reported through the prompt, which the fixture replaces with a
 * recording one.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ParFile.h"
#include "Prompt.h"
#include "model_fixtures.h"

namespace {

// The order of the members matters: model is built from atoms, and use takes the address of fake,
// so fake must be built before it and destroyed after it.
class ParFileTest : public ::testing::Test {
 protected:
  AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel model = fixtures::exampleModel(atoms);
  RecordingPrompt fake;
  ScopedPrompt use{&fake};
};

TEST_F(ParFileTest, RowsHoldTheStoredRecords) {
  // Brings the pages' values into the stored records, which are what parText writes. The changes
  // to record 14 must come after it, or the page would overwrite them.
  model.updateParams();
  ElementParam rbs = model.paramsByZ(14);
  rbs.detec = "RBS";
  rbs.slope = 99;  // as stored: the element's own values
  rbs.absorber = "c";
  model.setParamsByZ(14, rbs);
  const QStringList lines = parText(model).split('\n');
  ASSERT_EQ(lines.size(), 111);  // header, 109 rows, and the final line feed
  EXPECT_EQ(lines[0], "Z angle ratio absorber thickness slope zero Arho detec file");
  // With the header at index 0, lines[z] is the row of element z.
  EXPECT_EQ(lines[8], "8 45 1 AL 0 7.5 120 0.1 ERD O.SPE");
  EXPECT_EQ(lines[14], "14 45 1 C 0 99 120 0.1 RBS SI.SPE");  // no "X" after the absorber
  EXPECT_EQ(lines[2], "2 0 0 '' 0 0 0 0 '' ''");              // never loaded
  EXPECT_EQ(lines[109], "109 0 0 '' 0 0 0 0 '' ''");
  EXPECT_EQ(lines[110], "");
}

TEST_F(ParFileTest, ReadingGivesNaturalMassesAndReadsEveryWrittenRow) {
  model.updateParams();
  ElementParam odd = model.paramsByZ(8);
  odd.file = "my o.spe";
  // An empty absorber is written as '' so that the columns after it keep their places; the slope
  // of 7.5 checked below would shift otherwise.
  odd.absorber = "";
  model.setParamsByZ(8, odd);
  ExperimentModel read;
  readParText(parText(model), atoms, read);
  EXPECT_EQ(read.paramsByZ(1).element, atoms.entryByZ(1));
  EXPECT_EQ(read.paramsByZ(14).element.mass, 28.086);  // natural, not the page's 28
  EXPECT_EQ(read.paramsByZ(14).file, "SI.SPE");
  EXPECT_EQ(read.paramsByZ(14).absorber, "AL");
  EXPECT_EQ(read.paramsByZ(8).file, "MY O.SPE");
  EXPECT_EQ(read.paramsByZ(8).absorber, "");
  EXPECT_EQ(read.paramsByZ(8).slope, 7.5);
  ElementParam emptyRow;  // a never-loaded record reads back empty but for its element
  emptyRow.element = atoms.entryByZ(2);
  EXPECT_EQ(read.paramsByZ(2), emptyRow);
  EXPECT_EQ(read.paramsByZ(0), ElementParam());
}

TEST_F(ParFileTest, RowNumberSelectsTheSlotAndBadRowsStopReading) {
  ExperimentModel read;
  ElementParam keep;
  keep.file = "KEEP";
  // The marker in each slot shows afterwards which records the reading replaced.
  for (int z = 1; z <= 109; ++z) read.setParamsByZ(z, keep);
  // The position of a row picks the slot, and the Z in it picks only the element. Row 3 has x in
  // place of the angle, so reading ends there and the well-formed row 4 is not reached.
  readParText(
      "header\n14 10 1 AL 0 1 2 3 ERD A.SPE\n8 20 1 AL 0 1 2 3 ERD  B C.SPE  \n"
      "3 x 1 AL 0 1 2 3 ERD D.SPE\n4 1 1 AL 0 1 2 3 ERD E.SPE\n",
      atoms, read);
  EXPECT_EQ(read.paramsByZ(1).element.symbol, "Si");  // row 1 said Z = 14
  EXPECT_EQ(read.paramsByZ(1).angle, 10);
  EXPECT_EQ(read.paramsByZ(2).file, "B C.SPE");  // the rest of the row, trimmed
  EXPECT_EQ(read.paramsByZ(3).file, "KEEP");     // malformed: stays
  EXPECT_EQ(read.paramsByZ(4).file, "KEEP");

  // Every prefix of a written table reads without harm.
  const QString text = parText(fixtures::exampleModel(atoms));
  // Nothing is compared here; the loop has to get through the cuts at 0, 7, 14 and so on
  // characters.
  for (int n = 0; n <= text.size(); n += 7) readParText(text.left(n), atoms, read);
}

TEST_F(ParFileTest, MissingTableGivesTheMessageAndKeepsTheRecords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ExperimentModel read;
  EXPECT_FALSE(readParFile(atoms, read, dir.filePath("ombrel.par")));
  ASSERT_EQ(fake.calls.size(), 1);
  EXPECT_EQ(fake.calls[0].kind, RecordingPrompt::Kind::Warning);
  EXPECT_EQ(fake.calls[0].caption, "Ombrel");
  EXPECT_EQ(fake.calls[0].text, "Error opening parameter file OMBREL.PAR");
  EXPECT_EQ(read.paramsByZ(1), ElementParam());

  model.updateParams();
  ASSERT_TRUE(writeParFile(dir.filePath("OMBREL.PAR"), model));
  ASSERT_TRUE(readParFile(atoms, read, dir.filePath("ombrel.par")));
  EXPECT_EQ(read.paramsByZ(8).file, "O.SPE");
  // Still the one message of the failed read, as the successful one adds none.
  EXPECT_EQ(fake.calls.size(), 1);
}

TEST_F(ParFileTest, DefaultTableReadsForEveryElement) {
  AtomTable shipped;
  ASSERT_TRUE(shipped.readAtoms(QStringLiteral(OMBREL_SOURCE_DIR "/setup/data/ombrel.ion")));
  const QString path = QStringLiteral(OMBREL_SOURCE_DIR "/setup/data/ombrel.par");
  const QByteArray bytes = fixtures::readFile(path);
  ExperimentModel read;
  ASSERT_TRUE(readParFile(shipped, read, path));
  EXPECT_TRUE(fake.calls.isEmpty());
  for (int z = 1; z <= 108; ++z) {
    const ElementParam& p = read.paramsByZ(z);
    SCOPED_TRACE(z);
    EXPECT_EQ(p.element, shipped.entryByZ(z));
    EXPECT_EQ(p.detec, "ERD");
    EXPECT_GT(p.angle, 0);
    EXPECT_GT(p.ratio, 0);
    EXPECT_EQ(p.thickness, 0);
    EXPECT_EQ(p.file, p.element.symbol.toUpper() + ".SPE");
  }
  EXPECT_EQ(read.paramsByZ(109).file, "Z109.SPE");
  // Written back from what was read, the table is the same file.
  EXPECT_EQ(parText(read).toUtf8(), bytes);
}

}  // namespace
