/*
 * Checks that resolveFileCase maps a path to the existing entry whose last part differs from it
 * only in case, using real files in a temporary folder. The lookup through the process-wide
 * current directory comes last and is undone at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "FileLookup.h"
#include "model_fixtures.h"

namespace {

TEST(FileLookup, FindsTheFileWithoutRegardToCase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString d = dir.path() + "/";
  ASSERT_TRUE(fixtures::writeFile(d + "OMBREL.ION", "x"));
  ASSERT_TRUE(fixtures::writeFile(d + "ombrel.par", "x"));
  ASSERT_TRUE(QDir(d).mkdir("Sub"));

  EXPECT_EQ(resolveFileCase(d + "ombrel.ion"), d + "OMBREL.ION");
  EXPECT_EQ(resolveFileCase(d + "ombrel.par"), d + "ombrel.par");  // exact name first
  EXPECT_EQ(resolveFileCase(d + "Ombrel.Par"), d + "ombrel.par");
  EXPECT_EQ(resolveFileCase(d + "Ombrel.exp"), d + "Ombrel.exp");          // none: unchanged
  EXPECT_EQ(resolveFileCase(d + "sub/ombrel.ion"), d + "sub/ombrel.ion");  // folder as written
  EXPECT_EQ(resolveFileCase(d + "SUB"), d + "Sub");
  EXPECT_EQ(resolveFileCase(""), "");

  // A bare name is looked up in the current directory and comes back bare, without a folder in
  // front.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(d));
  EXPECT_EQ(resolveFileCase("ombrel.ion"), "OMBREL.ION");
  QDir::setCurrent(previous);
}

}  // namespace
