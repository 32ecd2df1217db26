#include "ParFile.h"

#include <QFile>
#include <QStringList>

#include "DeckText.h"
#include "FileLookup.h"
#include "Prompt.h"

const QString kParHeader =
    QStringLiteral("Z angle ratio absorber thickness slope zero Arho detec file");
const QString kParOpenError = QStringLiteral("Error opening parameter file OMBREL.PAR");
const QString kParWriteError = QStringLiteral("Error writing parameter file OMBREL.PAR");

namespace {

// The file is the rest of its row, so a name with blanks stands as it is. Only
// what the rest of a row cannot tell is quoted: an empty name, blanks at either
// end, a line break, and a name that is itself enclosed in quotes (the reader
// takes those off).
QString fileItem(const QString& file) {
  const bool enclosed =
      file.size() >= 2 && file.startsWith(QLatin1Char('\'')) && file.endsWith(QLatin1Char('\''));
  const bool plain = !file.isEmpty() && file.trimmed() == file && !enclosed &&
                     !file.contains(QLatin1Char('\n')) && !file.contains(QLatin1Char('\r'));
  return plain ? file : textItem(file);
}

}  // namespace

QString parText(const ExperimentModel& model) {
  QString out = kParHeader + QLatin1Char('\n');
  for (int z = ExperimentModel::kFirstStoredZ; z <= ExperimentModel::kLastStoredZ; ++z) {
    const ElementParam& p = model.paramsByZ(z);
    QStringList items;
    items << QString::number(z) << formatG(p.angle) << formatG(p.ratio)
          << textItem(p.absorber.toUpper()) << formatG(p.thickness) << formatG(p.slope)
          << formatG(p.zero) << formatG(p.Arho) << textItem(p.detec.toUpper())
          << fileItem(p.file.toUpper());
    out += items.join(QLatin1Char(' ')) + QLatin1Char('\n');
  }
  return out;
}

bool writeParFile(const QString& fileName, const ExperimentModel& model) {
  QFile file(fileName);  // the exact name: readers find it before any other case
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = parText(model).toUtf8();
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

void readParText(const QString& contents, const AtomTable& atoms, ExperimentModel& model) {
  DeckTokens in(DeckTokens::splitLines(contents));
  in.skipLine();  // header
  for (int i = ExperimentModel::kFirstStoredZ; i <= ExperimentModel::kLastStoredZ; ++i) {
    ElementParam p;
    int z = 0;
    const bool ok = in.integer(z) && in.real(p.angle) && in.real(p.ratio) && in.word(p.absorber) &&
                    in.real(p.thickness) && in.real(p.slope) && in.real(p.zero) &&
                    in.real(p.Arho) && in.word(p.detec) && in.restOfLine(p.file);
    if (!ok) break;  // the rows from here on stay as they were
    p.element = atoms.entryByZ(z);
    model.setParamsByZ(i, p);
  }
}

bool readParFile(const AtomTable& atoms, ExperimentModel& model, const QString& fileName) {
  QFile file(resolveFileCase(fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    prompt().warning(nullptr, QStringLiteral("Ombrel"), kParOpenError);
    return false;
  }
  const QString contents = QString::fromUtf8(file.readAll());
  file.close();
  readParText(contents, atoms, model);
  return true;
}
