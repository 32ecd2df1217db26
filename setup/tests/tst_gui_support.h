// Helpers of the setup GUI tests: a temporary current directory holding the
// shipped atoms file and parameter table, and drivers for the modal
// periodic-table picker (clicked like a user would, from inside its loop).
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "PeriodicTable.h"

namespace gui {

// A widget of a dialog or page found by its object name (the names of the
// forms); nullptr when there is none.
template <typename T>
T* child(const QObject* owner, const char* name) {
  return owner ? owner->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

inline QString dataFile(const QString& name) {
  return QStringLiteral(OMBREL_SOURCE_DIR "/setup/data/") + name;
}

inline bool writeText(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = f.write(bytes) == bytes.size();
  f.close();
  return ok;
}

inline QByteArray readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// A fresh temporary folder made the current directory for the lifetime of the
// object, with copies of ombrel.ion and ombrel.par unless told otherwise.
class TempCwd {
 public:
  explicit TempCwd(bool withIon = true, bool withPar = true) : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
    if (withIon) QFile::copy(dataFile("ombrel.ion"), path("ombrel.ion"));
    if (withPar) QFile::copy(dataFile("ombrel.par"), path("ombrel.par"));
  }
  ~TempCwd() { QDir::setCurrent(previous_); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString dir() const { return dir_.path(); }
  bool isValid() const { return dir_.isValid(); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// Runs action on the picker ("periodicTableDialog") once it is the active
// modal window; gives up (and rejects whatever modal window is up) after 5 s.
inline void whenPickerOpens(std::function<void(QDialog*, PeriodicTable*)> action) {
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, action]() {
    QWidget* w = QApplication::activeModalWidget();
    auto* picker = qobject_cast<QDialog*>(w);
    if (picker && picker->objectName() == QLatin1String("periodicTableDialog")) {
      timer->stop();
      timer->deleteLater();
      action(picker, picker->findChild<PeriodicTable*>());
      return;
    }
    if ((*waited += 10) > 5000) {
      timer->stop();
      timer->deleteLater();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    }
  });
  timer->start();
}

// The next picker: click the button of that symbol.
inline void pickNext(const QString& symbol) {
  whenPickerOpens([symbol](QDialog* picker, PeriodicTable* table) {
    QPushButton* hit = nullptr;
    if (table)
      for (int i = 1; i < table->entryCount(); ++i)
        if (table->button(i) && table->button(i)->text() == symbol) hit = table->button(i);
    if (hit)
      QTest::mouseClick(hit, Qt::LeftButton);
    else
      picker->reject();
  });
}

// The next picker: closed without a choice.
inline void closeNextPicker() {
  whenPickerOpens([](QDialog* picker, PeriodicTable*) { picker->reject(); });
}

// Chooses the item of that text the way a user does: opens the list and
// clicks the item (also when it is the current one). False when it is missing.
inline bool chooseItem(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  if (index < 0) return false;
  int activated = -1;
  const auto c =
      QObject::connect(box, &QComboBox::activated, [&activated](int i) { activated = i; });
  box->showPopup();
  QAbstractItemView* view = box->view();
  const QRect r = view->visualRect(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), r.center());
  QCoreApplication::processEvents();
  QObject::disconnect(c);
  return box->currentIndex() == index && activated == index;
}

// ombrel.par text with a distinct record for every Z = 1 ... 109: angle 30,
// ratio 1, absorber AL, thickness 0, slope Z + 0.5, zero 10 Z, Arho Z / 100,
// ERD, file Z<z>.SPE; rows listed in overrides replace the generated ones.
inline QByteArray parTable(const QMap<int, QByteArray>& overrides = {}) {
  QByteArray out = "Z angle ratio absorber thickness slope zero Arho detec file\n";
  for (int z = 1; z <= 109; ++z) {
    if (overrides.contains(z)) {
      out += overrides.value(z) + "\n";
      continue;
    }
    out += QByteArray::number(z) + " 30 1 AL 0 " + QByteArray::number(z + 0.5) + " " +
           QByteArray::number(10 * z) + " " + QByteArray::number(z / 100.0) + " ERD Z" +
           QByteArray::number(z) + ".SPE\n";
  }
  return out;
}

// What OK says after saving a deck whose working directory is not there.
inline QString missingWorkingDir(const QString& dir) {
  return QStringLiteral(
             "The working directory %1 does not exist.\n"
             "The parameters are saved; the conversion cannot start until the folder exists.")
      .arg(dir);
}
inline const QString kRun12Missing = missingWorkingDir(QStringLiteral("/data/run12/"));

}  // namespace gui
