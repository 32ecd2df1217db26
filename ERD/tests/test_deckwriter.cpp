// The deck writer: the records as the engine reads them, checked by the
// engine's own reader.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "deck.h"
#include "deckwriter.h"

namespace erd {
namespace {

// Checks how the deck writer spells single items, then writes a whole RunInput with deckText and
// reads it back with readDeck. Text with blanks, separators or quotes must be quoted, and a line
// break must become a blank, or the reader would split the item or the record. The second test
// compares the exact text first and then the fields, some of which come back padded.
TEST(DeckWriter, ItemsAsTheReaderTakesThem) {
  struct Case {
    const char* text;
    const char* item;
  } cases[] = {
      {"SI.SPE", "SI.SPE"},
      {"", "''"},
      {"my spec.dat", "'my spec.dat'"},
      {"a,b/c", "'a,b/c'"},
      {"it's", "'it''s'"},
      {"two\nlines", "'two lines'"},
      {"tab\there", "'tab\there'"},
      {"\xc3\xa9t\xc3\xa9.spe", "\xc3\xa9t\xc3\xa9.spe"},
  };
  for (const Case& c : cases) EXPECT_EQ(deckTextItem(c.text), c.item) << c.text;
  EXPECT_EQ(deckReal(12), "12");
  EXPECT_EQ(deckReal(0.125), "0.125");
  EXPECT_EQ(deckReal(28.0855), "28.0855");
  // Reals keep six significant digits, so a longer value does not survive the round trip exactly.
  EXPECT_EQ(deckReal(35.45271234), "35.4527");
  EXPECT_EQ(deckReal(1e-7), "1e-07");
  EXPECT_EQ(deckReal(1.0 / 0.0), "0");
}

TEST(DeckWriter, WrittenDeckReadsBackTheSameRecords) {
  auto in = std::make_unique<RunInput>();
  in->header = {"wd/", "run.log", "SiO2\non Si"};
  in->beam = {"CL", 35, 17, 15, 30, 1, 10, 5.2, 1};
  in->monitor = {"SI", 28.086, 14, 45, 1, "AL", 0, 7.5, 120, 0.1, "ERD", 100, 200, "my mon.spe"};
  in->nele = 2;
  // Elements are stored from index 1, matching nele = 2 with slots 1 and 2.
  in->element[1] = {"HX", 1, 1, 30, 2.5, "AL", 0, 2, 120, 0, "ERD", "H.SPE"};
  in->element[2] = {"OX", 16, 8, 150, 1, "", 0, 15, -120, 0.2, "RBS", "O'1.SPE"};
  in->mode.nit = 3;
  in->mode.tarpro = "XXXXX";
  const std::string text = deckText(*in);
  EXPECT_EQ(text,
            "wd/\nrun.log\nSiO2 on Si\n"
            "CL 35 17 15 30 1 10 5.2 1\n"
            "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 'my mon.spe'\n"
            "2\n"
            "HX 1 1 30 2.5 AL 0 2 120 0 ERD H.SPE\n"
            "OX 16 8 150 1 '' 0 15 -120 0.2 RBS 'O''1.SPE'\n"
            "3 XXXXX   0   0\n");
  std::istringstream deck(text);
  FreeReader rd(deck);
  auto back = std::make_unique<RunInput>();
  ASSERT_TRUE(readDeck(*back, rd).ok());
  EXPECT_EQ(back->header.sampdesc, "SiO2 on Si");
  EXPECT_EQ(back->monitor.specm, "my mon.spe");
  EXPECT_DOUBLE_EQ(back->beam.alpha_slope, 5.2);
  EXPECT_EQ(back->nele, 2);
  // The empty absorber is written as '' and comes back as two blanks, the width of a symbol.
  EXPECT_EQ(back->element[2].abselem, "  ");
  EXPECT_EQ(back->element[2].type, "RBS");
  EXPECT_DOUBLE_EQ(back->element[2].zero, -120);
  EXPECT_EQ(back->element[2].ider, "O'1.SPE");
  EXPECT_EQ(back->mode.nit, 3);
  EXPECT_EQ(back->mode.tarpro, "XXXXX ");
}

}  // namespace
}  // namespace erd
