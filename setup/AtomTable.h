// The atoms table: the records of the atoms description file ombrel.ion plus 16
// extra entries "Qa" ... "Qp", at most 110 entries. Entry 0 (the file's first
// record) stands for no element; every failed lookup answers with it.
//
// File format: a stream of whitespace-separated items (line ends count as
// blanks), one record after another:
//     symbol Z mass n isotope_1 ... isotope_n ;
// e.g. "Si 14 28.0855 3 27.977 28.976 29.974 ;". A record may span lines and
// several may share a line. Record i must carry Z = i (lookups by atomic
// number use the index).
//
// readAtoms() shows its failures through prompt() with the caption "OmbrelToF":
// "Error opening Atoms description file OMBREL.ION" when the file cannot be
// opened (table empty), "Error reading Atoms description file OMBREL.ION" when a
// record is not ended by ";", has a malformed item, a negative isotope count, a
// symbol longer than 99 characters, or the file holds more than 94 records (the
// records before the bad one stay; no extra entries are added).
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "AtomEntry.h"

class AtomTable {
 public:
  static constexpr int kSlots = 110;                              // table size
  static constexpr int kExtraEntries = 16;                        // Qa ... Qp
  static constexpr int kMaxFileRecords = kSlots - kExtraEntries;  // 94
  static constexpr int kMaxSymbolLength = 99;

  enum class ReadResult { Ok, OpenError, ReadError };

  AtomTable() = default;  // empty: entryCount() 0, every lookup an empty entry

  // Reads the atoms file (default: ombrel.ion in the current directory, found
  // without regard to case) into an empty table; messages as above. Returns
  // true on success. Call once per table.
  bool readAtoms(const QString& fileName = QStringLiteral("ombrel.ion"));

  // The same without any message, from file contents; for readers and tests.
  ReadResult parse(const QByteArray& contents);

  int entryCount() const { return count_; }  // entries in use, extra ones included
  // Entry i for 0 <= i < entryCount(), else an empty entry.
  const AtomEntry& entry(int i) const;

  // Entry z when 1 <= z < entryCount(); otherwise entry 0.
  AtomEntry entryByZ(int z) const;
  // Without regard to case: the first entry 1 ... entryCount()-1 whose symbol
  // equals symbol; else the first whose symbol is one letter equal to symbol's
  // first character (accepts the deck's "HX", "CX"); else entry 0.
  AtomEntry entryBySymbol(const QString& symbol) const;

  // While one of these exists, each failure to read the atoms file is shown
  // once however often the file is read (a dialog reads it for every page).
  class OneMessageEach {
   public:
    OneMessageEach();
    ~OneMessageEach();
    OneMessageEach(const OneMessageEach&) = delete;
    OneMessageEach& operator=(const OneMessageEach&) = delete;
  };

  // The message texts (caption kCaption).
  static const QString kCaption;
  static const QString kOpenError;
  static const QString kReadError;

 private:
  std::array<AtomEntry, kSlots> entries_{};
  int count_ = 0;
  void appendExtraEntries();
};
