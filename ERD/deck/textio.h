// Text reading and writing in the engine's three notations: free-format input,
// free-format output, fixed-layout output, plus the log time stamp.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace erd {

// Free-format input. A record starts on a new line and may continue over the
// following lines; items are separated by blanks, commas or line ends; "/"
// ends the record, leaving the items not yet read unchanged; the rest of the
// last line used is ignored. Handles CRLF line ends. Two commas with only
// blanks between them give a null item: the read succeeds and leaves the
// value unchanged.
//
// Lines are capped at kMaxLineLength characters, and the whole input at the
// byte limit set by setMaxBytes (none by default): a read that meets a longer
// line or passes the limit returns TooLong, and so does every later read.
constexpr std::size_t kMaxLineLength = 4096;

class FreeReader {
 public:
  enum class Status { Ok, Slash, Eof, Malformed, TooLong };
  enum class Limit { None, Line, Input };

  explicit FreeReader(std::istream& in);

  void setMaxBytes(std::size_t n) { maxBytes_ = n; }
  // Which cap a TooLong read met.
  Limit limitMet() const { return limit_; }
  std::size_t maxBytes() const { return maxBytes_; }

  // Starts a new record: the rest of the current line is dropped.
  void beginRecord();
  // Each read returns Ok and stores the value, or Slash (record ended by "/";
  // value unchanged, and so are all later reads of this record), Eof (the
  // input ended before the item), Malformed (value unchanged) or TooLong.
  Status readInt(int& v);
  Status readLong(long& v);
  Status readReal(double& v);       // E or D exponent
  Status readText(std::string& v);  // plain or quoted ('' inside quotes)
  // A text record: the whole next line, at most maxLen characters, CR removed.
  Status readLine(std::string& v, std::size_t maxLen = 1000);

  int lineNumber() const;  // 1-based number of the line last read
 private:
  std::istream& in_;
  std::size_t maxBytes_ = static_cast<std::size_t>(-1);
  std::size_t bytes_ = 0;
  Limit limit_ = Limit::None;
  std::string line_;
  std::size_t pos_ = 0;
  bool haveLine_ = false;
  bool slash_ = false;
  bool commaPending_ = true;  // a comma here would make a null item
  int lineNo_ = 0;
  // False at the end of the input or at a cap (limit_ set).
  bool nextLine();
  Status endStatus() const { return limit_ == Limit::None ? Status::Eof : Status::TooLong; }
  // Ok with a token, Ok with null = true for a null item, or Slash / Eof.
  Status nextToken(std::string& tok, bool& quoted, bool& null);
};

// One line of a line-oriented text (its line feed dropped), at most
// kMaxLineLength characters: Ok, Eof at the end of the input, or TooLong
// (the read stops at the cap, nothing more of the line is held).
FreeReader::Status readBoundedLine(std::istream& in, std::string& line);

// Free-format output: one record, written by str() as one or more lines each
// ended by a line feed (line break before an item that would reach column 80).
class FreeRecord {
 public:
  FreeRecord& text(std::string_view s);
  FreeRecord& integer(long v);
  FreeRecord& real(double v);
  std::string str() const;  // "\n" for an empty record
 private:
  std::string out_;
  std::size_t lineStart_ = 0;
  bool empty_ = true;
  void put(const std::string& item, bool isText);
};

// The real item's text without the leading separator blank: sign or blank,
// then %.9G with trailing zeros removed and a point always present.
std::string freeReal(double v);

// Fixed-layout output: a field list building one or more lines.
// Aw shows the first w characters of the text as given: to print a
// fixed-length text variable (a 1022-character file name, a 6-character
// name), pass it padded with pad() so that short values come out
// left-aligned and blank-filled, as such variables do.
class FixedLine {
 public:
  FixedLine& x(int n);                      // nX
  FixedLine& lit(std::string_view s);       // quoted text
  FixedLine& a(std::string_view s, int w);  // Aw
  FixedLine& a(std::string_view s);         // A
  FixedLine& i(long v, int w);              // Iw
  FixedLine& f(double v, int w, int d);     // Fw.d
  FixedLine& next();                        // next line
  std::string str() const;                  // every line ended by "\n"
 private:
  std::string out_;
};

std::string fixedA(std::string_view s, int w);
std::string fixedI(long v, int w);
std::string fixedF(double v, int w, int d);

// ctime form of the local time without its line end, then 6 blanks (A30).
std::string timeStamp();

// Text with trailing blanks removed.
std::string rtrim(std::string_view s);

// Text cut or blank-padded to exactly n characters (a fixed-length variable).
std::string pad(std::string_view s, std::size_t n);

}  // namespace erd
