// The user's work on a graph: legend selection, the three context menus, the
// rubber-band zoom, spots and marker points, the keys, and the slots behind them.

#include "LvGraph.h"

#include "LvEditAxis.h"
#include "LvEditDataSet.h"
#include "LvEditLegend.h"
#include "LvPrompt.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Name of a loaded file's data set: the text after the last "/" or "\".
QString baseName(const QString& fileName) {
  const int slash =
      std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
  // Without a separator both searches give -1, so the whole name is returned; for "a/b\c.dat" the
  // later separator is at 3 and "c.dat" remains, suffix included.
  return fileName.mid(slash + 1);
}

// True when the axis range can still be divided (zooming stops at the resolution of doubles).
bool resolvable(const LvAxis* axis) {
  // The span is compared with the size of the limits, not with a fixed width: 1000 to 1000.0000001
  // gives about 5e-11 and counts as used up. If both ends are 0 the quotient is not a number, the
  // comparison fails and zooming is refused.
  const double span = axis->tickEnd() - axis->tickStart();
  const double size = std::fabs(axis->tickStart()) + std::fabs(axis->tickEnd());
  return span / size > 1e-10;
}

// A font with the family and style of `font` and the size of `sized`.
QFont keepSize(const QFont& font, const QFont& sized) {
  QFont f = font;
  // A QFont carries its size either in points or in pixels and reports -1 for the other, so the
  // unit that `sized` was set with is the one taken over.
  if (sized.pointSizeF() > 0)
    f.setPointSizeF(sized.pointSizeF());
  else if (sized.pixelSize() > 0)
    f.setPixelSize(sized.pixelSize());
  return f;
}

// The rectangle from a drag's start to the pointer, with its pixel extent.
struct Drag {
  QRect rect;  // normalised, corners included
  int dx, dy;  // distance moved in pixels
};

Drag dragFrom(const QPoint& start, const QPoint& pointer) {
  // Built from the corners: QRect::normalized() shifts swapped edges by a pixel.
  const QPoint topLeft(std::min(start.x(), pointer.x()), std::min(start.y(), pointer.y()));
  const QPoint bottomRight(std::max(start.x(), pointer.x()), std::max(start.y(), pointer.y()));
  // The distances are one less than the rectangle's sides, since both corners belong to it: from
  // (30,40) to (10,70) the rectangle runs from (10,40) to (30,70), 21 pixels wide, while dx is 20.
  return {QRect(topLeft, bottomRight), std::abs(pointer.x() - start.x()),
          std::abs(pointer.y() - start.y())};
}

}  // namespace

// ---- rubber bands -----------------------------------------------------------

void LvGraph::drawRubberBands(QPainter* painter) {
  if (!m_zooming && !m_spotSelecting) return;
  painter->save();
  painter->setBrush(Qt::NoBrush);
  // A dotted focus rectangle that inverts what lies under it, so that it stays
  // visible over grid lines and curves.
  painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // White has all colour bits set, so the exclusive or turns each covered pixel into its
  // complement; black would leave the pixels as they were.
  painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
  painter->drawRect(m_zooming ? m_zoomRect : m_spotRect);
  painter->restore();
}

// ---- mouse ------------------------------------------------------------------

void LvGraph::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  bool hit = false;
  if (m_legend.visible()) {
    // The smallest place that holds the pointer: a line in an entry it
    // shares lies inside the entry of the data set that names it.
    LvDataSet* found = nullptr;
    for (const auto& d : m_dataSets) {
      const QRect r = d->legendRect();
      if (r.isNull() || !r.contains(pos)) continue;
      // The areas are computed in 64 bits so that the products can't overflow an int. A shared
      // line of 200 x 15 beats the entry of 200 x 40 around it; between equal areas the earlier
      // data set stays.
      if (!found || qint64(r.width()) * r.height() <
                        qint64(found->legendRect().width()) * found->legendRect().height())
        found = d.get();
    }
    if (found) {
      // Selecting comes before the buttons are told apart, so a right click selects the entry
      // first and the context menu then acts on that data set.
      if (found != m_selected) selectDataSet(found);
      hit = true;
    }
  }

  if (event->button() == Qt::RightButton) {
    showContextMenu(pos, event->globalPosition().toPoint(), hit);
    return;
  }
  if (event->button() == Qt::LeftButton && hit) {
    // A drag from a legend entry moves an inside legend.
    m_legend.beginDrag(pos);
    return;
  }
  if (event->button() == Qt::MiddleButton) {
    // The ranges at the press are kept because every move is computed from them and not from the
    // previous move, so rounding errors don't add up during a long drag.
    m_panning = true;
    m_panStart = pos;
    m_panRange[0] = m_xAxis->tickStart();
    m_panRange[1] = m_xAxis->tickEnd();
    m_panRange[2] = m_yAxis->tickStart();
    m_panRange[3] = m_yAxis->tickEnd();
    return;
  }
  if (event->button() != Qt::LeftButton) return;

  // Other modifier bits, such as the one for the keypad, are masked out because the comparisons
  // below are for equality. Combinations such as Control with Shift match no branch and start
  // nothing.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                           Qt::AltModifier | Qt::MetaModifier);
  if (mods == Qt::NoModifier) {
    // The band starts empty and grows with the moves. The start point is kept apart from it, since
    // the normalised rectangle no longer tells which corner the drag began at.
    m_zoomRect = QRect(pos, QSize(0, 0));
    m_zoomStart = pos;
    m_zooming = true;
    update();
  } else if (mods == Qt::ControlModifier) {
    m_spotRect = QRect(pos, QSize(0, 0));
    m_spotStart = pos;
    m_spotSelecting = true;
    update();
  } else if (mods == Qt::ShiftModifier && m_markersEnabled) {
    // The flag true asks for data values on a logarithmic axis too, as for the spots in
    // mouseReleaseEvent.
    m_markers->append(m_xAxis->fromPixel(pos.x(), true), m_yAxis->fromPixel(pos.y(), true));
    emit spotCreated();
    redraw();
  }
}

// The first drag that applies takes the move: legend, then panning, then zoom band, then spot
// band. The bands need only update(), because the axes stay as they are until the release.
void LvGraph::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (m_legend.dragging()) {
    m_legend.dragTo(pos, m_plotRect.size());
    return;
  }
  // Shifting both limits by the same amount matches the pointer on linear axes only, and a pixel
  // scale of 0 would divide by zero; in these cases the middle button moves nothing.
  if (m_panning && !m_xAxis->isLogarithmic() && !m_yAxis->isLogarithmic() &&
      m_xAxis->pixelScale() != 0.0 && m_yAxis->pixelScale() != 0.0) {
    // The ranges shown at the start, moved with the pointer, exactly.
    const double dx = (pos.x() - m_panStart.x()) / m_xAxis->pixelScale();
    // Dividing by the pixels per unit turns the distance into data units. With 50 pixels a unit,
    // 100 pixels to the right give dx = 2, and a range of 0 to 10 becomes -2 to 8, so the data
    // follow the pointer.
    const double dy = (pos.y() - m_panStart.y()) / m_yAxis->pixelScale();
    m_xAxis->setExactLimits(true);
    m_yAxis->setExactLimits(true);
    m_xAxis->setMin(m_panRange[0] - dx);
    m_xAxis->setMax(m_panRange[1] - dx);
    m_yAxis->setMin(m_panRange[2] - dy);
    m_yAxis->setMax(m_panRange[3] - dy);
    // Marks the ranges as chosen by the user; while it is false, autoscaling replaces them, as in
    // refreshTicks().
    m_zoomed = true;
    redraw();
    return;
  }
  if (m_zooming) {
    m_zoomRect = dragFrom(m_zoomStart, pos).rect;
    update();
  } else if (m_spotSelecting) {
    m_spotRect = dragFrom(m_spotStart, pos).rect;
    update();
  }
}

void LvGraph::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // The press that began a legend drag returned before setting any other mode, so nothing else has
  // to be ended here.
  if (m_legend.dragging()) {
    m_legend.endDrag();
    return;
  }
  if (m_panning && event->button() == Qt::MiddleButton) {
    m_panning = false;
    return;
  }
  if (m_zooming) {
    // Cleared before any repaint is asked for, because drawRubberBands() paints the band as long
    // as the flag is set.
    m_zooming = false;
    const Drag drag = dragFrom(m_zoomStart, pos);
    m_zoomRect = drag.rect;
    // A zoom needs more than 5 pixels in both directions, so a click or a shaky hand doesn't
    // change the ranges: a drag of 5 by 200 pixels is dropped. Both axes must also have resolution
    // left, or neither is changed.
    if (drag.dx > 5 && drag.dy > 5 && resolvable(m_xAxis.get()) && resolvable(m_yAxis.get())) {
      const QRect& r = drag.rect;
      // All four limits are converted before the first one is set, so that each is read on the
      // scale the band was drawn on. Pixel rows count downwards, which makes the bottom edge the
      // lower y limit.
      const double xMin = m_xAxis->fromPixel(r.left(), true);
      const double yMin = m_yAxis->fromPixel(r.bottom(), true);
      const double xMax = m_xAxis->fromPixel(r.right(), true);
      const double yMax = m_yAxis->fromPixel(r.top(), true);
      m_xAxis->setMin(xMin);
      m_yAxis->setMin(yMin);
      m_xAxis->setMax(xMax);
      m_yAxis->setMax(yMax);
      m_zoomed = true;
      redraw();
    } else {
      update();  // removes the rubber band
    }
  } else if (m_spotSelecting) {
    m_spotSelecting = false;
    const Drag drag = dragFrom(m_spotStart, pos);
    m_spotRect = drag.rect;
    // One pixel each way is enough for a spot, unlike the zoom; a plain Control click leaves no
    // spot.
    if (drag.dx > 0 && drag.dy > 0) {
      const QRect& r = drag.rect;
      // Data values on logarithmic axes too, never exponents.
      addSpot(m_xAxis->fromPixel(r.left(), true), m_yAxis->fromPixel(r.bottom(), true),
              m_xAxis->fromPixel(r.right(), true), m_yAxis->fromPixel(r.top(), true));
    } else {
      update();
    }
  }
}

// ---- context menus ----------------------------------------------------------

void LvGraph::showContextMenu(const QPoint& pos, const QPoint& globalPos, bool hit) {
  QMenu menu(this);
  // Pairs each action with the method it stands for. The method runs only after the menu has
  // closed, and notes are not entered here, so they can't start anything.
  std::vector<std::pair<QAction*, void (LvGraph::*)()>> handlers;
  auto item = [&](const QString& text, void (LvGraph::*slot)(), bool enabled) {
    QAction* a = menu.addAction(text);
    a->setEnabled(enabled);
    handlers.push_back({a, slot});
  };
  auto note = [&](const QString& text) { menu.addAction(text)->setEnabled(false); };

  if (hit) {
    if (m_readOnly) {
      note(QStringLiteral("(Read-Only graph, no data modification allowed)"));
    } else {
      // The press that opened the menu has already selected the entry under the pointer, so this
      // names the data set the items below will change.
      note(m_selected ? m_selected->name() : QString());
      menu.addSeparator();
      item(QStringLiteral("&Save"), &LvGraph::saveSelectedDataSet, true);
      item(QStringLiteral("&Copy"), &LvGraph::copySelectedDataSet, true);
      item(QStringLiteral("&Delete"), &LvGraph::deleteSelectedDataSet, true);
      item(QStringLiteral("&Edit"), &LvGraph::editSelectedDataSet, true);
      item(QStringLiteral("Sor&t"), &LvGraph::sortSelectedDataSet, true);
      item(QStringLiteral("S&wap"), &LvGraph::swapSelectedDataSet, true);
      item(QStringLiteral("&Operation"), &LvGraph::slotOp, true);
      item(QStringLiteral("&Fit"), &LvGraph::fit, true);
    }
  } else {
    // Converted with false, for comparison with the tick range in the axis's own units; the data
    // values used for spots would not fit it on a logarithmic axis.
    const double v = m_xAxis->fromPixel(pos.x(), false);
    const double w = m_yAxis->fromPixel(pos.y(), false);
    // Beside the plot is the Y axis's area, above or below it the X axis's. In the corners both
    // tests would hold, and the Y axis wins because it is asked first.
    if (v < m_xAxis->tickStart() || v > m_xAxis->tickEnd()) {
      item(m_yAxis->isLogarithmic() ? QStringLiteral("Linear &Y axis")
                                    : QStringLiteral("Logarithmic &Y axis"),
           &LvGraph::toggleYAxis, true);
      item(QStringLiteral("&Edit axis"), &LvGraph::editYAxis, true);
    } else if (w < m_yAxis->tickStart() || w > m_yAxis->tickEnd()) {
      item(m_xAxis->isLogarithmic() ? QStringLiteral("Linear &X axis")
                                    : QStringLiteral("Logarithmic &X axis"),
           &LvGraph::toggleXAxis, true);
      item(QStringLiteral("&Edit axis"), &LvGraph::editXAxis, true);
    } else {
      // A read-only graph greys out undo, redo, loading and the legend dialog, while the items
      // that only change the view, export or print stay usable.
      if (m_readOnly) note(QStringLiteral("(Read-Only graph, no modification to data allowed...)"));
      item(canUndo() ? QStringLiteral("&Undo %1").arg(undoText()) : QStringLiteral("&Undo"),
           &LvGraph::undo, !m_readOnly && canUndo());
      item(canRedo() ? QStringLiteral("&Redo %1").arg(redoText()) : QStringLiteral("&Redo"),
           &LvGraph::redo, !m_readOnly && canRedo());
      item(QStringLiteral("&Load file"), &LvGraph::loadFile, !m_readOnly);
      item(QStringLiteral("&Unzoom"), &LvGraph::unZoom, m_zoomed);
      item(QStringLiteral("Clear &markers"), &LvGraph::clearMarkers,
           !m_spots.empty() || m_markers->count() > 0);
      item(QStringLiteral("Edit &legend"), &LvGraph::editLegend, !m_readOnly);
      item(m_legend.visible() ? QStringLiteral("&Hide legend") : QStringLiteral("Show le&gend"),
           &LvGraph::toggleLegend, true);
      item(m_yAxis->isLogarithmic() ? QStringLiteral("Linear &Y axis")
                                    : QStringLiteral("Logarithmic &Y axis"),
           &LvGraph::toggleYAxis, true);
      item(QStringLiteral("E&xport image..."), &LvGraph::exportImageAs, true);
      item(QStringLiteral("&Print..."), &LvGraph::print, true);
    }
  }

  QAction* chosen = LvPrompt::instance()->execMenu(&menu, globalPos);
  // A menu closed without a choice gives no action.
  if (!chosen) return;
  for (const auto& entry : handlers) {
    if (entry.first == chosen && chosen->isEnabled()) {
      (this->*entry.second)();
      return;
    }
  }
}

// ---- keys -------------------------------------------------------------------

void LvGraph::keyPressEvent(QKeyEvent* event) {
  // Control combines with other data sets instead of a constant.
  const LvOperand operand =
      (event->modifiers() & Qt::ControlModifier) ? LvOperand::DataSets : LvOperand::Constant;
  const int key = event->key();
  // Only keys that leave the data sets alone work here. Others are ignored, which lets Qt offer
  // the event to the parent widget.
  if (m_readOnly) {
    switch (key) {
      case Qt::Key_M:
        clearMarkers();
        break;
      case Qt::Key_U:
        unZoom();
        break;
      case Qt::Key_X:
        toggleXAxis();
        break;
      case Qt::Key_Y:
        toggleYAxis();
        break;
      default:
        event->ignore();
        return;
    }
    event->accept();
    return;
  }
  // The Control combinations for undo and redo must come before the switch, which doesn't look at
  // modifiers: Control+Y would otherwise toggle the Y axis. With Shift, Control+Z goes forward
  // instead of back.
  if (key == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
    if (event->modifiers() & Qt::ShiftModifier)
      redo();
    else
      undo();
    event->accept();
    return;
  }
  if (key == Qt::Key_Y && (event->modifiers() & Qt::ControlModifier)) {
    redo();
    event->accept();
    return;
  }
  switch (key) {
    case Qt::Key_Asterisk:
      // Every key that works on a data set first checks the selection; without one the key does
      // nothing but still counts as handled.
      if (m_selected) operation(LvArithmetic::Multiply, operand);
      break;
    case Qt::Key_Plus:
      if (m_selected) operation(LvArithmetic::Add, operand);
      break;
    case Qt::Key_Minus:
      if (m_selected) operation(LvArithmetic::Subtract, operand);
      break;
    case Qt::Key_Slash:
      if (m_selected) operation(LvArithmetic::Divide, operand);
      break;
    case Qt::Key_C:
      if (m_selected) copySelectedDataSet();
      break;
    case Qt::Key_E:
      if (m_selected) editSelectedDataSet();
      break;
    case Qt::Key_F:
      if (m_selected) fit();
      break;
    case Qt::Key_L:
      editLegend();
      break;
    case Qt::Key_M:
      clearMarkers();
      break;
    case Qt::Key_T:
      if (m_selected) sortSelectedDataSet();
      break;
    case Qt::Key_U:
      unZoom();
      break;
    case Qt::Key_W:
      if (m_selected) swapSelectedDataSet();
      break;
    case Qt::Key_X:
      toggleXAxis();
      break;
    case Qt::Key_Y:
      toggleYAxis();
      break;
    case Qt::Key_Delete:
      if (m_selected) deleteSelectedDataSet();
      break;
    case Qt::Key_Up:
      // The arrows step through the data sets in their order. If dataSet() finds no neighbour the
      // selection stays, without wrapping round.
      if (LvDataSet* d = dataSet(indexOf(m_selected) - 1); m_selected && d) selectDataSet(d);
      break;
    case Qt::Key_Down:
      if (LvDataSet* d = dataSet(indexOf(m_selected) + 1); m_selected && d) selectDataSet(d);
      break;
    default:
      event->ignore();
      return;
  }
  event->accept();
}

// ---- slots ------------------------------------------------------------------

void LvGraph::clearMarkers() {
  // Noted before the lists are emptied, since afterwards nothing would tell whether the picture
  // has changed.
  const bool any = !m_spots.empty() || m_markers->count() > 0;
  m_spots.clear();
  m_markers->clearPoints();
  if (any) redraw();
}

void LvGraph::loadFile() {
  const QString fileName = LvPrompt::instance()->openFileName(nullptr);
  if (fileName.isEmpty()) return;
  auto d = std::make_unique<LvDataSet>(baseName(fileName), QPen(Qt::black, 1, Qt::SolidLine), 0, 5,
                                       QPen());
  // The undo step is recorded only after the file has been read, so a failed load leaves none, and
  // before the data set is added, so that undoing takes it away again.
  if (d->readColumns(fileName, 1, 2)) {
    d->setOrigin(QStringLiteral("read from %1").arg(fileName));
    recordEdit(QStringLiteral("Load file"));
    addDataSet(std::move(d));
  }
  redraw();
}

void LvGraph::saveSelectedDataSet() {
  if (!m_selected) return;
  const QString fileName = LvPrompt::instance()->saveFileName(nullptr);
  if (fileName.isEmpty() || !confirmOverwrite(fileName)) return;
  m_selected->writeFile(fileName, false);  // a failed write is not reported
  redraw();
}

// Also asked by exportImageAs(), which may append ".png" after its file dialog has closed, so the
// final name can be one that dialog never saw.
bool LvGraph::confirmOverwrite(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return true;
  return LvPrompt::instance()->question(
      QStringLiteral("Save"),
      QStringLiteral("The file %1 already exists.\nOverwrite it?").arg(fileName));
}

// The limits are used as passed, without sorting them, so the caller gives the smaller one first.
// The exact-limits setting of the axes is left alone.
void LvGraph::zoomTo(double xMin, double xMax, double yMin, double yMax) {
  m_xAxis->setMin(xMin);
  m_xAxis->setMax(xMax);
  m_yAxis->setMin(yMin);
  m_yAxis->setMax(yMax);
  m_zoomed = true;
  redraw();
}

// Sets no ranges itself: with the flag cleared, autoscaling finds them again from the data. Exact
// limits, left on by panning or typed values, are switched off as well.
void LvGraph::unZoom() {
  m_zoomed = false;
  m_xAxis->setExactLimits(false);
  m_yAxis->setExactLimits(false);
  redraw();
}

void LvGraph::deleteSelectedDataSet() {
  if (!m_selected) return;
  // Nothing asked: the deletion can be undone.
  recordEdit(QStringLiteral("Delete"));
  takeDataSet(m_selected);  // the selection moves on; the data set is deleted here
  redraw();
}

void LvGraph::copySelectedDataSet() {
  if (!m_selected) return;
  // The state is recorded first, as in the other edits below, because the undo step must hold the
  // data sets without the copy.
  recordEdit(QStringLiteral("Copy"));
  auto copy = std::make_unique<LvDataSet>(*m_selected);
  copy->setName(copyName(m_selected->name()));
  // The former origin is kept in brackets: copying "A", itself "read from a.dat", gives "copy of A
  // (read from a.dat)".
  copy->setOrigin(QStringLiteral("copy of %1").arg(m_selected->name()) +
                  (m_selected->origin().isEmpty()
                       ? QString()
                       : QStringLiteral(" (") + m_selected->origin() + QStringLiteral(")")));
  copy->setModified(true);
  addDataSet(std::move(copy));
  redraw();
}

void LvGraph::sortSelectedDataSet() {
  if (!m_selected) return;
  recordEdit(QStringLiteral("Sort"));
  m_selected->sortByX();
  redraw();
}

void LvGraph::swapSelectedDataSet() {
  if (!m_selected) return;
  recordEdit(QStringLiteral("Swap"));
  m_selected->swapXY();
  redraw();
}

void LvGraph::editSelectedDataSet() {
  if (!m_selected) return;
  // The dialog works on the data set itself, so the state is taken before it opens. It becomes an
  // undo step only when the dialog reports success; a cancelled one leaves the history as it was.
  LvGraphState before = state(QStringLiteral("Edit"));
  if (LvEditDataSet::edit(m_selected, this)) {
    recordEdit(std::move(before));
    redraw();
  }
}

// The axes' ranges and ticks as the next paint makes them, so that the axis
// dialog shows the extremes of the data also before the graph was painted.
void LvGraph::refreshTicks() {
  if (!m_zoomed) autoscale();
  m_xAxis->computeTicks();
  m_yAxis->computeTicks();
}

void LvGraph::editXAxis() {
  refreshTicks();
  bool edited = false;
  // Success without `edited` only redraws, so changes to the axis's looks don't stop autoscaling.
  if (LvEditAxis::edit(m_xAxis.get(), &edited, this)) {
    if (edited) {
      // Typed limits are shown as typed, the ticks inside them.
      m_xAxis->setExactLimits(true);
      // Without this, autoscaling would replace the typed limits at the next paint.
      m_zoomed = true;
    }
    redraw();
  }
}

void LvGraph::editYAxis() {
  refreshTicks();
  bool edited = false;
  if (LvEditAxis::edit(m_yAxis.get(), &edited, this)) {
    if (edited) {
      // Typed limits are shown as typed, the ticks inside them.
      m_yAxis->setExactLimits(true);
      m_zoomed = true;
    }
    redraw();
  }
}

void LvGraph::toggleXAxis() {
  m_xAxis->toggleLog();
  redraw();
}

void LvGraph::toggleYAxis() {
  m_yAxis->toggleLog();
  redraw();
}

void LvGraph::toggleLegend() { m_legend.setVisible(!m_legend.visible()); }

void LvGraph::editLegend() {
  // The dialog starts from the legend's present values, and nothing is set until it is accepted.
  LvEditLegend dialog(m_legend.position(), m_legend.font(), m_legend.framePen(), this);
  if (dialog.exec() == QDialog::Accepted) {
    m_legend.setPosition(dialog.position());
    m_legend.setFramePen(dialog.framePen());
    m_legend.setFont(dialog.font());
    if (dialog.applyToAxes()) {
      // The axes take colour and font from the legend, so its new values must be set before this
      // point.
      const QColor color = m_legend.framePen().color();
      for (LvAxis* axis : {m_xAxis.get(), m_yAxis.get()}) {
        // Only family and style are taken over; titles and labels keep their own sizes.
        axis->setTitleFont(keepSize(m_legend.font(), axis->titleFont()));
        axis->setLabelFont(keepSize(m_legend.font(), axis->labelFont()));
        // Each pen is changed as a copy of the axis's own, so that width and line style survive
        // and only the colour is new.
        QPen pen = axis->framePen();
        pen.setColor(color);
        axis->setFramePen(pen);
        pen = axis->tickPen();
        pen.setColor(color);
        axis->setTickPen(pen);
        pen = axis->gridPen();
        pen.setColor(color);
        axis->setGridPen(pen);
        axis->setLabelColor(color);
      }
    }
    redraw();
  }
}
