// A spectrum file as an analysis remembers it: its path, size, modification
// time and SHA-256, and the rule that tells a spectrum changed since from one
// that is as it was. The path is stored relative to the analysis file's folder
// where the spectrum lies below it, absolute otherwise. Plain logic.
#pragma once

#include <QDateTime>
#include <QString>

struct SpectrumStamp {
  QString path;  // as stored in the analysis file
  qint64 size = -1;
  QDateTime modified;  // UTC
  QString sha256;      // lower-case hex; empty when not read
};

// The stamp of the file at absolutePath now (size -1 when it does not read).
SpectrumStamp stampFile(const QString& absolutePath);

enum class SpectrumState { Unchanged, Changed, Missing };
// Decided by the hash: a file touched but equal is unchanged.
SpectrumState compareStamp(const SpectrumStamp& saved, const SpectrumStamp& now);

// file relative to the folder of analysisFile when it lies below that folder,
// else its absolute, clean path.
QString storedPath(const QString& analysisFile, const QString& file);
// A stored path made absolute against the analysis file's folder.
QString resolvedPath(const QString& analysisFile, const QString& stored);
