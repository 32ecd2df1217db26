/*
 * Builds the text lines that tell where exported numbers come from. profileViewProvenance()
 * describes how a view expresses depth and concentration, from its arguments alone.
 * exportProvenance() reads the deck again through scanDeckFile() and follows it to the working
 * directory, the physics file and the spectra. It therefore describes the files as they are at the
 * time of the call, even if they changed after the engine ran.
 */
#include "ExportProvenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DeckScan.h"
#include "FileLookup.h"
#include "PhysicsChoice.h"
#include "StoppingTableCheck.h"

#ifndef OMBREL_VERSION
// Has to be a string literal, because it is used inside QStringLiteral below.
#define OMBREL_VERSION "unknown"
#endif

namespace {

// Counts a last line without a line feed as well: "a\nb" and "a\nb\n" both give 2. An empty file
// gives 0, and so does one that does not open.
int lineCount(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  int n = 0;
  // True while the current line has bytes but no line feed yet; it lives outside the read loop
  // because a line may run across two buffers.
  bool open = false;
  char buf[8192];
  qint64 got;
  while ((got = f.read(buf, sizeof buf)) > 0) {
    for (qint64 i = 0; i < got; ++i) {
      if (buf[i] == '\n') {
        ++n;
        open = false;
      } else {
        open = true;
      }
    }
  }
  return open ? n + 1 : n;
}

}  // namespace

// Gives the depth line first, then the concentration line, then the sigma line if asked for. The
// switch has no default, so a new DepthUnit needs its own case or its depth line is left out.
QStringList profileViewProvenance(const ProfileView& view, bool withSigma) {
  QStringList lines;
  switch (view.unit) {
    case DepthUnit::Deck:
      lines << QStringLiteral("depth in the deck's unit, as the engine writes it");
      break;
    case DepthUnit::E15AtCm2:
      lines << QStringLiteral("depth in 1E15 at/cm2 from the results tables");
      break;
    case DepthUnit::UgCm2:
      lines << QStringLiteral(
          "depth in ug/cm2 from the results tables (the mean atom mass of the last pass's "
          "matrix)");
      break;
    case DepthUnit::Nm:
      lines << QStringLiteral(
                   "depth in nm from the ug/cm2 of the results tables with the sample density "
                   "%1 g/cm3 (one density for the whole sample)")
                   .arg(QString::asprintf("%g", view.density));
      break;
  }
  lines << (view.atomicPercent
                ? QStringLiteral(
                      "concentration normalised to 100 at.% of the detected elements at each depth")
                : QStringLiteral(
                      "concentration relative to the monitor element (atomic fraction), as the "
                      "engine writes it"));
  if (withSigma)
    lines << QStringLiteral(
        "sigma the counting uncertainty of the concentration, one standard deviation, in the "
        "concentration's unit");
  return lines;
}

QStringList exportProvenance(const QString& what, const QString& deckFile, const QDateTime& when) {
  QStringList lines;
  lines << QStringLiteral("Ombrel %1, %2").arg(QStringLiteral(OMBREL_VERSION), what);
  // Converting to a fixed UTC offset makes Qt write the offset, as in 12:00:00+02:00; a plain
  // local time would be written without it.
  lines << QStringLiteral("exported %1")
               .arg(when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate));
  const QString deckPath = resolveFileCase(deckFile);
  const DeckScan deck = scanDeckFile(deckPath);
  // Tests the element records, not the overall status: a deck refused only at a later record, such
  // as the mode, still gets its full list.
  if (!deck.elementsRead) {
    lines << QStringLiteral("deck %1 (not readable)").arg(deckFile);
    return lines;
  }
  lines << QStringLiteral("deck %1").arg(QFileInfo(deckPath).absoluteFilePath());
  // A relative working directory is resolved against the program's current directory, not the
  // deck's folder.
  const QString dir =
      deck.workingDir.isEmpty() ? QDir::currentPath() : QDir(deck.workingDir).absolutePath();
  lines << QStringLiteral("working directory %1").arg(dir);
  // The experiment's stopping, in the words of the engine's log.
  PhysicsChoice physics;
  QString physicsError;
  // The physics file is looked for beside the deck, which need not be the working directory.
  const QString physicsFile = QFileInfo(deckPath).dir().filePath(kPhysicsFileName);
  if (readPhysicsFile(physicsFile, physics, &physicsError) == PhysicsFileStatus::Refused)
    lines << QStringLiteral("physics %1 (not readable: %2)").arg(physicsFile, physicsError);
  else
    lines << physicsNote(physics);
  for (const ScannedElement& e : deck.elements) {
    // Plain joining works because workingDir is either empty or ends with "/".
    const QFileInfo fi(resolveFileCase(deck.workingDir + e.spectrumFile));
    // A missing spectrum gets its own line and the loop goes on, so every element read from the
    // deck is accounted for.
    if (!fi.isFile()) {
      lines << QStringLiteral("spectrum %1, missing").arg(e.spectrumFile);
      continue;
    }
    const QDateTime modified = fi.lastModified();
    lines << QStringLiteral("spectrum %1, %2 lines, %3 bytes, modified %4")
                 .arg(e.spectrumFile)
                 .arg(lineCount(fi.filePath()))
                 .arg(fi.size())
                 .arg(modified.toOffsetFromUtc(modified.offsetFromUtc()).toString(Qt::ISODate));
  }
  return lines;
}
