// LvGraph's undo and redo: the state of the data sets before every edit the
// user makes in the graph (fits and smoothing, arithmetic, deletion, copies,
// sorting, swapping, the data set dialog, loading) and the way back and forth.

#include "LvGraph.h"

#include <memory>
#include <utility>

LvGraphState LvGraph::state(const QString& what) const {
  LvGraphState s;
  s.what = what;
  s.selected = indexOf(m_selected);
  s.dataSets.reserve(m_dataSets.size());
  // Copies under the same serials: whoever keeps a data set's serial finds
  // it again after an undo.
  for (const auto& d : m_dataSets) s.dataSets.push_back(LvDataSet::keptState(*d));
  return s;
}

void LvGraph::restore(LvGraphState s) {
  m_dataSets = std::move(s.dataSets);
  m_selected = s.selected >= 0 && s.selected < dataSetCount()
                   ? m_dataSets[static_cast<size_t>(s.selected)].get()
                   : (m_dataSets.empty() ? nullptr : m_dataSets.front().get());
  m_unsavedEdits = true;
  redraw();
  emit editsChanged();
}

void LvGraph::recordEdit(const QString& what) {
  m_undo.push(state(what));
  m_unsavedEdits = true;
  emit editsChanged();
}

void LvGraph::recordEdit(LvGraphState before) {
  m_undo.push(std::move(before));
  m_unsavedEdits = true;
  emit editsChanged();
}

void LvGraph::undo() {
  if (m_undo.canUndo()) restore(m_undo.undo(state(QString())));
}

void LvGraph::redo() {
  if (m_undo.canRedo()) restore(m_undo.redo(state(QString())));
}

void LvGraph::clearHistory() {
  m_undo.clear();
  emit editsChanged();
}
