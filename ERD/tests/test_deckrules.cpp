// The deck rules every program shares: the form of an element symbol and the
// profile file names of a run.
#include <gtest/gtest.h>

#include <cctype>

#include "deckrules.h"
#include "elements.h"

namespace {

TEST(DeckRules, SymbolInTheDecksForm) {
  struct Case {
    const char* typed;
    const char* deck;
  } cases[] = {
      {"", ""},
      {" ", " X"},  // a blank is a character; readers drop theirs first
      {"h", "HX"},  // one letter: upper-cased and followed by X
      {"Si", "SI"},
      {"HX", "HX"},    // already in the form
      {" o ", " O "},  // blanks kept where they are
      {"abc", "ABC"},  // nothing cut
      {"--", "--"},
      {"\xC3\xA9", "\xC3\xA9"},    // UTF-8 e-acute: two bytes, kept as they are
      {"\xE9", "\xE9X"},           // one byte outside a-z: kept, padded
      {"z\xC3\xA9", "Z\xC3\xA9"},  // only a-z upper-cased
  };
  for (const Case& c : cases) EXPECT_EQ(erd::deckSymbol(c.typed), c.deck) << '"' << c.typed << '"';
}

TEST(DeckRules, EverySymbolTypedInAnyCaseNamesItsElement) {
  for (int z = 1; z <= 92; ++z) {
    const std::string table = erd::atom[static_cast<std::size_t>(z)];
    std::string typed = table[1] == 'X' ? table.substr(0, 1) : table;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(erd::deckSymbol(table), table);
    EXPECT_EQ(erd::atomicNumber(erd::deckSymbol(typed)), z) << typed;
  }
}

TEST(DeckRules, ProfileFileNameOfASpectrum) {
  struct Case {
    const char* prefix;
    const char* spectrum;
    const char* profile;
  } cases[] = {
      {"0", "SI.SPE", "0SI.PRO"},               // the initial conversion
      {"3", "si data.spe   ", "3si data.PRO"},  // trailing blanks dropped first
      {"P", "abc", "P.PRO"},                    // four characters or fewer: none kept
      {"S", "", "S.PRO"},
      {"", "sub/H.dat", "sub/H.PRO"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(erd::profileFileName(c.prefix, c.spectrum), c.profile) << c.spectrum;
}

}  // namespace
