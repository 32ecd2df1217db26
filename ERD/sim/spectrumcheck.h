// A measured spectrum against the spectrum simulated from the profiles that
// were converted from it: the residual of each compared channel,
//
//     r = (measured - simulated) / sqrt(simulated),
//
// and chi2/N, the sum of r^2 over the N compared channels divided by N
// (Pearson's chi2 with the simulated counts as the variance). Of the
// channels the mask selects, those where neither spectrum holds counts are
// not compared: an empty stretch would only dilute chi2/N.
// A simulated channel below one count is compared with the spread of one
// count (sqrt(1) in the denominator), so that a channel predicted empty does
// not give an infinite residual. A conversion that reproduces the measured
// spectrum within counting statistics gives chi2/N near 1.
//
// Plain C++ with no engine state: used by erdsim's profile check and by the
// application's spectrum plot alike.
#pragma once

#include <string>
#include <vector>

namespace erd {

class SpectrumCheck {
 public:
  // measured[i] and simulated[i] are channel i + 1; compared[i] selects the
  // channels that enter chi2 (missing entries count as not compared).
  SpectrumCheck(const std::vector<double>& measured, const std::vector<double>& simulated,
                const std::vector<bool>& compared);

  static double residualOf(double measured, double simulated);

  // Residual of channel i + 1; NaN where the channel is not compared.
  const std::vector<double>& residuals() const { return residuals_; }
  double chi2() const { return chi2_; }
  int comparedChannels() const { return n_; }
  // chi2 / N; NaN when no channel is compared.
  double chi2PerChannel() const;

  // "chi2/N 0.97 over 312 channels" for a legend or a report ("chi2/N -"
  // without channels).
  std::string summary() const;

 private:
  std::vector<double> residuals_;
  double chi2_ = 0;
  int n_ = 0;
};

// The simulated-spectrum file of the check ("<spectrum file>.sim"): 1024
// lines "channel expected compared", compared 1 or 0. Read returns false on a
// missing file or one with fewer than 1024 well-formed lines.
bool readSimulatedSpectrum(const std::string& path, std::vector<double>& expected,
                           std::vector<bool>& compared);
std::string simulatedSpectrumText(const std::vector<double>& expected,
                                  const std::vector<bool>& compared);

}  // namespace erd
