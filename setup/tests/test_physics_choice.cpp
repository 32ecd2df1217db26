// The experiment's physics choice: its file ombrel.physics (written, read
// back, refused line by line), the options it gives the engine, and a chosen
// stopping table read by the engine's own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ParameterFiles.h"
#include "PhysicsChoice.h"
#include "Prompt.h"
#include "StoppingTableCheck.h"
#include "model_fixtures.h"

namespace {

// Follows a physics choice, a stopping table path plus a nuclear flag, through its uses: engine
// options, the text of ombrel.physics and its parsing, the file on disk, the check of the chosen
// table, and the save beside the deck. The helper builds the choices that the tests compare. Tests
// that touch the disk work in a temporary folder of their own, and several run in steps where each
// step replaces the file left by the one before.
PhysicsChoice choiceOf(const QString& table, bool nuclear) {
  PhysicsChoice c;
  c.stoppingTable = table;
  c.nuclear = nuclear;
  return c;
}

// Puts raw bytes on disk, so a test can create files that writePhysicsFile would not produce.
// Truncating drops earlier content, and a short write counts as failure, so the callers'
// ASSERT_TRUE stops the test before it reads a half-written file.
bool writeBytes(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The header of a stopping table as the engine reads it; no data is needed
// to read a header.
const QByteArray kTableHeader =
    "# a small table\n"
    "type=electronic\nsource=Test stopping 1.0\nz1-min=1\nz1-max=3\nz2-min=1\nz2-max=3\n"
    "sto-unit=eV/(1e15 atoms/cm2)\nx-unit=keV/u\nformat=ascii\nx-scale=log10\n"
    "x-min=1\nx-max=1000\nx-points=4\n\n";

TEST(PhysicsChoice, EngineArguments) {
  struct Case {
    const char* name;
    PhysicsChoice choice;
    // One list entry is one argument: the path "t b.gsto" stays whole despite its blank, without
    // quotes. The default choice gives an empty list, so the engine gets no option at all.
    QStringList arguments;
  } cases[] = {
      {"default", choiceOf("", false), {}},
      {"table", choiceOf("/data/SRIM2013.gsto", false), {"--stopping", "/data/SRIM2013.gsto"}},
      {"nuclear", choiceOf("", true), {"--nuclear"}},
      {"both", choiceOf("t b.gsto", true), {"--stopping", "t b.gsto", "--nuclear"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.choice.engineArguments(), c.arguments) << c.name;
}

TEST(PhysicsChoice, FileTextAndItsReading) {
  EXPECT_EQ(physicsFileText(choiceOf("/data/SRIM2013.gsto", true)),
            QByteArray("# Ombrel physics of the experiment\n"
                       "stopping-table=/data/SRIM2013.gsto\n"
                       "nuclear-stopping=on\n"));
  // The default choice still writes both keys, with an empty table path and "off", so the file
  // states the choice outright.
  EXPECT_EQ(physicsFileText(PhysicsChoice{}), QByteArray("# Ombrel physics of the experiment\n"
                                                         "stopping-table=\n"
                                                         "nuclear-stopping=off\n"));
  struct Case {
    const char* name;
    QByteArray text;
    bool ok;
    PhysicsChoice choice;
    QString error;
  } cases[] = {
      {"as written", physicsFileText(choiceOf("/t/\u00e9.gsto", true)), true,
       choiceOf("/t/\u00e9.gsto", true), ""},
      {"empty file", "", true, PhysicsChoice{}, ""},
      {"blanks, comments, CRLF", "  # note\r\n\r\n nuclear-stopping = on \r\n", true,
       choiceOf("", true), ""},
      {"the last of a key counts", "nuclear-stopping=on\nnuclear-stopping=off\n", true,
       choiceOf("", false), ""},
      {"no key=value", "stopping-table=a\nnuclear\n", false, PhysicsChoice{},
       "line 2 of ombrel.physics is no key=value line"},
      {"unknown key", "\nstopping=SRIM2013.gsto\n", false, PhysicsChoice{},
       "line 2 of ombrel.physics has the unknown key \"stopping\""},
      {"nuclear neither on nor off", "nuclear-stopping=yes\n", false, PhysicsChoice{},
       "line 1 of ombrel.physics gives nuclear-stopping=yes: it may be on or off"},
  };
  for (const Case& c : cases) {
    PhysicsChoice got = choiceOf("untouched", true);
    QString error;
    EXPECT_EQ(parsePhysicsText(c.text, "ombrel.physics", got, &error), c.ok) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_TRUE(got == (c.ok ? c.choice : choiceOf("untouched", true))) << c.name;
  }
}

TEST(PhysicsChoice, FileOnDisk) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath("ombrel.physics");
  // Not the default on purpose: an absent file has to reset the value, not merely leave it as it
  // was.
  PhysicsChoice got = choiceOf("x", true);
  QString error;
  // No file: an experiment of before the choice, the default.
  EXPECT_EQ(readPhysicsFile(name, got, &error), PhysicsFileStatus::Absent);
  EXPECT_TRUE(got == PhysicsChoice{});

  ASSERT_TRUE(writePhysicsFile(name, choiceOf("/data/SRIM96.gsto", true)));
  EXPECT_EQ(readPhysicsFile(name, got, &error), PhysicsFileStatus::Read);
  EXPECT_TRUE(got == choiceOf("/data/SRIM96.gsto", true));

  // The parser's message carries the name it is given, here the full path, so the user can find
  // the file.
  ASSERT_TRUE(writeBytes(name, "nuclear-stopping=maybe\n"));
  EXPECT_EQ(readPhysicsFile(name, got, &error), PhysicsFileStatus::Refused);
  EXPECT_EQ(error, "line 1 of " + name + " gives nuclear-stopping=maybe: it may be on or off");

  // All '#' makes the content a single comment line that would parse, so the refusal can come from
  // the length alone: 70000 bytes against a limit of 65536.
  ASSERT_TRUE(writeBytes(name, QByteArray(70000, '#')));
  EXPECT_EQ(readPhysicsFile(name, got, &error), PhysicsFileStatus::Refused);
  EXPECT_EQ(error, name + " is longer than 65536 bytes");

  // The file has to go first, since mkdir fails while its name is taken. A folder under that name
  // is refused rather than treated as absent, so it does not pass silently for the default choice,
  // and writing to it fails too.
  ASSERT_TRUE(QFile::remove(name));
  ASSERT_TRUE(QDir(dir.path()).mkdir("ombrel.physics"));
  EXPECT_EQ(readPhysicsFile(name, got, &error), PhysicsFileStatus::Refused);
  EXPECT_EQ(error, name + " is not a regular file");
  EXPECT_FALSE(writePhysicsFile(name, PhysicsChoice{}));
}

TEST(StoppingTableCheck, TheEngineReaderDecides) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = dir.filePath("good.gsto");
  const QString notTable = dir.filePath("notes.txt");
  const QString nuclearTable = dir.filePath("nuclear.gsto");
  const QString missing = dir.filePath("missing.gsto");
  ASSERT_TRUE(writeBytes(good, kTableHeader));
  ASSERT_TRUE(writeBytes(notTable, "Stopping powers\nfrom somewhere\n"));
  // Differs from the good table in the type line alone, so the refusal must come from that value.
  // The replacement works on a copy because kTableHeader is shared and const.
  ASSERT_TRUE(writeBytes(nuclearTable,
                         QByteArray(kTableHeader).replace("type=electronic", "type=nuclear")));
  struct Case {
    const char* name;
    QString path;
    QString refusal;
  } cases[] = {
      {"coefficients", "", ""},
      {"table", good, ""},
      {"missing", missing,
       "The stopping table cannot be used: cannot open stopping table " + missing + "."},
      {"folder", dir.path(),
       "The stopping table cannot be used: stopping table " + dir.path() +
           " is not a regular file."},
      {"no table", notTable,
       "The stopping table cannot be used: line 1 of stopping table " + notTable +
           " is no key=value line of a GSTO header: not a "
           "stopping table."},
      {"unsupported", nuclearTable,
       "The stopping table cannot be used: stopping table " + nuclearTable +
           ": type=nuclear is not supported."},
  };
  // An empty refusal means the choice can be used. The empty path passes without any file, since
  // it selects the built-in coefficients. Both sides become std::string so that a failing
  // comparison prints readable text.
  for (const Case& c : cases)
    EXPECT_EQ(physicsRefusal(choiceOf(c.path, false)).toStdString(), c.refusal.toStdString())
        << c.name;

  const StoppingTableHeader h = readStoppingTableHeader(good);
  EXPECT_TRUE(h.ok);
  EXPECT_EQ(h.source, "Test stopping 1.0");

  // The provenance lines are the engine log's.
  EXPECT_EQ(physicsNote(PhysicsChoice{}),
            QStringList({"electronic stopping: SRIM-95 coefficients", "nuclear stopping: off"}));
  // The source in the note is read from the table's own header, its "source=" line, and not
  // derived from the file name.
  EXPECT_EQ(physicsNote(choiceOf(good, true)),
            QStringList({"electronic stopping: table " + good + ", source=Test stopping 1.0",
                         "nuclear stopping: on (universal potential)"}));
  // A table that cannot be read still gets its line in the note, with the reason standing where
  // the source would be.
  EXPECT_EQ(physicsNote(choiceOf(missing, false)).value(0),
            "electronic stopping: table " + missing +
                ", source=(not readable: cannot open stopping table " + missing + ")");
}

// The choice is saved with the deck and the parameter table, and copied with
// them into a run's working directory.
TEST(PhysicsChoice, SavedBesideTheParameterFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  const AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel model = fixtures::exampleModel(atoms);
  // Both fields differ from the default, so a save that ignored the model's choice would be caught
  // by the comparison below.
  model.physics = choiceOf("/data/SRIM2013.gsto", true);
  // No path is passed for the physics file: it lands in the folder of the parameter table, under
  // its fixed name.
  ASSERT_TRUE(saveExperiment(model, dir.filePath("Ombrel.exp"), dir.filePath("ombrel.par")));
  EXPECT_TRUE(fake.calls.isEmpty());
  EXPECT_EQ(fixtures::readFile(dir.filePath("ombrel.physics")), physicsFileText(model.physics));

  ASSERT_TRUE(QDir(dir.path()).mkdir("wd"));
  ASSERT_TRUE(saveParameterFiles(model, dir.filePath("wd"), "deck\n"));
  EXPECT_EQ(fixtures::readFile(dir.filePath("wd/ombrel.physics")), physicsFileText(model.physics));
  // A physics file that cannot be written is named.
  ASSERT_TRUE(QDir(dir.path()).mkpath("wd2/ombrel.physics"));
  // The mkpath above made wd2 and, inside it, a folder holding the physics file's name. The deck
  // and the table can therefore be written, and the physics file is the one that fails.
  QString failed;
  EXPECT_FALSE(saveParameterFiles(model, dir.filePath("wd2"), "deck\n", &failed));
  EXPECT_EQ(failed, dir.filePath("wd2") + "/ombrel.physics");
}

}  // namespace
