// The pre-flight of a run: each refusal in its words and in its place in the
// order of the checks (a deck with one fault, later checks' faults present
// too), and the plan of a deck that passes, all without a window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "RunPreflight.h"
#include "ShellTestSupport.h"
#include "folderlock.h"

namespace {

// Runs the checks on small experiment folders made on disk and compares the outcome: a refusal
// text, a plan, or a stop without a message. Each test first writes a folder that would pass, then
// damages it or adds files of an earlier run, and only then calls check(). The cases of the
// refusal table often hold a second, later fault, so they fix the order of the checks as well as
// the words. The deck builder and the spectrum bytes are shared by all tests; the folders are not.
const QByteArray kSpectrum = [] {
  QByteArray b = "1 10\n2 20\n3 30\n";
  // Fills the spectrum up to channel 1024 with zeros; the plan test later expects this count.
  for (int k = 4; k <= 1024; ++k) b += QByteArray::number(k) + " 0\n";
  return b;
}();

// The defaults give a deck that passes. The folder goes on the first line exactly as given, slash
// included, and the mode line comes last, so a case can spoil either without touching the rest.
QByteArray deck(const QByteArray& dir, const QByteArray& mode = "3 XXXXX   0   0") {
  // The line with the 2 is the number of detected elements and must match the two element lines
  // that follow it, each of which ends in its spectrum file.
  return dir +
         "\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 1\n"
         "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n2\n"
         "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
         "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n" +
         mode + "\n";
}

// A folder where the run could start: the deck, its two spectra, the tables.
void writeExperiment(const ScratchDir& s) {
  ASSERT_TRUE(writeTextFile(s.file("Ombrel.exp"), deck("wd/")));
  ASSERT_TRUE(writeTextFile(s.file("wd/H.SPE"), kSpectrum));
  ASSERT_TRUE(writeTextFile(s.file("wd/SI.SPE"), kSpectrum));
  // The checks pass with one line of arbitrary text in the tables, so for these tests only the
  // presence of both files matters.
  ASSERT_TRUE(writeTextFile(s.file("SCOEF.95A"), "stand-in\n"));
  ASSERT_TRUE(writeTextFile(s.file("SCOEF.95B"), "stand-in\n"));
}

}  // namespace

// The cases stand in the order of the checks. To add a check, put its case at the matching place
// and give the case before it the new fault as a second one.
TEST(RunPreflight, RefusesInTheOrderOfTheChecks) {
  struct Case {
    const char* name;
    // Receives a second lock besides the folder, so that a case can play another run that holds a
    // folder. It returns nothing, which the ASSERT macros require.
    std::function<void(const ScratchDir&, erd::FolderLock&)> spoil;
    const char* message;  // %HERE%: the current folder
  };
  // The returned function keeps its own copy of the bytes, because it is called long after the
  // argument is gone.
  const auto writeDeck = [](const QByteArray& bytes) {
    return [bytes](const ScratchDir& s, erd::FolderLock&) {
      ASSERT_TRUE(writeTextFile(s.file("Ombrel.exp"), bytes));
    };
  };
  const Case cases[] = {
      {"no deck",
       [](const ScratchDir& s, erd::FolderLock&) {
         // Every later check would fail too: the first one speaks.
         ASSERT_TRUE(QFile::remove(s.file("Ombrel.exp")));
         ASSERT_TRUE(QFile::remove(s.file("SCOEF.95A")));
       },
       "There is no input deck Ombrel.exp in %HERE%.\n"
       "Write one with Conversion > Experimental parameters (OK)."},
      {"deck that is a folder",
       [](const ScratchDir& s, erd::FolderLock&) {
         ASSERT_TRUE(QFile::remove(s.file("Ombrel.exp")));
         // A folder under the deck's name exists but cannot be read as a file, which needs other
         // words than a missing deck.
         ASSERT_TRUE(QDir(s.path()).mkpath("Ombrel.exp"));
       },
       "Can't read the input deck Ombrel.exp in %HERE%: it is not a readable file."},
      {"deck the engine rejects",
       writeDeck("wd/\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 1\n"
                 "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n0\n0 XXXXX   0   0\n"),
       "Tarvex rejects the input deck Ombrel.exp:\n"
       "  NUMBER OF DETECTED ELEMENTS NELE= 0 IS OUTSIDE 1 TO 30\n"
       "  DECK REJECTED\n"
       "In the experimental parameters:\n"
       "  \"NELE= 0\" is the number of element pages on the Elements page\n"
       "The conversion is not started."},
      {"working directory without its slash", writeDeck(deck("wd")),
       "The working directory \"wd\" on line 1 of Ombrel.exp does not end with \"/\": Tarvex "
       "would write its files beside it, as \"wdrun.log\".\nThe conversion is not started."},
      {"mode below the matrix modes", writeDeck(deck("wd/", "-4 XXXXX   0   0")),
       "The input deck asks for analysis mode -4; Tarvex knows 0 (conversion only), 1 to 9 "
       "iterations and the matrix modes -1, -2 and -3.\nThe conversion is not started."},
      {"working directory missing", writeDeck(deck("gone/")),
       "The working directory gone/ named in Ombrel.exp does not exist.\n"
       "The conversion is not started."},
      {"spectrum that is a folder",
       [](const ScratchDir& s, erd::FolderLock&) {
         ASSERT_TRUE(QFile::remove(s.file("wd/H.SPE")));
         ASSERT_TRUE(QDir(s.path()).mkpath("wd/H.SPE"));
         // A stopping table is missing as well: the spectra are checked before the tables, so the
         // message must still be about H.SPE.
         ASSERT_TRUE(QFile::remove(s.file("SCOEF.95A")));
       },
       "Can't open file wd/H.SPE: it is not a regular file."},
      {"second spectrum missing",
       [](const ScratchDir& s, erd::FolderLock&) {
         ASSERT_TRUE(QFile::remove(s.file("wd/SI.SPE")));
       },
       "The spectrum file wd/SI.SPE does not exist.\nThe conversion is not started."},
      {"stopping table missing",
       [](const ScratchDir& s, erd::FolderLock& other) {
         ASSERT_TRUE(QFile::remove(s.file("SCOEF.95B")));
         // The folder is also held by the other lock, which shows that the tables are looked at
         // before the locks are taken.
         ASSERT_TRUE(other.hold(QFile::encodeName(s.path()).toStdString()));
       },
       "The stopping coefficient file SCOEF.95B does not exist in %HERE%, the folder Tarvex "
       "runs in.\nCopy SCOEF.95A and SCOEF.95B there.\nThe conversion is not started."},
      {"current folder held by another run",
       [](const ScratchDir& s, erd::FolderLock& other) {
         ASSERT_TRUE(other.hold(QFile::encodeName(s.path()).toStdString()));
         // Also puts a status file in place that cannot be removed. The lock must be refused
         // first, since the file may belong to the run that holds the folder.
         ASSERT_TRUE(QDir(s.path()).mkpath("PROGRESS.ERD/kept"));
       },
       "Another run is using %HERE%.\nThe conversion is not started."},
      {"working directory held by another run",
       [](const ScratchDir& s, erd::FolderLock& other) {
         // Only the working directory is held here and the current folder is free, so this reaches
         // the second of the two locks.
         ASSERT_TRUE(other.hold(QFile::encodeName(s.file("wd")).toStdString()));
       },
       "Another run is using wd/.\nThe conversion is not started."},
      {"status file that cannot go",
       [](const ScratchDir& s, erd::FolderLock&) {
         // A folder with something in it resists removal as a file and as an empty folder,
         // whatever rights the user running the test has.
         ASSERT_TRUE(QDir(s.path()).mkpath("PROGRESS.ERD/kept"));
       },
       "Can't remove the status file PROGRESS.ERD of an earlier run from %HERE%.\n"
       "The conversion is not started."},
      {"surface energies that cannot go",
       [](const ScratchDir& s, erd::FolderLock&) {
         // The status file is absent here, so its removal cannot fail and the check goes on to the
         // surface energies.
         ASSERT_TRUE(QDir(s.path()).mkpath("SURFENER.ERD/kept"));
       },
       "Can't remove the surface energies SURFENER.ERD of an earlier run from %HERE%.\n"
       "The conversion is not started."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that no damage carries over to the next.
    ScratchDir s;
    writeExperiment(s);
    // Lives outside spoil so that the folder is still held while check() runs. It is declared
    // after the scratch folder and therefore destroyed before it.
    erd::FolderLock other;
    c.spoil(s, other);
    const PreflightOutcome out = RunPreflight(QStringLiteral("/bin/true"), QString()).check();
    EXPECT_FALSE(out.ready);
    // The whole text is compared, line feeds included. The path differs on each run, so %HERE% is
    // filled in only now.
    EXPECT_EQ(out.refusal.toStdString(),
              QString::fromUtf8(c.message)
                  .replace(QStringLiteral("%HERE%"), QDir::toNativeSeparators(s.path()))
                  .toStdString());
    // The plan stays empty even when the refusal comes late, after the spectra have passed their
    // check, as with the locks and the status file.
    EXPECT_TRUE(out.plan.spectra.empty());
  }
}

// The files of an earlier run are ordinary files here, so they can be removed and the run is
// allowed.
TEST(RunPreflight, ReadyDeckGivesThePlanAndClearsTheEarlierStatus) {
  ScratchDir s;
  writeExperiment(s);
  ASSERT_TRUE(writeTextFile(s.file("PROGRESS.ERD"), " 101\n"));
  ASSERT_TRUE(writeTextFile(s.file("SURFENER.ERD"), " 1 HX 12000.\n"));
  QByteArray seen;
  // The hook is given the deck's bytes and may change them. This one only copies them and returns
  // true to go on, so the plan must hold the same bytes that were written.
  const PreflightOutcome out =
      RunPreflight(QStringLiteral("/bin/true"), QString(), [&](const QString&, QByteArray& b) {
        seen = b;
        return true;
      }).check();
  ASSERT_TRUE(out.ready) << out.refusal.toStdString();
  EXPECT_EQ(seen, deck("wd/"));
  EXPECT_EQ(out.plan.deckBytes, deck("wd/"));
  EXPECT_EQ(out.plan.program, QStringLiteral("/bin/true"));
  EXPECT_EQ(out.plan.workingDir, QStringLiteral("wd/"));
  EXPECT_EQ(out.plan.deck.mode, 3);
  EXPECT_EQ(out.logFile.value_or(QString()), QStringLiteral("wd/run.log"));
  // Checked first because the next lines index both spectra, which keep the order of the element
  // lines: HX, then SI.
  ASSERT_EQ(out.plan.spectra.size(), 2u);
  EXPECT_EQ(out.plan.spectra[0]->name(), QStringLiteral("HX"));
  EXPECT_EQ(out.plan.spectra[1]->count(), 1024);
  // Both old files must be gone once the deck is ready, so that a leftover 101 cannot be taken for
  // the progress of the new run.
  EXPECT_FALSE(QFileInfo::exists(s.file("PROGRESS.ERD")));
  EXPECT_FALSE(QFileInfo::exists(s.file("SURFENER.ERD")));
}

TEST(RunPreflight, SpectraQuestionsComeFirstAndMayRewriteOrStop) {
  ScratchDir s;
  writeExperiment(s);
  ASSERT_TRUE(QFile::remove(s.file("SCOEF.95A")));  // a later check's fault
  // Stopped at a question: no refusal to show, nothing removed.
  ASSERT_TRUE(writeTextFile(s.file("PROGRESS.ERD"), " 101\n"));
  // The hook returns false, which ends the check at once, although a stopping table is missing
  // too.
  const PreflightOutcome stopped =
      RunPreflight(QStringLiteral("/bin/true"), QString(), [](const QString&, QByteArray&) {
        return false;
      }).check();
  EXPECT_FALSE(stopped.ready);
  // An empty refusal with ready false means the user stopped it, and the caller has no message to
  // show.
  EXPECT_TRUE(stopped.refusal.isEmpty());
  EXPECT_FALSE(stopped.logFile.has_value());
  EXPECT_TRUE(QFileInfo::exists(s.file("PROGRESS.ERD")));
  // The bytes the hook gives back are the deck the later checks read.
  const PreflightOutcome rewritten =
      RunPreflight(QStringLiteral("/bin/true"), QString(), [](const QString&, QByteArray& b) {
        // The new folder does not exist. Its refusal comes before that of the missing table, which
        // proves that the changed bytes were read and not the file on disk.
        b = deck("elsewhere/");
        return true;
      }).check();
  EXPECT_EQ(rewritten.refusal.toStdString(),
            "The working directory elsewhere/ named in Ombrel.exp does not exist.\n"
            "The conversion is not started.");
  // The log name is given although the run is refused, and it follows the rewritten deck.
  EXPECT_EQ(rewritten.logFile.value_or(QString()), QStringLiteral("elsewhere/run.log"));
}
