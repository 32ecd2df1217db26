// An analysis as the analysis file holds it, apart from any widget: the
// experiment (the texts of the deck, the parameter table and the physics
// choice), the spectra the deck reads with their stamps, the run's outputs
// (profile files, results tables, the check's simulated spectra, the log),
// the plots with every curve and how it was made, the view, and the open
// layers with the uncertainty budget's settings. toJson and
// fromJson convert it; fromJson refuses a document that does not describe
// one completely, naming the key, so that nothing is half loaded.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

#include "LayerStack.h"
#include "ProfileResults.h"
#include "SpectrumStamp.h"

// A text file of the experiment or of a run, by its name and content.
struct AnalysisText {
  QString name;
  QString text;
};

struct AnalysisCurve {
  QString name;
  // How the points were made, in words (the data set's origin).
  QString origin;
  // The spectrum file (as the deck names it) the points come from; empty
  // for curves that come from none.
  QString source;
  std::vector<double> x, y, sigma;
  QString colour;  // #rrggbb
  double lineWidth = 1;
  int lineStyle = 1;  // Qt::PenStyle
  int symbol = 0;
  double symbolSize = 0;
  QString symbolColour;
  bool scalesAxes = true;
  int legendSharedWith = -1;  // index of the curve in the same plot whose entry it shares
  bool modified = false;
  bool stale = false;  // its spectrum changed or is gone since it was made
};

struct AnalysisAxis {
  QString title;
  bool logarithmic = false;
  double min = 0, max = 1;
};

struct AnalysisPlot {
  QString id;  // "spectra", "profiles", "residuals"
  QString title;
  AnalysisAxis x, y;
  bool zoomed = false;
  int legendPosition = 0;
  QPointF legendShift;
  QRect geometry;  // of its sub-window in the workspace
  QList<AnalysisCurve> curves;
};

struct Analysis {
  QString program;                 // the Ombrel version that saved it
  QString saved;                   // ISO date and time
  QList<AnalysisText> experiment;  // Ombrel.exp, ombrel.par, ombrel.physics (those there)
  QList<SpectrumStamp> spectra;    // paths relative to the analysis file where below its folder
  QList<AnalysisText> profiles, tables, check;
  QString logName;
  QString logText;
  ProfileView view;
  QRect window;
  QList<AnalysisPlot> plots;
  // The layer table's layers and the budget's settings; none before a run
  // drew layers (and in files of version 1).
  bool hasLayers = false;
  LayerState layers;

  const AnalysisText* experimentFile(const QString& name) const;
  AnalysisPlot* plot(const QString& id);
};

QJsonObject analysisToJson(const Analysis& a);
// False, with the reason ("plots[1].curves[3].x is not a list of numbers"), when
// root does not describe an analysis; out is then unchanged.
bool analysisFromJson(const QJsonObject& root, Analysis& out, QString* error);

// The document a save writes: a's, with every key of kept (the document
// read) that it does not know. The budget's settings a leaves out (a line
// deleted) are not brought back from kept.
QJsonObject analysisDocumentFor(const Analysis& a, const QJsonObject& kept);

// What an analysis holds that is worth a question before it is dropped: all
// but the zoom, the legend places and the window's geometry.
QByteArray analysisContentDigest(const Analysis& a);
