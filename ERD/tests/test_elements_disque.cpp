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

#include "disque.h"
#include "elements.h"
#include "state.h"

namespace erd {
namespace {

// Checks the element symbol lookup izelem, the naming of profile files, and disque, which reads a
// channel file when its fourth argument is 1 and writes one when it is 2. izelem and disque work
// directly on a State: the folder and depth step come from its dsk part, records go to the stream
// behind io.log, and a malformed file ends the run through outcome. disque reports through isuc, 1
// for success and 0 for failure, and fills the caller's array in place. Tests therefore set isuc
// to -1 or 7 before their first call, so that a result never assigned would show.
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
  // Both characters and their case must match, and one-letter symbols need their X: "OX" gives 8,
  // while "Si", "H ", "S" and "SI " give 0.
  const Case cases[] = {{"SI", 14}, {"HX", 1},  {"UX", 92}, {"HE", 2},  {"CX", 6},
                        {"OX", 8},  {"CL", 17}, {"FE", 26}, {"WX", 74}, {"PA", 91},
                        {"Si", 0},  {"H ", 0},  {"XX", 0},  {"S", 0},   {"SI ", 0}};
  for (const Case& c : cases) {
    // A new log for each symbol, so the comparison below sees the record of this lookup alone.
    Logged t;
    EXPECT_EQ(izelem(*t.s, c.sym), c.z) << c.sym;
    // A known symbol must log nothing; an unknown one is quoted as given, with its blanks, as in
    // "H " before the newline.
    EXPECT_EQ(t.log.str(), c.z ? "" : std::string(" Element unknown: ") + c.sym + "\n") << c.sym;
  }
  for (int z = 1; z <= 92; ++z) {
    Logged t;
    EXPECT_EQ(izelem(*t.s, atom[static_cast<std::size_t>(z)]), z);
  }
}

TEST(ProfileNames, PrefixBaseAndExtension) {
  // The last four characters, counted after trailing blanks are dropped, make way for ".PRO",
  // whatever they are: "si.dat" leaves "si", and "abc" leaves nothing but prefix and extension.
  EXPECT_EQ(profileName('0', "si.dat"), "0si.PRO");
  EXPECT_EQ(profileName('2', "si.dat"), "2si.PRO");
  EXPECT_EQ(profileName('1', "SI.SPE   "), "1SI.PRO");
  EXPECT_EQ(profileName('P', "run 3/O.SPE"), "Prun 3/O.PRO");
  EXPECT_EQ(profileName('0', "abc"), "0.PRO");
}

TEST(ProfileNames, WorkingDirectoryIsPrefixedWithoutSeparator) {
  auto s = std::make_unique<State>();
  // The directory is joined to the name as it stands once its trailing blanks are gone, so the
  // closing slash has to be part of wdir.
  s->dsk.wdir = "/data/run7/  ";
  EXPECT_EQ(channelFilePath(*s, "SI.SPE  "), "/data/run7/SI.SPE");
  s->dsk.wdir = "/data/run7";
  EXPECT_EQ(channelFilePath(*s, "SI.SPE"), "/data/run7SI.SPE");
}

class ChannelFiles : public ::testing::Test {
 protected:
  std::string dir;
  // The test framework builds a new fixture for each test, so the log starts empty, but it gathers
  // the records of all calls made within one test.
  Logged t;
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/erd_disque_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    t.s->dsk.wdir = dir + "   ";  // trailing blanks are dropped
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir + name, std::ios::binary) << text;
  }
  static std::string spectrum(int lines, const char* eol = "\n") {
    std::string text;
    for (int k = 1; k <= lines; ++k) text += std::to_string(k) + " " + std::to_string(3 * k) + eol;
    return text;
  }
};

TEST_F(ChannelFiles, SpectrumOfAtLeast1024LinesIsRead) {
  // Lines after the 1024th are ignored, and "\r\n" line ends and blanks after the name are
  // accepted.
  writeFile("a.spe", spectrum(1030, "\r\n"));
  Arr1<int, kChannels> v{};
  int isuc = -1;
  disque(*t.s, "a.spe  ", v, 1, isuc, 0);
  EXPECT_EQ(isuc, 1);
  EXPECT_EQ(v[1], 3);
  EXPECT_EQ(v[1024], 3072);
  EXPECT_EQ(t.log.str(), "");
}

TEST_F(ChannelFiles, NameDifferingOnlyInCaseIsFound) {
  // The deck writer upper-cases spectrum names; the files may be lower case.
  writeFile("si.spe", spectrum(1024));
  Arr1<int, kChannels> v{};
  int isuc = -1;
  disque(*t.s, "SI.SPE", v, 1, isuc, 0);
  EXPECT_EQ(isuc, 1);
  EXPECT_EQ(v[1024], 3072);
  // Checked before the next call, because that call fails and would put its own records in the
  // same log.
  EXPECT_EQ(t.log.str(), "");

  // A file of that name with other letters is still missing.
  disque(*t.s, "SI.SPX", v, 1, isuc, 0);
  EXPECT_EQ(isuc, 0);
}

TEST_F(ChannelFiles, ShortFileIsIncompleteAndKeepsWhatWasRead) {
  writeFile("b.spe", spectrum(1023));
  Arr1<int, kChannels> v{};
  v[1024] = 7;
  int isuc = -1;
  disque(*t.s, "b.spe", v, 1, isuc, 0);
  EXPECT_EQ(isuc, 0);
  EXPECT_EQ(v[1023], 3069);
  EXPECT_EQ(v[1024], 7);
  // The path is padded to 1024 characters; the 5 is the length of "b.spe" and must follow the name
  // if that changes.
  const std::string padded = dir + "b.spe" + std::string(1024 - dir.size() - 5, ' ');
  EXPECT_EQ(t.log.str(), " FILE \n " + padded + "\n  IS INCOMPLETE OR EMPTY\n");
}

TEST_F(ChannelFiles, MissingFileLogsBothRecords) {
  Arr1<int, kChannels> v{};
  int isuc = -1;
  disque(*t.s, "MONITOR.SPE", v, 1, isuc, 0);
  EXPECT_EQ(isuc, 0);
  // Here 11 is the length of "MONITOR.SPE". The same name fills half of the 22-character field in
  // the second record.
  const std::string padded = dir + "MONITOR.SPE" + std::string(1024 - dir.size() - 11, ' ');
  EXPECT_EQ(t.log.str(), " FILE \n " + padded +
                             "\n  DOES NOT EXIST\n"
                             "\n"
                             "          FILE MONITOR.SPE            DOES NOT EXIST\n");
}

TEST_F(ChannelFiles, LongNameShowsItsFirst22Characters) {
  Arr1<int, kChannels> v{};
  int isuc = -1;
  disque(*t.s, "abcdefghijklmnopqrstuvwxyz.spe", v, 1, isuc, 0);
  const std::string log = t.log.str();
  // The cut falls after "v", the 22nd letter. The test searches the log instead of comparing it
  // whole, since the record with the full path comes first.
  EXPECT_NE(log.find("\n          FILE abcdefghijklmnopqrstuv DOES NOT EXIST\n"),
            std::string::npos);
}

TEST_F(ChannelFiles, ProfileIsWrittenWithDepthColumnAndReadBack) {
  // disque takes the depth step from the State, so it has to be set before the write: channel k is
  // written at (k - 6) * 10, from -50 for channel 1 to 10180 for channel 1024.
  t.s->dsk.dstep = 10.0;
  Arr1<int, kChannels> v{};
  // Every seventh channel holds 10000 and the others their own number, so lost, shifted or
  // shortened values would show.
  for (int k = 1; k <= kChannels; ++k) v[static_cast<std::size_t>(k)] = k % 7 == 0 ? 10000 : k;
  int isuc = -1;
  disque(*t.s, "0si.PRO", v, 2, isuc, 1);
  EXPECT_EQ(isuc, 1);
  std::ifstream in(dir + "0si.PRO", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::string head =
      " -50. 1\n -40. 2\n -30. 3\n -20. 4\n -10. 5\n  0. 6\n  10. 10000\n  20. 8\n  30. 9\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail = "  10170. 1023\n  10180. 1024\n";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  Arr1<int, kChannels> back{};
  // Reading gives back the counts and drops the depth column, so a written profile can be read
  // like a spectrum.
  disque(*t.s, "0si.PRO", back, 1, isuc, 0);
  EXPECT_EQ(isuc, 1);
  EXPECT_EQ(back, v);
}

TEST_F(ChannelFiles, MalformedCountAbortsTheRun) {
  std::string text = spectrum(1024);
  text.replace(text.find("\n5 15\n"), 6, "\n5 1.5\n");
  writeFile("c.spe", text);
  Arr1<int, kChannels> v{};
  int isuc = -1;
  disque(*t.s, "c.spe", v, 1, isuc, 0);
  // The caller sees the same 0 as for a missing or short file; the end of the run and its cause
  // stand in outcome.
  EXPECT_EQ(isuc, 0);
  EXPECT_EQ(t.s->outcome.end, RunEnd::Aborted);
  EXPECT_EQ(t.s->outcome.diagnostic, "tarvex: malformed number in record 5 (line 5) of file " +
                                         channelFilePath(*t.s, "c.spe"));
}

// A name that leaves a folder (an empty name, or the name of a subfolder) is
// a file that does not exist.
TEST(ChannelFileNames, FolderIsReportedAsMissingFile) {
  const std::string dir = erd_test::scratchDir();
  ASSERT_EQ(mkdir((dir + "SUB").c_str(), 0755), 0);
  for (const std::string name : {"", "SUB"}) {
    // Each name gets its own State and log, so the records of the first cannot mix with those of
    // the second.
    auto s = std::make_unique<erd::State>();
    std::ostringstream log;
    s->io.log = &log;
    s->dsk.wdir = dir;
    erd::Arr1<int, erd::kChannels> v{};
    int isuc = 7;
    erd::disque(*s, name, v, 1, isuc, 0);
    EXPECT_EQ(isuc, 0) << name;
    // For the empty name the path is the folder alone, and the name field of the second record
    // holds 22 blanks.
    const std::string full = dir + name;
    const std::string expected = " FILE \n " + full + std::string(1024 - full.size(), ' ') +
                                 "\n  DOES NOT EXIST\n\n          FILE " + name +
                                 std::string(22 - name.size(), ' ') + " DOES NOT EXIST\n";
    EXPECT_EQ(log.str(), expected) << name;
  }
}

}  // namespace
}  // namespace erd
