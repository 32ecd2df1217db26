#pragma once
// Undo and redo of the edits of a graph's data sets. Each step keeps the data
// sets as they were (copies of names, pens, symbols, points and the modified
// mark) with the selection; undoing puts them back and keeps the state it
// replaced for redo. A new edit drops what could be redone. The oldest steps
// go when more than limit() are kept.

#include "LvDataSet.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

struct LvGraphState {
  std::vector<std::unique_ptr<LvDataSet>> dataSets;
  int selected = -1;  // index into dataSets, -1 for none
  QString what;       // the edit that followed this state ("Boxcar", "Delete", ...)
};

class LvUndoStack {
 public:
  explicit LvUndoStack(int limit = 50) : m_limit(limit > 0 ? limit : 1) {}

  // The state before an edit; the redo steps are dropped.
  void push(LvGraphState before);
  bool canUndo() const { return !m_undo.empty(); }
  bool canRedo() const { return !m_redo.empty(); }
  // The edit that undo (redo) would take back (do again).
  QString undoText() const { return m_undo.empty() ? QString() : m_undo.back().what; }
  QString redoText() const { return m_redo.empty() ? QString() : m_redo.back().what; }
  // Gives the state to restore and keeps current for the way back; current
  // is handed back unchanged when there is nothing to undo (redo).
  LvGraphState undo(LvGraphState current);
  LvGraphState redo(LvGraphState current);
  void clear();
  int undoCount() const { return static_cast<int>(m_undo.size()); }
  int limit() const { return m_limit; }

 private:
  int m_limit;
  std::deque<LvGraphState> m_undo;
  std::deque<LvGraphState> m_redo;
};
