// erdsim's command line: the deck and the sample read, the options, the
// spectra and events written, and the check of a finished run.
#include "simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "atomicfile.h"
#include "calibration.h"
#include "channelfile.h"
#include "deck.h"
#include "deckrules.h"
#include "elements.h"
#include "energydepth.h"
#include "eventsim.h"
#include "filecase.h"
#include "folderlock.h"
#include "kinematics.h"
#include "runsample.h"
#include "spectrumcheck.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"
#include "textio.h"

namespace erd::sim {

namespace {

// The engine reader's failure as one line: its diagnostic without the
// program name, or the lines of a rejection joined.
std::string deckError(const DeckOutcome& o) {
  std::string text = o.message;
  const std::string program = "tarvex: ";
  // A message that starts with the program name is a single diagnostic already; cutting the prefix
  // lets the caller put its own name in front.
  if (text.compare(0, program.size(), program) == 0) return text.substr(program.size());
  // Other messages may span several indented lines. Blank lines are dropped and the rest trimmed
  // at both ends, so the lines "  A", "" and "  B" become "A; B".
  std::string joined;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = rtrim(line);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    joined += (joined.empty() ? "" : "; ") + line.substr(first);
  }
  return joined;
}

}  // namespace

// Reads the records in deck order, each one only while those before it were read without failure,
// since the reader moves through the stream and cannot skip a bad record. The first failure is the
// one reported. On failure out keeps the records read so far and must not be used.
bool parseDeck(std::istream& in, RunInput& out, std::string& error) {
  out = RunInput{};
  FreeReader r(in);
  r.setMaxBytes(kMaxDeckBytes);
  DeckOutcome o = readHeaderRecords(out, r);
  if (o.ok()) o = readBeamRecord(out, r);
  if (o.ok()) o = readMonitorRecord(out, r);
  if (o.ok()) o = readElementCount(out, r);
  for (int ik = 1; o.ok() && ik <= out.nele; ++ik) o = readElementRecord(out, r, ik);
  if (!o.ok()) {
    error = deckError(o);
    return false;
  }
  // The mode record is not needed for a simulation: when it does not read, whatever was filled in
  // is replaced by the defaults and the deck still counts as read.
  if (!readModeRecord(out, r).ok()) out.mode = ModeRecord{};
  return true;
}

bool readDeckFile(const std::string& path, RunInput& out, std::string& error) {
  // Tested before the open, because opening a FIFO would wait for a writer.
  if (isOtherThanRegularFile(path)) {
    error = "the deck " + path + " is not a regular file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot open the deck " + path;
    return false;
  }
  if (!parseDeck(in, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- command line

namespace {

const char* const kUsage =
    "usage: erdsim [options] DECK SAMPLE\n"
    "Writes the spectra that the detectors of the input deck DECK would record\n"
    "from the sample described in SAMPLE (the monitor's and each detected\n"
    "element's spectrum file, into the deck's working directory, taken from the\n"
    "current folder as tarvex takes it).\n"
    "  --monitor-counts N  expected counts in the monitor window (default 1e6)\n"
    "  --fwhm KEV          detector resolution, Gaussian FWHM in keV (default 0)\n"
    "  --fwhm-of FILE KEV  the resolution of one spectrum file (repeatable)\n"
    "  --noise             Poisson counting noise\n"
    "  --seed N            seed of the counting noise (default 1)\n"
    "  --coef DIR          folder of SCOEF.95A and SCOEF.95B (default: current folder)\n"
    "  --stopping FILE     electronic stopping from the GSTO stopping table FILE\n"
    "  --nuclear           add the nuclear stopping (universal potential)\n"
    "  --wdir DIR          write the spectra into DIR instead of the deck's working directory\n"
    "  --quiet             print nothing but errors\n"
    "  --events FILE       also list-mode events of a time-of-flight–energy telescope\n"
    "                      (each count an event; needs the next three options)\n"
    "  --flight-length M   flight length in m\n"
    "  --tof-cal A B       time of flight t = A x channel + B (ns)\n"
    "  --energy-cal S Z    energy detector E = S x channel + Z (keV)\n"
    "  --timing-fwhm PS    timing resolution, Gaussian FWHM in ps (default 0)\n"
    "  --energy-fwhm KEV   energy-detector resolution, FWHM in keV (default 0)\n"
    "   or: erdsim --profiles [--coef DIR] [--stopping FILE] [--nuclear] [--wdir DIR]\n"
    "                 [--quiet] DECK\n"
    "Checks a finished run of DECK: simulates from the run's final profile files\n"
    "(one layer per depth channel, in the matrix of the run's last pass) the\n"
    "spectrum of every detected element, writes it as <spectrum file>.sim\n"
    "(lines \"channel expected compared\") and prints chi2/N of the measured\n"
    "against the simulated spectrum over the channels of the converted depths\n"
    "and the surface edge that hold counts in either spectrum.\n";

bool toDouble(const std::string& s, double& v) { return parseNumber(s, v); }

// erdsim --profiles: the spectra of a run's final profiles beside the
// measured ones, and chi2/N of each.
int checkRun(const std::string& deckPath, const Options& options, const std::string& wdir,
             bool haveWdir, bool quiet, std::ostream& out, std::ostream& err) {
  RunInput deck;
  ChannelSample sample;
  Result result;
  std::string error;
  if (!readDeckFile(deckPath, deck, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  const std::string deckDir = rtrim(deck.header.wdir);
  // Only the .sim files follow --wdir; the measured spectra are still read from the deck's own
  // directory further down. The lock is therefore on the folder written to.
  const std::string dir = haveWdir ? wdir : deckDir;
  FolderLock folder;
  if (!folder.hold(dir)) {
    err << "erdsim: " << folderInUseMessage(dir) << "\n";
    return 2;
  }
  // The sample has to be filled from the run's files before it can be simulated; the short circuit
  // keeps the simulation from starting on a failed read, and leaves error with the message of the
  // step that failed.
  if (!runSample(deckPath, options.coefDir, options.stopping, sample, error) ||
      !simulateChannels(deck, sample, options, result, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  // Spectrum i belongs to detected element i + 1, as the deck's elements count from 1. The bound
  // by nele keeps that pairing inside the detected elements.
  for (std::size_t i = 0; i < result.spectra.size() && i < static_cast<std::size_t>(deck.nele);
       ++i) {
    const Spectrum& spec = result.spectra[i];
    std::vector<double> expected(kChannels), measured(kChannels);
    std::vector<bool> compared(kChannels);
    for (int k = 1; k <= kChannels; ++k) {
      // Channels count from 1 in the spectrum and from 0 in the vectors: channel 1 goes to index
      // 0. Both ends of the compared range are included, so 100 to 102 marks three channels.
      expected[k - 1] = spec.expected[k];
      compared[k - 1] = k >= spec.comparedLow && k <= spec.comparedHigh;
    }
    const std::string simPath = dir + spec.file + ".sim";
    // Written before the measured spectrum is read, so a missing measurement ends the check with
    // this element's .sim file already in place.
    if (!writeFileAtomically(simPath, simulatedSpectrumText(expected, compared), error)) {
      err << "erdsim: " << error << "\n";
      return 2;
    }
    // The measured spectrum read as the run read it (a FIFO or a device is
    // refused before it is opened).
    const ChannelFile counts = readChannelFile(deckDir, spec.file);
    if (counts.status != ChannelStatus::Read) {
      err << "erdsim: cannot read the measured spectrum " << resolveFileCase(deckDir + spec.file)
          << "\n";
      return 1;
    }
    for (int k = 1; k <= kChannels; ++k) measured[k - 1] = counts.values[k];
    const SpectrumCheck check(measured, expected, compared);
    if (!quiet) {
      char line[512];
      std::snprintf(line, sizeof line, "%-3s %-28s channels %4d to %4d  %s\n",
                    rtrim(deck.element[i + 1].recdet).c_str(), simPath.c_str(), spec.comparedLow,
                    spec.comparedHigh, check.summary().c_str());
      out << line;
    }
  }
  return 0;
}

// One option of the list-mode events at argv[i]: 0 when it is none of
// them, -1 when it does not read (said on err), else the items it took (and
// i moved past its values).
int eventOption(int argc, char** argv, int& i, EventTelescope& t, std::string& path,
                std::ostream& err) {
  const std::string a = argv[i];
  // One row per option: how many numbers follow it, where they are stored, and the text that
  // completes the error message. A new option needs a row here and, if its range is limited, a
  // test below.
  struct Numbers {
    const char* name;
    int count;
    double* values[2];
    const char* need;
  } options[] = {
      {"--flight-length", 1, {&t.length, nullptr}, "a positive length in m"},
      {"--tof-cal", 2, {&t.tofA, &t.tofB}, "A (not 0) and B in ns"},
      {"--energy-cal", 2, {&t.energySlope, &t.energyZero}, "a positive slope and a zero in keV"},
      {"--timing-fwhm", 1, {&t.timingFwhm, nullptr}, "a number of ps, at least 0"},
      {"--energy-fwhm", 1, {&t.energyFwhm, nullptr}, "a number of keV, at least 0"},
  };
  if (a == "--events") {
    if (i + 1 >= argc || !*argv[i + 1]) {
      err << "erdsim: --events needs a file\n";
      return -1;
    }
    path = argv[++i];
    return 1;
  }
  for (const Numbers& o : options) {
    if (a != o.name) continue;
    // The last value sits at argv[i + count], which must exist: --tof-cal at i = 3 reads items 4
    // and 5 and so needs argc of at least 6.
    bool ok = i + o.count < argc;
    // Numbers go straight into the telescope before their range is tested. A failure can leave it
    // partly changed, which is harmless only because the caller ends on -1.
    for (int k = 0; ok && k < o.count; ++k) ok = toDouble(argv[i + 1 + k], *o.values[k]);
    if (ok) {
      // The row is recognised by the address of its first value. The second values, tofB and
      // energyZero, have no range of their own and may be negative or zero.
      if (o.values[0] == &t.length) ok = t.length > 0;
      if (o.values[0] == &t.tofA) ok = t.tofA != 0;
      if (o.values[0] == &t.energySlope) ok = t.energySlope > 0;
      if (o.values[0] == &t.timingFwhm) ok = t.timingFwhm >= 0;
      if (o.values[0] == &t.energyFwhm) ok = t.energyFwhm >= 0;
    }
    if (!ok) {
      err << "erdsim: " << o.name << " needs " << o.need << "\n";
      return -1;
    }
    // Leaves i on the option's last value; the caller's loop then steps to the next argument.
    i += o.count;
    return o.count + 1;
  }
  return 0;
}

}  // namespace

// Parses all options first, then either checks a finished run or simulates the sample. Returns 0
// on success, 2 for a bad command line, a folder in use or a spectrum that cannot be written, and
// 1 when an input does not read, a simulation fails or the events cannot be produced or written.
int erdsimMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Options options;
  std::string wdir;
  // forward records that an option was given that has a meaning only when simulating from a
  // sample. It is compared with profiles after the loop, so the order of the options does not
  // matter.
  bool haveWdir = false, quiet = false, profiles = false, forward = false;
  EventTelescope telescope;
  std::string eventsPath;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i onto it, whatever it looks like,
    // even with a leading dash. False when the command line ends here.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    } else if (a == "--profiles") {
      profiles = true;
    } else if (a == "--noise") {
      options.noise = true;
      forward = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--monitor-counts") {
      forward = true;
      // Written as !(x > 0) rather than x <= 0 so that a NaN is refused too.
      if (!value(v) || !toDouble(v, options.monitorCounts) || !(options.monitorCounts > 0) ||
          options.monitorCounts > kMaxCount) {
        err << "erdsim: --monitor-counts needs a positive number of at most " << kMaxCount << "\n";
        return 2;
      }
    } else if (a == "--fwhm") {
      forward = true;
      if (!value(v) || !toDouble(v, options.fwhmKeV) || options.fwhmKeV < 0) {
        err << "erdsim: --fwhm needs a number of keV, at least 0\n";
        return 2;
      }
    } else if (a == "--fwhm-of") {
      forward = true;
      double kev = -1;
      // Both items must exist, and the number is tested before the file name is used, so a bad
      // pair adds nothing to the map. Giving the same file again replaces its earlier resolution.
      if (i + 2 >= argc || !toDouble(argv[i + 2], kev) || kev < 0) {
        err << "erdsim: --fwhm-of needs a spectrum file name and a number of keV, at least 0\n";
        return 2;
      }
      options.fwhmByFile[argv[i + 1]] = kev;
      i += 2;
    } else if (a == "--seed") {
      forward = true;
      double d = 0;
      // The seed is read as a double, so whole numbers are told by comparing with floor: 7 passes,
      // 7.5 does not. The upper bound lies just below 2^64 (about 1.845e19), which keeps the
      // conversion to a 64-bit unsigned integer defined.
      if (!value(v) || !toDouble(v, d) || d < 0 || d != std::floor(d) || d > 1.8e19) {
        err << "erdsim: --seed needs a non-negative integer\n";
        return 2;
      }
      options.seed = static_cast<unsigned long long>(d);
    } else if (a == "--coef") {
      if (!value(options.coefDir)) {
        err << "erdsim: --coef needs a folder\n";
        return 2;
      }
      // Gives the folder a closing slash, "coef" becoming "coef/". An empty name stays empty, as a
      // slash alone would turn it into the root folder.
      if (!options.coefDir.empty() && options.coefDir.back() != '/') options.coefDir += '/';
    } else if (a == "--stopping") {
      if (!value(options.stopping.tablePath) || options.stopping.tablePath.empty()) {
        err << "erdsim: --stopping needs a file\n";
        return 2;
      }
    } else if (a == "--nuclear") {
      options.stopping.nuclear = true;
    } else if (const int taken = eventOption(argc, argv, i, telescope, eventsPath, err)) {
      // A negative result has already been explained on err. Zero, for an argument that is no
      // event option, falls through to the branches below, so this call must stay ahead of the
      // unknown-option test.
      if (taken < 0) return 2;
      forward = true;
    } else if (a == "--wdir") {
      if (!value(wdir)) {
        err << "erdsim: --wdir needs a folder\n";
        return 2;
      }
      // File names are appended directly to this folder, so the slash is needed: without it "out"
      // and "a.dat" would give "outa.dat".
      if (!wdir.empty() && wdir.back() != '/') wdir += '/';
      // Kept apart from wdir because an empty --wdir is a valid choice that still overrides the
      // deck's directory.
      haveWdir = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "erdsim: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      // Positional arguments in order, the deck first and then the sample. A lone "-" and an empty
      // argument land here too.
      files.push_back(a);
    }
  }
  if (profiles) {
    // The profiles of the run take the place of the sample, so one file is expected and options
    // for the forward simulation are refused rather than ignored.
    if (forward || files.size() != 1) {
      err << "erdsim: --profiles takes the deck and only --coef, --stopping, --nuclear, --wdir and "
             "--quiet\n"
          << kUsage;
      return 2;
    }
    return checkRun(files[0], options, haveWdir ? wdir : std::string(), haveWdir, quiet, out, err);
  }
  if (files.size() != 2) {
    err << kUsage;
    return 2;
  }
  RunInput deck;
  Sample sample;
  Result result;
  std::string error;
  if (!readDeckFile(files[0], deck, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  const std::string dir = haveWdir ? wdir : rtrim(deck.header.wdir);
  FolderLock folder;  // held until the spectra are in place
  // Taken before the sample is read and simulated, so that a folder in use is reported before any
  // long computation.
  if (!folder.hold(dir)) {
    err << "erdsim: " << folderInUseMessage(dir) << "\n";
    return 2;
  }
  if (!readSampleFile(files[1], sample, error) || !simulate(deck, sample, options, result, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  for (const Spectrum& spec : result.spectra) {
    // Spectra are written one after another: when one fails, those before it stay in place and the
    // run ends without events.
    if (!writeSpectrum(dir + spec.file, spec.counts, &error)) {
      err << "erdsim: " << error << "\n";
      return 2;
    }
    if (!quiet) {
      long total = 0;
      for (int k = 1; k <= kChannels; ++k) total += spec.counts[k];
      char line[512];
      // The surface energy is held in MeV and printed in keV, 0.35 appearing as 350.000. snprintf
      // cuts a line with a very long path to the buffer.
      std::snprintf(line, sizeof line,
                    "%-8s %-24s table entries %3d  surface energy %10.3f keV  counts %ld\n",
                    spec.source.c_str(), (dir + spec.file).c_str(), spec.tableEntries,
                    spec.surfaceEnergy * 1000, total);
      out << line;
    }
  }
  if (!quiet)
    out << "dose factor " << result.dose << ", stopping-power evaluations " << result.stoppingCalls
        << "\n";
  if (!eventsPath.empty()) {
    // Built from the spectra just simulated and the same seed option as the counting noise. The
    // telescope's settings are not checked for completeness here; a refusal comes back through
    // ev.ok().
    const SimulatedEvents ev = simulateEvents(deck, result, telescope, options.seed);
    // No file is written when the events failed, and the message then comes from ev; otherwise it
    // is the writer's. The path is used as given, not placed under the spectra's folder.
    if (!ev.ok() || !writeFileAtomically(eventsPath, ev.text, error)) {
      err << "erdsim: " << (ev.ok() ? error : ev.error) << "\n";
      return 1;
    }
    if (!quiet)
      out << "events " << eventsPath << "  " << ev.events << " events"
          << (ev.leftOut ? ", " + std::to_string(ev.leftOut) + " left out (negative channel)" : "")
          << "\n";
  }
  return 0;
}

}  // namespace erd::sim
