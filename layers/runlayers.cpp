/*
 * Reads a finished run back from its files and writes layer and budget tables as CSV text.
 * readFinishedRun turns the deck and one results table per element into a FinishedRun; its
 * profiles feed the layer calculation, whose rows come back to layerTableCsv and budgetCsv.
 * Elements stay in the deck's order, and rows and budget entries are matched to them by index
 * alone. The functions share no state, and those that read files return false on failure.
 */
#include "runlayers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "channelfile.h"
#include "deckrules.h"
#include "filecase.h"
#include "resultsrows.h"
#include "simulator.h"
#include "textio.h"

namespace erd::layers {

namespace {

// "  monitor wd/SI.SPE, window channels 300 to 500: 299083 counts" in the
// comment block of a results table.
bool monitorCountsOf(const std::string& path, double& counts) {
  std::ifstream in(resolveFileCase(path));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '#') break;
    const std::size_t m = line.find("monitor ");
    // Searched from the end because a path may itself contain ": ". In the example above, the last
    // one stands just before the number and " counts" just after it, which leaves "299083".
    const std::size_t colon = line.rfind(": ");
    const std::size_t unit = line.rfind(" counts");
    if (m == std::string::npos || colon == std::string::npos || unit == std::string::npos ||
        unit < colon)
      continue;
    const std::string text = line.substr(colon + 2, unit - colon - 2);
    char* end = nullptr;
    counts = std::strtod(text.c_str(), &end);
    // The first matching line decides. Zero counts are refused, since layerTable would then leave
    // the monitor's share out of the variance.
    return end != text.c_str() && *end == '\0' && counts > 0;
  }
  return false;
}

// Six significant digits: 299083 stays as it is, 1234567 becomes 1.23457e+06.
std::string number(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

}  // namespace

// Clears out and then fills it step by step, so after a false return it may hold part of a run.
bool readFinishedRun(const std::string& deckPath, FinishedRun& out, std::string& error) {
  out = FinishedRun{};
  if (!sim::readDeckFile(deckPath, out.deck, error)) return false;
  const RunInput& d = out.deck;
  const int nit = d.mode.nit;
  // The tables wanted are those of the last pass: a nit of 3 asks for the mark of pass 3, and a
  // nit outside 1 to kMaxIterations asks for that of pass 0.
  const char mark = passMark(nit, nit >= 1 && nit <= kMaxIterations ? nit : 0);
  const std::string wdir = rtrim(d.header.wdir);
  out.profiles.step = d.beam.pasn;
  out.profiles.perMass = d.beam.iunit == 0;
  for (int i = 1; i <= d.nele; ++i) {
    const ElementRecord& e = d.element[static_cast<std::size_t>(i)];
    // Joined without a separator, so a wdir that names a folder must end in a slash.
    const std::string table = wdir + profileName(mark, rtrim(e.ider)) + ".csv";
    const ResultsTableRows rows = readResultsTableRows(table);
    if (rows.status != ResultsTableRows::Status::Read || rows.rows == 0) {
      error = table + (rows.status == ResultsTableRows::Status::Read
                           ? " holds no rows"
                           : " cannot be read (run tarvex with --csv)");
      return false;
    }
    ElementProfile p;
    p.symbol = deckSymbol(rtrim(e.recdet));
    p.mass = e.amass;
    for (const std::string& line : rows.lines) {
      const ResultsRowCells c = resultsRowCells(line);
      // A value differs from itself only when it is NaN. Such a cell becomes 0 and is not dropped,
      // because channel k is found by its place, index k - 1: leaving out a row would move the
      // deeper channels up by a step. A count of 0 adds no variance in layerTable.
      p.conc.push_back(c.conc == c.conc ? c.conc : 0.0);
      p.counts.push_back(c.counts == c.counts ? c.counts : 0.0);
    }
    // The monitor's counts are taken from the first element's table only; without them the run is
    // refused.
    if (i == 1 && !monitorCountsOf(table, out.profiles.monitorCounts)) {
      error = table + ": the monitor window's counts are not in its comment block";
      return false;
    }
    out.profiles.elements.push_back(p);
    out.tables.push_back(table);
  }
  return true;
}

bool sampleLayers(const std::string& path, double end, double density, std::vector<Layer>& out,
                  std::string& error) {
  sim::Sample s;
  if (!sim::readSampleFile(path, s, error)) return false;
  out.clear();
  double top = 0;
  for (const sim::Layer& l : s.layers) {
    // Thicknesses add up from the surface: 50, 100 and an unlimited layer, with end at 400, give 0
    // to 50, 50 to 150 and 150 to 400.
    const double bottom = l.unlimited ? end : top + l.thickness;
    // Leaves out a layer without extent, such as an unlimited one starting at 450 when the end is
    // 400.
    if (bottom > top) out.push_back({top, bottom, density});
    top = bottom;
  }
  return true;
}

std::vector<std::string> layerProvenance(const std::string& sampleFile,
                                         const std::vector<Layer>& layers, double monitorFraction,
                                         bool edited) {
  std::vector<std::string> p;
  if (edited)
    p.push_back("layers as edited by the user");
  else if (!sampleFile.empty())
    p.push_back("layers of the sample description " + sampleFile);
  else
    p.push_back(
        "layers proposed from the final profiles (half-heights of the edges where an element's "
        "level changes by more than a quarter of its largest value)");
  bool same = true;
  // Compared exactly with the first layer's density. An empty list counts as uniform and is
  // reported as not given.
  for (const Layer& l : layers) same = same && l.density == layers.front().density;
  const double d = layers.empty() ? 0 : layers.front().density;
  if (same)
    p.push_back("density " +
                (d > 0 ? std::to_string(d) + " g/cm3 for every layer" : std::string("not given")));
  else {
    std::string line = "density by layer [g/cm3]";
    for (const Layer& l : layers)
      line += " " + (l.density > 0 ? std::to_string(l.density) : std::string("-"));
    p.push_back(line);
  }
  p.push_back("monitor element's atomic fraction in its window " + std::to_string(monitorFraction));
  return p;
}

std::string layerTableCsv(const FinishedRun& run, const std::vector<LayerRow>& rows,
                          const std::vector<std::string>& provenance, const Budget* budget) {
  const std::string unit = run.profiles.perMass ? "ug/cm2" : "E16 at/cm2";
  std::ostringstream o;
  o << "# layer table of the run of " << rtrim(run.deck.header.sampdesc) << "\n";
  for (const std::string& t : run.tables) o << "# results table " << t << "\n";
  o << "# monitor window counts " << number(run.profiles.monitorCounts) << "\n";
  for (const std::string& p : provenance) o << "# " << p << "\n";
  o << "# uncertainties: counting statistics of the layer's channels and of the monitor window"
    << (budget ? "; total: with the systematic contributions of the budget, in quadrature" : "")
    << "\n";
  // This header and the row loop below must stay in step: 8 columns and 6 per element, to which a
  // budget adds 1 and 2 per element. Two elements make 20 columns, or 25 with a budget.
  o << "layer,top [" << unit << "],bottom [" << unit << "],thickness [" << unit
    << "],thickness [1e15 at/cm2],thickness [ug/cm2],density [g/cm3],thickness [nm]";
  if (budget) o << ",thickness total sigma [" << unit << "]";
  for (const ElementProfile& e : run.profiles.elements) {
    const std::string s = rtrim(e.symbol);
    o << "," << s << " areal [at/cm2]," << s << " areal sigma [at/cm2]," << s
      << " concentration [fraction of monitor]," << s
      << " concentration sigma [fraction of monitor]," << s << " [at.%]," << s << " sigma [at.%]";
    if (budget) o << "," << s << " areal total sigma [at/cm2]," << s << " total sigma [at.%]";
  }
  o << "\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LayerRow& r = rows[i];
    o << i + 1 << "," << number(r.layer.top) << "," << number(r.layer.bottom) << ","
      << number(r.thickness) << "," << number(r.atoms) << "," << number(r.mass) << ","
      << (r.layer.density > 0 ? number(r.layer.density) : "") << ","
      << (r.layer.density > 0 ? number(r.nanometres) : "");
    // Layers beyond the budget's totals get empty cells, which keep the later columns in place.
    const bool totals = budget && i < budget->thicknessTotal.size();
    if (budget) o << "," << (totals ? number(budget->thicknessTotal[i]) : "");
    for (std::size_t e = 0; e < r.elements.size(); ++e) {
      const ElementInLayer& x = r.elements[e];
      o << "," << number(x.areal.value) << "," << number(x.areal.sigma) << ","
        << number(x.relative.value) << "," << number(x.relative.sigma) << ","
        << number(x.atPercent.value) << "," << number(x.atPercent.sigma);
      if (budget)
        o << "," << (totals ? number(budget->arealTotal[i][e]) : "") << ","
          << (totals ? number(budget->atPercentTotal[i][e]) : "");
    }
    o << "\n";
  }
  return o.str();
}

std::string budgetCsv(const FinishedRun& run, const Budget& b) {
  std::ostringstream o;
  o << "# uncertainty budget of the layers of the run of " << rtrim(run.deck.header.sampdesc)
    << "\n";
  o << "# each contribution: the conversion re-run with one input moved by its uncertainty, both "
       "ways; half difference of the two; dominant: among the two largest of the layer's element\n";
  o << "layer,element,contribution,areal half difference [at/cm2],areal change plus [at/cm2],"
       "areal change minus [at/cm2],asymmetric,at.% half difference [at.%],thickness half "
       "difference,"
       "dominant\n";
  for (std::size_t l = 0; l < b.rows.size(); ++l)
    for (std::size_t e = 0; e < run.profiles.elements.size(); ++e) {
      // The two largest contributions of this layer and element, with the
      // counting statistics among them.
      std::vector<std::pair<double, std::string>> size{
          {b.rows[l].elements[e].areal.sigma, "counting statistics"}};
      for (const Contribution& c : b.contributions) size.push_back({c.areal[l][e], c.name});
      std::sort(size.begin(), size.end(),
                [](const auto& x, const auto& y) { return x.first > y.first; });
      // Marks by name the first two after sorting. With counting statistics of 2 and contributions
      // of 5 and 1, the 5 and the counting statistics are dominant; a lone contribution is marked
      // whatever its size. Names have to differ, since entries sharing one are marked together.
      auto dominant = [&](const std::string& n) {
        return (size.size() > 0 && size[0].second == n) || (size.size() > 1 && size[1].second == n);
      };
      const std::string el = rtrim(run.profiles.elements[e].symbol);
      // Counting statistics come from no rerun, so the plus, minus, asymmetric and thickness cells
      // stay empty.
      o << l + 1 << "," << el << ",counting statistics,"
        << number(b.rows[l].elements[e].areal.sigma) << ",,,,"
        << number(b.rows[l].elements[e].atPercent.sigma) << ",,"
        << (dominant("counting statistics") ? "yes" : "") << "\n";
      for (const Contribution& c : b.contributions) {
        const double base = b.rows[l].elements[e].areal.value;
        // The changes keep their sign: 5.2e16 and 4.9e16 around a base of 5e16 give 2e+15 and
        // -1e+15. The thickness belongs to the layer and is repeated for each of its elements.
        o << l + 1 << "," << el << "," << c.name << "," << number(c.areal[l][e]) << ","
          << number(c.plus[l].elements[e].areal.value - base) << ","
          << number(c.minus[l].elements[e].areal.value - base) << ","
          << (c.asymmetric[l][e] ? "yes" : "") << "," << number(c.atPercent[l][e]) << ","
          << number(c.thickness[l]) << "," << (dominant(c.name) ? "yes" : "") << "\n";
      }
    }
  return o.str();
}

}  // namespace erd::layers
