// The input deck's records and their limits.
#include "deck.h"

#include "deckvalues.h"

namespace erd {

namespace {

using St = FreeReader::Status;

// The cap a deck read met: an overlong line or a deck beyond its size (an
// endless stream on the standard input).
std::string tooLong(const FreeReader& rd) {
  // The same TooLong status is returned for a line and for the whole deck; limitMet decides which
  // message fits.
  if (rd.limitMet() == FreeReader::Limit::Input)
    return "the deck is longer than " + std::to_string(rd.maxBytes()) + " characters";
  return "line " + std::to_string(rd.lineNumber()) + " is longer than " +
         std::to_string(kMaxLineLength) + " characters";
}

// Reads the items of one free-format record in order and remembers the first
// failure with the record and item it happened in.
class RecordReader {
 public:
  RecordReader(FreeReader& rd, std::string record) : rd_(rd), record_(std::move(record)) {
    // Has to come before the first item of the record. Creating the reader is thus what moves the
    // shared FreeReader on to a new record, so two must not be used in turn on the same deck
    // record.
    rd_.beginRecord();
  }

  void integer(int& v, const char* name) { check(rd_.readInt(v), name, "an integer"); }
  // check receives the status of a read that has already taken place, so a caller learns of a
  // failure only through outcome() and should not use the values before asking it.
  void real(double& v, const char* name) { check(rd_.readReal(v), name, "a real number"); }
  // A fixed-length text (symbol, type, matrix name): cut or blank-padded.
  void text(std::string& v, std::size_t width, const char* name) {
    std::string t;
    // Only a text really read is cut or padded to width; after a slash v keeps its earlier content
    // unchanged.
    if (check(rd_.readText(t), name, "a text")) v = pad(t, width);
  }
  // A file name, kept as read; longer than the limit rejects the deck.
  void fileName(std::string& v, const char* name) {
    std::string t;
    if (!check(rd_.readText(t), name, "a file name")) return;
    if (t.size() > kMaxNameLength && out_.ok()) {
      // Rejected marks a readable deck that breaks a limit, Abort one that could not be read. v is
      // not assigned, so the overlong name goes no further.
      out_.status = DeckStatus::Rejected;
      out_.message =
          FreeRecord()
              .text("FILE NAME OF " + std::to_string(t.size()) + " CHARACTERS IN DECK RECORD " +
                    record_ + ", ITEM " + std::to_string(item_) + " (" + name + ")")
              .str() +
          FreeRecord().text("FILE NAMES ARE LIMITED TO 1022 CHARACTERS; DECK REJECTED").str();
      return;
    }
    v = t;
  }

  DeckOutcome outcome() const { return out_; }

 private:
  FreeReader& rd_;
  std::string record_;
  int item_ = 0;
  DeckOutcome out_;

  // True when the item was read (Ok); Slash keeps the value, failures are
  // recorded once. Items after a failure are not read.
  bool check(St st, const char* name, const char* kind) {
    ++item_;
    // The first failure wins: later items neither replace its message nor count as read, which
    // lets the record functions list their items without testing each one.
    if (!out_.ok()) return false;
    if (st == St::Ok) return true;
    // A slash ends the items without being an error. The outcome stays ok and the target keeps
    // what it held, so the values present in RunInput before the read act as defaults.
    if (st == St::Slash) return false;
    out_.status = DeckStatus::Abort;
    const std::string where = "tarvex: input deck record " + record_ + ", item " +
                              std::to_string(item_) + " (" + name + ")";
    if (st == St::Eof)
      out_.message = where + ": the deck ends before this item";
    else if (st == St::TooLong)
      out_.message = where + ": " + tooLong(rd_);
    else
      out_.message = where + ": malformed item at line " + std::to_string(rd_.lineNumber()) + ", " +
                     kind + " is expected";
    return false;
  }
};

// Builds the outcome for values outside a limit. The final line is joined on as it is, so the
// argument has to be complete output lines, as FreeRecord's str() gives them.
DeckOutcome rejected(const std::string& lines) {
  DeckOutcome o;
  o.status = DeckStatus::Rejected;
  o.message = lines + FreeRecord().text("DECK REJECTED").str();
  return o;
}

// Modes -1, -2 and -3 are the ones followed by matrix records; the limits, the count of elements
// and readModeData all depend on this one test.
bool isMatrixMode(int nit) { return nit >= -3 && nit <= -1; }

}  // namespace

DeckOutcome readHeaderRecords(RunInput& in, FreeReader& rd) {
  static const char* const kNames[] = {"working directory", "log file name", "sample description"};
  std::string* const targets[] = {&in.header.wdir, &in.header.logname, &in.header.sampdesc};
  // Array order is deck order, and r + 1 is the record number in messages. Each record is one
  // whole line, not a list of items; a failure leaves the later fields untouched.
  for (int r = 0; r < 3; ++r) {
    const St st = rd.readLine(*targets[r], 1000);
    if (st != St::Ok) {
      DeckOutcome o;
      o.status = DeckStatus::Abort;
      o.message = "tarvex: input deck record " + std::to_string(r + 1) + " (" + kNames[r] +
                  "): " + (st == St::TooLong ? tooLong(rd) : "the deck ends before this record");
      return o;
    }
  }
  return DeckOutcome();
}

// Fills in.beam item by item in deck order, then checks the record as a whole. It must precede the
// monitor and element records, whose checks are given in.beam.ein.
DeckOutcome readBeamRecord(RunInput& in, FreeReader& rd) {
  RecordReader r(rd, "4 (beam and conversion)");
  BeamRecord& b = in.beam;
  r.text(b.proj, 2, "proj");
  r.real(b.mp, "mp");
  r.integer(b.iz1, "iz1");
  r.real(b.tetain, "tetain");
  r.real(b.ein, "ein");
  r.real(b.efin, "efin");
  r.real(b.pasn, "pasn");
  r.real(b.alpha_slope, "alpha_slope");
  r.integer(b.iunit, "iunit");
  // Without this return a record that ended early could be reported for a bad value instead of for
  // the item that was missing.
  if (!r.outcome().ok()) return r.outcome();
  return checkBeamValues(b);
}

DeckOutcome readMonitorRecord(RunInput& in, FreeReader& rd) {
  RecordReader r(rd, "5 (monitor)");
  MonitorRecord& m = in.monitor;
  r.text(m.recmon, 2, "recmon");
  r.real(m.mcmon, "mcmon");
  r.integer(m.izmon, "izmon");
  r.real(m.retam, "retam");
  r.real(m.romegam, "romegam");
  r.text(m.abselem, 2, "abselem");
  r.real(m.dxabsm, "dxabsm");
  r.real(m.slopem, "slopem");
  r.real(m.zerom, "zerom");
  r.real(m.arhom, "arhom");
  r.text(m.extp, 3, "extp");
  r.integer(m.binf, "binf");
  r.integer(m.bsup, "bsup");
  r.fileName(m.specm, "specm");
  if (!r.outcome().ok()) return r.outcome();
  // The beam energy is passed in because it belongs to another record; it is the one stored by
  // readBeamRecord.
  return checkMonitorValues(m, in.beam.ein);
}

DeckOutcome readElementCount(RunInput& in, FreeReader& rd) {
  RecordReader r(rd, "6 (number of detected elements)");
  // A copy, so that an out-of-range count never gets into RunInput, where it would steer the
  // element loop of readDeck and the placing of the matrix elements.
  int nele = in.nele;
  r.integer(nele, "nele");
  const DeckOutcome o = r.outcome();
  if (!o.ok()) return o;
  if (nele < 1 || nele > kMaxDetectedElements)
    return rejected(FreeRecord()
                        .text("NUMBER OF DETECTED ELEMENTS NELE=")
                        .integer(nele)
                        .text(" IS OUTSIDE 1 TO 30")
                        .str());
  in.nele = nele;
  return o;
}

DeckOutcome readElementRecord(RunInput& in, FreeReader& rd, int ik) {
  // Guards the element array, including the access to element ik - 1 further down.
  if (ik < 1 || ik > kMaxDetectedElements)
    return rejected(FreeRecord().text("ELEMENT INDEX OUT OF RANGE").str());
  const auto k = static_cast<std::size_t>(ik);
  RecordReader r(rd, "7 (detected element " + std::to_string(ik) + ")");
  ElementRecord& e = in.element[k];
  // Sets the default before the items are read: a slash ahead of abselem keeps the absorber of the
  // previous record. If the monitor has Al and element 1 stops early, element 1 gets Al; if
  // element 2 then names C, a shortened element 3 gets C. This needs the elements to be read in
  // ascending order.
  e.abselem = ik == 1 ? in.monitor.abselem : in.element[k - 1].abselem;
  r.text(e.recdet, 2, "recdet");
  r.real(e.amass, "amass");
  r.integer(e.izdet, "izdet");
  r.real(e.reta2, "reta2");
  r.real(e.ratio, "ratio");
  r.text(e.abselem, 2, "abselem");
  r.real(e.dxabs, "dxabs");
  r.real(e.slope, "slope");
  r.real(e.zero, "zero");
  r.real(e.arho, "arho");
  r.text(e.type, 3, "type");
  r.fileName(e.ider, "ider");
  if (!r.outcome().ok()) return r.outcome();
  return checkElementValues(e, ik, in.beam.ein);
}

DeckOutcome readModeRecord(RunInput& in, FreeReader& rd) {
  RecordReader r(rd, "8 (analysis mode)");
  // Working copies: they give a slash the present values to keep, and in.mode changes only when
  // every limit below has been met.
  int nit = in.mode.nit, tofele = in.mode.tofele, nstrata = in.mode.nstrata;
  std::string tarpro = in.mode.tarpro;
  r.integer(nit, "nit");
  r.text(tarpro, 6, "tarpro");
  r.integer(tofele, "tofele");
  r.integer(nstrata, "nstrata");
  const DeckOutcome o = r.outcome();
  if (!o.ok()) return o;
  const int nele = in.nele;
  if (nit > kMaxIterations)
    return rejected(
        FreeRecord().text("MODE NIT=").integer(nit).text(": AT MOST 9 ITERATIONS").str());
  if (isMatrixMode(nit)) {
    if (tofele < 1)
      return rejected(FreeRecord()
                          .text("MODE NIT=")
                          .integer(nit)
                          .text(" NEEDS MATRIX ELEMENTS; TOFELE=")
                          .integer(tofele)
                          .str());
    // Subtracting keeps the test free of overflow however large tofele is; nele is already within
    // 1 to 30. For nele = 28 a tofele of 2 passes and 3 is rejected.
    if (tofele > kMaxDetectedElements - nele)
      return rejected(FreeRecord()
                          .text("NELE=")
                          .integer(nele)
                          .text(" AND TOFELE=")
                          .integer(tofele)
                          .text(": MORE THAN 30 ELEMENTS IN ALL")
                          .str());
    // The number of strata matters only in mode -3; in other modes any value is accepted and
    // stored, so it must not be used there as a loop bound.
    if (nit == -3 && (nstrata < 1 || nstrata > kMaxStrata))
      return rejected(
          FreeRecord().text("NSTRATA=").integer(nstrata).text(" IS OUTSIDE 1 TO 15").str());
  }
  // The stopping table prepares components 1 to 20 for the iterations; a
  // mode below -3 stops before them, so only its initial conversion runs.
  const int inAll = nele + (isMatrixMode(nit) ? tofele : 0);
  // Counts what takes part in the run: 15 detected and 6 matrix elements give 21 and are rejected
  // in mode -2, though 30 would fit the arrays. In mode 0 and below -3 this limit does not apply.
  if ((nit > 0 || isMatrixMode(nit)) && inAll > kMaxElementsInRun)
    return rejected(FreeRecord()
                        .text("MODE NIT=")
                        .integer(nit)
                        .text(" WITH")
                        .integer(inAll)
                        .text(" ELEMENTS IN ALL: AT MOST 20 OUTSIDE MODE 0")
                        .str());
  in.mode.nit = nit;
  in.mode.tarpro = tarpro;
  in.mode.tofele = tofele;
  in.mode.nstrata = nstrata;
  return o;
}

DeckOutcome readModeData(RunInput& in, FreeReader& rd) {
  const int nit = in.mode.nit;
  // Returns an ok outcome without reading, since only the matrix modes have further records.
  // in.nele and in.mode must already be filled by the earlier functions.
  if (!isMatrixMode(nit)) return DeckOutcome();
  const int nele = in.nele, tofele = in.mode.tofele;
  // readModeRecord has bounded both; keep every index inside the arrays anyway.
  if (nele < 1 || tofele < 1 || nele + tofele > kMaxDetectedElements)
    return rejected(FreeRecord().text("MATRIX ELEMENTS OUT OF RANGE").str());
  // jj runs on from the detected elements, so one element number means the same element in
  // in.matrix and in the stratum fractions. With nele = 4 the first matrix element is number 5 and
  // entry 5 is filled.
  for (int jj = nele + 1; jj <= nele + tofele; ++jj) {
    const auto j = static_cast<std::size_t>(jj);
    // The label is 8 plus the position among the matrix elements, so the first is 9. It ignores
    // nele because all detected elements share label 7.
    RecordReader r(rd, std::to_string(9 + jj - nele - 1) + " (matrix element " +
                           std::to_string(jj - nele) + ")");
    MatrixRecord& m = in.matrix[j];
    if (nit == -1) {
      r.fileName(m.specp, "profile file");
      r.real(m.amass, "mass");
      r.integer(m.ledge, "ledge");
      r.integer(m.cedge, "cedge");
      r.integer(m.lcut, "lcut");
    } else {
      // Only mode -1 reads these three from the deck. The other two modes get fixed values,
      // assigned before the reads so that they do not depend on what the entry held.
      m.ledge = 1024;
      m.cedge = 0;
      m.lcut = 1024;
      // This optional first item makes the record layouts differ: fraction, mass, symbol in mode
      // -2, but mass, symbol in mode -3, where the strata supply the fractions.
      if (nit == -2) r.real(m.part, "fraction");
      r.real(m.amass, "mass");
      r.text(m.recdet, 2, "symbol");
    }
    DeckOutcome o = r.outcome();
    // The check gets the whole RunInput and the element number, and runs only on a record read
    // without failure, so that the first cause is the one reported.
    if (o.ok()) o = checkMatrixValues(in, jj);
    if (!o.ok()) return o;
  }
  if (nit != -3) return DeckOutcome();
  const int nstrata = in.mode.nstrata;
  if (nstrata < 1 || nstrata > kMaxStrata)
    return rejected(FreeRecord().text("STRATA OUT OF RANGE").str());
  // First label after the matrix elements: for tofele = 5 those are 9 to 13 and stratum 1 is 14.
  int record = 9 + tofele;
  for (int st = 1; st <= nstrata; ++st) {
    const auto k = static_cast<std::size_t>(st);
    const std::string name = " (stratum " + std::to_string(st) + ")";
    RecordReader r(rd, std::to_string(record++) + name);
    StratumRecord& sr = in.stratum[k];
    r.integer(sr.inf, "inf");
    r.integer(sr.sup, "sup");
    // Fractions beyond the eighteenth stand in a record of their own. With 18 matrix elements a
    // stratum takes one record, with 19 it takes two, the second holding only the last fraction.
    const int first = tofele <= 18 ? tofele : 18;
    for (int m = 1; m <= first; ++m)
      r.real(sr.comp[static_cast<std::size_t>(nele + m)], "fraction");
    DeckOutcome o = r.outcome();
    // Stops before a second record is begun, so a failure in the first one is not hidden by
    // reading on.
    if (!o.ok()) return o;
    if (tofele > 18) {
      // The shared counter moves on here as well, which keeps the labels of later strata right:
      // with tofele = 19 the strata start at 28, 30, 32 and so on.
      RecordReader r2(rd, std::to_string(record++) + name);
      for (int m = 19; m <= tofele; ++m)
        r2.real(sr.comp[static_cast<std::size_t>(nele + m)], "fraction");
      o = r2.outcome();
      if (!o.ok()) return o;
    }
    o = checkStratumValues(in, st);
    if (!o.ok()) return o;
  }
  return DeckOutcome();
}

// Reads the deck in one forward pass, and the order cannot be changed: element checks need the
// beam energy, the element loop needs nele, and the mode limits need nele too. The first outcome
// that is not ok skips all later steps and is returned; RunInput then holds only part of the deck
// and should not be used.
DeckOutcome readDeck(RunInput& in, FreeReader& rd) {
  DeckOutcome o = readHeaderRecords(in, rd);
  if (o.ok()) o = readBeamRecord(in, rd);
  if (o.ok()) o = readMonitorRecord(in, rd);
  if (o.ok()) o = readElementCount(in, rd);
  // If the count was refused, o is not ok and the loop does not start, so in.nele is used as a
  // bound only after it has passed its range check.
  for (int ik = 1; o.ok() && ik <= in.nele; ++ik) o = readElementRecord(in, rd, ik);
  if (o.ok()) o = readModeRecord(in, rd);
  if (o.ok()) o = readModeData(in, rd);
  return o;
}

}  // namespace erd
