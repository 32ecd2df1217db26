// The checks of the setup dialog's fields and the reading of typed numbers.
#include <gtest/gtest.h>

#include "NumberText.h"
#include "SetupCheck.h"

namespace {

// A decimal comma is read as a point; a comma that could be a thousands
// separator makes the text no number, never a number ten times larger.
TEST(NumberText, DecimalCommaIsAPointOrRefused) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},         {"1,5", true, 1.5},  {" 2,25 ", true, 2.25},
      {"-3,5e-3", true, -3.5e-3}, {"1e3", true, 1000}, {"1,000.5", false, 0},
      {"1,000,000", false, 0},    {"", false, 0},      {"  ", false, 0},
      {"1.2.3", false, 0},        {"abc", false, 0},   {"inf", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    EXPECT_EQ(readNumberText(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
  EXPECT_EQ(normalizedNumberText(" 1,5 "), "1.5");
  EXPECT_EQ(normalizedNumberText("1,000.5"), "1,000.5");
  EXPECT_EQ(numberTextValue("7,5"), 7.5);
  EXPECT_EQ(numberTextValue("x"), 0);
}

// The validator keeps what the user types (a comma included) and refuses
// only characters that belong to no number.
TEST(NumberText, ValidatorKeepsTheCommaAndRefusesLetters) {
  NumberFieldValidator v;
  int pos = 0;
  const struct {
    const char* text;
    QValidator::State state;
  } cases[] = {
      {"1,5", QValidator::Acceptable},       {"1,", QValidator::Acceptable},
      {"1,000.5", QValidator::Intermediate}, {"-", QValidator::Intermediate},
      {"", QValidator::Intermediate},        {"2e", QValidator::Intermediate},
      {"12a", QValidator::Invalid},          {"1;5", QValidator::Invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QString text = c.text;
    EXPECT_EQ(v.validate(text, pos), c.state);
    EXPECT_EQ(text, QString(c.text));
  }
}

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
      {"angle",
       &SetupCheck::angle,
       {"15", "89.9", "0,1", "0.01"},
       {"0", "90", "95", "-10", "", "0.009"}},
      {"backscatter angle",
       &SetupCheck::backscatterAngle,
       {"0.01", "95", "179.9"},
       {"0", "180", "0.001", "-10", ""}},
      {"mass", &SetupCheck::mass, {"0.5", "28", "300"}, {"0", "0.49", "300.1", "1e308", ""}},
      {"ratio", &SetupCheck::ratio, {"1e-6", "1", "1e6"}, {"0", "9e-7", "1.1e6", "1e-320"}},
      {"absorber", &SetupCheck::absorber, {"0", "1e6"}, {"-1", "1000001", "1e308", ""}},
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

// Beyond the checks of a number, the ranges give their bounds: the deck's
// smallest angle, masses, ratios, absorbers, and zero offsets within 1000
// times the beam energy, unbounded while the energy is no number.
TEST(SetupCheck, RangesNameTheirBounds) {
  SetupCheck check;
  check.angle(field("angle", "angle (deg)", 0), "0.005");
  check.backscatterAngle(field("angle", "angle (deg)", 0), "0.005");
  check.mass(field("mass", "mass (u)", 0), "1e308");
  check.ratio(field("ratio", "ratio", 0), "1e-320");
  check.absorber(field("thickness", "absorber thickness dx", 0), "2e6");
  check.zeroOffset(field("zero", "zero (keV)", 0), "-30001", " 30 ");
  check.zeroOffset(field("zero", "zero (keV)", 0), "30000", "30");
  check.zeroOffset(field("zero", "zero (keV)", 0), "1e308", "");
  check.zeroOffset(field("zero", "zero (keV)", 0), "x", "30");
  QStringList allowed;
  for (const SetupProblem& p : check.problems()) allowed << p.allowed;
  EXPECT_EQ(
      allowed,
      (QStringList{"a number of degrees from 0.01 and less than 90",
                   "a number of degrees from 0.01 and less than 180", "a number from 0.5 to 300",
                   "a number from 0.000001 to 1000000", "a number from 0 to 1000000",
                   "a number from -30000 to 30000, 1000 times the beam energy (30)", "a number"}));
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
