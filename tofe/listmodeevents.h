// List-mode coincidence data of a time-of-flight–energy telescope: one event
// a line, its time-of-flight channel and its energy channel, then any further
// integer columns (ignored). Blank lines and lines starting with "#" hold no
// event. A line that does not read is refused, naming its line and item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tofe {

struct Event {
  std::int32_t tof = 0;     // time-of-flight channel
  std::int32_t energy = 0;  // energy-detector channel
};

struct EventFile {
  std::vector<Event> events;  // in the file's order
  long lines = 0;             // lines read, events or not
  std::string error;          // empty when the whole file reads
  bool ok() const { return error.empty(); }
};

// Reads `path` on up to `threads` threads (0: every core the process may use);
// the events and the first error are those of a reading line by line.
EventFile readEvents(const std::string& path, int threads = 0);

// The same for text in memory; `name` is the file named in an error.
EventFile parseEvents(const std::string& text, const std::string& name, int threads = 1);

}  // namespace tofe
