// Deck scanning of the run sequence and the engine's profile file names.
#include <gtest/gtest.h>

#include "DeckScan.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The deck of the parameter-file example, with the working directory wd/.
const char* const kDeck =
    "wd/\n"
    "run12.log\n"
    "SiO2 on Si\n"
    "CL 35 17 15 30 1 10 5.2 1\n"
    "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n"
    "3\n"
    "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
    "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n"
    "3 XXXXX   0   0\n";

TEST(DeckScan, ReadsDirectoryLogElementsAndMode) {
  const DeckScan d = scanDeckText(QString::fromLatin1(kDeck));
  ASSERT_EQ(d.status, DeckScan::Status::Ok);
  EXPECT_EQ(d.workingDir, QStringLiteral("wd/"));
  EXPECT_EQ(d.logName, QStringLiteral("run12.log"));
  EXPECT_EQ(d.elementCount, 3);
  // An ASSERT, since the indexing below needs three elements.
  ASSERT_EQ(d.elements.size(), 3);
  EXPECT_EQ(d.elements[0].label, QStringLiteral("HX"));
  EXPECT_EQ(d.elements[0].spectrumFile, QStringLiteral("H.SPE"));
  EXPECT_EQ(d.elements[1].label, QStringLiteral("OX"));
  EXPECT_EQ(d.elements[1].spectrumFile, QStringLiteral("O.SPE"));
  EXPECT_EQ(d.elements[2].label, QStringLiteral("SI"));
  EXPECT_EQ(d.elements[2].spectrumFile, QStringLiteral("SI.SPE"));
  EXPECT_EQ(d.mode, 3);
  // Calibration items and the depth unit, for the calibration view and the titles.
  EXPECT_EQ(d.elements[1].slope, 7.5);
  EXPECT_EQ(d.elements[1].zero, 120.0);
}

TEST(DeckScan, DepthUnitAndCalibrationItems) {
  QString deck = QString::fromLatin1(kDeck);
  // Scanned before the deck is altered, as the reference for the comparison below.
  const DeckScan ug = scanDeckText(deck);
  // Both spellings of an exponent are tried: 7.5D0, the Fortran double precision form, is 7.5, and
  // -1.25E+02 is -125.
  deck.replace(QStringLiteral("OX 16 8 45 1 AL 0 7.5 120"),
               QStringLiteral("OX 16 8 45 1 AL 0 7.5D0 -1.25E+02"));
  const QStringList lines = deck.split(QLatin1Char('\n'));
  QStringList beam = lines[3].split(QLatin1Char(' '));
  // Item 9 of the beam record, index 8 here, selects the depth unit. The test flips whatever the
  // deck holds and asks only that the result differs, so it does not depend on the deck's own
  // choice.
  const bool atomsFirst = beam.value(8) == QLatin1String("1");
  beam[8] = atomsFirst ? QStringLiteral("0") : QStringLiteral("1");
  QStringList changed = lines;
  changed[3] = beam.join(QLatin1Char(' '));
  const DeckScan other = scanDeckText(changed.join(QLatin1Char('\n')));
  ASSERT_EQ(other.status, DeckScan::Status::Ok);
  EXPECT_NE(ug.atomUnits, other.atomUnits);
  EXPECT_EQ(other.elements[1].slope, 7.5);
  EXPECT_EQ(other.elements[1].zero, -125.0);
}

TEST(DeckScan, PipeIsNotRead) {
  // A named pipe would block the window that reads it.
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("Ombrel.exp"));
  // Opening a pipe for reading normally waits for a writer, and none comes here. A scan that tried
  // it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_EQ(scanDeckFile(fifo).status, DeckScan::Status::CannotOpen);
}

TEST(DeckScan, DirectoryLineGetsOneTrailingSlash) {
  struct Case {
    const char* line;
    const char* dir;
  };
  const Case cases[] = {
      {"/data/run12/", "/data/run12/"},
      {"/data/run12", "/data/run12/"},
      {"/data/run12/   ", "/data/run12/"},  // trailing blanks dropped, as the engine does
      {"", ""},                             // empty: the current directory, not the root
  };
  for (const Case& c : cases) {
    // Only the first line of the deck is exchanged; section from index 1 keeps the rest with its
    // line ends.
    const QString text = QString::fromLatin1(c.line) + QLatin1Char('\n') +
                         QString::fromLatin1(kDeck).section(QLatin1Char('\n'), 1);
    const DeckScan d = scanDeckText(text);
    ASSERT_EQ(d.status, DeckScan::Status::Ok) << c.line;
    EXPECT_EQ(d.workingDir, QString::fromLatin1(c.dir)) << c.line;
  }
}

// A record ends when its items are complete, not at the line end, and the next one starts on a new
// line. The beam record needs nine items, four from its first line and five from the second, so
// the word extra is dropped. The first element lacks two items at its line end and takes them from
// the next line.
TEST(DeckScan, FreeFormatRecordsAsTheEngineReadsThem) {
  // Records split over lines, commas, a quoted name with a blank, extra
  // items, CRLF line ends, and matrix records after mode -1.
  const char* text =
      "wd/\r\n"
      "x.log\r\n"
      "sample\r\n"
      "CL 35 17 15\r\n"
      "  30 1 10 5.2 1 extra\r\n"
      "SI,28.086,14,45,1,AL,0,7.5,120,0.1,ERD,100,200,SI.SPE\r\n"
      "  2  \r\n"
      "HX 1 1 45 1 AL 0 7.5 120 0.1\r\n"
      "   ERD 'my h.spe' ignored items\r\n"
      "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD \"it\"\"s.dat\"\r\n"
      "-1 MATRIX 1 0\r\n"
      "1OX.PRO 16 1 2 3\r\n";
  const DeckScan d = scanDeckText(QString::fromLatin1(text));
  ASSERT_EQ(d.status, DeckScan::Status::Ok) << d.error.toStdString();
  EXPECT_EQ(d.logName, QStringLiteral("x.log"));
  EXPECT_EQ(d.sampleDescription, QStringLiteral("sample"));  // without the carriage return
  ASSERT_EQ(d.elements.size(), 2);
  EXPECT_EQ(d.elements[0].spectrumFile, QStringLiteral("my h.spe"));
  // Inside quotes a doubled quote stands for one.
  EXPECT_EQ(d.elements[1].spectrumFile, QStringLiteral("it\"s.dat"));
  EXPECT_EQ(d.mode, -1);
  EXPECT_EQ(d.elements[0].slope, 7.5);
  // A slash ends a record: the items after it stay empty, and the engine
  // runs the deck as it stands.
  const DeckScan slash = scanDeckText(
      QString::fromLatin1(kDeck).replace(QStringLiteral("ERD O.SPE"), QStringLiteral("/")));
  ASSERT_EQ(slash.status, DeckScan::Status::Ok) << slash.error.toStdString();
  ASSERT_EQ(slash.elements.size(), 3);
  EXPECT_EQ(slash.elements[1].spectrumFile, QString());
  EXPECT_EQ(slash.elements[2].spectrumFile, QStringLiteral("SI.SPE"));
}

// What the engine cannot read: its diagnostic, word for word; what was
// read before the item that failed is kept.
TEST(DeckScan, MalformedDecksGiveTheEnginesDiagnostic) {
  const QString deck = QString::fromLatin1(kDeck);
  struct Case {
    const char* name;
    QString text;
    const char* error;
  };
  // Some cases are used again by index after the loop: 0, 5 and 6. A new case belongs at the end,
  // or those indices have to be adapted. The first two cut the deck after eight and nine lines.
  // The search for a 3 between line feeds finds only the element count, since the mode line goes
  // on after its 3; 3.0 is refused although its value is whole.
  const Case cases[] = {
      {"ends before the third element", deck.section(QLatin1Char('\n'), 0, 7) + QLatin1Char('\n'),
       "tarvex: input deck record 7 (detected element 3), item 1 (recdet): the deck ends before "
       "this item"},
      {"ends before the mode", deck.section(QLatin1Char('\n'), 0, 8) + QLatin1Char('\n'),
       "tarvex: input deck record 8 (analysis mode), item 1 (nit): the deck ends before this item"},
      {"element count not an integer",
       QString(deck).replace(QStringLiteral("\n3\n"), QStringLiteral("\n3.0\n")),
       "tarvex: input deck record 6 (number of detected elements), item 1 (nele): malformed item "
       "at line 6, an integer is expected"},
      {"mode not an integer",
       QString(deck).replace(QStringLiteral("3 XXXXX"), QStringLiteral("x XXXXX")),
       "tarvex: input deck record 8 (analysis mode), item 1 (nit): malformed item at line 10, an "
       "integer is expected"},
      {"calibration slope not a number",
       QString(deck).replace(QStringLiteral("OX 16 8 45 1 AL 0 7.5"),
                             QStringLiteral("OX 16 8 45 1 AL 0 7.5.1")),
       "tarvex: input deck record 7 (detected element 2), item 8 (slope): malformed item at line "
       "8, a real number is expected"},
      {"only two lines", QStringLiteral("wd/\nlog\n"),
       "tarvex: input deck record 3 (sample description): the deck ends before this record"},
      {"a line beyond the engine's cap",
       QString(deck).replace(QStringLiteral("SiO2 on Si"), QString(5000, QLatin1Char('s'))),
       "tarvex: input deck record 3 (sample description): line 3 is longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    const DeckScan d = scanDeckText(c.text);
    EXPECT_EQ(d.status, DeckScan::Status::Malformed) << c.name;
    EXPECT_EQ(d.error, QString::fromLatin1(c.error)) << c.name;
  }
  const DeckScan cut = scanDeckText(cases[0].text);
  // Hydrogen and oxygen were complete before the deck ended, so they stay, while elementsRead
  // needs the full number announced.
  EXPECT_EQ(cut.elements.size(), 2);
  EXPECT_EQ(cut.logName, QStringLiteral("run12.log"));
  // The beam record is record 4, so the depth unit is known even though the elements are not
  // complete.
  EXPECT_TRUE(cut.unitRead && cut.atomUnits);
  EXPECT_FALSE(cut.elementsRead);
  // A mode record without its matrix name: the elements are all there.
  const DeckScan noName = scanDeckText(deck.section(QLatin1Char('\n'), 0, 8) + "\n3\n");
  EXPECT_EQ(noName.status, DeckScan::Status::Malformed);
  EXPECT_TRUE(noName.elementsRead);
  // The overlong line is record 3, before the beam record, so the scan stops with the unit
  // unknown.
  EXPECT_FALSE(scanDeckText(cases[6].text).unitRead);
  const DeckScan oneLine = scanDeckText(QStringLiteral("wd/\n"));
  EXPECT_FALSE(oneLine.logNameRead);
  EXPECT_TRUE(scanDeckText(cases[5].text).logNameRead);
  EXPECT_EQ(scanDeckFile(QStringLiteral("/nonexistent/Ombrel.exp")).status,
            DeckScan::Status::CannotOpen);
}

// What the engine reads but will not run: the lines it would log, and the
// records read up to the one it stops at.
TEST(DeckScan, DecksTheEngineRejects) {
  const QString deck = QString::fromLatin1(kDeck);
  struct Case {
    const char* name;
    QString text;
    const char* error;
    int elements;
  };
  // The count shows where the scan stopped. The mode comes after the elements, so ten iterations
  // leave all three. The zero ratio is item 5 of the oxygen record, and the element at fault is
  // itself kept, which gives 2.
  const Case cases[] = {
      {"ten iterations",
       QString(deck).replace(QStringLiteral("3 XXXXX"), QStringLiteral("10 XXXXX")),
       " MODE NIT= 10: AT MOST 9 ITERATIONS\n DECK REJECTED\n", 3},
      {"no element",
       QStringLiteral("wd/\nl\ns\nCL 35 17 15 30 1 10 5.2 1\n"
                      "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 1 2 SI.SPE\n0\n0 XXXXX 0 0\n"),
       " NUMBER OF DETECTED ELEMENTS NELE= 0 IS OUTSIDE 1 TO 30\n DECK REJECTED\n", 0},
      {"a detection ratio of zero",
       QString(deck).replace(QStringLiteral("OX 16 8 45 1 AL"), QStringLiteral("OX 16 8 45 0 AL")),
       " RATIO= 0. IN DECK RECORD 7 (detected element 2) IS NOT POSITIVE\n DECK REJECTED\n", 2},
  };
  for (const Case& c : cases) {
    const DeckScan d = scanDeckText(c.text);
    EXPECT_EQ(d.status, DeckScan::Status::Rejected) << c.name;
    EXPECT_EQ(d.error, QString::fromLatin1(c.error)) << c.name;
    EXPECT_EQ(d.elements.size(), c.elements) << c.name;
    EXPECT_TRUE(d.unitRead && d.atomUnits) << c.name;
  }
}

TEST(DeckScan, RefusalInTheEnginesWords) {
  const QString deck = QString::fromLatin1(kDeck);
  // replace works in place, so the test alters a copy and leaves deck whole for the checks below.
  // The engine's lines are indented by one more blank. A rejected deck also gets a paragraph that
  // leads from the engine's item to the page where the user can change it; the unreadable deck
  // below gets none.
  EXPECT_EQ(deckRefusal(scanDeckText(QString(deck).replace(QStringLiteral("3 XXXXX"),
                                                           QStringLiteral("10 XXXXX"))),
                        QStringLiteral("Ombrel.exp")),
            QStringLiteral("Tarvex rejects the input deck Ombrel.exp:\n"
                           "  MODE NIT= 10: AT MOST 9 ITERATIONS\n"
                           "  DECK REJECTED\n"
                           "In the experimental parameters:\n"
                           "  \"NIT= 10\" is the iterations on the Beam/Conversion page\n"
                           "The conversion is not started."));
  EXPECT_EQ(deckRefusal(scanDeckText(QStringLiteral("wd/\nlog\n")), QStringLiteral("Ombrel.exp")),
            QStringLiteral("Tarvex cannot read the input deck Ombrel.exp:\n"
                           "  tarvex: input deck record 3 (sample description): the deck ends "
                           "before this record\n"
                           "The conversion is not started."));
  // An empty text stands for no refusal. An accepted deck gives it, and so does a DeckScan that
  // nothing was read into.
  EXPECT_EQ(deckRefusal(scanDeckText(deck), QStringLiteral("Ombrel.exp")), QString());
  EXPECT_EQ(deckRefusal(DeckScan(), QStringLiteral("Ombrel.exp")), QString());
}

TEST(DeckScan, FinalProfilePrefixPerMode) {
  // Modes 0 to 9 use their own digit, and the three negative modes a letter. 10 and -4 lie just
  // outside and give an empty prefix.
  const std::pair<int, const char*> cases[] = {{0, "0"},  {1, "1"},  {3, "3"}, {9, "9"}, {-1, "P"},
                                               {-2, "C"}, {-3, "S"}, {10, ""}, {-4, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(finalProfilePrefix(c.first), QString::fromLatin1(c.second)) << c.first;
}

TEST(DeckScan, ProfileFileNameDropsLastFourCharacters) {
  struct Case {
    const char* prefix;
    const char* spectrum;
    const char* profile;
  };
  // The name is the prefix, the spectrum name without four characters, and .PRO. oxygen has no
  // extension and still loses four letters, leaving ox. abc is shorter than four, so nothing of it
  // remains and the name is 5.PRO.
  const Case cases[] = {
      {"3", "si.spe", "3si.PRO"},
      {"0", "SI.SPE", "0SI.PRO"},
      {"P", "spectrum.dat", "Pspectrum.PRO"},
      {"2", "h.spec", "2h..PRO"},  // the last four characters, not the extension
      {"1", "oxygen", "1ox.PRO"},
      {"5", "abc", "5.PRO"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(profileFileName(QString::fromLatin1(c.prefix), QString::fromLatin1(c.spectrum)),
              QString::fromLatin1(c.profile))
        << c.spectrum;
}

}  // namespace
