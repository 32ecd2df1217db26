// The reading of typed numbers and the refusal message of a dialog's number fields.
#include <gtest/gtest.h>

#include "NumberFieldCheck.h"
#include "NumberText.h"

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

// Every refused field is named with what it held and what it may hold; the
// fields read are set, the refused ones left as they were.
TEST(NumberFieldCheck, NamesEveryRefusedFieldInOneMessage) {
  NumberFieldCheck check;
  double low = -1, high = -1, size = -1;
  int ticks = -1;
  EXPECT_FALSE(check.number("min", "1,000.5", low));
  EXPECT_TRUE(check.number("max", "10,5", high));
  EXPECT_FALSE(check.notNegative("symbol size", "-2", size));
  EXPECT_FALSE(check.wholeNumber("number of ticks", "1,5", 2, 99, ticks));
  EXPECT_FALSE(check.ok());
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, 10.5);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(ticks, -1);
  EXPECT_EQ(check.message().toStdString(),
            "These values cannot be used:\n"
            "min: \"1,000.5\"; allowed: a number\n"
            "symbol size: \"-2\"; allowed: a number of 0 or more\n"
            "number of ticks: \"1,5\"; allowed: a whole number from 2 to 99\n"
            "\n"
            "A decimal comma is read as a decimal point (1,5 is 1.5); a number is written "
            "without thousands separators.\n"
            "Nothing was changed.");

  NumberFieldCheck fine;
  int order = 0;
  EXPECT_TRUE(fine.wholeNumber("order", " 3 ", 0, 20, order));
  EXPECT_EQ(order, 3);
  EXPECT_FALSE(fine.wholeNumber("order", "", 0, 20, order));
  EXPECT_NE(fine.message().indexOf("order: \"\" (empty)"), -1);
}

}  // namespace
