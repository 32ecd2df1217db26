// Helpers of the setup GUI tests: a temporary current directory holding the
// shipped atoms file and parameter table, and drivers for the modal
// periodic-table picker (clicked like a user would, from inside its loop).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "PeriodicTable.h"

namespace gui {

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

}  // namespace gui
