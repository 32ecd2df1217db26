/*
 * Passes typed text through a validator owned by the field; both constructors end in the second
 * one, and value() parses the current text at each call.
 */
#include "LvLineEditDouble.h"

#include "NumberText.h"

LvLineEditDouble::LvLineEditDouble(QWidget* parent, const char* name)
    : LvLineEditDouble(QString(), parent, name) {}

LvLineEditDouble::LvLineEditDouble(const QString& text, QWidget* parent, const char* name)
    : QLineEdit(text, parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setValidator(new NumberFieldValidator(this));
}

double LvLineEditDouble::value() const { return numberTextValue(text()); }
