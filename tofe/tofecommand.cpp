/*
 * Runs the erdtofe command from its arguments to its files. Options are collected first, then the
 * deck, events and selections are read; the spectra made from them are written and reported, and
 * last comes the deck that refers to them. A wrong command line returns 2 with the usage text, a
 * failure in reading, computing or writing returns 1 with a message on err, and success returns 0.
 */
#include "tofecommand.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

#include "atomicfile.h"
#include "deckwriter.h"
#include "simulator.h"
#include "spectrumset.h"
#include "textio.h"

namespace tofe {

namespace {

const char* const kUsage =
    "usage: erdtofe [options] EVENTS SELECTIONS\n"
    "  --tof A B L           time of flight t = A x channel + B (ns) over L (m)\n"
    "  --energy SLOPE ZERO   energy detector E = SLOPE x channel + ZERO (keV)\n"
    "  --from-detector EL    element EL's energies from the energy detector\n"
    "                        (default: from the time of flight)\n"
    "  --efficiency EL FILE  weigh EL's events by 1/efficiency(E) (two columns: keV, efficiency)\n"
    "  --foil1 EL T, --foil2 EL T, --window EL T\n"
    "                        timing foils and detector window (deck's depth unit)\n"
    "  --wdir DIR            folder of the spectra (default: the current one)\n"
    "  --deck IN OUT         write OUT: the deck IN reading the new spectra\n"
    "  --threads N           threads (default: every usable core)\n";

// Accepts a whole argument only: "12x", an empty string, inf and nan are refused. v is overwritten
// even when the result is false, so callers must give up on failure.
bool number(const char* s, double& v) {
  if (!s) return false;
  char* end = nullptr;
  v = std::strtod(s, &end);
  return end != s && *end == '\0' && std::isfinite(v);
}

}  // namespace

int erdtofeMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  SpectrumOptions opt;
  std::vector<std::string> files;
  std::string wdir, deckIn, deckOut;
  // Owns the tables that opt.efficiency points to. Each sits in its own allocation, so the
  // pointers stay good when this vector grows, and it must outlive the call of makeSpectra.
  std::vector<std::unique_ptr<Efficiency>> efficiencies;
  int threads = 0;
  auto bad = [&](const std::string& why) {
    err << "erdtofe: " << why << "\n" << kUsage;
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Tells whether n more arguments follow. It has to be tested before argv[i + n] is read, which
    // the order of the || conditions below ensures. The values are taken as they come, so a
    // negative number such as --energy 5 -3 is not mistaken for an option.
    auto need = [&](int n) { return i + n < argc; };
    if (a == "--tof") {
      if (!need(3) || !number(argv[i + 1], opt.telescope.tof.a) ||
          !number(argv[i + 2], opt.telescope.tof.b) ||
          !number(argv[i + 3], opt.telescope.tof.length) || !(opt.telescope.tof.length > 0) ||
          opt.telescope.tof.a == 0)
        return bad("--tof needs A (not 0), B and a positive L");
      // Skips the values just used; the loop's own increment then moves to the next option.
      i += 3;
    } else if (a == "--energy") {
      if (!need(2) || !number(argv[i + 1], opt.telescope.energy.slope) ||
          !number(argv[i + 2], opt.telescope.energy.zero) || !(opt.telescope.energy.slope > 0))
        return bad("--energy needs a positive SLOPE and a ZERO");
      i += 2;
    } else if (a == "--from-detector") {
      if (!need(1)) return bad("--from-detector needs an element");
      // The symbol is normalised so that it matches the form the selections use, as in h and HX.
      opt.source[erd::deckSymbol(argv[++i])] = EnergySource::EnergyDetector;
    } else if (a == "--efficiency") {
      if (!need(2)) return bad("--efficiency needs an element and a file");
      // The table is read while the options are still being parsed, so an unreadable one ends the
      // run before any other input is opened. It is a file error, hence 1 without the usage text.
      const EfficiencyRead r = readEfficiency(argv[i + 2]);
      if (!r.ok()) {
        err << "erdtofe: " << r.error << "\n";
        return 1;
      }
      efficiencies.push_back(std::make_unique<Efficiency>(r.efficiency));
      // A second table for the same element replaces the pointer; the first stays owned but
      // unused.
      opt.efficiency[erd::deckSymbol(argv[i + 1])] = efficiencies.back().get();
      i += 2;
    } else if (a == "--foil1" || a == "--foil2" || a == "--window") {
      Foil f;
      // The foil is filled and checked on its own and reaches the telescope only when complete.
      if (!need(2) || !number(argv[i + 2], f.thickness) || f.thickness < 0)
        return bad(a + " needs an element and a thickness of at least 0");
      f.element = argv[i + 1];
      (a == "--foil1"   ? opt.telescope.firstFoil
       : a == "--foil2" ? opt.telescope.secondFoil
                        : opt.telescope.window) = f;
      i += 2;
    } else if (a == "--wdir") {
      if (!need(1)) return bad("--wdir needs a folder");
      wdir = argv[++i];
      // Paths are formed by plain joining, wdir + file, so the folder needs its slash. An empty
      // name is left alone, because "/" would mean the root folder.
      if (!wdir.empty() && wdir.back() != '/') wdir += '/';
    } else if (a == "--deck") {
      if (!need(2)) return bad("--deck needs IN and OUT");
      deckIn = argv[i + 1];
      deckOut = argv[i + 2];
      i += 2;
    } else if (a == "--threads") {
      double n = 0;
      if (!need(1) || !number(argv[i + 1], n) || n < 1 || n > 1024)
        return bad("--threads needs 1 to 1024");
      // The number was read as a real, so 2.7 becomes 2. Without the option threads stays 0, which
      // stands for every usable core.
      threads = static_cast<int>(n);
      ++i;
    } else if (!a.empty() && a[0] == '-') {
      // An input file whose name begins with a dash must therefore be given with a path, as in
      // ./-run.asc.
      return bad("unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return bad("an event file and a selections file are needed");

  erd::RunInput deck;
  if (!deckIn.empty()) {
    std::string error;
    if (!erd::sim::readDeckFile(deckIn, deck, error)) {
      err << "erdtofe: " << error << "\n";
      return 1;
    }
    // Checked before the events are read, so a deck that cannot be rewritten stops the run while
    // nothing has been written.
    if (deck.mode.nit < 0) {
      err << "erdtofe: " << deckIn
          << ": a deck of a matrix mode (its mode data) cannot be rewritten\n";
      return 1;
    }
  }
  const EventFile events = readEvents(files[0], threads);
  if (!events.ok()) {
    err << "erdtofe: " << events.error << "\n";
    return 1;
  }
  const SelectionsRead sel = readSelections(files[1]);
  if (!sel.ok()) {
    err << "erdtofe: " << sel.error << "\n";
    return 1;
  }
  out << files[0] << ": " << events.events.size() << " events in " << events.lines << " lines\n";
  const SpectrumSet set = makeSpectra(events.events, sel.selections, opt, threads);
  if (!set.ok()) {
    err << "erdtofe: " << set.error << "\n";
    return 1;
  }
  std::string error;
  // The spectra go out before the deck that names them. If the deck fails afterwards, they remain
  // in the folder.
  if (!writeSpectra(set, wdir, error)) {
    err << "erdtofe: " << error << "\n";
    return 1;
  }
  for (const ElementSpectrum& e : set.spectra) {
    // setw holds for the next item only, while left and right last until changed; that is why the
    // count switches to right and each new line sets left again.
    out << std::left << std::setw(3) << e.element << std::setw(9) << e.mass << std::setw(14)
        << (wdir + e.file) << " events " << std::right << std::setw(9) << e.spectrum.events;
    if (e.overlapped) out << " (" << e.overlapped << " also in an earlier selection)";
    out << "  from "
        << (e.source == EnergySource::TimeOfFlight ? "time of flight" : "energy detector")
        << "  slope " << erd::deckReal(e.spectrum.slope) << " keV/ch  zero "
        << erd::deckReal(e.spectrum.zero) << " keV";
    // Remarks from here on appear only when they apply, so a plain line means no weighting and no
    // event left out or beyond the table.
    if (e.weighted) out << "  weighted (unweighted beside it)";
    if (e.spectrum.unphysical)
      out << "  " << e.spectrum.unphysical << " without an energy left out";
    if (e.spectrum.outsideEfficiency)
      out << "  " << e.spectrum.outsideEfficiency << " beyond the efficiency table";
    out << "\n";
  }
  if (!deckOut.empty()) {
    // Notes are held back and printed only once the deck is written, so they never describe a file
    // that was not made.
    std::vector<std::string> notes;
    if (!fillDeck(deck, set, opt.telescope, notes, error)) {
      err << "erdtofe: " << error << "\n";
      return 1;
    }
    // The mode's matrix name as the setup dialog writes it (the engine pads
    // it to six characters either way).
    deck.mode.tarpro = erd::rtrim(deck.mode.tarpro);
    if (!erd::writeFileAtomically(deckOut, erd::deckText(deck), error)) {
      err << "erdtofe: " << error << "\n";
      return 1;
    }
    for (const std::string& n : notes) out << deckOut << ": " << n << "\n";
  }
  return 0;
}

}  // namespace tofe
