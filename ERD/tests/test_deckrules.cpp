// The deck rules every program shares: the profile file names of a run.
#include <gtest/gtest.h>

#include "deckrules.h"

namespace {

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
