#ifndef LVGRAPH_H
#define LVGRAPH_H

#include <QImage>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvFit.h"
#include "LvImage.h"
#include "LvLegend.h"
#include "LvOperation.h"
#include "LvSpot.h"
#include "LvUndo.h"

class QPainter;
class QPrinter;
class LvVerticalMarkers;

// The plot widget: two axes, a list of data sets, a legend, spots and markers,
// painted into an off-screen image that is repainted only when something
// changed or the size changed. Everything drawn follows one size factor,
// scale = sqrt(width * height) / 30 (20 for 600 x 600). Appearance persists in
// a graph settings file, read by the constructor and written by the destructor.
class LvGraph : public QWidget {
  Q_OBJECT
 public:
  explicit LvGraph(QWidget* parent = nullptr, const char* name = nullptr);
  explicit LvGraph(const QString& settingsFile, QWidget* parent = nullptr,
                   const char* name = nullptr);
  ~LvGraph() override;

  void setTitle(const QString& text);
  QString title() const { return m_title; }
  // The data sets in legend order; the graph owns them.
  int dataSetCount() const { return static_cast<int>(m_dataSets.size()); }
  // Data set i in legend order, null outside 0 .. dataSetCount() - 1.
  LvDataSet* dataSet(int i) const;
  LvDataSet* firstDataSet() const { return dataSet(0); }
  LvDataSet* selectedDataSet() const { return m_selected; }
  // Position of d in legend order, -1 when the graph does not hold it.
  int indexOf(const LvDataSet* d) const;
  // Appends and takes ownership; the first data set of an empty graph is
  // selected. Returns the data set now held by the graph.
  LvDataSet* addDataSet(std::unique_ptr<LvDataSet> dataSet);
  // Inserts at position index (clamped to 0 .. dataSetCount()) and takes ownership.
  LvDataSet* insertDataSet(int index, std::unique_ptr<LvDataSet> dataSet);
  // Hands data set d back to the caller; the selection moves to the next
  // data set, else to the previous one. Null when the graph does not hold d.
  std::unique_ptr<LvDataSet> takeDataSet(const LvDataSet* d);
  // Deletes every data set; the undo history goes with them.
  void clear();
  // The image drawn under the data sets (one at most, replacing any before;
  // null removes it). While the graph holds one, autoscale spans the image.
  void setImage(std::unique_ptr<LvImage> image);
  const LvImage* image() const { return m_image.get(); }

  // Undo and redo of the user's edits (at least 20 steps are kept).
  bool canUndo() const { return m_undo.canUndo(); }
  bool canRedo() const { return m_undo.canRedo(); }
  QString undoText() const { return m_undo.undoText(); }
  QString redoText() const { return m_undo.redoText(); }
  int undoCount() const { return m_undo.undoCount(); }
  // Keeps the data sets as they are now as the state before an edit named what.
  void recordEdit(const QString& what);
  void recordEdit(LvGraphState before);
  // Copies of the data sets and the selection.
  LvGraphState state(const QString& what) const;
  // Edits since the data were last saved or exported as a whole.
  bool hasUnsavedEdits() const { return m_unsavedEdits; }
  void markSaved() { m_unsavedEdits = false; }
  // Marks the off-screen picture dirty and schedules a repaint.
  void redraw();
  // Axis extremes from the data sets (markers and data sets that do not
  // scale the axes excluded); with autoscale to
  // the signal, x spans the points where any data set is non-zero plus a
  // margin, and y the points inside that span.
  void autoscale();
  bool autoscaleToSignal() const { return m_autoscaleToSignal; }
  void setAutoscaleToSignal(bool on) { m_autoscaleToSignal = on; }
  // Room autoscale leaves above the largest y, as a fraction of the y range
  // (of the maximum on a logarithmic axis), so that data at a fixed ceiling
  // (a percentage reaching 100) do not lie on the frame; 0: none.
  double yHeadroom() const { return m_yHeadroom; }
  void setYHeadroom(double fraction) { m_yHeadroom = std::max(0.0, fraction); }
  void addSpot(double x1, double y1, double x2, double y2);
  // Draws the x range that leader last drew, while this graph is not zoomed
  // itself (a plot below another one, sharing its x axis), the y axis over
  // the points inside that range; follows the leader's zooms. Null: its own
  // range again.
  void followXRange(LvGraph* leader);

  // Paints the whole graph for the current widget size (what goes into the
  // off-screen picture). Also usable on a printer or image painter.
  void drawGraph(QPainter* painter);
  void drawGraph(QPainter* painter, const QSize& size);

  // The name itself when no data set of this graph has it, else the name
  // with the first free number from 2: "O" -> "O (2)", "O (3)", ...
  QString uniqueName(const QString& name) const;

  // Writes the graph as a picture of the given size (the widget's when not
  // valid): SVG for ".svg", PDF for ".pdf" (a page of that many pixels at
  // the screen's resolution), else a raster
  // image in the format of the suffix (PNG when none). False when not written.
  bool exportImage(const QString& fileName, const QSize& size = QSize());
  // Paints the graph at the widget's size onto a printer, fitted to its page,
  // under the heading when there is one.
  bool printTo(QPrinter* printer, const QString& heading = QString());

  // What printing starts with, asked for at each print: the file the print
  // dialog offers for printing to a PDF file (the dialog starts on it), and
  // the heading above the plot, also the document's name. Empty: the
  // dialog's own file, the plot's title as the name, no heading.
  struct PrintDefaults {
    QString pdfFile;
    QString heading;
  };
  void setPrintDefaults(std::function<PrintDefaults()> defaults) {
    m_printDefaults = std::move(defaults);
  }

  // Name of a copy: "run" -> "run_0", "run_9" -> "run_10", "a_b" -> "a_b_0".
  static QString copyName(const QString& sourceName);

  // Graph settings file (28 fields in a data stream, then the legend's
  // shift by the user; a file of the 28 alone reads with no shift). Reading applies the
  // values through the range-checking setters and only when the whole file
  // could be read.
  bool readSettings(const QString& fileName);
  bool writeSettings(const QString& fileName) const;

  LvAxis* xAxis() const { return m_xAxis.get(); }
  LvAxis* yAxis() const { return m_yAxis.get(); }
  LvDataSet* markers() const { return m_markers.get(); }
  // Vertical lines the user can drag, add and remove (none at first).
  LvVerticalMarkers* verticalMarkers() const { return m_verticalMarkers; }
  // The spots in the order they were drawn.
  const std::vector<LvSpot>& spots() const { return m_spots; }
  int spotCount() const { return static_cast<int>(m_spots.size()); }
  QString settingsFile() const { return m_settingsFile; }

  // The legend: its position, font, frame and shift, and the layout of
  // the last paint. A change the user would see repaints the graph.
  LvLegend& legend() { return m_legend; }
  const LvLegend& legend() const { return m_legend; }
  bool isZoomed() const { return m_zoomed; }
  // Shows the given ranges as a zoom would (until unZoom).
  void zoomTo(double xMin, double xMax, double yMin, double yMax);

  // Geometry of the last paint.
  double scaleFactor() const { return m_scale; }
  QRect plotRect() const { return m_plotRect; }
  // Times the off-screen picture was repainted (for checking the caching).
  int bufferPaintCount() const { return m_bufferPaints; }

  // No data modification from the user.
  bool isReadOnly() const { return m_readOnly; }
  void setReadOnly(bool on) { m_readOnly = on; }
  // Marker points can be placed and are shown.
  bool markersEnabled() const { return m_markersEnabled; }
  void setMarkersEnabled(bool on) { m_markersEnabled = on; }
  // Makes d (one of the graph's, or null) the selected data set; repaints
  // only the selection mark.
  void selectDataSet(LvDataSet* d);

  // True while a zoom or spot rectangle is being dragged.
  bool isDragging() const { return m_zooming || m_spotSelecting; }

 public slots:
  void undo();
  void redo();
  // Forgets every step.
  void clearHistory();
  // The chooser (PNG, SVG, PDF), the question before replacing a file, the
  // size dialog, then exportImage.
  void exportImageAs();
  // The print dialog, then printTo.
  void print();
  void clearMarkers();
  void loadFile();
  void saveSelectedDataSet();
  void unZoom();
  void deleteSelectedDataSet();
  void copySelectedDataSet();
  void sortSelectedDataSet();
  void swapSelectedDataSet();
  void editLegend();
  // Hides the legend, or shows it again where it was.
  void toggleLegend();
  void editSelectedDataSet();
  void editYAxis();
  void editXAxis();
  void toggleYAxis();
  void toggleXAxis();
  void slotOp();
  void fit();
  // Arithmetic on the selected data set with a constant or with other data
  // sets: the operation dialog opens on the given choice.
  void operation(LvArithmetic arithmetic, LvOperand operand);

 signals:
  // A marker point was added by a Shift-click.
  void spotCreated();
  // An edit was recorded, undone or redone, or the history was cleared.
  void editsChanged();
  // The widget was drawn with another x range than before (a zoom, an
  // unzoom, new data).
  void xRangeDrawn();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The dotted rectangle of a zoom or spot drag, drawn over the picture.
  void drawRubberBands(QPainter* painter);
  // The data set, axis or graph menu at a pointer position.
  void showContextMenu(const QPoint& pos, const QPoint& globalPos, bool hit);

  // The points and lines of the data sets in pixels, for a legend placed
  // where it hides the least of them (after the axes are mapped).
  LvLegend::DataPixels dataPixels() const;

  std::unique_ptr<LvAxis> m_xAxis;
  std::unique_ptr<LvAxis> m_yAxis;
  LvLegend m_legend{[this]() { redraw(); }};
  std::vector<std::unique_ptr<LvDataSet>> m_dataSets;
  LvDataSet* m_selected = nullptr;  // one of m_dataSets, or null
  std::unique_ptr<LvDataSet> m_markers;
  QString m_title;
  QString m_settingsFile;
  bool m_dirty = true;
  QImage m_buffer;
  QSize m_bufferSize;
  bool m_zoomed = false;
  bool m_zooming = false;
  QRect m_zoomRect;
  double m_scale = 1.0;
  std::vector<LvSpot> m_spots;
  bool m_spotSelecting = false;
  QRect m_spotRect;
  QPoint m_zoomStart;  // where the zoom drag started
  QPoint m_spotStart;  // where the spot drag started
  QRect m_plotRect;
  int m_bufferPaints = 0;
  QPointer<LvGraph> m_xLeader;
  double m_drawnXStart = 0.0, m_drawnXEnd = 0.0;  // the x range of the last widget drawing
  // The leader's x range on the x axis, y over the points inside it.
  void takeLeaderXRange();

  // True when the file does not exist or the user allows replacing it.
  static bool confirmOverwrite(const QString& fileName);

  struct ScreenLayout;
  ScreenLayout screenLayout() const;
  void restoreLayout(const ScreenLayout& layout);
  // range: the x range shown, which limits a fit without spots.
  LvFitRequest fitRequest(LvFitType type, int order, bool interpolate, bool extrapolate,
                          const LvFitRange& range) const;
  void setUp();
  // The extremes autoscale takes: the x span that carries a signal (with a
  // margin, inside the data's), y over the points inside it.
  struct Range {
    double xMin, xMax, yMin, yMax, yMinPositive;
  };
  Range signalRange(const Range& data) const;
  // mask[i] = 1 for each point of the selected data set that arithmetic
  // works on (all without spots, else those strictly inside a spot, positive
  // on logarithmic axes). Fits take the same points inside spots and,
  // without spots, those inside the x range shown.
  struct PointMask {
    std::vector<char> mask;
    int count = 0;
  };
  PointMask selectionMask() const;
  PointMask fitMask(const LvFitRange& shown) const;
  bool m_readOnly = false;
  bool m_markersEnabled = false;
  // The data sets autoscale spans: those that scale the axes, all when none does.
  std::vector<const LvDataSet*> scalingDataSets() const;
  // The x range the plot shows, in data units (after the axes are scaled).
  LvFitRange shownXRange();
  bool m_autoscaleToSignal = false;
  double m_yHeadroom = 0.0;
  LvVerticalMarkers* m_verticalMarkers = nullptr;  // a child of the graph
  std::function<PrintDefaults()> m_printDefaults;
  void restore(LvGraphState s);
  LvUndoStack m_undo{50};
  bool m_unsavedEdits = false;
  void refreshTicks();
  std::unique_ptr<LvImage> m_image;
  // A drag with the middle button pans the shown ranges.
  bool m_panning = false;
  QPoint m_panStart;
  double m_panRange[4] = {0, 0, 0, 0};  // x min, x max, y min, y max at the start
};

#endif
