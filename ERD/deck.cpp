// The input deck's records and their limits.
#include "deck.h"

#include "deckvalues.h"

namespace erd {

namespace {

using St = FreeReader::Status;

// The cap a deck read met: an overlong line or a deck beyond its size (an
// endless stream on the standard input).
std::string tooLong(const FreeReader& rd) {
  // Meant for a read that returned TooLong: that one status covers both caps, and limitMet tells
  // them apart.
  if (rd.limitMet() == FreeReader::Limit::Input)
    return "the deck is longer than " + std::to_string(rd.maxBytes()) + " characters";
  return "line " + std::to_string(rd.lineNumber()) + " is longer than " +
         std::to_string(kMaxLineLength) + " characters";
}

// Reads the items of one free-format record in order and remembers the first
// failure with the record and item it happened in.
class RecordReader {
 public:
  // One RecordReader serves one record. beginRecord has to run before its first item is read, and
  // since the FreeReader is shared by reference, the next RecordReader carries on from where this
  // one stopped in the deck.
  RecordReader(FreeReader& rd, std::string record) : rd_(rd), record_(std::move(record)) {
    rd_.beginRecord();
  }

  // The item is read before check sees its status, so the values of a record may be relied on only
  // after outcome() has been found ok.
  void integer(int& v, const char* name) { check(rd_.readInt(v), name, "an integer"); }
  void real(double& v, const char* name) { check(rd_.readReal(v), name, "a real number"); }
  // A fixed-length text (symbol, type, matrix name): cut or blank-padded.
  void text(std::string& v, std::size_t width, const char* name) {
    // Reading into a local text leaves v untouched when a slash or a failure comes instead of the
    // item; pad is applied only to a text really read.
    std::string t;
    if (check(rd_.readText(t), name, "a text")) v = pad(t, width);
  }
  // A file name, kept as read; longer than the limit rejects the deck.
  void fileName(std::string& v, const char* name) {
    std::string t;
    if (!check(rd_.readText(t), name, "a file name")) return;
    if (t.size() > kMaxNameLength && out_.ok()) {
      // The name was readable but breaks a limit, hence Rejected and not Abort. The 1022 in the
      // message is fixed text and has to follow kMaxNameLength if that changes.
      out_.status = DeckStatus::Rejected;
      out_.message = FreeRecord()
                         .text("FILE NAME OF " + std::to_string(t.size()) +
                               " CHARACTERS IN DECK RECORD " + record_ + ", ITEM " +
                               std::to_string(item_) + " (" + name + ")")
                         .str() +
                     FreeRecord()
                         .text("FILE NAMES ARE LIMITED TO 1022 CHARACTERS; DECK REJECTED")
                         .str();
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
    // Counted before anything else, so item numbers in messages start at 1 and a file name refused
    // after this call still carries its own number.
    ++item_;
    if (!out_.ok()) return false;
    if (st == St::Ok) return true;
    // A slash returns false without touching out_, so the outcome stays ok. A record cut short
    // this way is accepted, its remaining values being those already in the targets, and these
    // still go through the value checks.
    if (st == St::Slash) return false;
    out_.status = DeckStatus::Abort;
    const std::string where = "tarvex: input deck record " + record_ + ", item " +
                              std::to_string(item_) + " (" + name + ")";
    if (st == St::Eof)
      out_.message = where + ": the deck ends before this item";
    else if (st == St::TooLong)
      out_.message = where + ": " + tooLong(rd_);
    else
      out_.message = where + ": malformed item at line " +
                     std::to_string(rd_.lineNumber()) + ", " + kind + " is expected";
    return false;
  }
};

// For values that were read properly but lie outside a limit. The text passed in must already be a
// finished output line, since the closing line is appended directly to it.
DeckOutcome rejected(const std::string& lines) {
  DeckOutcome o;
  o.status = DeckStatus::Rejected;
  o.message = lines + FreeRecord().text("DECK REJECTED").str();
  return o;
}

bool isMatrixMode(int nit) { return nit >= -3 && nit <= -1; }

}  // namespace

// These three records are taken as whole lines rather than split into items, so spaces or slashes
// in a directory or description need no quoting here. The first failure ends the reading; lines
// read before it stay in State.
DeckOutcome readHeaderRecords(State& s, FreeReader& rd) {
  static const char* const kNames[] = {"working directory", "log file name",
                                       "sample description"};
  std::string* const targets[] = {&s.dsk.wdir, &s.drv.logname, &s.drv.sampdesc};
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

// The order of the calls is the order of the items in the deck, so moving one changes the input
// format. Values go straight into State, which may therefore be partly filled when the outcome is
// not ok.
DeckOutcome readBeamRecord(State& s, FreeReader& rd) {
  RecordReader r(rd, "4 (beam and conversion)");
  r.text(s.drv.proj, 2, "proj");
  r.real(s.d.mp, "mp");
  r.integer(s.d.iz1, "iz1");
  r.real(s.drv.tetain, "tetain");
  r.real(s.c.ein, "ein");
  r.real(s.c.efin, "efin");
  r.real(s.c.pasn, "pasn");
  r.real(s.cal.alpha_slope, "alpha_slope");
  r.integer(s.scoef96.iunit, "iunit");
  // A read failure is returned before the value check, which would otherwise judge a record that
  // is only partly read.
  if (!r.outcome().ok()) return r.outcome();
  return checkBeamValues(s);
}

DeckOutcome readMonitorRecord(State& s, FreeReader& rd) {
  RecordReader r(rd, "5 (monitor)");
  r.text(s.drv.recmon, 2, "recmon");
  r.real(s.d.mcmon, "mcmon");
  r.integer(s.d.izmon, "izmon");
  r.real(s.c.retam, "retam");
  r.real(s.drv.romegam, "romegam");
  r.text(s.drv.abselem, 2, "abselem");
  r.real(s.drv.dxabsm, "dxabsm");
  r.real(s.m.slopem, "slopem");
  r.real(s.m.zerom, "zerom");
  r.real(s.cal.arhom, "arhom");
  r.text(s.drv.extp, 3, "extp");
  r.integer(s.drv.binf, "binf");
  r.integer(s.drv.bsup, "bsup");
  r.fileName(s.spec.specm, "specm");
  if (!r.outcome().ok()) return r.outcome();
  return checkMonitorValues(s);
}

DeckOutcome readElementCount(State& s, FreeReader& rd) {
  RecordReader r(rd, "6 (number of detected elements)");
  // Starts from the present count so that a slash keeps it. The local copy reaches State only once
  // it is within range, because later loops and array indexes are built on nele.
  int nele = s.el.nele;
  r.integer(nele, "nele");
  const DeckOutcome o = r.outcome();
  if (!o.ok()) return o;
  if (nele < 1 || nele > kMaxElements)
    return rejected(FreeRecord()
                        .text("NUMBER OF DETECTED ELEMENTS NELE=")
                        .integer(nele)
                        .text(" IS OUTSIDE 1 TO 30")
                        .str());
  s.el.nele = nele;
  return o;
}

DeckOutcome readElementRecord(State& s, FreeReader& rd, int ik) {
  // Checked before the conversion to size_t, where a negative index would turn into a huge one.
  // Index 1 is the first element.
  if (ik < 1 || ik > kMaxElements) return rejected(FreeRecord().text("ELEMENT INDEX OUT OF RANGE").str());
  const auto k = static_cast<std::size_t>(ik);
  RecordReader r(rd, "7 (detected element " + std::to_string(ik) + ")");
  r.text(s.drv.recdet[k], 2, "recdet");
  r.real(s.ide.amass[k], "amass");
  r.integer(s.drv.izdet[k], "izdet");
  r.real(s.c.reta2[k], "reta2");
  r.real(s.q.ratio[k], "ratio");
  // Unlike the values around it, abselem is not stored per element: the monitor record and every
  // element record write the same field. It must be used before the next element record is read,
  // and a slash ahead of this item leaves the symbol of the previous record.
  r.text(s.drv.abselem, 2, "abselem");
  r.real(s.q.dxabs[k], "dxabs");
  r.real(s.m.slope[k], "slope");
  r.real(s.m.zero[k], "zero");
  r.real(s.cal.arho[k], "arho");
  r.text(s.drv.type[k], 3, "type");
  r.fileName(s.drv.ider[k], "ider");
  if (!r.outcome().ok()) return r.outcome();
  return checkElementValues(s, ik);
}

DeckOutcome readModeRecord(State& s, FreeReader& rd) {
  RecordReader r(rd, "8 (analysis mode)");
  // The four values are read into copies and stored together at the end, so a mode record that
  // fails or is rejected leaves the mode in State as it was.
  int nit = s.drv.nit, tofele = s.el.tofele, nstrata = s.drv.nstrata;
  std::string tarpro = s.drv.tarpro;
  r.integer(nit, "nit");
  r.text(tarpro, 6, "tarpro");
  r.integer(tofele, "tofele");
  r.integer(nstrata, "nstrata");
  const DeckOutcome o = r.outcome();
  if (!o.ok()) return o;
  const int nele = s.el.nele;
  // Only the upper end is bounded here: 0 and values below -3 pass, and are then treated as modes
  // without matrix elements.
  if (nit > kMaxIterations)
    return rejected(FreeRecord()
                        .text("MODE NIT=")
                        .integer(nit)
                        .text(": AT MOST 9 ITERATIONS")
                        .str());
  if (isMatrixMode(nit)) {
    if (tofele < 1)
      return rejected(FreeRecord()
                          .text("MODE NIT=")
                          .integer(nit)
                          .text(" NEEDS MATRIX ELEMENTS; TOFELE=")
                          .integer(tofele)
                          .str());
    // Written as a subtraction because nele + tofele could overflow for a huge tofele. With nele =
    // 5 at most 25 matrix elements pass.
    if (tofele > kMaxElements - nele)
      return rejected(FreeRecord()
                          .text("NELE=")
                          .integer(nele)
                          .text(" AND TOFELE=")
                          .integer(tofele)
                          .text(": MORE THAN 30 ELEMENTS IN ALL")
                          .str());
    if (nit == -3 && (nstrata < 1 || nstrata > kMaxStrata))
      return rejected(FreeRecord()
                          .text("NSTRATA=")
                          .integer(nstrata)
                          .text(" IS OUTSIDE 1 TO 15")
                          .str());
  }
  // The stopping table prepares components 1 to 20 for the iterations; a
  // mode below -3 stops before them, so only its initial conversion runs.
  const int inAll = nele + (isMatrixMode(nit) ? tofele : 0);
  // Tighter than the limit of 30 above: nit = -1 with 12 detected and 9 matrix elements makes 21
  // and is rejected, while nit = 0 with 30 detected elements passes. For a positive nit tofele is
  // not counted.
  if ((nit > 0 || isMatrixMode(nit)) && inAll > kMaxElementsInRun)
    return rejected(FreeRecord()
                        .text("MODE NIT=")
                        .integer(nit)
                        .text(" WITH")
                        .integer(inAll)
                        .text(" ELEMENTS IN ALL: AT MOST 20 OUTSIDE MODE 0")
                        .str());
  s.drv.nit = nit;
  s.drv.tarpro = tarpro;
  s.el.tofele = tofele;
  s.drv.nstrata = nstrata;
  return o;
}

DeckOutcome readModeData(State& s, FreeReader& rd) {
  const int nit = s.drv.nit;
  // Other modes have no records after the mode record, so nothing is taken from the deck. The mode
  // and counts come from State, which readModeRecord must have filled first.
  if (!isMatrixMode(nit)) return DeckOutcome();
  const int nele = s.el.nele, tofele = s.el.tofele;
  // readModeRecord has bounded both; keep every index inside the arrays anyway.
  if (nele < 1 || tofele < 1 || nele + tofele > kMaxElements)
    return rejected(FreeRecord().text("MATRIX ELEMENTS OUT OF RANGE").str());
  // Matrix elements share the arrays of the detected ones and follow them: with nele = 3 and
  // tofele = 2 they take places 4 and 5.
  for (int jj = nele + 1; jj <= nele + tofele; ++jj) {
    const auto j = static_cast<std::size_t>(jj);
    // The number is a label, not a count of lines: all detected elements are reported as record 7
    // and the mode as 8, so the first matrix element is 9 whatever nele is.
    RecordReader r(rd, std::to_string(9 + jj - nele - 1) + " (matrix element " +
                           std::to_string(jj - nele) + ")");
    if (nit == -1) {
      r.fileName(s.spec.specp[j], "profile file");
      r.real(s.ide.amass[j], "mass");
      r.integer(s.edge.ledge[j], "ledge");
      r.integer(s.edge.cedge[j], "cedge");
      r.integer(s.edge.lcut[j], "lcut");
    } else {
      // Records of modes -2 and -3 carry no channel limits, so these are set here; otherwise
      // values left from earlier would remain.
      s.edge.ledge[j] = 1024;
      s.edge.cedge[j] = 0;
      s.edge.lcut[j] = 1024;
      // Mode -2 has one fraction per element. In mode -3 the fractions vary with depth and come
      // from the stratum records below.
      if (nit == -2) r.real(s.drv.part[j], "fraction");
      r.real(s.ide.amass[j], "mass");
      r.text(s.drv.recdet[j], 2, "symbol");
    }
    DeckOutcome o = r.outcome();
    if (o.ok()) o = checkMatrixValues(s, jj);
    if (!o.ok()) return o;
  }
  if (nit != -3) return DeckOutcome();
  const int nstrata = s.drv.nstrata;
  if (nstrata < 1 || nstrata > kMaxStrata)
    return rejected(FreeRecord().text("STRATA OUT OF RANGE").str());
  // Continues the labels after the matrix elements: with tofele = 2 those were 9 and 10, and the
  // first stratum is 11.
  int record = 9 + tofele;
  for (int st = 1; st <= nstrata; ++st) {
    const auto k = static_cast<std::size_t>(st);
    const std::string name = " (stratum " + std::to_string(st) + ")";
    RecordReader r(rd, std::to_string(record++) + name);
    r.integer(s.drv.inf[k], "inf");
    r.integer(s.drv.sup[k], "sup");
    // A stratum record holds at most 18 fractions after its two limits; the rest go into a second
    // record. As all elements together may not exceed 20 and at least one is detected, that second
    // record has a single fraction, for tofele = 19.
    const int first = tofele <= 18 ? tofele : 18;
    for (int m = 1; m <= first; ++m)
      r.real(s.drv.comp[static_cast<std::size_t>(nele + m)][k], "fraction");
    DeckOutcome o = r.outcome();
    if (!o.ok()) return o;
    if (tofele > 18) {
      // A new reader starts a new record, so item numbers begin again at 1. The label advances
      // too: with 19 matrix elements stratum 1 is records 28 and 29, and stratum 2 begins at 30.
      RecordReader r2(rd, std::to_string(record++) + name);
      for (int m = 19; m <= tofele; ++m)
        r2.real(s.drv.comp[static_cast<std::size_t>(nele + m)][k], "fraction");
      o = r2.outcome();
      if (!o.ok()) return o;
    }
    // Only now are all the fractions of the stratum present, so its values cannot be checked
    // earlier.
    o = checkStratumValues(s, st);
    if (!o.ok()) return o;
  }
  return DeckOutcome();
}

}  // namespace erd
