/*
 * Carries a measurement from events and cuts to spectrum files and to a simulation deck that reads
 * them. The events are assigned to selections once, selections of the same element and mass are
 * merged, and one spectrum is made for each merged group. The set that results is then used twice:
 * its spectra are written to disk, and its file names and calibrations are put into the matching
 * deck records. Both uses take the file name from the same field, so the deck names the files that
 * were written. Failures are reported through error strings, which callers have to check before
 * going on.
 */
#include "spectrumset.h"

#include <cmath>
#include <sstream>

#include "deckrules.h"

namespace tofe {

namespace {

// Drops the filler "X" of a one-letter symbol and adds the mass rounded to a whole number: "HX"
// with 1.008 gives "H1", "SI" with 27.977 gives "SI28".
std::string fileBase(const std::string& element, double mass) {
  std::string base = element;
  if (base.size() == 2 && base[1] == 'X') base.resize(1);
  return base + std::to_string(std::lround(mass));
}

// Inserts the suffix before the last dot. Without a dot, substr(0, npos) is the whole name and the
// suffix simply ends it.
std::string unweightedName(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  return file.substr(0, dot) + "-UNWEIGHTED" + (dot == std::string::npos ? "" : file.substr(dot));
}

// Uses the stream's default format, so 1.008 prints as "1.008" where std::to_string would give
// "1.008000".
std::string fixed(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

}  // namespace

// An element absent from the option maps keeps the request's defaults: time of flight and no
// efficiency. The request is returned even when `error` is set, so the caller must look at `error`
// first. The efficiency is passed on as a bare pointer, so the table must outlive the request.
SpectrumRequest spectrumRequest(const SpectrumOptions& options, const std::string& element,
                                double mass, std::string& error) {
  SpectrumRequest r;
  const auto src = options.source.find(element);
  if (src != options.source.end()) r.source = src->second;
  r.mass = mass;
  r.tof = options.telescope.tof;
  r.energy = options.telescope.energy;
  const auto eff = options.efficiency.find(element);
  if (eff != options.efficiency.end()) r.efficiency = eff->second;
  if (r.source == EnergySource::TimeOfFlight && !(r.tof.length > 0 && r.tof.a != 0))
    error = element + ": energies from the time of flight need its calibration";
  if (r.source == EnergySource::EnergyDetector && !(r.energy.slope > 0))
    error = element + ": energies from the energy detector need its calibration";
  return r;
}

SpectrumSet makeSpectra(const std::vector<Event>& events, const std::vector<Selection>& selections,
                        const SpectrumOptions& options, int threads) {
  SpectrumSet set;
  const Assignment a = assignEvents(events, selections, threads);
  // The second bound matters because assignEvents() limits how many selections it counts, and
  // `a.overlapped` is read at the same index.
  for (std::size_t k = 0; k < selections.size() && k < a.counts.size(); ++k) {
    const Selection& s = selections[k];
    ElementSpectrum* e = nullptr;
    // Selections merge only when the symbol and the mass are exactly equal: two cuts "HX 1.008"
    // share a spectrum, while "HX 1.008" and "HX 1.01" make two.
    for (ElementSpectrum& x : set.spectra)
      if (x.element == s.element && x.mass == s.mass) e = &x;
    if (!e) {
      // Adding an element can move the vector's contents, so `e` is taken after the push_back and
      // looked up afresh for each selection.
      set.spectra.push_back({});
      e = &set.spectra.back();
      e->element = s.element;
      e->mass = s.mass;
      e->file = fileBase(s.element, s.mass) + ".SPE";
      const auto src = options.source.find(s.element);
      // Kept with the spectrum because fillDeck() later needs it to decide which foils the
      // particles had crossed.
      if (src != options.source.end()) e->source = src->second;
    }
    e->selections.push_back(static_cast<int>(k));
    e->overlapped += a.overlapped[k];
  }
  for (ElementSpectrum& e : set.spectra) {
    const SpectrumRequest r = spectrumRequest(options, e.element, e.mass, set.error);
    // Stops at the first element that fails; the set then still holds the entries made so far,
    // some without a filled spectrum.
    if (!set.error.empty()) return set;
    e.weighted = r.efficiency != nullptr;
    e.spectrum = makeSpectrum(events, a.owner, e.selections, r);
    if (!e.spectrum.ok()) {
      set.error = e.element + " " + fixed(e.mass) + ": " + e.spectrum.error;
      return set;
    }
  }
  return set;
}

bool absorberOf(const Telescope& t, EnergySource source, Foil& absorber, std::string& error) {
  absorber = Foil{};
  std::vector<const Foil*> crossed{&t.firstFoil};
  if (source == EnergySource::EnergyDetector) {
    crossed.push_back(&t.secondFoil);
    crossed.push_back(&t.window);
  }
  for (const Foil* f : crossed) {
    // A layer without an element or with zero thickness is skipped before the comparison, so it
    // can never cause a conflict of elements.
    if (f->element.empty() || f->thickness == 0) continue;
    // Symbols are compared after deckSymbol(), so both sides of the comparison are in the deck's
    // form.
    const std::string el = erd::deckSymbol(f->element);
    if (!absorber.element.empty() && absorber.element != el) {
      error = "the foils are of " + absorber.element + " and " + el +
              ": the deck holds one absorber element per detector";
      return false;
    }
    absorber.element = el;
    absorber.thickness += f->thickness;
  }
  return true;
}

// `dir` is joined to the name as it stands, without a separator being added. Files written before
// a failure remain on disk.
bool writeSpectra(const SpectrumSet& set, const std::string& dir, std::string& error) {
  for (const ElementSpectrum& e : set.spectra) {
    if (!writeSpectrumFile(dir + e.file, e.spectrum.counts)) {
      error = "cannot write " + dir + e.file;
      return false;
    }
    if (e.weighted && !writeSpectrumFile(dir + unweightedName(e.file), e.spectrum.unweighted)) {
      error = "cannot write " + dir + unweightedName(e.file);
      return false;
    }
  }
  return true;
}

// Works on the deck in place, elements first and then the monitor. When it returns false, elements
// handled before the failure already carry their new values.
bool fillDeck(erd::RunInput& deck, const SpectrumSet& set, const Telescope& t,
              std::vector<std::string>& notes, std::string& error) {
  // Picks the nearest mass within 0.5, and the earlier spectrum on a tie. A deck mass of 28 takes
  // 27.977 and not 28.976, which is 0.976 away. The pointer returned refers into `set`.
  auto match = [&](const std::string& symbol, double mass) -> const ElementSpectrum* {
    const ElementSpectrum* best = nullptr;
    for (const ElementSpectrum& e : set.spectra)
      if (e.element == erd::deckSymbol(symbol) && std::fabs(e.mass - mass) <= 0.5 &&
          (!best || std::fabs(e.mass - mass) < std::fabs(best->mass - mass)))
        best = &e;
    return best;
  };
  for (int i = 1; i <= deck.nele; ++i) {
    erd::ElementRecord& r = deck.element[static_cast<std::size_t>(i)];
    const ElementSpectrum* e = match(r.recdet, r.amass);
    if (!e) {
      notes.push_back("element " + std::to_string(i) + " (" + r.recdet +
                      ") has no selection; its record is kept");
      continue;
    }
    Foil absorber;
    if (!absorberOf(t, e->source, absorber, error)) return false;
    r.ider = e->file;
    r.slope = e->spectrum.slope;
    r.zero = e->spectrum.zero;
    // The new spectrum's calibration is linear, so slope and zero describe it completely.
    r.arho = 0;
    if (!absorber.element.empty()) {  // no foils given: the deck's absorber stays
      r.abselem = absorber.element;
      r.dxabs = absorber.thickness;
    }
    notes.push_back("element " + std::to_string(i) + " (" + r.recdet + ") reads " + e->file);
  }
  erd::MonitorRecord& m = deck.monitor;
  if (const ElementSpectrum* e = match(m.recmon, m.mcmon)) {
    // carry() turns channels into energies with slope and zero alone, which holds only for a
    // linear calibration.
    if (m.arhom != 0) {
      error =
          "the monitor window is given in a pulse-height-defect calibration; "
          "it cannot be carried to the new spectrum's channels";
      return false;
    }
    // Channel k of a linear calibration is centred at zero + (k - 1) x slope.
    auto carry = [&](int k) {
      const double energy = m.zerom + (k - 1) * m.slopem;
      return static_cast<int>(std::lround((energy - e->spectrum.zero) / e->spectrum.slope)) + 1;
    };
    const int binf = carry(m.binf), bsup = carry(m.bsup);
    if (binf < 1 || bsup > kSpectrumChannels || binf > bsup) {
      error = "the monitor window lies outside the new spectrum of " + e->file;
      return false;
    }
    Foil absorber;
    if (!absorberOf(t, e->source, absorber, error)) return false;
    // Every check that can fail lies above this point, so the monitor record is changed as a whole
    // or left as it was.
    m.specm = e->file;
    m.slopem = e->spectrum.slope;
    m.zerom = e->spectrum.zero;
    m.arhom = 0;
    if (!absorber.element.empty()) {
      m.abselem = absorber.element;
      m.dxabsm = absorber.thickness;
    }
    notes.push_back("the monitor reads " + e->file + ", window channels " + std::to_string(binf) +
                    " to " + std::to_string(bsup));
    m.binf = binf;
    m.bsup = bsup;
  } else {
    notes.push_back("the monitor (" + m.recmon + ") has no selection; its record is kept");
  }
  return true;
}

}  // namespace tofe
