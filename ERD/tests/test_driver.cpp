// The run driver: deck echo on the log and the screen, the status file, the
// stop paths and the abnormal ends, each run finished as the program's main
// finishes it and writing into a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "driver.h"
#include "runio.h"
#include "state.h"

namespace erd {
namespace {

// Runs the whole driver on small decks in a scratch folder and checks what it leaves behind: log,
// screen, status file, surface energy file, profiles, exit status and error stream. The fixture
// makes the folder, writes flat spectra on request, and its run method builds a State, calls
// tarvex and then finishRun. Tests read the files back only after run has returned. Two kinds of
// ending are kept apart: a stopped run has status 0 and progress -1, an aborted one status 2 and
// progress 0. The last test checks the progress percentage alone, without a folder.
std::string readFile(const std::string& path, bool* exists = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The size test must come first: with a tail longer than s the unsigned subtraction would wrap,
// and compare would throw for a position past the end.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives each test its own folder, so files found there were written by that test. A test that
// calls run more than once reuses the folder, and profiles or a surface energy file from an
// earlier run can still be there.
class DriverRun : public ::testing::Test {
 protected:
  std::string dir;  // scratch folder: status files, screen; wd/ below it
  // Read by run at each call, so a test can point it elsewhere before it starts the driver.
  std::string coefDir = std::string(OMBREL_SHARED_DATA) + "/";

  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/erd_driver_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The closing slash is part of dir, because the file names are appended to it directly.
    dir = std::string(tmpl) + "/";
    ASSERT_EQ(mkdir((dir + "wd").c_str(), 0755), 0);
  }
  // Removes the spectra and all output. It runs even when SetUp fails; if the folder could not be
  // made, dir is empty and the command has no operand.
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  std::string wd() const { return dir + "wd/"; }
  std::string log(const char* name = "run.log") const { return readFile(wd() + name); }
  std::string screen() const { return readFile(dir + "screen"); }
  std::string progress() const { return readFile(dir + "PROGRESS.ERD"); }

  // Writes a flat spectrum of 1024 lines, each with the channel number from 1 and the same count;
  // spectrum("O.SPE", 20) starts with "1 20". A count of 0 gives a file that exists but holds no
  // events.
  void spectrum(const std::string& name, int counts) {
    std::ofstream out(wd() + name, std::ios::binary);
    for (int k = 1; k <= 1024; ++k) out << k << ' ' << counts << '\n';
  }

  // How a run ended: the outcome, the exit status and the error stream.
  struct Ended {
    RunEnd end;
    int status;
    std::string errors;
  };

  // Runs the driver on the deck (its first line, the working directory, is
  // added here) and finishes the run as tarvex's main does.
  Ended run(const std::string& deckBody) {
    // A new State per run means that a second run in the same test inherits nothing in memory.
    auto s = std::make_unique<State>();
    // Opening truncates the file, so screen() shows the latest run only. The stream is local and
    // is flushed when run returns, which is why the screen can be compared only after that.
    std::ofstream scr(dir + "screen", std::ios::binary);
    s->io.screen = &scr;
    s->io.progressPath = dir + "PROGRESS.ERD";
    s->io.surfenerPath = dir + "SURFENER.ERD";
    s->io.coefDir = coefDir;
    std::istringstream deck(wd() + "\n" + deckBody);
    const RunOutcome outcome = tarvex(*s, deck);
    std::ostringstream errors;
    // The error text and the exit status come from this step and not from tarvex, so both calls
    // are needed to see how a run ends.
    const int status = finishRun(*s, outcome, errors);
    return Ended{outcome.end, status, errors.str()};
  }
};

// Stops after the detected elements, so each test must add its own mode record. The blanks after
// "Test sample" must be gone in the echo, and XX is an absorber symbol that no element has.
const char* const kEchoDeck =
    "run.log\n"
    "Test sample  \n"
    "HE 4.0026 2 20 2 0.5 5 5.2 0\n"
    "SI 28.086 14 160 2 XX 0 2.5 -12.3456 0 RBS 100 200 MON.SPE\n"
    "2\n"
    "OX 16 8 30 1 AL 3.5 16 100 0 ERD O.SPE\n"
    "SI 28 14 30 0.5 AL 0 16 100 1.25 RBS 'si data.spe'\n";

// The echo of kEchoDeck up to the detected elements, on the screen.
std::string echoHead(const std::string& wd) {
  return " Tarvex - ERD depth profiling engine\n"
         "\n"
         " Working dir: " +
         wd +
         "\n"
         " Sample description: Test sample\n"
         "\n"
         "          Projectile: HE\n"
         "     Projectile mass:  4.002600 amu\n"
         "        Projectile Z:  2\n"
         "      Incident angle: 20.000000 deg\n"
         "   Projectile Energy:  2.000000 MeV\n"
         "  Conversion E limit:  0.500000 MeV\n"
         "           Step size:  5.000000 ug/cm2    \n"
         "         alpha slope:  5.200000 keV/ch\n"
         "         depth units: ug/cm2    \n"
         "\n";
}

// The echo rounds: mass 28.086 appears as 28.09 and the zero offset -12.3456 as -12.346.
const char* const kMonitorEcho =
    " Monitor:\n"
    " EL Mass(amu) Z angle(deg) ratio Abs dx(ug/cm2    ) Slope(keV/ch) Zero(keV) Arho   Det "
    "ChLow ChHigh SpectrumFile\n"
    " SI   28.09  14  160.00    2.000 XX     0.00        2.500       -12.346   0.000 RBS   100"
    "   200  MON.SPE\n"
    "\n"
    " Detected elements:\n"
    " #  EL Mass(amu) Z angle(deg) ratio Abs dx(ug/cm2    ) Slope(keV/ch) Zero(keV) Arho    "
    "Det SpectrumFile\n";

// The quotes around 'si data.spe' belong to the deck's syntax and are not echoed.
const char* const kElementEcho =
    "  1 OX   16.00   8   30.00    1.000 AL     3.50       16.000       100.000   0.000 ERD  "
    "O.SPE\n"
    "  2 SI   28.00  14   30.00    0.500 AL     0.00       16.000       100.000   1.250 RBS  "
    "si data.spe\n";

// No spectrum is written, so the run gets through the deck and then stops at the monitor file.
// That is an orderly stop, with status 0 and an empty error stream.
TEST_F(DriverRun, EchoToTheCharacterAndStopOnMissingMonitor) {
  {
    const Ended e = run(std::string(kEchoDeck) + "2 AB 0 0\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "");
  }
  // The target name is padded to six characters, so AB is followed by four blanks.
  const std::string modeEcho = " 2 iterations\n TARPRO = AB    \n TOFELE =  0 NSTRATA= 0\n";
  // Screen and log differ in one place before the mode echo: the unknown absorber shows as
  // ABSELEM=XX* here and as "Element unknown: XX" in the log.
  EXPECT_EQ(screen(), echoHead(wd()) + " ABSELEM=XX*\n" + kMonitorEcho + kElementEcho + modeEcho +
                          " RUN STOPPED\n");

  const std::string lg = log();
  const std::string head = echoHead(wd()) + " Element unknown: XX\n" + kMonitorEcho + kElementEcho +
                           modeEcho + "\n           RUN WITH  2 ITERATIONS\n" +
                           " (I,Z1,Z2,M)TABLE= (1, *) (2,*) (3,*) (4,*) (5,*)\n";
  EXPECT_EQ(lg.substr(0, head.size()), head);
  // The log prints the full path in a field of 1024 characters, so the expected line is filled
  // with blanks to that width.
  std::string padded = wd() + "MON.SPE";
  padded.resize(1024, ' ');
  const std::string tail = " --------------\n FILE \n " + padded +
                           "\n  DOES NOT EXIST\n"
                           "\n"
                           "          FILE MON.SPE                DOES NOT EXIST\n"
                           "\n"
                           "          MONITOR UNAVAILABLE; EXITING\n";
  // On failure, at most the last 2000 characters of the log are printed; the size check keeps the
  // start position from wrapping on a shorter log.
  EXPECT_TRUE(endsWith(lg, tail)) << lg.substr(lg.size() > 2000 ? lg.size() - 2000 : 0);
  EXPECT_EQ(progress(), " -1\n");
  // Starts as true so that the check passes only if readFile really failed to open the file.
  bool surfener = true;
  readFile(dir + "SURFENER.ERD", &surfener);
  EXPECT_FALSE(surfener);
}

TEST_F(DriverRun, ModeMessagesFollowTheModeEcho) {
  // The extra text holds the records the mode calls for after its own line. Mode 0 calls for none,
  // even with 7 and 7 in the last two items.
  struct Case {
    const char* mode;
    const char* extra;
    const char* message;
  };
  const Case cases[] = {
      {"-1 PROFIL 1 0", "'0OX.PRO' 16 1024 0 1024\n",
       " -1 iterations\n TARPRO = PROFIL\n TOFELE =  1 NSTRATA= 0\n"
       "\n          MATRIX DEDUCED FROM PROFILE PROFIL\n          DURING ONE ITERATION\n"},
      {"-2 SIO2 2 0", "0.333 28 SI\n0.667 16 OX\n",
       " -2 iterations\n TARPRO = SIO2  \n TOFELE =  2 NSTRATA= 0\n"
       "\n           MATRIX DEDUCED FROM COMPOSITION SIO2  \n          DURING ONE ITERATION\n"
       "          THIS FILE HAS BEEN CONSTRUCTED USING A KNOWN, UNIFORM COMPOSITION\n"},
      {"-3 LAYERS 1 1", "28 SI\n6 100 1.0\n",
       " -3 iterations\n TARPRO = LAYERS\n TOFELE =  1 NSTRATA= 1\n"
       "\n           MATRIX DEDUCED FROM STRATA LAYERS\n          DURING ONE ITERATION\n"
       "          THIS FILE HAS BEEN CONSTRUCTED USING A DEDUCED STRATUM STRUCTURE\n"},
      {"0 X 7 7", "",
       " 0 iterations\n TARPRO = X     \n TOFELE =  7 NSTRATA= 7\n"
       "\n           RUN WITH  0 ITERATIONS\n"},
  };
  for (const Case& c : cases) {
    {
      const Ended e = run(std::string(kEchoDeck) + c.mode + "\n" + c.extra);
      EXPECT_EQ(e.status, 0);
      EXPECT_EQ(e.errors, "");
    }
    const std::string lg = log();
    // Searching for the three parts as one string also proves that nothing is printed between the
    // element echo, the mode message and the table line. The monitor file is missing here too,
    // hence the progress of -1.
    EXPECT_NE(lg.find(std::string(kElementEcho) + c.message +
                      " (I,Z1,Z2,M)TABLE= (1, *) (2,*) (3,*) (4,*) (5,*)\n"),
              std::string::npos)
        << c.mode;
    EXPECT_EQ(progress(), " -1\n") << c.mode;
  }
}

TEST_F(DriverRun, DeckBeyondTheLimitsIsRejected) {
  // The expected tail begins with the last words echoed before the message, which fixes the point
  // where reading stopped: a bad monitor window is reported straight after the beam echo, a bad
  // element after the element heading.
  struct Case {
    const char* name;
    std::string deck;
    std::string screenTail;
  };
  // Holds records 2 to 5; a case goes on with the element count. The monitor window case spells
  // out its own records, since the one it changes lies inside this text.
  const std::string beam =
      "run.log\ns\nHE 4 2 20 2 0.5 5 5.2 0\nSI 28 14 160 1 AL 0 2.5 0 0 RBS 1 2 M\n";
  const std::string el = "OX 16 8 30 1 AL 0 16 100 0 ERD O.SPE\n";
  const Case cases[] = {
      {"31 detected", beam + "31\n",
       "Det SpectrumFile\n NUMBER OF DETECTED ELEMENTS NELE= 31 IS OUTSIDE 1 TO 30\n"
       " DECK REJECTED\n RUN STOPPED\n"},
      {"nit 12", beam + "1\n" + el + "12 X 0 0\n",
       "O.SPE\n MODE NIT= 12: AT MOST 9 ITERATIONS\n DECK REJECTED\n RUN STOPPED\n"},
      {"no matrix", beam + "1\n" + el + "-3 X 0 2\n",
       "O.SPE\n MODE NIT= -3 NEEDS MATRIX ELEMENTS; TOFELE= 0\n DECK REJECTED\n RUN STOPPED\n"},
      {"long name", beam + "1\nOX 16 8 30 1 AL 0 16 100 0 ERD " + std::string(1100, 'f') + "\n",
       "Det SpectrumFile\n FILE NAME OF 1100 CHARACTERS IN DECK RECORD 7 (detected element 1), "
       "ITEM 12 (ider)\n FILE NAMES ARE LIMITED TO 1022 CHARACTERS; DECK REJECTED\n"
       " RUN STOPPED\n"},
      {"monitor window",
       std::string("run.log\ns\nHE 4 2 20 2 0.5 5 5.2 0\n") +
           "SI 28 14 160 1 AL 0 2.5 0 0 RBS 2 1 M\n",
       "units: ug/cm2    \n\n MONITOR WINDOW BINF= 2 IN DECK RECORD 5 (monitor) IS ABOVE BSUP= 1\n"
       " DECK REJECTED\n RUN STOPPED\n"},
      {"exit angle", beam + "1\nOX 16 8 90 1 AL 0 16 100 0 ERD O.SPE\n",
       "Det SpectrumFile\n EXIT ANGLE RETA2= 90. IN DECK RECORD 7 (detected element 1) IS NOT "
       "BETWEEN 0 AND 90 DEGREES\n DECK REJECTED\n RUN STOPPED\n"},
  };
  for (const Case& c : cases) {
    {
      const Ended e = run(c.deck);
      EXPECT_EQ(e.status, 0) << c.name;
      EXPECT_EQ(e.errors, "") << c.name;
    }
    EXPECT_TRUE(endsWith(screen(), c.screenTail)) << c.name << "\n" << screen();
    // The 13 characters cut off are " RUN STOPPED" and its line break, which go to the screen but
    // not to the log.
    const std::string logTail = c.screenTail.substr(0, c.screenTail.size() - 13);
    EXPECT_TRUE(endsWith(log(), logTail)) << c.name << "\n" << log();
    EXPECT_EQ(progress(), " -1\n") << c.name;
  }
}

TEST_F(DriverRun, MalformedOrShortDeckEndsAbnormallyWithProgressZero) {
  struct Case {
    const char* name;
    std::string deck;
    // This is a regular expression, so the parentheses of the message need a backslash.
    const char* stderrPattern;
    std::string logTail;
  };
  const Case cases[] = {
      {"real for an integer", std::string("run.log\nsample\nHE 4.0026 2.0 20 2 0.5 5 5.2 0\n"),
       "record 4 \\(beam and conversion\\), item 3 \\(iz1\\): malformed item at line 4",
       " Sample description: sample\n\n"},
      {"deck ends in element 2",
       std::string(kEchoDeck).substr(0, std::string(kEchoDeck).find("SI 28 14 30")),
       "record 7 \\(detected element 2\\), item 1 \\(recdet\\): the deck ends before this item",
       std::string(kElementEcho).substr(0, std::string(kElementEcho).find("  2 SI"))},
      {"deck ends before record 2", std::string(""),
       "record 2 \\(log file name\\): the deck ends before this record", ""},
  };
  for (const Case& c : cases) {
    {
      const Ended e = run(c.deck);
      EXPECT_EQ(e.status, 2) << c.name;
      EXPECT_EQ(e.end, RunEnd::Aborted) << c.name;
      EXPECT_THAT(e.errors, ::testing::ContainsRegex(c.stderrPattern)) << c.name;
    }
    EXPECT_EQ(progress(), " 0\n") << c.name;
    // An empty tail means the log is not looked at: with no record 2 the driver never learns a log
    // name.
    if (!c.logTail.empty()) {
      EXPECT_TRUE(endsWith(log(), c.logTail)) << c.name << "\n" << log();
    }
  }
}

TEST_F(DriverRun, MissingCoefficientFileEndsAbnormallyBeforeTheLog) {
  // Must be set before run, which copies it into the State. The folder is never created, so the
  // coefficient file cannot be opened.
  coefDir = dir + "nowhere/";
  {
    const Ended e = run(std::string(kEchoDeck) + "0 X 0 0\n");
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.end, RunEnd::Aborted);
    EXPECT_THAT(e.errors, ::testing::ContainsRegex("SCOEF\\.95A"));
  }
  EXPECT_EQ(progress(), " 0\n");
  bool logWritten = true;
  readFile(wd() + "run.log", &logWritten);
  EXPECT_FALSE(logWritten);
}

TEST_F(DriverRun, LongSampleDescriptionMovesToItsOwnLine) {
  // Two items: the description would reach column 80 after its label.
  const std::string desc(60, 'd');
  {
    // The element count 0 is outside 1 to 30, so the run ends soon after the echo this test is
    // about.
    const Ended e = run("run.log\n" + desc +
                        "   \nHE 4 2 20 2 0.5 5 5.2 0\n"
                        "SI 28 14 160 1 AL 0 2.5 0 0 RBS 1 2 M\n0\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "");
  }
  // The label takes 21 characters with its blanks, and 21 + 60 = 81 no longer fits on an 80-column
  // line. The blank after the colon stays on the first line and the description starts its own
  // line with a blank.
  const std::string want = "\n Sample description: \n " + desc + "\n\n";
  EXPECT_NE(screen().find(want), std::string::npos) << screen();
  EXPECT_NE(log().find(want), std::string::npos);
}

// Decks whose monitor window lies in the recoil spectrum of Cl on Si.
const char* const kConvDeckHead =
    "run.log\n"
    "sample\n"
    "CL 34.969 17 15 30 1 10 5.2 1\n"
    "SI 27.977 14 30 1 AL 0 16 100 0 ERD 564 688 MON.SPE\n"
    "2\n"
    "OX 15.995 8 30 1 AL 0 16 100 0 ERD O.SPE\n";

// The type EDR is not refused while the deck is read, only when the conversion reaches element 2.
// By then element 1 has been handled, so its surface energy is in the file.
TEST_F(DriverRun, UnknownElementTypeStopsBeforeConverting) {
  spectrum("MON.SPE", 50);
  spectrum("O.SPE", 20);
  spectrum("SI.SPE", 20);
  {
    const Ended e = run(std::string(kConvDeckHead) +
                        "SI 27.977 14 30 1 AL 0 16 100 0 EDR SI.SPE\n" + "0 XXXXX 0 0\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "");
  }
  EXPECT_TRUE(endsWith(log(), "HAS BEEN WRITTEN\n UNKNOWN EXPERIMENT TYPE 'EDR' FOR IELE  2\n"))
      << log();
  EXPECT_TRUE(endsWith(screen(), " TOFELE =  0 NSTRATA= 0\n RUN STOPPED\n"));
  EXPECT_EQ(progress(), " -1\n");
  const std::string surf = readFile(dir + "SURFENER.ERD");
  const std::string header = " detected_atom  z  surface_energy (after absorber)\n OX  8  ";
  EXPECT_EQ(surf.substr(0, header.size()), header);
  // The first line break after the header must be the last character of the file, so OX has a
  // record and SI has none.
  EXPECT_EQ(surf.find('\n', header.size()) + 1, surf.size());  // one element record
  bool siProfile = true;
  readFile(wd() + "0SI.PRO", &siProfile);
  EXPECT_FALSE(siProfile);
}

// The monitor file exists and is readable, but its window sums to zero. The run has to stop before
// it writes surface energies or profiles, although the deck asks for 3 iterations.
TEST_F(DriverRun, MonitorWindowWithoutCountsStopsTheRun) {
  spectrum("MON.SPE", 0);
  spectrum("O.SPE", 20);
  spectrum("SI.SPE", 20);
  const Ended e = run(std::string(kConvDeckHead) + "SI 27.977 14 30 1 AL 0 16 100 0 ERD SI.SPE\n" +
                      "3 XXXXX 0 0\n");
  EXPECT_EQ(e.end, RunEnd::Stopped);
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(endsWith(log(),
                       " going into energy_cal\n\n          NO COUNTS IN THE MONITOR WINDOW;"
                       " NORMALIZATION ERROR; EXITING PROGRAM\n"))
      << log();
  EXPECT_TRUE(endsWith(screen(), " TOFELE =  0 NSTRATA= 0\n RUN STOPPED\n")) << screen();
  EXPECT_EQ(progress(), " -1\n");
  bool surfener = true, profile = true;
  readFile(dir + "SURFENER.ERD", &surfener);
  readFile(wd() + "0O.PRO", &profile);
  EXPECT_FALSE(surfener);
  EXPECT_FALSE(profile);
}

TEST_F(DriverRun, ModeZeroSucceedsAndModeBelowMinusThreeStopsAfterConversion) {
  spectrum("MON.SPE", 50);
  spectrum("O.SPE", 20);
  spectrum("SI.SPE", 20);
  const std::string si = "SI 27.977 14 30 1 AL 0 16 100 0 ERD SI.SPE\n";
  {
    const Ended e = run(std::string(kConvDeckHead) + si + "0 XXXXX 0 0\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "");
  }
  // A completed run writes 101, one above the 100 that the percentage can reach, so the end
  // differs from the last element being done.
  EXPECT_EQ(progress(), " 101\n");
  EXPECT_TRUE(endsWith(screen(), " TOFELE =  0 NSTRATA= 0\n"));
  const std::string lg = log();
  EXPECT_NE(lg.find("\n          INITIAL PROFILING IS COMPLETE.\n           2 ELEMENTS:\n"
                    "                    OX\n                    SI\n"),
            std::string::npos);
  bool o = false, s = false;
  readFile(wd() + "0O.PRO", &o);
  readFile(wd() + "0SI.PRO", &s);
  EXPECT_TRUE(o && s);

  {
    // Mode -4 passes the deck checks and stops only once the first iteration has been announced.
    // The profiles of the run above are still in the folder, so they are not checked again.
    const Ended e = run(std::string(kConvDeckHead) + si + "-4 XXXXX 0 0\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "");
  }
  EXPECT_TRUE(endsWith(screen(),
                       " TOFELE =  0 NSTRATA= 0\n\n          ITERATION 1 STARTING\n"
                       " RUN STOPPED\n"))
      << screen();
  EXPECT_EQ(progress(), " -1\n");
}

// The percentage counts elements done over all passes and drops the fraction: iteration 2, element
// 3 of 4, with 3 iterations is (4 + 3) / 12, or 58. A negative nit counts as one pass, so element
// 2 of 4 with nit -2 gives 50.
TEST(DriverProgress, PercentAfterEachElement) {
  struct Case {
    int itt, iele, nele, nit, want;
  };
  const Case cases[] = {
      {1, 2, 4, 3, 16},
      {1, 3, 4, 3, 25},
      {1, 4, 4, 3, 33},
      {2, 2, 4, 3, 50},
      {2, 3, 4, 3, 58},
      {2, 4, 4, 3, 66},
      {3, 2, 4, 3, 83},
      {3, 3, 4, 3, 91},
      {3, 4, 4, 3, 100},
      {1, 2, 3, 1, 66},
      {1, 3, 3, 1, 100},
      // single pass over a given matrix: one pass, never negative
      {1, 2, 4, -2, 50},
      {1, 4, 4, -1, 100},
      {1, 3, 30, -3, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(progressValue(c.itt, c.iele, c.nele, c.nit), c.want)
        << c.itt << " " << c.iele << " " << c.nele << " " << c.nit;
}

}  // namespace
}  // namespace erd
