// The checks before Go that name what is missing and the folder looked in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "GoChecks.h"

// Compares the messages for a missing spectrum and for missing or unusable stopping tables word
// for word with the expected text. The table test builds a real temporary folder for each case,
// puts something or nothing under each of the two names, works out which name the message should
// give, and then calls the check on that folder.
TEST(GoChecks, MissingSpectrum) {
  EXPECT_EQ(missingSpectrumMessage(QStringLiteral("wd/O.SPE")),
            QStringLiteral("The spectrum file wd/O.SPE does not exist.\n"
                           "The conversion is not started."));
}

TEST(GoChecks, StoppingTablesInTheFolderTarvexRunsIn) {
  enum class Kind { File, Missing, Folder, Fifo };
  struct Case {
    const char* name;
    Kind a, b;
    const char* message;  // %1: the folder
  };
  const char* missing =
      "The stopping coefficient file %2 does not exist in %1, the folder Tarvex runs in.\n"
      "Copy SCOEF.95A and SCOEF.95B there.\nThe conversion is not started.";
  const char* notFile =
      "The stopping coefficient file %2 in %1, the folder Tarvex runs in, is not a readable "
      "regular file.\nThe conversion is not started.";
  const Case cases[] = {
      {"both there", Kind::File, Kind::File, ""},
      {"A missing", Kind::Missing, Kind::File, missing},
      {"B missing", Kind::File, Kind::Missing, missing},
      {"both missing: A named", Kind::Missing, Kind::Missing, missing},
      {"A a folder", Kind::Folder, Kind::File, notFile},
      {"B a FIFO", Kind::File, Kind::Fifo, notFile},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, removed at the end of the pass, so no table left by one case
    // can satisfy the next.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString names[] = {QStringLiteral("SCOEF.95A"), QStringLiteral("SCOEF.95B")};
    const Kind kinds[] = {c.a, c.b};
    QString named;
    for (int i = 0; i < 2; ++i) {
      const QString path = QDir(dir.path()).filePath(names[i]);
      switch (kinds[i]) {
        // The braces matter: leaving them destroys the file object, which flushes and closes the
        // table before the check looks at it.
        case Kind::File: {
          QFile f(path);
          ASSERT_TRUE(f.open(QIODevice::WriteOnly));
          f.write("table\n");
          break;
        }
        case Kind::Missing:
          break;
        case Kind::Folder:
          ASSERT_TRUE(QDir(dir.path()).mkdir(names[i]));
          break;
        case Kind::Fifo:
          // Opening a FIFO for reading waits for a writer, and there is none here, so a check that
          // simply opened the table would hang this case.
          ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
          break;
      }
      // Keeps only the first name that is not a regular file. With both missing, SCOEF.95A is
      // expected and SCOEF.95B goes unmentioned.
      if (kinds[i] != Kind::File && named.isEmpty()) named = names[i];
    }
    const QString expected = named.isEmpty() ? QString()
                                             : QString::fromLatin1(c.message).arg(
                                                   QDir::toNativeSeparators(dir.path()), named);
    EXPECT_EQ(stoppingTablesMessage(dir.path()), expected) << c.name;
  }
}
