// The engine's surface-energy table SURFENER.ERD as the calibration view reads
// it: a heading line, then per detected element a label, its atomic number and
// the surface energy in keV.
#pragma once

#include <QList>
#include <QString>

struct SurfaceEnergyRow {
  QString label;  // the element symbol as in the deck (e.g. SI)
  int z = 0;
  double energyKeV = 0.0;
};

struct SurfaceEnergies {
  enum class Status {
    Ok,
    TooMany  // more rows than the view holds
  };
  Status status = Status::Ok;
  QList<SurfaceEnergyRow> rows;
};

// The most rows the calibration view accepts.
constexpr int kMaxSurfaceEnergyRows = 50;

// Parses the file's text: the first line is skipped, then label, integer and
// number are read as white-space separated items (line ends included) until
// the text ends or a row cannot be read (an incomplete or unreadable row ends
// the table; the rows before it stay). A 51st row gives TooMany.
SurfaceEnergies parseSurfaceEnergies(const QString& text);

// The calibration factor shown for a typed channel: "0" when the channel
// text is 0 or not an integer, else energy / channel with six significant
// digits.
QString calibrationText(double energyKeV, const QString& channelText);

// The slope that puts the typed channel at the surface energy with the
// detector's zero offset, (E - zero) / channel; false when the channel text
// is 0 or not an integer.
bool calibrationSlope(double energyKeV, double zeroKeV, const QString& channelText, double& slope);
// Its text as the view shows it: "0" when there is none, else six significant digits.
QString calibrationWithZeroText(double energyKeV, double zeroKeV, const QString& channelText);
