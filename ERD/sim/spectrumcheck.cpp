// The measured spectrum compared with the simulated one: chi2/N and its channels.
#include "spectrumcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "filecase.h"
#include "textio.h"

namespace erd {

// Scores a measured spectrum against a simulated one in one pass: the constructor fills the
// residuals, the chi2 sum and the channel count, which the const methods then only read. The two
// free functions store the simulated spectrum and its mask as text and read them back, in channel
// order.
SpectrumCheck::SpectrumCheck(const std::vector<double>& measured,
                             const std::vector<double>& simulated,
                             const std::vector<bool>& compared) {
  const std::size_t n = std::min(measured.size(), simulated.size());
  residuals_.assign(n, NAN);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= compared.size() || !compared[i]) continue;
    if (!(measured[i] > 0) && !(simulated[i] > 0)) continue;  // nothing measured, nothing expected
    const double r = residualOf(measured[i], simulated[i]);
    // A NaN or infinite count drops its channel here; added in, it would spoil the whole sum.
    if (!std::isfinite(r)) continue;
    residuals_[i] = r;
    chi2_ += r * r;
    ++n_;
  }
}

double SpectrumCheck::residualOf(double measured, double simulated) {
  // For example, 110 measured against 100 simulated gives 10 / 10 = 1, and 3 against 0.25 gives
  // 2.75 / 1 = 2.75.
  const double spread = simulated > 1 ? std::sqrt(simulated) : 1.0;
  return (measured - simulated) / spread;
}

double SpectrumCheck::chi2PerChannel() const { return n_ > 0 ? chi2_ / n_ : NAN; }

std::string SpectrumCheck::summary() const {
  if (n_ == 0) return "chi2/N -";
  char buf[80];
  std::snprintf(buf, sizeof buf, "chi2/N %.3g over %d channels", chi2PerChannel(), n_);
  return buf;
}

bool readSimulatedSpectrum(const std::string& path, std::vector<double>& expected,
                           std::vector<bool>& compared) {
  // Both outputs are reset before the file is opened, so after a failure they still have 1024
  // entries, filled up to the bad line.
  expected.assign(1024, 0.0);
  compared.assign(1024, false);
  if (isOtherThanRegularFile(path)) return false;
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int k = 0;
  // Testing k first ends the loop after 1024 lines; later ones are not read.
  for (FreeReader::Status st;
       k < 1024 && (st = readBoundedLine(in, line)) != FreeReader::Status::Eof;) {
    if (st == FreeReader::Status::TooLong) return false;
    std::istringstream ls(line);
    double channel = 0, value = 0;
    int flag = 0;
    // The line's position sets the index, not the channel number it carries. A blank line fails
    // the read.
    if (!(ls >> channel >> value >> flag)) return false;
    expected[static_cast<std::size_t>(k)] = std::isfinite(value) ? value : 0.0;
    compared[static_cast<std::size_t>(k)] = flag != 0;
    ++k;
  }
  return k == 1024;
}

std::string simulatedSpectrumText(const std::vector<double>& expected,
                                  const std::vector<bool>& compared) {
  std::string out;
  char buf[64];
  for (std::size_t i = 0; i < 1024; ++i) {
    // Short vectors are padded with 0 and not compared, giving the 1024 lines the reader requires.
    const double v = i < expected.size() ? expected[i] : 0.0;
    const bool c = i < compared.size() && compared[i];
    std::snprintf(buf, sizeof buf, "%zu %.10g %d\n", i + 1, v, c ? 1 : 0);
    out += buf;
  }
  return out;
}

}  // namespace erd
