// The analysis file as a document: JSON (QJsonDocument) whose top level names
// the format ("format": "ombrel-analysis") and its version. Reading refuses a
// damaged text with the line, the column and the parser's reason, a document
// of another format, and a version newer than this program's (naming both);
// an older version is upgraded in memory step by step. Keys this program
// does not know are kept: merging the fresh document of a save into the one
// that was read writes them back. Plain logic (Qt core only).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The version this program writes. 1: the experiment, spectra, outputs,
// curves and view; 2: also the "layers" and "uncertainty" objects.
constexpr int kAnalysisFormatVersion = 2;
inline const char* const kAnalysisFormatName = "ombrel-analysis";

struct AnalysisDocument {
  bool ok = false;
  QString error;        // why it was refused (without the file's name)
  int versionRead = 0;  // the version the file carries
  QJsonObject root;     // upgraded to kAnalysisFormatVersion
};

// 1-based line and column of a byte offset into text.
struct TextPosition {
  int line = 1;
  int column = 1;
};
TextPosition textPosition(const QByteArray& text, int offset);

AnalysisDocument parseAnalysisDocument(const QByteArray& text);

// The text of root, indented, with the format's name and version set.
QByteArray formatAnalysisDocument(QJsonObject root);

// fresh with every key of kept that fresh lacks, object into object (arrays
// and values of fresh replace those of kept).
QJsonObject mergeKeepingUnknown(const QJsonObject& kept, const QJsonObject& fresh);
