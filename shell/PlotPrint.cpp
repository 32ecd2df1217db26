/*
 * Builds the heading and the PDF path of a printed plot from the same two texts. The heading takes
 * them with only their blanks tidied; the file name also passes each through fileNamePart().
 */
#include "PlotPrint.h"

#include <QDir>

namespace {

QString fileNamePart(const QString& text) {
  QString out;
  for (const QChar c : text.simplified()) {
    const bool unsafe =
        c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c);
    out += unsafe ? QLatin1Char('_') : c;
  }
  return out;
}

}  // namespace

PlotPrint plotPrint(const QString& plotTitle, const QString& sampleDescription,
                    const QString& folder) {
  const QString title = plotTitle.simplified();
  const QString sample = sampleDescription.simplified();
  PlotPrint p;
  p.heading = sample.isEmpty() ? title : title + QStringLiteral(" \u2014 ") + sample;
  QString name = sample.isEmpty()
                     ? fileNamePart(title)
                     : fileNamePart(title) + QStringLiteral(" - ") + fileNamePart(sample);
  // Only an empty title with an empty sample gets here, since a sample alone still yields " - "
  // and its text.
  if (name.isEmpty()) name = QStringLiteral("plot");
  p.pdfFile = QDir(folder).filePath(name + QStringLiteral(".pdf"));
  return p;
}
