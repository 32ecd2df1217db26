// One page of the setup dialog's element list: shows and edits the parameters
// of one detected element and its spectrum (ElementParam). The element and
// absorber are picked in the periodic table, the mass chosen from the element's
// mass list; method "RBS" shows (and disables) the beam's calibration.
//
// A page belongs to one ExperimentalSetupImpl, its parent, whose lookups and
// per-element table paramsByZ it uses.
#pragma once

#include "AtomEntry.h"
#include "ElementParam.h"
#include "FormElementParam.h"

class ExperimentalSetupImpl;
class QDoubleValidator;

class ElementParamWidget : public FormElementParam {
  Q_OBJECT
 public:
  // parent: the owning setup dialog (the page is created as its child); a
  // parent that is no setup dialog gives a page without lookups, which shows
  // only the record's numbers, method and file.
  ElementParamWidget(const ElementParam& p, QWidget* parent, const char* name = nullptr);
  ~ElementParamWidget() override;

  // The record the page shows: the element with the chosen mass (0 when the
  // mass list is empty), the fields read as numbers (0 when not numeric), the
  // absorber's symbol, the method and the file name. On an "RBS" page the
  // calibration is the beam's, as shown.
  ElementParam param() const;

  const AtomEntry& elementEntry() const { return elementAtom; }
  const AtomEntry& absorberEntry() const { return absorberAtom; }

  static const QString kOutsideWorkingDir;  // the question of doFindFile()

 public slots:
  // Picks the element, then shows the record stored for it in paramsByZ.
  void setElement();
  // Picks the absorber element.
  void setAbsorber();
  // Shows p (for "RBS" with the beam's calibration, fields disabled) and sets
  // this page's tab label to the element symbol.
  void setParams(const ElementParam& p);
  // Applies the method just chosen in `detec` (the index is not used).
  void setCalib(int);
  // Chooses the spectrum file; asks before taking one from outside the
  // working directory, since the engine looks for it there.
  void doFindFile();

 private:
  ExperimentalSetupImpl* setup;
  AtomEntry elementAtom;
  AtomEntry absorberAtom;
  QDoubleValidator* numberValidator = nullptr;
};
