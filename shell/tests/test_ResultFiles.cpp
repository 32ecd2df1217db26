// File formats of the results: the multi-column exports, the surface-energy
// table of the calibration view, the engine's status file and log, the main
// window's settings file, the data set colours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DataSetColor.h"
#include "EngineFiles.h"
#include "ExportProvenance.h"
#include "MultiColumnExport.h"
#include "ProfileFile.h"
#include "SurfaceEnergies.h"
#include "WindowSettings.h"

namespace {

// Checks the text the result exporters write and the values the file parsers read back, by
// comparing literal inputs with complete expected strings or with tables of cases. The export
// tests build their data sets with one small helper, pass them to a formatter and compare the
// whole output, so a changed blank or digit shows. Tests that need real files make them in a
// temporary folder of their own, and no test depends on another having run. The colour test
// measures distances with a colour formula written out here, so the palette is not judged by its
// own code.
ExportColumn column(const char* name, QVector<double> x, QVector<double> y) {
  // The name goes through Latin-1, so only characters of that set belong in it. The sigma column
  // starts empty; a test that wants one assigns it afterwards.
  return ExportColumn{QString::fromLatin1(name), std::move(x), std::move(y), {}, {}};
}

// Numbers carry six significant digits: 1234567 has seven, so it comes out rounded and with an
// exponent, 1.23457e+06, while 0.5 keeps its short form.
TEST(MultiColumnExport, OneDataSetGivesTwoNumbersPerLine) {
  const QList<ExportColumn> cols = {column("SI", {1, 2, 3}, {10, 0.5, 1234567})};
  EXPECT_EQ(formatMultiColumn(QStringLiteral("energy"), cols), QStringLiteral("energy SI\n"
                                                                              "1 10\n"
                                                                              "2 0.5\n"
                                                                              "3 1.23457e+06\n"));
}

// All three data sets have the x values -50, 0 and 10, so x is written once and each data set adds
// one y column in the order of the list.
TEST(MultiColumnExport, SeveralDataSetsShareTheXColumn) {
  const QList<ExportColumn> cols = {column("HX", {-50, 0, 10}, {0, 0.3456, 1e-05}),
                                    column("*OX", {-50, 0, 10}, {0, -0.000123456789, 100000}),
                                    column("SI", {-50, 0, 10}, {1, 0.1, 1e+06})};
  // The switch to an exponent depends on the size: 100000 still fits six digits and stays plain,
  // 1e+06 does not, and 1e-05 is small enough to need one. -0.000123456789 is rounded to
  // -0.000123457.
  EXPECT_EQ(formatMultiColumn(QStringLiteral("depth"), cols),
            QStringLiteral("depth HX *OX SI\n"
                           "-50 0 0 1\n"
                           "0 0.3456 -0.000123457 0.1\n"
                           "10 1e-05 100000 1e+06\n"));
}

// A reader that splits lines at blanks must find as many header words as numbers. Blanks at the
// ends of a name are dropped and a run of inner blanks becomes one underscore, so " SI  boxcar 3 "
// gives SI_boxcar_3.
TEST(MultiColumnExport, EveryColumnHasOneHeaderWord) {
  // Names with blanks (a fit, a curve kept from an earlier run) stay one word.
  const QList<ExportColumn> cols = {column("OX (previous run)", {1, 2}, {5, 6}),
                                    column(" SI  boxcar 3 ", {1, 2}, {1, 2})};
  EXPECT_EQ(formatMultiColumn(QStringLiteral("energy"), cols),
            QStringLiteral("energy OX_(previous_run) SI_boxcar_3\n"
                           "1 5 1\n"
                           "2 6 2\n"));
}

// Data sets are grouped by equal x, not by being neighbours: numbers 0 and 2 share channels 1 to
// 4, while the fit between them covers only 2 and 3. Columns therefore follow the groups, and the
// fit moves behind SI.
TEST(MultiColumnExport, OtherXGetsItsOwnColumnPair) {
  // A spectrum, a second one on the same channels, and a fit over part of them.
  const QList<ExportColumn> cols = {column("OX", {1, 2, 3, 4}, {5, 6, 7, 8}),
                                    column("OX poly 1", {2, 3}, {6.5, 7.5}),
                                    column("SI", {1, 2, 3, 4}, {1, 2, 3, 4})};
  const QList<ExportGroup> groups = groupBySameX(cols);
  // Stops the test here if the count is wrong, because the next lines index both groups.
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0].members, QList<int>({0, 2}));
  EXPECT_EQ(groups[1].members, QList<int>({1}));
  // The fit has two points against four, so its x and y are filled with nan in the last two lines.
  // That keeps five words on each line for readers that count columns.
  EXPECT_EQ(formatMultiColumn(QStringLiteral("energy"), cols),
            QStringLiteral("energy OX SI energy OX_poly_1\n"
                           "1 5 1 2 6.5\n"
                           "2 6 2 3 7.5\n"
                           "3 7 3 nan nan\n"
                           "4 8 4 nan nan\n"));
}

// Unlike the blank-separated export, this one keeps names as they are and quotes a name that holds
// a comma. A shorter group leaves its cells empty instead of writing nan, so the second data line
// ends in two commas. The provenance strings come first, each behind "# ".
TEST(CsvExport, HeaderWithUnitsFullPrecisionAndProvenance) {
  // The literal has more digits than a double can hold. The export writes the shortest digits that
  // give the same double back, here 0.12345678901234568.
  const QList<ExportColumn> cols = {column("HX", {-50, 0.1, 10}, {0, 0.123456789012345678, 1e-05}),
                                    column("O, fit", {0.1}, {1.0 / 3.0})};
  EXPECT_EQ(
      formatCsv(
          QStringLiteral("Depth (1E16 at/cm2)"), QStringLiteral("at. fraction"), cols,
          {QStringLiteral("Ombrel 1.0, depth profiles"), QStringLiteral("deck /x/Ombrel.exp")}),
      QStringLiteral(
          "# Ombrel 1.0, depth profiles\n"
          "# deck /x/Ombrel.exp\n"
          "Depth (1E16 at/cm2),HX (at. fraction),Depth (1E16 at/cm2),\"O, fit (at. fraction)\"\n"
          "-50,0,0.1,0.3333333333333333\n"
          "0.1,0.12345678901234568,,\n"
          "10,1e-05,,\n"));
  // A name that carries its unit keeps it once; a sigma column follows its
  // curve, under the curve's name without the unit.
  ExportColumn hx = column("HX (at.%)", {0, 5}, {60, 40});
  // One sigma per point. Only this data set has them, so the table gets three columns for the
  // values and one for the sigma, which stands directly behind its curve and before the next one.
  hx.sigma = {1.5, 0.25};
  EXPECT_EQ(formatCsv(QStringLiteral("Depth (nm)"), QStringLiteral("at.%"),
                      {hx, column("OX poly 2", {0, 5}, {30, 35})}, {}),
            QStringLiteral("Depth (nm),HX (at.%),HX sigma (at.%),OX poly 2 (at.%)\n"
                           "0,60,1.5,30\n"
                           "5,40,0.25,35\n"));
  // Each row gives a data set name and the unit of the export, then the two headers expected from
  // them.
  struct Case {
    const char* name;
    const char* unit;
    const char* column;
    const char* sigma;
  };
  // The suffix in brackets is recognised only if it equals the unit of the export. With "at.%" it
  // is not written twice, and "sigma" goes in front of it; with "counts" the same suffix is
  // treated as part of the name, giving "HX (at.%) sigma (counts)".
  const Case names[] = {
      {"HX (at.%)", "at.%", "HX (at.%)", "HX sigma (at.%)"},
      {"HX", "at. fraction", "HX (at. fraction)", "HX sigma (at. fraction)"},
      {"HX (at.%)", "counts", "HX (at.%) (counts)", "HX (at.%) sigma (counts)"},
      {"*HX (at.%)", "at.%", "*HX (at.%)", "*HX sigma (at.%)"},
  };
  for (const Case& c : names) {
    EXPECT_EQ(csvColumnName(QString::fromUtf8(c.name), QString::fromUtf8(c.unit)),
              QString::fromUtf8(c.column));
    EXPECT_EQ(csvSigmaName(QString::fromUtf8(c.name), QString::fromUtf8(c.unit)),
              QString::fromUtf8(c.sigma));
  }
  // Every number reads back to the same double.
  for (double v : {0.1, 1.0 / 3.0, 6.02214076e23, -1.5e-300, 1234567.0, 0.0})
    EXPECT_EQ(exactNumber(v).toDouble(), v) << exactNumber(v).toStdString();
  // All seven digits stay and no exponent appears, where the blank-separated export gives
  // 1.23457e+06 for the same number.
  EXPECT_EQ(exactNumber(1234567), QStringLiteral("1234567"));
}

// The provenance has one line for the depth, one for the concentration and, only when sigma is
// asked for, a third. The first flag of the view picks between the relative and the normalised
// wording.
TEST(CsvExport, ProvenanceOfTheProfileView) {
  const QString relative = QStringLiteral(
      "concentration relative to the monitor element (atomic fraction), as the engine writes it");
  const QString normalised =
      QStringLiteral("concentration normalised to 100 at.% of the detected elements at each depth");
  struct Case {
    const char* name;
    ProfileView view;
    bool sigma;
    QStringList expected;
  };
  // The density is named only for nm, where the depth depends on it. The ug/cm2 row passes 2.2 as
  // well, and the expected text leaves it out.
  const Case cases[] = {
      {"deck's unit",
       {DepthUnit::Deck, false, false, 0},
       false,
       {QStringLiteral("depth in the deck's unit, as the engine writes it"), relative}},
      {"nm names the density",
       {DepthUnit::Nm, true, true, 2.2},
       true,
       {QStringLiteral("depth in nm from the ug/cm2 of the results tables with the sample density "
                       "2.2 g/cm3 (one density for the whole sample)"),
        normalised,
        QStringLiteral("sigma the counting uncertainty of the concentration, one standard "
                       "deviation, in the concentration's unit")}},
      {"ug/cm2",
       {DepthUnit::UgCm2, false, false, 2.2},
       false,
       {QStringLiteral("depth in ug/cm2 from the results tables (the mean atom mass of the last "
                       "pass's matrix)"),
        relative}},
      {"1E15 at/cm2",
       {DepthUnit::E15AtCm2, true, false, 0},
       false,
       {QStringLiteral("depth in 1E15 at/cm2 from the results tables"), normalised}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(profileViewProvenance(c.view, c.sigma), c.expected) << c.name;
}

// Two layouts are told apart: pairs of depth and concentration, or a plain run of concentrations
// whose depths are made from the step given as second argument.
TEST(ProfileFile, EngineTwoColumnsAndPlainLists) {
  // The engine's profile file: depth, concentration times 10000, free format.
  const ProfilePoints two = parseProfileText(
      QStringLiteral(" -50. 0.\n -45. 0.\n 0. 6000.\n 5. 1.5D+03\n 10. 2.5E-01\n"), 7.0);
  // With pairs the depths come from the text, so the step of 7.0 must leave no trace in them.
  EXPECT_EQ(two.layout, ProfilePoints::Layout::DepthAndConcentration);
  EXPECT_EQ(two.depth, QVector<double>({-50, -45, 0, 5, 10}));
  // Concentrations are divided by 10000. The Fortran exponent letter D is read like E: 1.5D+03 is
  // 1500 and gives 0.15, and 2.5E-01 gives 0.000025.
  EXPECT_EQ(two.concentration, QVector<double>({0, 0, 0.6, 0.15, 0.000025}));

  struct Case {
    const char* name;
    const char* text;
    QVector<double> depth;
    QVector<double> concentration;
  };
  // With a step of 2.0 the made-up depths start at -12 and rise by 2 for each value, however the
  // values are spread over the lines. Reading stops at the first word that is not a number, so the
  // 3 after "end" is lost. Empty text gives no points but still counts as a list.
  const Case lists[] = {
      {"one value a line", "0\n10000\n5000\n", {-12, -10, -8}, {0, 1, 0.5}},
      {"several on a line", "0 0 10\n20000\n", {-12, -10, -8, -6}, {0, 0, 0.001, 2}},
      {"three items on a line is a list",
       "1 2 3\n4 5\n",
       {-12, -10, -8, -6, -4},
       {1e-4, 2e-4, 3e-4, 4e-4, 5e-4}},
      {"ends at a word", "1\n2\nend\n3\n", {-12, -10}, {1e-4, 2e-4}},
      {"empty", "", {}, {}},
  };
  for (const Case& c : lists) {
    const ProfilePoints p = parseProfileText(QString::fromLatin1(c.text), 2.0);
    EXPECT_EQ(p.layout, ProfilePoints::Layout::Concentrations) << c.name;
    EXPECT_EQ(p.depth, c.depth) << c.name;
    // The vectors are compared value by value with no tolerance, so the scaling must give exactly
    // the doubles written in the table.
    EXPECT_EQ(p.concentration, c.concentration) << c.name;
  }
}

// The x values must agree exactly: 2 against 2.0000001 is already different. A length mismatch is
// tried both ways round, so that comparing only the common part would be noticed. An empty list
// has an answer of its own, whereas two data sets without points agree.
TEST(MultiColumnExport, CheckSameX) {
  struct Case {
    const char* name;
    QList<ExportColumn> cols;
    SameX expected;
  };
  const Case cases[] = {
      {"no data set", {}, SameX::NoData},
      {"one data set", {column("a", {1, 2}, {3, 4})}, SameX::Yes},
      {"same x", {column("a", {1, 2}, {3, 4}), column("b", {1, 2}, {5, 6})}, SameX::Yes},
      {"shorter second", {column("a", {1, 2}, {3, 4}), column("b", {1}, {5})}, SameX::Different},
      {"longer second", {column("a", {1}, {3}), column("b", {1, 2}, {5, 6})}, SameX::Different},
      {"x differs",
       {column("a", {1, 2}, {3, 4}), column("b", {1, 2.0000001}, {5, 6})},
       SameX::Different},
      {"two empty", {column("a", {}, {}), column("b", {}, {})}, SameX::Yes},
  };
  for (const Case& c : cases) EXPECT_EQ(checkSameXValues(c.cols), c.expected) << c.name;
}

// The heading line is skipped and each row gives a label, an atomic number and an energy in keV.
TEST(SurfaceEnergies, ReadsTheEngineTable) {
  const QString text = QStringLiteral(
      " detected_atom  z  surface_energy (after absorber)\n"
      " HX  1  810.185185\n"
      " OX  8  6459.0542\n"
      " SI  14  7407.4074\n");
  const SurfaceEnergies s = parseSurfaceEnergies(text);
  ASSERT_EQ(s.status, SurfaceEnergies::Status::Ok);
  // Checked before the rows are indexed, so a short table fails here and is not read past its end.
  ASSERT_EQ(s.rows.size(), 3);
  EXPECT_EQ(s.rows[0].label, QStringLiteral("HX"));
  EXPECT_EQ(s.rows[0].z, 1);
  EXPECT_DOUBLE_EQ(s.rows[0].energyKeV, 810.185185);
  EXPECT_EQ(s.rows[2].label, QStringLiteral("SI"));
  EXPECT_EQ(s.rows[2].z, 14);
  EXPECT_DOUBLE_EQ(s.rows[2].energyKeV, 7407.4074);
}

// A table without rows is no error: both a lone heading and an empty text give an empty list.
TEST(SurfaceEnergies, EdgeCases) {
  const QString head = QStringLiteral(" detected_atom  z  surface_energy (after absorber)\n");
  EXPECT_TRUE(parseSurfaceEnergies(head).rows.isEmpty());
  EXPECT_TRUE(parseSurfaceEnergies(QString()).rows.isEmpty());
  // Line ends count as white space; an unreadable row ends the table.
  const SurfaceEnergies split =
      parseSurfaceEnergies(head + QStringLiteral(" SI\n 14\n 1.E-05\n OX x 5\n SI 14 2\n"));
  // Of the three groups only the first counts. It is spread over three lines and still makes one
  // row; the x where OX should have its number ends the reading, so the good SI row behind it is
  // not picked up.
  ASSERT_EQ(split.rows.size(), 1);
  EXPECT_DOUBLE_EQ(split.rows[0].energyKeV, 1e-05);
  // An incomplete last row is dropped.
  EXPECT_EQ(parseSurfaceEnergies(head + QStringLiteral(" SI 14 2\n OX 8\n")).rows.size(), 1);

  // Builds a table at the limit, with energies from 0.5 to 49.5.
  QString fifty = head;
  for (int i = 0; i < 50; ++i) fifty += QStringLiteral(" SI  14  %1.5\n").arg(i);
  const SurfaceEnergies s50 = parseSurfaceEnergies(fifty);
  EXPECT_EQ(s50.status, SurfaceEnergies::Status::Ok);
  EXPECT_EQ(s50.rows.size(), 50);
  // Fifty rows are accepted and one more changes the status, so the caller can tell a full table
  // from one that is too long.
  EXPECT_EQ(parseSurfaceEnergies(fifty + QStringLiteral(" OX 8 1\n")).status,
            SurfaceEnergies::Status::TooMany);
}

// The text shown is the energy divided by the channel.
TEST(SurfaceEnergies, CalibrationText) {
  struct Case {
    double e;
    const char* channel;
    const char* shown;
  };
  // 10240 over 512 gives 20, and 1000 over 3 is shown with six digits as 333.333. An empty, zero
  // or unreadable channel gives 0, so nothing is divided by zero. A negative channel is divided
  // like any other.
  const Case cases[] = {{10240, "512", "20"},
                        {1000, "3", "333.333"},
                        {1000, "", "0"},
                        {1000, "0", "0"},
                        {1000, "-4", "-250"},
                        {1000, "abc", "0"},
                        {7407.4074, "700", "10.582"}};
  for (const Case& c : cases)
    EXPECT_EQ(calibrationText(c.e, QString::fromLatin1(c.channel)), QString::fromLatin1(c.shown))
        << c.channel;
}

// The status file holds one whole number. Leading blanks, a minus sign and a missing line feed are
// all accepted, but a blank between the sign and the digit is not.
TEST(EngineFiles, ProgressValue) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{" 101\n", true, 101}, {" -1\n", true, -1}, {" 0\n", true, 0},
                        {" 37", true, 37},     {"", false, 0},      {"\n", false, 0},
                        {"abc", false, 0},     {" - 1", false, 0}};
  for (const Case& c : cases) {
    // A start value that no case expects, so a parser that reports success without storing a
    // number is caught.
    int v = -999;
    EXPECT_EQ(parseProgressText(QString::fromLatin1(c.text), v), c.ok) << c.text;
    // After a failure the content of v is left open; only the returned flag counts.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  int v = 0;
  // A file that cannot be opened is reported by the return value, like text without a number.
  EXPECT_FALSE(readProgressFile(QStringLiteral("/nonexistent/PROGRESS.ERD"), v));
}

// The lookup returns the program and the list of places it tried, in order: the given folder
// first, then the search path.
TEST(EngineFiles, FindsTheEngineBesideTheProgramFirst) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const EngineLookup none = findEngine(dir.path());
  // value() gives an empty string for a missing entry, so a short list fails the comparison
  // instead of stopping the program.
  EXPECT_EQ(none.looked.value(0), QDir(dir.path()).filePath(QStringLiteral("tarvex")));
  EXPECT_EQ(none.looked.value(1), QStringLiteral("tarvex on the search path (PATH)"));

  QFile exe(QDir(dir.path()).filePath(QStringLiteral("tarvex")));
  ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  exe.write("#!/bin/sh\n");
  exe.close();
  // A newly written file has no execute permission. It is added before the second lookup so that
  // the file is a program and not just a file with the right name.
  exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner);
  EXPECT_EQ(findEngine(dir.path()).program, exe.fileName());
}

// Line ends are made uniform: the carriage return of the first line goes, and the last line, which
// has no line feed in the file, gets one.
TEST(EngineFiles, LogTextEndsEveryLineWithALineFeed) {
  QTemporaryDir dir;
  const QString name = QDir(dir.path()).filePath(QStringLiteral("run.log"));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(" first\r\n second\n last");
  f.close();
  EXPECT_EQ(readLogText(name), QStringLiteral(" first\n second\n last\n"));
  // An empty name and a missing file both give empty text, so a caller needs no separate check
  // before showing the log.
  EXPECT_EQ(readLogText(QString()), QString());
  EXPECT_EQ(readLogText(QDir(dir.path()).filePath(QStringLiteral("none.log"))), QString());
  // A pipe with no writer would block the reader: not read.
  const QString pipe = QDir(dir.path()).filePath(QStringLiteral("pipe.log"));
  // The path is encoded for the file system because mkfifo takes bytes, not a QString. If the
  // reader opened this pipe, the test would hang rather than fail.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(readLogText(pipe), QString());
  // A folder can exist under the name too, and gives empty text like the pipe.
  EXPECT_EQ(readLogText(dir.path()), QString());
}

// The first line is the folder, the second holds width, height, x and y in that order. The
// position may be negative. Writing the parsed settings again must give the same text.
TEST(WindowSettings, ParseAndFormat) {
  const WindowSettings s =
      parseWindowSettings(QStringLiteral("/home/physicist/data\n800 600 10 -20\n"));
  EXPECT_EQ(s.dir, QStringLiteral("/home/physicist/data"));
  EXPECT_TRUE(s.geometryRead);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.y, -20);
  EXPECT_EQ(formatWindowSettings(s), QStringLiteral("/home/physicist/data\n800 600 10 -20\n"));

  struct Case {
    const char* name;
    const char* text;
  };
  // The second line counts only if all four numbers can be read; otherwise geometryRead stays
  // false and the caller knows not to use the geometry.
  const Case bad[] = {{"no second line", "/d\n"},
                      {"no line feed at all", "/d"},
                      {"three numbers", "/d\n1 2 3\n"},
                      {"not numeric", "/d\n800 x 0 0\n"},
                      {"empty file", ""}};
  for (const Case& c : bad) {
    const WindowSettings b = parseWindowSettings(QString::fromLatin1(c.text));
    EXPECT_FALSE(b.geometryRead) << c.name;
  }
  // The folder is kept even when the geometry is missing. The next check covers the length limit:
  // of 1200 characters 999 remain.
  EXPECT_EQ(parseWindowSettings(QStringLiteral("/d")).dir, QStringLiteral("/d"));
  EXPECT_EQ(parseWindowSettings(QString(1200, QLatin1Char('a')) + QStringLiteral("\n1 2 3 4\n"))
                .dir.size(),
            999);
}

// A geometry saved on another screen, brought into the available area of
// this one: no larger than it, wholly inside it; one that fits is kept.
TEST(WindowSettings, FitIntoScreen) {
  struct Case {
    const char* name;
    QRect wanted, available, fitted;
  };
  const QRect laptop(0, 0, 1280, 800);
  const QRect panel(0, 30, 1280, 770);  // a panel along the top edge
  // The size is cut first and the position moved afterwards. Right of the screen, x becomes 1280 -
  // 800 = 480; below it, y becomes 800 - 600 = 200. A height of 1000 is first cut to 800, which
  // leaves only y = 0. Under the panel the top edge is 30, not 0. An empty available area means no
  // screen is known, and the wanted rectangle comes back unchanged.
  const Case cases[] = {
      {"fits: kept", QRect(100, 50, 800, 600), laptop, QRect(100, 50, 800, 600)},
      {"exactly the screen", laptop, laptop, laptop},
      {"larger than the screen", QRect(0, 0, 1600, 1000), laptop, laptop},
      {"larger, saved off to the right", QRect(400, 300, 1600, 1000), laptop, laptop},
      {"larger, under a panel", QRect(0, 0, 1600, 1000), panel, panel},
      {"right of the screen", QRect(1500, 100, 800, 600), laptop, QRect(480, 100, 800, 600)},
      {"below the screen", QRect(100, 900, 800, 600), laptop, QRect(100, 200, 800, 600)},
      {"left of and above the screen", QRect(-2000, -700, 800, 600), laptop, QRect(0, 0, 800, 600)},
      {"above a panel", QRect(200, 0, 800, 600), panel, QRect(200, 30, 800, 600)},
      {"taller than the screen, off the bottom", QRect(100, 500, 800, 1000), laptop,
       QRect(100, 0, 800, 800)},
      {"second screen to the right", QRect(1400, 100, 800, 600), QRect(1280, 0, 1920, 1080),
       QRect(1400, 100, 800, 600)},
      {"from a second screen onto the first", QRect(1400, 100, 800, 600), laptop,
       QRect(480, 100, 800, 600)},
      {"no screen: kept", QRect(1400, 100, 1600, 1000), QRect(), QRect(1400, 100, 1600, 1000)},
  };
  // Turns a rectangle into text such as 800x600+480+100, so that a failed case prints readable
  // numbers. A negative position brings its own minus sign, hence the empty prefix.
  auto shown = [](const QRect& r) {
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y())
        .toStdString();
  };
  for (const Case& c : cases) {
    const QRect r = fitIntoScreen(c.wanted, c.available);
    EXPECT_EQ(shown(r), shown(c.fitted)) << c.name;
    // An empty area contains no rectangle, so the case without a screen is left out of this check.
    if (!c.available.isEmpty()) {
      EXPECT_TRUE(c.available.contains(r)) << c.name;
    }
  }
}

// CIE 1976 colour difference of two colours on a white screen (sRGB, D65).
double labDistance(const QColor& a, const QColor& b) {
  // Goes from sRGB through linear light and XYZ to L, a and b, the space in which the distance is
  // taken.
  auto lab = [](const QColor& c, double out[3]) {
    // Undoes the sRGB transfer curve, which is a straight line near black and a power above it.
    // The matrix below holds only for linear values.
    auto lin = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = lin(c.redF()), g = lin(c.greenF()), bl = lin(c.blueF());
    // x and z are divided by those of the D65 white. The factors of y already add up to 1, so
    // white gives 1 in all three and ends at L = 100 with a and b near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    // The cube root is replaced by a straight line for very dark values. For 0 it gives 16/116,
    // which makes L exactly 116 * 16/116 - 16 = 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    out[0] = 116 * f(y) - 16;
    out[1] = 500 * (f(x) - f(y));
    out[2] = 200 * (f(y) - f(z));
  };
  double p[3], q[3];
  lab(a, p);
  lab(b, q);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                   (p[2] - q[2]) * (p[2] - q[2]));
}

TEST(DataSetColor, TwentyFourDistinctColoursThenHueSteps) {
  // Every pair of the palette apart by more than a glance needs, none washed out on white.
  for (int i = 0; i < kPaletteSize; ++i) {
    // Limits the lightness so that a curve stays visible on the white plot background.
    EXPECT_LT(dataSetColor(i).lightnessF(), 0.85) << i;
    // j stays below i, so each pair is measured once and no colour is compared with itself.
    for (int j = 0; j < i; ++j)
      EXPECT_GT(labDistance(dataSetColor(i), dataSetColor(j)), 25.0) << i << " " << j;
  }
  // An index below the range gives black instead of reaching outside the palette.
  EXPECT_EQ(dataSetColor(-1).rgb(), qRgb(0, 0, 0));
  EXPECT_EQ(dataSetColor(0).rgb(), qRgb(0x1f, 0x77, 0xb4));
  EXPECT_EQ(dataSetColor(19).rgb(), qRgb(0xff, 0x99, 0x77));

  struct Case {
    int index;
    int hue, saturation, value;
  };
  // Past the palette the hue goes round in coarse steps first (0, 120, 240, then 60 and 180) and
  // fills the gaps later. After 48 colours it starts again at 0 with another saturation or value:
  // 48 has full saturation, 96 a low one, and 144 returns to saturation 170 with full value.
  const Case cases[] = {{0, 0, 170, 170},    {1, 120, 170, 170},  {2, 240, 170, 170},
                        {3, 60, 170, 170},   {4, 180, 170, 170},  {6, 30, 170, 170},
                        {47, 352, 170, 170}, {48, 0, 255, 170},   {96, 0, 85, 170},
                        {144, 0, 170, 255},  {145, 120, 170, 255}};
  for (const Case& c : cases) {
    // The table counts from the first colour behind the palette, so its rows stay valid if the
    // palette grows.
    const QColor col = dataSetColor(kPaletteSize + c.index);
    EXPECT_EQ(col.hsvHue(), c.hue) << c.index;
    EXPECT_EQ(col.hsvSaturation(), c.saturation) << c.index;
    EXPECT_EQ(col.value(), c.value) << c.index;
  }
}

}  // namespace
