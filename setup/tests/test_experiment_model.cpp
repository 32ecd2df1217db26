/*
 * Checks how the model keeps two views of the same data: the list of pages, and one stored record
 * per atomic number. updateParams and switchMethod copy from pages to records, while calibrated
 * and newPageRecord go the other way. The delicate part is RBS, where a page shows the beam's
 * calibration but the element's own must survive in its record.
 */
#include <gtest/gtest.h>

#include "ExperimentModel.h"
#include "model_fixtures.h"

namespace {

using fixtures::page;

class ExperimentModelTest : public ::testing::Test {
 protected:
  AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel model;

  // Gives the three calibration values different numbers, so that a swapped field shows up: own(8,
  // 7) has slope 7, zero 8 and Arho 9.
  ElementParam own(int z, double slope) {
    ElementParam p = page(atoms, z, atoms.entryByZ(z).mass, "own.spe");
    p.slope = slope;
    p.zero = slope + 1;
    p.Arho = slope + 2;
    return p;
  }
};

TEST_F(ExperimentModelTest, NewRecordIsEmpty) {
  const ElementParam p;
  EXPECT_EQ(p.element.Z, 0);
  EXPECT_TRUE(p.element.symbol.isEmpty());
  EXPECT_EQ(p.angle + p.ratio + p.thickness + p.slope + p.zero + p.Arho, 0);
  EXPECT_TRUE(p.absorber.isEmpty() && p.detec.isEmpty() && p.file.isEmpty());
  for (int z = 0; z < ExperimentModel::kParamSlots; ++z) EXPECT_EQ(model.paramsByZ(z), p);
}

TEST_F(ExperimentModelTest, ParamsByZOutsideItsSlotsIsSafe) {
  EXPECT_FALSE(model.setParamsByZ(110, own(14, 1)));
  EXPECT_FALSE(model.setParamsByZ(-1, own(14, 1)));
  EXPECT_EQ(model.paramsByZ(110), ElementParam());
  EXPECT_EQ(model.paramsByZ(-7), ElementParam());
  // A page whose atomic number lies outside the table is not stored.
  ElementParam odd = own(14, 1);
  // Only the atomic number is changed, so slot 14 staying empty shows that the page was not stored
  // under its former element.
  odd.element.Z = 500;
  model.pages << odd;
  model.updateParams();
  EXPECT_EQ(model.paramsByZ(14), ElementParam());
}

TEST_F(ExperimentModelTest, MonitorPageIsTheFirstWithTheMonitorsAtomicNumber) {
  model.monitor = atoms.entryByZ(14);
  EXPECT_EQ(model.monitorPage(), -1);
  model.pages << page(atoms, 1, 1, "h") << page(atoms, 14, 29, "si29")
              << page(atoms, 14, 28, "si28");
  EXPECT_EQ(model.monitorPage(), 1);  // masses are not compared
  model.monitor = atoms.entryByZ(8);
  EXPECT_EQ(model.monitorPage(), -1);
}

// Of two silicon pages the later one, mass 28, wins. The RBS page replaces oxygen's record except
// for slope, zero and Arho, which stay 7, 8 and 9 although the page shows 50, 51 and 52.
TEST_F(ExperimentModelTest, UpdateParamsKeepsTheLaterPageAndTheOwnCalibrationOfRbsPages) {
  model.beam = atoms.entryByZ(17);
  model.setParamsByZ(17, own(17, 50));  // the beam's calibration
  model.setParamsByZ(8, own(8, 7));     // oxygen's own ERD calibration
  ElementParam rbs = own(8, 50);        // page shows the beam's calibration
  rbs.detec = "RBS";
  rbs.file = "o-rbs.spe";
  model.pages << page(atoms, 14, 29, "si29") << page(atoms, 14, 28, "si28") << rbs;
  model.updateParams();

  EXPECT_EQ(model.paramsByZ(14).element.mass, 28);
  EXPECT_EQ(model.paramsByZ(14).file, "si28");
  const ElementParam& o = model.paramsByZ(8);
  EXPECT_EQ(o.detec, "RBS");
  EXPECT_EQ(o.file, "o-rbs.spe");
  EXPECT_EQ(o.slope, 7);
  EXPECT_EQ(o.zero, 8);
  EXPECT_EQ(o.Arho, 9);

  // Written and shown with the beam's calibration.
  const ElementParam shown = model.calibrated(rbs);
  EXPECT_EQ(shown.slope, 50);
  EXPECT_EQ(shown.zero, 51);
  EXPECT_EQ(shown.Arho, 52);
  EXPECT_EQ(model.calibrated(model.pages[0]), model.pages[0]);
}

TEST_F(ExperimentModelTest, SwitchingMethodRestoresTheOwnCalibration) {
  model.beam = atoms.entryByZ(17);
  model.setParamsByZ(17, own(17, 50));
  ElementParam cur = own(8, 7);  // typed on the page, not yet stored
  cur.slope = 7.25;

  // The page already carries the new method when switchMethod is called, so the old one has to be
  // passed as wasErd.
  cur.detec = "RBS";
  ElementParam shown = model.switchMethod(cur, /*wasErd=*/true);
  EXPECT_EQ(shown.slope, 50);
  EXPECT_EQ(model.paramsByZ(8).slope, 7.25);  // stored before the switch

  // The page now shows the beam's 50; storing it here would overwrite oxygen's own 7.25.
  shown.detec = "RBS";  // RBS chosen again: nothing stored
  shown = model.switchMethod(shown, /*wasErd=*/false);
  EXPECT_EQ(model.paramsByZ(8).slope, 7.25);

  shown.detec = "ERD";
  shown = model.switchMethod(shown, /*wasErd=*/false);
  EXPECT_EQ(shown.slope, 7.25);
  EXPECT_EQ(shown.zero, 8);
  EXPECT_EQ(shown.Arho, 9);
}

TEST_F(ExperimentModelTest, NewPagesCopyRecordOneAndTheListHoldsThirty) {
  EXPECT_EQ(model.newPageRecord(), ElementParam());  // nothing loaded: entry 0, zeros
  model.setParamsByZ(1, own(1, 3));
  EXPECT_EQ(model.newPageRecord(), own(1, 3));
  for (int k = 0; k < 30; ++k)
    EXPECT_TRUE(model.addPage(page(atoms, k % 17 + 1, 1, QString::number(k))));
  EXPECT_FALSE(model.addPage(own(1, 3)));
  EXPECT_EQ(model.pages.size(), 30);
  EXPECT_TRUE(model.removePage(0));
  EXPECT_EQ(model.pages.first().file, "1");  // the later pages move up
  // After the removal 29 pages remain, with indexes 0 to 28, so 29 is just past the end.
  EXPECT_FALSE(model.removePage(29));
  EXPECT_FALSE(model.removePage(-1));
}

}  // namespace
