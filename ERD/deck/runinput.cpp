// The deck's records as read, with the defaults of the items left out.
#include "runinput.h"

namespace erd {

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }
}  // namespace

DetectedParticle detectedParticle(const RunInput& in, int iele) {
  DetectedParticle p;
  if (iele < 1 || iele > kMaxDetectedElements) return p;
  const ElementRecord& e = in.element[ix(iele)];
  if (e.type == "ERD") {
    p.known = true;
    p.z = e.izdet;
    p.mass = e.amass;
    p.symbol = e.recdet;
  } else if (e.type == "RBS") {
    p.known = true;
    p.z = in.beam.iz1;
    p.mass = in.beam.mp;
    p.symbol = in.beam.proj;
  }
  return p;
}

std::string matrixProfileSymbol(const std::string& profile) {
  std::string symbol = profile.size() > 3 ? profile.substr(3, 2) : "";
  symbol.resize(2, ' ');
  return symbol;
}

}  // namespace erd
