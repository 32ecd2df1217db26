// A depth profile file read back into the profile plot. Two layouts are
// recognised from the file itself:
// - the engine's profile files: one "depth concentration" pair per line, the
//   depth in the deck's depth unit, the concentration as atomic fraction
//   times 10000;
// - a plain list of concentrations (times 10000), one per depth channel in
//   order, any number of them on a line; channel k (from 0) lies at depth
//   (k - 6) times the depth step.
#pragma once

#include <QString>
#include <QVector>

struct ProfilePoints {
  enum class Layout { DepthAndConcentration, Concentrations };
  Layout layout = Layout::Concentrations;
  QVector<double> depth;
  QVector<double> concentration;  // atomic fraction (the file's value / 10000)
};

// Every non-empty line holding exactly two numbers makes the text the
// engine's two-column layout (the depth step is then not used); anything else
// is read as a list of concentrations, up to the first item that is not a
// number.
// Numbers may carry an E or D exponent.
ProfilePoints parseProfileText(const QString& text, double depthStep);
