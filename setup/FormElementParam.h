// Layout of one element page of the setup dialog: the widgets, named after
// what they hold, in a grid of two label-and-field columns. State and behaviour live in
// ElementParamWidget.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FormElementParam : public QWidget {
  Q_OBJECT
 public:
  // name: object name ("FormElementParam" when null or empty).
  explicit FormElementParam(QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags fl = Qt::WindowFlags());
  ~FormElementParam() override;

 protected:
  // The page's widgets, for the class that gives them behaviour; others find
  // them by object name (the member's name).
  // Left column, top to bottom.
  QLabel* elementLabel;
  QPushButton* element;
  QLabel* massLabel;
  QComboBox* mass;
  QLabel* angleLabel;
  QLineEdit* angle;
  QLabel* ratioLabel;
  QLineEdit* ratio;
  QLabel* absorberLabel;
  QPushButton* absorber;
  QLabel* thicknessLabel;
  QLineEdit* thickness;
  // Right column, top to bottom.
  QLabel* slopeLabel;
  QLineEdit* slope;
  QLabel* zeroLabel;
  QLineEdit* zero;
  QLabel* arhoLabel;
  QLineEdit* Arho;
  QLabel* methodLabel;
  QComboBox* detec;
  QLabel* fileLabel;
  QPushButton* findFile;
  QLineEdit* file;
};
