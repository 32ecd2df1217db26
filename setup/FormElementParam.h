// Layout of one element page of the setup dialog: the widgets and their
// places only. State and behaviour live in ElementParamWidget.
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
  QLabel* TextLabel1;
  QPushButton* element;
  QLabel* TextLabel2;
  QComboBox* mass;
  QLabel* TextLabel3;
  QLineEdit* angle;
  QLabel* TextLabel4;
  QLineEdit* ratio;
  QLabel* TextLabel5;
  QPushButton* absorber;
  QLabel* TextLabel6;
  QLineEdit* thickness;
  // Right column, top to bottom.
  QLabel* TextLabel7;
  QLineEdit* slope;
  QLabel* TextLabel8;
  QLineEdit* zero;
  QLabel* TextLabel9;
  QLineEdit* Arho;
  QLabel* TextLabel10;
  QComboBox* detec;
  QLabel* TextLabel11;
  QPushButton* findFile;
  QLineEdit* file;
};
