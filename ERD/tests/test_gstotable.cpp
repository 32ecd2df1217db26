// The GSTO stopping-table reader: the header's keys, the pairs read out of a
// larger table, the log-log cubic between the points and the velocity rule
// below them, the refusals, and the shared tables against their reference
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "gstotable.h"

namespace {

// ln S of pair (z1, z2) at grid point u: a cubic in ln x, which the
// interpolation must give back exactly.
double lnS(int z1, int z2, double u) {
  return z1 + 0.1 * z2 + 0.3 * u + 0.02 * u * u - 0.003 * u * u * u;
}

// A table of Z1 1..3, Z2 1..2, 7 points from 1 to 1e6 keV/u (one a decade),
// with comment lines before every pair and a blank line inside the data.
std::string smallTable(const std::string& extraHeader = "",
                       const std::string& unit = "x-unit=keV/u") {
  std::ostringstream t;
  t << "type=electronic\nsource=test table\n# a comment in the header\nz1-min=1\nz1-max=3\n"
       "z2-min=1\nz2-max=2\nsto-unit=eV/(1e15 atoms/cm2)\n"
    << unit << "\nformat=ascii\nx-scale=log10\nx-min=1\nx-max=1000000\nx-points=7\n"
    << extraHeader << "\n";
  for (int z1 = 1; z1 <= 3; ++z1)
    for (int z2 = 1; z2 <= 2; ++z2) {
      t << "#Z1=" << z1 << " Z2=" << z2 << "\n";
      for (int k = 0; k < 7; ++k) {
        char v[64];
        std::snprintf(v, sizeof v, "%.17g", std::exp(lnS(z1, z2, k * std::log(10.0))));
        t << v << (k == 3 && z1 == 2 ? "\r\n\n" : "\n");
      }
    }
  return t.str();
}

bool read(const std::string& text, const std::vector<std::pair<int, int>>& pairs, erd::GstoTable& t,
          std::string& diagnostic) {
  std::istringstream in(text);
  return erd::readGstoStream(in, "tab.gsto", pairs, t, diagnostic);
}

TEST(GstoTable, ReadsTheAskedPairsAndInterpolatesTheLogLogCubic) {
  erd::GstoTable t;
  std::string diagnostic;
  ASSERT_TRUE(read(smallTable(), {{3, 2}, {2, 1}, {2, 1}}, t, diagnostic)) << diagnostic;
  EXPECT_EQ(t.source, "test table");
  EXPECT_EQ(t.curve(1, 1), nullptr);  // not asked for
  ASSERT_NE(t.curve(2, 1), nullptr);
  ASSERT_NE(t.curve(3, 2), nullptr);
  EXPECT_EQ(t.curves.size(), 2u);
  for (const auto& [z1, z2] : {std::pair{2, 1}, std::pair{3, 2}}) {
    const erd::GstoCurve& c = *t.curve(z1, z2);
    for (double x : {1.0, 3.7, 10.0, 55.5, 2.4e3, 8.9e4, 5.1e5, 1e6}) {
      SCOPED_TRACE(x);
      EXPECT_NEAR(c.at(x), std::exp(lnS(z1, z2, std::log(x))), 1e-10 * c.at(x));
    }
    // Below the table: proportional to the velocity from its lowest point.
    EXPECT_NEAR(c.at(0.25), 0.5 * c.at(1.0), 1e-12 * c.at(1.0));
  }
}

TEST(GstoTable, MeVPerMassAndSinglePairHeaders) {
  erd::GstoTable t;
  std::string d;
  ASSERT_TRUE(read(smallTable("", "x-unit=MeV/u"), {{1, 1}}, t, d)) << d;
  EXPECT_DOUBLE_EQ(t.xMin, 1000.0);
  EXPECT_NEAR(t.curve(1, 1)->at(1e4), std::exp(lnS(1, 1, std::log(10.0))), 1e-9);
  std::string single =
      "type=electronic\nz1=6\nz2=14\nsto-unit=eV/(1e15 atoms/cm2)\n"
      "x-unit=keV/u\nformat=ascii\nx-scale=log10\nx-min=10\nx-max=10000\n"
      "x-points=4\n\n1\n2\n3\n4\n";
  ASSERT_TRUE(read(single, {{6, 14}}, t, d)) << d;
  EXPECT_DOUBLE_EQ(t.curve(6, 14)->at(100), 2.0);
}

struct Refusal {
  const char* name;
  std::string text;
  std::vector<std::pair<int, int>> pairs;
  std::string diagnostic;
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST(GstoTable, RefusesWhatItCannotReadNamingFileKeyLineOrPair) {
  const std::string good = smallTable();
  const Refusal cases[] = {
      {"not a table",
       "hello world\n\n1\n",
       {{1, 1}},
       "line 1 of stopping table tab.gsto is no key=value line of a GSTO header: not a "
       "stopping table"},
      {"no end of header",
       "type=electronic\n",
       {{1, 1}},
       "stopping table tab.gsto ends in its header (no empty line after it)"},
      {"x-unit",
       replaced(good, "x-unit=keV/u", "x-unit=m/s"),
       {{1, 1}},
       "stopping table tab.gsto: x-unit=m/s is not supported"},
      {"x-scale",
       replaced(good, "x-scale=log10", "x-scale=linear"),
       {{1, 1}},
       "stopping table tab.gsto: x-scale=linear is not supported"},
      {"sto-unit",
       replaced(good, "sto-unit=eV/(1e15 atoms/cm2)", "sto-unit=J m2"),
       {{1, 1}},
       "stopping table tab.gsto: sto-unit=J m2 is not supported"},
      {"type",
       replaced(good, "type=electronic", "type=nuclear"),
       {{1, 1}},
       "stopping table tab.gsto: type=nuclear is not supported"},
      {"missing key",
       replaced(good, "x-points=7\n", ""),
       {{1, 1}},
       "stopping table tab.gsto: x-points missing"},
      {"too few points",
       replaced(good, "x-points=7", "x-points=3"),
       {{1, 1}},
       "stopping table tab.gsto: x-points=3 is not a whole number from 4 to 1000000"},
      {"missing pair",
       good,
       {{1, 1}, {4, 2}},
       "stopping table tab.gsto has no stopping of Z1=4 in Z2=2 (it holds Z1 1 to 3, Z2 1 to 2)"},
      {"truncated",
       good.substr(0, good.find("#Z1=3 Z2=2")),
       {{3, 2}},
       "stopping table tab.gsto ends at line 57 before the stopping of Z1=3 in Z2=2"},
      {"malformed",
       replaced(good, "#Z1=1 Z2=2\n", "#Z1=1 Z2=2\n1.5x\n"),
       {{1, 2}},
       "malformed number at line 25 of stopping table tab.gsto (stopping of Z1=1 in Z2=2)"},
      {"not positive",
       replaced(good, "#Z1=1 Z2=2\n", "#Z1=1 Z2=2\n-2\n"),
       {{1, 2}},
       "stopping of Z1=1 in Z2=2 at line 25 of stopping table tab.gsto is not a positive number"},
      {"overlong line",
       "type=electronic\n" + std::string(5000, 'x') + "\n",
       {{1, 1}},
       "line 2 of stopping table tab.gsto is longer than 4096 characters"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    erd::GstoTable t;
    std::string d;
    EXPECT_FALSE(read(c.text, c.pairs, t, d));
    EXPECT_EQ(d, c.diagnostic);
  }
  // A value of a pair not asked for is not read.
  erd::GstoTable t;
  std::string d;
  EXPECT_TRUE(read(replaced(good, "#Z1=1 Z2=2\n", "#Z1=1 Z2=2\n-2\n"), {{1, 1}}, t, d)) << d;
  EXPECT_FALSE(erd::readGstoTable("/nonexistent/x.gsto", {{1, 1}}, t, d));
  EXPECT_EQ(d, "cannot open stopping table /nonexistent/x.gsto");
}

// The shared tables against the values of their description, which are
// interpolated linearly in log-log: the cubic lands within 0.05 % of them but
// for Cl in H at 30 MeV in SRIM-2013 (+0.12 %), where the curve bends most
// between its points (the linear value lies below the curve there).
TEST(GstoTable, SharedTablesGiveTheReferenceValues) {
  struct Ref {
    int z1, z2;
    double mass, mev, srim2013, srim96;
  };
  const Ref refs[] = {
      {17, 14, 35, 30, 800.9, 878.3},  {17, 8, 35, 30, 560.9, 613.1}, {17, 1, 35, 30, 168.9, 127.2},
      {8, 14, 16, 12.9, 310.7, 333.6}, {2, 14, 4, 2, 46.86, 48.62},
  };
  std::vector<std::pair<int, int>> pairs;
  for (const Ref& r : refs) pairs.emplace_back(r.z1, r.z2);
  for (const char* file : {"SRIM2013.gsto", "SRIM96.gsto"}) {
    SCOPED_TRACE(file);
    erd::GstoTable t;
    std::string d;
    ASSERT_TRUE(erd::readGstoTable(std::string(OMBREL_SHARED_DATA) + "/" + file, pairs, t, d)) << d;
    for (const Ref& r : refs) {
      const double want = file[4] == '2' ? r.srim2013 : r.srim96;
      const double got = t.curve(r.z1, r.z2)->at(1000 * r.mev / r.mass);
      EXPECT_NEAR(got, want, 1.5e-3 * want) << r.z1 << " in " << r.z2;
    }
  }
}

}  // namespace
