// Bounded random and truncated input for the deck reader, the channel file
// reader and the coefficient-table reader: whatever the text, they return a
// status, keep every index in its array (checked under the sanitizers) and
// accept only decks inside the limits. Seeds are fixed so that a failure
// repeats.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "channelfile.h"
#include "coefcheck.h"
#include "deck.h"
#include "state.h"
#include "stopping.h"

namespace erd {
namespace {

// A file that cannot be opened gives an empty string and no failure here, so the caller has to
// check the text before it relies on it.
std::string fixture(const char* name) {
  std::ifstream in(std::string(ERD_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A mutation of the text: flips, insertions of the notation's special
// characters and numbers, deletions, duplicated lines, truncation.
std::string mutate(const std::string& base, std::mt19937& rng) {
  static const char* const kPieces[] = {
      "/", ",", "'",  "\"", " ",  "\n", "\r\n",        "-",   "+",     ".",  "E",  "D",
      "9", "0", "31", "-3", "19", "16", "99999999999", "1.5", "1E400", "''", ",,", "\t"};
  std::string t = base;
  const int edits = 1 + static_cast<int>(rng() % 6);
  // An earlier edit can leave the text empty, and the position below is a remainder by its size,
  // so the loop ends there.
  for (int e = 0; e < edits && !t.empty(); ++e) {
    const std::size_t at = rng() % t.size();
    switch (rng() % 6) {
      case 0:
        t[at] = static_cast<char>(rng() % 256);
        break;
      case 1:
        t.insert(at, kPieces[rng() % (sizeof kPieces / sizeof *kPieces)]);
        break;
      case 2:
        t.erase(at, 1 + rng() % 8);
        break;
      case 3: {
        // Repeats the rest of the line from the chosen position, line end included: "ab\ncd" at
        // position 1 becomes "ab\nb\ncd". Without a line end further on, the text stays as it is.
        const std::size_t eol = t.find('\n', at);
        if (eol != std::string::npos) t.insert(eol + 1, t.substr(at, eol + 1 - at));
        break;
      }
      case 4:
        // Position 0 leaves nothing, which ends the edits.
        t.resize(at);
        break;
      default:
        // Up to 1500 letters in a row, to press on whatever length limits a reader keeps for names
        // and lines.
        t.insert(at, std::string(1 + rng() % 1500, 'n'));
        break;
    }
  }
  return t;
}

// The limits depend on the mode: from -3 to -1 the tofele elements count towards the run's total
// together with nele, above 0 nele alone must fit it, and only -3 needs strata. For other values
// of nit just the general limits are checked.
void checkAccepted(const RunInput& s) {
  EXPECT_GE(s.nele, 1);
  EXPECT_LE(s.nele, kMaxElements);
  EXPECT_LE(s.mode.nit, kMaxIterations);
  if (s.mode.nit >= -3 && s.mode.nit <= -1) {
    EXPECT_GE(s.mode.tofele, 1);
    EXPECT_LE(s.nele + s.mode.tofele, kMaxElementsInRun);
  }
  if (s.mode.nit > 0) {
    EXPECT_LE(s.nele, kMaxElementsInRun);
  }
  if (s.mode.nit == -3) {
    EXPECT_GE(s.mode.nstrata, 1);
    EXPECT_LE(s.mode.nstrata, kMaxStrata);
  }
  EXPECT_LE(s.monitor.specm.size(), kMaxNameLength);
}

template <typename F>
int forAWhile(double seconds, int maxRuns, F f) {
  // The clock is read between calls only, so one slow call can overrun the time. The seed fixes
  // the sequence of inputs, but how far a run gets along it depends on the machine's speed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int n = 0;
  while (n < maxRuns && std::chrono::steady_clock::now() < end) f(n++);
  return n;
}

TEST(Fuzz, DeckReaderOnMutatedAndTruncatedDecks) {
  const std::string bases[] = {fixture("mode3_strata.deck"),
                               "wd/\nlog\ns\nCL 35 17 15 30 1 10 5.2 1\n"
                               "SI 28 14 45 1 AL 0 7.5 120 0.1 RBS 1 2 M\n1\n"
                               "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n-1 P 1 0\n"
                               "'0OX.PRO' 16 1 2 3\n"};
  ASSERT_FALSE(bases[0].empty());
  {  // the fixture itself is a good deck
    auto s = std::make_unique<RunInput>();
    std::istringstream in(bases[0]);
    FreeReader rd(in);
    ASSERT_TRUE(readDeck(*s, rd).ok());
    // One value from deep in the deck shows that the fixture was really parsed, not merely
    // accepted.
    EXPECT_DOUBLE_EQ(s->stratum[2].comp[4], 1.0);
  }
  // Every truncation of the good decks.
  for (const std::string& base : bases)
    for (std::size_t cut = 0; cut < base.size(); ++cut) {
      // A fresh record for each cut, so that no value of a longer or earlier deck can satisfy the
      // checks.
      auto s = std::make_unique<RunInput>();
      std::istringstream in(base.substr(0, cut));
      FreeReader rd(in);
      const DeckOutcome o = readDeck(*s, rd);
      // A cut deck may still be a valid one; it then has to keep the same limits as a full deck.
      if (o.ok()) checkAccepted(*s);
    }
  std::mt19937 rng(20261220);
  auto s = std::make_unique<RunInput>();
  int accepted = 0;
  const int runs = forAWhile(2.0, 20000, [&](int n) {
    *s = RunInput();
    // Even runs mutate the fixture, odd ones the inline deck.
    std::istringstream in(mutate(bases[n % 2], rng));
    FreeReader rd(in);
    const DeckOutcome o = readDeck(*s, rd);
    if (o.ok()) {
      ++accepted;
      checkAccepted(*s);
    } else {
      EXPECT_FALSE(o.message.empty());
    }
  });
  EXPECT_GT(runs, 100);
  // Without an accepted deck the limits would never have been checked and the loop would pass for
  // nothing.
  EXPECT_GT(accepted, 0);
}

TEST(Fuzz, ChannelReaderOnMutatedSpectra) {
  std::string base;
  for (int k = 1; k <= 1024; ++k)
    base += std::to_string(k) + " " + std::to_string(k * 7 % 97) + "\r\n";
  std::mt19937 rng(7);
  Arr1<int, kChannels> v{};
  int complete = 0;
  const int runs = forAWhile(2.0, 3000, [&](int) {
    std::istringstream in(mutate(base, rng));
    // Both start at 0, so the lower bounds of 1 below hold only if the reader has set them.
    int rec = 0, line = 0;
    switch (readChannelStream(in, v, rec, line)) {
      case ChannelRead::Complete:
        ++complete;
        break;
      case ChannelRead::Malformed:
      case ChannelRead::Negative:
      case ChannelRead::TooLong:
        EXPECT_GE(rec, 1);
        EXPECT_LE(rec, kChannels);
        EXPECT_GE(line, 1);
        break;
      // Text that ends too early carries no demand on the record or line number.
      case ChannelRead::Incomplete:
        break;
    }
  });
  EXPECT_GT(runs, 50);
  EXPECT_GT(complete, 0);
}

TEST(Fuzz, CoefficientReaderOnMutatedTables) {
  std::ifstream in(std::string(OMBREL_SHARED_DATA) + "/SCOEF.95A", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string base = ss.str();
  ASSERT_FALSE(base.empty());
  std::mt19937 rng(95);
  // One State serves all runs and is reset at the start of each, so no coefficient of an earlier
  // text is left for the check.
  auto s = std::make_unique<State>();
  int read = 0;
  const int runs = forAWhile(1.0, 2000, [&](int) {
    *s = State();
    std::istringstream text(mutate(base, rng));
    std::string diag;
    if (readCoefStream(s->coefficients, text, "SCOEF.95A", 1, 16, diag)) {
      ++read;
      checkStoppingCoefficients(s->coefficients,
                                diag);  // whatever the numbers: no memory or arithmetic fault
    } else {
      // A refused table must say why.
      EXPECT_FALSE(diag.empty());
    }
  });
  EXPECT_GT(runs, 20);
  // At least one mutated table has to be read, or the coefficient check would never have run.
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace erd
