/*
 * Reads polygon cuts from text, writes them back, and sorts events among them. A file's text
 * passes through one line-by-line parser that returns either the whole list or an error with no
 * selections. For sorting, each polygon is first turned into a grid of yes/no cells over its
 * integer points, so that testing an event is normally one lookup; a polygon without a grid is
 * tested edge by edge instead. Both ways rest on the same edge-crossing calculation and must keep
 * agreeing on which points are inside. The events are then split among threads that share the
 * grids read-only.
 */
#include "selection.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "deckrules.h"
#include "workpool.h"

namespace tofe {

namespace {
// Where the edge from a to b crosses the row at `y`, if it does (the lower
// end counts, the upper one does not); contains() and the rasters of
// assignEvents() compare the same numbers.
bool crossing(const Vertex& a, const Vertex& b, double y, double& xc) {
  // A horizontal edge has both ends on the same side of `y`, so it returns here and the division
  // below never has a zero divisor. For an edge from energy 340 to 700, row 340 crosses and row
  // 700 does not, so a vertex joining two rising edges is counted once.
  if ((a.energy > y) == (b.energy > y)) return false;
  xc = a.tof + (y - a.energy) * (b.tof - a.tof) / (b.energy - a.energy);
  return true;
}
}  // namespace

// Counts the edges crossed to the right of the point and flips `inside` at each; an odd count
// means inside.
bool Selection::contains(double x, double y) const {
  const std::size_t n = vertices.size();
  if (n < 3) return false;
  bool inside = false;
  double xc = 0;
  // `j` trails `i` by one and starts at the last vertex, so the closing edge is tested without the
  // first vertex being repeated in the list.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    if (crossing(vertices[i], vertices[j], y, xc) && x < xc) inside = !inside;
  return inside;
}

std::string Selection::name() const {
  std::ostringstream o;
  o << element << ' ' << mass;
  return o.str();
}

SelectionsRead parseSelections(const std::string& text, const std::string& name) {
  SelectionsRead out;
  std::istringstream in(text);
  std::string line;
  long n = 0;
  bool header = false;
  // Points into `out.selections`. A push_back could move the elements, but one happens only while
  // `open` is null, so the pointer stays good until "end" resets it.
  Selection* open = nullptr;
  // Clears what was read so far, so a failed reading never hands over part of a file. `open`
  // dangles after this, which is why each call is returned at once.
  auto fail = [&](const std::string& why) {
    out.error = name + ": line " + std::to_string(n) + ": " + why;
    out.selections.clear();
    return out;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream items(line);
    std::string first;
    if (!(items >> first) || first[0] == '#') continue;
    if (!header) {
      std::string word, version;
      if (first != "tofe" || !(items >> word >> version) || word != "selections")
        return fail("not a selections file (it must start with \"tofe selections 1\")");
      // The version is compared as text, so "1.0" is refused as well.
      if (version != "1") return fail("selections format version " + version + " is not known");
      header = true;
      continue;
    }
    if (first == "selection") {
      if (open) return fail("\"selection\" before the \"end\" of the one above");
      std::string element;
      double mass = 0;
      if (!(items >> element >> mass)) return fail("\"selection\" needs an element and a mass");
      // Written as a negated range so that a NaN, for which both comparisons are false, is refused
      // too.
      if (!(mass >= 0.5 && mass <= 300)) return fail("mass outside 0.5 to 300 u");
      out.selections.push_back({erd::deckSymbol(element), mass, {}});
      open = &out.selections.back();
    } else if (first == "end") {
      if (!open) return fail("\"end\" without a selection");
      if (open->vertices.size() < 3) return fail("a selection needs at least three vertices");
      open = nullptr;
    } else {
      if (!open) return fail("a vertex outside a selection");
      Vertex v;
      // The line is read again from its start because `first` has already taken the first number
      // as text. `rest` catches a third item, so a comment after the two numbers is refused.
      std::istringstream xy(line);
      std::string rest;
      if (!(xy >> v.tof >> v.energy) || (xy >> rest) || !std::isfinite(v.tof) ||
          !std::isfinite(v.energy))
        return fail("a vertex is two numbers: time-of-flight channel and energy channel");
      open->vertices.push_back(v);
    }
  }
  if (!header) return fail("not a selections file (it must start with \"tofe selections 1\")");
  if (open) return fail("the last selection has no \"end\"");
  return out;
}

SelectionsRead readSelections(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    SelectionsRead out;
    out.error = path + ": cannot be read";
    return out;
  }
  std::ostringstream s;
  s << f.rdbuf();
  return parseSelections(s.str(), path);
}

std::string formatSelections(const std::vector<Selection>& selections) {
  std::ostringstream o;
  // The stream's default of six significant digits would write channel 1234.5678 as 1234.57 and
  // shift the vertex when the file is read back.
  o.precision(10);
  o << "tofe selections 1\n";
  for (const Selection& s : selections) {
    o << "selection " << s.element << ' ' << s.mass << '\n';
    for (const Vertex& v : s.vertices) o << v.tof << ' ' << v.energy << '\n';
    o << "end\n";
  }
  return o.str();
}

namespace {

// A selection's membership of the integer points of its bounding box, from
// the crossings of each row with its edges (the numbers contains() compares),
// or none when the box is too large to hold.
struct Raster {
  long x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<std::uint8_t> in;
  bool held = false;
};

// Leaves `held` false for fewer than three vertices, for coordinates beyond the limit and for too
// large a box; holds() then asks contains() instead.
Raster rasterOf(const Selection& s) {
  Raster r;
  if (s.vertices.size() < 3) return r;
  double xmin = s.vertices[0].tof, xmax = xmin, ymin = s.vertices[0].energy, ymax = ymin;
  for (const Vertex& v : s.vertices) {
    xmin = std::min(xmin, v.tof);
    xmax = std::max(xmax, v.tof);
    ymin = std::min(ymin, v.energy);
    ymax = std::max(ymax, v.energy);
  }
  const double lim = 1e9;
  // Must come before the casts below: converting a double that does not fit a long is undefined.
  // With this limit even the width of the box fits a 32-bit long.
  if (!(xmin > -lim && xmax < lim && ymin > -lim && ymax < lim)) return r;
  // Only integer points inside the box get a cell. For tof 120.5 to 180, x0 is 121 and w is 180 -
  // 121 + 1 = 60.
  r.x0 = static_cast<long>(std::ceil(xmin));
  r.y0 = static_cast<long>(std::ceil(ymin));
  r.w = static_cast<long>(std::floor(xmax)) - r.x0 + 1;
  r.h = static_cast<long>(std::floor(ymax)) - r.y0 + 1;
  // A polygon lying between two channels, say tof 120.2 to 120.8, gives x0 = 121 and w = 0. It
  // counts as held with an empty grid, and holds() rejects every event by its bounds check.
  if (r.w <= 0 || r.h <= 0) {
    r.w = r.h = 0;
    r.held = true;  // holds no integer point
    return r;
  }
  // Multiplied as doubles because the product of two longs could overflow before being compared.
  // The limit is 32 Mi cells of one byte for each selection.
  if (static_cast<double>(r.w) * static_cast<double>(r.h) > 32.0 * 1024 * 1024) return r;
  r.in.assign(static_cast<std::size_t>(r.w * r.h), 0);
  const std::size_t n = s.vertices.size();
  std::vector<double> xs;
  for (long row = 0; row < r.h; ++row) {
    const double y = static_cast<double>(r.y0 + row);
    xs.clear();
    double xc = 0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
      if (crossing(s.vertices[i], s.vertices[j], y, xc)) xs.push_back(xc);
    std::sort(xs.begin(), xs.end());
    // x is inside where an odd number of crossings lie at or left of it.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const long from = std::max(r.x0, static_cast<long>(std::ceil(xs[k])));
      long to = static_cast<long>(std::ceil(xs[k + 1])) - 1;  // the last x below xs[k + 1]
      to = std::min(to, r.x0 + r.w - 1);
      for (long x = from; x <= to; ++x) r.in[static_cast<std::size_t>(row * r.w + (x - r.x0))] = 1;
    }
  }
  r.held = true;
  return r;
}

bool holds(const Raster& r, const Selection& s, const Event& e) {
  if (!r.held) return s.contains(e.tof, e.energy);
  const long col = e.tof - r.x0, row = e.energy - r.y0;
  if (col < 0 || row < 0 || col >= r.w || row >= r.h) return false;
  return r.in[static_cast<std::size_t>(row * r.w + col)] != 0;
}

}  // namespace

Assignment assignEvents(const std::vector<Event>& events, const std::vector<Selection>& selections,
                        int threads) {
  Assignment a;
  // Indices are stored as int16, so selections from index 32767 on take no events, and `counts`
  // and `overlapped` are then shorter than `selections`. Callers must bound their loops by both
  // sizes.
  const std::size_t ns = std::min<std::size_t>(selections.size(), 32767);
  a.owner.assign(events.size(), -1);
  a.counts.assign(ns, 0);
  a.overlapped.assign(ns, 0);
  std::vector<Raster> rasters(ns);
  for (std::size_t k = 0; k < ns; ++k) rasters[k] = rasterOf(selections[k]);
  if (threads <= 0) threads = erd::usableCores();
  // One part for each full 100000 events, within 1 and the thread count: 250000 events make at
  // most two parts, and 50000 run on the calling thread alone.
  const std::size_t parts =
      std::clamp<std::size_t>(events.size() / 100000, 1, static_cast<std::size_t>(threads));
  // Each part adds to its own row of totals and writes only its own range of `owner`, so the
  // threads need no lock.
  std::vector<std::vector<long>> counts(parts, std::vector<long>(ns, 0)),
      over(parts, std::vector<long>(ns, 0));
  auto work = [&](std::size_t p) {
    // Neighbouring parts share a boundary, so no event is skipped or done twice: 250001 events in
    // two parts give 0 to 125000 and 125000 to 250001, the end excluded.
    const std::size_t from = events.size() * p / parts, to = events.size() * (p + 1) / parts;
    for (std::size_t i = from; i < to; ++i) {
      std::int16_t owner = -1;
      for (std::size_t k = 0; k < ns; ++k) {
        if (!holds(rasters[k], selections[k], events[i])) continue;
        // The order of the selections decides. An event held by selections 0 and 2 gets owner 0
        // and adds one to the count of 0 and to the overlap of 2.
        if (owner < 0) {
          owner = static_cast<std::int16_t>(k);
          ++counts[p][k];
        } else {
          ++over[p][k];
        }
      }
      a.owner[i] = owner;
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t p = 1; p < parts; ++p) pool.emplace_back(work, p);
  // The calling thread does part 0 itself. The join must precede the sums below, which read what
  // the other threads wrote.
  work(0);
  for (std::thread& t : pool) t.join();
  for (std::size_t p = 0; p < parts; ++p)
    for (std::size_t k = 0; k < ns; ++k) {
      a.counts[k] += counts[p][k];
      a.overlapped[k] += over[p][k];
    }
  return a;
}

}  // namespace tofe
