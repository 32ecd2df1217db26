// The checks of the setup dialog's fields.
#include <gtest/gtest.h>

#include "SetupCheck.h"

namespace {

SetupField field(const char* name, const char* label, int page = -1) {
  return {page, name, page < 0 ? "Beam" : "Element 1 (OX)", label};
}

// Each rule: the texts it takes and the ones it refuses, with what it names
// as allowed.
TEST(SetupCheck, RulesTakeAndRefuse) {
  const struct {
    const char* name;
    void (SetupCheck::*rule)(const SetupField&, const QString&);
    QStringList taken;
    QStringList refused;
  } cases[] = {
      {"positive", &SetupCheck::positive, {"30", "0,5", "1e-3"}, {"0", "-1", "", "x", "1,000.5"}},
      {"angle", &SetupCheck::angle, {"15", "89.9", "0,1"}, {"0", "90", "95", "-10", ""}},
      {"not negative", &SetupCheck::notNegative, {"0", "2"}, {"-0.5", ""}},
      {"number", &SetupCheck::number, {"-120", "0"}, {"", "1,2,3"}},
      {"name", &SetupCheck::name, {"o.spe"}, {"", "   "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& t : c.taken) {
      SetupCheck check;
      (check.*c.rule)(field("f", "f"), t);
      EXPECT_TRUE(check.ok()) << t.toStdString();
    }
    for (const QString& t : c.refused) {
      SetupCheck check;
      (check.*c.rule)(field("f", "f"), t);
      ASSERT_EQ(check.problems().size(), 1) << t.toStdString();
      EXPECT_EQ(check.problems()[0].text, t);
    }
  }
}

// Channels 1 ... 1024 with lower <= upper; iterations 0 ... 9.
TEST(SetupCheck, ChannelsAndIterations) {
  const struct {
    const char* lower;
    const char* upper;
    QStringList refused;  // object names, in order
  } cases[] = {
      {"100", "200", {}},
      {"1", "1024", {}},
      {"300", "300", {}},
      {"500", "300", {"LowerChannelEdit"}},
      {"0", "1025", {"LowerChannelEdit", "UpperChannelEdit"}},
      {"100.5", "", {"LowerChannelEdit", "UpperChannelEdit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + "/" + c.upper);
    SetupCheck check;
    check.channels(field("LowerChannelEdit", "lower"), c.lower, field("UpperChannelEdit", "upper"),
                   c.upper);
    QStringList names;
    for (const SetupProblem& p : check.problems()) names << p.field.objectName;
    EXPECT_EQ(names, c.refused);
  }
  SetupCheck check;
  check.iterations(field("IterationSpinBox", "iterations"), 9);
  check.iterations(field("IterationSpinBox", "iterations"), 0);
  EXPECT_TRUE(check.ok());
  check.iterations(field("IterationSpinBox", "iterations"), 10);
  EXPECT_EQ(check.problems().size(), 1);
}

// One message naming every field, in the order found, with what it holds and
// what it may hold.
TEST(SetupCheck, OneMessageNamesEveryField) {
  SetupCheck check;
  check.positive(field("BeamEnergyEdit", "energy (MeV)"), "");
  check.channels(
      {-1, "LowerChannelEdit", "Conversion parameters", "lower normalization channel"}, "500",
      {-1, "UpperChannelEdit", "Conversion parameters", "upper normalization channel"}, "300");
  check.angle(field("angle", "angle (deg)", 0), "95");
  EXPECT_EQ(check.message(),
            "These values cannot be used:\n"
            "Beam, energy (MeV): \"\" (empty); allowed: a number greater than 0\n"
            "Conversion parameters, lower normalization channel: \"500\"; allowed: a whole number "
            "from 1 to 1024, not above the upper channel (300)\n"
            "Element 1 (OX), angle (deg): \"95\"; allowed: a number of degrees greater than 0 and "
            "less than 90\n"
            "\n"
            "Nothing was saved.");
  EXPECT_EQ(check.problems().first().field.objectName, "BeamEnergyEdit");
}

}  // namespace
