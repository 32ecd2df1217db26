// Selections (cuts) of a time-of-flight–energy histogram: polygons in the
// plane of the two channels, each naming the element (isotope) whose events
// it holds. An event belongs to the first selection that holds it.
//
// Selections file (text, the program's own):
//
//     tofe selections 1
//     # a comment
//     selection HX 1.008
//     120.5 340
//     180 340
//     150 700
//     end
//
// The first line names the format and its version. Each selection opens with
// "selection <element> <mass in u>" and lists its vertices, one a line
// "<time-of-flight channel> <energy channel>" (at least three), then "end".
// "#" starts a comment line; blank lines are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listmodeevents.h"

namespace tofe {

struct Vertex {
  double tof = 0;
  double energy = 0;
};

struct Selection {
  std::string element;  // the engine's two-character symbol ("HX", "SI")
  double mass = 0;      // u
  std::vector<Vertex> vertices;

  // Even-odd rule; a point on an edge's upper end or right of it is outside,
  // so that polygons sharing an edge share none of its points.
  bool contains(double tof, double energy) const;
  std::string name() const;  // "HX 1.008"
};

struct SelectionsRead {
  std::vector<Selection> selections;
  std::string error;  // names the line
  bool ok() const { return error.empty(); }
};

SelectionsRead parseSelections(const std::string& text, const std::string& name);
SelectionsRead readSelections(const std::string& path);
std::string formatSelections(const std::vector<Selection>& selections);

// What the selections make of a set of events.
struct Assignment {
  std::vector<std::int16_t> owner;  // per event: the index of its selection, -1 none
  std::vector<long> counts;         // per selection: the events it took
  std::vector<long> overlapped;     // per selection: events it holds that an earlier one took
};

// On up to `threads` threads (0: every usable core); the same on any number.
Assignment assignEvents(const std::vector<Event>& events, const std::vector<Selection>& selections,
                        int threads = 0);

}  // namespace tofe
