/*
 * Turns the text of a profile file into depths and concentrations in two passes. The first only
 * decides whether every non-empty line is a pair of numbers; the second fills the points for that
 * layout, so one odd line sends the whole text to the list reading.
 */
#include "ProfileFile.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A number of the engine's free format: a D exponent reads as E.
bool toNumber(QString item, double& v) {
  item.replace(QLatin1Char('D'), QLatin1Char('E'));
  item.replace(QLatin1Char('d'), QLatin1Char('e'));
  bool ok = false;
  v = item.toDouble(&ok);
  return ok;
}

}  // namespace

ProfilePoints parseProfileText(const QString& text, double depthStep) {
  static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
  const QStringList lines = text.split(QLatin1Char('\n'));
  bool pairs = false;
  bool onlyPairs = true;
  for (const QString& line : lines) {
    const QStringList items = line.split(separators, Qt::SkipEmptyParts);
    if (items.isEmpty()) continue;
    double a = 0, b = 0;
    if (items.size() == 2 && toNumber(items[0], a) && toNumber(items[1], b)) {
      pairs = true;
    } else {
      onlyPairs = false;
      break;
    }
  }
  ProfilePoints p;
  // onlyPairs alone also holds for empty text, which comes back as a list without points.
  if (pairs && onlyPairs) {
    p.layout = ProfilePoints::Layout::DepthAndConcentration;
    for (const QString& line : lines) {
      const QStringList items = line.split(separators, Qt::SkipEmptyParts);
      double depth = 0, c = 0;
      if (items.size() == 2 && toNumber(items[0], depth) && toNumber(items[1], c)) {
        p.depth.append(depth);
        p.concentration.append(c / 10000.0);
      }
    }
    return p;
  }
  int k = 0;
  for (const QString& line : lines) {
    for (const QString& item : line.split(separators, Qt::SkipEmptyParts)) {
      double c = 0;
      if (!toNumber(item, c)) return p;  // the list ends at the first item that is no number
      // With a step of 10 the first item lies at -60, the seventh at 0 and the eighth at 10; k
      // runs on across line ends.
      p.depth.append((k - 6) * depthStep);
      p.concentration.append(c / 10000.0);
      ++k;
    }
  }
  return p;
}
