// Audit regression of the mode record's limits: the limit of 20 elements in
// all concerns the runs that reach the iterations; a mode below -3 stops
// after the initial conversion, which takes up to 30 detected elements.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "deck.h"

namespace {

TEST(AuditDeckLimits, ModeBelowMinusThreeTakesThirtyDetectedElements) {
  struct Case {
    const char* record;
    int nele;
    bool ok;
  } cases[] = {{"-4 XXXXX 0 0", 25, true}, {"-7 XXXXX 3 2", 30, true}, {"1 XXXXX 0 0", 21, false}};
  for (const Case& c : cases) {
    auto s = std::make_unique<erd::State>();
    s->el.nele = c.nele;
    std::istringstream in(std::string(c.record) + "\n");
    erd::FreeReader rd(in);
    const erd::DeckOutcome o = erd::readModeRecord(*s, rd);
    EXPECT_EQ(o.ok(), c.ok) << c.record;
    if (c.ok) {
      EXPECT_EQ(s->drv.nit, std::stoi(c.record)) << c.record;
    }
  }
}

}  // namespace
