/*
 * Turns text with two channel numbers a line into events. readEvents() loads the whole file and
 * hands it to parseEvents(), which cuts the text at line starts, has parsePart() read the pieces
 * on several threads and joins the events in file order. Each piece counts only its own lines, so
 * the number of a bad line is found by adding the lines of the pieces before it. After an error no
 * events are returned.
 */
#include "listmodeevents.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include "workpool.h"

#include <sys/stat.h>

namespace tofe {

namespace {

const char* const kItemNames[] = {"time-of-flight channel", "energy channel"};

// The events of lines [begin, end) of `text`, `begin` at the start of a line.
struct Part {
  std::vector<Event> events;
  long lines = 0;
  long badLine = 0;  // 1-based within the part; 0: none
  std::string badWhy;
};

// A carriage return counts as a blank, so empty lines of files with CR LF endings are skipped too.
bool blankOrComment(const char* p, const char* e) {
  while (p < e && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
  return p == e || *p == '#';
}

// Stops at the first bad line, with `lines` and `badLine` counted from the start of the part.
Part parsePart(const char* begin, const char* end) {
  Part part;
  part.events.reserve(static_cast<std::size_t>((end - begin) / 8));
  const char* p = begin;
  while (p < end) {
    const char* eol =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!eol) eol = end;
    ++part.lines;
    if (!blankOrComment(p, eol)) {
      std::int64_t v[2] = {0, 0};
      int item = 0;
      const char* q = p;
      for (;;) {
        while (q < eol && (*q == ' ' || *q == '\t' || *q == ',' || *q == '\r')) ++q;
        if (q == eol) break;
        const char* start = q;
        while (q < eol && *q != ' ' && *q != '\t' && *q != ',' && *q != '\r') ++q;
        std::int64_t x = 0;
        const auto r = std::from_chars(start, q, x);
        ++item;
        // The second condition catches items that only begin as a number: "12x" parses as 12 but
        // stops before the x.
        if (r.ec != std::errc() || r.ptr != q) {
          part.badLine = part.lines;
          part.badWhy =
              "item " + std::to_string(item) + " '" + std::string(start, q) + "' is not an integer";
          return part;
        }
        // Items after the second must be integers as well, but their values are dropped.
        if (item <= 2) {
          // The upper limit keeps the casts to 32 bits below exact: 2147483647 passes, 2147483648
          // is refused.
          if (x < 0 || x > std::numeric_limits<std::int32_t>::max()) {
            part.badLine = part.lines;
            part.badWhy = "item " + std::to_string(item) + " (" + kItemNames[item - 1] + ") " +
                          std::string(start, q) + " is not a channel number";
            return part;
          }
          v[item - 1] = x;
        }
      }
      // `item` is the number found, and so also the index of the first absent name: after one item
      // it is the energy channel. A line of commas alone has none.
      if (item < 2) {
        part.badLine = part.lines;
        part.badWhy = "item " + std::to_string(item + 1) + " (" + kItemNames[item] + ") is missing";
        return part;
      }
      part.events.push_back({static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1])});
    }
    p = eol + 1;
  }
  return part;
}

}  // namespace

EventFile parseEvents(const std::string& text, const std::string& name, int threads) {
  EventFile out;
  const char* const base = text.data();
  const char* const end = base + text.size();
  if (threads <= 0) threads = erd::usableCores();
  // Parts of at least 1 MiB, cut after a newline.
  const std::size_t minPart = 1 << 20;
  // 5 MiB on four threads give four parts; less than 2 MiB is read in one.
  const int parts = static_cast<int>(
      std::clamp<std::size_t>(text.size() / minPart, 1, static_cast<std::size_t>(threads)));
  std::vector<const char*> cut{base};
  for (int i = 1; i < parts; ++i) {
    const char* guess =
        base + text.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(parts);
    // A very long line can push a cut beyond the next guess. Starting from the last cut keeps the
    // cuts in order, and a part may then be empty.
    guess = std::max(guess, cut.back());
    const char* nl =
        static_cast<const char*>(std::memchr(guess, '\n', static_cast<std::size_t>(end - guess)));
    cut.push_back(nl ? nl + 1 : end);
  }
  cut.push_back(end);
  std::vector<Part> results(static_cast<std::size_t>(parts));
  {
    std::vector<std::thread> pool;
    for (int i = 1; i < parts; ++i)
      pool.emplace_back([&, i] {
        // Each thread writes only its own element, so no lock is needed.
        results[static_cast<std::size_t>(i)] =
            parsePart(cut[static_cast<std::size_t>(i)], cut[static_cast<std::size_t>(i) + 1]);
      });
    results[0] = parsePart(cut[0], cut[1]);
    for (std::thread& t : pool) t.join();
  }
  std::size_t total = 0;
  for (const Part& p : results) total += p.events.size();
  out.events.reserve(total);
  for (const Part& p : results) {
    if (p.badLine != 0) {
      out.lines += p.badLine;
      out.error = name + ": line " + std::to_string(out.lines) + ": " + p.badWhy;
      out.events.clear();
      return out;
    }
    out.lines += p.lines;
    out.events.insert(out.events.end(), p.events.begin(), p.events.end());
  }
  return out;
}

EventFile readEvents(const std::string& path, int threads) {
  EventFile out;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    out.error = path + ": " + std::strerror(errno);
    return out;
  }
  // Only for a regular file is the size from stat the length of its contents.
  if (!S_ISREG(st.st_mode)) {
    out.error = path + ": not a regular file";
    return out;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    out.error = path + ": " + std::strerror(errno);
    return out;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  const std::size_t n = std::fread(text.data(), 1, text.size(), f);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    out.error = path + ": read error";
    return out;
  }
  // Fewer bytes than stat announced may have been read; the zero bytes left over must not be
  // parsed.
  text.resize(n);
  return parseEvents(text, path, threads);
}

}  // namespace tofe
