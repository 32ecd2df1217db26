/*
 * Reads and writes the analysis file as a JSON object that carries its format name and version.
 * Reading goes through parsing, the format check, the version check and the upgrade, and the first
 * step that fails sets the error and returns with ok still false. Writing stamps the current name
 * and version on the object. The merge is a separate step, run on the objects before they are
 * written.
 */
#include "AnalysisFormat.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

TextPosition textPosition(const QByteArray& text, int offset) {
  TextPosition p;
  const int end = qBound(0, offset, int(text.size()));
  for (int i = 0; i < end; ++i) {
    if (text.at(i) == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

namespace {

// Version 1 had no layers and no uncertainty settings: empty ones.
void upgradeFrom1(QJsonObject& root) {
  if (!root.contains(QStringLiteral("layers"))) root[QStringLiteral("layers")] = QJsonObject();
  if (!root.contains(QStringLiteral("uncertainty")))
    root[QStringLiteral("uncertainty")] = QJsonObject();
}

}  // namespace

AnalysisDocument parseAnalysisDocument(const QByteArray& text) {
  AnalysisDocument d;
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
  if (err.error != QJsonParseError::NoError) {
    // The parser's offset is where it stopped, in bytes from the start.
    const TextPosition p = textPosition(text, err.offset);
    d.error =
        QStringLiteral("line %1, column %2: %3").arg(p.line).arg(p.column).arg(err.errorString());
    return d;
  }
  if (!doc.isObject()) {
    d.error = QStringLiteral("it holds no JSON object");
    return d;
  }
  QJsonObject root = doc.object();
  if (root.value(QStringLiteral("format")).toString() != QLatin1String(kAnalysisFormatName)) {
    d.error = QStringLiteral("it is no Ombrel analysis (no \"format\": \"%1\")")
                  .arg(QLatin1String(kAnalysisFormatName));
    return d;
  }
  const QJsonValue v = root.value(QStringLiteral("version"));
  const double version = v.toDouble(-1);
  // A missing version or one that is no number fails here too. 2.5 is refused because cutting it
  // to 2 changes it.
  if (!v.isDouble() || version < 1 || version != double(int(version))) {
    d.error = QStringLiteral("its \"version\" is not a whole number from 1");
    return d;
  }
  d.versionRead = int(version);
  if (d.versionRead > kAnalysisFormatVersion) {
    d.error = QStringLiteral(
                  "it was written in format version %1 by a newer Ombrel; this version reads "
                  "format versions 1 to %2")
                  .arg(d.versionRead)
                  .arg(kAnalysisFormatVersion);
    return d;
  }
  // versionRead keeps the file's own number, while root is raised to the current version after the
  // upgrade.
  if (d.versionRead < 2) upgradeFrom1(root);
  root[QStringLiteral("version")] = kAnalysisFormatVersion;
  d.root = root;
  d.ok = true;
  return d;
}

QByteArray formatAnalysisDocument(QJsonObject root) {
  root[QStringLiteral("format")] = QLatin1String(kAnalysisFormatName);
  root[QStringLiteral("version")] = kAnalysisFormatVersion;
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Merging kept {"a":1,"n":{"x":1,"y":2}} into fresh {"n":{"x":5}} gives {"a":1,"n":{"x":5,"y":2}}.
// An array of fresh wins whole, so an extra key inside a list's element is not carried over.
QJsonObject mergeKeepingUnknown(const QJsonObject& kept, const QJsonObject& fresh) {
  QJsonObject out = fresh;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (!out.contains(it.key())) {
      out.insert(it.key(), it.value());
    } else if (it.value().isObject() && out.value(it.key()).isObject()) {
      out.insert(it.key(),
                 mergeKeepingUnknown(it.value().toObject(), out.value(it.key()).toObject()));
    }
  }
  return out;
}
