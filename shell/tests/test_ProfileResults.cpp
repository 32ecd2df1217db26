// The profile plot's views of a run's results: the results tables read back,
// depths in the units of the view, at.% normalisation, the uncertainty band,
// and the remembered view.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "ProfileResults.h"
#include "resultsrows.h"

namespace {

void write(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Channels 1 to 8 of a run with step 10 E16 at/cm2, the matrix's first
// step of mean mass 20 amu, then 28.
const QByteArray kTable =
    "# Tarvex - ERD depth profiling engine, version 1.0\n"
    "# deck:\n"
    "#   wd/\n"
    "depth [E16 at/cm2],depth [at/cm2],depth [ug/cm2],concentration [fraction of monitor],"
    "counts [counts],uncertainty [fraction of monitor]\n"
    "-50,-5e+17,-16.6,0,0,0.01\n"
    "-40,-4e+17,-13.28,0,0,0.01\n"
    "-30,-3e+17,-9.96,0,0,0.01\n"
    "-20,-2e+17,-6.64,0,0,0.01\n"
    "-10,-1e+17,-3.32,0.1,10,0.03\n"
    "0,0,0,0.5,50,0.07\n"
    "10,1e+17,3.32,0.6,60,0.08\n"
    "20,2e+17,7.97,0.6,60,0.08\n";

ElementResults element(const QString& label, double scale, bool table, const QString& dir) {
  ElementResults e;
  e.label = label;
  for (int k = 1; k <= 12; ++k) {
    e.depth.push_back((k - 6) * 10.0);
    e.value.push_back(k >= 5 && k <= 8 ? std::round(scale * 10000 *
                                                    (k == 5   ? 0.1
                                                     : k == 6 ? 0.5
                                                              : 0.6))
                                       : 0);
  }
  if (table) {
    write(dir + "/t.csv", kTable);
    EXPECT_TRUE(readResultsTable(dir + "/t.csv", e.table));
    e.haveTable = true;
  }
  return e;
}

TEST(ProfileResults, ResultsTableReadsBack) {
  QTemporaryDir dir;
  write(dir.filePath("t.csv"), kTable);
  ResultsTable t;
  ASSERT_TRUE(readResultsTable(dir.filePath("t.csv"), t));
  EXPECT_EQ(t.depthUnit, QStringLiteral("E16 at/cm2"));
  ASSERT_EQ(t.rows.size(), 8u);
  EXPECT_EQ(t.rows[6].depth, 10);
  EXPECT_EQ(t.rows[6].atcm2, 1e17);
  EXPECT_EQ(t.rows[6].ugcm2, 3.32);
  EXPECT_EQ(t.rows[6].conc, 0.6);
  EXPECT_EQ(t.rows[6].counts, 60);
  EXPECT_EQ(t.rows[6].sigma, 0.08);
  write(dir.filePath("empty.csv"),
        "depth [ug/cm2],depth [at/cm2],depth [ug/cm2],c,n,s\n5,,,0.1,1,0.1\n");
  ASSERT_TRUE(readResultsTable(dir.filePath("empty.csv"), t));
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_FALSE(t.rows[0].haveAt);
  EXPECT_FALSE(readResultsTable(dir.filePath("missing.csv"), t));
}

// The table as the engine's run check reads it: row i is depth channel
// i + 1 whatever its cells, so a row that does not read keeps its place (no
// band there) instead of moving the deeper channels' bands up by one; CR LF
// line ends and comments between rows change nothing; no regular file is
// opened (a named pipe would block the window).
TEST(ProfileResults, ResultsTableRowsAsTheEngineCountsThem) {
  QTemporaryDir dir;
  const QByteArray head = "# c\r\n\r\ndepth [ug/cm2],a,u,c,n,s\r\n";
  struct Case {
    const char* file;
    QByteArray text;
    bool read;
    std::size_t rows;
    double sigma3;  // band of channel 3
  } cases[] = {
      {"crlf.csv", head + "1,,,0.1,1,0.01\r\n2,,,0.1,1,0.02\r\n#\r\n3,,,0.1,1,0.03\r\n", true, 3,
       0.03},
      {"bad row.csv", head + "1,,,0.1,1,0.01\n2,,,x,1\n3, 3e17 ,7.5,0.1,1,0.03\n", true, 3, 0.03},
      {"blank row.csv", head + "1,,,0.1,1,0.01\n \n3,,,0.1,1,0.03\n4,,,0.1,1,0.04\n", true, 4,
       0.03},
      {"no header.csv", "# only comments\n\n#\n", false, 0, 0},
      {"long.csv", head + "1,,,0.1,1,0.01\n" + QByteArray(5000, '1') + "\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    write(path, c.text);
    ResultsTable t;
    EXPECT_EQ(readResultsTable(path, t), c.read) << c.file;
    EXPECT_EQ(t.rows.size(), c.rows) << c.file;
    if (c.read) {
      EXPECT_EQ(static_cast<std::size_t>(erd::readResultsTableRows(path.toStdString()).rows),
                t.rows.size())
          << c.file;
    }
    if (t.rows.size() >= 3) {
      EXPECT_EQ(t.rows[2].sigma, c.sigma3) << c.file;
    }
  }
  ResultsTable t;
  ASSERT_TRUE(readResultsTable(dir.filePath("bad row.csv"), t));
  EXPECT_EQ(t.depthUnit, QStringLiteral("ug/cm2"));
  EXPECT_EQ(t.rows[1].sigma, 0);
  EXPECT_TRUE(std::isnan(t.rows[1].conc));
  EXPECT_FALSE(t.rows[1].haveAt || t.rows[1].haveUg);
  EXPECT_TRUE(t.rows[2].haveAt && t.rows[2].haveUg);
  EXPECT_EQ(t.rows[2].atcm2, 3e17);
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.csv")).constData(), 0644), 0);
  EXPECT_FALSE(readResultsTable(dir.filePath("fifo.csv"), t));
}

TEST(ProfileResults, CurvesInEveryView) {
  QTemporaryDir dir;
  const std::vector<ElementResults> run = {element("OX", 1, true, dir.path()),
                                           element("SI", 0.5, false, dir.path())};
  struct Case {
    const char* name;
    ProfileView view;
    double x7, x12;    // depth of records 7 and 12
    double yO7, ySi7;  // concentrations of record 7
    QString title;
  } cases[] = {
      {"deck unit", {DepthUnit::Deck, false, false, 0}, 10, 60, 0.6, 0.3, "Depth (E16 at/cm2)"},
      {"1E15 at/cm2",
       {DepthUnit::E15AtCm2, false, false, 0},
       100,
       600,
       0.6,
       0.3,
       "Depth (1E15 at/cm2)"},
      // Beyond the table the last step (4.65 ug/cm2) continues.
      {"ug/cm2",
       {DepthUnit::UgCm2, false, false, 0},
       3.32,
       7.97 + 4 * 4.65,
       0.6,
       0.3,
       "Depth (ug/cm2)"},
      {"nm at 2 g/cm3",
       {DepthUnit::Nm, false, false, 2},
       16.6,
       (7.97 + 4 * 4.65) * 5,
       0.6,
       0.3,
       "Depth (nm)"},
      {"at.%",
       {DepthUnit::Deck, true, false, 0},
       10,
       60,
       100 * 0.6 / 0.9,
       100 * 0.3 / 0.9,
       "Depth (E16 at/cm2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfileCurves p = profileCurves(run, c.view);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    ASSERT_EQ(p.curves.size(), 2u);
    EXPECT_EQ(p.xTitle, c.title);
    for (const ProfileCurve& curve : p.curves) {
      ASSERT_EQ(curve.x.size(), 12u);
      EXPECT_NEAR(curve.x[6], c.x7, 1e-9);
      EXPECT_NEAR(curve.x[11], c.x12, 1e-9);
    }
    EXPECT_NEAR(p.curves[0].y[6], c.yO7, 1e-12);
    EXPECT_NEAR(p.curves[1].y[6], c.ySi7, 1e-12);
    EXPECT_EQ(p.curves[0].name,
              c.view.atomicPercent ? QStringLiteral("OX (at.%)") : QStringLiteral("OX"));
    // The band: the table's uncertainty (scaled like the curve), none without a table.
    const double f = c.view.atomicPercent ? 100 / 0.9 : 1;
    EXPECT_NEAR(p.curves[0].upper[6] - p.curves[0].y[6], 0.08 * f, 1e-12);
    EXPECT_NEAR(p.curves[0].y[6] - p.curves[0].lower[6], 0.08 * f, 1e-12);
    EXPECT_EQ(p.curves[1].upper[6], p.curves[1].y[6]);
  }

  ProfileView nm{DepthUnit::Nm, false, false, 0};
  EXPECT_EQ(profileCurves(run, nm).error,
            QStringLiteral("A depth in nm needs the density of the sample."));
  const std::vector<ElementResults> noTables = {element("OX", 1, false, dir.path())};
  const ProfileCurves p = profileCurves(noTables, {DepthUnit::UgCm2, false, false, 0});
  EXPECT_TRUE(p.curves.empty());
  EXPECT_TRUE(p.error.contains(QStringLiteral("--csv")));
}

// At.% only where the detected elements' counts carry it: not above the
// surface, not below the stated number of counts; a gap (NaN) there, and the
// band inside 0 to 100 %.
TEST(ProfileResults, AtomicPercentOnlyWhereCountsSupportIt) {
  QTemporaryDir dir;
  // Record 4 (above the surface) and record 7 (40 counts in all) hold one
  // element alone; records 6 and 8 have 50 and 500 counts.
  write(dir.filePath("h.csv"),
        "depth [E16 at/cm2],a,u,c,n,s\n"
        "-50,,,0,0,0\n-40,,,0,0,0\n-30,,,0,0,0\n-20,,,0.2,16,0.25\n-10,,,0,0,0\n"
        "0,,,0.1,20,0.02\n10,,,0.3,40,0.5\n20,,,0.1,250,0.01\n");
  write(dir.filePath("o.csv"),
        "depth [E16 at/cm2],a,u,c,n,s\n"
        "-50,,,0,0,0\n-40,,,0,0,0\n-30,,,0,0,0\n-20,,,0,0,0\n-10,,,0,0,0\n"
        "0,,,0.3,30,0.01\n10,,,0,0,0\n20,,,0.1,250,0.01\n");
  std::vector<ElementResults> run(2);
  const char* files[] = {"h.csv", "o.csv"};
  const double values[2][8] = {{0, 0, 0, 2000, 0, 1000, 3000, 1000},
                               {0, 0, 0, 0, 0, 3000, 0, 1000}};
  for (int i = 0; i < 2; ++i) {
    run[i].label = i ? "OX" : "HX";
    for (int k = 0; k < 8; ++k) {
      run[i].depth.push_back((k - 5) * 10.0);
      run[i].value.push_back(values[i][k]);
    }
    run[i].haveTable = readResultsTable(dir.filePath(files[i]), run[i].table);
    ASSERT_TRUE(run[i].haveTable);
  }
  const std::vector<bool> shown = atomicPercentShown(run, 8);
  const std::vector<bool> expected = {false, false, false, false, false, true, false, true};
  EXPECT_EQ(shown, expected);

  const ProfileCurves p = profileCurves(run, {DepthUnit::Deck, true, true, 0});
  ASSERT_EQ(p.curves.size(), 2u);
  struct Row {
    int record;
    double h, hLower, hUpper;  // NaN: a gap
  } rows[] = {
      {3, NAN, NAN, NAN},  // 16 H counts above the surface
      {5, 25, 20, 30},     // 0.1 of 0.4 with sigma 0.02 of 0.4
      {6, NAN, NAN, NAN},  // 40 counts
      {7, 50, 45, 55},     // 0.1 of 0.2
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.record);
    const ProfileCurve& h = p.curves[0];
    if (std::isnan(r.h)) {
      EXPECT_TRUE(std::isnan(h.y[r.record]));
      EXPECT_TRUE(std::isnan(h.lower[r.record]));
      EXPECT_TRUE(std::isnan(h.upper[r.record]));
      EXPECT_TRUE(std::isnan(p.curves[1].y[r.record]));
    } else {
      EXPECT_NEAR(h.y[r.record], r.h, 1e-9);
      EXPECT_NEAR(h.lower[r.record], r.hLower, 1e-9);
      EXPECT_NEAR(h.upper[r.record], r.hUpper, 1e-9);
    }
  }
  // OX at record 5: 75 % with a sigma of 2.5 %; a band wider than the
  // range is cut at 0 and 100 %.
  EXPECT_NEAR(p.curves[1].y[5], 75, 1e-9);
  run[1].table.rows[5].sigma = 0.5;
  const ProfileCurves wide = profileCurves(run, {DepthUnit::Deck, true, true, 0});
  EXPECT_EQ(wide.curves[1].lower[5], 0.0);
  EXPECT_EQ(wide.curves[1].upper[5], 100.0);
  // Without results tables only the surface bounds it.
  for (ElementResults& e : run) e.haveTable = false;
  const std::vector<bool> untabled = atomicPercentShown(run, 8);
  EXPECT_EQ(untabled, (std::vector<bool>{false, false, false, false, false, true, true, true}));
}

// A profile read from a file, its depths in the deck's unit, on the run's
// scale of the view: between the records, beyond them, and no scale at all.
TEST(ProfileResults, DeckDepthsOnTheViewsScale) {
  QTemporaryDir dir;
  const std::vector<ElementResults> run = {element("OX", 1, true, dir.path())};
  struct Case {
    const char* name;
    ProfileView view;
    std::vector<double> in, out;
  } cases[] = {
      {"deck unit", {DepthUnit::Deck, false, false, 0}, {-5, 15, 100}, {-5, 15, 100}},
      {"1E15 at/cm2", {DepthUnit::E15AtCm2, false, false, 0}, {-5, 15, 25}, {-50, 150, 250}},
      // Halfway between the records 3.32 and 7.97; beyond the table the last
      // step 4.65 goes on (records 9 to 12 continue it).
      {"ug/cm2",
       {DepthUnit::UgCm2, false, false, 0},
       {15, 60, 70, -60},
       {(3.32 + 7.97) / 2, 7.97 + 4 * 4.65, 7.97 + 5 * 4.65, -16.6 - 3.32}},
      {"nm at 2 g/cm3", {DepthUnit::Nm, false, false, 2}, {10}, {16.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> d = c.in;
    ASSERT_TRUE(convertDeckDepths(profileDepths(run, c.view), d));
    ASSERT_EQ(d.size(), c.out.size());
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.out[i], 1e-9) << i;
  }
  const std::vector<ElementResults> noTables = {element("OX", 1, false, dir.path())};
  std::vector<double> d = {10};
  EXPECT_FALSE(convertDeckDepths(profileDepths(noTables, {DepthUnit::UgCm2, false, false, 0}), d));
  EXPECT_FALSE(convertDeckDepths(profileDepths({}, {DepthUnit::Deck, false, false, 0}), d));
  EXPECT_EQ(d, std::vector<double>{10});
}

TEST(ProfileResults, ViewIsRemembered) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ombrel.view");
  EXPECT_TRUE(readProfileView(path) == ProfileView());
  const ProfileView v{DepthUnit::Nm, true, true, 2.2, true};
  ASSERT_TRUE(writeProfileView(path, v));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(),
            QByteArray("depth nm\nat-percent 1\nuncertainty 1\ndensity 2.2\nspectra keV\n"));
  EXPECT_TRUE(readProfileView(path) == v);
  write(path, "depth parsec\nat-percent yes\ndensity -3\nnoise\n");
  EXPECT_TRUE(readProfileView(path) == ProfileView());
}

}  // namespace
