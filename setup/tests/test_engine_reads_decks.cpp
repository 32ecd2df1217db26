// The engine reads every deck the writer produces: each deck below is written
// into a fresh folder and run through the real tarvex, which echoes the deck on
// its screen and then stops for lack of spectra (PROGRESS.ERD = -1) instead of
// ending abnormally on its input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>

#include "DeckFile.h"
#include "model_fixtures.h"

namespace {

// Result of one engine run. The defaults describe a run that did not happen, so an early return
// from run() fails the first check in expectStoppedAfterReading.
struct EngineRun {
  bool ran = false;
  int exitCode = -1;
  QStringList screen;  // stdout lines
  QByteArray errors;   // stderr
  QByteArray progress;
};

// Quotes a path for the shell. An apostrophe cannot stand inside single quotes, so each one closes
// the quotes, adds an escaped apostrophe and reopens them: it's becomes 'it'\''s'.
QString quoted(const QString& s) { return "'" + QString(s).replace("'", "'\\''") + "'"; }

// Each test adjusts the example model, calls run() once and compares the echoed screen. The
// temporary folder belongs to the fixture, so decks and engine output of different tests do not
// mix.
class EngineReadsDecks : public ::testing::Test {
 protected:
  AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel model = fixtures::exampleModel(atoms);
  QTemporaryDir dir;

  // A missing engine or data file skips the test, while a folder or link that cannot be created
  // fails it.
  void SetUp() override {
#ifndef TARVEX_PATH
    GTEST_SKIP() << "tarvex is not built in this tree";
#else
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"SCOEF.95A", "SCOEF.95B"}) {
      const QString source = QStringLiteral(OMBREL_SHARED_DATA "/") + name;
      if (!QFile::exists(source)) GTEST_SKIP() << "no " << name << " in " << OMBREL_SHARED_DATA;
      ASSERT_TRUE(QFile::link(source, dir.filePath(name)));  // read in place
    }
    // Relative, because run() changes into the temporary folder before it starts the engine.
    model.settings.workingDir = "./";  // the run's folder
#endif
  }

  // Writes the model as a deck, feeds it to the engine on standard input and collects the files
  // left in the folder. Changes to the model must be made before this call.
  EngineRun run() {
    EngineRun r;
#ifdef TARVEX_PATH
    if (!writeDeck(dir.filePath("Ombrel.exp"), model, model.monitorPage())) return r;
    // The redirections belong to the command after &&, so their relative names are resolved inside
    // the new folder, and nothing starts if cd fails.
    const QString command = "cd " + quoted(dir.path()) + " && " + quoted(TARVEX_PATH) +
                            " < Ombrel.exp > screen.txt 2> errors.txt";
    const int status = std::system(command.toLocal8Bit().constData());
    // The status is that of the shell. A command it cannot find still counts as a normal exit,
    // with code 127, so ran alone does not prove that the engine started; the exit code and
    // progress checks are needed too.
    r.ran = status != -1 && WIFEXITED(status);
    r.exitCode = r.ran ? WEXITSTATUS(status) : -1;
    r.screen = QString::fromUtf8(fixtures::readFile(dir.filePath("screen.txt"))).split('\n');
    r.errors = fixtures::readFile(dir.filePath("errors.txt"));
    r.progress = fixtures::readFile(dir.filePath("PROGRESS.ERD")).trimmed();
#endif
    return r;
  }

  // A failed ASSERT leaves only this helper, not the calling test, which goes on to compare the
  // screen lines.
  static void expectStoppedAfterReading(const EngineRun& r) {
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.exitCode, 0) << r.errors.constData();
    EXPECT_EQ(r.progress, "-1") << r.errors.constData();  // 0 would mean an abnormal end
  }
  // Compares whole lines, so leading blanks, column widths and trailing blanks all count. Order
  // and extra lines do not, and a miss prints the entire screen.
  static void expectLines(const EngineRun& r, const QStringList& lines) {
    for (const QString& line : lines)
      EXPECT_TRUE(r.screen.contains(line)) << "missing echo line [" << line.toStdString() << "]\n"
                                           << r.screen.join('\n').toStdString();
  }
};

TEST_F(EngineReadsDecks, ExampleDeckIsEchoed) {
  const EngineRun r = run();
  expectStoppedAfterReading(r);
  // The matrix name is a text of up to 6 characters; trailing blanks may follow.
  EXPECT_EQ(r.screen.filter(QRegularExpression("^ TARPRO = XXXXX *$")).size(), 1);
  // Silicon appears with two masses: the monitor line has the natural 28.086, echoed as 28.09, and
  // page 3 the chosen 28.00.
  expectLines(r, {
                     " Working dir: ./",
                     " Sample description: SiO2 on Si",
                     "          Projectile: CL",
                     "     Projectile mass: 35.000000 amu",
                     "        Projectile Z: 17",
                     "      Incident angle: 15.000000 deg",
                     "   Projectile Energy: 30.000000 MeV",
                     "  Conversion E limit:  1.000000 MeV",
                     "           Step size: 10.000000 E16 at/cm2",
                     "         alpha slope:  5.200000 keV/ch",
                     "         depth units: E16 at/cm2",
                     " ABSELEM=AL*",
                     " SI   28.09  14   45.00    1.000 AL     0.00        7.500       120.000   "
                     "0.100 ERD   100   200  SI.SPE",
                     "  1 HX    1.00   1   45.00    1.000 AL     0.00        7.500       120.000   "
                     "0.100 ERD  H.SPE",
                     "  2 OX   16.00   8   45.00    1.000 AL     0.00        7.500       120.000   "
                     "0.100 ERD  O.SPE",
                     "  3 SI   28.00  14   45.00    1.000 AL     0.00        7.500       120.000   "
                     "0.100 ERD  SI.SPE",
                     " 3 iterations",
                     " TOFELE =  0 NSTRATA= 0",
                 });
}

TEST_F(EngineReadsDecks, RbsPagesAreEchoedWithTheBeamCalibration) {
  ElementParam beamCalibration;
  beamCalibration.slope = 11;
  beamCalibration.zero = 22.5;
  beamCalibration.Arho = 0.3;
  // Stored under 17, the atomic number of the beam, which is where RBS pages get their
  // calibration.
  model.setParamsByZ(17, beamCalibration);
  model.pages[1].detec = "RBS";
  model.pages[2].detec = "RBS";  // the monitor's page
  const EngineRun r = run();
  expectStoppedAfterReading(r);
  // Both lines must show 11, 22.5 and 0.3 in place of the pages' own 7.5, 120 and 0.1. The monitor
  // line follows because its page is RBS as well.
  expectLines(r, {
                     " SI   28.09  14   45.00    1.000 AL     0.00       11.000        22.500   "
                     "0.300 RBS   100   200  SI.SPE",
                     "  2 OX   16.00   8   45.00    1.000 AL     0.00       11.000        22.500   "
                     "0.300 RBS  O.SPE",
                 });
}

// An empty text must still occupy its place in the record. If it were dropped, the next item would
// move into its field and the numbers after it would be misread.
TEST_F(EngineReadsDecks, EmptyTextsReadAsEmptyItems) {
  model.pages[0].absorber = "";
  model.pages[0].detec = "";
  model.pages[0].file = "";
  model.pages[2].absorber = "";  // the monitor's page
  const EngineRun r = run();
  expectStoppedAfterReading(r);
  // The empty fields come back as blanks of the same width. The iteration count stands after the
  // element records in the deck, so its echo shows that reading stayed in step to the end.
  expectLines(r, {
                     " SI   28.09  14   45.00    1.000        0.00        7.500       120.000   "
                     "0.100 ERD   100   200  SI.SPE",
                     "  1 HX    1.00   1   45.00    1.000        0.00        7.500       120.000   "
                     "0.100      ",
                     "  3 SI   28.00  14   45.00    1.000        0.00        7.500       120.000   "
                     "0.100 ERD  SI.SPE",
                     " 3 iterations",
                 });
}

}  // namespace
