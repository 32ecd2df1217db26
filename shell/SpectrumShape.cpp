/*
 * Reads a spectrum into two parallel columns, finds where it departs from what the engine expects,
 * and supplies the arithmetic of a rebinning. One factor from rebinFactor() must serve the counts,
 * calibration, channel window and file name alike, or they no longer describe the same spectrum.
 */
#include "SpectrumShape.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

SpectrumLines parseSpectrumLines(const QByteArray& text) {
  SpectrumLines out;
  out.opened = true;
  static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
  const QList<QByteArray> lines = text.split('\n');
  for (const QByteArray& raw : lines) {
    const QString line = QString::fromLatin1(raw).trimmed();
    if (line.isEmpty()) continue;
    const QStringList items = line.split(separators, Qt::SkipEmptyParts);
    if (items.isEmpty()) continue;
    bool ok = false;
    // The engine reads Fortran's exponent letters too ("1.5D3").
    auto number = [&ok](QString s) {
      s.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
      const double v = s.toDouble(&ok);
      return ok && std::isfinite(v) ? v : std::nan("");
    };
    out.channel.push_back(number(items.at(0)));
    const double c = items.size() > 1 ? number(items.at(1)) : 0;
    out.counts.push_back(std::isnan(c) ? 0 : c);
  }
  return out;
}

SpectrumLines readSpectrumLines(const QString& path) {
  QFile f(path);
  // Leaves opened false, which tells a missing file or a folder from an empty file, opened with no
  // lines.
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  return parseSpectrumLines(f.readAll());
}

SpectrumShape spectrumShape(const SpectrumLines& lines) {
  SpectrumShape s;
  s.lines = static_cast<int>(lines.counts.size());
  for (std::size_t i = SpectrumShape::kEngineChannels; i < lines.counts.size(); ++i)
    s.countsBeyond += lines.counts[i];
  for (std::size_t i = 1; i < lines.channel.size(); ++i) {
    const double a = lines.channel[i - 1], b = lines.channel[i];
    // A first item that is no number, such as a heading, is compared with neither neighbour.
    if (std::isnan(a) || std::isnan(b) || b > a) continue;
    // A 1-based position among the lines kept by the parser, blank ones not counted.
    s.notRisingLine = static_cast<int>(i) + 1;
    s.decreases = b < a;
    s.before = a;
    s.at = b;
    break;
  }
  return s;
}

// The division rounds up, as a partly filled channel still takes a place: 2049 lines give 1025
// channels with 2, one too many, so the factor is 4. The cap at 2^20 bounds the loop.
int rebinFactor(int lines) {
  int f = 1;
  while (f < (1 << 20) && (lines + f - 1) / f > SpectrumShape::kEngineChannels) f *= 2;
  return f;
}

std::vector<double> rebinCounts(const std::vector<double>& counts, int factor) {
  std::vector<double> out(SpectrumShape::kEngineChannels, 0.0);
  if (factor < 1) return out;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::size_t j = i / static_cast<std::size_t>(factor);
    if (j < out.size()) out[j] += counts[i];
  }
  return out;
}

// The C locale keeps the decimal point whatever the user's settings, and the shortest 'f' form
// writes no exponent yet reads back as the same double.
QByteArray spectrumText(const std::vector<double>& counts) {
  QByteArray text;
  for (std::size_t k = 0; k < counts.size(); ++k)
    text += QByteArray::number(static_cast<qulonglong>(k + 1)) + ' ' +
            QLocale::c().toString(counts[k], 'f', QLocale::FloatingPointShortest).toLatin1() + '\n';
  return text;
}

// The new zero is the mean centre of the first summed channels: slope 2, zero 10 and factor 2 put
// channels 1 and 2 at 10 and 12, giving slope 4 and zero 11.
LinearCalibration rebinnedCalibration(const LinearCalibration& c, int factor) {
  return {c.slope * factor, c.zero + (factor - 1) * c.slope / 2};
}

// With factor 4, channels 5 to 8 all map to 2. Channels below 1 come back unchanged.
int rebinnedChannel(int channel, int factor) {
  return factor < 1 || channel < 1 ? channel : (channel - 1) / factor + 1;
}

QString rebinnedFileName(const QString& name, int factor) {
  const int slash = name.lastIndexOf(QLatin1Char('/'));
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString tag = QStringLiteral("-rebin%1").arg(factor);
  // True without a dot, with a dot only in the folder part, or with one leading the file name:
  // "run.1/H" becomes "run.1/H-rebin2".
  if (dot <= slash + 1) return name + tag;
  return name.left(dot) + tag + name.mid(dot);
}
