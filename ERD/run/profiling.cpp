// The monitor normalisation and the initial conversion of each element.
#include "profiling.h"

#include <climits>
#include <cmath>

#include "channelfile.h"
#include "elementpass.h"
#include "kinematics.h"
#include "resultcheck.h"
#include "resultstable.h"
#include "runio.h"
#include "tablerecords.h"
#include "textio.h"

namespace erd {

namespace {

// Counts of channel k; channels outside the spectrum hold none.
inline double at(const Channels& det, long k) {
  return (k >= 1 && k <= kChannels) ? static_cast<double>(det[k]) : 0.0;
}

// A channel position kept within the span in which integration can see
// counts (positions 0.5 to 1024.5), with room on both sides.
inline double boundedPosition(double f) {
  if (std::isnan(f)) return 0;
  if (f < -1) return -1;
  if (f > kChannels + 2) return kChannels + 2;
  return f;
}

// Energy at the upper edge of channel k of a calibration table; outside the
// table the edges are continued linearly from its two end channels.
double tableEdge(CalReading e, int k) {
  if (k < 1) return e[1] - (e[2] - e[1]) * (1 - k);
  if (k > kChannels) return e[kChannels] + (e[kChannels] - e[kChannels - 1]) * (k - kChannels);
  return e[k];
}

// Position of energy eo in a calibration table, searching downward from
// start for the first channel i with e[i] < eo (channel 1 at the lowest), and
// the channel index ip that holds it: i + 1 from the middle of the two table
// energies up, i below. Once such a channel is found the position follows the
// straight line through e[i] and e[i + 1], also for an energy above e[i + 1]
// (an interval above the surface edge reaching beyond the start channel),
// and ip stays i or i + 1. An energy below the whole table, or a start
// outside the table, is placed by continuing the table's channels linearly;
// that position is kept within the span integration can see and ip follows it.
void tablePosition(CalReading e, double eo, int start, bool startInTable, int& i, double& f,
                   long& ip) {
  i = start;
  if (i > kChannels - 1) i = kChannels - 1;
  if (i < 1) i = 1;
  while (i > 1 && !(e[i] < eo)) --i;
  const double lo = e[i];
  const double hi = e[i + 1];
  ip = eo >= (lo + hi) / 2 ? i + 1 : i;
  f = (eo - lo) / (hi - lo) + i + 0.5;
  if (startInTable && lo < eo && std::isfinite(f)) return;
  if (!(f >= i + 0.5 && f < i + 1.5)) {
    f = std::isfinite(f) ? boundedPosition(f) : static_cast<double>(ip);
    ip = static_cast<long>(std::floor(f));
  }
}

// Counts turned into a concentration; a collision that cannot send its
// particle into the detector (cross section 0) is assigned nothing.
inline double countsToFraction(double counts, double r, double sigd) {
  return sigd != 0 ? counts * r / sigd : 0.0;
}

}  // namespace

int truncToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

std::string fileNameField(const std::string& name) {
  std::string r = name.substr(0, 22);
  r.resize(22, ' ');
  return r;
}

std::string stamped(const std::string& second) {
  return "\n" + FixedLine().x(10).a(timeStamp(), 30).str() + second;
}

void logSpectrumRead(State& s, const std::string& name) {
  logWrite(s, stamped(FixedLine()
                          .x(10)
                          .lit(" DETECTOR SPECTRUM ")
                          .a(fileNameField(name), 22)
                          .lit(" HAS BEEN READ")
                          .str()));
}

void columnToChannels(const ConcTable& conc, int iele, Channels& out) {
  out[0] = 0;
  for (int k = 1; k <= kChannels; ++k) out[k] = conc[k][iele];
}

void channelsToColumn(ConcTable& conc, int iele, const Channels& in) {
  for (int k = 1; k <= kChannels; ++k) conc[k][iele] = in[k];
}

double integrate(const Channels& det, double f1, double f2, long i1, long i2) {
  const double h1 = i1 + 0.5;
  const double h2 = i2 + 0.5;
  if (i1 == i2) {
    if (f1 <= h1 && f2 <= h1) return at(det, i1) * (f1 - f2);
    if (f1 > h1 && f2 > h1) return at(det, i1 + 1) * (f1 - f2);
    if (f1 > h1 && h1 >= f2) return at(det, i1 + 1) * (f1 - h1) + at(det, i1) * (h1 - f2);
    return 0;
  }
  const double som1 =
      f1 <= h1 ? at(det, i1) * (f1 - i1) : at(det, i1 + 1) * (f1 - h1) + at(det, i1) / 2;
  const double som2 =
      f2 < h2 ? at(det, i2 + 1) / 2 + at(det, i2) * (h2 - f2) : at(det, i2 + 1) * (i2 + 1 - f2);
  double result = som1 + som2;
  if (i1 > i2 + 1) {
    double mid = at(det, i1) / 2 + at(det, i2 + 1) / 2;
    const long lo = i2 + 2 < 1 ? 1 : i2 + 2;
    const long hi = i1 - 1 > kChannels ? kChannels : i1 - 1;
    for (long m = lo; m <= hi; ++m) mid += det[m];
    result += mid;
  }
  return result;
}

double surfaceEnergyLinear(double eo1, double eo2, const Channels& det, double ed, double bd) {
  const double f1 = boundedPosition((eo1 - bd) / ed + 1);
  const double f2 = boundedPosition((eo2 - bd) / ed + 1);
  return integrate(det, f1, f2, static_cast<long>(std::floor(f1)),
                   static_cast<long>(std::floor(f2)));
}

double surfaceEnergyCalibrated(double eo1, double eo2, const Channels& det, CalReading e,
                               int& ichn1) {
  int i;
  double f1, f2;
  long i1, i2;
  const bool startInTable = ichn1 >= 1 && ichn1 <= kChannels - 1;
  tablePosition(e, eo1, ichn1, startInTable, i, f1, i1);
  ichn1 = i;
  int k;
  tablePosition(e, eo2, ichn1, startInTable, k, f2, i2);
  return integrate(det, f1, f2, i1, i2);
}

ElementSetup elementSetup(const RunInput& in, const RunSetup& setup, const CalibrationTables& cal,
                          const Normalisation& norm, int iele) {
  const ElementRecord& deck = in.element[static_cast<std::size_t>(iele)];
  const DetectedParticle detected = detectedParticle(in, iele);
  ElementSetup e;
  e.iele = iele;
  e.mp = in.beam.mp;
  e.mc = deck.amass;
  e.md = detected.mass;
  e.iz1 = in.beam.iz1;
  e.iz2 = deck.izdet;
  e.izd = detected.z;
  e.reta1 = setup.reta1;
  e.reta2 = setup.reta2[iele];
  // The deck's calibration in MeV (its items stay as read, in keV).
  e.slope = deck.slope / 1000;
  e.zero = deck.zero / 1000;
  e.alpha = in.beam.alpha_slope / 1000;
  e.arho = deck.arho;
  e.calTable = deck.arho > 0;
  e.ecal = CalReading(cal, iele);
  e.ichan = cal.ichan[iele];
  e.ratio = setup.ratio[iele];
  e.rnorm = norm.rnorm[iele];
  return e;
}

ProfileColumn concentrationProfile(const ElementSetup& e, double r, const EdTable& erd,
                                   const EdTable& eod, const Channels& det, ResultsTable* notes) {
  ProfileColumn p;
  auto put = [&](int k, double abon) {
    const double v = abon * kConcScale + 0.5;
    if (p.bad == 0 && (!concentrationFits(v) || abon < 0)) {
      p.bad = k;
      p.badValue = abon < 0 ? abon * kConcScale : v;
    }
    p.conc[k] = truncToInt(v);
  };
  int ichn1 = 0;
  auto counts = [&](double upper, double lower) {
    return e.calTable ? surfaceEnergyCalibrated(upper, lower, det, e.ecal, ichn1)
                      : surfaceEnergyLinear(upper, lower, det, e.slope, e.zero);
  };
  const double gap = eod[1] - eod[2];
  double sigd = scatteringCrossSection(e.mp, e.mc, e.md, e.iz1, e.iz2, e.reta1, e.reta2, erd[1]);
  for (int i = 1; i <= 5; ++i) {
    ichn1 = e.ichan + 10;
    const double n = counts(eod[1] + i * gap, eod[1] + (i - 1) * gap);
    const double abon = countsToFraction(n, r, sigd);
    if (notes) noteResultsChannel(*notes, 6 - i, n, abon, countsToFraction(1, r, sigd));
    put(6 - i, abon);
  }
  ichn1 = e.ichan + 1;
  int i = 1;
  for (;;) {
    const int j = i + 1;
    if (j <= kTableSize && eod[j] > 0 && eod[j] > e.zero) {
      const double eav = (erd[i] + erd[j]) / 2;
      sigd = scatteringCrossSection(e.mp, e.mc, e.md, e.iz1, e.iz2, e.reta1, e.reta2, eav);
      const double n = counts(eod[i], eod[j]);
      const double abon = countsToFraction(n, r, sigd);
      if (notes) noteResultsChannel(*notes, i + 5, n, abon, countsToFraction(1, r, sigd));
      put(i + 5, abon);
      i = j;
    } else {
      // Deeper channels stay 0 (the column starts so).
      p.lconv = i + 4;
      return p;
    }
  }
}

void commitProfile(State& s, int iele, const ProfileColumn& p) {
  channelsToColumn(s.matrix.conc, iele, p.conc);
  s.edges.lconv[iele] = p.lconv;
}

MonitorSetup monitorSetup(const RunInput& in, const RunSetup& setup, const StoppingTable& table) {
  const MonitorRecord& deck = in.monitor;
  MonitorSetup m;
  m.mp = in.beam.mp;
  m.mcmon = deck.mcmon;
  m.mdmon = setup.monitorDetected.mass;
  m.iz1 = in.beam.iz1;
  m.izmon = deck.izmon;
  m.izdmon = setup.monitorDetected.z;
  m.path = monitorPath(in, setup);
  m.binf = deck.binf;
  m.bsup = deck.bsup;
  m.dxabsm = deck.dxabsm;
  // The deck's calibration in MeV (its items stay as read, in keV).
  m.slopem = deck.slopem / 1000;
  m.zerom = deck.zerom / 1000;
  m.alpha = in.beam.alpha_slope / 1000;
  m.arhom = deck.arhom;
  m.beam = entryOf(table, IonType::Beam, 1);
  m.out = entryOf(table, IonType::MonitorParticle, 1);
  m.absorber = entryOf(table, IonType::MonitorAbsorber, 1);
  return m;
}

MonitorResult monitorNormalisation(const MonitorSetup& m, const Channels& spectrum,
                                   const StoppingCoefficients& stopping) {
  MonitorResult r;
  for (int k = m.binf < 1 ? 1 : m.binf; k <= m.bsup && k <= kChannels; ++k) r.nmon += spectrum[k];
  r.window.fkm = kinematicFactor(m.mp, m.mcmon, m.mdmon, m.path.reta1, m.path.retam);
  r.calibration = calibrationTable(stopping, m.absorber, m.path.ein, m.alpha, m.izdmon, m.mdmon,
                                   m.slopem, m.zerom, r.window.fkm, m.dxabsm, m.arhom);
  if (r.calibration.fault) {
    r.stop = MonitorStop::Stopping;
    return r;
  }
  const CalReading ecalm(r.calibration.ecal);
  StopWork w;
  // A stop met on the way: the run ends there with nothing more written.
  const auto stopped = [&]() { return takeStop(r, w); };
  const auto fails = [&](MonitorStop why, const std::string& message) {
    r.stop = why;
    r.log = "\n" + message;
    return r;
  };

  // The channel with all its digits: three, four from channel 1000 on.
  const auto tooHigh = [&]() {
    return fails(MonitorStop::UpperTooHigh, FixedLine()
                                                .x(10)
                                                .lit("UPPER CHANNEL BSUP= ")
                                                .i(m.bsup, m.bsup >= 1000 ? 4 : 3)
                                                .lit(" TOO HIGH;")
                                                .lit(" EXITING PROGRAM")
                                                .str());
  };

  // A window reaching above the channels the calibration table fills ends
  // above the surface edge (the table holds 0 there, not an energy).
  if (m.arhom > 0 && m.bsup > r.calibration.top) return tooHigh();
  const double eup = m.arhom > 0 ? tableEdge(ecalm, m.bsup) : (m.bsup + 0.5) * m.slopem + m.zerom;
  r.window.eupm = absorberWalk(stopping, w, m.absorber, eup, m.dxabsm, m.path.pasn, +1);
  if (stopped()) return r;
  // Above the surface energy no depth produces the window's upper edge
  // (the search below finds none either, whatever the calibration).
  if (r.window.eupm > r.window.fkm * m.path.ein) return tooHigh();
  const ProductionDepth upper =
      productionDepthInElement(stopping, w, m.path, m.beam, m.out, r.window.fkm, r.window.eupm);
  if (stopped()) return r;
  if (upper.ereac == -1)
    return fails(MonitorStop::UpperTooLow, FixedLine()
                                               .x(10)
                                               .lit("UPPER ENERGY TOO LOW; NORMALIZATION ERROR;")
                                               .lit(" EXITING PROGRAM")
                                               .str());
  if (upper.ereac == -2) return tooHigh();
  const double elow =
      m.arhom > 0 ? tableEdge(ecalm, m.binf - 1) : (m.binf - 0.5) * m.slopem + m.zerom;
  r.window.elowm = absorberWalk(stopping, w, m.absorber, elow, m.dxabsm, m.path.pasn, +1);
  if (stopped()) return r;
  const ProductionDepth lower =
      productionDepthInElement(stopping, w, m.path, m.beam, m.out, r.window.fkm, r.window.elowm);
  if (stopped()) return r;
  if (lower.ereac == -1)
    return fails(MonitorStop::LowerTooLow, FixedLine()
                                               .x(10)
                                               .lit("LOWER ENERGY TOO LOW; NORMALIZATION ERROR;")
                                               .lit(" EXITING PROGRAM")
                                               .str());
  // Without counts in the window there is no scale to normalise on.
  if (r.nmon <= 0)
    return fails(MonitorStop::NoCounts, FixedLine()
                                            .x(10)
                                            .lit("NO COUNTS IN THE MONITOR WINDOW;")
                                            .lit(" NORMALIZATION ERROR;")
                                            .lit(" EXITING PROGRAM")
                                            .str());
  r.emon = (upper.ereac + lower.ereac) / 2;
  r.dmon = (lower.dx - upper.dx) * m.path.p1;
  r.sigmon = scatteringCrossSection(m.mp, m.mcmon, m.mdmon, m.iz1, m.izmon, m.path.reta1,
                                    m.path.retam, r.emon);
  return r;
}

void commitMonitor(State& s, const MonitorResult& r) {
  s.monitorCounts.nmon = r.nmon;
  s.monitorWindow.fkm = r.window.fkm;
  int edge = 0;  // the monitor's surface-edge channel is not kept
  commitCalibration(s, r.calibration, CalColumn::monitor(s.calibration), edge);
  if (s.ended()) return;
  s.monitorWindow.eupm = r.window.eupm;
  s.monitorWindow.elowm = r.window.elowm;
  commitReport(s, r);
  if (r.stop != MonitorStop::None) return;
  s.normalisation.emon = r.emon;
  s.normalisation.dmon = r.dmon;
  s.monitorCounts.sigmon = r.sigmon;
}

bool normaliseOnMonitor(State& s, const RunInput& in, const RunSetup& setup) {
  const ChannelFile spectrum = readChannelFile(in.header.wdir, in.monitor.specm);
  const bool read = commitChannelRead(s, spectrum);
  if (s.ended()) return false;
  if (!read) {
    logWrite(s, "\n" + FixedLine().x(10).lit("MONITOR UNAVAILABLE; EXITING").str());
    return false;
  }
  logWrite(s, stamped(FixedLine()
                          .x(10)
                          .lit(" MONITOR SPECTRUM ")
                          .a(fileNameField(in.monitor.specm), 22)
                          .lit(" HAS BEEN READ")
                          .str()));
  const MonitorResult r = monitorNormalisation(monitorSetup(in, setup, s.stoppingTable),
                                               spectrum.values, s.coefficients);
  commitMonitor(s, r);
  return r.stop == MonitorStop::None && !s.ended();
}

ElementResult convertInitial(const ElementSetup& e, const Channels& spectrum,
                             const TableInputs& walks, const PassMatrix& pass,
                             const StoppingCoefficients& stopping, const ReadyTable* ready,
                             ResultsTable* notes) {
  ElementResult r;
  r.table = tableFor(stopping, ready, walks);
  if (r.table.fault) return r;
  r.surfe = r.table.eod[1];
  if (!std::isfinite(r.surfe * 1000.0)) {  // as SURFENER.ERD holds it, in keV
    r.fault = surfaceEnergyFault(e.iele, r.surfe * 1000.0);
    return r;
  }
  r.normalised = true;
  r.rnorm = pass.dmon / walks.p1 * pass.sigmon / static_cast<double>(pass.nmon) * e.ratio;
  if (!normalisationFits(r.rnorm)) {
    r.fault = normalisationFault(e.iele, r.rnorm);
    return r;
  }
  r.calibrated = true;
  r.calibration = calibrationTable(stopping, walks.absorber, walks.ein, e.alpha, e.izd, e.md,
                                   e.slope, e.zero, walks.fkd, walks.dxabs, e.arho);
  if (r.calibration.fault) return r;
  ElementSetup calibrated = e;
  calibrated.ecal = CalReading(r.calibration.ecal);
  calibrated.ichan = r.calibration.ichan;
  r.profile = concentrationProfile(calibrated, r.rnorm, r.table.erd, r.table.eod, spectrum, notes);
  r.profiled = true;
  if (r.profile.bad != 0) r.fault = concentrationFault(e.iele, r.profile.bad, r.profile.badValue);
  return r;
}

bool convertElement(State& s, const RunInput& in, const RunSetup& setup, int iele, double& fkd,
                    double& surfe, const ReadyTable* ready) {
  ChannelFile spectrum;
  if (!readElementSpectrum(s, in, iele,
                           "\n" + FixedLine().x(10).lit("DETECTOR SPECTRUM UNAVAILABLE;").str() +
                               "\n" + FixedLine().x(10).lit("EXITING").str(),
                           spectrum))
    return false;
  const ElementSetup e = elementSetup(in, setup, s.calibration, s.normalisation, iele);
  fkd = kinematicFactor(e.mp, e.mc, e.md, e.reta1, e.reta2);
  PassMatrix monitor;  // the pure monitor matrix
  monitor.nmon = s.monitorCounts.nmon;
  monitor.sigmon = monitor.sigmit = s.monitorCounts.sigmon;
  monitor.dmon = monitor.dmit = s.normalisation.dmon;
  if (s.results) beginResultsColumn(*s.results, monitorMasses(in.monitor.mcmon));
  const ElementResult r = convertInitial(
      e, spectrum.values, pureInputs(s.stoppingTable, walkSetup(in, setup, fkd, iele), iele),
      monitor, s.coefficients, ready, s.results);
  // Put in place, in the order the conversion makes them: the table's count,
  // records and stop, the surface energy, the normalisation, the calibration
  // table, the profile, a fault.
  commitReport(s, r.table);
  if (s.ended()) return false;
  surfe = r.surfe;
  if (r.normalised) s.normalisation.rnorm[iele] = r.rnorm;
  if (r.calibrated) {
    commitCalibration(s, r.calibration, CalColumn(s.calibration, iele), s.calibration.ichan[iele]);
    if (s.ended()) return false;
  }
  if (!r.profiled) {
    logWrite(s, r.fault);
    return false;
  }
  std::string& name = s.profiles.specp[iele];
  if (name.empty()) name = " ";
  name[0] = '0';
  commitProfile(s, iele, r.profile);
  if (!r.fault.empty()) {
    logWrite(s, r.fault);
    return false;
  }
  return writeElementProfile(s, in, iele, 0,
                             FixedLine()
                                 .x(10)
                                 .lit(" PROFILE SPECTRUM ")
                                 .a(fileNameField(name), 22)
                                 .lit(" HAS BEEN WRITTEN")
                                 .str());
}

bool readElementSpectrum(State& s, const RunInput& in, int iele, const std::string& unavailable,
                         ChannelFile& spectrum) {
  const std::string& ider = in.element[static_cast<std::size_t>(iele)].ider;
  spectrum = readChannelFile(in.header.wdir, ider);
  const bool read = commitChannelRead(s, spectrum);
  if (s.ended()) return false;
  if (!read) {
    logWrite(s, unavailable);
    return false;
  }
  logSpectrumRead(s, ider);
  return true;
}

bool writeElementProfile(State& s, const RunInput& in, int iele, int itt,
                         const std::string& written) {
  Channels prof;
  columnToChannels(s.matrix.conc, iele, prof);
  const std::string path = channelFilePath(in.header.wdir, s.profiles.specp[iele]);
  if (!commitFileWrite(s, writeProfileFile(path, in.beam.pasn, prof))) return false;
  if (s.results &&
      !commitFileWrite(
          s, writeResultsTable(
                 path, resultsTableText(in, iele, resultsPass(in, iele, itt, s.monitorCounts.nmon),
                                        *s.results, path))))
    return false;
  logWrite(s, stamped(written));
  return true;
}

}  // namespace erd
