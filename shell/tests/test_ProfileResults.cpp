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

TEST(ProfileResults, ViewIsRemembered) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ombrel.view");
  EXPECT_TRUE(readProfileView(path) == ProfileView());
  const ProfileView v{DepthUnit::Nm, true, true, 2.2};
  ASSERT_TRUE(writeProfileView(path, v));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("depth nm\nat-percent 1\nuncertainty 1\ndensity 2.2\n"));
  EXPECT_TRUE(readProfileView(path) == v);
  write(path, "depth parsec\nat-percent yes\ndensity -3\nnoise\n");
  EXPECT_TRUE(readProfileView(path) == ProfileView());
}

}  // namespace
