// First start: the installed ombrel.ion and ombrel.par put into the current
// directory where they are missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DefaultFiles.h"

namespace {

// ASSERT returns only from this helper, not from the test that called it: a file that does not
// open is reported as a failure, and the test goes on.
void writeFile(const QString& name, const QByteArray& bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The marker keeps a missing file apart from an empty one.
QByteArray readFile(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(DefaultFiles, CopiesWhatIsMissingAndKeepsWhatIsThere) {
  QTemporaryDir app, work;
  ASSERT_TRUE(app.isValid() && work.isValid());
  const QDir a(app.path()), w(work.path());
  writeFile(a.filePath("ombrel.ion"), "atoms\n");
  writeFile(a.filePath("ombrel.par"), "params\n");
  QFile::setPermissions(a.filePath("ombrel.par"), QFileDevice::ReadOwner);  // installed read-only

  EXPECT_EQ(installDefaultFiles(app.path(), work.path()),
            QStringList({"ombrel.ion", "ombrel.par"}));
  EXPECT_EQ(readFile(w.filePath("ombrel.ion")), QByteArray("atoms\n"));
  EXPECT_EQ(readFile(w.filePath("ombrel.par")), QByteArray("params\n"));
  // QFile::copy carries the permissions over, so a plain copy of the read-only ombrel.par would be
  // read-only too; the owner's write permission has to be added for the user to edit the table.
  EXPECT_TRUE(QFile::permissions(w.filePath("ombrel.par")) & QFileDevice::WriteOwner);

  // A second start changes nothing: the user's table stays.
  writeFile(w.filePath("ombrel.par"), "mine\n");
  EXPECT_TRUE(installDefaultFiles(app.path(), work.path()).isEmpty());
  EXPECT_EQ(readFile(w.filePath("ombrel.par")), QByteArray("mine\n"));
}

TEST(DefaultFiles, NameInAnotherCaseCountsAsPresent) {
  QTemporaryDir app, work;
  const QDir a(app.path()), w(work.path());
  writeFile(a.filePath("ombrel.ion"), "atoms\n");
  writeFile(a.filePath("ombrel.par"), "params\n");
  writeFile(w.filePath("OMBREL.PAR"), "old table\n");
  // Only the atoms file is reported, since OMBREL.PAR stands for ombrel.par. A copy beside it
  // would leave two tables whose names differ only in case.
  EXPECT_EQ(installDefaultFiles(app.path(), work.path()), QStringList({"ombrel.ion"}));
  EXPECT_FALSE(QFile::exists(w.filePath("ombrel.par")));
}

TEST(DefaultFiles, LooksInShareBesideTheProgram) {
  QTemporaryDir root, work;
  const QDir r(root.path());
  ASSERT_TRUE(r.mkpath("bin") && r.mkpath("share/ombrel"));
  writeFile(r.filePath("share/ombrel/ombrel.ion"), "shared atoms\n");
  // The program directory passed in is bin, and the file lies in ../share/ombrel from there. No
  // ombrel.par is installed, so the list names only what was copied.
  EXPECT_EQ(installDefaultFiles(r.filePath("bin"), work.path()), QStringList({"ombrel.ion"}));
  EXPECT_EQ(readFile(QDir(work.path()).filePath("ombrel.ion")), QByteArray("shared atoms\n"));
  // Nothing installed at all: nothing copied, nothing fails.
  QTemporaryDir empty, work2;
  EXPECT_TRUE(installDefaultFiles(empty.path(), work2.path()).isEmpty());
}

}  // namespace
