// Audit regression of the absorber walk: the number of sub-steps is the
// number of whole steps in the thickness, and only more than 1000 whole steps
// shorten the sub-step to a thousandth of the thickness.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "energydepth.h"
#include "stopping.h"
#include "stoptable.h"

namespace {

TEST(AuditAbsorberWalk, ThousandWholeStepsKeepTheStepAsSubStep) {
  auto s = std::make_unique<erd::State>();
  std::ostringstream log;
  s->io.log = &log;
  s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  std::string diag;
  ASSERT_TRUE(erd::stopcoef(*s, diag)) << diag;
  s->scoef96.iunit = 1;
  erd::setIon(*s, 4, 1, 14, 28, "SI");
  erd::setTarget(*s, 4, 1, 13, "AL");
  s->c.pasn = 1;
  struct Case {
    double thickness;
    int subSteps;
    double subStep;
  } cases[] = {
      {1000.5, 1000, 1.0},     // 1000 whole steps: 1000 sub-steps of one step
      {1000.999, 1000, 1.0},   // still 1000 whole steps
      {1001.0, 1000, 1.001},   // 1001 whole steps: a thousandth of the thickness
      {2.5, 2, 1.0},
  };
  for (const Case& c : cases) {
    const long before = s->stoppingCalls;
    const double out = erd::absorberWalk(*s, 20, c.thickness, 4, 1);
    EXPECT_EQ(s->stoppingCalls - before, c.subSteps) << c.thickness;
    double e = 20;
    for (int k = 0; k < c.subSteps; ++k) e -= erd::dedx(*s, e, 4, 1) * c.subStep;
    EXPECT_DOUBLE_EQ(out, e) << c.thickness;
  }
}

}  // namespace
