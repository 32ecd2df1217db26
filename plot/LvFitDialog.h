#pragma once
// The choice of smoothing or fit for the selected data set: boxcar average,
// polynomial or spline, its order, and where a fit within spots is evaluated.

#include "LvFit.h"
#include "LvPrompt.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class LvFitDialog : public LvModalDialog {
  Q_OBJECT
 public:
  explicit LvFitDialog(bool hasSpots, QWidget* parent = nullptr, const char* name = nullptr);

  // The checked kind: boxcar, polynomial or spline.
  LvFitType type() const;
  // The order field as an integer, 0 when empty (OK refuses an empty field).
  int order() const;
  // Shown under the fields and recomputed whenever a choice changes: the
  // text of the fit the current choices give (coefficients, reduced chi-square).
  using Preview =
      std::function<QString(LvFitType type, int order, bool interpolate, bool extrapolate)>;
  void setPreview(const Preview& preview);
  QLabel* resultLabel() const { return result; }
  QLabel* orderLabel() const { return orderCaption; }

  // "Interpolate between markers" and "Extrapolate to whole dataset range", enabled or not.
  bool interpolate() const;
  bool extrapolate() const;

  QRadioButton* boxcarButton() const { return boxcar; }
  QRadioButton* polynomialButton() const { return polynomial; }
  QRadioButton* splineButton() const { return spline; }
  QLineEdit* orderEdit() const { return orderField; }
  QCheckBox* interpolateBox() const { return interpolateCheck; }
  QCheckBox* extrapolateBox() const { return extrapolateCheck; }

 protected:
  QString refusalMessage() const override;

 private slots:
  void enablePolate();
  void disablePolate();
  void refresh();

 private:
  bool hasSpots;
  QRadioButton* boxcar;
  QRadioButton* polynomial;
  QRadioButton* spline;
  QLineEdit* orderField;
  QCheckBox* interpolateCheck;
  QCheckBox* extrapolateCheck;
  QLabel* orderCaption;
  QLabel* result;
  Preview preview;
};
