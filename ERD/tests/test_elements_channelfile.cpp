// Element table and channel files (spectra read, profiles written and read).
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "channelfile.h"
#include "elements.h"
#include "state.h"

namespace erd {
namespace {

// Checks the element symbol lookup, the naming of profile files, and the reading and writing of
// files with 1024 channel values. readChannelFile and writeProfileFile take no State: they hand
// back a status or success flag, the abort text and, for a reading, the values and log records.
// commitChannelRead and commitFileWrite then carry such a result into a State, so the tests can
// examine the result and its effect on a run separately. Logged joins a State to a string stream
// that catches its log, and the ChannelFiles tests each work in a new temporary folder.
struct Logged {
  std::unique_ptr<State> s = std::make_unique<State>();
  std::ostringstream log;
  // The State keeps the address of this object's own stream, so the two must live together and the
  // object must stay where it was built.
  Logged() { s->io.log = &log; }
};

TEST(ElementTable, SymbolsGiveAtomicNumbersExactly) {
  struct Case {
    const char* sym;
    int z;
  };
  // The match is on both characters and on case: "SI" gives 14, while "Si", "S" and "SI " give 0.
  // One-letter symbols are found only with their X, so "H " gives 0 and "HX" gives 1.
  const Case cases[] = {{"SI", 14}, {"HX", 1},  {"UX", 92}, {"HE", 2},  {"CX", 6},
                        {"OX", 8},  {"CL", 17}, {"FE", 26}, {"WX", 74}, {"PA", 91},
                        {"Si", 0},  {"H ", 0},  {"XX", 0},  {"S", 0},   {"SI ", 0}};
  for (const Case& c : cases) EXPECT_EQ(atomicNumber(c.sym), c.z) << c.sym;
  // Each table entry must lead back to its own index; a symbol standing twice in the table would
  // fail here for one of its two numbers.
  for (int z = 1; z <= 92; ++z) EXPECT_EQ(atomicNumber(atom[static_cast<std::size_t>(z)]), z);
  EXPECT_EQ(unknownElementRecord("Si"), " Element unknown: Si\n");
  EXPECT_EQ(unknownElementRecord("H "), " Element unknown: H \n");
}

TEST(ProfileNames, PrefixBaseAndExtension) {
  // Trailing blanks go first, then the last four characters make way for ".PRO": "SI.SPE   "
  // becomes "SI.SPE", then "SI", then "1SI.PRO". The cut is by count, so "abc" leaves nothing
  // between prefix and extension. The prefix goes before the whole name, folder included.
  EXPECT_EQ(profileName('0', "si.dat"), "0si.PRO");
  EXPECT_EQ(profileName('2', "si.dat"), "2si.PRO");
  EXPECT_EQ(profileName('1', "SI.SPE   "), "1SI.PRO");
  EXPECT_EQ(profileName('P', "run 3/O.SPE"), "Prun 3/O.PRO");
  EXPECT_EQ(profileName('0', "abc"), "0.PRO");
}

TEST(ProfileNames, WorkingDirectoryIsPrefixedWithoutSeparator) {
  // Both parts lose their trailing blanks and are then simply joined, so a working directory has
  // to bring its own closing slash; without it the folder and file names run together.
  EXPECT_EQ(channelFilePath("/data/run7/  ", "SI.SPE  "), "/data/run7/SI.SPE");
  EXPECT_EQ(channelFilePath("/data/run7", "SI.SPE"), "/data/run7SI.SPE");
}

class ChannelFiles : public ::testing::Test {
 protected:
  std::string dir;
  std::string wdir;  // as the deck gives it: trailing blanks are dropped
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so the template must be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/erd_channelfile_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    wdir = dir + "   ";
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
  void writeFile(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends as given, so a test's "\r\n" reaches the reader unchanged.
    std::ofstream(dir + name, std::ios::binary) << text;
  }
  // The first log record of a file that cannot be read: its path padded to
  // 1024 characters between "FILE" and what is wrong.
  std::string fileRecord(const std::string& name, const std::string& what) {
    // The padding count is unsigned, so the full path must not exceed 1024 characters.
    const std::string full = dir + name;
    return " FILE \n " + full + std::string(1024 - full.size(), ' ') + "\n  " + what + "\n";
  }
  static std::string spectrum(int lines, const char* eol = "\n") {
    std::string text;
    // Line k holds k and 3k, so a channel read from the wrong line shows at once: channel 5 must
    // be 15 and channel 1024 must be 3072.
    for (int k = 1; k <= lines; ++k) text += std::to_string(k) + " " + std::to_string(3 * k) + eol;
    return text;
  }
};

TEST_F(ChannelFiles, SpectrumOfAtLeast1024LinesIsRead) {
  // Six lines more than the channels need, and carriage returns at the line ends: neither may
  // change the status or leave a record.
  writeFile("a.spe", spectrum(1030, "\r\n"));
  const ChannelFile f = readChannelFile(wdir, "a.spe  ");
  EXPECT_EQ(f.status, ChannelStatus::Read);
  EXPECT_EQ(f.values[1], 3);
  EXPECT_EQ(f.values[1024], 3072);
  EXPECT_EQ(f.log, "");
  EXPECT_EQ(f.abort, "");
}

TEST_F(ChannelFiles, NameDifferingOnlyInCaseIsFound) {
  // The deck writer upper-cases spectrum names; the files may be lower case.
  writeFile("si.spe", spectrum(1024));
  const ChannelFile f = readChannelFile(wdir, "SI.SPE");
  EXPECT_EQ(f.status, ChannelStatus::Read);
  EXPECT_EQ(f.values[1024], 3072);
  // A name found only by ignoring case must not leave a "DOES NOT EXIST" record from the first
  // attempt.
  EXPECT_EQ(f.log, "");

  // A file of that name with other letters is still missing.
  EXPECT_EQ(readChannelFile(wdir, "SI.SPX").status, ChannelStatus::Missing);
}

// The values given stay where the file gives none: past the end of a short
// file, and where a record ends ("/") before its count (a profile is read
// over the column it replaces).
TEST_F(ChannelFiles, ValuesNotReadKeepTheirStartingValues) {
  writeFile("b.spe", spectrum(1023));
  Channels start{};
  start[1024] = 7;
  const ChannelFile f = readChannelFile(wdir, "b.spe", start);
  // One line short: the 1023 values read are still delivered (3 * 1023 = 3069), and only channel
  // 1024 keeps its starting 7.
  EXPECT_EQ(f.status, ChannelStatus::Incomplete);
  EXPECT_EQ(f.values[1023], 3069);
  EXPECT_EQ(f.values[1024], 7);
  EXPECT_EQ(f.log, fileRecord("b.spe", "IS INCOMPLETE OR EMPTY"));
  EXPECT_EQ(f.abort, "");

  std::string text = spectrum(1024);
  text.replace(text.find("\n5 15\n"), 6, "\n5 /\n");
  writeFile("n.spe", text);
  start[5] = 99;
  const ChannelFile n = readChannelFile(wdir, "n.spe", start);
  EXPECT_EQ(n.status, ChannelStatus::Read);
  EXPECT_EQ(n.values[4], 12);
  EXPECT_EQ(n.values[5], 99);
  EXPECT_EQ(n.values[6], 18);
}

TEST_F(ChannelFiles, MissingFileGivesBothRecords) {
  const ChannelFile f = readChannelFile(wdir, "MONITOR.SPE");
  EXPECT_EQ(f.status, ChannelStatus::Missing);
  // The second record gives the bare name in a field of 22 characters: the 11 of MONITOR.SPE and
  // 11 blanks, then one blank before the message.
  EXPECT_EQ(f.log, fileRecord("MONITOR.SPE", "DOES NOT EXIST") +
                       "\n"
                       "          FILE MONITOR.SPE            DOES NOT EXIST\n");
  EXPECT_EQ(f.abort, "");
}

TEST_F(ChannelFiles, LongNameShowsItsFirst22Characters) {
  const ChannelFile f = readChannelFile(wdir, "abcdefghijklmnopqrstuvwxyz.spe");
  EXPECT_NE(f.log.find("\n          FILE abcdefghijklmnopqrstuv DOES NOT EXIST\n"),
            std::string::npos);
}

TEST_F(ChannelFiles, ProfileIsWrittenWithDepthColumnAndReadBack) {
  Channels v{};
  // Channels hold their own number except multiples of 7, which hold 10000, so a shift by one line
  // or a cut five-digit value would show.
  for (int k = 1; k <= kChannels; ++k) v[static_cast<std::size_t>(k)] = k % 7 == 0 ? 10000 : k;
  const FileWrite w = writeProfileFile(channelFilePath(wdir, "0si.PRO"), 10.0, v);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.abort, "");
  std::ifstream in(dir + "0si.PRO", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  EXPECT_EQ(text, profileText(10.0, v));
  // The depth of channel k is (k - 6) times the step: with a step of 10, channel 1 lies at -50,
  // channel 6 at 0 and channel 1024 at 10180.
  const std::string head =
      " -50. 1\n -40. 2\n -30. 3\n -20. 4\n -10. 5\n  0. 6\n  10. 10000\n  20. 8\n  30. 9\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail = "  10170. 1023\n  10180. 1024\n";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // The first column now holds depths instead of channel numbers, and the values still come back
  // in place: the reader goes by the order of the lines.
  const ChannelFile back = readChannelFile(wdir, "0si.PRO");
  EXPECT_EQ(back.status, ChannelStatus::Read);
  EXPECT_EQ(back.values, v);
}

TEST_F(ChannelFiles, ProfileThatCannotBeWrittenEndsTheRun) {
  const FileWrite w = writeProfileFile(dir + "no such folder/0si.PRO", 10.0, Channels{});
  EXPECT_FALSE(w.ok);
  // rfind with position 0 can match only at the start, so this tests the prefix of the message.
  EXPECT_EQ(w.abort.rfind("tarvex: ", 0), 0u) << w.abort;
  EXPECT_NE(w.abort.find(dir + "no such folder/"), std::string::npos) << w.abort;

  Logged t;
  EXPECT_EQ(commitFileWrite(*t.s, w), 0);
  EXPECT_EQ(t.s->outcome.end, RunEnd::Aborted);
  EXPECT_EQ(t.s->outcome.diagnostic, w.abort);
  // The State was aborted just above, yet a good write still returns 1: the result speaks of the
  // write, not of the run.
  EXPECT_EQ(commitFileWrite(*t.s, FileWrite{true, ""}), 1);
}

// The run takes a reading's records into its log and the diagnostic as its
// end; a run that has ended logs nothing more.
TEST_F(ChannelFiles, ReadingIsCommittedToTheRun) {
  std::string text = spectrum(1024);
  // A count of 1.5 is not an integer, so the reading is malformed, unlike the record ended by a
  // slash; the message goes to abort and the log stays empty.
  text.replace(text.find("\n5 15\n"), 6, "\n5 1.5\n");
  writeFile("c.spe", text);
  const ChannelFile bad = readChannelFile(wdir, "c.spe");
  EXPECT_EQ(bad.status, ChannelStatus::Malformed);
  EXPECT_EQ(bad.log, "");
  EXPECT_EQ(bad.abort, "tarvex: malformed number in record 5 (line 5) of file " +
                           channelFilePath(wdir, "c.spe"));

  Logged t;
  const ChannelFile missing = readChannelFile(wdir, "gone.spe");
  // The order of the three commits matters: a missing file is logged and the run goes on, the
  // malformed one ends it, and the missing one committed again must add nothing to the log.
  EXPECT_EQ(commitChannelRead(*t.s, missing), 0);
  EXPECT_EQ(t.log.str(), missing.log);
  EXPECT_FALSE(t.s->ended());
  EXPECT_EQ(commitChannelRead(*t.s, bad), 0);
  EXPECT_EQ(t.s->outcome.end, RunEnd::Aborted);
  EXPECT_EQ(t.s->outcome.diagnostic, bad.abort);
  EXPECT_EQ(commitChannelRead(*t.s, missing), 0);
  EXPECT_EQ(t.log.str(), missing.log);

  Logged ok;
  writeFile("d.spe", spectrum(1024));
  EXPECT_EQ(commitChannelRead(*ok.s, readChannelFile(wdir, "d.spe")), 1);
  EXPECT_EQ(ok.log.str(), "");
}

// A name that leaves a folder (an empty name, or the name of a subfolder) is
// a file that does not exist.
TEST(ChannelFileNames, FolderIsReportedAsMissingFile) {
  const std::string dir = erd_test::scratchDir();
  ASSERT_EQ(mkdir((dir + "SUB").c_str(), 0755), 0);
  for (const std::string name : {"", "SUB"}) {
    const ChannelFile f = readChannelFile(dir, name);
    EXPECT_EQ(f.status, ChannelStatus::Missing) << name;
    // With the empty name the path is the folder itself, and the 22-character name field is all
    // blanks.
    const std::string full = dir + name;
    const std::string expected = " FILE \n " + full + std::string(1024 - full.size(), ' ') +
                                 "\n  DOES NOT EXIST\n\n          FILE " + name +
                                 std::string(22 - name.size(), ' ') + " DOES NOT EXIST\n";
    EXPECT_EQ(f.log, expected) << name;
  }
}

}  // namespace
}  // namespace erd
