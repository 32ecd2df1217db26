// Decks whose values describe no physical experiment are rejected as each
// record is read, with the record and the value in the message; the values
// real set-ups use pass.
#include <gtest/gtest.h>

#include "scratch_dir.h"
#include "tarvex_child.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "deck.h"
#include "runinput.h"

namespace erd {
namespace {

// Valid records in which the tests change an item or two, so that a rejection can be traced to the
// new value. Items are counted from 1 and none may contain a blank, as withItem splits there. The
// energy, item 5, is 30 and is the excluded upper bound of item 6, the lowest energy.
const char* const kBeam = "CL 35 17 15 30 1 10 5.2 1";
// Items 12 and 13 are the window, channels 100 to 200. Replacing item 13 by 99 therefore puts the
// end below the start, and 100 leaves a window of one channel.
const char* const kMonitor = "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE";
// Laid out like the monitor record up to the type, item 11, but without a window, so the file name
// is item 12. The shared layout lets one test change the same item numbers in both records.
const char* const kElement = "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE";

// Replaces item n (1-based, blank-separated) of a record.
std::string withItem(const std::string& record, int n, const std::string& value) {
  std::istringstream in(record);
  std::string out, item;
  // Rebuilds the record with single blanks between the items, putting value in place of the n-th.
  // For example, item 4 of kBeam replaced by "90" gives "CL 35 17 90 30 1 10 5.2 1". The other
  // items keep their positions, so calls can be nested to change two of them. If n is beyond the
  // last item the record comes back with its items unchanged.
  for (int i = 1; in >> item; ++i) out += (out.empty() ? "" : " ") + (i == n ? value : item);
  return out;
}

// One replaced item and the outcome expected. The message is given without the closing "DECK
// REJECTED" line, which the loop appends, so a row holds just the part that differs.
struct Case {
  char record;  // 'b' beam, 'm' monitor, 'e' element 2
  int item;
  const char* value;
  const char* message;  // "" = accepted
};

// Builds the record named by the case and passes it to the reader that the engine uses for it.
// Each call has its own stream, so nothing is left over from the case before; the caller supplies
// the input, which lets it look at the stored values afterwards.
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
  s.beam.ein = 30;  // the beam record's, which bounds the zero offsets
  // Here the energy in the record itself takes over from the 30 set above, which is why a beam
  // case can replace item 5 with 0 or a negative value.
  if (c.record == 'b') return readBeamRecord(s, rd);
  if (c.record == 'm') return readMonitorRecord(s, rd);
  // Read as element 2 so that the message has to carry the index it was given: the record number
  // stays 7 and the text in brackets changes.
  return readElementRecord(s, rd, 2);
}

TEST(DeckValues, NonPhysicalValuesRejectedWithRecordAndValue) {
  // The common end of the rejection messages. Its leading newline closes the line with the value,
  // which the rows therefore leave open.
  const std::string rej = "\n DECK REJECTED\n";
  // Two checks follow each other. The first asks for the sign or the angle, the second for a
  // range: a mass of 0 "IS NOT POSITIVE", while 0.49 passes that and "IS OUTSIDE 0.5 TO 300". The
  // texts are compared in full, so number formats count too: a real keeps its decimal point, and
  // its minus sign takes the place of the blank, as in "MP=-35." beside "MP= 0."; an integer keeps
  // the blank before the sign. 1E-320 is subnormal, has few significant bits left, and prints as
  // 9.99988867E-321.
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
      // Inside what the checks above allow, outside any experiment: one row
      // per value, each bound of a range and the value just inside it.
      {'b', 2, "1E308",
       " PROJECTILE MASS MP= 1.E+308 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0.5 TO 300"},
      {'b', 2, "0.49",
       " PROJECTILE MASS MP= 0.49 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0.5 TO 300"},
      {'b', 3, "0",
       " PROJECTILE Z IZ1= 0 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 1 TO 92"},
      {'b', 3, "93",
       " PROJECTILE Z IZ1= 93 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 1 TO 92"},
      {'b', 4, "0.009",
       " INCIDENT ANGLE TETAIN= 0.009 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0.01 TO "
       "90 (EXCLUDED)"},
      {'b', 6, "0",
       " LOWEST ENERGY EFIN= 0. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {'b', 6, "-1",
       " LOWEST ENERGY EFIN=-1. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {'b', 6, "30",
       " LOWEST ENERGY EFIN= 30. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {'b', 6, "45",
       " LOWEST ENERGY EFIN= 45. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {'b', 9, "2",
       " DEPTH UNIT IUNIT= 2 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 TO 1"},
      {'b', 9, "-1",
       " DEPTH UNIT IUNIT= -1 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 TO 1"},
      {'m', 2, "1E-320",
       " MONITOR MASS MCMON= 9.99988867E-321 IN DECK RECORD 5 (monitor) IS OUTSIDE 0.5 TO 300"},
      {'m', 2, "300.01",
       " MONITOR MASS MCMON= 300.01 IN DECK RECORD 5 (monitor) IS OUTSIDE 0.5 TO 300"},
      {'m', 3, "0", " MONITOR Z IZMON= 0 IN DECK RECORD 5 (monitor) IS OUTSIDE 1 TO 92"},
      {'m', 4, "1E-320",
       " MONITOR EXIT ANGLE RETAM= 9.99988867E-321 IN DECK RECORD 5 (monitor) IS OUTSIDE 0.01 TO "
       "90 (EXCLUDED)"},
      {'m', 5, "1E308",
       " MONITOR RATIO ROMEGAM= 1.E+308 IN DECK RECORD 5 (monitor) IS OUTSIDE 1E-06 TO 1000000"},
      {'m', 5, "9E-7",
       " MONITOR RATIO ROMEGAM= 9.E-07 IN DECK RECORD 5 (monitor) IS OUTSIDE 1E-06 TO 1000000"},
      {'m', 7, "1E308",
       " ABSORBER THICKNESS DXABSM= 1.E+308 IN DECK RECORD 5 (monitor) IS OUTSIDE 0 TO 1000000"},
      {'m', 9, "1E308",
       " MONITOR ZERO ZEROM= 1.E+308 IN DECK RECORD 5 (monitor) IS OUTSIDE -30000 TO 30000"},
      {'m', 9, "-30000.5",
       " MONITOR ZERO ZEROM=-30000.5 IN DECK RECORD 5 (monitor) IS OUTSIDE -30000 TO 30000"},
      {'m', 10, "-0.1", " MONITOR ARHO ARHOM=-0.1 IN DECK RECORD 5 (monitor) IS NEGATIVE"},
      {'e', 2, "1E-320",
       " MASS AMASS= 9.99988867E-321 IN DECK RECORD 7 (detected element 2) IS OUTSIDE 0.5 TO 300"},
      {'e', 3, "0", " Z IZDET= 0 IN DECK RECORD 7 (detected element 2) IS OUTSIDE 1 TO 92"},
      {'e', 3, "-8", " Z IZDET= -8 IN DECK RECORD 7 (detected element 2) IS OUTSIDE 1 TO 92"},
      {'e', 4, "1E-320",
       " EXIT ANGLE RETA2= 9.99988867E-321 IN DECK RECORD 7 (detected element 2) IS OUTSIDE 0.01 "
       "TO 90 (EXCLUDED)"},
      {'e', 5, "1E-320",
       " RATIO= 9.99988867E-321 IN DECK RECORD 7 (detected element 2) IS OUTSIDE 1E-06 TO "
       "1000000"},
      {'e', 5, "1.1E6",
       " RATIO= 1100000. IN DECK RECORD 7 (detected element 2) IS OUTSIDE 1E-06 TO 1000000"},
      {'e', 7, "1000001",
       " ABSORBER THICKNESS DXABS= 1000001. IN DECK RECORD 7 (detected element 2) IS OUTSIDE 0 "
       "TO 1000000"},
      {'e', 9, "30001",
       " ZERO= 30001. IN DECK RECORD 7 (detected element 2) IS OUTSIDE -30000 TO 30000"},
      {'e', 10, "-1E-9", " ARHO=-1.E-09 IN DECK RECORD 7 (detected element 2) IS NEGATIVE"},
      // The bounds themselves, where the range holds them.
      {'b', 2, "0.5", ""},
      {'b', 3, "92", ""},
      {'b', 4, "0.01", ""},
      {'b', 6, "29.999", ""},
      {'b', 9, "0", ""},
      {'m', 2, "300", ""},
      {'m', 3, "1", ""},
      {'m', 5, "1E-6", ""},
      {'m', 5, "1E6", ""},
      {'m', 7, "1E6", ""},
      {'m', 9, "-30000", ""},
      {'e', 9, "30000", ""},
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
    // A new input for each row, so a value stored by one case cannot decide the next. This matters
    // for checks between two fields, such as the start and end of the window.
    auto s = std::make_unique<RunInput>();
    const DeckOutcome o = readOne(c, *s);
    // Names the row in a failure report, for example "b item 4 = 90"; the table is long and the
    // messages alone do not say which value was tried.
    const std::string what =
        std::string(1, c.record) + " item " + std::to_string(c.item) + " = " + c.value;
    if (*c.message == '\0') {
      EXPECT_TRUE(o.ok()) << what << ": " << o.message;
    } else {
      // The status is checked beside the text: these values can be read, so the outcome must be
      // Rejected and not the Abort of a malformed item.
      EXPECT_EQ(o.status, DeckStatus::Rejected) << what;
      EXPECT_EQ(o.message, c.message + rej) << what;
    }
  }
}

TEST(DeckValues, BackscatteredParticlesLeaveAtAnyAngleAboveTheSurface) {
  // The upper limit of the exit angle depends on the type: 90 degrees for ERD, 180 for RBS, both
  // excluded. The type is item 11 and the angle item 4, so the angle can be judged only once the
  // type is known. XYZ passes at 179.9, which shows that the wider limit is not tied to the text
  // "RBS".
  struct AngleCase {
    const char* angle;
    const char* type;
    // The part of the message after the name of the value, since the lower and upper limits are
    // worded in two ways: 0 is "NOT BETWEEN", but 0.005 is "OUTSIDE 0.01 TO 180". The "-" of the
    // ERD row just marks a rejection; that row's text is not compared.
    const char* reason;  // of an element of type RBS; "" = accepted
  } cases[] = {{"160", "RBS", ""},
               {"95", "RBS", ""},
               {"179.9", "XYZ", ""},
               {"0.01", "RBS", ""},
               {"180", "RBS",
                "= 180. IN DECK RECORD 7 (detected element 1) IS NOT BETWEEN 0 AND "
                "180 DEGREES"},
               {"0", "RBS",
                "= 0. IN DECK RECORD 7 (detected element 1) IS NOT BETWEEN 0 AND 180 "
                "DEGREES"},
               {"0.005", "RBS",
                "= 0.005 IN DECK RECORD 7 (detected element 1) IS OUTSIDE 0.01 "
                "TO 180 (EXCLUDED)"},
               {"95", "ERD", "-"}};
  for (const AngleCase& c : cases) {
    const bool ok = *c.reason == '\0';
    auto m = std::make_unique<RunInput>();
    // The beam record is not read here, and the zero offset of 120 in both records is checked
    // against the beam energy.
    m->beam.ein = 30;
    // The inner call sets the angle and the outer one the type. The monitor must take the same
    // angles as an element, so each row is run through both readers.
    std::istringstream min(withItem(withItem(kMonitor, 4, c.angle), 11, c.type) + "\n");
    FreeReader mrd(min);
    EXPECT_EQ(readMonitorRecord(*m, mrd).ok(), ok) << c.angle << " " << c.type;
    auto e = std::make_unique<RunInput>();
    e->beam.ein = 30;
    std::istringstream ein(withItem(withItem(kElement, 4, c.angle), 11, c.type) + "\n");
    FreeReader erd(ein);
    const DeckOutcome o = readElementRecord(*e, erd, 1);
    EXPECT_EQ(o.ok(), ok) << c.angle << " " << c.type;
    // The full text is compared for the element alone, and for RBS rows, because the expected
    // message starts with the element's own name for the angle.
    if (!ok && std::string(c.type) == "RBS") {
      EXPECT_EQ(o.message, std::string(" EXIT ANGLE RETA2") + c.reason + "\n DECK REJECTED\n");
    }
  }
}

TEST(DeckValues, MatrixMassesFractionsAndStrata) {
  // The first three fields stand for what the mode record would have set: they decide how many
  // records are read and in which layout. The message is again without its last line, and empty
  // where the records must pass.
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
      {-2, 1, 0, "0.5 1E308 OX\n",
       " MASS= 1.E+308 IN DECK RECORD 9 (matrix element 1) IS OUTSIDE 0.5 TO 300"},
      {-1, 1, 0, "'0OX.PRO' 1E-320 1 2 3\n",
       " MASS= 9.99988867E-321 IN DECK RECORD 9 (matrix element 1) IS OUTSIDE 0.5 TO 300"},
      {-2, 2, 0, "0.5 16 OX\n0.5 28 SI\n", ""},
      {-2, 2, 0, "0.5 16 OX\n0.5 28 QQ\n",
       " Z OF SYMBOL QQ= 0 IN DECK RECORD 10 (matrix element 2) IS OUTSIDE 1 TO 92"},
      {-3, 1, 1, "16 O\n6 50 1\n",  // the table's symbol is "OX"
       " Z OF SYMBOL O= 0 IN DECK RECORD 9 (matrix element 1) IS OUTSIDE 1 TO 92"},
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
    // With one detected element the matrix is stored from index 2 on, yet the messages count
    // matrix elements and fractions from 1. A message built from the storage index would fail
    // here.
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
      // The records are shown on failure because several rows share the same mode and counts.
      EXPECT_EQ(o.message, c.message + std::string("\n DECK REJECTED\n")) << c.records;
    }
  }
}

std::string fileText(const std::string& path) {
  // Opened as binary so that line endings are compared as they were written. A file that does not
  // exist gives an empty string and no error, so a missing log or progress file shows up as a
  // failed comparison in the caller.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The engine on a deck with one value out of its range: the log ends with
// the record and "DECK REJECTED", the screen says "RUN STOPPED", PROGRESS.ERD
// is -1, and no surface energies or profiles are written.
TEST(DeckValuesRun, ValuesThatDescribeNoExperimentStopTheRun) {
  namespace fs = std::filesystem;
  const fs::path shared = OMBREL_SHARED_DATA;
  const fs::path golden = shared / "golden" / "mode0_sio2_si";
  // A deck that belongs to a stored reference case is the starting point, so the single changed
  // line is what separates these runs from that one.
  const std::string goldenDeck = fileText((golden / "deck").string());
  std::vector<std::string> lines;
  {
    std::istringstream in(goldenDeck);
    // The line ends are removed here and put back when the deck is written for each case.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // The cases replace lines by index: 3 is the beam, 4 the monitor, 6 and 7 the two elements and 8
  // the mode. If the stored deck gained or lost a line, they would overwrite the wrong record, so
  // the test stops at once.
  ASSERT_EQ(lines.size(), 9u);
  ASSERT_EQ(lines[3], "CL 34.969 17 15 30 1 10 5.2 1");
  struct Case {
    std::size_t line;  // 0-based line of the deck replaced
    const char* text;  // its new text, more lines after "\n"
    const char* record;
  } cases[] = {
      {3, "CL 34.969 17 15 30 0 10 5.2 1",
       " LOWEST ENERGY EFIN= 0. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {3, "CL 34.969 17 15 30 -1 10 5.2 1",
       " LOWEST ENERGY EFIN=-1. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {3, "CL 34.969 17 15 30 30 10 5.2 1",
       " LOWEST ENERGY EFIN= 30. IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 (EXCLUDED) "
       "TO 30 (EXCLUDED)"},
      {3, "CL 1E308 17 15 30 1 10 5.2 1",
       " PROJECTILE MASS MP= 1.E+308 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0.5 TO 300"},
      {3, "CL 34.969 17 1E-320 30 1 10 5.2 1",
       " INCIDENT ANGLE TETAIN= 9.99988867E-321 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE "
       "0.01 TO 90 (EXCLUDED)"},
      {3, "CL 34.969 17 15 30 1 10 5.2 2",
       " DEPTH UNIT IUNIT= 2 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 0 TO 1"},
      {3, "CL 34.969 0 15 30 1 10 5.2 1",
       " PROJECTILE Z IZ1= 0 IN DECK RECORD 4 (beam and conversion) IS OUTSIDE 1 TO 92"},
      {4, "SI 1E-320 14 30 1 AL 0 16 100 0 ERD 575 699 SI.SPE",
       " MONITOR MASS MCMON= 9.99988867E-321 IN DECK RECORD 5 (monitor) IS OUTSIDE 0.5 TO 300"},
      {4, "SI 27.977 14 30 1E308 AL 0 16 100 0 ERD 575 699 SI.SPE",
       " MONITOR RATIO ROMEGAM= 1.E+308 IN DECK RECORD 5 (monitor) IS OUTSIDE 1E-06 TO 1000000"},
      {4, "SI 27.977 14 30 1E-300 AL 0 16 100 0 ERD 575 699 SI.SPE",
       " MONITOR RATIO ROMEGAM= 1.E-300 IN DECK RECORD 5 (monitor) IS OUTSIDE 1E-06 TO 1000000"},
      {4, "SI 27.977 14 30 1 AL 1E308 16 100 0 ERD 575 699 SI.SPE",
       " ABSORBER THICKNESS DXABSM= 1.E+308 IN DECK RECORD 5 (monitor) IS OUTSIDE 0 TO 1000000"},
      {4, "SI 27.977 14 30 1 AL 0 16 1E308 0 ERD 575 699 SI.SPE",
       " MONITOR ZERO ZEROM= 1.E+308 IN DECK RECORD 5 (monitor) IS OUTSIDE -30000 TO 30000"},
      {4, "SI 27.977 93 30 1 AL 0 16 100 0 ERD 575 699 SI.SPE",
       " MONITOR Z IZMON= 93 IN DECK RECORD 5 (monitor) IS OUTSIDE 1 TO 92"},
      {6, "OX 1E308 8 30 1 AL 0 16 100 0 ERD O.SPE",
       " MASS AMASS= 1.E+308 IN DECK RECORD 7 (detected element 1) IS OUTSIDE 0.5 TO 300"},
      {6, "OX 15.995 8 30 1E-320 AL 0 16 100 0 ERD O.SPE",
       " RATIO= 9.99988867E-321 IN DECK RECORD 7 (detected element 1) IS OUTSIDE 1E-06 TO "
       "1000000"},
      {6, "OX 15.995 8 30 1E308 AL 0 16 100 0 ERD O.SPE",
       " RATIO= 1.E+308 IN DECK RECORD 7 (detected element 1) IS OUTSIDE 1E-06 TO 1000000"},
      {6, "OX 15.995 8 1E-320 1 AL 0 16 100 0 ERD O.SPE",
       " EXIT ANGLE RETA2= 9.99988867E-321 IN DECK RECORD 7 (detected element 1) IS OUTSIDE 0.01 "
       "TO 90 (EXCLUDED)"},
      {6, "OX 15.995 8 30 1 AL 1E308 16 100 0 ERD O.SPE",
       " ABSORBER THICKNESS DXABS= 1.E+308 IN DECK RECORD 7 (detected element 1) IS OUTSIDE 0 TO "
       "1000000"},
      {6, "OX 15.995 8 30 1 AL 0 16 -1E308 0 ERD O.SPE",
       " ZERO=-1.E+308 IN DECK RECORD 7 (detected element 1) IS OUTSIDE -30000 TO 30000"},
      {6, "OX 15.995 8 30 1 AL 0 16 100 -0.1 ERD O.SPE",
       " ARHO=-0.1 IN DECK RECORD 7 (detected element 1) IS NEGATIVE"},
      {7, "SI 27.977 0 150 1 AL 0 16 100 0 RBS SI.SPE",
       " Z IZDET= 0 IN DECK RECORD 7 (detected element 2) IS OUTSIDE 1 TO 92"},
      {8, "-2 SIO2 2 0\n0.333 1E308 SI\n0.667 15.995 OX",
       " MASS= 1.E+308 IN DECK RECORD 9 (matrix element 1) IS OUTSIDE 0.5 TO 300"},
      {8, "-2 SIO2 2 0\n0.333 27.977 SI\n0.667 1E-320 OX",
       " MASS= 9.99988867E-321 IN DECK RECORD 10 (matrix element 2) IS OUTSIDE 0.5 TO 300"},
      {8, "-3 LAYERS 1 1\n27.977 S\n6 100 1.0",
       " Z OF SYMBOL S= 0 IN DECK RECORD 9 (matrix element 1) IS OUTSIDE 1 TO 92"},
  };
  // File names are appended to dir with a plain +, so it has to end in a separator.
  const std::string dir = erd_test::scratchDir();
  fs::create_directory(dir + "wd");
  // The run gets copies, as it writes its log into wd and the shared data must stay as they are.
  for (const auto& e : fs::directory_iterator(golden / "wd"))
    fs::copy_file(e.path(), dir + "wd/" + e.path().filename().string());
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(shared / f, dir + f);
  // A copied file takes over the permissions of its source. If the shared data are read-only, the
  // copies would be too, and could not be overwritten by the run.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  // The cases share one directory, so whatever a check below relies on has to be reset before the
  // run.
  for (const Case& c : cases) {
    std::string deck;
    for (std::size_t i = 0; i < lines.size(); ++i) deck += (i == c.line ? c.text : lines[i]) + "\n";
    // The unnamed stream is closed at the end of this statement, so the deck is completely on disk
    // before the child process starts.
    std::ofstream(dir + "deck", std::ios::binary) << deck;
    // With 101 in the file beforehand, the -1 expected below can only come from this run.
    std::ofstream(dir + "PROGRESS.ERD") << " 101\n";  // an earlier run's success
    // Removed so that a file left from before cannot be mistaken for output of this run; it is no
    // error if there is none.
    fs::remove(dir + "SURFENER.ERD");
    std::string errors;
    // A rejected deck still ends with exit status 0 and nothing in errors. A caller has to look at
    // the progress file or the log to learn that the run was stopped.
    EXPECT_EQ(erd_test::runTarvexIn(dir, dir + "deck", &errors), 0) << c.text;
    EXPECT_EQ(errors, "") << c.text;
    EXPECT_EQ(fileText(dir + "PROGRESS.ERD"), " -1\n") << c.text;
    // The leading newline makes sure that the message starts a line of its own and is not the end
    // of a longer one.
    const std::string tail = std::string("\n") + c.record + "\n DECK REJECTED\n";
    const std::string log = fileText(dir + "wd/run.log");
    // The sizes are compared first because they are unsigned: for a log shorter than the tail the
    // subtraction would wrap round to a huge position. Only the end of the log is compared, so
    // whatever the run logged before the rejection does not matter.
    EXPECT_TRUE(log.size() >= tail.size() &&
                log.compare(log.size() - tail.size(), tail.size(), tail) == 0)
        << c.text << "\n"
        << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    const std::string screen = fileText(dir + "screen");
    // The screen may show more after the message, so it is searched and not compared at its end.
    // The tail is used without its leading newline, as the message could be the first thing on the
    // screen, and " RUN STOPPED" must follow on the very next line.
    EXPECT_NE(screen.find(tail.substr(1) + " RUN STOPPED\n"), std::string::npos) << c.text;
    EXPECT_FALSE(fs::exists(dir + "SURFENER.ERD")) << c.text;
    // The whole of the reference wd was copied, so this also needs that directory to come without
    // a profile of this name.
    EXPECT_FALSE(fs::exists(dir + "wd/0O.PRO")) << c.text;
  }
}

}  // namespace
}  // namespace erd
