// A fresh folder of its own for each test: tests run as parallel processes,
// so files in a shared temporary folder would be overwritten under them.
#pragma once

#include <cstdlib>
#include <string>

namespace erd_test {

inline std::string scratchDir() {
  char tmpl[] = "/tmp/erd_test_XXXXXX";
  const char* made = mkdtemp(tmpl);
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

}  // namespace erd_test
