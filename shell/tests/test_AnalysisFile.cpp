// The analysis file's pure parts: the document and its versions, the model's
// round trip and refusals, stored spectrum paths, the bundle members that may
// be unpacked, the recent analyses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include "AnalysisBundle.h"
#include "AnalysisFormat.h"
#include "AnalysisModel.h"
#include "BundleMembers.h"
#include "RecentAnalyses.h"
#include "SpectrumStamp.h"
#include "uncertaintybudget.h"

namespace {

// One text given to parseAnalysisDocument with the verdict and message expected. The name becomes
// part of the test's name, so it may hold only letters and digits and must differ from the others.
struct DocumentCase {
  const char* name;
  const char* text;
  bool ok;
  const char* error;
};

class AnalysisDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(AnalysisDocumentTest, ReadsOrRefusesWithTheReason) {
  const DocumentCase& c = GetParam();
  const AnalysisDocument d = parseAnalysisDocument(QByteArray(c.text));
  EXPECT_EQ(d.ok, c.ok);
  // The message is compared for accepted documents too, so success has to leave the error empty.
  EXPECT_EQ(d.error.toStdString(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalysisDocumentTest,
    ::testing::Values(
        DocumentCase{"current", R"({"format": "ombrel-analysis", "version": 2})", true, ""},
        DocumentCase{"damagedOnLineThree",
                     "{\n  \"format\": \"ombrel-analysis\",\n  \"version\" 2\n}", false,
                     "line 3, column 14: missing name separator"},
        DocumentCase{"cutShort", "{\n\"format\": \"ombrel-analysis\",\n", false,
                     "line 3, column 1: unterminated object"},
        DocumentCase{"newerVersion", R"({"format": "ombrel-analysis", "version": 7})", false,
                     "it was written in format version 7 by a newer Ombrel; this version reads "
                     "format versions 1 to 2"},
        DocumentCase{"otherFormat", R"({"format": "x", "version": 1})", false,
                     "it is no Ombrel analysis (no \"format\": \"ombrel-analysis\")"},
        DocumentCase{"fractionalVersion", R"({"format": "ombrel-analysis", "version": 1.5})", false,
                     "its \"version\" is not a whole number from 1"},
        DocumentCase{"noObject", "[1, 2]", false, "it holds no JSON object"}),
    [](const ::testing::TestParamInfo<DocumentCase>& i) { return std::string(i.param.name); });

TEST(AnalysisDocument, OlderVersionIsUpgradedInMemory) {
  const AnalysisDocument d =
      parseAnalysisDocument(R"({"format": "ombrel-analysis", "version": 1, "plots": []})");
  ASSERT_TRUE(d.ok);
  // versionRead keeps the number found in the file while root already carries the current one, so
  // a caller can still tell that an upgrade took place.
  EXPECT_EQ(d.versionRead, 1);
  EXPECT_EQ(d.root.value("version").toInt(), 2);
  EXPECT_TRUE(d.root.value("layers").isObject());
  EXPECT_TRUE(d.root.value("uncertainty").isObject());
}

// The merge works key by key inside nested objects. Where both sides have a value the fresh one
// wins, as for depth-unit; grid, which only the kept view has, survives beside it, and so do
// future and layers, which the fresh document lacks altogether.
TEST(AnalysisDocument, UnknownKeysAreWrittenBack) {
  const QJsonObject kept =
      QJsonDocument::fromJson(
          R"({"future": 1, "view": {"depth-unit": "nm", "grid": true}, "layers": {"stack": [1, 2]}})")
          .object();
  const QJsonObject fresh =
      QJsonDocument::fromJson(R"({"view": {"depth-unit": "deck"}, "plots": []})").object();
  const QJsonObject out = mergeKeepingUnknown(kept, fresh);
  EXPECT_EQ(out.value("future").toInt(), 1);
  EXPECT_EQ(out.value("view").toObject().value("depth-unit").toString(), "deck");
  EXPECT_TRUE(out.value("view").toObject().value("grid").toBool());
  EXPECT_EQ(out.value("layers").toObject().value("stack").toArray().size(), 2);
}

// An analysis with something in each part the tests below look at. Its values are picked for the
// edge cases: a NaN in a curve, one linear and one logarithmic axis, a boundary that is no whole
// number, and a density of 0, which is allowed. Three boundaries enclose two layers, so there have
// to be two densities; a change to one list needs the same change in the other.
Analysis sampleAnalysis() {
  Analysis a;
  a.program = "Ombrel 1.0";
  a.saved = "2027-01-04T10:00:00";
  a.experiment = {{"Ombrel.exp", "wd/\nrun.log\n"}};
  SpectrumStamp s;
  s.path = "wd/O.SPE";
  s.size = 12;
  s.modified = QDateTime(QDate(2027, 1, 4), QTime(9, 0), Qt::UTC);
  s.sha256 = "ab";
  a.spectra = {s};
  a.view.unit = DepthUnit::Nm;
  a.view.density = 2.2;
  a.window = QRect(10, 20, 800, 600);
  AnalysisPlot p;
  p.id = "profiles";
  p.x = {"Depth (nm)", false, 0, 300};
  p.y = {"Concentration", true, 1e-3, 1};
  p.zoomed = true;
  AnalysisCurve c;
  c.name = "OX poly 5";
  c.origin = "poly 5 fit of OX over 20 points";
  c.x = {1, 2};
  c.y = {3, std::nan("")};
  c.colour = "#ff0000";
  p.curves = {c};
  a.plots = {p};
  a.hasLayers = true;
  a.layers.boundaries = {0, 20.5, 200};
  a.layers.densities = {2.2, 0};
  a.layers.proposed = false;
  a.layers.sampleFile = "sample.txt";
  a.layers.monitorFraction = 0.25;
  // Budget settings travel through the analysis as formatted text, so the sample builds them as a
  // struct and formats them. What is not set here keeps its default and is written out as well.
  erd::layers::BudgetSettings budget;
  budget.stoppingPercent = 3;
  budget.zeroKeVOf["O"] = 12.5;
  a.layers.budgetSettings = erd::layers::formatBudgetSettings(budget);
  return a;
}

// The sample's document with one value put at a path of keys.
QJsonObject withValue(QJsonObject root, const QString& object, const QString& key,
                      const QJsonValue& v) {
  // The nested object is a copy, so a change to it reaches the document only when it is put back.
  // root was passed by value, which leaves the caller's document as it was and lets one base serve
  // many cases.
  QJsonObject o = root[object].toObject();
  o[key] = v;
  root[object] = o;
  return root;
}

TEST(AnalysisModel, RoundTripKeepsEveryPart) {
  const Analysis a = sampleAnalysis();
  Analysis b;
  QString error;
  ASSERT_TRUE(analysisFromJson(analysisToJson(a), b, &error)) << error.toStdString();
  // The JSON forms are compared because a NaN is unequal to itself, so comparing the curves'
  // numbers directly would fail on the sample. The two checks below look at values in the analysis
  // itself.
  EXPECT_EQ(analysisToJson(b), analysisToJson(a));
  EXPECT_TRUE(std::isnan(b.plots[0].curves[0].y[1]));  // null in the file
  EXPECT_EQ(b.spectra[0].modified, a.spectra[0].modified);
}

TEST(AnalysisModel, RefusalNamesTheKeyAndLeavesTheTargetAlone) {
  QJsonObject root = analysisToJson(sampleAnalysis());
  // Qt's JSON containers hand out copies, so the path down to the curve is unpacked step by step
  // and then stored back from the inside out. Leaving out one of these assignments would keep the
  // document valid and the refusal would not come.
  QJsonArray plots = root["plots"].toArray();
  QJsonObject p = plots[0].toObject();
  QJsonArray curves = p["curves"].toArray();
  QJsonObject c = curves[0].toObject();
  c["x"] = QJsonArray{1, "two"};
  curves[0] = c;
  p["curves"] = curves;
  plots[0] = p;
  root["plots"] = plots;
  Analysis target;
  // A marker that a partly filled target would lose: the document has a program of its own, Ombrel
  // 1.0, which must not arrive here when a later key is refused.
  target.program = "untouched";
  QString error;
  EXPECT_FALSE(analysisFromJson(root, target, &error));
  EXPECT_EQ(error.toStdString(), "\"plots[0].curves[0].x\" is not a list of numbers");
  EXPECT_EQ(target.program.toStdString(), "untouched");
}

TEST(AnalysisModel, LayersAndBudgetSettingsByTheirKeys) {
  const QJsonObject root = analysisToJson(sampleAnalysis());
  const QJsonObject layers = root["layers"].toObject();
  EXPECT_EQ(layers["boundaries"].toArray(), (QJsonArray{0, 20.5, 200}));
  EXPECT_EQ(layers["densities"].toArray(), (QJsonArray{2.2, 0}));
  EXPECT_FALSE(layers["proposed"].toBool());
  EXPECT_EQ(layers["sample-file"].toString(), "sample.txt");
  EXPECT_EQ(layers["monitor-fraction"].toDouble(), 0.25);
  const QJsonObject budget = root["uncertainty"].toObject();
  EXPECT_EQ(budget["stopping-percent"].toDouble(), 3);
  // The sample does not set this one; 0.5 is the default, written out with the settings that were
  // chosen.
  EXPECT_EQ(budget["beam-energy-percent"].toDouble(), 0.5);
  // The dot belongs to the key: the zero of an element is a flat entry named zero-kev.O, not an
  // object inside an object.
  EXPECT_EQ(budget["zero-kev.O"].toDouble(), 12.5);

  // An older file's empty objects: no layers, no settings.
  Analysis b;
  QString error;
  QJsonObject none = root;
  none["layers"] = QJsonObject();
  none["uncertainty"] = QJsonObject();
  ASSERT_TRUE(analysisFromJson(none, b, &error)) << error.toStdString();
  EXPECT_FALSE(b.hasLayers);
  // Writing the analysis again gives an empty object too, not a stack filled with zeros.
  EXPECT_EQ(analysisToJson(b)["layers"].toObject(), QJsonObject());
}

// Each case spoils one value of a valid document, so the message can come from that value alone.
// The limits tried are depths that fall from 200 to 20, a single boundary, one density for two
// layers, and a monitor fraction of exactly 0. The texts "yes" and "5" show that strings are not
// converted to a truth value or a number.
TEST(AnalysisModel, LayersThatDoNotDescribeAStackAreRefused) {
  const QJsonObject root = analysisToJson(sampleAnalysis());
  const struct {
    QJsonObject root;
    const char* error;
  } cases[] = {
      {withValue(root, "layers", "boundaries", QJsonArray{0, 200, 20}),
       "\"layers.boundaries\" is not a list of at least two increasing depths"},
      {withValue(root, "layers", "boundaries", QJsonArray{0}),
       "\"layers.boundaries\" is not a list of at least two increasing depths"},
      {withValue(root, "layers", "densities", QJsonArray{2.2}),
       "\"layers.densities\" does not hold one density of at least 0 per layer"},
      {withValue(root, "layers", "densities", QJsonArray{2.2, -1}),
       "\"layers.densities\" does not hold one density of at least 0 per layer"},
      {withValue(root, "layers", "monitor-fraction", 0),
       "\"layers.monitor-fraction\" is not a fraction above 0 and up to 1"},
      {withValue(root, "layers", "proposed", "yes"), "\"layers.proposed\" is not true or false"},
      {withValue(root, "uncertainty", "stopping-percent", "5"),
       "\"uncertainty.stopping-percent\" is not a number of at least 0"},
      {withValue(root, "uncertainty", "zero-kev.O", -2),
       "\"uncertainty.zero-kev.O\" is not a number of at least 0"},
  };
  for (const auto& c : cases) {
    Analysis target;
    QString error;
    EXPECT_FALSE(analysisFromJson(c.root, target, &error)) << c.error;
    EXPECT_EQ(error.toStdString(), c.error);
    // In the last two cases the layers themselves are valid and only the budget is wrong, so this
    // also shows that good layers are not handed over before the whole document has passed.
    EXPECT_FALSE(target.hasLayers);
  }
}

// Saving must tell two kinds of key apart that are both absent from the new analysis: one this
// program does not know, which is kept from the document read, and one it knows but the user
// removed, which has to go. A plain merge that keeps whatever is absent would bring the deleted
// zero-kev.O back.
TEST(AnalysisModel, UnknownLayerAndBudgetKeysAreWrittenBackDroppedSettingsAreNot) {
  QJsonObject read = withValue(analysisToJson(sampleAnalysis()), "layers", "colour", "#00ff00");
  read = withValue(read, "uncertainty", "pile-up-percent", 1);
  Analysis a;
  QString error;
  ASSERT_TRUE(analysisFromJson(read, a, &error)) << error.toStdString();
  // The unknown pile-up-percent is left out of the settings text and lives on only in the document
  // read, which is why that document is passed in again when saving.
  EXPECT_EQ(a.layers.budgetSettings, sampleAnalysis().layers.budgetSettings);
  // The user deletes the oxygen's own zero and moves a boundary.
  erd::layers::BudgetSettings budget;
  // A new BudgetSettings starts from the defaults, so the 3 percent is set again; the missing
  // oxygen zero is then the only difference.
  budget.stoppingPercent = 3;
  a.layers.budgetSettings = erd::layers::formatBudgetSettings(budget);
  // 30 still lies between 0 and 200, so the written document can be read back below.
  a.layers.boundaries[1] = 30;
  const QJsonObject written = analysisDocumentFor(a, read);
  EXPECT_EQ(written["layers"].toObject()["colour"].toString(), "#00ff00");
  EXPECT_EQ(written["layers"].toObject()["boundaries"].toArray(), (QJsonArray{0, 30, 200}));
  EXPECT_EQ(written["uncertainty"].toObject()["pile-up-percent"].toDouble(), 1);
  EXPECT_FALSE(written["uncertainty"].toObject().contains("zero-kev.O"));
  Analysis b;
  ASSERT_TRUE(analysisFromJson(written, b, &error)) << error.toStdString();
  EXPECT_EQ(b.layers.budgetSettings, a.layers.budgetSettings);
}

// The digest covers content, not the way it is looked at. Axis range, legend position and window
// place may change without altering it.
TEST(AnalysisModel, ZoomAndLegendAreNoChangeWorthAQuestion) {
  Analysis a = sampleAnalysis();
  const QByteArray before = analysisContentDigest(a);
  a.plots[0].x.max = 120;
  a.plots[0].legendShift = QPointF(0.1, 0.2);
  a.window = QRect(0, 0, 100, 100);
  EXPECT_EQ(analysisContentDigest(a), before);
  // The counterpart: a switch from logarithmic to linear does count. Without this check a digest
  // that is the same for any analysis would pass.
  a.plots[0].y.logarithmic = false;
  EXPECT_NE(analysisContentDigest(a), before);
}

// The paths are handled as text, so none of these files has to exist. The fourth case becomes
// /data/ab/O.SPE, which begins with the characters /data/a without lying in that folder; a
// comparison of leading characters would wrongly store it as relative. Resolving gives back the
// clean form of the input, not its original spelling.
TEST(SpectrumStamp, PathsRelativeBelowTheAnalysisFolderElseAbsolute) {
  struct Case {
    const char* file;
    const char* stored;
  } cases[] = {{"/data/a/wd/O.SPE", "wd/O.SPE"},
               {"/data/a/O.SPE", "O.SPE"},
               {"/data/b/O.SPE", "/data/b/O.SPE"},
               {"/data/a/../ab/O.SPE", "/data/ab/O.SPE"},
               {"/other/O.SPE", "/other/O.SPE"}};
  for (const Case& c : cases) {
    EXPECT_EQ(storedPath("/data/a/x.ombrel", c.file).toStdString(), c.stored) << c.file;
    EXPECT_EQ(resolvedPath("/data/a/x.ombrel", c.stored), QDir::cleanPath(c.file)) << c.file;
  }
}

TEST(SpectrumStamp, TheHashTellsAChangeNotTheTime) {
  QTemporaryDir dir;
  const QString f = dir.filePath("O.SPE");
  // The file object is closed when the lambda ends, so the bytes are on disk before the next stamp
  // is taken. A failed ASSERT leaves only the lambda, not the test.
  auto write = [&f](const QByteArray& b) {
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly | QIODevice::Truncate));
    x.write(b);
  };
  write("1 10\n");
  const SpectrumStamp saved = stampFile(f);
  // SHA-256 has 32 bytes, two hex digits each. The check also proves that the file was read, since
  // a failed stamp has an empty hash.
  EXPECT_EQ(saved.sha256.size(), 64);
  write("1 10\n");  // touched, equal
  EXPECT_EQ(compareStamp(saved, stampFile(f)), SpectrumState::Unchanged);
  // The new text has the same five bytes in length, so the size cannot give the change away.
  write("1 11\n");
  EXPECT_EQ(compareStamp(saved, stampFile(f)), SpectrumState::Changed);
  QFile::remove(f);
  EXPECT_EQ(compareStamp(saved, stampFile(f)), SpectrumState::Missing);
}

// An empty refusal means the member may be unpacked. The trailing slash of wd/ is the mark of a
// folder and does not count as an empty part, unlike the double slash in wd//x. The link has a
// harmless name and is refused for its kind alone. The last case is one byte over the limit; its
// message spells out both numbers, so it changes with kBundleMemberLimit.
TEST(BundleMembers, OnlyPlainMembersInsideTheFolder) {
  using K = BundleMember::Kind;
  struct Case {
    BundleMember m;
    const char* refusal;
  } cases[] = {
      {{"wd/O.SPE", K::File, 10}, ""},
      {{"wd/", K::Folder, 0}, ""},
      {{"/etc/passwd", K::File, 10}, "/etc/passwd: an absolute path"},
      {{"C:/x", K::File, 10}, "C:/x: an absolute path"},
      {{"wd/../../x", K::File, 10}, "wd/../../x: it leaves the folder (\"..\")"},
      {{"wd//x", K::File, 10}, "wd//x: an empty or \".\" part in its path"},
      {{"wd/link", K::Link, 10}, "wd/link: it is a link"},
      {{"big", K::File, kBundleMemberLimit + 1},
       "big: 536870913 bytes, beyond the limit of 536870912 bytes a member"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bundleMemberRefusal(c.m).toStdString(), c.refusal) << c.m.name.toStdString();
}

// A zip with one member named name (a link when link is set).
void writeZip(const QString& file, const char* name, bool link) {
  // The ASSERTs below end only this helper, so the calling test carries on after a failure here.
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  // libzip does not copy this buffer and reads it when the archive is closed, so it has to outlive
  // the calls in between. For a link the bytes are its target.
  static const char data[] = "/etc/passwd";
  zip_source_t* s = zip_source_buffer(z, data, sizeof data - 1, 0);
  const zip_int64_t i = zip_file_add(z, name, s, 0);
  ASSERT_GE(i, 0);
  // For Unix entries the file mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is
  // 0xA1FF, shifted to 0xA1FF0000. Without it the member would be an ordinary file.
  if (link)
    zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(S_IFLNK | 0777) << 16);
  // Closing is what writes the archive to disk.
  ASSERT_EQ(zip_close(z), 0);
}

TEST(AnalysisBundle, WritesAndUnpacksAndRefusesWholeArchives) {
  QTemporaryDir dir;
  const QString archive = dir.filePath("a.zip");
  QString error;
  ASSERT_TRUE(writeBundle(archive, {{"analysis.ombrel", "{}"}, {"wd/O.SPE", "1 10\n"}}, &error));
  EXPECT_TRUE(looksLikeBundle(archive));
  QStringList written;
  ASSERT_TRUE(unpackBundle(archive, dir.filePath("out"), &written, &error)) << error.toStdString();
  // The names come back in the order in which they were packed.
  EXPECT_EQ(written, QStringList({"analysis.ombrel", "wd/O.SPE"}));
  QFile f(dir.filePath("out/wd/O.SPE"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("1 10\n"));

  struct Case {
    const char* member;
    bool link;
    const char* error;
  } cases[] = {{"../evil", false, "../evil: it leaves the folder (\"..\")"},
               {"wd/link", true, "wd/link: it is a link"}};
  // The same archive name serves both cases, since writeZip truncates what is there.
  for (const Case& c : cases) {
    const QString bad = dir.filePath("bad.zip");
    writeZip(bad, c.member, c.link);
    const QString into = dir.filePath("refused");
    EXPECT_FALSE(unpackBundle(bad, into, nullptr, &error));
    EXPECT_EQ(error.toStdString(), c.error);
    // This is where ../evil would land when resolved from the folder refused.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil")));
    EXPECT_FALSE(QFileInfo::exists(into));  // nothing written
  }
}

TEST(RecentAnalyses, LatestFirstOnceWithTheReopenChoice) {
  RecentAnalyses r = parseRecentAnalyses("reopen-last on\n/a.ombrel\n/b.ombrel\n");
  EXPECT_TRUE(r.reopenLast);
  // A path already in the list moves to the front instead of appearing twice.
  r.add("/b.ombrel");
  EXPECT_EQ(r.paths, QStringList({"/b.ombrel", "/a.ombrel"}));
  for (int i = 0; i < 20; ++i) r.add(QString("/%1").arg(i));
  // With the two from before, 22 different paths have been offered, so this holds only while
  // kRecentAnalyses is at most 22.
  EXPECT_EQ(r.paths.size(), kRecentAnalyses);
  EXPECT_EQ(parseRecentAnalyses(formatRecentAnalyses(r)).paths, r.paths);
}

}  // namespace
