// The layers the user edits over a run's profiles: the boundaries in the
// deck's depth unit (the surface, the interfaces, the end of the stack),
// always increasing, and one density per layer between two of them. Adding a
// boundary splits the layer that holds it (both halves keep its density),
// removing one merges its two layers (the upper one's density stays), moving
// one re-sorts the boundaries with the densities staying in depth order.
// Plain logic, tested without a display; LayerState is what an analysis file
// keeps of it.
#pragma once

#include <string>
#include <vector>

#include "layertable.h"

// What an analysis keeps of its layers: the boundaries (deck's unit), the
// density of each layer (g/cm3, 0: none), whether the boundaries are still
// those proposed from the profiles (then a budget finds them again on every
// rerun), the sample description they came from ("" when none), the
// monitor element's atomic fraction in its window and the budget's
// uncertainties as formatBudgetSettings writes them ("": the defaults).
struct LayerState {
  std::vector<double> boundaries;
  std::vector<double> densities;
  bool proposed = true;
  std::string sampleFile;
  double monitorFraction = 1;
  std::string budgetSettings;
};

class LayerStack {
 public:
  // The boundaries of a proposal or a sample; every layer gets `density`.
  void reset(std::vector<double> boundaries, double density, bool proposed);
  const std::vector<double>& boundaries() const { return m_boundaries; }
  const std::vector<double>& densities() const { return m_densities; }
  int layerCount() const { return int(m_densities.size()); }
  bool proposed() const { return m_proposed; }

  // False (nothing changed) for a depth that is not finite or already a boundary.
  bool add(double depth);
  // False when i is no boundary or only two would be left.
  bool remove(int i);
  bool move(int i, double depth);
  // All boundaries at once (a plot's edit): sorted, duplicates dropped; the
  // densities follow by layer order, new layers taking the last density.
  bool setBoundaries(std::vector<double> boundaries);
  bool setDensity(int layer, double gPerCm3);

  std::vector<erd::layers::Layer> layers() const;
  LayerState state() const;
  bool restore(const LayerState& s);

 private:
  std::vector<double> m_boundaries;
  std::vector<double> m_densities;
  bool m_proposed = true;
};
