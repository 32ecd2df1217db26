// Reading and interpolating a stopping table in the GSTO ASCII format.
#include "gstotable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>

#include "filecase.h"
#include "textio.h"

namespace erd {

namespace {

// The flat index is z1 * 93 + z2, with row and column 0 unused: Z1=2 in Z2=14 sits at 200.
constexpr int kZ = 93;  // atomic numbers 1..92 index a row of 93

// The lines of a stream, read in large blocks; a line is a view into the
// block and valid until the next call.
class LineStream {
 public:
  explicit LineStream(std::istream& in) : in_(in), buf_(kBlock) {}
  enum class Status { Ok, End, TooLong };
  // Looks for a newline in the unread part of the block and refills until it finds one, the unread
  // part exceeds the length limit, or the input ends. A last line without a newline is still
  // given, and the call after it returns End.
  Status next(std::string_view& line) {
    for (;;) {
      const char* begin = buf_.data() + pos_;
      const char* nl = static_cast<const char*>(std::memchr(begin, '\n', len_ - pos_));
      if (nl) {
        const std::size_t n = static_cast<std::size_t>(nl - begin);
        pos_ += n + 1;
        return give(std::string_view(begin, n), line);
      }
      if (len_ - pos_ > kMaxLineLength) return tooLong();
      if (eof_) {
        if (pos_ == len_) return Status::End;
        const std::string_view rest(begin, len_ - pos_);
        pos_ = len_;
        return give(rest, line);
      }
      refill();
    }
  }
  // After an Ok this is the 1-based number of the line just given, with comment and blank lines
  // counted.
  int lineNumber() const { return line_; }

 private:
  // Must stay larger than kMaxLineLength: a block full of one unfinished line leaves refill no
  // room, and its empty read would pass for the end of the input.
  static constexpr std::size_t kBlock = 1 << 20;
  Status give(std::string_view v, std::string_view& line) {
    ++line_;
    // Drops the carriage return of a CRLF ending, so it neither counts towards the length nor
    // reaches the number parser.
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    if (v.size() > kMaxLineLength) return tooLong();
    line = v;
    return Status::Ok;
  }
  Status tooLong() {
    if (line_ == 0 || pos_ < len_) ++line_;
    return Status::TooLong;
  }
  // Moves the unread tail to the front and fills the space behind it, which is what invalidates
  // the views given earlier. A short read does not set eof_; the next read, which gets nothing,
  // does.
  void refill() {
    const std::size_t keep = len_ - pos_;
    std::memmove(buf_.data(), buf_.data() + pos_, keep);
    pos_ = 0;
    len_ = keep;
    in_.read(buf_.data() + len_, static_cast<std::streamsize>(buf_.size() - len_));
    const std::streamsize got = in_.gcount();
    if (got <= 0) eof_ = true;
    len_ += static_cast<std::size_t>(got > 0 ? got : 0);
  }
  std::istream& in_;
  std::vector<char> buf_;
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
  int line_ = 0;
};

std::string_view trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// from_chars refuses a leading plus sign, hence its removal. The whole text must be used up, so
// "1.5x" fails, but "inf" and "nan" parse, which is why the callers test the value as well.
bool parseNumber(std::string_view v, double& x) {
  v = trim(v);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

// Stricter than parseNumber: "+5" and "5.0" are both refused, as is a number too large for int.
bool parseInteger(std::string_view v, int& x) {
  v = trim(v);
  if (v.empty()) return false;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), x);
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

std::string pairName(int z1, int z2) {
  return "Z1=" + std::to_string(z1) + " in Z2=" + std::to_string(z2);
}

// The header's keys as read.
struct Header {
  std::map<std::string, std::string, std::less<>> keys;
  // Null means the key was absent; a key with nothing after its equals sign gives an empty string
  // instead.
  const std::string* get(std::string_view k) const {
    const auto it = keys.find(k);
    return it == keys.end() ? nullptr : &it->second;
  }
};

}  // namespace

// u is the position of x in table steps from the first point, on a logarithmic energy scale.
// Interpolating ln S and taking the exponential at the end keeps the result positive.
double GstoCurve::at(double x) const {
  const double u = (std::log(x) - lnXMin) * perLnStep;
  // Up to the first point the stopping follows the square root of the energy, joined to the table
  // at xMin: a quarter of xMin gives half of sFirst.
  if (!(u > 0)) return sFirst * std::sqrt(x / xMin);
  const int n = static_cast<int>(lnS.size());
  int k = static_cast<int>(u);
  // Four points are taken with x in the middle interval: u = 5.3 gives i0 = 4 and t = 1.3. At the
  // ends the window is shifted to stay inside the table, so u = 0.4 uses points 0 to 3 with t =
  // 0.4. This needs n of at least 4, which the reader's lower limit on x-points ensures.
  int i0 = k - 1;
  if (i0 < 0) i0 = 0;
  if (i0 > n - 4) i0 = n - 4;
  const double t = u - i0;
  const double* s = lnS.data() + i0;
  // Lagrange cubic through the points i0 .. i0+3 at t = 0, 1, 2, 3.
  const double t1 = t - 1, t2 = t - 2, t3 = t - 3;
  // Each weight is 1 at its own point and 0 at the other three, so the curve passes through the
  // tabulated values.
  const double v = -s[0] * t1 * t2 * t3 / 6 + s[1] * t * t2 * t3 / 2 - s[2] * t * t1 * t3 / 2 +
                   s[3] * t * t1 * t2 / 6;
  return std::exp(v);
}

const GstoCurve* GstoTable::curve(int z1, int z2) const {
  if (z1 < 1 || z1 >= kZ || z2 < 1 || z2 >= kZ || index.empty()) return nullptr;
  // Entries hold the position in curves plus one, leaving 0 to mean that the pair was not read.
  // The pointer returned goes stale when curves is changed.
  const int i = index[static_cast<std::size_t>(z1 * kZ + z2)];
  return i == 0 ? nullptr : &curves[static_cast<std::size_t>(i - 1)];
}

bool readGstoTable(const std::string& path, const std::vector<std::pair<int, int>>& pairs,
                   GstoTable& table, std::string& diagnostic) {
  const std::string found = resolveFileCase(path);
  if (isOtherThanRegularFile(found)) {
    diagnostic = "stopping table " + path + " is not a regular file";
    return false;
  }
  // Binary mode keeps line endings untranslated on every platform; LineStream deals with them.
  std::ifstream in(found, std::ios::binary);
  if (!in) {
    diagnostic = "cannot open stopping table " + path;
    return false;
  }
  return readGstoStream(in, path, pairs, table, diagnostic);
}

// Reads the stream once, front to back: header, checks, then one number per line with the energy
// running fastest, Z2 next and Z1 slowest. The table is reset first and filled as curves complete,
// so after a false return it may be partly filled and must not be used.
bool readGstoStream(std::istream& in, const std::string& path,
                    const std::vector<std::pair<int, int>>& pairs, GstoTable& table,
                    std::string& diagnostic) {
  table = GstoTable{};
  table.path = path;
  const std::string of = " of stopping table " + path;
  LineStream lines(in);
  std::string_view line;
  auto tooLong = [&] {
    diagnostic = "line " + std::to_string(lines.lineNumber()) + of + " is longer than " +
                 std::to_string(kMaxLineLength) + " characters";
    return false;
  };

  // The header, up to the first empty line.
  Header h;
  for (;;) {
    const LineStream::Status st = lines.next(line);
    if (st == LineStream::Status::TooLong) return tooLong();
    if (st == LineStream::Status::End) {
      diagnostic = "stopping table " + path + " ends in its header (no empty line after it)";
      return false;
    }
    if (!line.empty() && line.front() == '#') continue;
    const std::string_view t = trim(line);
    // A line of blanks or tabs ends the header just as an empty one does.
    if (t.empty()) break;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
      diagnostic = "line " + std::to_string(lines.lineNumber()) + of +
                   " is no key=value line of a GSTO header: not a stopping table";
      return false;
    }
    // Splits at the first equals sign, so a value may contain others. A repeated key keeps its
    // last value.
    h.keys[std::string(trim(t.substr(0, eq)))] = std::string(trim(t.substr(eq + 1)));
  }
  auto refuse = [&](const std::string& key, const std::string& why) {
    const std::string* v = h.get(key);
    diagnostic = "stopping table " + path + ": " + key + (v ? "=" + *v : std::string()) + " " + why;
    return false;
  };
  // The comparison is exact, including upper and lower case.
  auto require = [&](const char* key, std::initializer_list<const char*> supported) {
    const std::string* v = h.get(key);
    if (!v) return refuse(key, "missing");
    for (const char* s : supported)
      if (*v == s) return true;
    return refuse(key, "is not supported");
  };
  if (!require("format", {"ascii"}) || !require("type", {"electronic"}) ||
      !require("x-scale", {"log10"}) || !require("sto-unit", {"eV/(1e15 atoms/cm2)"}) ||
      !require("x-unit", {"keV/u", "MeV/u"}))
    return false;
  // Energies are held in keV/u: an x-min of 0.001 MeV/u becomes 1.
  const double xScale = *h.get("x-unit") == "MeV/u" ? 1000.0 : 1.0;
  auto integer = [&](const char* key, int& v, int lo, int hi) {
    const std::string* s = h.get(key);
    if (!s) return refuse(key, "missing");
    if (!parseInteger(*s, v) || v < lo || v > hi)
      return refuse(
          key, "is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return true;
  };
  int range[4] = {0, 0, 0, 0};  // z1-min, z1-max, z2-min, z2-max
  // A single z1 or z2 key stands for a range of one. Otherwise the minimum is read before the
  // maximum, because it serves as the maximum's lower limit.
  for (int a = 0; a < 2; ++a) {
    const std::string z = a == 0 ? "z1" : "z2";
    if (h.get(z)) {
      if (!integer(z.c_str(), range[2 * a], 1, 92)) return false;
      range[2 * a + 1] = range[2 * a];
    } else if (!integer(a == 0 ? "z1-min" : "z2-min", range[2 * a], 1, 92) ||
               !integer(a == 0 ? "z1-max" : "z2-max", range[2 * a + 1], range[2 * a], 92)) {
      return false;
    }
  }
  int points = 0;
  // The cubic in GstoCurve::at needs four points; the upper limit bounds the memory reserved for
  // each curve.
  if (!integer("x-points", points, 4, 1000000)) return false;
  auto positive = [&](const char* key, double& x) {
    const std::string* s = h.get(key);
    if (!s) return refuse(key, "missing");
    // Written as !(x > 0) so that NaN is refused too.
    if (!parseNumber(*s, x) || !(x > 0) || !std::isfinite(x))
      return refuse(key, "is not a positive number");
    return true;
  };
  double xMin = 0, xMax = 0;
  if (!positive("x-min", xMin) || !positive("x-max", xMax)) return false;
  if (!(xMax > xMin)) return refuse("x-max", "is not above x-min");
  if (const std::string* s = h.get("source")) table.source = *s;
  table.xMin = xMin * xScale;
  table.xMax = xMax * xScale;

  // The pairs to read, by their place in the file.
  const int nz2 = range[3] - range[2] + 1;
  std::vector<long long> wanted;
  for (const auto& [z1, z2] : pairs) {
    if (z1 < range[0] || z1 > range[1] || z2 < range[2] || z2 > range[3]) {
      diagnostic = "stopping table " + path + " has no stopping of " + pairName(z1, z2) +
                   " (it holds Z1 " + std::to_string(range[0]) + " to " + std::to_string(range[1]) +
                   ", Z2 " + std::to_string(range[2]) + " to " + std::to_string(range[3]) + ")";
      return false;
    }
    // The pair's place among the file's blocks. With both ranges 1 to 92, Z1=2 in Z2=14 is block 1
    // x 92 + 13 = 105; the loop below turns 105 back into 2 and 14.
    wanted.push_back(static_cast<long long>(z1 - range[0]) * nz2 + (z2 - range[2]));
  }
  // The stream cannot go back, so blocks are taken in file order. A duplicate left in would find
  // its lines already passed and add an empty curve.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

  table.index.assign(static_cast<std::size_t>(kZ * kZ), 0);
  // There is one step fewer than points: 1 to 10000 in 5 points gives ln(10000) / 4 = ln 10. The
  // unit cancels in the ratio, so the unscaled limits serve.
  const double lnStep = std::log(xMax / xMin) / (points - 1);
  long long data = 0;  // data lines passed
  for (const long long p : wanted) {
    const int z1 = range[0] + static_cast<int>(p / nz2);
    const int z2 = range[2] + static_cast<int>(p % nz2);
    const long long first = p * points;
    GstoCurve c;
    c.z1 = z1;
    c.z2 = z2;
    c.xMin = table.xMin;
    c.xMax = table.xMax;
    c.lnXMin = std::log(table.xMin);
    c.perLnStep = 1 / lnStep;
    c.lnS.reserve(static_cast<std::size_t>(points));
    while (data < first + points) {
      const LineStream::Status st = lines.next(line);
      if (st == LineStream::Status::TooLong) return tooLong();
      if (st == LineStream::Status::End) {
        diagnostic = "stopping table " + path + " ends at line " +
                     std::to_string(lines.lineNumber()) + " before the stopping of " +
                     pairName(z1, z2);
        return false;
      }
      // A data line starts with its number; anything else is looked at closer.
      const char c0 = line.empty() ? '\0' : line.front();
      // The first character settles the usual case without trimming. Comments and blank lines are
      // passed over uncounted; an indented number falls through and counts.
      if (!((c0 >= '0' && c0 <= '9') || c0 == '.' || c0 == '-' || c0 == '+')) {
        if (c0 == '#' || trim(line).empty()) continue;
      }
      // Lines ahead of the wanted block are counted but not parsed, so a malformed number there
      // goes unreported.
      if (data++ < first) continue;
      double v = 0;
      if (!parseNumber(line, v)) {
        diagnostic = "malformed number at line " + std::to_string(lines.lineNumber()) + of +
                     " (stopping of " + pairName(z1, z2) + ")";
        return false;
      }
      // The logarithm stored below needs a finite value above zero.
      if (!(v > 0) || !std::isfinite(v)) {
        diagnostic = "stopping of " + pairName(z1, z2) + " at line " +
                     std::to_string(lines.lineNumber()) + of + " is not a positive number";
        return false;
      }
      if (c.lnS.empty()) c.sFirst = v;
      c.lnS.push_back(std::log(v));
    }
    table.curves.push_back(std::move(c));
    // Set after the push, so the size is already the position plus one that curve() expects.
    table.index[static_cast<std::size_t>(z1 * kZ + z2)] = static_cast<int>(table.curves.size());
  }
  return true;
}

}  // namespace erd
