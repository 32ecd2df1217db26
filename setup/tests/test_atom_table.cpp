/*
 * Exercises the atom table at three levels: parsing text held in memory, looking up entries by
 * number and symbol, and reading files from disk. The parsing tests fix what remains after a
 * failure as well as what a good text yields. Tests that read files install a RecordingPrompt
 * first, so a failed read is recorded and can be checked rather than opening a modal box.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "AtomTable.h"
#include "MassList.h"
#include "Prompt.h"
#include "deckrules.h"
#include "model_fixtures.h"

namespace {

// Each record is symbol, atomic number, mass 1 and no isotopes: records(2) gives "E0 0 1 0 ;" and
// "E1 1 1 0 ;", one to a line.
QByteArray records(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i)
    text += "E" + QByteArray::number(i) + " " + QByteArray::number(i) + " 1 0 ;\n";
  return text;
}

TEST(AtomTableParse, RecordsSpanLinesShareLinesAndGetExtraEntries) {
  AtomTable t;
  ASSERT_EQ(
      t.parse(
          "-- 0 0 0 ;\nH 1 1.008 2 1.0078\n 2.014 ; He 2 4.0026 0 ; Li 3 6.94 1 7.016;\n\n  \n"),
      AtomTable::ReadResult::Ok);
  // 4 records + Qa ... Qp; blank lines at the end give no empty entry.
  ASSERT_EQ(t.entryCount(), 4 + 16);
  EXPECT_EQ(t.entry(1).symbol, "H");
  EXPECT_EQ(t.entry(1).isotopes, (QList<double>{1.0078, 2.014}));
  EXPECT_TRUE(t.entry(2).isotopes.isEmpty());
  EXPECT_DOUBLE_EQ(t.entry(3).isotopes.value(0), 7.016);  // "7.016;" is a number, then ";"
  for (int k = 0; k < 16; ++k) {
    const AtomEntry& e = t.entry(4 + k);
    EXPECT_EQ(e.symbol, QStringLiteral("Q") + QChar('a' + k));
    // The added entries continue the numbering: after 4 records Qa has Z 4 and Qp, with k = 15,
    // has Z 19.
    EXPECT_EQ(e.Z, 4 + k);
    EXPECT_EQ(e.mass, 0);
    EXPECT_TRUE(e.isotopes.isEmpty());
  }
}

TEST(AtomTableParse, RejectsBadRecordsKeepingTheOnesBefore) {
  struct Case {
    const char* name;
    QByteArray text;
    int keptRecords;
  };
  // Two valid records precede the bad one in the cases built on this text, which is why those
  // expect 2 kept.
  const QByteArray good = "-- 0 0 0 ;\nH 1 1.008 0 ;\n";
  const Case cases[] = {
      {"missing terminator", good + "He 2 4 1 4.0 He", 2},
      {"terminator at end of file missing", good + "He 2 4 1 4.0", 2},
      {"too few isotope masses", good + "He 2 4 3 3.0 4.0 ;", 2},
      {"negative isotope count", good + "He 2 4 -1 ;", 2},
      {"malformed atomic number", good + "He two 4 0 ;", 2},
      {"malformed mass", good + "He 2 x 0 ;", 2},
      {"symbol of 100 characters", good + QByteArray(100, 'A') + " 2 4 0 ;", 2},
      {"95 records", records(95), 94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AtomTable t;
    EXPECT_EQ(t.parse(c.text), AtomTable::ReadResult::ReadError);
    EXPECT_EQ(t.entryCount(), c.keptRecords);  // no extra entries after a failure
  }
  AtomTable limits;
  EXPECT_EQ(limits.parse(records(94)), AtomTable::ReadResult::Ok);
  // 94 records is the most accepted, and the 16 added entries make 110. One record more fails and
  // keeps 94 without additions.
  EXPECT_EQ(limits.entryCount(), 110);
  // Together with the 100-character case above, this pins the longest accepted symbol at 99
  // characters.
  AtomTable longSymbol;
  EXPECT_EQ(longSymbol.parse(good + QByteArray(99, 'A') + " 2 4 0 ;"), AtomTable::ReadResult::Ok);
}

TEST(AtomTableParse, ArbitraryBytesNeverCrash) {
  // Every prefix of a valid file, and some noise, parse without reading out of bounds.
  const QByteArray text = fixtures::smallAtomsText();
  for (int n = 0; n <= text.size(); ++n) {
    AtomTable t;
    t.parse(text.left(n));
    EXPECT_LE(t.entryCount(), AtomTable::kSlots);
  }
  AtomTable t;
  // The length is passed because the text contains a zero byte, where a constructor without a
  // length would stop. The numbers try a mass beyond the range of double and an isotope count with
  // no masses behind it.
  t.parse(QByteArray("X 1 1e999999 0 ;\x00\xff;;; 2147483647 1 2147483647 ;", 48));
  EXPECT_LE(t.entryCount(), AtomTable::kSlots);
}

TEST(AtomTableLookup, ByZAndBySymbol) {
  const AtomTable t = fixtures::smallAtoms();
  ASSERT_EQ(t.entryCount(), 18 + 16);
  EXPECT_EQ(t.entryByZ(14).symbol, "Si");
  // Valid numbers end at entryCount() - 1, here 33, so 34 is the first one past the end and must
  // give entry 0.
  for (int z : {0, -5, t.entryCount(), 1000}) EXPECT_EQ(t.entryByZ(z).symbol, "--") << z;

  AtomTable withCopper;
  QByteArray text = fixtures::smallAtomsText();
  // Extends the table to copper so that C and Cu are both present: "CU" must find Cu, while the
  // padded "CX" must find C.
  for (int z = 18; z <= 29; ++z)
    text += (z == 29 ? QByteArray("Cu") : "E" + QByteArray::number(z)) + " " +
            QByteArray::number(z) + " 63.5 0 ;\n";
  ASSERT_EQ(withCopper.parse(text), AtomTable::ReadResult::Ok);
  const struct {
    const char* symbol;
    const char* expected;
  } cases[] = {{"CU", "Cu"}, {"cu", "Cu"}, {"CX", "C"},  {"HX", "H"}, {"SI", "Si"},
               {"Si", "Si"}, {"qA", "Qa"}, {"ZZ", "--"}, {"", "--"},  {"--", "--"}};
  for (const auto& c : cases)
    EXPECT_EQ(withCopper.entryBySymbol(c.symbol).symbol, c.expected) << c.symbol;

  // An empty table has no entry 0 to fall back on, so lookups must return a default AtomEntry.
  const AtomTable empty;
  EXPECT_EQ(empty.entryByZ(1), AtomEntry());
  EXPECT_EQ(empty.entryBySymbol("H"), AtomEntry());
}

TEST(AtomTableRead, MessagesGoThroughThePrompt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingPrompt fake;
  // Declared after fake, so it is destroyed first and uninstalls the prompt while fake still
  // exists.
  ScopedPrompt use(&fake);

  AtomTable missing;
  EXPECT_FALSE(missing.readAtoms(dir.filePath("ombrel.ion")));
  EXPECT_EQ(missing.entryCount(), 0);

  // Found without regard to case; a bad record gives the reading message.
  ASSERT_TRUE(fixtures::writeFile(dir.filePath("OMBREL.ION"), "-- 0 0 0 ;\nH 1 1 0 ;\nHe 2 4 0\n"));
  // The third record has no ";", so the two before it are kept.
  AtomTable bad;
  EXPECT_FALSE(bad.readAtoms(dir.filePath("ombrel.ion")));
  EXPECT_EQ(bad.entryCount(), 2);

  ASSERT_EQ(fake.calls.size(), 2);
  for (const auto& c : fake.calls) {
    EXPECT_EQ(c.kind, RecordingPrompt::Kind::Warning);
    EXPECT_EQ(c.caption, "OmbrelToF");
  }
  // The messages give the file name in upper case, although the path asked for was lower case.
  EXPECT_EQ(fake.messages(), (QStringList{"Error opening Atoms description file OMBREL.ION",
                                          "Error reading Atoms description file OMBREL.ION"}));
}

// The atoms file shipped with the application.
TEST(AtomsDataFile, HoldsElementsOneTo92InOrder) {
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  AtomTable t;
  ASSERT_TRUE(t.readAtoms(QStringLiteral(OMBREL_SOURCE_DIR "/setup/data/ombrel.ion")));
  EXPECT_TRUE(fake.calls.isEmpty());
  // Entry 0 and 92 elements make 93 records, so the first added entry has index 93.
  ASSERT_EQ(t.entryCount(), 109);  // 93 records + Qa ... Qp
  EXPECT_EQ(t.entry(93).symbol, "Qa");
  EXPECT_EQ(t.entry(93).Z, 93);
  EXPECT_EQ(t.entry(108).symbol, "Qp");
  // Deck symbols are upper case, with one-letter symbols padded by X. The list starts at hydrogen,
  // so element z is found at index z - 1.
  const char* engineSymbols =
      "HX HE LI BE BX CX NX OX FX NE NA MG AL SI PX SX CL AR KX CA SC TI VX CR MN FE CO NI CU ZN "
      "GA GE AS SE BR KR RB SR YX ZR NB MO TC RU RH PD AG CD IN SN SB TE IX XE CS BA LA CE PR ND "
      "PM SM EU GD TB DY HO ER TM YB LU HF TA WX RE OS IR PT AU HG TL PB BI PO AT RN FR RA AC TH "
      "PA UX";
  const QStringList expected = QString(engineSymbols).split(' ');
  for (int z = 1; z <= 92; ++z) {
    const AtomEntry e = t.entryByZ(z);
    SCOPED_TRACE(e.symbol.toStdString());
    EXPECT_EQ(e.Z, z);
    EXPECT_EQ(QString::fromStdString(erd::deckSymbol(e.symbol.toStdString())), expected[z - 1]);
    ASSERT_FALSE(e.isotopes.isEmpty());
    // Strictly rising masses make first() and last() the lightest and heaviest isotope, which the
    // two bounds below rely on. Their 1e-9 absorbs rounding where the mass equals an isotope's.
    for (int k = 1; k < e.isotopes.size(); ++k) EXPECT_LT(e.isotopes[k - 1], e.isotopes[k]);
    EXPECT_GE(e.mass, e.isotopes.first() - 1e-9);
    EXPECT_LE(e.mass, e.isotopes.last() + 1e-9);
  }
  EXPECT_NEAR(t.entryByZ(14).mass, 28.0855, 1e-3);
  // The element's own mass, 28.0855, is expected in ascending place among the three isotopes, not
  // at the front.
  EXPECT_EQ(massListFor(t.entryByZ(14)).items,
            (QStringList{"27.9769", "28.0855", "28.9765", "29.9738"}));
}

}  // namespace
