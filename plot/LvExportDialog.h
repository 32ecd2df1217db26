#pragma once
// The size of an exported picture: width and height in pixels (points for
// PDF), starting at the plot's own size, with a button back to it.

#include "LvPrompt.h"

#include <QSize>

class QSpinBox;

class LvExportDialog : public LvModalDialog {
  Q_OBJECT
 public:
  explicit LvExportDialog(const QSize& plotSize, QWidget* parent = nullptr);

  QSize size() const;
  QSpinBox* widthBox() const { return widthField; }
  QSpinBox* heightBox() const { return heightField; }

  // Sizes an export accepts.
  static constexpr int kMinimum = 50;
  static constexpr int kMaximum = 20000;

 private slots:
  void usePlotSize();

 private:
  QSize plotSize;
  QSpinBox* widthField;
  QSpinBox* heightField;
};
