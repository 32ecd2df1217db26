/*
 * Lets a save under a new name proceed without a question, and otherwise makes the user's answer
 * the result.
 */
#include "OverwriteCheck.h"

#include <QFileInfo>

#include "Prompt.h"

QString overwriteQuestion(const QString& fileName) {
  return QStringLiteral("The file %1 already exists.\nOverwrite it?").arg(fileName);
}

bool confirmOverwrite(QWidget* parent, const QString& caption, const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return true;
  return prompt().question(parent, caption, overwriteQuestion(fileName));
}
