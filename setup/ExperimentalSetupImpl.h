// The modal "Experimental Setup" dialog: sample and file settings, beam and
// conversion parameters, and one page (ElementParamWidget) per detected
// element. It owns the experiment (ExperimentModel): on construction it reads
// ombrel.par and then the deck Ombrel.exp of the current directory; OK writes
// both back (Save asks for the deck's name first).
//
// Use from the main window:
//
//   // Editing: a modal child, run once, destroyed afterwards.
//   ExperimentalSetupImpl dialog(this);
//   dialog.exec();                 // OK has saved Ombrel.exp and ombrel.par
//
//   // During a run: never shown, only to copy the parameter files.
//   ExperimentalSetupImpl saver(this);     // loads ./ombrel.par, ./Ombrel.exp
//   saver.saveParameterFiles(workDir + "Ombrel.exp");    // deck copy; ombrel.par in "."
//   // or: saver.saveParameterFilesInto(workDir);          // both files into workDir
//
// Both saves return false, write nothing and show the warning "Monitor not
// found in selected masses...\ncannot generate parameter file" when no page
// holds the monitor element. Otherwise they return true; a file that cannot be
// created is reported in a warning box, the other one is still written. A page
// set to RBS makes the save show the notice of the beam calibration it uses.
// Every message box and chooser goes through prompt() (Prompt.h), so a caller
// (or a test) can install its own.
//
// Element lookups read ombrel.ion each time, so a changed atoms file is seen at
// once and a missing one is reported by every lookup.
#pragma once

#include <QSize>
#include <QString>
#include <array>

#include "AtomEntry.h"
#include "ElementParam.h"
#include "ExperimentModel.h"
#include "ExperimentalSetupDialog.h"

class ElementParamWidget;
class QComboBox;
class QDoubleValidator;
class QPushButton;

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
  // Writes the deck and parameter table into folder (the working directory of
  // a run): folder + "Ombrel.exp" and folder + "ombrel.par", a "/" put between
  // when folder does not end with one; an empty folder is the current
  // directory. False (nothing written) without a monitor page.
  bool saveParameterFilesInto(const QString& folder);

  // ---- Element pickers and lookups (also used by the pages) -----------------
  // The periodic-table picker, modal; the element clicked, or entry 0 when it
  // was closed without a choice.
  AtomEntry pickAtom();
  // pickAtom(), then the button shows the symbol and the mass list (if any) is
  // refilled with the natural mass current.
  AtomEntry chooseAtom(QPushButton* button, QComboBox* massList);
  // Atoms entry z (entry 0 when not loaded); the button shows its symbol and
  // the mass list (if any) is refilled with the item nearest to mass current.
  AtomEntry atomByZ(int z, QPushButton* button, double mass, QComboBox* massList);
  // Atoms entry of the symbol (deck symbols such as "CX" included); the button
  // shows its symbol.
  AtomEntry atomBySymbol(const QString& symbol, QPushButton* button);
  void setBeamByZ(int z, double mass);
  void setMonitorByZ(int z);

  // ---- The experiment -------------------------------------------------------
  const AtomEntry& beam() const { return model.beam; }
  const AtomEntry& monitor() const { return model.monitor; }
  // paramsByZ[z]; an empty record outside 0 ... 109.
  const ElementParam& paramsByZ(int z) const { return model.paramsByZ(z); }
  // p as its page shows it and the deck writes it (an "RBS" record with the
  // beam's stored calibration).
  ElementParam calibrated(const ElementParam& p) const { return model.calibrated(p); }
  // The method switch of a page (stores the page's own calibration when it
  // leaves ERD); gives the record the page then shows.
  ElementParam switchMethod(const ElementParam& cur, bool wasErd);
  // The experiment as the dialog shows it now: settings from the fields, the
  // pages' records in list order, beam, monitor and paramsByZ.
  ExperimentModel experiment() const;

  int pageCount() const { return pageCount_; }
  ElementParamWidget* page(int i) const;  // nullptr outside 0 ... pageCount()-1
  QSize frameSize() const { return frameSize_; }

  static constexpr int kMaxPages = ExperimentModel::kMaxPages;
  static const QString kTooManyPages;  // shown when a 31st page is asked for

 public slots:
  void setBeam();
  void setMonitor();
  void readFromFile();
  void updateParams();
  void saveParameterFilesAs();
  void saveParameterFiles();
  bool saveParameterFiles(const QString& fileName);
  void addElement();
  void removeElement();
  void selectDir();
  void setTextUnits(bool on);

 private:
  // Copies the fields and the pages' records into the model.
  void refreshModel();
  void refreshModel(ExperimentModel& m) const;
  // Shows the model's settings, beam, monitor, pages and iterations.
  void showModel();
  void appendPage(const ElementParam& p);
  void removeAllPages();

  ExperimentModel model;
  int pageCount_ = 0;
  std::array<ElementParamWidget*, kMaxPages> pages{};
  QSize frameSize_;
  QDoubleValidator* numberValidator = nullptr;
};
