#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ParameterFiles.h"
#include "Prompt.h"
#include "model_fixtures.h"

namespace {

class SaveTest : public ::testing::Test {
 protected:
  AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel model = fixtures::exampleModel(atoms);
  RecordingPrompt fake;
  ScopedPrompt use{&fake};
  QTemporaryDir dir;
  QString deck() const { return dir.filePath("Ombrel.exp"); }
  QString par() const { return dir.filePath("ombrel.par"); }
};

TEST_F(SaveTest, WritesDeckAndTable) {
  ASSERT_TRUE(dir.isValid());
  EXPECT_TRUE(saveExperiment(model, deck(), par()));
  EXPECT_TRUE(fake.calls.isEmpty());
  EXPECT_EQ(fixtures::readFile(deck()), QByteArray(fixtures::exampleDeck()));
  const QList<QByteArray> rows = fixtures::readFile(par()).split('\n');
  ASSERT_EQ(rows.size(), 111);
  EXPECT_EQ(rows[8], "8 45 1 AL 0 7.5 120 0.1 ERD O.SPE");
}

TEST_F(SaveTest, NoMonitorPageWritesNothing) {
  ASSERT_TRUE(dir.isValid());
  model.monitor = atoms.entryByZ(6);
  ElementParam marker;
  marker.file = "untouched";
  model.setParamsByZ(8, marker);
  EXPECT_FALSE(saveExperiment(model, deck(), par()));
  ASSERT_EQ(fake.calls.size(), 1);
  EXPECT_EQ(fake.calls[0].kind, RecordingPrompt::Kind::Warning);
  EXPECT_EQ(fake.calls[0].caption, "OmbrelToF");
  EXPECT_EQ(fake.calls[0].text,
            "Monitor not found in selected masses...\ncannot generate parameter file");
  EXPECT_FALSE(QFile::exists(deck()));
  EXPECT_FALSE(QFile::exists(par()));
  EXPECT_EQ(model.paramsByZ(8).file, "untouched");  // updateParams did not run
}

TEST_F(SaveTest, RbsPageShowsTheBeamCalibrationOnceAndKeepsItsOwnRow) {
  ASSERT_TRUE(dir.isValid());
  ElementParam beamCalibration;
  beamCalibration.slope = 11.123456;
  beamCalibration.zero = -3;
  beamCalibration.Arho = 0.25;
  model.setParamsByZ(17, beamCalibration);
  model.setParamsByZ(8, fixtures::page(atoms, 8, 16, "o.spe"));  // oxygen's own: 7.5 120 0.1
  model.pages[1].detec = "RBS";
  model.pages[1].slope = 11.123456;  // the page shows the beam's values
  model.pages[1].zero = -3;
  model.pages[1].Arho = 0.25;
  model.pages.append(model.pages[1]);
  EXPECT_TRUE(saveExperiment(model, deck(), par()));
  ASSERT_EQ(fake.calls.size(), 1);
  EXPECT_EQ(fake.calls[0].kind, RecordingPrompt::Kind::Information);
  EXPECT_EQ(fake.calls[0].caption, "Ombrel");
  EXPECT_EQ(fake.calls[0].text,
            "Beam parameters are used for RBS spectra.\nslope = 11.1235, zero = -3, Arho = 0.25");
  const QList<QByteArray> deckLines = fixtures::readFile(deck()).split('\n');
  EXPECT_EQ(deckLines[7], "OX 16 8 45 1 AL 0 11.1235 -3 0.25 RBS O.SPE");
  const QList<QByteArray> rows = fixtures::readFile(par()).split('\n');
  EXPECT_EQ(rows[8], "8 45 1 AL 0 7.5 120 0.1 RBS O.SPE");
}

// A deck that cannot be written is a failed save: reported, false (the
// dialog stays open with the user's values), the table left as it was.
TEST_F(SaveTest, UnwritableDeckIsReportedAndNothingElseWritten) {
  ASSERT_TRUE(dir.isValid());
  const QString badDeck = dir.filePath("missing/Ombrel.exp");
  EXPECT_FALSE(saveExperiment(model, badDeck, par()));
  ASSERT_EQ(fake.calls.size(), 1);
  EXPECT_EQ(fake.calls[0].caption, "Ombrel");
  EXPECT_EQ(fake.calls[0].text, "Error writing input deck " + badDeck);
  EXPECT_FALSE(QFile::exists(par()));

  fake.clear();
  EXPECT_TRUE(saveExperiment(model, deck(), dir.filePath("missing/ombrel.par")));
  // The physics choice goes beside the parameter table, which is not there either.
  EXPECT_EQ(fake.messages(),
            QStringList({"Error writing parameter file OMBREL.PAR",
                         "Error writing physics file " + dir.filePath("missing/ombrel.physics")}));
}

TEST_F(SaveTest, DefaultNamesAndExistingFilesInAnotherCase) {
  ASSERT_TRUE(dir.isValid());
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  ASSERT_TRUE(fixtures::writeFile("OMBREL.PAR", "old"));
  EXPECT_TRUE(saveExperiment(model, "Ombrel.exp"));
  EXPECT_EQ(fixtures::readFile("Ombrel.exp"), QByteArray(fixtures::exampleDeck()));
  EXPECT_TRUE(fixtures::readFile("ombrel.par").startsWith("Z angle ratio"));
  EXPECT_EQ(fixtures::readFile("OMBREL.PAR"), "old");  // left alone, shadowed by the exact name
  QDir::setCurrent(previous);
}

// The archive of a run: the deck the engine reads byte for byte (blank lines,
// commas and a CR kept), the table from the model, under exactly these names:
// the user's files whose names differ only in case stay as they were.
TEST_F(SaveTest, RunArchiveKeepsTheDeckBytesAndOthersFiles) {
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("wd"));
  const QString wd = dir.filePath("wd");
  ASSERT_TRUE(fixtures::writeFile(wd + "/ombrel.exp", "user's own deck"));
  ASSERT_TRUE(fixtures::writeFile(wd + "/OMBREL.PAR", "user's own table"));
  const QByteArray deck = "wd/\r\nrun.log\n\nCL,35,17,15,30,1,10,5.2,1\n-2 SIO2 2 0\n";
  QString failed;
  EXPECT_TRUE(saveParameterFiles(model, wd, deck, &failed));  // "/" put in between
  EXPECT_EQ(failed, QString());
  EXPECT_EQ(fixtures::readFile(wd + "/Ombrel.exp"), deck);
  EXPECT_TRUE(fixtures::readFile(wd + "/ombrel.par").startsWith("Z angle ratio"));
  EXPECT_EQ(fixtures::readFile(wd + "/ombrel.exp"), "user's own deck");
  EXPECT_EQ(fixtures::readFile(wd + "/OMBREL.PAR"), "user's own table");
  // A folder that cannot take the copy: false, its name told.
  EXPECT_FALSE(saveParameterFiles(model, dir.filePath("missing/"), deck, &failed));
  EXPECT_EQ(failed, dir.filePath("missing/Ombrel.exp"));
  EXPECT_EQ(fake.messages(), QStringList());
}

}  // namespace
