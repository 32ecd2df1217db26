// Case-blind lookup of the files a deck names.
#include "filecase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace erd {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

std::string resolveFileCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || fs::exists(path, ec)) return path;
  const fs::path p(path);
  const std::string name = p.filename().string();
  if (name.empty()) return path;
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  // Of several spellings the first in byte order, so that the choice does not
  // depend on the order in which the folder lists its entries.
  std::string best;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (sameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  if (best.empty()) return path;
  return p.has_parent_path() ? (p.parent_path() / best).string() : best;
}

bool isOtherThanRegularFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(st)) return false;
  return !std::filesystem::is_regular_file(st);
}

}  // namespace erd
