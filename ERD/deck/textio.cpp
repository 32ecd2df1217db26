// Free-format reading and writing, fixed-layout fields and the time stamp.
#include "textio.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace erd {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsPlain(char c) { return isBlank(c) || c == ',' || c == '/'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits
bool parseInteger(const std::string& t, long& out) {
  // The whole token is checked first because strtol by itself would skip leading blanks and stop
  // quietly at the first odd character.
  std::size_t p = 0;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  if (p == t.size()) return false;
  for (std::size_t q = p; q < t.size(); ++q)
    if (!isDigit(t[q])) return false;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good value.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (errno == ERANGE || end != t.c_str() + t.size()) return false;
  out = v;
  return true;
}

// [+-](digits[.digits] | .digits)([EeDd][+-]digits)
bool parseReal(const std::string& t, double& out) {
  // Works on a copy because the exponent letter is rewritten: strtod knows no D exponent, so
  // "1.5D3" becomes "1.5E3" and gives 1500.
  std::string s = t;
  std::size_t p = 0;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  std::size_t mant = 0;
  while (p < s.size() && isDigit(s[p])) {
    ++p;
    ++mant;
  }
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && isDigit(s[p])) {
      ++p;
      ++mant;
    }
  }
  // "5." and ".5" pass, while a lone sign or point has no digit and fails.
  if (mant == 0) return false;
  if (p < s.size()) {
    const char e = s[p];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    s[p] = 'E';
    ++p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    std::size_t ed = 0;
    while (p < s.size() && isDigit(s[p])) {
      ++p;
      ++ed;
    }
    if (ed == 0 || p != s.size()) return false;
  }
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The layout scan has already kept out "inf", "nan" and hexadecimal forms, so a value that is
  // not finite here comes from overflow, as with "1E999".
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- reading

FreeReader::FreeReader(std::istream& in) : in_(in) {}

// Loads the next line into line_ and puts pos_ at its start. A last line without a line feed still
// counts as a line; the call after it returns false. Once a cap is met limit_ stays set, so no
// later call reads on and endStatus() keeps answering TooLong.
bool FreeReader::nextLine() {
  line_.clear();
  haveLine_ = false;
  if (limit_ != Limit::None) return false;
  // Character by character, so that a line beyond the cap is never held.
  std::streambuf* const buf = in_.rdbuf();
  if (!buf) return false;
  bool any = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in_.setstate(std::ios::eofbit);
      if (!any) return false;
      break;
    }
    // Counted at the first character, so lineNumber() also names the line on which a cap was met.
    if (!any) ++lineNo_;
    any = true;
    // Line feeds and CRs count too. An input of exactly maxBytes_ bytes still passes.
    if (++bytes_ > maxBytes_) {
      limit_ = Limit::Input;
      return false;
    }
    if (c == '\n') break;
    // Tested after the line feed, so a line of exactly kMaxLineLength characters is accepted. A CR
    // counts towards the length, as it is removed later.
    if (line_.size() >= kMaxLineLength) {
      limit_ = Limit::Line;
      line_.clear();
      return false;
    }
    line_.push_back(static_cast<char>(c));
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  pos_ = 0;
  haveLine_ = true;
  return true;
}

// commaPending_ starts as true so that a comma at the very start of a record gives a null first
// item. The limit and the byte and line counts belong to the whole input and are kept.
void FreeReader::beginRecord() {
  haveLine_ = false;
  slash_ = false;
  commaPending_ = true;
  line_.clear();
  pos_ = 0;
}

int FreeReader::lineNumber() const { return lineNo_; }

// commaPending_ tells a separating comma from a null item. In "1,,3" the first item also consumes
// its comma and sets the flag, so the second comma returns a null item and leaves the flag set;
// reading 3 clears it and takes up the separator that follows. slash_ ends the record for every
// later read until beginRecord() or readLine() clears it.
FreeReader::Status FreeReader::nextToken(std::string& tok, bool& quoted, bool& null) {
  tok.clear();
  quoted = false;
  null = false;
  if (slash_) return Status::Slash;
  for (;;) {
    if (!haveLine_ && !nextLine()) return endStatus();
    while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    if (pos_ >= line_.size()) {
      // commaPending_ is left as it is, so a comma ending one line and another opening the next
      // still enclose a null item.
      haveLine_ = false;  // a line end separates items
      continue;
    }
    const char c = line_[pos_];
    if (c == ',') {
      ++pos_;
      if (commaPending_) {
        null = true;
        return Status::Ok;
      }
      // Reached when the comma opens a later line than the item before it, since a comma on the
      // same line was consumed with that item. It is a plain separator here.
      commaPending_ = true;
      continue;
    }
    if (c == '/') {
      slash_ = true;
      return Status::Slash;
    }
    if (c == '\'' || c == '"') {
      quoted = true;
      ++pos_;
      // Blanks, commas and slashes are ordinary characters inside quotes, so a text containing
      // them must be quoted. A quote left open takes the rest of the line, never the next one.
      while (pos_ < line_.size()) {
        if (line_[pos_] == c) {
          // A doubled quote stands for one: 'it''s' gives it's.
          if (pos_ + 1 < line_.size() && line_[pos_ + 1] == c) {
            tok += c;
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        tok += line_[pos_++];
      }
    } else {
      while (pos_ < line_.size() && !endsPlain(line_[pos_])) tok += line_[pos_++];
    }
    // The separator after the item: blanks and at most one comma.
    commaPending_ = false;
    while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == ',') {
      ++pos_;
      commaPending_ = true;
    }
    return Status::Ok;
  }
}

// The token is consumed even when it is Malformed, so the next read goes on with the item after
// it. A quoted number is Malformed.
FreeReader::Status FreeReader::readLong(long& v) {
  std::string tok;
  bool quoted = false, null = false;
  const Status st = nextToken(tok, quoted, null);
  if (st != Status::Ok || null) return st;
  long r = 0;
  if (quoted || !parseInteger(tok, r)) return Status::Malformed;
  v = r;
  return Status::Ok;
}

FreeReader::Status FreeReader::readInt(int& v) {
  // Starts from v because readLong answers Ok for a null item without storing anything; the
  // assignment below then writes the old value back.
  long r = v;
  const Status st = readLong(r);
  if (st != Status::Ok) return st;
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
    return Status::Malformed;
  v = static_cast<int>(r);
  return Status::Ok;
}

FreeReader::Status FreeReader::readReal(double& v) {
  std::string tok;
  bool quoted = false, null = false;
  const Status st = nextToken(tok, quoted, null);
  if (st != Status::Ok || null) return st;
  double r = 0;
  if (quoted || !parseReal(tok, r)) return Status::Malformed;
  v = r;
  return Status::Ok;
}

// A quoted empty text is stored as an empty string, unlike a null item, which leaves v alone.
FreeReader::Status FreeReader::readText(std::string& v) {
  std::string tok;
  bool quoted = false, null = false;
  const Status st = nextToken(tok, quoted, null);
  if (st != Status::Ok || null) return st;
  v = tok;
  return Status::Ok;
}

// Always takes a fresh line, dropping what is left of the current one. Characters beyond maxLen
// are lost, not carried into the next read.
FreeReader::Status FreeReader::readLine(std::string& v, std::size_t maxLen) {
  if (!nextLine()) return endStatus();
  v = line_.substr(0, maxLen);
  haveLine_ = false;  // the next record starts on a new line
  slash_ = false;
  commaPending_ = true;
  return Status::Ok;
}

// Keeps a CR, which the caller has to remove. After TooLong the rest of the line is still in the
// stream, so a caller that read on would get it as if it were a new line.
FreeReader::Status readBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* const buf = in.rdbuf();
  if (!buf) return FreeReader::Status::Eof;
  bool any = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any ? FreeReader::Status::Ok : FreeReader::Status::Eof;
    }
    any = true;
    if (c == '\n') return FreeReader::Status::Ok;
    if (line.size() >= kMaxLineLength) return FreeReader::Status::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

// ---------------------------------------------------------------- free output

std::string freeReal(double v) {
  // Examples: 0.5 gives " 0.5", 1200 gives " 1200." and 1E20 gives " 1.E+20". The exponent is
  // split off so that the point goes into the mantissa. Infinities and NaN return earlier, without
  // a point.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9G", v);
  std::string s = buf;
  std::string sign = " ";
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  if (!std::isfinite(v)) return sign + s;
  std::string mant = s, expo;
  const std::size_t e = s.find('E');
  if (e != std::string::npos) {
    mant = s.substr(0, e);
    expo = s.substr(e);
  }
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
  } else {
    mant += '.';
  }
  return sign + mant + expo;
}

void FreeRecord::put(const std::string& item, bool isText) {
  const std::size_t lineLen = out_.size() - lineStart_;
  // With 75 characters on the line, an item of 5 would reach 80 and moves to a new line. An item
  // too long for any line is written whole on a line of its own. Numbers bring their own leading
  // blank, so only text needs one at a line start.
  if (lineLen > 0 && lineLen + item.size() >= 80) {
    out_ += '\n';
    lineStart_ = out_.size();
    if (isText) out_ += ' ';
  } else if (empty_ && isText) {
    out_ += ' ';
  }
  out_ += item;
  empty_ = false;
}

FreeRecord& FreeRecord::text(std::string_view s) {
  put(std::string(s), true);
  return *this;
}

FreeRecord& FreeRecord::integer(long v) {
  put(" " + std::to_string(v), false);
  return *this;
}

FreeRecord& FreeRecord::real(double v) {
  put(" " + freeReal(v), false);
  return *this;
}

std::string FreeRecord::str() const { return out_ + "\n"; }

// ---------------------------------------------------------------- fixed layout

std::string fixedA(std::string_view s, int w) {
  // Short text is right-aligned, unlike in pad(), which fills on the right.
  if (w <= 0) return std::string();
  const std::size_t n = static_cast<std::size_t>(w);
  if (s.size() >= n) return std::string(s.substr(0, n));
  return std::string(n - s.size(), ' ') + std::string(s);
}

std::string fixedI(long v, int w) {
  if (w <= 0) return std::string();
  const std::string t = std::to_string(v);
  const std::size_t n = static_cast<std::size_t>(w);
  // A number too wide is shown as asterisks rather than cut, so 12345 in width 4 gives "****".
  if (t.size() > n) return std::string(n, '*');
  return std::string(n - t.size(), ' ') + t;
}

std::string fixedF(double v, int w, int d) {
  if (w <= 0) return std::string();
  const std::size_t n = static_cast<std::size_t>(w);
  if (!std::isfinite(v)) return std::string(n, '*');
  if (d < 0) d = 0;
  // With at most 60 decimals, the largest double (309 digits before the point) takes 371
  // characters with sign and point, which fits buf.
  if (d > 60) d = 60;
  char buf[400];
  const int len = std::snprintf(buf, sizeof buf, "%.*f", d, v);
  if (len < 0 || static_cast<std::size_t>(len) >= sizeof buf) return std::string(n, '*');
  std::string t = buf;
  // No minus sign for a value that rounds to zero.
  if (!t.empty() && t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
  if (t.size() > n) {
    // Drop the leading zero before the point when that makes it fit.
    const std::size_t z = (t[0] == '-') ? 1 : 0;
    // 0.25 with w = 3 and d = 2 becomes ".25", and -0.25 with w = 4 becomes "-.25".
    if (t.size() > z + 1 && t[z] == '0' && t[z + 1] == '.') t.erase(z, 1);
  }
  if (t.size() > n) return std::string(n, '*');
  return std::string(n - t.size(), ' ') + t;
}

FixedLine& FixedLine::x(int n) {
  if (n > 0) out_.append(static_cast<std::size_t>(n), ' ');
  return *this;
}

FixedLine& FixedLine::lit(std::string_view s) {
  out_ += s;
  return *this;
}

FixedLine& FixedLine::a(std::string_view s, int w) {
  out_ += fixedA(s, w);
  return *this;
}

FixedLine& FixedLine::a(std::string_view s) {
  out_ += s;
  return *this;
}

FixedLine& FixedLine::i(long v, int w) {
  out_ += fixedI(v, w);
  return *this;
}

FixedLine& FixedLine::f(double v, int w, int d) {
  out_ += fixedF(v, w, d);
  return *this;
}

// str() adds the last line feed itself, so next() just before it leaves an empty line at the end.
FixedLine& FixedLine::next() {
  out_ += '\n';
  return *this;
}

std::string FixedLine::str() const { return out_ + "\n"; }

// ---------------------------------------------------------------- helpers

std::string timeStamp() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  const int wd = (tm.tm_wday >= 0 && tm.tm_wday < 7) ? tm.tm_wday : 0;
  const int mo = (tm.tm_mon >= 0 && tm.tm_mon < 12) ? tm.tm_mon : 0;
  // The day is blank-padded to two places, which keeps the columns fixed: 24 characters for a
  // four-digit year, 30 with the blanks.
  std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %04d", kDays[wd], kMonths[mo],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return std::string(buf) + "      ";
}

std::string rtrim(std::string_view s) {
  // Only blanks are removed; a trailing tab or CR stays and shields the blanks before it.
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string pad(std::string_view s, std::size_t n) {
  if (s.size() >= n) return std::string(s.substr(0, n));
  return std::string(s) + std::string(n - s.size(), ' ');
}

}  // namespace erd
