/*
 * Reads the physics choice into a local copy and hands it to out only after both the file and the
 * choice pass, so a refusal leaves out unchanged.
 */
#include "RunPhysics.h"

#include "StoppingTableCheck.h"

QString readRunPhysics(const QString& physicsFile, PhysicsChoice& out) {
  const QString notStarted = QStringLiteral("\nThe conversion is not started.");
  QString error;
  PhysicsChoice choice;
  if (readPhysicsFile(physicsFile, choice, &error) == PhysicsFileStatus::Refused)
    return QStringLiteral("The physics choice of the experiment cannot be read: %1.").arg(error) +
           notStarted;
  const QString refused = physicsRefusal(choice);
  if (!refused.isEmpty()) return refused + notStarted;
  out = choice;
  return QString();
}
