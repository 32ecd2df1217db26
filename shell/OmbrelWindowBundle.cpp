// The main window's analysis bundles: File > Export analysis bundle writes
// one zip archive that a colleague unpacks and runs again; Open analysis
// unpacks one into a folder the user chooses and opens its analysis there.
//
// Layout of a bundle (every path relative to the folder it is unpacked in):
//   analysis.ombrel        the analysis, its spectra under wd/
//   Ombrel.exp             the deck, working directory "wd/"
//   ombrel.par, ombrel.physics
//   stopping/<table>       the stopping table, when the experiment chooses one
//   wd/<spectra>           the spectra the deck reads
//   wd/<profiles, results tables, simulated spectra, log>   the run's outputs
//   SURFENER.ERD           the run's surface energies
//   README.txt             provenance: program, date, the members' SHA-256
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "AnalysisBundle.h"
#include "AnalysisFormat.h"
#include "AnalysisModel.h"
#include "DeckScan.h"
#include "FileLookup.h"
#include "OmbrelWindow.h"
#include "OverwriteCheck.h"
#include "PhysicsChoice.h"
#include "Prompt.h"

#ifndef OMBREL_VERSION
// Used when the build defines no version. It has to be a string literal, since the README text
// passes it to QStringLiteral.
#define OMBREL_VERSION "unknown"
#endif

namespace {

const QString kCaption = QStringLiteral("Ombrel");
const QString kBundleAnalysis = QStringLiteral("analysis.ombrel");
// The trailing slash matters: member names are made by appending a file name directly, and the
// same text becomes the deck's first line.
const QString kBundleWorkDir = QStringLiteral("wd/");

// An empty array stands both for an empty file and for one that cannot be opened, so a caller that
// must tell them apart tests the file first.
QByteArray fileBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the deck's first line, which holds the working directory. The rest is taken from the
// newline on, so "old/\nrest" with "wd/" becomes "wd/\nrest"; a deck without a newline becomes dir
// and a newline.
QString withWorkingDir(const QString& deck, const QString& dir) {
  const int end = deck.indexOf(QLatin1Char('\n'));
  return dir + (end < 0 ? QStringLiteral("\n") : deck.mid(end));
}

// The physics text with the stopping table at path.
QString withStoppingTable(const QString& physics, const QString& path) {
  PhysicsChoice c;
  // Text that does not parse goes back unchanged; otherwise it would be replaced by a file written
  // from an incomplete choice.
  if (!parsePhysicsText(physics.toUtf8(), QStringLiteral("ombrel.physics"), c, nullptr))
    return physics;
  c.stoppingTable = path;
  return QString::fromUtf8(physicsFileText(c));
}

// The experiment's texts as the unpacked folder runs them.
void pointAt(QList<AnalysisText>& experiment, const QString& folder) {
  // Edits the texts in place, in memory only; openBundle writes them to disk afterwards. With
  // folder /data/run the deck's first line becomes /data/run/wd/, and a table stopping/he.dat
  // becomes /data/run/stopping/he.dat.
  for (AnalysisText& t : experiment) {
    if (t.name == QLatin1String("Ombrel.exp"))
      t.text = withWorkingDir(t.text, QDir(folder).absoluteFilePath(kBundleWorkDir));
    if (t.name == kPhysicsFileName) {
      PhysicsChoice c;
      if (parsePhysicsText(t.text.toUtf8(), kPhysicsFileName, c, nullptr) && c.usesTable())
        t.text = withStoppingTable(t.text, QDir(folder).absoluteFilePath(c.stoppingTable));
    }
  }
}

}  // namespace

// A path passed in is used as it stands, without the file dialog, the added suffix or the
// overwrite question. Returns true only once the archive is written; cancelling returns false
// without a warning.
bool OmbrelWindow::exportAnalysisBundle(const QString& given) {
  QString archive = given;
  if (archive.isEmpty()) {
    archive = prompt().saveFileName(this, QStringLiteral("Export analysis bundle"),
                                    QStringLiteral("analysis.zip"),
                                    QStringLiteral("Analysis bundles (*.zip);;All files (*)"));
    if (archive.isEmpty()) return false;
    // Done before the overwrite question, so that it asks about the name really written: "run"
    // becomes run.zip, while "run.dat" stays.
    if (QFileInfo(archive).suffix().isEmpty()) archive += QStringLiteral(".zip");
    if (!confirmOverwrite(this, kCaption, archive)) return false;
  }
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  if (!deck.elementsRead) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The bundle is not written: Ombrel.exp does not describe "
                                    "an experiment."));
    return false;
  }
  Analysis a = captureAnalysis(QDir::current().absoluteFilePath(kBundleAnalysis));
  QList<BundleEntry> entries;
  // The first entry of a name wins and later ones are dropped, so a spectrum shared by two
  // elements is stored once. The order of the calls below therefore decides which content a member
  // gets.
  auto add = [&entries](const QString& name, const QByteArray& bytes) {
    for (const BundleEntry& e : entries)
      if (e.name == name) return;
    entries.append({name, bytes});
  };
  // The spectra in wd/, the analysis naming them there.
  for (int i = 0; i < deck.elements.size() && i < a.spectra.size(); ++i) {
    // The member keeps only the file name, while the bytes come from the deck's working directory:
    // si.dat under data/ is read from data/si.dat and stored as wd/si.dat.
    const QString name = QFileInfo(deck.elements.at(i).spectrumFile).fileName();
    const QString path = resolveFileCase(deck.workingDir + deck.elements.at(i).spectrumFile);
    // Tested here because fileBytes would return no bytes for a missing file, and the bundle would
    // carry an empty spectrum.
    if (!QFileInfo(path).isFile()) {
      prompt().warning(this, kCaption,
                       QStringLiteral("The bundle is not written: the spectrum file %1 does not "
                                      "exist.")
                           .arg(path));
      return false;
    }
    add(kBundleWorkDir + name, fileBytes(path));
    a.spectra[i].path = kBundleWorkDir + name;
  }
  for (AnalysisText& t : a.experiment) {
    if (t.name == QLatin1String("Ombrel.exp")) {
      // The spectra are named by the deck relative to its working directory.
      QString text = withWorkingDir(t.text, kBundleWorkDir);
      t.text = text;
    }
    if (t.name == kPhysicsFileName) {
      PhysicsChoice c;
      if (parsePhysicsText(t.text.toUtf8(), kPhysicsFileName, c, nullptr) && c.usesTable()) {
        // The table's own folder is dropped: /opt/tables/he.dat becomes stopping/he.dat, the path
        // runPhysicsOptions also builds for the README.
        const QString table = QStringLiteral("stopping/") + QFileInfo(c.stoppingTable).fileName();
        add(table, fileBytes(c.stoppingTable));
        // Changes the text inside the analysis, so the separate ombrel.physics member and the copy
        // in analysis.ombrel name the same table.
        t.text = withStoppingTable(t.text, table);
      }
    }
    add(t.name, t.text.toLocal8Bit());
  }
  // The outputs come from the captured texts, not from the disk. The spectra are already in, so an
  // output of the same name does not replace one.
  for (const QList<AnalysisText>* outputs : {&a.profiles, &a.tables, &a.check})
    for (const AnalysisText& t : *outputs) add(kBundleWorkDir + t.name, t.text.toLocal8Bit());
  if (!a.logName.isEmpty()) add(kBundleWorkDir + a.logName, a.logText.toLocal8Bit());
  if (QFileInfo(QStringLiteral("SURFENER.ERD")).isFile())
    add(QStringLiteral("SURFENER.ERD"), fileBytes(QStringLiteral("SURFENER.ERD")));
  // Has to follow the loops above, which rewrite the spectrum paths and the experiment texts that
  // go into this document.
  const QJsonObject root = mergeKeepingUnknown(analysisKept, analysisToJson(a));
  entries.prepend({kBundleAnalysis, formatAnalysisDocument(root)});

  QString readme =
      QStringLiteral(
          "Ombrel analysis bundle\n"
          "Program: Ombrel %1\n"
          "Written: %2\n\n"
          "Unpack it with Ombrel (File > Open analysis), or by hand and then set the\n"
          "first line of Ombrel.exp to the unpacked folder's wd/. Copy SCOEF.95A and\n"
          "SCOEF.95B (not included) into the folder, then run Conversion > Go, or\n"
          "  tarvex --csv %3< Ombrel.exp\n\n"
          "SHA-256 of the members:\n")
          .arg(QStringLiteral(OMBREL_VERSION), QDateTime::currentDateTime().toString(Qt::ISODate),
               runPhysicsOptions());
  // Covers the entries gathered so far; README.txt is appended afterwards, as it cannot hold its
  // own digest.
  for (const BundleEntry& e : entries)
    readme += QStringLiteral("%1  %2\n")
                  .arg(QString::fromLatin1(
                           QCryptographicHash::hash(e.bytes, QCryptographicHash::Sha256).toHex()),
                       e.name);
  entries.append({QStringLiteral("README.txt"), readme.toUtf8()});
  QString error;
  if (!writeBundle(archive, entries, &error)) {
    prompt().warning(this, kCaption, QStringLiteral("The bundle is not written: %1.").arg(error));
    return false;
  }
  return true;
}

// The options end in a space when there are any, because the README's command puts "<" right after
// them: "--stopping stopping/he.dat --nuclear ". Without a readable physics file the result is
// empty.
QString OmbrelWindow::runPhysicsOptions() const {
  PhysicsChoice c;
  if (readPhysicsFile(resolveFileCase(kPhysicsFileName), c, nullptr) != PhysicsFileStatus::Read)
    return QString();
  QStringList args;
  if (c.usesTable())
    args << QStringLiteral("--stopping")
         << QStringLiteral("stopping/") + QFileInfo(c.stoppingTable).fileName();
  if (c.nuclear) args << QStringLiteral("--nuclear");
  return args.isEmpty() ? QString() : args.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

bool OmbrelWindow::openBundle(const QString& archive) {
  const QString folder =
      prompt().directory(this, QStringLiteral("Unpack the analysis bundle into"),
                         QFileInfo(archive).absolutePath(), QStringLiteral("BundleFolderChooser"));
  if (folder.isEmpty()) return false;
  QString error;
  if (!unpackBundle(archive, folder, nullptr, &error)) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The bundle %1 is not unpacked: %2.").arg(archive, error));
    return false;
  }
  // The deck's working directory, and the stopping table, in the new folder.
  const QString analysisFile = QDir(folder).absoluteFilePath(kBundleAnalysis);
  const AnalysisDocument doc = parseAnalysisDocument(fileBytes(analysisFile));
  Analysis a;
  QString why = doc.error;
  // The reason starts as the document's own error and is handed to analysisFromJson only when the
  // document parsed, so the warning below serves both failures.
  if (doc.ok && analysisFromJson(doc.root, a, &why)) {
    pointAt(a.experiment, folder);
    // Written after pointAt, so the deck and physics files on disk carry the new folder's absolute
    // paths.
    for (const AnalysisText& t : a.experiment) {
      QFile f(QDir(folder).absoluteFilePath(t.name));
      if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(t.text.toLocal8Bit());
    }
    // The analysis file holds the same texts and is rewritten too, because openAnalysisFile below
    // gets only its path, not the corrected analysis in memory.
    QFile out(analysisFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
      out.write(formatAnalysisDocument(mergeKeepingUnknown(doc.root, analysisToJson(a))));
  } else {
    prompt().warning(
        this, kCaption,
        QStringLiteral("The analysis file %1 is not opened: %2.").arg(analysisFile, why));
    return false;
  }
  return openAnalysisFile(analysisFile);
}
