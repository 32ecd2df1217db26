// File names written for a case-blind file system: a deck names SI.SPE while
// the spectrum on disk is si.spe. Where a file does not exist with the exact
// name, the one in the same folder whose name differs only in letter case is
// used instead.
#pragma once

#include <string>

namespace erd {

// `path` itself when it exists (or when its folder cannot be listed);
// otherwise the entry of its folder whose name equals the last path component
// ignoring ASCII letter case (the first in byte order when several do);
// otherwise `path` unchanged.
std::string resolveFileCase(const std::string& path);

// True when `path` names something that exists but is no regular file (a
// FIFO, a device, a socket, a folder), following symbolic links. Such a file
// is refused before it is opened: its reading, or even its opening, may never
// end. False for a regular file and for a path that does not exist.
bool isOtherThanRegularFile(const std::string& path);

}  // namespace erd
