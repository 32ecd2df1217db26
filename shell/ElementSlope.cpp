/*
 * Loads the whole experiment into a model, changes one slope in it and saves it all again. The
 * atoms are read first because both later readers take them.
 */
#include "ElementSlope.h"

#include "AtomTable.h"
#include "DeckFile.h"
#include "ExperimentModel.h"
#include "FileLookup.h"
#include "ParFile.h"
#include "ParameterFiles.h"

SlopeWrite writeElementSlope(int row, int z, double slope, QWidget* parent) {
  SlopeWrite result;
  AtomTable atoms;
  atoms.readAtoms();
  ExperimentModel model;
  readParFile(atoms, model);
  if (!readDeck(resolveFileCase(QStringLiteral("Ombrel.exp")), atoms, model)) return result;
  auto fits = [&](int i) {
    return i >= 0 && i < model.pages.size() && model.pages[i].element.Z == z &&
           !model.pages[i].isRbs();
  };
  int page = fits(row) ? row : -1;
  // Runs only when the page at row does not fit. With pages of Z 14, 8, 8 and row 2, z 8, the
  // third page is kept and no search is made.
  for (int i = 0; page < 0 && i < model.pages.size(); ++i)
    if (fits(i)) page = i;
  if (page < 0) {
    result.status = SlopeWrite::Status::NoPage;
    return result;
  }
  model.pages[page].slope = slope;
  result.page = page;
  result.status =
      saveExperiment(model, QStringLiteral("Ombrel.exp"), QStringLiteral("ombrel.par"), parent)
          ? SlopeWrite::Status::Written
          : SlopeWrite::Status::NotSaved;
  return result;
}
