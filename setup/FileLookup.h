// File names are matched without regard to letter case when the exact name is
// missing, as the files written on case-blind systems ("OMBREL.PAR",
// "ombrel.ION") are still found.
#pragma once

#include <QString>

// path itself when a file or directory of that exact name exists; otherwise the
// first entry (in name order) of path's folder whose name equals path's last
// component without regard to case; otherwise path unchanged. Only the last
// component is matched loosely; the folder must exist as written. A path
// without a folder part looks in the current directory and returns a bare name.
QString resolveFileCase(const QString& path);
