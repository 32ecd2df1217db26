// The stopping chosen besides the default: the nuclear stopping of the
// universal potential, the SRIM-96 table against the engine's own SRIM-95
// coefficients, the evaluation through the run's entries, and complete runs
// with --stopping and --nuclear (what they log, what they refuse before
// anything is written).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nuclearstopping.h"
#include "scratch_dir.h"
#include "stopping.h"
#include "stoppingmodel.h"
#include "stoptable.h"
#include "tarvex_child.h"

namespace {

namespace fs = std::filesystem;
// Folder of the shared coefficient files, the SRIM-96 table and the golden runs. The tests read
// from it and write only in scratch folders.
const fs::path kShared = OMBREL_SHARED_DATA;

// Binary mode keeps line endings as written, since callers compare text to the character. A file
// that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(NuclearStopping, UniversalPotentialValues) {
  // Values of the universal formula computed apart from this code.
  struct Case {
    int z1;
    double m1;
    int z2;
    double m2, keV, want;
  };
  const Case cases[] = {
      {17, 35, 14, 28.0855, 30000, 1.893435772},  // reduced energy 486, the high-energy branch
      {17, 35, 14, 28.0855, 1000, 25.94893647},   // 16.2
      {72, 178.49, 8, 15.999, 500, 359.2350645},  // 0.54
      {2, 4.0026, 14, 28.0855, 2000, 0.04734954861}, {1, 1.008, 14, 28.0855, 10, 0.1965353749},
  };
  // The tolerance is relative: 1e-8 of the expected value is about 3.6e-6 at 359 and 4.7e-10 at
  // 0.047, so small and large stoppings are held to the same number of digits.
  for (const Case& c : cases)
    EXPECT_NEAR(erd::nuclearStopping(c.z1, c.m1, c.z2, c.m2, c.keV), c.want, 1e-8 * c.want)
        << c.z1 << " in " << c.z2 << " at " << c.keV;
  // The two branches meet at a reduced energy of 30 within about 1 %.
  EXPECT_NEAR(erd::reducedNuclearStopping(30.0), erd::reducedNuclearStopping(30.0001), 1e-3);
  // The ratio bounds the step relative to the value itself, which the absolute bound above does
  // not.
  EXPECT_NEAR(erd::reducedNuclearStopping(30.0) / erd::reducedNuclearStopping(30.0001), 1.0, 0.015);
}

// Fresh coefficients for each test, in the per-atom unit (iunit 1) and without a model, so sc
// itself evaluates the built-in formulas. A test may change sc freely; a failed load in SetUp
// keeps the test body from running.
struct Coefficients : ::testing::Test {
  erd::StoppingCoefficients sc;
  void SetUp() override {
    std::string d;
    ASSERT_TRUE(erd::loadStoppingCoefficients(kShared.string(), sc, d)) << d;
    sc.iunit = 1;
  }
};

// The SRIM-96 table, computed independently from the same coefficients,
// against the engine's formulas at the ions, targets and energies of the
// golden runs (Cl 30 MeV beam, recoils of H, O, Si, the Al foils) and of the
// He round trips: within 0.5 %.
TEST_F(Coefficients, TableOfTheSameCoefficientsAgreesWithinHalfAPercent) {
  struct Ion {
    int z;
    double mass, lowMeV, highMeV;
  };
  const Ion ions[] = {
      {17, 35, 1, 30}, {14, 28.086, 1, 25}, {8, 16, 1, 18}, {1, 1, 0.5, 3.3}, {2, 4, 0.3, 2.5}};
  const int targets[] = {1, 8, 13, 14};
  // The needs must be complete before the model is made, because making it checks the table
  // against these ions, their highest energies and these targets.
  erd::StoppingNeeds needs;
  for (const Ion& i : ions) needs.addIon(i.z, i.mass, i.highMeV);
  for (int z : targets) needs.addTarget(z);
  std::shared_ptr<const erd::StoppingModel> model;
  std::string d;
  ASSERT_TRUE(erd::makeStoppingModel({(kShared / "SRIM96.gsto").string(), false}, needs, model, d))
      << d;
  // Only the copy gets the model; sc stays the reference that uses the formulas.
  erd::StoppingCoefficients withTable = sc;
  withTable.model = model;
  double worst = 0;
  // Energies rise by 5 % a step, which spaces them evenly on a logarithmic scale: Cl from 1 MeV
  // gives 70 points, the last near 28.98 MeV. The factor 1.0001 keeps rounding in the repeated
  // product from losing an end point.
  for (const Ion& i : ions)
    for (int z2 : targets)
      for (double e = i.lowMeV; e <= i.highMeV * 1.0001; e *= 1.05) {
        // The first two fields are the ion type and component that a fault would name; the ion's
        // atomic number and mass and the target's atomic number select the stopping.
        const erd::StopEntry en{1, 1, i.z, i.mass, z2};
        erd::StopWork w;
        const double formulas = erd::entryStop(sc, w, en, e);
        const double table = erd::entryStop(withTable, w, en, e);
        // A faulted evaluation returns 0, so this has to be checked before the ratio is formed.
        ASSERT_FALSE(w.fault);
        worst = std::max(worst, std::abs(table / formulas - 1));
        EXPECT_NEAR(table / formulas, 1.0, 0.005) << i.z << " in " << z2 << " at " << e << " MeV";
      }
  // Puts the largest deviation into the test report, so the margin left below 0.005 can be seen
  // even when the test passes.
  RecordProperty("worst_relative_difference", std::to_string(worst));
}

// With nuclear stopping on and no table set, entryStop must return the electronic value of the
// formulas plus the nuclear part, converted to the depth unit in force.
TEST_F(Coefficients, ModelAddsNuclearStoppingPerAtomAndPerMass) {
  auto nuclearOnly = std::make_shared<erd::StoppingModel>();
  nuclearOnly->nuclear = true;
  const erd::StopEntry en{1, 1, 17, 35, 14};
  for (int iunit : {0, 1}) {
    // The unit is set before the copy below, so both evaluations use the same one.
    sc.iunit = iunit;
    erd::StoppingCoefficients withModel = sc;
    withModel.model = nuclearOnly;
    erd::StopWork w;
    const double electronic = erd::entryStop(sc, w, en, 5.0);
    // Column 4 supplies the target mass, not column 3, the default mass of an ion. nuclearStopping
    // takes keV, hence 5000 for the 5.0 MeV given to entryStop.
    const double sn = erd::nuclearStopping(17, 35, 14, sc.coef[14][4], 5000);
    // Converts eV per 1E15 at/cm2 to keV per depth unit. Per atom, 1 eV per 1E15 is 10 eV per
    // 1E16, or 0.01 keV; per mass, the factor is atomic density over mass density times 1E-24. The
    // division by 1000 below then gives MeV, the unit of entryStop.
    const double perUnit = iunit == 0 ? sn * sc.coef[14][6] / sc.coef[14][5] * 1e-24 : sn * 0.01;
    EXPECT_DOUBLE_EQ(erd::entryStop(withModel, w, en, 5.0), electronic + perUnit / 1000);
  }
}

TEST_F(Coefficients, EnergyAboveTheTableStopsNamingPairAndEnergy) {
  // A table up to 1000 keV/u: Cl of 40 MeV is beyond it.
  const fs::path dir = erd_test::scratchDir();
  // The stream is a temporary, closed at the end of this statement, so the table is complete on
  // disk before it is loaded.
  std::ofstream(dir / "short.gsto") << "type=electronic\nz1=17\nz2=14\n"
                                       "sto-unit=eV/(1e15 atoms/cm2)\nx-unit=keV/u\n"
                                       "format=ascii\nx-scale=log10\nx-min=10\nx-max=1000\n"
                                       "x-points=4\n\n100\n300\n700\n900\n";
  erd::StoppingNeeds needs;
  // 30 MeV over 35 u is 857 keV/u, inside the table, so the model is made. The table ends at 35
  // MeV for this ion, and the evaluation at 40 MeV below runs past it.
  needs.addIon(17, 35, 30);
  needs.addTarget(14);
  std::shared_ptr<const erd::StoppingModel> model;
  std::string d;
  ASSERT_TRUE(erd::makeStoppingModel({(dir / "short.gsto").string(), false}, needs, model, d)) << d;
  erd::StoppingCoefficients withTable = sc;
  withTable.model = model;
  erd::StopWork w;
  EXPECT_EQ(erd::entryStop(withTable, w, {2, 3, 17, 35, 14}, 40.0), 0.0);
  ASSERT_EQ(w.fault.kind, erd::StopFault::Kind::BeyondTable);
  EXPECT_EQ(erd::beyondTableRecord(model.get(), 17, 14, 40.0),
            " NO STOPPING OF Z1=17 IN Z2=14 AT 40. MEV: ABOVE THE HIGHEST ENERGY OF THE STOPPING "
            "TABLE " +
                (dir / "short.gsto").string() + "\n");
  // Before a run: the highest energy of every ion is checked.
  needs.addIon(17, 35, 40);
  EXPECT_FALSE(erd::makeStoppingModel({(dir / "short.gsto").string(), false}, needs, model, d));
  EXPECT_EQ(d, "stopping table " + (dir / "short.gsto").string() +
                   " ends at 1000. keV/u: ion Z1=17 (35. u) reaches 40. MeV (1142.85714 keV/u) in "
                   "this run");
}

// ---- Complete runs ----

std::string repeated(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

const fs::path kRun = kShared / "golden" / "realistic_cl_sio2_h_example";

// A folder with the golden run's spectra, deck and coefficients.
fs::path runFolder() {
  // A run writes into its folder, so it works on a copy and the golden data stay unchanged.
  const fs::path dir = erd_test::scratchDir();
  fs::copy(kRun / "wd", dir / "wd", fs::copy_options::recursive);
  // Copied files can inherit read-only permissions from the source tree, which would stop the run
  // from writing its results over them.
  for (auto& e : fs::recursive_directory_iterator(dir))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  fs::copy_file(kRun / "deck", dir / "deck");
  fs::copy_file(kShared / "SCOEF.95A", dir / "SCOEF.95A");
  fs::copy_file(kShared / "SCOEF.95B", dir / "SCOEF.95B");
  return dir;
}

// Reads pairs of numbers and returns the first of each pair for col 0, otherwise the second.
// Reading ends at the first text that is not a number.
std::vector<double> column(const fs::path& file, int col) {
  std::vector<double> v;
  std::istringstream in(readFile(file));
  double a = 0, b = 0;
  while (in >> a >> b) v.push_back(col == 0 ? a : b);
  return v;
}

TEST(StoppingRuns, TableOfTheCoefficientsGivesTheSameProfilesAndSaysSo) {
  const fs::path plain = runFolder(), table = runFolder();
  const std::string gsto = (kShared / "SRIM96.gsto").string();
  std::string err;
  ASSERT_EQ(erd_test::runTarvexIn(plain.string(), "deck", &err), 0) << err;
  ASSERT_EQ(erd_test::runTarvexIn(table.string(), "deck", &err, 60, {"--csv", "--stopping", gsto}),
            0)
      << err;
  EXPECT_EQ(err, "");
  const std::string log = readFile(table / "wd" / "run12.log");
  const std::string said = " electronic stopping: table " + gsto +
                           ", source=SRIM-96 (published source, tables compiled by libdedx)\n"
                           " nuclear stopping: off\n";
  // Compares only the head of the log, before the first line that holds a folder path. Without
  // that marker find returns npos, the whole log is compared and the check fails.
  EXPECT_EQ(log.substr(0, log.find(" Working dir:")),
            " Tarvex - ERD depth profiling engine\n\n" + said);
  const std::string csv = readFile(table / "wd" / "3SI.PRO.csv");
  EXPECT_NE(csv.find("\n# electronic stopping: table " + gsto + ", source=SRIM-96"),
            std::string::npos);
  EXPECT_NE(csv.find("\n# nuclear stopping: off\n"), std::string::npos);
  // The profiles stay within 0.5 % where they are not small.
  for (const char* f : {"0O.PRO", "0SI.PRO", "3O.PRO", "3SI.PRO"}) {
    const auto a = column(plain / "wd" / f, 1), b = column(table / "wd" / f, 1);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      // Small contents are left out because a relative bound of 0.5 % means little there. The
      // plain run decides which channels count.
      if (a[k] > 2000) {
        EXPECT_NEAR(b[k] / a[k], 1.0, 0.005) << f << " channel " << k + 1;
      }
    }
  }
}

TEST(StoppingRuns, NuclearStoppingAloneSaysSo) {
  const fs::path run = runFolder();
  std::string err;
  ASSERT_EQ(erd_test::runTarvexIn(run.string(), "deck", &err, 60, {"--nuclear"}), 0) << err;
  const std::string log = readFile(run / "wd" / "run12.log");
  EXPECT_EQ(log.substr(0, log.find(" Working dir:")),
            " Tarvex - ERD depth profiling engine\n\n"
            " electronic stopping: SRIM-95 coefficients\n"
            " nuclear stopping: on (universal potential)\n");
  // Exit status 0 is not enough by itself: finishRun also returns 0 for a stopped run, which
  // leaves -1 in its progress file.
  EXPECT_EQ(readFile(run / "PROGRESS.ERD").substr(0, 4), " 101");
}

TEST(StoppingRuns, TablesThatDoNotServeTheRunAreRefusedBeforeAnythingIsWritten) {
  const fs::path dir = erd_test::scratchDir();
  const std::string head =
      "type=electronic\nsto-unit=eV/(1e15 atoms/cm2)\nx-unit=keV/u\nformat=ascii\n"
      "x-scale=log10\nx-min=1\nx-max=1000000\nx-points=4\n";
  std::ofstream(dir / "text.gsto") << "a stopping table\n\n";
  // This table has a header but no values; the expected message is about the missing Z1=17, so the
  // range in the header is judged first.
  std::ofstream(dir / "light.gsto") << head << "z1-min=1\nz1-max=16\nz2-min=1\nz2-max=92\n\n";
  // Covers all pairs with four values each, 92 x 92 x 4 = 33856 lines, so that only its upper end
  // of 100 keV/u can be the reason for refusal.
  std::ofstream(dir / "slow.gsto")
      << "type=electronic\nsto-unit=eV/(1e15 atoms/cm2)\nx-unit=keV/u\n"
         "format=ascii\nx-scale=log10\nx-min=1\nx-max=100\nx-points=4\n"
         "z1-min=1\nz1-max=92\nz2-min=1\nz2-max=92\n\n"
      << repeated("10\n", 92 * 92 * 4);
  struct Case {
    const char* file;
    std::string message;
  };
  // The % in a message stands for the full path of the table, known only once the scratch folder
  // exists; it is filled in below.
  const Case cases[] = {
      {"text.gsto",
       "line 1 of stopping table % is no key=value line of a GSTO header: "
       "not a stopping table"},
      {"light.gsto",
       "stopping table % has no stopping of Z1=17 in Z2=14 (it holds Z1 1 to 16, Z2 1 "
       "to 92)"},
      {"slow.gsto",
       "stopping table % ends at 100. keV/u: ion Z1=17 (35. u) reaches 30. MeV "
       "(857.142857 keV/u) in this run"},
      {"missing.gsto", "cannot open stopping table %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new folder for each case, so files left by an earlier run cannot affect the checks that
    // nothing was written.
    const fs::path run = runFolder();
    std::string err;
    EXPECT_EQ(erd_test::runTarvexIn(run.string(), "deck", &err, 60,
                                    {"--stopping", (dir / c.file).string()}),
              2);
    std::string want = "tarvex: " + c.message + "\n";
    want.replace(want.find('%'), 1, (dir / c.file).string());
    EXPECT_EQ(err, want);
    // Neither the progress file nor the log may exist, which shows that the table is checked
    // before the run opens its outputs.
    EXPECT_FALSE(fs::exists(run / "PROGRESS.ERD"));
    EXPECT_FALSE(fs::exists(run / "wd" / "run12.log"));
    EXPECT_EQ(readFile(run / "screen"), "");
  }
}

}  // namespace
