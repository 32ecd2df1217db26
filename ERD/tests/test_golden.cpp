// End-to-end runs of the tarvex program on the golden runs of the shared
// data folder: every file the run leaves is compared with the expected one
// to the character, with the banner line of the log and the screen and the
// log's time stamps masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kShared = OMBREL_SHARED_DATA;
// The runs computed with the engine's present rules (Bragg's rule by the
// depth unit, no plateau past a profile's end, no normalisation on an empty
// monitor window), with the stopping of a matrix step in the depth channel
// that covers it and SURFENER.ERD written for every stop in the first
// conversion.
const fs::path kGolden = kShared / "golden";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> listRuns() {
  std::vector<std::string> runs;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kGolden, ec))
    if (e.is_directory() && fs::exists(e.path() / "deck")) runs.push_back(e.path().filename());
  std::sort(runs.begin(), runs.end());
  return runs;
}

std::string mask(const std::string& text, bool firstLine) {
  std::string t = text;
  if (firstLine) {
    const std::size_t eol = t.find('\n');
    t = "<banner>" + (eol == std::string::npos ? std::string() : t.substr(eol));
  }
  static const std::regex stamp(
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
  return std::regex_replace(t, stamp, "<time stamp>");
}

// The first differing line, for the failure message.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "only the final line end differs";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(n) + "\n  expected: " + (ha ? la : "<end>") +
             "\n  got:      " + (hb ? lb : "<end>");
  }
}

std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, FilesMatchExpected) {
  const fs::path src = kGolden / GetParam();
  const fs::path work =
      fs::temp_directory_path() / ("erd_golden_" + GetParam() + "_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy(src / "wd", work / "wd", fs::copy_options::recursive);
  fs::copy_file(kShared / "SCOEF.95A", work / "SCOEF.95A");
  fs::copy_file(kShared / "SCOEF.95B", work / "SCOEF.95B");
  const std::set<std::string> inputs = filesUnder(work);

  const std::string cmd = "cd '" + work.string() + "' && '" + TARVEX_BIN + "' < '" +
                          (src / "deck").string() + "' > stdout 2> stderr";
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(status, 0) << readFile(work / "stderr");

  // The log's name is the deck's second line.
  std::istringstream deck(readFile(src / "deck"));
  std::string line, logName;
  std::getline(deck, line);
  std::getline(deck, logName);
  while (!logName.empty() && (logName.back() == ' ' || logName.back() == '\r')) logName.pop_back();

  const fs::path expected = src / "expected";
  const std::set<std::string> want = filesUnder(expected);
  for (const std::string& rel : want) {
    SCOPED_TRACE(rel);
    ASSERT_TRUE(fs::exists(work / rel)) << "not written";
    const bool isText = rel == "stdout" || rel == "wd/" + logName;
    const std::string a = mask(readFile(expected / rel), isText);
    const std::string b = mask(readFile(work / rel), isText);
    EXPECT_TRUE(a == b) << firstDifference(a, b);
  }
  // Nothing written beyond the expected files.
  for (const std::string& rel : filesUnder(work)) {
    if (!inputs.count(rel) && rel != "stderr") {
      EXPECT_TRUE(want.count(rel)) << rel << " written but not expected";
    }
  }
  EXPECT_EQ(readFile(work / "stderr"), "");
  if (!::testing::Test::HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRun, ::testing::ValuesIn(listRuns()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
