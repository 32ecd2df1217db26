// One page of the setup dialog's element list: shows and edits the parameters
// of one detected element and its spectrum (ElementParam). The element and
// absorber are picked in the periodic table, the mass chosen from the element's
// mass list or typed; method "RBS" shows (and disables) the beam's calibration.
//
// The page knows nothing of the dialog that holds it. What depends on the rest
// of the experiment it asks for by signal: the dialog answers elementChosen()
// with the record stored for that element and methodChosen() with the record
// the new method shows (ExperimentModel::switchMethod), both through setParams().
#pragma once

#include "AtomEntry.h"
#include "ElementParam.h"
#include "FormElementParam.h"

class SetupCheck;

class ElementParamWidget : public FormElementParam {
  Q_OBJECT
 public:
  // Shows p as it stands (an "RBS" record with the calibration it is given).
  ElementParamWidget(const ElementParam& p, QWidget* parent, const char* name = nullptr);
  ~ElementParamWidget() override;

  // The record the page shows: the element with the chosen or typed mass, the
  // fields read as numbers (a decimal comma read as a point; 0 when not a
  // number), the absorber's symbol, the method and the file name.
  ElementParam param() const;

  const AtomEntry& elementEntry() const { return elementAtom; }
  const AtomEntry& absorberEntry() const { return absorberAtom; }

  // Adds to check every field of this page whose text the engine cannot use;
  // index is the page's place in the list (0-based), named in the messages;
  // the beam energy as typed bounds the zero offset.
  void check(SetupCheck& check, int index, const QString& beamEnergyText) const;
  // Writes a decimal comma of every number field as a point (after check()).
  void normalizeNumbers();

  static const QString kOutsideWorkingDir;  // the question of doFindFile()

 signals:
  // The user picked element z for this page.
  void elementChosen(ElementParamWidget* page, int z);
  // The user chose a method; param().detec is the new one, wasErd tells
  // whether the page showed "ERD" before.
  void methodChosen(ElementParamWidget* page, bool wasErd);
  // The element shown changed (the list's tab shows its symbol).
  void symbolChanged(ElementParamWidget* page, const QString& symbol);

 public slots:
  // Shows p (for "RBS" with its fields disabled); emits symbolChanged().
  void setParams(const ElementParam& p);
  // The folder the spectrum chooser starts in and the engine reads from.
  void setWorkingDir(const QString& dir) { workingDir = dir; }
  // The depth unit of the experiment, shown with the absorber thickness.
  void setDepthUnit(const QString& unit);

 private slots:
  // Picks the element in the periodic table; nothing changes when the picker
  // is closed without a choice.
  void setElement();
  // Picks the absorber element; likewise.
  void setAbsorber();
  // Applies the method just chosen in `detec` (the index is not used).
  void setCalib(int);
  // Chooses the spectrum file; asks before taking one from outside the
  // working directory, since the engine looks for it there.
  void doFindFile();

 private:
  AtomEntry elementAtom;
  AtomEntry absorberAtom;
  QString workingDir;
};
