/*
 * Reads the surface-energy table into rows and turns a surface energy and a typed channel into a
 * calibration factor, with or without a zero offset. The channel text is checked before the
 * division, so channel 0 gives no slope.
 */
#include "SurfaceEnergies.h"

#include "NumberText.h"

#include <QRegularExpression>
#include <QStringList>

SurfaceEnergies parseSurfaceEnergies(const QString& text) {
  SurfaceEnergies s;
  const int nl = text.indexOf(QLatin1Char('\n'));
  if (nl < 0) return s;
  const QStringList items =
      text.mid(nl + 1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // A row takes three items wherever the lines break; one or two left over at the end are dropped.
  for (int i = 0; i + 2 < items.size(); i += 3) {
    SurfaceEnergyRow row;
    row.label = items.at(i);
    bool okZ = false, okE = false;
    row.z = items.at(i + 1).toInt(&okZ);
    row.energyKeV = items.at(i + 2).toDouble(&okE);
    if (!okZ || !okE) break;
    s.rows.append(row);
    // The check follows the append, so a TooMany result holds 51 rows.
    if (s.rows.size() > kMaxSurfaceEnergyRows) {
      s.status = SurfaceEnergies::Status::TooMany;
      return s;
    }
  }
  return s;
}

QString calibrationText(double energyKeV, const QString& channelText) {
  int c = 0;
  if (!readIntegerText(channelText, c) || c == 0) return QStringLiteral("0");
  return QString::asprintf("%g", energyKeV / c);
}

bool calibrationSlope(double energyKeV, double zeroKeV, const QString& channelText, double& slope) {
  int c = 0;
  if (!readIntegerText(channelText, c) || c == 0) return false;
  // With E = 1500, zero = 100 and channel 200 the slope is 7.
  slope = (energyKeV - zeroKeV) / c;
  return true;
}

QString calibrationWithZeroText(double energyKeV, double zeroKeV, const QString& channelText) {
  double slope = 0;
  if (!calibrationSlope(energyKeV, zeroKeV, channelText, slope)) return QStringLiteral("0");
  return QString::asprintf("%g", slope);
}
