// The checks of the setup dialog's fields.
#include <gtest/gtest.h>

#include "SetupCheck.h"

namespace {

// Exercises SetupCheck, which takes the text of dialog fields rule by rule and collects a problem
// for each one refused. Problems pile up in the order of the calls, each with its field, the text
// it held and what is allowed there, and message() joins them into one report. The tests therefore
// use a fresh object where a single verdict matters and a shared one where order or the joined
// text does. The helper makes a field of the beam section, or of the first element when a page is
// given.
SetupField field(const char* name, const char* label, int page = -1) {
  return {page, name, page < 0 ? "Beam" : "Element 1 (OX)", label};
}

// Each rule: the texts it takes and the ones it refuses, with what it names
// as allowed.
TEST(SetupCheck, RulesTakeAndRefuse) {
  const struct {
    const char* name;
    // A pointer to member lets one loop run all rules of this signature. Rules that need more than
    // a field and its text, such as mass, zeroOffset and channels, have tests of their own.
    void (SetupCheck::*rule)(const SetupField&, const QString&);
    QStringList taken;
    QStringList refused;
  } cases[] = {
      {"positive", &SetupCheck::positive, {"30", "0,5", "1e-3"}, {"0", "-1", "", "x", "1,000.5"}},
      {"angle",
       &SetupCheck::angle,
       {"15", "89.9", "0,1", "0.01"},
       {"0", "90", "95", "-10", "", "0.009"}},
      {"backscatter angle",
       &SetupCheck::backscatterAngle,
       {"0.01", "95", "179.9"},
       {"0", "180", "0.001", "-10", ""}},
      {"ratio", &SetupCheck::ratio, {"1e-6", "1", "1e6"}, {"0", "9e-7", "1.1e6", "1e-320"}},
      {"absorber", &SetupCheck::absorber, {"0", "1e6"}, {"-1", "1000001", "1e308", ""}},
      {"not negative", &SetupCheck::notNegative, {"0", "2"}, {"-0.5", ""}},
      {"number", &SetupCheck::number, {"-120", "0"}, {"", "1,2,3"}},
      {"name", &SetupCheck::name, {"o.spe"}, {"", "   "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& t : c.taken) {
      // A new object for each text, since an earlier problem would keep ok() false for the texts
      // after it.
      SetupCheck check;
      (check.*c.rule)(field("f", "f"), t);
      EXPECT_TRUE(check.ok()) << t.toStdString();
    }
    for (const QString& t : c.refused) {
      SetupCheck check;
      (check.*c.rule)(field("f", "f"), t);
      // ASSERT rather than EXPECT: the next line reads entry 0, which must exist.
      ASSERT_EQ(check.problems().size(), 1) << t.toStdString();
      // The text is kept exactly as typed, so a name of three blanks is reported as three blanks.
      EXPECT_EQ(check.problems()[0].text, t);
    }
  }
}

// Beyond the checks of a number, the ranges give their bounds: the deck's
// smallest angle, masses, ratios, absorbers, and zero offsets within 1000
// times the beam energy, unbounded while the energy is no number.
TEST(SetupCheck, RangesNameTheirBounds) {
  SetupCheck check;
  check.angle(field("angle", "angle (deg)", 0), "0.005");
  check.backscatterAngle(field("angle", "angle (deg)", 0), "0.005");
  check.mass(field("mass", "mass (u)", 0), "1e308", AtomEntry{});  // no isotopes listed
  check.ratio(field("ratio", "ratio", 0), "1e-320");
  check.absorber(field("thickness", "absorber thickness dx", 0), "2e6");
  // The energy is in MeV and the offset in keV, so 30 gives a limit of 30 * 1000 = 30000. Here
  // -30001 is one too far, while 30000 in the next call is the bound itself and is taken. The
  // blanks around the energy are dropped, also in the message.
  check.zeroOffset(field("zero", "zero (keV)", 0), "-30001", " 30 ");
  check.zeroOffset(field("zero", "zero (keV)", 0), "30000", "30");
  // Without a usable energy there is no bound, so even 1e308 passes. The offset must still be a
  // number, which is why "x" is refused in the next call.
  check.zeroOffset(field("zero", "zero (keV)", 0), "1e308", "");
  check.zeroOffset(field("zero", "zero (keV)", 0), "x", "30");
  // Nine calls leave seven texts, because the offsets 30000 and 1e308 are accepted and add
  // nothing.
  QStringList allowed;
  for (const SetupProblem& p : check.problems()) allowed << p.allowed;
  EXPECT_EQ(
      allowed,
      (QStringList{"a number of degrees from 0.01 and less than 90",
                   "a number of degrees from 0.01 and less than 180", "a number from 0.5 to 300",
                   "a number from 0.000001 to 1000000", "a number from 0 to 1000000",
                   "a number from -30000 to 30000, 1000 times the beam energy (30)", "a number"}));
}

// A mass inside the deck's range before it is compared with the isotopes:
// near hydrogen's isotopes, 0.3 u is still no atom's mass.
TEST(SetupCheck, MassesInsideTheDecksRange) {
  AtomEntry hydrogen;
  hydrogen.symbol = "H";
  hydrogen.Z = 1;
  // With isotopes listed, a mass must also lie near one of them: 1.008 fits 1.007825 and 2 fits
  // 2.014102. The lower bound 0.5 is still taken, although it is 0.507825 away from the lighter
  // one.
  hydrogen.isotopes = {1.007825, 2.014102};
  for (const char* taken : {"0.5", "1.008", "2"}) {
    SetupCheck check;
    check.mass(field("mass", "mass (u)", 0), taken, hydrogen);
    EXPECT_TRUE(check.ok()) << taken;
  }
  // Without isotopes the range alone decides, and both of its ends belong to it.
  for (const char* taken : {"0.5", "300"}) {
    SetupCheck check;
    check.mass(field("mass", "mass (u)", 0), taken, AtomEntry{});
    EXPECT_TRUE(check.ok()) << taken;
  }
  for (const char* refused : {"0.3", "0.49"}) {
    SetupCheck check;
    check.mass(field("mass", "mass (u)", 0), refused, hydrogen);
    ASSERT_EQ(check.problems().size(), 1) << refused;
    // The problem names the range and not the isotopes, which shows that the range is tested
    // first.
    EXPECT_EQ(check.problems()[0].allowed, "a number from 0.5 to 300") << refused;
  }
  SetupCheck check;
  check.mass(field("mass", "mass (u)", 0), "300.1", AtomEntry{});
  ASSERT_EQ(check.problems().size(), 1);
  EXPECT_EQ(check.problems()[0].allowed, "a number from 0.5 to 300");
}

// Channels 1 ... 1024 with lower <= upper; iterations 0 ... 9.
TEST(SetupCheck, ChannelsAndIterations) {
  const struct {
    const char* lower;
    const char* upper;
    // A reversed pair such as 500/300 is charged to the lower field alone, so one mistake gives
    // one problem. When both texts are bad in themselves, as in 0/1025, each field is named, lower
    // first.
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
  // Both ends of the range go through the same object before 10 does, so the single problem
  // counted at the end can come from 10 alone.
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
  // These fields are built by hand because the helper knows just the beam and element sections.
  // Both channels are valid numbers here, so the problem is their order, and the allowed text
  // quotes the upper value, 300, as the limit.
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
  // The first problem belongs to the first field checked, so its object name leads to the field
  // named first in the message.
  EXPECT_EQ(check.problems().first().field.objectName, "BeamEnergyEdit");
}

}  // namespace
