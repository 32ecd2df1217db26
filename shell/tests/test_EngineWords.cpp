// The deck items the engine's refusals name by their internal names, and the
// setup dialog's fields and pages the window names beside them.
#include <gtest/gtest.h>

#include "EngineWords.h"
#include "RunFailure.h"

namespace {

// One row per way the engine names an item: every record the setup dialog
// writes, the malformed-item and the value-refusal forms, and items it does
// not edit.
TEST(EngineWords, FieldAndPageOfEachItemTheEngineNames) {
  const struct {
    const char* text;
    const char* quoted;  // "" when no item is recognised
    const char* field;
    const char* page;
  } cases[] = {
      {" MONITOR EXIT ANGLE RETAM= 95. IN DECK RECORD 5 (monitor) IS NOT BETWEEN 0 AND 90 DEGREES",
       "RETAM= 95.", "monitor exit angle (deg)", "the Monitor page"},
      {"tarvex: input deck record 4 (beam and conversion), item 5 (ein): malformed item at line 4, "
       "a real number is expected",
       "item 5 (ein)", "beam energy (MeV)", "the Beam/Conversion page"},
      {" ALPHA SLOPE= 0. IN DECK RECORD 4 (beam and conversion) IS NOT POSITIVE", "SLOPE= 0.",
       "alpha slope (keV/ch)", "the Beam/Conversion page"},
      {"tarvex: input deck record 4 (beam and conversion), item 9 (iunit): the deck ends before "
       "this item",
       "item 9 (iunit)", "depth units", "the Sample page"},
      {" MONITOR WINDOW BINF= 900 IN DECK RECORD 5 (monitor) IS ABOVE BSUP= 100", "BINF= 900",
       "lower normalization channel", "the Beam/Conversion page"},
      {" MONITOR MASS MCMON= 0. IN DECK RECORD 5 (monitor) IS NOT POSITIVE", "MCMON= 0.",
       "monitor (its natural mass)", "the Beam/Conversion page"},
      {" ABSORBER THICKNESS DXABSM=-1. IN DECK RECORD 5 (monitor) IS NEGATIVE", "DXABSM=-1.",
       "monitor absorber thickness dx", "the Monitor page"},
      {" RATIO= 0. IN DECK RECORD 7 (detected element 2) IS NOT POSITIVE", "RATIO= 0.", "ratio",
       "page 2 of the Elements page"},
      {" SLOPE= 0. IN DECK RECORD 7 (detected element 12) IS NOT POSITIVE", "SLOPE= 0.",
       "slope (keV/ch)", "page 12 of the Elements page"},
      {"tarvex: input deck record 7 (detected element 3), item 2 (amass): malformed item",
       "item 2 (amass)", "mass (u)", "page 3 of the Elements page"},
      {" FILE NAME OF 2000 CHARACTERS IN DECK RECORD 7 (detected element 1), ITEM 12 (ider)",
       "ITEM 12 (ider)", "spectrum file", "page 1 of the Elements page"},
      {" NUMBER OF DETECTED ELEMENTS NELE= 31 IS OUTSIDE 1 TO 30", "NELE= 31",
       "number of element pages", "the Elements page"},
      {" MODE NIT= 10: AT MOST 9 ITERATIONS", "NIT= 10", "iterations", "the Beam/Conversion page"},
      // The matrix and strata records are the deck's own: the dialog does not edit them.
      {" MASS= 0. IN DECK RECORD 9 (matrix element 1) IS NOT POSITIVE", "", "", ""},
      {" STRATUM 2 INF= 0 IN DECK RECORD 10 (stratum 2) IS OUTSIDE 1 TO 1024", "", "", ""},
      {"          MONITOR UNAVAILABLE; EXITING", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QList<DeckItemField> items = EngineWords::itemsNamedIn(QString::fromLatin1(c.text));
    if (!*c.quoted) {
      EXPECT_TRUE(items.isEmpty());
      EXPECT_EQ(EngineWords::note(QString::fromLatin1(c.text)), QString());
      continue;
    }
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().quoted, QString::fromLatin1(c.quoted));
    EXPECT_EQ(items.first().field, QString::fromLatin1(c.field));
    EXPECT_EQ(items.first().page, QString::fromLatin1(c.page));
  }
}

TEST(EngineWords, NoteNamesEachItemOnceInOrder) {
  // The screen and the log both hold the refusal: named once.
  const QString text = QStringLiteral(
      " MONITOR EXIT ANGLE RETAM= 95. IN DECK RECORD 5 (monitor) IS NOT BETWEEN 0 AND 90 DEGREES\n"
      " DECK REJECTED\n"
      " MONITOR EXIT ANGLE RETAM= 95. IN DECK RECORD 5 (monitor) IS NOT BETWEEN 0 AND 90 DEGREES\n"
      "tarvex: input deck record 4 (beam and conversion), item 5 (ein): malformed item\n");
  EXPECT_EQ(EngineWords::note(text),
            "\nIn the experimental parameters:\n"
            "  \"RETAM= 95.\" is the monitor exit angle (deg) on the Monitor page\n"
            "  \"item 5 (ein)\" is the beam energy (MeV) on the Beam/Conversion page\n"
            "  (the Monitor page is the first page of the monitor's element on the Elements "
            "page)\n");
}

// The failure message keeps the engine's words and adds the fields below them.
TEST(EngineWords, RunFailureMessageNamesTheField) {
  RunFailure f;
  f.reason = "it ended with exit status 2";
  f.errorTail =
      "tarvex: input deck record 4 (beam and conversion), item 5 (ein): malformed item at line "
      "4, a real number is expected\n";
  EXPECT_EQ(runFailureMessage(f),
            "An error occurred in Tarvex: it ended with exit status 2.\n"
            "\n"
            "Error output:\n"
            "  tarvex: input deck record 4 (beam and conversion), item 5 (ein): malformed item at "
            "line 4, a real number is expected\n"
            "\n"
            "In the experimental parameters:\n"
            "  \"item 5 (ein)\" is the beam energy (MeV) on the Beam/Conversion page");
}

}  // namespace
