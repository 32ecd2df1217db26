// What printing a plot starts with: the PDF file the print dialog offers, in
// the experiment's working folder, and the heading above the plot, both made
// of the plot's title and the experiment's sample description. Plain logic,
// tested without a display.
#pragma once

#include <QString>

struct PlotPrint {
  QString pdfFile;  // "<folder>/<title> - <sample description>.pdf"
  QString heading;  // "<title> — <sample description>"
};

// An empty sample description leaves the plot's title alone. Characters a
// file name cannot hold on common systems (/ \ : * ? " < > | and control
// characters) become "_" in the file's name, runs of blanks one blank.
PlotPrint plotPrint(const QString& plotTitle, const QString& sampleDescription,
                    const QString& folder);
