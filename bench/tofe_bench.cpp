// Times the front end on ten million list-mode events: reading the text,
// histogramming them into the window's image and assigning them to twenty
// selections of twenty vertices. Run under taskset to set the cores
// (bench/tofe.sh does, on 2); prints the median of RUNS runs of each step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "histogram2d.h"
#include "listmodeevents.h"
#include "selection.h"

namespace {
double seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
// Works on a copy, so the caller's times keep their run order. The list must not be empty. Of 3
// times it takes index 1, the true middle; of 4 it takes index 2, the upper of the middle two.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/tmp/tofe_bench.asc";
  const long n = argc > 2 ? std::atol(argv[2]) : 10000000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  {
    // A fixed seed, so that with one standard library repeated benches time the same events.
    std::mt19937_64 g(5);
    std::normal_distribution<double> tof(3000, 900), energy(1500, 600);
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 11);
    char line[48];
    for (long i = 0; i < n; ++i) {
      // A normal draw can fall below zero; fabs folds it back, so -120.4 is written as 120.
      std::snprintf(line, sizeof line, "%ld %ld\n", std::lround(std::fabs(tof(g))),
                    std::lround(std::fabs(energy(g))));
      text += line;
    }
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read. The text is freed with the block, before the timing starts.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<tofe::Selection> sel;
  for (int s = 0; s < 20; ++s) {
    tofe::Selection p{"SI", 28, {}};
    const double cx = 800 + 220 * s, cy = 600 + 90 * s;
    for (int v = 0; v < 20; ++v) {
      // Alternating radii make a star. Centres lie 220 apart in x against an outer radius of 260,
      // so neighbouring selections overlap.
      const double a = 2 * M_PI * v / 20, r = (v % 2 ? 150 : 260);
      p.vertices.push_back({cx + r * std::cos(a), cy + 0.8 * r * std::sin(a)});
    }
    sel.push_back(p);
  }
  std::vector<double> tRead, tHist, tSel;
  tofe::EventFile f;
  long held = 0;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    f = tofe::readEvents(path);
    tRead.push_back(seconds(t0));
    t0 = std::chrono::steady_clock::now();
    const tofe::Histogram2D h = tofe::histogram(f.events, 1024, 1024);
    tHist.push_back(seconds(t0));
    t0 = std::chrono::steady_clock::now();
    const tofe::Assignment a = tofe::assignEvents(f.events, sel);
    tSel.push_back(seconds(t0));
    // Started anew in each run: the printed number is the last run's, not a sum over the runs.
    held = 0;
    for (long c : a.counts) held += c;
  }
  std::printf("%zu events read (%s)\n", f.events.size(), f.ok() ? "ok" : f.error.c_str());
  std::printf("read       median %.3f s\n", median(tRead));
  std::printf("histogram  median %.3f s (1024 x 1024 cells)\n", median(tHist));
  std::printf("selections median %.3f s (20 of 20 vertices, %ld events held)\n", median(tSel),
              held);
  std::remove(path.c_str());
  return 0;
}
