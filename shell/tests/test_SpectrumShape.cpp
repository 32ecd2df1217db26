// Spectrum files against what the engine reads of them, and the rebinning
// into 1024 channels.
#include <gtest/gtest.h>

#include <cmath>

#include "SpectrumShape.h"

namespace {

QByteArray lines(int n, int firstChannel = 1, int step = 1, double count = 1) {
  QByteArray b;
  for (int k = 0; k < n; ++k)
    b += QByteArray::number(firstChannel + k * step) + ' ' + QByteArray::number(count) + '\n';
  return b;
}

}  // namespace

TEST(SpectrumShape, WhatTheEngineWouldMiss) {
  struct Case {
    const char* name;
    QByteArray text;
    int lines;
    double beyond;
    int notRising;
    bool decreases;
  } cases[] = {
      {"1024 channels", lines(1024), 1024, 0, 0, false},
      {"2048 channels", lines(2048), 2048, 1024, 0, false},
      {"long, empty beyond", lines(1024) + lines(500, 1025, 1, 0), 1524, 0, 0, false},
      {"short", lines(1000), 1000, 0, 0, false},
      {"reversed", lines(1024, 1024, -1), 1024, 0, 2, true},
      {"all channels 7", lines(1024, 7, 0), 1024, 0, 2, false},
      {"blank lines, commas, Fortran exponents", "1, 5\n\n2,1D1\n 3  2.5e0\n", 3, 0, 0, false},
      {"a repeat deep inside", lines(10) + lines(1014, 10), 1024, 0, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpectrumShape s = spectrumShape(parseSpectrumLines(c.text));
    EXPECT_EQ(s.lines, c.lines);
    EXPECT_EQ(s.countsBeyond, c.beyond);
    EXPECT_EQ(s.tooLong(), c.beyond > 0);
    EXPECT_EQ(s.tooShort(), c.lines < 1024);
    EXPECT_EQ(s.notRisingLine, c.notRising);
    EXPECT_EQ(s.decreases, c.decreases);
  }
  const SpectrumLines l = parseSpectrumLines("1, 5\n\n2,1D1\n 3  2.5e0\n");
  EXPECT_EQ(l.counts, (std::vector<double>{5, 10, 2.5}));
  const SpectrumShape reversed = spectrumShape(parseSpectrumLines(lines(4, 9, -1)));
  EXPECT_EQ(reversed.before, 9);
  EXPECT_EQ(reversed.at, 8);
}

TEST(SpectrumShape, RebinningIntoTheEnginesChannels) {
  struct Factor {
    int lines, factor;
  } factors[] = {{1, 1}, {1024, 1}, {1025, 2}, {2048, 2}, {2049, 4}, {4096, 4}, {8192, 8}};
  for (const Factor& f : factors) EXPECT_EQ(rebinFactor(f.lines), f.factor) << f.lines;

  // Sums of neighbours, channel 1 = lines 1 and 2; a last partial group and
  // the channels beyond the end.
  std::vector<double> counts(2049);
  for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = double(i + 1);
  const std::vector<double> by4 = rebinCounts(counts, 4);
  ASSERT_EQ(by4.size(), 1024u);
  EXPECT_EQ(by4[0], 1 + 2 + 3 + 4);
  EXPECT_EQ(by4[511], 2045 + 2046 + 2047 + 2048);
  EXPECT_EQ(by4[512], 2049);
  EXPECT_EQ(by4[513], 0);
  double sum = 0;
  for (double v : by4) sum += v;
  EXPECT_EQ(sum, 2049.0 * 2050 / 2);  // every count kept

  // The engine centres channel k at zero + (k - 1) slope: a summed channel
  // sits at the mean energy of the channels it holds.
  for (int f : {2, 4, 8}) {
    const LinearCalibration c{2.5, 100};
    const LinearCalibration r = rebinnedCalibration(c, f);
    EXPECT_DOUBLE_EQ(r.slope, 2.5 * f);
    for (int j : {1, 7, 1024}) {
      double mean = 0;
      for (int k = (j - 1) * f + 1; k <= j * f; ++k) mean += (c.zero + (k - 1) * c.slope) / f;
      EXPECT_NEAR(r.zero + (j - 1) * r.slope, mean, 1e-9) << f << " " << j;
    }
  }
  // The monitor window goes to the summed channels that hold its energies.
  struct Window {
    int channel, factor, rebinned;
  } windows[] = {{1, 2, 1}, {2, 2, 1}, {3, 2, 2}, {400, 2, 200}, {401, 2, 201}, {2048, 4, 512}};
  for (const Window& w : windows)
    EXPECT_EQ(rebinnedChannel(w.channel, w.factor), w.rebinned) << w.channel << "/" << w.factor;

  EXPECT_EQ(rebinnedFileName("H.SPE", 2), QStringLiteral("H-rebin2.SPE"));
  EXPECT_EQ(rebinnedFileName("sub.d/oxygen", 4), QStringLiteral("sub.d/oxygen-rebin4"));
  EXPECT_EQ(spectrumText({3, 0.5, 1e6}), QByteArray("1 3\n2 0.5\n3 1000000\n"));
}
