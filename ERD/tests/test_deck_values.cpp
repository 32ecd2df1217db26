// Decks whose values describe no physical experiment are rejected as each
// record is read, with the record and the value in the message; the values
// real set-ups use pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "deck.h"
#include "runinput.h"

namespace erd {
namespace {

// Feeds deck records holding out-of-range items to the record readers, and compares the outcome
// and message with what is expected; values on the allowed side of a limit must pass. The first
// test swaps one item of a valid beam, monitor or element record through withItem and sends the
// text through a FreeReader into a new RunInput. The second swaps angle and type together, because
// the type decides the upper limit of the exit angle. The third sets the mode fields by hand and
// calls readModeData, so matrix and stratum records can be read with no deck before them.
const char* const kBeam = "CL 35 17 15 30 1 10 5.2 1";
const char* const kMonitor = "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE";
const char* const kElement = "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE";

// Replaces item n (1-based, blank-separated) of a record.
std::string withItem(const std::string& record, int n, const std::string& value) {
  // Splitting at blanks works only while no item of the base record is a quoted text with a blank
  // inside. An n past the last item changes nothing. For example, "CL 35 17" with n = 2 and value
  // "0" becomes "CL 0 17".
  std::istringstream in(record);
  std::string out, item;
  for (int i = 1; in >> item; ++i) out += (out.empty() ? "" : " ") + (i == n ? value : item);
  return out;
}

// The item number counts within the base record the letter picks: for 'm', item 4 is the angle 45,
// and items 12 and 13 are the window edges 100 and 200. The value stays text, so "-1E-3" reaches
// the reader as typed and comes back in the message as -0.001.
struct Case {
  char record;  // 'b' beam, 'm' monitor, 'e' element 2
  int item;
  const char* value;
  const char* message;  // "" = accepted
};

// Picks the base record and then the matching reader by the same letter, so the two choices must
// stay in step when a record kind is added.
DeckOutcome readOne(const Case& c, RunInput& s) {
  std::string text;
  switch (c.record) {
    case 'b':
      text = withItem(kBeam, c.item, c.value);
      break;
    case 'm':
      text = withItem(kMonitor, c.item, c.value);
      break;
    default:
      text = withItem(kElement, c.item, c.value);
      break;
  }
  std::istringstream in(text + "\n");
  FreeReader rd(in);
  if (c.record == 'b') return readBeamRecord(s, rd);
  if (c.record == 'm') return readMonitorRecord(s, rd);
  // The index 2 is what puts "detected element 2" into the expected messages; the record number is
  // 7 for element 1 as well as element 2.
  return readElementRecord(s, rd, 2);
}

TEST(DeckValues, NonPhysicalValuesRejectedWithRecordAndValue) {
  const std::string rej = "\n DECK REJECTED\n";
  // Items not named keep their base values, which matters for the window: item 13 set to 99 leaves
  // the lower edge at 100, so the order check fails with BINF= 100 above BSUP= 99. The int
  // extremes have to fail the plain 1 to 1024 check.
  const Case cases[] = {
      {'b', 2, "0",
       " PROJECTILE MASS MP= 0. IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'b', 2, "-35",
       " PROJECTILE MASS MP=-35. IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'b', 4, "0",
       " INCIDENT ANGLE TETAIN= 0. IN DECK RECORD 4 (beam and conversion) IS NOT BETWEEN 0 "
       "AND 90 DEGREES"},
      {'b', 4, "90",
       " INCIDENT ANGLE TETAIN= 90. IN DECK RECORD 4 (beam and conversion) IS NOT BETWEEN 0 "
       "AND 90 DEGREES"},
      {'b', 4, "120",
       " INCIDENT ANGLE TETAIN= 120. IN DECK RECORD 4 (beam and conversion) IS NOT BETWEEN 0 "
       "AND 90 DEGREES"},
      {'b', 5, "0", " BEAM ENERGY EIN= 0. IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'b', 5, "-1E-3",
       " BEAM ENERGY EIN=-0.001 IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'b', 7, "0", " STEP PASN= 0. IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'b', 8, "0", " ALPHA SLOPE= 0. IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'b', 8, "-5.2", " ALPHA SLOPE=-5.2 IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE"},
      {'m', 2, "0", " MONITOR MASS MCMON= 0. IN DECK RECORD 5 (monitor) IS NOT POSITIVE"},
      {'m', 4, "90",
       " MONITOR EXIT ANGLE RETAM= 90. IN DECK RECORD 5 (monitor) IS NOT BETWEEN 0 AND 90 "
       "DEGREES"},
      {'m', 4, "0",
       " MONITOR EXIT ANGLE RETAM= 0. IN DECK RECORD 5 (monitor) IS NOT BETWEEN 0 AND 90 "
       "DEGREES"},
      {'m', 5, "0", " MONITOR RATIO ROMEGAM= 0. IN DECK RECORD 5 (monitor) IS NOT POSITIVE"},
      {'m', 7, "-1", " ABSORBER THICKNESS DXABSM=-1. IN DECK RECORD 5 (monitor) IS NEGATIVE"},
      {'m', 8, "0", " MONITOR SLOPE SLOPEM= 0. IN DECK RECORD 5 (monitor) IS NOT POSITIVE"},
      {'m', 12, "0", " MONITOR WINDOW BINF= 0 IN DECK RECORD 5 (monitor) IS OUTSIDE 1 TO 1024"},
      {'m', 12, "-2147483648",
       " MONITOR WINDOW BINF= -2147483648 IN DECK RECORD 5 (monitor) IS OUTSIDE 1 "
       "TO 1024"},
      {'m', 13, "1025",
       " MONITOR WINDOW BSUP= 1025 IN DECK RECORD 5 (monitor) IS OUTSIDE 1 TO 1024"},
      {'m', 13, "2147483647",
       " MONITOR WINDOW BSUP= 2147483647 IN DECK RECORD 5 (monitor) IS OUTSIDE 1 "
       "TO 1024"},
      {'m', 13, "99", " MONITOR WINDOW BINF= 100 IN DECK RECORD 5 (monitor) IS ABOVE BSUP= 99"},
      {'e', 2, "0", " MASS AMASS= 0. IN DECK RECORD 7 (detected element 2) IS NOT POSITIVE"},
      {'e', 4, "90",
       " EXIT ANGLE RETA2= 90. IN DECK RECORD 7 (detected element 2) IS NOT BETWEEN 0 AND 90 "
       "DEGREES"},
      {'e', 4, "-30",
       " EXIT ANGLE RETA2=-30. IN DECK RECORD 7 (detected element 2) IS NOT BETWEEN 0 AND 90 "
       "DEGREES"},
      {'e', 5, "0", " RATIO= 0. IN DECK RECORD 7 (detected element 2) IS NOT POSITIVE"},
      {'e', 7, "-0.5",
       " ABSORBER THICKNESS DXABS=-0.5 IN DECK RECORD 7 (detected element 2) IS NEGATIVE"},
      {'e', 8, "-7.5", " SLOPE=-7.5 IN DECK RECORD 7 (detected element 2) IS NOT POSITIVE"},
      // What real set-ups use.
      {'b', 4, "89.9", ""},
      {'m', 7, "0", ""},
      {'m', 10, "0", ""},
      {'m', 12, "1", ""},
      {'m', 13, "1024", ""},
      {'m', 13, "100", ""},  // a window of one channel
      {'e', 7, "0", ""},
      {'e', 10, "0", ""},
      {'e', 9, "-300", ""},  // a negative zero offset
  };
  for (const Case& c : cases) {
    // A new RunInput for each case keeps values read in one case out of the next.
    auto s = std::make_unique<RunInput>();
    const DeckOutcome o = readOne(c, *s);
    const std::string what =
        std::string(1, c.record) + " item " + std::to_string(c.item) + " = " + c.value;
    if (*c.message == '\0') {
      EXPECT_TRUE(o.ok()) << what << ": " << o.message;
    } else {
      // The status is compared as well as the text, because a rejected value must be told apart
      // from other ways a read can fail.
      EXPECT_EQ(o.status, DeckStatus::Rejected) << what;
      EXPECT_EQ(o.message, c.message + rej) << what;
    }
  }
}

// Type RBS and the unknown type XYZ get the limit 180, ERD gets 90, so 95 degrees passes as RBS
// and fails as ERD. Both ends are excluded: 179.9 passes, while 0 and 180 do not.
TEST(DeckValues, BackscatteredParticlesLeaveAtAnyAngleAboveTheSurface) {
  struct AngleCase {
    const char* angle;
    const char* type;
    bool ok;
  } cases[] = {{"160", "RBS", true},  {"95", "RBS", true}, {"179.9", "XYZ", true},
               {"180", "RBS", false}, {"0", "RBS", false}, {"95", "ERD", false}};
  for (const AngleCase& c : cases) {
    auto m = std::make_unique<RunInput>();
    // Angle and type are items 4 and 11 in the monitor and the element record alike, so the same
    // two swaps serve both.
    std::istringstream min(withItem(withItem(kMonitor, 4, c.angle), 11, c.type) + "\n");
    FreeReader mrd(min);
    EXPECT_EQ(readMonitorRecord(*m, mrd).ok(), c.ok) << c.angle << " " << c.type;
    auto e = std::make_unique<RunInput>();
    std::istringstream ein(withItem(withItem(kElement, 4, c.angle), 11, c.type) + "\n");
    FreeReader erd(ein);
    const DeckOutcome o = readElementRecord(*e, erd, 1);
    EXPECT_EQ(o.ok(), c.ok) << c.angle << " " << c.type;
    // The failing ERD case is left out here, since its message would name 90 degrees and not 180.
    if (!c.ok && std::string(c.type) == "RBS") {
      EXPECT_EQ(o.message, std::string(" EXIT ANGLE RETA2=") +
                               (c.angle[0] == '0' ? " 0." : " 180.") +
                               " IN DECK RECORD 7 (detected element 1) IS NOT BETWEEN 0 AND 180 "
                               "DEGREES\n DECK REJECTED\n");
    }
  }
}

TEST(DeckValues, MatrixMassesFractionsAndStrata) {
  // The value of nit decides what the records look like: -1 has a profile name, mass and three
  // integers per matrix element, -2 has fraction, mass and symbol, and -3 has mass and symbol
  // followed by the strata. Matrix elements start at record 9 and strata come after them, so
  // stratum 1 is record 10 with tofele 1 and record 11 with tofele 2. Strata may leave a gap, as
  // 50 then 60, but may not share a channel.
  struct ModeCase {
    int nit, tofele, nstrata;
    const char* records;
    const char* message;
  } cases[] = {
      {-1, 1, 0, "'0OX.PRO' 0 1 2 3\n",
       " MASS= 0. IN DECK RECORD 9 (matrix element 1) IS NOT POSITIVE"},
      {-2, 2, 0, "0.5 16 OX\n1.5 28 SI\n",
       " ATOMIC FRACTION= 1.5 IN DECK RECORD 10 (matrix element 2) IS OUTSIDE 0 TO 1"},
      {-2, 1, 0, "0.5 -16 OX\n", " MASS=-16. IN DECK RECORD 9 (matrix element 1) IS NOT POSITIVE"},
      {-1, 1, 0, "'0OX.PRO' 16 1 -2 3\n",
       " PLATEAU CEDGE= -2 IN DECK RECORD 9 (matrix element 1) IS NEGATIVE"},
      {-1, 1, 0, "'0OX.PRO' 16 -7 0 2000\n", ""},  // edges beyond the channels: always, never
      {-3, 1, 2, "16 OX\n6 50 1\n60 1024 0\n", ""},
      {-3, 2, 1, "16 OX\n28 SI\n6 50 0.5 -0.5\n",
       " STRATUM 1 FRACTION 2=-0.5 IN DECK RECORD 11 (stratum 1) IS OUTSIDE 0 TO 1"},
      {-3, 1, 2, "16 OX\n6 50 1\n1 1024 0\n",
       " STRATUM 2 INF= 1 IN DECK RECORD 11 (stratum 2) IS NOT ABOVE SUP OF STRATUM 1= 50"},
      {-3, 1, 2, "16 OX\n6 50 1\n50 1024 0\n",
       " STRATUM 2 INF= 50 IN DECK RECORD 11 (stratum 2) IS NOT ABOVE SUP OF STRATUM 1= 50"},
      {-3, 1, 1, "16 OX\n60 50 1\n",
       " STRATUM 1 INF= 60 IN DECK RECORD 10 (stratum 1) IS ABOVE SUP= 50"},
      {-3, 1, 1, "16 OX\n0 50 1\n",
       " STRATUM 1 INF= 0 IN DECK RECORD 10 (stratum 1) IS OUTSIDE 1 TO 1024"},
      {-3, 1, 1, "16 OX\n1 2147483647 1\n",
       " STRATUM 1 SUP= 2147483647 IN DECK RECORD 10 (stratum 1) IS OUTSIDE 1 TO 1024"},
      {-3, 1, 1, "16 OX\n-2147483648 5 1\n",
       " STRATUM 1 INF= -2147483648 IN DECK RECORD 10 (stratum 1) IS OUTSIDE 1 TO 1024"},
  };
  for (const ModeCase& c : cases) {
    auto s = std::make_unique<RunInput>();
    // The records before the matrix data are not read here, so the element count and mode that
    // readModeData works from have to be set first.
    s->nele = 1;
    s->mode.nit = c.nit;
    s->mode.tofele = c.tofele;
    s->mode.nstrata = c.nstrata;
    std::istringstream in(c.records);
    FreeReader rd(in);
    const DeckOutcome o = readModeData(*s, rd);
    if (*c.message == '\0') {
      EXPECT_TRUE(o.ok()) << c.records << o.message;
    } else {
      EXPECT_EQ(o.message, c.message + std::string("\n DECK REJECTED\n")) << c.records;
    }
  }
}

}  // namespace
}  // namespace erd
