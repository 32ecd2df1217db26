// Renders two example graphs (ERD energy spectra and depth profiles of a thin
// oxide on silicon) to a PNG: lvdemo [output.png]
#include "LvGraph.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Small deterministic generator for counting noise.
struct Noise {
  // Must never be zero: shifts and exclusive-ors turn zero into zero, and the sequence would stay
  // there. The fixed start value makes runs of one build repeat.
  uint64_t s = 0x2545F4914F6CDD1DULL;
  double uniform() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The upper 53 bits fit a double exactly, so the result lies in 0 ... 1 with 1 itself
    // excluded.
    return double(s >> 11) / double(1ULL << 53);
  }
  // Approximately Poisson-distributed count of mean m.
  double counts(double m) {
    // Returns before uniform() is called, so an empty channel does not advance the sequence.
    if (m <= 0.0) return 0.0;
    // Box-Muller transform: two uniform numbers give one normal deviate. The tiny addend keeps the
    // logarithm finite when uniform() returns 0.
    const double g =
        std::sqrt(-2.0 * std::log(uniform() + 1e-300)) * std::cos(6.283185307 * uniform());
    // Uses the Poisson spread sqrt(m) and rounds to the nearest whole number: m = 100 and g = 1.2
    // give floor(112.5) = 112. A small mean can go below zero, hence the clamp that follows.
    const double c = std::floor(m + std::sqrt(m) * g + 0.5);
    return c < 0.0 ? 0.0 : c;
  }
};

// A smooth downward step: near 1 well below x0, 0.5 at x0, near 0 well above. width must be
// positive; at x0 + width the value is about 0.08.
double edge(double x, double x0, double width) { return 0.5 * std::erfc((x - x0) / width); }

std::unique_ptr<LvDataSet> makeSet(const QString& name, const QColor& color, int symbol) {
  return std::make_unique<LvDataSet>(name, QPen(color, 1, Qt::SolidLine), symbol,
                                     symbol ? 4.0 : 0.0, QPen(color, 1));
}

// An element's recoil spectrum: surface edge at channel c0, a layer thickness
// of w channels, plateau height h, detector resolution r channels.
std::unique_ptr<LvDataSet> spectrum(const QString& name, const QColor& color, Noise& noise,
                                    double c0, double w, double h, double r, double tail) {
  std::unique_ptr<LvDataSet> d = makeSet(name, color, 0);
  for (int ch = 1; ch <= 1024; ++ch) {
    const double x = ch;
    // A rising edge at c0 times a falling one at c0 + w. A layer thin against r stays below h:
    // with c0 = 420, w = 12, r = 6 and h = 260 the peak at channel 426 is about 221. The tail adds
    // counts below c0, with an edge three times as wide.
    double m = h * (1.0 - edge(x, c0, r)) * edge(x, c0 + w, r) + tail * edge(x, c0, 3 * r);
    d->append(x, noise.counts(m));
  }
  return d;
}

std::unique_ptr<LvDataSet> profile(const QString& name, const QColor& color, int symbol,
                                   double (*conc)(double)) {
  std::unique_ptr<LvDataSet> d = makeSet(name, color, symbol);
  d->setLinePen(QPen(color, 2));
  for (int k = 1; k <= 200; ++k) {
    // Depths run from -12.5 (k = 1) through 0 (k = 6) to 485 (k = 200), so five points lie before
    // the surface, where the concentrations are 0.
    const double depth = (k - 6) * 2.5;
    d->append(depth, conc(depth));
  }
  return d;
}

// Shares its edge with oConc, so the two add up to 0.96 at every depth from 0 on; change the 120
// and 25 in both.
double siConc(double z) { return z < 0 ? 0.0 : 0.33 + 0.62 * (1.0 - edge(z, 120.0, 25.0)); }
double oConc(double z) { return z < 0 ? 0.0 : 0.62 * edge(z, 120.0, 25.0) + 0.01; }
double cConc(double z) { return z < 0 ? 0.0 : 0.15 * std::exp(-z / 15.0); }
double hConc(double z) { return z < 0 ? 0.0 : 0.05 * std::exp(-z / 40.0) + 0.01; }

void render(LvGraph& g, QImage& target, QPoint at) {
  // Takes the graph's current size, so resize() must come first.
  QImage img(g.size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  g.drawGraph(&p);
  // Finishes painting on img before it is read as the source of the next painter.
  p.end();
  QPainter t(&target);
  t.drawImage(at, img);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("plot-example.png");
  Noise noise;

  LvGraph spectra;
  spectra.setTitle(QStringLiteral("Energy spectra"));
  spectra.resize(800, 600);
  spectra.xAxis()->setTitle(QStringLiteral("Channel"));
  spectra.yAxis()->setTitle(QStringLiteral("Counts"));
  spectra.yAxis()->setLogarithmic(true);
  // The far edge lies at channel 180 + 900 = 1080, past the last channel 1024, so this plateau
  // runs to the end. All four spectra draw on one noise sequence: reordering the calls changes
  // their counts.
  spectra.addDataSet(
      spectrum(QStringLiteral("Si.spe"), QColor(200, 0, 0), noise, 180, 900, 310, 6, 0));
  spectra.addDataSet(
      spectrum(QStringLiteral("O.spe"), QColor(0, 0, 220), noise, 340, 95, 520, 7, 0));
  spectra.addDataSet(
      spectrum(QStringLiteral("C.spe"), QColor(0, 150, 0), noise, 420, 12, 260, 6, 0));
  spectra.addDataSet(
      spectrum(QStringLiteral("H.spe"), QColor(170, 0, 170), noise, 610, 60, 70, 14, 0));

  LvGraph profiles;
  profiles.setTitle(QStringLiteral("Depth profiles"));
  profiles.resize(800, 600);
  profiles.legend().setPosition(LvLegend::OutsideRight);
  profiles.xAxis()->setTitle(QStringLiteral("Depth (10^{15} at/cm^{2})"));
  profiles.yAxis()->setTitle(QStringLiteral("c_{i} (at. fraction), \\{r} = 2.2 g/cm^{3}"));
  profiles.addDataSet(
      profile(QStringLiteral("3SI.PRO"), QColor(200, 0, 0), LvDataSet::HollowCircle, siConc));
  profiles.addDataSet(
      profile(QStringLiteral("3O.PRO"), QColor(0, 0, 220), LvDataSet::FilledSquare, oConc));
  profiles.addDataSet(
      profile(QStringLiteral("3C.PRO"), QColor(0, 150, 0), LvDataSet::HollowTriangleUp, cConc));
  profiles.addDataSet(
      profile(QStringLiteral("3H.PRO"), QColor(170, 0, 170), LvDataSet::Asterisk, hConc));

  // Holds two 800 x 600 graphs side by side; the graph sizes and the x offset 800 must change
  // together with it.
  QImage picture(1600, 600, QImage::Format_RGB32);
  picture.fill(Qt::white);
  render(spectra, picture, QPoint(0, 0));
  render(profiles, picture, QPoint(800, 0));
  // Qt picks the image format from the file name's suffix, so an unknown suffix also ends here
  // with exit code 1.
  if (!picture.save(out)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}
