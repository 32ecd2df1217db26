// LvGraph's pictures outside the screen: PNG, SVG and PDF files at the plot's
// size or a chosen one, and printing. Every format paints the graph straight
// onto its device, so SVG and PDF hold lines and text, not a pixmap.

#include "LvGraph.h"

#include "LvExportDialog.h"
#include "LvPrompt.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <vector>

namespace {

QString suffixOf(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

}  // namespace

// The layout of the last paint on the screen (what mouse clicks are matched
// against), kept while a picture of another size is painted.
struct LvGraph::ScreenLayout {
  double scale;
  QRect plotRect;
  LvLegend::Layout legend;
  std::vector<QRect> entries;
};

LvGraph::ScreenLayout LvGraph::screenLayout() const {
  ScreenLayout l{m_scale, m_plotRect, m_legend.layout(), {}};
  for (const auto& d : m_dataSets) l.entries.push_back(d->legendRect());
  return l;
}

void LvGraph::restoreLayout(const ScreenLayout& l) {
  m_scale = l.scale;
  m_plotRect = l.plotRect;
  m_legend.restoreLayout(l.legend);
  for (size_t i = 0; i < m_dataSets.size() && i < l.entries.size(); ++i)
    m_dataSets[i]->setLegendRect(l.entries[i]);
  // The axes' pixel maps follow the screen's plot rectangle again.
  m_xAxis->setPixelRange(m_plotRect);
  m_yAxis->setPixelRange(m_plotRect);
}

bool LvGraph::exportImage(const QString& fileName, const QSize& requested) {
  const QSize size = requested.isValid() && !requested.isEmpty() ? requested : this->size();
  if (size.width() < 1 || size.height() < 1) return false;
  const QString suffix = suffixOf(fileName);
  // Text as large against the lines as on the screen: the vector formats
  // get the screen's resolution.
  const int dpi = std::max(1, logicalDpiY());
  // Geometry of the picture must not disturb the one of the screen.
  const ScreenLayout screen = screenLayout();
  bool ok = false;
  if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setFileName(fileName);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(m_title);
    svg.setResolution(dpi);
    QPainter p;
    if (p.begin(&svg)) {
      p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
      drawGraph(&p, size);
      ok = p.end();
    }
    ok = ok && QFileInfo(fileName).size() > 0;
  } else if (suffix == QLatin1String("pdf")) {
    QPdfWriter pdf(fileName);
    pdf.setResolution(dpi);
    pdf.setPageSize(
        QPageSize(QSizeF(size) * (72.0 / dpi), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(m_title);
    pdf.setCreator(QStringLiteral("Ombrel"));
    QPainter p;
    if (p.begin(&pdf)) {
      drawGraph(&p, size);
      ok = p.end();
    }
    ok = ok && QFileInfo(fileName).size() > 0;
  } else {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawGraph(&p, size);
    p.end();
    ok = image.save(fileName, suffix.isEmpty() ? "PNG" : nullptr);
  }
  restoreLayout(screen);
  return ok;
}

void LvGraph::exportImageAs() {
  QString fileName = LvPrompt::instance()->saveFileName(
      nullptr, QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
  if (fileName.isEmpty()) return;
  const QString suffix = suffixOf(fileName);
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
      suffix != QLatin1String("pdf"))
    fileName += QStringLiteral(".png");
  if (!confirmOverwrite(fileName)) return;
  LvExportDialog* dialog = new LvExportDialog(size(), this);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  const QSize chosen = dialog->size();
  delete dialog;
  if (!accepted) return;
  if (!exportImage(fileName, chosen))
    LvPrompt::instance()->warning(QStringLiteral("Export"),
                                  QStringLiteral("Can't write file ") + fileName);
}

bool LvGraph::printTo(QPrinter* printer, const QString& heading) {
  // Point sizes of the fonts follow the printer's resolution: print at the
  // screen's for the proportions of the screen.
  if (printer->resolution() != std::max(1, logicalDpiY()))
    printer->setResolution(std::max(1, logicalDpiY()));
  QPainter p;
  if (!p.begin(printer)) return false;
  const QSize size = this->size().isEmpty() ? QSize(1024, 768) : this->size();
  const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
  double top = 0.0;
  if (!heading.isEmpty()) {
    // The heading in the legend's face, bold, a line above the plot.
    QFont font = m_legend.font();
    font.setBold(true);
    font.setPointSizeF(std::max(10.0, font.pointSizeF() > 0 ? font.pointSizeF() * 1.2 : 14.0));
    p.setFont(font);
    const int lineHeight = QFontMetrics(font, printer).height();
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, heading);
    top = 1.5 * lineHeight;
  }
  // The plot as on the screen, scaled to fit the rest of the printable area.
  const double f =
      std::min(page.width() / size.width(), std::max(1.0, page.height() - top) / size.height());
  p.translate(0, top);
  p.scale(f, f);
  const ScreenLayout screen = screenLayout();
  drawGraph(&p, size);
  restoreLayout(screen);
  return p.end();
}

void LvGraph::print() {
  const PrintDefaults defaults = m_printDefaults ? m_printDefaults() : PrintDefaults();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(defaults.heading.isEmpty() ? m_title : defaults.heading);
  // The dialog offers printing to this file (and starts on it).
  if (!defaults.pdfFile.isEmpty()) printer.setOutputFileName(defaults.pdfFile);
  // Text sized against the lines as on the screen (the printer still gets
  // lines and text, not pixels).
  printer.setResolution(std::max(1, logicalDpiY()));
  printer.setPageOrientation(width() >= height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!LvPrompt::instance()->printSetup(&printer, this)) return;
  if (!printTo(&printer, defaults.heading))
    LvPrompt::instance()->warning(QStringLiteral("Print"),
                                  QStringLiteral("The plot could not be printed."));
}
