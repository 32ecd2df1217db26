// Asking before an existing file is replaced by a save or an export.
#pragma once

#include <QString>

class QWidget;

// "The file <name> already exists.\nOverwrite it?"
QString overwriteQuestion(const QString& fileName);

// True when fileName does not exist yet or the user answers Yes to
// overwriteQuestion (a question box with the given caption, through prompt()).
bool confirmOverwrite(QWidget* parent, const QString& caption, const QString& fileName);
