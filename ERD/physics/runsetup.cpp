// What a run derives once from its deck: angles, particles, paths.
#include "runsetup.h"

#include <cmath>

#include "kinematics.h"

namespace erd {

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }
}  // namespace

RunSetup runSetup(const RunInput& in) {
  RunSetup r;
  const double pasn = in.beam.pasn;
  r.reta1 = in.beam.tetain / kDegree;
  r.retam = in.monitor.retam / kDegree;
  // A depth step is crossed at a slant, so the path is pasn / sin(angle): at 30 degrees it is
  // twice pasn.
  r.p1 = pasn / std::sin(r.reta1);
  r.p2m = pasn / std::sin(r.retam);
  // Held within 0..kMaxElements so that the loop stays inside the 1-based arrays.
  const int nele = in.nele < 0 ? 0 : (in.nele < kMaxElements ? in.nele : kMaxElements);
  for (int ik = 1; ik <= nele; ++ik) {
    const std::size_t k = ix(ik);
    const ElementRecord& e = in.element[k];
    r.reta2[k] = e.reta2 / kDegree;
    r.p2d[k] = pasn / std::sin(r.reta2[k]);
    r.ratio[k] = e.ratio / in.monitor.romegam;
    r.amass[k] = e.amass;
  }

  DetectedParticle& m = r.monitorDetected;
  m.known = true;
  if (in.monitor.extp == "ERD") {
    m.z = in.monitor.izmon;
    m.mass = in.monitor.mcmon;
    m.symbol = in.monitor.recmon;
  } else {
    m.z = in.beam.iz1;
    m.mass = in.beam.mp;
    m.symbol = in.beam.proj;
  }

  const int nit = in.mode.nit;
  if (nit >= -3 && nit <= -1) {
    r.tofele = in.mode.tofele;
    const int last = in.nele + r.tofele < kMaxElements ? in.nele + r.tofele : kMaxElements;
    // The matrix masses go in behind the detected ones, and must be there before the fallback
    // search below reads amass.
    for (int jj = in.nele + 1; jj <= last; ++jj) r.amass[ix(jj)] = in.matrix[ix(jj)].amass;
  }

  MatrixComponents& c = r.matrix;
  c.first = 1;
  c.last = in.nele;
  if (r.tofele != 0) {
    // With nele = 2 and tofele = 3 the matrix is entries 3..5.
    c.first = in.nele + 1;
    c.last = in.nele + r.tofele;
  }
  if (c.first < 1) c.first = 1;
  if (c.last > kMaxElements) c.last = kMaxElements;
  c.fallback = 1;
  for (int j = c.first; j <= c.last; ++j) {
    // The comparison is exact, so a mass differing in the last digit does not match; the lowest
    // matching entry wins.
    if (r.amass[ix(j)] == in.monitor.mcmon) {
      c.fallback = j;
      break;
    }
  }
  return r;
}

}  // namespace erd
