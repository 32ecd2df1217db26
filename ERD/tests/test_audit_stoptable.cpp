// Audit regression of the matrix stopping power: a negative energy stops the
// run at the first component, whether or not that component is present at
// the depth asked for.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "stopping.h"
#include "stoptable.h"

namespace {

TEST(AuditDedxit, NegativeEnergyNamesTheFirstComponentEvenWhenItIsAbsentThere) {
  auto s = std::make_unique<erd::State>();
  std::ostringstream scratchLog;
  s->io.log = &scratchLog;
  s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  std::string diag;
  ASSERT_TRUE(erd::stopcoef(*s, diag)) << diag;
  s->scoef96.iunit = 1;
  const char* sym[] = {"", "HX", "SI", "OX", "CX"};
  const int z[] = {0, 1, 14, 8, 6};
  const double m[] = {0, 1, 28, 16, 12};
  for (int j = 1; j <= 4; ++j) {
    erd::setIon(*s, 3, j, 14, 28, "SI");
    erd::setTarget(*s, 3, j, z[j], sym[j]);
    s->ide.amass[j] = m[j];
    s->edge.ledge[j] = 1024;
    s->edge.lcut[j] = 1024;
  }
  // Depth channel 100 holds only component 2 (modes 1 to 9) or only the
  // second matrix element, index 4 (a matrix of elements 3 and 4).
  s->ide.conc[100][2] = 10000;
  s->ide.conc[100][4] = 10000;
  struct Case {
    int nele, tofele;
    const char* component;
  } cases[] = {{2, 0, "1"}, {2, 2, "3"}};
  for (const Case& c : cases) {
    s->el.nele = c.nele;
    s->el.tofele = c.tofele;
    std::ostringstream flog;
    s->io.log = &flog;
    s->outcome = erd::RunOutcome{};
    EXPECT_EQ(erd::dedxit(*s, -0.25, 3, 100), 0);
    EXPECT_EQ(s->outcome.end, erd::RunEnd::Halted);
    const std::string text = flog.str();
    ASSERT_GE(text.size(), 42u) << text;
    EXPECT_EQ(text.substr(42), std::string("          ENERGY= -0.250 INPUT TO DEDX FOR ITABLE(3,") +
                                   c.component + ") IS NEGATIVE. EXECUTION STOPPED.\n");
  }
}

}  // namespace
