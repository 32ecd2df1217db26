// The modal "Experimental Setup" dialog: sample and file settings, beam and
// conversion parameters, and one page (ElementParamWidget) per detected
// element. It owns the experiment (ExperimentModel): on construction it reads
// ombrel.par and then the deck Ombrel.exp of the current directory; OK writes
// both back (Save asks for the deck's name first).
//
// Use from the main window:
//
//   ExperimentalSetupImpl dialog(this);   // a modal child, run once
//   dialog.exec();                        // OK has saved Ombrel.exp and ombrel.par
//
// OK and Save first check every field (SetupCheck). When a field holds what
// the engine cannot use, one warning names each such field with what it may
// hold, the first one gets the focus, and nothing is written (OK keeps the
// dialog open). A lone decimal comma is read as a point. A working directory
// without a trailing separator gets one.
//
// The save then returns false, writes nothing and shows the warning "Monitor
// not found in selected masses...\ncannot generate parameter file" when no
// page holds the monitor element. Otherwise it returns true; a file that
// cannot be created is reported in a warning box, the other one is still
// written. A page set to RBS makes the save show the notice of the beam
// calibration it uses. Every message box and chooser goes through prompt()
// (Prompt.h), so a caller (or a test) can install its own.
//
// Element lookups read ombrel.ion each time, so a changed atoms file is seen at
// once and a missing one is reported by every lookup.
#pragma once

#include <QSize>
#include <QString>

#include "AtomEntry.h"
#include "ElementParam.h"
#include "ExperimentModel.h"
#include "ExperimentalSetupDialog.h"

class ElementParamWidget;
class PhysicsGroup;
class SetupCheck;

class ExperimentalSetupImpl : public ExperimentalSetupDialog {
  Q_OBJECT
 public:
  explicit ExperimentalSetupImpl(QWidget* parent = nullptr, const char* name = nullptr);
  ~ExperimentalSetupImpl() override;

  // ---- Parameter files ----------------------------------------------------
  // Loads a deck into the dialog (fields, beam, monitor, pages, iterations);
  // the placeholder page goes. False, dialog unchanged, when it cannot be opened.
  bool readDeck(const QString& fileName);
  // Loads ombrel.par of the current directory into paramsByZ[1 ... 109]; a
  // warning and false when it cannot be opened.
  bool readParFile();
  // Loads the physics choice (ombrel.physics of the current directory; none:
  // the default) into the Physics page; a file that cannot be read is
  // reported, and the page shows the default.
  void readPhysicsFile();

  // ---- The experiment -------------------------------------------------------
  const AtomEntry& beam() const { return model.beam; }
  const AtomEntry& monitor() const { return model.monitor; }
  // paramsByZ[z]; an empty record outside 0 ... 109.
  const ElementParam& paramsByZ(int z) const { return model.paramsByZ(z); }
  // The experiment as the dialog shows it now: settings from the fields, the
  // pages' records in list order, beam, monitor and paramsByZ.
  ExperimentModel experiment() const;

  // The sample's density in g/cm3 (one for the whole sample; 0 = none),
  // for the profile plot's depths in nm. It is no item of the deck: the
  // caller gives it before exec() and takes it back after OK. The field may
  // stay empty; when it holds a number that number must be greater than 0.
  void setSampleDensity(double gPerCm3);
  // What the field holds now: 0 when it is empty or no usable number.
  double sampleDensity() const;

  // The element pages, in list order: the pages of the element list (its
  // placeholder page is none).
  int pageCount() const;
  ElementParamWidget* page(int i) const;  // nullptr outside 0 ... pageCount()-1

  // Checks every field; on a problem shows one warning naming them all, gives
  // the first the focus and returns false. Decimal commas are then written as
  // points and the working directory gets its trailing separator. Then a
  // chosen stopping table that cannot be read is refused in the reader's
  // words, with the Physics page shown.
  bool checkFields();
  // The records of the pages before page p in list order (all pages for null).
  QList<ElementParam> pagesBefore(const ElementParamWidget* p) const;

  static constexpr int kMaxPages = ExperimentModel::kMaxPages;
  static const QString kTooManyPages;  // shown when a 31st page is asked for

 public slots:
  void setBeam();
  void setMonitor();
  void readFromFile();
  void updateParams();
  void saveParameterFilesAs();
  // OK: checks, saves Ombrel.exp and ombrel.par, closes; stays open when the
  // check fails or nothing could be saved.
  void saveAndAccept();
  bool saveParameterFiles();
  // Checks the fields, then writes the deck as fileName and ombrel.par.
  bool saveParameterFiles(const QString& fileName);
  void addElement();
  void removeElement();
  void selectDir();
  void setTextUnits(bool on);
  // Tells, after a save, that the working directory is not there (the
  // conversion cannot start until it is).
  void reportMissingWorkingDir();

 private slots:
  // A page's element picked: the page shows the record stored for it.
  void showStoredRecord(ElementParamWidget* page, int z);
  // A page's method chosen: the page shows ExperimentModel::switchMethod's record.
  void switchMethod(ElementParamWidget* page, bool wasErd);
  void setPageSymbol(ElementParamWidget* page, const QString& symbol);

 private:
  // Copies the fields and the pages' records into the model.
  void refreshModel();
  void refreshModel(ExperimentModel& m) const;
  // Shows the model's settings, beam, monitor, pages and iterations.
  void showModel();
  void appendPage(const ElementParam& p);
  void removeAllPages();
  void check(SetupCheck& c) const;
  void focusField(int page, const QString& objectName);
  QString depthUnit() const;

  ExperimentModel model;
  PhysicsGroup* physics_;  // the Physics page
  QSize frameSize_;
  QString iterationsTip_;  // the iteration box's own tool tip
  // The depth unit the step size and the thicknesses were read or typed in
  // (the deck's when it was read): a switch of the unit keeps the values and
  // the notes beside them say in which unit they are now read.
  bool valuesInAtomUnits_ = false;
  QLabel* stepUnitNote_ = nullptr;       // under the step size (Beam/Conversion)
  QLabel* thicknessUnitNote_ = nullptr;  // under the element pages (Elements)
};
