// Writing a calibration slope found in the calibration view into the
// experiment: the element's page in the deck Ombrel.exp and its row of the
// parameter table ombrel.par, as the setup dialog would save them, so that
// the dialog shows the new slope the next time it opens.
#pragma once

#include <QString>

class QWidget;

struct SlopeWrite {
  enum class Status {
    Written,
    NoDeck,   // Ombrel.exp cannot be read
    NoPage,   // no ERD page of that element
    NotSaved  // the files could not be saved (the user was told)
  };
  Status status = Status::NoDeck;
  int page = -1;  // the page that took the slope
};

// The page: page `row` of the deck when its element has atomic number z and
// is measured by ERD (the engine lists the surface energies in page order),
// else the first ERD page of atomic number z. Loads the model from ombrel.ion,
// ombrel.par and Ombrel.exp in the current directory, sets the page's slope
// (keV per channel) and saves both files through saveExperiment.
SlopeWrite writeElementSlope(int row, int z, double slope, QWidget* parent);
