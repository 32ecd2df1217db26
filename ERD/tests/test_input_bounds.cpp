// Bounded input: lines beyond the cap and decks that do not end fail at once
// with a message; FIFOs and devices are refused before they are opened; a
// negative count is refused with its file and line.
#include <gtest/gtest.h>

#include "scratch_dir.h"
#include "tarvex_child.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "channelfile.h"
#include "deck.h"
#include "simulator.h"
#include "state.h"
#include "stopping.h"
#include "textio.h"

namespace erd {
namespace {

// Binary mode keeps the bytes as they are, so line ends compare exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One record per channel from 1, so record number, line number and channel agree. The count is k %
// 9, from 0 to 8: record 3 reads "3 3" and record 7 reads "7 7", the texts that the channel file
// test searches for and damages.
std::string spectrum() {
  std::string text;
  for (int k = 1; k <= kChannels; ++k)
    text += std::to_string(k) + " " + std::to_string(k % 9) + "\n";
  return text;
}

TEST(FreeReaderBounds, LineCapAndInputCap) {
  {
    std::istringstream in("1 2\n" + std::string(kMaxLineLength, '7') + "\n" +
                          std::string(kMaxLineLength + 1, '7') + "\n3\n");
    FreeReader rd(in);
    int v = 0;
    rd.beginRecord();
    EXPECT_EQ(rd.readInt(v), FreeReader::Status::Ok);
    std::string line;
    // The width of 5000 is above the cap, so the size checked below comes from the line itself and
    // not from the width asked for.
    EXPECT_EQ(rd.readLine(line, 5000), FreeReader::Status::Ok);  // exactly at the cap
    EXPECT_EQ(line.size(), kMaxLineLength);
    rd.beginRecord();
    EXPECT_EQ(rd.readInt(v), FreeReader::Status::TooLong);
    EXPECT_EQ(rd.limitMet(), FreeReader::Limit::Line);
    EXPECT_EQ(rd.lineNumber(), 3);
    rd.beginRecord();
    EXPECT_EQ(rd.readInt(v), FreeReader::Status::TooLong);  // and so on
  }
  {
    // Every line here is short, so only the total can stop the reader. It skips blank lines in
    // search of a number and meets the 200-byte limit before the 5, which follows 300 newlines; v
    // keeps its 0.
    std::istringstream in(std::string(300, '\n') + "5\n");
    FreeReader rd(in);
    rd.setMaxBytes(200);
    int v = 0;
    rd.beginRecord();
    EXPECT_EQ(rd.readInt(v), FreeReader::Status::TooLong);
    EXPECT_EQ(rd.limitMet(), FreeReader::Limit::Input);
    EXPECT_EQ(v, 0);
  }
}

TEST(FreeReaderBounds, SimulatorSampleLinesAreCapped) {
  std::istringstream in("element SI 28\n# " + std::string(5000, 'x') + "\nsubstrate 1\n");
  sim::Sample sample;
  std::string error;
  EXPECT_FALSE(sim::parseSample(in, sample, error));
  EXPECT_EQ(error, "line 2: longer than 4096 characters");
}

class BoundedFiles : public ::testing::Test {
 protected:
  std::string dir = erd_test::scratchDir();
  std::unique_ptr<State> s = std::make_unique<State>();
  std::ostringstream log;
  void SetUp() override { s->io.log = &log; }
  // Removing the folder deletes a symbolic link itself, not the device it points at.
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
};

TEST_F(BoundedFiles, ChannelFileWithNegativeCountOrOverlongLineEndsTheRun) {
  std::string negative = spectrum();
  // The leading newline ties the match to the start of a line, and the 5 replaced characters are
  // both newlines and "7 7".
  negative.replace(negative.find("\n7 7\n"), 5, "\n7 -5\n");
  std::ofstream(dir + "neg.spe", std::ios::binary) << negative;
  std::string longLine = spectrum();
  longLine.insert(longLine.find("\n3 3\n") + 1, std::string(100000, ' '));
  std::ofstream(dir + "long.spe", std::ios::binary) << longLine;
  struct Case {
    const char* file;
    ChannelStatus status;
    std::string diagnostic;
  } cases[] = {
      {"neg.spe", ChannelStatus::Negative,
       "tarvex: negative count -5 in record 7 (line 7) of file " + dir + "neg.spe"},
      {"long.spe", ChannelStatus::TooLong,
       "tarvex: line longer than 4096 characters in record 3 (line 3) of file " + dir + "long.spe"},
  };
  for (const Case& c : cases) {
    // The cases share one state; without the reset the second could pass on what the first left
    // behind.
    s->outcome = RunOutcome{};
    // Reading only returns a status; it is the commit that turns it into an aborted run with a
    // diagnostic.
    const ChannelFile f = readChannelFile(dir, c.file);
    EXPECT_EQ(f.status, c.status) << c.file;
    EXPECT_EQ(f.log, "") << c.file;
    EXPECT_EQ(commitChannelRead(*s, f), 0) << c.file;
    EXPECT_EQ(s->outcome.end, RunEnd::Aborted) << c.file;
    EXPECT_EQ(s->outcome.diagnostic, c.diagnostic);
  }
}

TEST_F(BoundedFiles, FifoAndDeviceAreNoChannelFiles) {
  ASSERT_EQ(mkfifo((dir + "fifo.spe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "zero.spe").c_str()), 0);
  for (const std::string name : {"fifo.spe", "zero.spe"}) {
    const ChannelFile f = readChannelFile(dir, name);  // returns: nothing is opened
    EXPECT_EQ(f.status, ChannelStatus::NotRegular);
    const std::string full = dir + name;
    // The path is padded with blanks to 1024 characters. It must not be longer than that, as the
    // unsigned difference would wrap round.
    EXPECT_EQ(f.log, " FILE \n " + full + std::string(1024 - full.size(), ' ') +
                         "\n  IS NOT A REGULAR FILE\n");
  }
}

TEST_F(BoundedFiles, CoefficientTableMustBeARegularFileOfShortLines) {
  const std::string data = std::string(OMBREL_SHARED_DATA) + "/";
  ASSERT_EQ(mkfifo((dir + "SCOEF.95A").c_str(), 0644), 0);
  s->io.coefDir = dir;
  std::string diag;
  EXPECT_FALSE(loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag));
  EXPECT_EQ(diag, "stopping coefficient file " + dir + "SCOEF.95A is not a regular file");

  // The FIFO has to go first: opening it for writing below would wait for a reader.
  std::remove((dir + "SCOEF.95A").c_str());
  std::string a = readFile(data + "SCOEF.95A");
  a.insert(a.find('\n', a.find('\n') + 1) + 1, std::string(5000, '1'));
  std::ofstream(dir + "SCOEF.95A", std::ios::binary) << a;
  EXPECT_FALSE(loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag));
  EXPECT_EQ(diag, "line 3 of " + dir + "SCOEF.95A is longer than 4096 characters");
}

// With --csv or a stopping option too, which read the deck whole before the
// run (to quote it in the results tables, to read the stopping of its ions):
// the limit holds while they read.
TEST_F(BoundedFiles, DeckFromAStreamThatDoesNotEndFails) {
  const std::string data = std::string(OMBREL_SHARED_DATA) + "/";
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"})
    std::ofstream(dir + f, std::ios::binary) << readFile(data + f);
  // Blank lines without end, after the header records.
  std::ofstream(dir + "blanks", std::ios::binary) << dir << "\nrun.log\nsample\n"
                                                  << std::string(kMaxDeckBytes, '\n');
  const std::vector<std::vector<std::string>> options = {{}, {"--csv"}, {"--nuclear"}};
  for (const std::vector<std::string>& option : options) {
    SCOPED_TRACE(option.empty() ? "no option" : option[0]);
    // A device of endless NULs: one line without end.
    std::string err;
    EXPECT_EQ(erd_test::runTarvexIn(dir, "/dev/zero", &err, 20, option), 2);
    EXPECT_EQ(err,
              "tarvex: input deck record 1 (working directory): line 1 is longer than 4096 "
              "characters\n");
    EXPECT_EQ(erd_test::runTarvexIn(dir, dir + "blanks", &err, 20, option), 2);
    EXPECT_EQ(err,
              "tarvex: input deck record 4 (beam and conversion), item 1 (proj): the deck is "
              "longer than 1048576 characters\n");
    // Still 0 after both failed runs, not the 101 of a complete one.
    EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " 0\n");
  }
}

}  // namespace
}  // namespace erd
