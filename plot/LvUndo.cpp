/*
 * States are moved, not copied, between two deques whose back is the newest step, so undo and redo
 * each take one state and leave one.
 */
#include "LvUndo.h"

#include <utility>

void LvUndoStack::push(LvGraphState before) {
  m_redo.clear();
  m_undo.push_back(std::move(before));
  while (static_cast<int>(m_undo.size()) > m_limit) m_undo.pop_front();
}

LvGraphState LvUndoStack::undo(LvGraphState current) {
  if (m_undo.empty()) return current;
  LvGraphState back = std::move(m_undo.back());
  m_undo.pop_back();
  // The edit's name crosses over: after undoing "Delete" the redo entry reads "Delete" too.
  current.what = back.what;
  m_redo.push_back(std::move(current));
  return back;
}

LvGraphState LvUndoStack::redo(LvGraphState current) {
  if (m_redo.empty()) return current;
  LvGraphState forward = std::move(m_redo.back());
  m_redo.pop_back();
  current.what = forward.what;
  m_undo.push_back(std::move(current));
  return forward;
}

void LvUndoStack::clear() {
  m_undo.clear();
  m_redo.clear();
}
