// The sample of a simulation: the sample file's elements and layers, and
// their atomic fractions and atoms per mass by depth channel.
#include "simulator.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "filecase.h"
#include "textio.h"

namespace erd::sim {

namespace {

// Reads a sample description and turns it into the amount of each element per depth channel.
// readSampleFile opens the file and hands it to parseSample, which stops at the first bad line and
// reports its number. channelFractions and channelAtomsPerMass then share perChannel, which
// averages a quantity of the layers over each channel. They index a layer's fractions by element,
// so they rely on the rule parseSample enforces: one fraction per element, in the order of the
// element lines.
std::string lineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

// The whole token must be a finite number: "1e3" passes, while "12x", "nan" and an overflowing
// "1e999" fail. A failed call may still have changed v, so callers must check the result first.
bool parseNumber(const std::string& tok, double& v) {
  if (tok.empty()) return false;
  char* end = nullptr;
  v = std::strtod(tok.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// Accepts element lines, then layers, then at most one substrate. On failure `out` keeps what was
// read before the bad line, so it is usable only after a true return.
bool parseSample(std::istream& in, Sample& out, std::string& error) {
  out = Sample{};
  std::string line;
  int lineNo = 0;
  bool closed = false;  // a substrate has been given
  for (FreeReader::Status st; (st = readBoundedLine(in, line)) != FreeReader::Status::Eof;) {
    // Counted before blank and comment lines are skipped, so the numbers in messages match the
    // file.
    ++lineNo;
    if (st == FreeReader::Status::TooLong) {
      error = lineError(lineNo, "longer than " + std::to_string(kMaxLineLength) + " characters");
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    const std::string& key = tok[0];
    if (key == "element") {
      // The layers above were checked against the element count of their time; a later element
      // would leave them a fraction short.
      if (!out.layers.empty()) {
        error = lineError(lineNo, "element lines must come before the layers");
        return false;
      }
      SampleElement e;
      // The token count is tested first, so tok[1] and tok[2] exist when they are read.
      if (tok.size() != 3 || tok[1].size() > 2 || !parseNumber(tok[2], e.mass) || e.mass <= 0) {
        error = lineError(lineNo, "expected: element <symbol> <mass>");
        return false;
      }
      e.symbol = deckSymbol(tok[1]);
      out.elements.push_back(e);
    } else if (key == "layer" || key == "substrate") {
      if (out.elements.empty()) {
        error = lineError(lineNo, "no element lines before the first layer");
        return false;
      }
      if (closed) {
        error = lineError(lineNo, "nothing may follow the substrate");
        return false;
      }
      Layer l;
      std::size_t first = 1;
      if (key == "layer") {
        // A thickness of 0 is accepted; such a layer overlaps no channel and adds nothing.
        if (tok.size() < 2 || !parseNumber(tok[1], l.thickness) || l.thickness < 0) {
          error = lineError(lineNo, "expected: layer <thickness> <fractions>");
          return false;
        }
        first = 2;
      } else {
        l.unlimited = true;
        closed = true;
      }
      // For two elements, "layer 100 0.5 0.5" has 4 tokens and first = 2, leaving the 2 fractions
      // required.
      if (tok.size() - first != out.elements.size()) {
        error = lineError(lineNo, "expected " + std::to_string(out.elements.size()) +
                                      " fractions, one per element");
        return false;
      }
      for (std::size_t i = first; i < tok.size(); ++i) {
        double f = 0;
        if (!parseNumber(tok[i], f) || f < 0) {
          error = lineError(lineNo, "fraction '" + tok[i] + "' is not a number of at least 0");
          return false;
        }
        // Fractions are stored as given, without scaling their sum to 1.
        l.fractions.push_back(f);
      }
      out.layers.push_back(l);
    } else {
      error = lineError(lineNo, "unknown keyword '" + key + "'");
      return false;
    }
  }
  if (out.elements.empty() || out.layers.empty()) {
    error = "the sample needs at least one element line and one layer";
    return false;
  }
  return true;
}

bool readSampleFile(const std::string& path, Sample& out, std::string& error) {
  if (isOtherThanRegularFile(path)) {
    error = "the sample file " + path + " is not a regular file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot open the sample file " + path;
    return false;
  }
  if (!parseSample(in, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace {

// Per depth channel, the layers' values of each element (value(layer, e))
// weighted by the layers' shares of the channel.
template <typename Value>
std::vector<Arr1<double, kChannels>> perChannel(const Sample& sample, double pasn, Value value) {
  std::vector<Arr1<double, kChannels>> frac(sample.elements.size());
  for (auto& f : frac) f.fill(0.0);
  // Without a positive step there are no depth channels to fill; this also avoids dividing by 0
  // below.
  if (!(pasn > 0)) return frac;
  // The surface is the top of channel 6, so channels 1 to 5 stay 0.
  for (int k = 6; k <= kChannels; ++k) {
    const double top = (k - 6) * pasn, bottom = (k - 5) * pasn;
    double layerTop = 0;
    for (const Layer& l : sample.layers) {
      const double layerBottom = l.unlimited ? HUGE_VAL : layerTop + l.thickness;
      // With a step of 10 and a layer of 15 on a substrate, channel 7 spans 10 to 20 and overlaps
      // each by 5, so it takes half of either value. Without a substrate the lower half would add
      // nothing.
      const double overlap = std::min(bottom, layerBottom) - std::max(top, layerTop);
      if (overlap > 0)
        for (std::size_t e = 0; e < frac.size(); ++e) frac[e][k] += value(l, e) * overlap / pasn;
      layerTop = layerBottom;
      // Layers further down start below this channel.
      if (layerTop >= bottom) break;
    }
  }
  return frac;
}

}  // namespace

std::vector<Arr1<double, kChannels>> channelFractions(const Sample& sample, double pasn) {
  return perChannel(sample, pasn, [](const Layer& l, std::size_t e) { return l.fractions[e]; });
}

std::vector<Arr1<double, kChannels>> channelAtomsPerMass(const Sample& sample, double pasn) {
  return perChannel(sample, pasn, [&](const Layer& l, std::size_t e) {
    // Mean atom mass of the layer, its fractions taken as given.
    double sum = 0, mass = 0;
    // Equal fractions 0.5 of masses 10 and 30 have the mean mass 20, giving 0.5 / 20 = 0.025 each;
    // fractions of 1 and 1 would give twice that.
    for (std::size_t j = 0; j < l.fractions.size(); ++j) {
      sum += l.fractions[j];
      mass += l.fractions[j] * sample.elements[j].mass;
    }
    // A layer whose fractions are all 0 has no mean mass and yields 0 instead of 0 / 0.
    return mass > 0 ? l.fractions[e] * sum / mass : 0.0;
  });
}
}  // namespace erd::sim
