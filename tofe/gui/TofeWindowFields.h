// What the parts of the time-of-flight–energy window share: its caption, its
// settings file and the reading and writing of its number fields and table cells.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTableWidgetItem>

#include <cmath>

namespace tofewindow {

inline const QString kCaption = QStringLiteral("Time of flight - energy");
// The telescope and the per-element choices, in the current folder (and
// beside an event file).
inline const QString kSettingsFile = QStringLiteral("ombrel.tofe");

// A number as a field shows it, to ten digits.
inline QString number(double v) { return QString::number(v, 'g', 10); }

// The field's number; false (v not to be used) when it holds none.
inline bool readNumber(const QLineEdit* edit, double& v) {
  bool ok = false;
  v = edit->text().trimmed().toDouble(&ok);
  return ok && std::isfinite(v);
}

// A table cell, read-only unless editable.
inline QTableWidgetItem* cell(const QString& text, bool editable = false) {
  auto* item = new QTableWidgetItem(text);
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace tofewindow
