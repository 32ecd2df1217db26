// The input deck's records, their free-format reading and the engine limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "deck.h"
#include "elements.h"
#include "runinput.h"
#include "runsetup.h"
#include "state.h"

namespace erd {
namespace {

// A deck text with its reader and an empty input to fill. The reader is built on the stream, so in
// has to be declared before rd: members are initialised in the order of their declaration,
// whatever the constructor's list says. One Deck can serve several read calls in a row, each going
// on where the last one stopped, and the tests set by hand the fields that earlier records would
// have filled.
struct Deck {
  std::istringstream in;
  FreeReader rd;
  std::unique_ptr<RunInput> s = std::make_unique<RunInput>();
  explicit Deck(const std::string& text) : in(text), rd(in) {}
};

// Quotes, commas and slashes steer the reading of the later, free-format records; in the three
// header records they are plain text. Trailing blanks stay as well, and of the first line's ending
// neither the carriage return nor the newline reaches wdir.
TEST(DeckHeader, TextRecordsKeepBlanksAndAreCut) {
  Deck d("wd/dir/  \r\nrun.log\nSiO2 on Si, 'quoted' / kept\n");
  ASSERT_TRUE(readHeaderRecords(*d.s, d.rd).ok());
  EXPECT_EQ(d.s->header.wdir, "wd/dir/  ");
  EXPECT_EQ(d.s->header.logname, "run.log");
  EXPECT_EQ(d.s->header.sampdesc, "SiO2 on Si, 'quoted' / kept");

  // A text that is too long is shortened and the read still succeeds: of 1005 characters the first
  // 1000 remain. File names in the later records are treated differently, there one character too
  // many rejects the deck.
  Deck cut(std::string(1005, 'w') + "\nlog\ns\n");
  ASSERT_TRUE(readHeaderRecords(*cut.s, cut.rd).ok());
  EXPECT_EQ(cut.s->header.wdir, std::string(1000, 'w'));

  // Two lines for three records. A deck that ends early or holds an unreadable item gives Abort,
  // while a readable value outside its limits gives Rejected, so callers can tell the two apart.
  Deck early("wd/\nrun.log\n");
  const DeckOutcome o = readHeaderRecords(*early.s, early.rd);
  EXPECT_EQ(o.status, DeckStatus::Abort);
  EXPECT_EQ(o.message,
            "tarvex: input deck record 3 (sample description): the deck ends before this record");
}

TEST(DeckRecords, BeamAndMonitorValues) {
  // 5.2D0 is the Fortran way of writing a double precision exponent and has to read as 5.2. The
  // quoted file name holds a comma and blanks that would otherwise end the item.
  Deck d(
      "CL 34.969 17 15 30 1 10 5.2D0 1\n"
      "SI 27.977 14 30 1 AL 0 16 100 0 ERD 564 688 'my monitor, 1.spe'\n");
  // The order matters: both records come from one stream, and the beam energy read first bounds
  // the monitor's zero offset.
  ASSERT_TRUE(readBeamRecord(*d.s, d.rd).ok());
  ASSERT_TRUE(readMonitorRecord(*d.s, d.rd).ok());
  const RunInput& s = *d.s;
  EXPECT_EQ(s.beam.proj, "CL");
  EXPECT_DOUBLE_EQ(s.beam.mp, 34.969);
  EXPECT_EQ(s.beam.iz1, 17);
  EXPECT_DOUBLE_EQ(s.beam.tetain, 15);
  EXPECT_DOUBLE_EQ(s.beam.ein, 30);
  EXPECT_DOUBLE_EQ(s.beam.efin, 1);
  EXPECT_DOUBLE_EQ(s.beam.pasn, 10);
  EXPECT_DOUBLE_EQ(s.beam.alpha_slope, 5.2);
  EXPECT_EQ(s.beam.iunit, 1);
  EXPECT_EQ(s.monitor.recmon, "SI");
  EXPECT_DOUBLE_EQ(s.monitor.mcmon, 27.977);
  EXPECT_EQ(s.monitor.izmon, 14);
  EXPECT_DOUBLE_EQ(s.monitor.retam, 30);
  EXPECT_DOUBLE_EQ(s.monitor.romegam, 1);
  EXPECT_EQ(s.monitor.abselem, "AL");
  EXPECT_DOUBLE_EQ(s.monitor.slopem, 16);
  EXPECT_DOUBLE_EQ(s.monitor.zerom, 100);
  EXPECT_EQ(s.monitor.extp, "ERD");
  EXPECT_EQ(s.monitor.binf, 564);
  EXPECT_EQ(s.monitor.bsup, 688);
  EXPECT_EQ(s.monitor.specm, "my monitor, 1.spe");
}

TEST(DeckRecords, SplitRecordExtraItemsSlashAndPadding) {
  // Split over lines, extra items on the last line dropped; a plain file
  // name ends at its first blank; short texts are blank-padded.
  Deck d(
      "C 12\n 6 30 1 AL 0 16 100\n 0 RB my file.spe extra\n"
      "OX 16 8 45 / 9 9 9\n");
  d.s->beam.ein = 30;  // bounds the zero offsets
  // Element 2's record stops at a slash after four items, so the fields behind it get known values
  // here. Were they reset by the read, the checks below would see it.
  d.s->element[2].ratio = 0.5;
  d.s->element[2].slope = 16;
  d.s->element[2].type = "ERD";
  ASSERT_TRUE(readElementRecord(*d.s, d.rd, 1).ok());
  ASSERT_TRUE(readElementRecord(*d.s, d.rd, 2).ok());
  const RunInput& s = *d.s;
  // Symbols are padded to two characters and types to three, so "C" becomes "C " and "RB" becomes
  // "RB ". Code comparing these fields has to include the blanks.
  EXPECT_EQ(s.element[1].recdet, "C ");
  EXPECT_DOUBLE_EQ(s.element[1].amass, 12);
  EXPECT_EQ(s.element[1].izdet, 6);
  EXPECT_EQ(s.element[1].type, "RB ");
  // The unquoted name ends at the blank after "my"; "file.spe extra" is dropped with the rest of
  // that line, so the next read starts cleanly at "OX".
  EXPECT_EQ(s.element[1].ider, "my");
  EXPECT_EQ(s.element[2].recdet, "OX");
  EXPECT_DOUBLE_EQ(s.element[2].reta2, 45);
  EXPECT_DOUBLE_EQ(s.element[2].ratio, 0.5);  // after the slash: unchanged
  EXPECT_EQ(s.element[2].type, "ERD");
  EXPECT_EQ(s.element[2].abselem, "AL");  // kept from element 1
}

TEST(DeckRecords, MalformedOrMissingItemsNameRecordAndItem) {
  struct Case {
    const char* name;
    const char* text;
    // Number of the record in the deck, which also picks the reader in the switch below. All
    // detected elements share number 7, so the mode record is 8 whatever nele is.
    int record;
    const char* message;
  };
  // The messages count items from 1 and name the one where reading stopped. In "early end" three
  // items are there, so item 4 is reported. An integer item takes no real notation even when the
  // value is whole: 17.0 and 5.64E2 are both malformed.
  const Case cases[] = {
      {"real as integer", "CL 34.969 17.0 15 30 1 10 5.2 1\n", 4,
       "tarvex: input deck record 4 (beam and conversion), item 3 (iz1): malformed item at "
       "line 1, an integer is expected"},
      {"text as real", "CL 34.969 17 15 thirty 1 10 5.2 1\n", 4,
       "tarvex: input deck record 4 (beam and conversion), item 5 (ein): malformed item at "
       "line 1, a real number is expected"},
      {"early end", "CL 34.969 17\n", 4,
       "tarvex: input deck record 4 (beam and conversion), item 4 (tetain): the deck ends "
       "before this item"},
      {"monitor window", "SI 28 14 30 1 AL 0 16 100 0 ERD 5.64E2 688 M.SPE\n", 5,
       "tarvex: input deck record 5 (monitor), item 12 (binf): malformed item at line 1, an "
       "integer is expected"},
      {"element count", "two\n", 6,
       "tarvex: input deck record 6 (number of detected elements), item 1 (nele): malformed "
       "item at line 1, an integer is expected"},
      {"element", "OX 16 8 45 1 AL 0 16\n", 7,
       "tarvex: input deck record 7 (detected element 1), item 9 (zero): the deck ends before "
       "this item"},
      {"mode", "2 XXXXX 0.5 0\n", 8,
       "tarvex: input deck record 8 (analysis mode), item 3 (tofele): malformed item at line "
       "1, an integer is expected"},
  };
  for (const Case& c : cases) {
    Deck d(c.text);
    d.s->nele = 1;
    DeckOutcome o;
    switch (c.record) {
      case 4:
        o = readBeamRecord(*d.s, d.rd);
        break;
      case 5:
        o = readMonitorRecord(*d.s, d.rd);
        break;
      case 6:
        o = readElementCount(*d.s, d.rd);
        break;
      case 7:
        o = readElementRecord(*d.s, d.rd, 1);
        break;
      default:
        o = readModeRecord(*d.s, d.rd);
        break;
    }
    EXPECT_EQ(o.status, DeckStatus::Abort) << c.name;
    EXPECT_EQ(o.message, c.message) << c.name;
  }
}

// Both ends of the range 1 to 30 are accepted, and the values next to them, 0 and 31, are
// rejected.
TEST(DeckLimits, ElementCount) {
  struct Case {
    const char* text;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {"1\n", true, ""},
      {"30\n", true, ""},
      {"31\n", false, " NUMBER OF DETECTED ELEMENTS NELE= 31 IS OUTSIDE 1 TO 30\n DECK REJECTED\n"},
      {"0\n", false, " NUMBER OF DETECTED ELEMENTS NELE= 0 IS OUTSIDE 1 TO 30\n DECK REJECTED\n"},
      {"-2\n", false, " NUMBER OF DETECTED ELEMENTS NELE= -2 IS OUTSIDE 1 TO 30\n DECK REJECTED\n"},
  };
  for (const Case& c : cases) {
    Deck d(c.text);
    const DeckOutcome o = readElementCount(*d.s, d.rd);
    EXPECT_EQ(o.status, c.ok ? DeckStatus::Ok : DeckStatus::Rejected) << c.text;
    EXPECT_EQ(o.message, c.message) << c.text;
    if (!c.ok) {
      // A rejected count must not be left in nele, where later code could take it for the number
      // of elements to go through.
      EXPECT_EQ(d.s->nele, 0);
    }
  }
}

TEST(DeckLimits, ModeRecord) {
  // nele belongs to an earlier record, so it is given apart from the text. The texts end without a
  // newline, which also shows that the last item may be closed by the end of the input.
  struct Case {
    const char* text;
    int nele;
    bool ok;
    const char* message;
  };
  // The total is nele plus tofele in modes -1 to -3 and nele alone otherwise. Mode -3 with 18 and
  // 2 gives exactly 20 and passes; mode -1 with 2 and 19 gives 21 and fails. With 12 and 19 the
  // total is 31, and the message about 30 elements comes before the one about 20.
  const Case cases[] = {
      {"9 XXXXX 0 0", 3, true, ""},
      {"-4 XXXXX 0 0", 3, true, ""},  // accepted; the run stops later
      {"2 XXXXX 3 0", 3, true, ""},   // tofele ignored outside modes -1..-3
      {"0 XXXXX 0 0", 30, true, ""},  // mode 0 takes 30 detected elements
      {"-3 M 2 15", 18, true, ""},
      {"10 XXXXX 0 0", 3, false, " MODE NIT= 10: AT MOST 9 ITERATIONS\n DECK REJECTED\n"},
      {"-1 XXXXX 0 0", 3, false,
       " MODE NIT= -1 NEEDS MATRIX ELEMENTS; TOFELE= 0\n DECK REJECTED\n"},
      {"-2 XXXXX -1 0", 3, false,
       " MODE NIT= -2 NEEDS MATRIX ELEMENTS; TOFELE= -1\n DECK REJECTED\n"},
      {"-2 XXXXX 19 0", 12, false,
       " NELE= 12 AND TOFELE= 19: MORE THAN 30 ELEMENTS IN ALL\n DECK REJECTED\n"},
      {"-3 XXXXX 2 16", 3, false, " NSTRATA= 16 IS OUTSIDE 1 TO 15\n DECK REJECTED\n"},
      {"-3 XXXXX 2 0", 3, false, " NSTRATA= 0 IS OUTSIDE 1 TO 15\n DECK REJECTED\n"},
      {"-1 XXXXX 19 0", 2, false,
       " MODE NIT= -1 WITH 21 ELEMENTS IN ALL: AT MOST 20 OUTSIDE MODE 0\n DECK REJECTED\n"},
      {"1 XXXXX 0 0", 21, false,
       " MODE NIT= 1 WITH 21 ELEMENTS IN ALL: AT MOST 20 OUTSIDE MODE 0\n DECK REJECTED\n"},
  };
  for (const Case& c : cases) {
    Deck d(c.text);
    d.s->nele = c.nele;
    const DeckOutcome o = readModeRecord(*d.s, d.rd);
    EXPECT_EQ(o.status, c.ok ? DeckStatus::Ok : DeckStatus::Rejected) << c.text;
    EXPECT_EQ(o.message, c.message) << c.text;
  }
}

TEST(DeckLimits, FileNamesUpTo1022Characters) {
  const std::string ok(1022, 'n'), tooLong(1023, 'n');
  // The first name is unquoted and the second quoted, so the limit is met in both forms; the
  // quotes do not count towards the 1023 characters.
  Deck d("OX 16 8 45 1 AL 0 16 100 0 ERD " + ok + "\nOX 16 8 45 1 AL 0 16 100 0 ERD '" + tooLong +
         "'\n");
  d.s->beam.ein = 30;
  EXPECT_TRUE(readElementRecord(*d.s, d.rd, 1).ok());
  EXPECT_EQ(d.s->element[1].ider, ok);
  const DeckOutcome o = readElementRecord(*d.s, d.rd, 2);
  EXPECT_EQ(o.status, DeckStatus::Rejected);
  EXPECT_EQ(o.message,
            " FILE NAME OF 1023 CHARACTERS IN DECK RECORD 7 (detected element 2), ITEM 12 (ider)\n"
            " FILE NAMES ARE LIMITED TO 1022 CHARACTERS; DECK REJECTED\n");
  // The rejected name is not stored, not even cut to length.
  EXPECT_EQ(d.s->element[2].ider, "");
}

TEST(DeckModeData, ProfilesCompositionAndOtherModes) {
  // Mode -1 gives for each matrix element a profile name, its mass and three channel numbers.
  // Matrix elements are stored behind the detected ones: with nele 2 the first goes to index 3,
  // the second to index 4.
  Deck p("'0OX.PRO' 16 100 5000 1024\n0SI.PRO 28 1024 0 1024\n");
  p.s->nele = 2;
  p.s->mode.tofele = 2;
  p.s->mode.nit = -1;
  ASSERT_TRUE(readModeData(*p.s, p.rd).ok());
  EXPECT_EQ(p.s->matrix[3].specp, "0OX.PRO");
  EXPECT_DOUBLE_EQ(p.s->matrix[3].amass, 16);
  EXPECT_EQ(p.s->matrix[3].ledge, 100);
  EXPECT_EQ(p.s->matrix[3].cedge, 5000);
  EXPECT_EQ(p.s->matrix[3].lcut, 1024);
  EXPECT_EQ(p.s->matrix[4].specp, "0SI.PRO");

  // Mode -2 gives fraction, mass and symbol; commas separate items just as blanks do.
  Deck c("0.12345 16 OX\n0.87655, 28, SI\n");
  c.s->nele = 1;
  c.s->mode.tofele = 2;
  c.s->mode.nit = -2;
  ASSERT_TRUE(readModeData(*c.s, c.rd).ok());
  EXPECT_DOUBLE_EQ(c.s->matrix[2].part, 0.12345);
  EXPECT_EQ(c.s->matrix[3].recdet, "SI");
  // These records hold no channel numbers, so the reader fills in 1024, 0 and 1024 itself. With
  // nele 1 the two elements sit at indices 2 and 3.
  for (int j : {2, 3}) {
    EXPECT_EQ(c.s->matrix[static_cast<std::size_t>(j)].ledge, 1024);
    EXPECT_EQ(c.s->matrix[static_cast<std::size_t>(j)].cedge, 0);
    EXPECT_EQ(c.s->matrix[static_cast<std::size_t>(j)].lcut, 1024);
  }

  // Mode 2 with tofele 3 on record 8 reads nothing further.
  Deck m("0.5 16 OX\n");
  m.s->nele = 1;
  m.s->mode.tofele = 3;
  m.s->mode.nit = 2;
  ASSERT_TRUE(readModeData(*m.s, m.rd).ok());
  EXPECT_EQ(m.s->matrix[2].part, 0.0);
  std::string line;
  // The line is still in the stream, which shows that it was left unread and not merely ignored.
  EXPECT_EQ(m.rd.readLine(line), FreeReader::Status::Ok);
  EXPECT_EQ(line, "0.5 16 OX");
}

TEST(DeckModeData, StrataWithNineteenMatrixElementsTakeTwoRecords) {
  std::string text;
  for (int m = 1; m <= 19; ++m) text += std::to_string(m) + ". " + atom[m] + "\n";
  std::string fr1, fr2;
  // Eighteen fractions from the last digit of m: 0.01 to 0.09, then 0.00, then 0.01 to 0.08,
  // together 0.81.
  for (int m = 1; m <= 18; ++m) fr1 += " 0.0" + std::to_string(m % 10);
  text += "10 20" + fr1 + " 0.77\n0.19\n";  // 0.77 lies beyond the first record
  // The second stratum adds up to 0.81 + 0.29 = 1.10 and is still accepted: the reader does not
  // ask for a sum of 1.
  text += "31 40" + fr1 + "\n0.29 0.99\n";
  Deck d(text);
  d.s->nele = 1;
  d.s->mode.tofele = 19;
  d.s->mode.nit = -3;
  d.s->mode.nstrata = 2;
  ASSERT_TRUE(readModeData(*d.s, d.rd).ok());
  const RunInput& s = *d.s;
  EXPECT_DOUBLE_EQ(s.matrix[20].amass, 19);
  EXPECT_EQ(s.matrix[20].recdet, "KX");
  EXPECT_EQ(s.stratum[1].inf, 10);
  EXPECT_EQ(s.stratum[1].sup, 20);
  EXPECT_EQ(s.stratum[2].inf, 31);
  EXPECT_EQ(s.stratum[2].sup, 40);
  EXPECT_DOUBLE_EQ(s.stratum[1].comp[2], 0.01);
  // Element m of the matrix is at index nele + m, so comp[19] is the 18th fraction, the last on
  // the first record, and comp[20] comes from the second.
  EXPECT_DOUBLE_EQ(s.stratum[1].comp[19], 0.08);
  EXPECT_DOUBLE_EQ(s.stratum[1].comp[20], 0.19);
  EXPECT_DOUBLE_EQ(s.stratum[2].comp[20], 0.29);

  // With 18 or fewer the fractions follow on the same record.
  Deck few("12 OX\n28 SI\n6 10 0.4 0.6 0.9\n11 15\n 0.5 0.5\n");
  few.s->nele = 2;
  few.s->mode.tofele = 2;
  few.s->mode.nit = -3;
  few.s->mode.nstrata = 2;
  ASSERT_TRUE(readModeData(*few.s, few.rd).ok());
  EXPECT_DOUBLE_EQ(few.s->stratum[1].comp[3], 0.4);
  EXPECT_DOUBLE_EQ(few.s->stratum[1].comp[4], 0.6);
  EXPECT_EQ(few.s->stratum[2].inf, 11);
  EXPECT_DOUBLE_EQ(few.s->stratum[2].comp[4], 0.5);

  // Two fractions are due and one is given, so item 4 is missing, after the two channel bounds and
  // 0.4. The stratum is record 11: eight fixed ones, two matrix elements, then this.
  Deck early("12 OX\n28 SI\n6 10 0.4\n");
  early.s->nele = 2;
  early.s->mode.tofele = 2;
  early.s->mode.nit = -3;
  early.s->mode.nstrata = 1;
  const DeckOutcome o = readModeData(*early.s, early.rd);
  EXPECT_EQ(o.status, DeckStatus::Abort);
  EXPECT_EQ(o.message,
            "tarvex: input deck record 11 (stratum 1), item 4 (fraction): the deck ends before "
            "this item");
}

// The limit of 20 elements in all concerns the runs that reach the iterations;
// a mode below -3 stops after the initial conversion, which takes up to 30
// detected elements.
TEST(DeckLimits, ModeBelowMinusThreeTakesThirtyDetectedElements) {
  struct Case {
    const char* record;
    int nele;
    bool ok;
  } cases[] = {{"-4 XXXXX 0 0", 25, true}, {"-7 XXXXX 3 2", 30, true}, {"1 XXXXX 0 0", 21, false}};
  for (const Case& c : cases) {
    auto s = std::make_unique<erd::RunInput>();
    // With mode -7 the 30 detected elements and tofele 3 would make 33, so the case passes because
    // tofele is not counted in that mode.
    s->nele = c.nele;
    std::istringstream in(std::string(c.record) + "\n");
    erd::FreeReader rd(in);
    const erd::DeckOutcome o = erd::readModeRecord(*s, rd);
    EXPECT_EQ(o.ok(), c.ok) << c.record;
    if (c.ok) {
      // std::stoi stops at the first blank and so yields the mode at the head of the record, which
      // must be stored as read.
      EXPECT_EQ(s->mode.nit, std::stoi(c.record)) << c.record;
    }
  }
}

}  // namespace
}  // namespace erd

namespace erd {
namespace {

// What the run derives from the deck, once: the angles in radians, the paths
// per depth step, the ratios relative to the monitor's, the monitor's
// detected particle, the masses by element index and the sample matrix's
// components (the deck's matrix only in modes -1..-3; where no component is
// present, the first of the monitor's mass). The input keeps the deck's
// degrees and ratios as read.
TEST(RunSetup, DerivedOnceFromTheInputKeptAsRead) {
  struct Case {
    const char* name;
    const char* monitorType;
    const char* mode;  // record 8 and the matrix records
    int z;             // the monitor's detected particle
    double mass;
    const char* symbol;
    // Expected results. In mode 3 the deck's tofele of 2 becomes 0 and the range is the one
    // detected element, whose mass 16 differs from the monitor's 28.086; the fallback is then 1.
    // In mode -2 the range is 2 to 3, and index 3 has the monitor's mass.
    int tofele, first, last, fallback;
    double amass2, amass3;
  } cases[] = {
      {"recoil monitor, iterations", "ERD", "3 XXXXX 2 0\n", 14, 28.086, "SI", 0, 1, 1, 1, 0, 0},
      {"scattered beam, uniform matrix", "RBS", "-2 XXXXX 2 0\n0.4 16 OX\n0.6 28.086 SI\n", 17, 35,
       "CL", 2, 2, 3, 3, 16, 28.086},
  };
  for (const Case& c : cases) {
    std::istringstream text(std::string("wd/\nrun.log\ns\nCL 35 17 15 30 1 10 5.2 1\n") +
                            "SI 28.086 14 45 2 AL 0 7.5 120 0.1 " + c.monitorType +
                            " 100 200 SI.SPE\n1\n"
                            "OX 16 8 30 3 AL 0 7.5 120 0.1 ERD O.SPE\n" +
                            c.mode);
    FreeReader rd(text);
    auto input = std::make_unique<RunInput>();
    ASSERT_TRUE(readDeck(*input, rd).ok()) << c.name;
    const RunSetup s = runSetup(*input);
    // Compared without a tolerance, so the code must divide by this very constant; a more exact
    // value for the degrees in a radian would fail here.
    EXPECT_EQ(s.reta1, 15 / 57.2957795) << c.name;
    EXPECT_EQ(s.retam, 45 / 57.2957795) << c.name;
    EXPECT_EQ(s.reta2[1], 30 / 57.2957795) << c.name;
    // The step of 10 along the normal becomes a longer path at a slant: about 38.6 at 15 degrees,
    // 14.1 at 45 and 20 at 30.
    EXPECT_EQ(s.p1, 10 / std::sin(15 / 57.2957795)) << c.name;
    EXPECT_EQ(s.p2m, 10 / std::sin(45 / 57.2957795)) << c.name;
    EXPECT_EQ(s.p2d[1], 10 / std::sin(30 / 57.2957795)) << c.name;
    // The element's ratio 3 over the monitor's 2.
    EXPECT_EQ(s.ratio[1], 1.5) << c.name;
    EXPECT_TRUE(s.monitorDetected.known) << c.name;
    // An ERD monitor detects its own recoiling element, here Z 14; an RBS monitor detects the
    // scattered projectile, here Z 17.
    EXPECT_EQ(s.monitorDetected.z, c.z) << c.name;
    EXPECT_EQ(s.monitorDetected.mass, c.mass) << c.name;
    EXPECT_EQ(s.monitorDetected.symbol, c.symbol) << c.name;
    EXPECT_EQ(s.amass[1], 16) << c.name;
    EXPECT_EQ(s.amass[2], c.amass2) << c.name;
    EXPECT_EQ(s.amass[3], c.amass3) << c.name;
    EXPECT_EQ(s.amass[4], 0) << c.name;
    EXPECT_EQ(s.tofele, c.tofele) << c.name;
    EXPECT_EQ(s.matrix.first, c.first) << c.name;
    EXPECT_EQ(s.matrix.last, c.last) << c.name;
    EXPECT_EQ(s.matrix.fallback, c.fallback) << c.name;
    // Were the input changed in place, a second derivation would convert the angles and divide the
    // ratio again.
    EXPECT_EQ(input->beam.tetain, 15) << c.name;
    EXPECT_EQ(input->monitor.retam, 45) << c.name;
    EXPECT_EQ(input->element[1].reta2, 30) << c.name;
    EXPECT_EQ(input->element[1].ratio, 3) << c.name;
    EXPECT_EQ(input->element[1].slope, 7.5) << c.name;  // keV per channel, as read
  }
}

}  // namespace
}  // namespace erd
