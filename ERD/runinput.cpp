/*
 * Copies the records read from the deck into the blocks of State that the physics works on, and
 * derives angles and path lengths from them. The applyX functions are plain assignments, except
 * that applyGeometry reads back what applyBeam and applyMonitor have stored (pasn, mp, iz1, mcmon,
 * izmon), so it has to come after both. Element arrays count from 1, with the matrix elements
 * behind the detected ones.
 */
#include "runinput.h"

#include <cmath>

#include "kinematics.h"
#include "state.h"

namespace erd {

namespace {
std::size_t ix(int i) { return static_cast<std::size_t>(i); }
}  // namespace

DetectedParticle detectedParticle(const RunInput& in, int iele) {
  DetectedParticle p;
  // An index out of range, or a type other than ERD and RBS, returns the particle as constructed,
  // so callers must look at known first.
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

void applyHeader(State& s, const HeaderRecords& h) { s.dsk.wdir = h.wdir; }

void applyBeam(State& s, const BeamRecord& b) {
  s.d.mp = b.mp;
  s.d.iz1 = b.iz1;
  s.c.ein = b.ein;
  s.c.efin = b.efin;
  s.c.pasn = b.pasn;
  s.cal.alpha_slope = b.alpha_slope;
  s.scoef96.iunit = b.iunit;
  s.dsk.dstep = b.pasn;
}

void applyMonitor(State& s, const MonitorRecord& m) {
  s.d.mcmon = m.mcmon;
  s.d.izmon = m.izmon;
  s.m.slopem = m.slopem;
  s.m.zerom = m.zerom;
  s.cal.arhom = m.arhom;
  s.spec.specm = m.specm;
}

void applyElement(State& s, const ElementRecord& e, int ik) {
  if (ik < 1 || ik > kMaxElements) return;
  const std::size_t k = ix(ik);
  s.ide.amass[k] = e.amass;
  s.q.dxabs[k] = e.dxabs;
  s.m.slope[k] = e.slope;
  s.m.zero[k] = e.zero;
  s.cal.arho[k] = e.arho;
}

void applyMode(State& s, const RunInput& in) {
  s.el.nele = in.nele;
  s.el.tofele = in.mode.tofele;
  const int nit = in.mode.nit;
  if (nit < -3 || nit > -1) return;  // no mode records
  const int last =
      in.nele + in.mode.tofele < kMaxElements ? in.nele + in.mode.tofele : kMaxElements;
  // Matrix elements take the slots after the detected ones: nele 3 and tofele 2 fill slots 4 and
  // 5, cut off at kMaxElements.
  for (int jj = in.nele + 1; jj <= last; ++jj) {
    const std::size_t j = ix(jj);
    const MatrixRecord& m = in.matrix[j];
    s.ide.amass[j] = m.amass;
    s.edge.ledge[j] = m.ledge;
    s.edge.cedge[j] = m.cedge;
    s.edge.lcut[j] = m.lcut;
    if (nit == -1) s.spec.specp[j] = m.specp;
  }
}

void applyGeometry(State& s, const RunInput& in) {
  if (in.monitor.extp == "ERD") {
    s.d.mdmon = s.d.mcmon;
    s.drv.recpar = in.monitor.recmon;
    s.d.izdmon = s.d.izmon;
  } else {
    s.d.mdmon = s.d.mp;
    s.drv.recpar = in.beam.proj;
    s.d.izdmon = s.d.iz1;
  }
  s.c.reta1 = in.beam.tetain / kDegree;
  s.c.retam = in.monitor.retam / kDegree;
  // Path along a beam inclined to the surface for one depth step: pasn 10 at 30 degrees gives 20.
  s.c.p1 = s.c.pasn / std::sin(s.c.reta1);
  s.c.p2m = s.c.pasn / std::sin(s.c.retam);
  const int nele = in.nele < kMaxElements ? in.nele : kMaxElements;
  for (int ik = 1; ik <= nele; ++ik) {
    const std::size_t k = ix(ik);
    s.c.reta2[k] = in.element[k].reta2 / kDegree;
    s.c.p2d[k] = s.c.pasn / std::sin(s.c.reta2[k]);
    s.q.ratio[k] = in.element[k].ratio / in.monitor.romegam;
  }
}

}  // namespace erd
