// Audit regression of the channel-file read: a name that leaves a folder (an
// empty name, or the name of a subfolder) is a file that does not exist.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "disque.h"
#include "state.h"

namespace {

TEST(AuditDisque, FolderIsReportedAsMissingFile) {
  const std::string dir = erd_test::scratchDir();
  ASSERT_EQ(mkdir((dir + "SUB").c_str(), 0755), 0);
  for (const std::string name : {"", "SUB"}) {
    auto s = std::make_unique<erd::State>();
    std::ostringstream log;
    s->io.log = &log;
    s->dsk.wdir = dir;
    erd::Arr1<int, erd::kChannels> v{};
    int isuc = 7;
    erd::disque(*s, name, v, 1, isuc, 0);
    EXPECT_EQ(isuc, 0) << name;
    const std::string full = dir + name;
    const std::string expected = " FILE \n " + full + std::string(1024 - full.size(), ' ') +
                                 "\n  DOES NOT EXIST\n\n          FILE " + name +
                                 std::string(22 - name.size(), ' ') + " DOES NOT EXIST\n";
    EXPECT_EQ(log.str(), expected) << name;
  }
}

}  // namespace
