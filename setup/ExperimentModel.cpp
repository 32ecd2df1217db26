/*
 * Keeps the page list together with a table of records indexed by atomic number, and moves
 * calibrations between them. An RBS page shows the beam's calibration, while the table keeps the
 * element's own.
 */
#include "ExperimentModel.h"

namespace {
// Static, so the reference paramsByZ() returns for a Z outside the table stays valid.
const ElementParam& emptyRecord() {
  static const ElementParam empty;
  return empty;
}
bool inSlots(int z) { return z >= 0 && z < ExperimentModel::kParamSlots; }
}  // namespace

const ElementParam& ExperimentModel::paramsByZ(int z) const {
  return inSlots(z) ? params_[static_cast<std::size_t>(z)] : emptyRecord();
}

bool ExperimentModel::setParamsByZ(int z, const ElementParam& p) {
  if (!inSlots(z)) return false;
  params_[static_cast<std::size_t>(z)] = p;
  return true;
}

void ExperimentModel::clearParams() { params_ = {}; }

// Compares Z alone, not mass; the first match wins.
int ExperimentModel::monitorPage() const {
  for (int i = 0; i < pages.size(); ++i)
    if (pages[i].element.Z == monitor.Z) return i;
  return -1;
}

ElementParam ExperimentModel::calibrated(const ElementParam& p) const {
  ElementParam out = p;
  if (p.isRbs()) out.setCalibration(paramsByZ(beam.Z));
  return out;
}

ElementParam ExperimentModel::stored(const ElementParam& p) const {
  ElementParam out = p;
  // Puts back the calibration already in the element's slot, so that saving an RBS page does not
  // overwrite it with the beam's.
  if (p.isRbs()) out.setCalibration(paramsByZ(p.element.Z));
  return out;
}

void ExperimentModel::updateParams() {
  // Of several pages with the same Z, the last one stays in the table.
  for (const ElementParam& page : pages) setParamsByZ(page.element.Z, stored(page));
}

ElementParam ExperimentModel::newPageRecord() const { return paramsByZ(1); }

bool ExperimentModel::addPage(const ElementParam& p) {
  if (pages.size() >= kMaxPages) return false;
  pages.append(p);
  return true;
}

bool ExperimentModel::removePage(int i) {
  if (i < 0 || i >= pages.size()) return false;
  pages.removeAt(i);
  return true;
}

ElementParam ExperimentModel::switchMethod(const ElementParam& cur, bool wasErd) {
  ElementParam out = cur;
  if (cur.isRbs()) {
    // Saves the typed calibration for a later return to ERD. It must come before the beam's is
    // read: if the element has the beam's Z, both use the same slot.
    if (wasErd) setParamsByZ(cur.element.Z, cur);
    out.setCalibration(paramsByZ(beam.Z));
  } else {
    out.setCalibration(paramsByZ(cur.element.Z));
  }
  return out;
}
