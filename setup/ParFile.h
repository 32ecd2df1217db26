// The parameter table ombrel.par: the setup dialog's memory of the last values
// used for each element (paramsByZ[1 ... 109]). A header line, then one row per
// Z = 1 ... 109:
//   Z angle ratio absorber thickness slope zero Arho detec file
// absorber, detec and file upper-cased (no "X" appended to the absorber), empty
// texts written as ''; the file is the rest of the row, written plain (blanks
// included) unless the row could not tell it (empty, blanks at an end, a name in
// quotes: then quoted). The mass is not stored: reading gives each record the
// natural mass of the atoms table.
#pragma once

#include <QString>

#include "AtomTable.h"
#include "ExperimentModel.h"

extern const QString kParHeader;  // "Z angle ratio absorber thickness slope zero Arho detec file"
extern const QString kParOpenError;   // "Error opening parameter file OMBREL.PAR"
extern const QString kParWriteError;  // "Error writing parameter file OMBREL.PAR"

QString parText(const ExperimentModel& model);

// Writes parText under exactly that name (a file whose name differs only in
// case is left alone; the reader prefers the exact name).
// False when the file cannot be created; no message.
bool writeParFile(const QString& fileName, const ExperimentModel& model);

// Reads the table into paramsByZ[1 ... 109]: row i (after the header) fills slot
// i, its element being atoms entry Z of the row (natural mass). A truncated or
// malformed table fills the rows read completely; the others stay as they were.
// When the file cannot be opened: warning through prompt() (caption "Ombrel",
// kParOpenError) and false; paramsByZ unchanged.
bool readParFile(const AtomTable& atoms, ExperimentModel& model,
                 const QString& fileName = QStringLiteral("ombrel.par"));
void readParText(const QString& contents, const AtomTable& atoms, ExperimentModel& model);
