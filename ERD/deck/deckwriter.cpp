// Writing a run input back as the records of an input deck.
#include "deckwriter.h"

#include <charconv>
#include <cmath>

namespace erd {

namespace {

// The header records are read as whole lines of text, so they are not quoted; a line break left
// inside one would push every later record down a line.
std::string headerLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The eight items that records 5 and 7 share. The reader tells items apart by position alone, and
// the compiler would not notice two of these doubles swapped.
std::string detectorItems(double angle, double ratio, const std::string& absorber, double dxabs,
                          double slope, double zero, double arho, const std::string& type) {
  return deckReal(angle) + ' ' + deckReal(ratio) + ' ' + deckTextItem(absorber) + ' ' +
         deckReal(dxabs) + ' ' + deckReal(slope) + ' ' + deckReal(zero) + ' ' + deckReal(arho) +
         ' ' + deckTextItem(type);
}

}  // namespace

std::string deckReal(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // std::to_chars ignores the locale, so the decimal sign stays a point; a comma would split the
  // number into two items. Six digits round the value: 1234567 becomes "1.23457e+06".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

std::string deckTextItem(const std::string& text) {
  bool plain = !text.empty();
  // A bare slash would end the record early and leave its remaining items unread, so a name such
  // as "a/b" has to be quoted.
  for (char c : text)
    if (c == ' ' || c == '\t' || c == ',' || c == '/' || c == '\'' || c == '"' || c == '\n' ||
        c == '\r') {
      plain = false;
      break;
    }
  if (plain) return text;
  std::string quoted = "'";
  for (char c : text) {
    // Each break byte gives its own blank, so "\r\n" becomes two; a quote is doubled so that it
    // does not close the item: O'B becomes 'O''B'.
    if (c == '\n' || c == '\r')
      quoted += ' ';
    else if (c == '\'')
      quoted += "''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string deckText(const RunInput& in) {
  std::string out;
  out += headerLine(in.header.wdir) + '\n';
  out += headerLine(in.header.logname) + '\n';
  out += headerLine(in.header.sampdesc) + '\n';

  const BeamRecord& b = in.beam;
  out += deckTextItem(b.proj) + ' ' + deckReal(b.mp) + ' ' + std::to_string(b.iz1) + ' ' +
         deckReal(b.tetain) + ' ' + deckReal(b.ein) + ' ' + deckReal(b.efin) + ' ' +
         deckReal(b.pasn) + ' ' + deckReal(b.alpha_slope) + ' ' + std::to_string(b.iunit) + '\n';

  const MonitorRecord& m = in.monitor;
  out +=
      deckTextItem(m.recmon) + ' ' + deckReal(m.mcmon) + ' ' + std::to_string(m.izmon) + ' ' +
      detectorItems(m.retam, m.romegam, m.abselem, m.dxabsm, m.slopem, m.zerom, m.arhom, m.extp) +
      ' ' + std::to_string(m.binf) + ' ' + std::to_string(m.bsup) + ' ' + deckTextItem(m.specm) +
      '\n';

  // The clamped count is both written and used as the loop bound, so record 6 agrees with the
  // element lines after it and the index stays inside the array: 35 gives 30, -2 gives 0.
  const int nele =
      in.nele < 0 ? 0 : (in.nele > kMaxDetectedElements ? kMaxDetectedElements : in.nele);
  out += std::to_string(nele) + '\n';
  for (int ik = 1; ik <= nele; ++ik) {
    const ElementRecord& e = in.element[static_cast<std::size_t>(ik)];
    out += deckTextItem(e.recdet) + ' ' + deckReal(e.amass) + ' ' + std::to_string(e.izdet) + ' ' +
           detectorItems(e.reta2, e.ratio, e.abselem, e.dxabs, e.slope, e.zero, e.arho, e.type) +
           ' ' + deckTextItem(e.ider) + '\n';
  }
  out += std::to_string(in.mode.nit) + ' ' + deckTextItem(in.mode.tarpro) + "   " +
         std::to_string(in.mode.tofele) + "   " + std::to_string(in.mode.nstrata) + '\n';
  return out;
}

}  // namespace erd
