/*
 * Parses the deck bytes twice: as the engine does, to learn which records read which spectrum, and
 * into an ExperimentModel, which can be edited and written back. Each spectrum file is then
 * examined once, however many records name it. What the user must know gathers in notices, while a
 * rebinning writes its new file at once, changes the model and is recorded in done. The deck and
 * the parameter file are written after the loop, when done holds something, and the bytes are
 * reread from the deck. The remaining notices are put as one closing question, whose answer is the
 * result.
 */
#include "SpectraPreflight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

#include "AtomPicker.h"
#include "DeckFile.h"
#include "ExperimentModel.h"
#include "FileLookup.h"
#include "OverwriteCheck.h"
#include "ParFile.h"
#include "Prompt.h"
#include "SpectrumShape.h"
#include "deck.h"
#include "deckrules.h"
#include "runinput.h"
#include "textio.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");

QString local(const std::string& s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// Ten significant digits, for messages only: the model receives the full double.
QString number(double v) { return QString::number(v, 'g', 10); }

// One spectrum file of the deck and the records that read it: the monitor
// (record 5) and the detected elements (record 7, 1-based).
struct SpectrumUse {
  QString name;  // as the deck names it, trailing blanks dropped
  QString path;  // under the working directory, case-blind
  bool monitor = false;
  std::vector<int> elements;
};

// Groups the readers by resolved path, so that names resolving to the same file give one entry,
// one question and one rebinning. The name kept is the first one met, the monitor's before the
// elements'.
std::vector<SpectrumUse> spectrumUses(const erd::RunInput& in, const QString& dir) {
  std::vector<SpectrumUse> uses;
  auto add = [&](const std::string& name, bool monitor, int element) {
    const QString n = local(erd::rtrim(name));
    const QString path = resolveFileCase(dir + n);
    for (SpectrumUse& u : uses)
      if (u.path == path) {
        u.monitor = u.monitor || monitor;
        // Element 0 stands for the monitor record, which sets the flag and adds no element number.
        if (element) u.elements.push_back(element);
        return;
      }
    SpectrumUse u{n, path, monitor, {}};
    if (element) u.elements.push_back(element);
    uses.push_back(u);
  };
  add(in.monitor.specm, true, 0);
  for (int i = 1; i <= in.nele; ++i) add(in.element[std::size_t(i)].ider, false, i);
  return uses;
}

// Why the spectrum cannot be rebinned: the readers with a pulse-height-defect
// calibration; empty when it can.
QString rebinRefusal(const erd::RunInput& in, const SpectrumUse& u) {
  // A single such reader rules the file out for all, because rebin() points every element that
  // reads it at the new file.
  QStringList readers;
  if (u.monitor && in.monitor.arhom != 0)
    readers << QStringLiteral("the monitor %1").arg(local(erd::rtrim(in.monitor.recmon)));
  for (int e : u.elements)
    if (in.element[std::size_t(e)].arho != 0)
      readers << local(erd::rtrim(in.element[std::size_t(e)].recdet));
  if (readers.isEmpty()) return QString();
  return QStringLiteral(
             "It cannot be rebinned into 1024 channels: it is read with a pulse-height-defect "
             "calibration (%1), whose table follows the detector's response channel by channel "
             "from the surface edge; a sum of channels does not keep it.")
      .arg(readers.join(QStringLiteral(", ")));
}

// Sums the spectrum into 1024 channels in a new file beside it and points
// the experiment's pages that read it at that file, with their calibrations
// and the monitor window carried over. False when the user keeps the old
// file or the new one cannot be written (the user is told).
bool rebin(QWidget* parent, ExperimentModel& model, const SpectrumUse& u,
           const SpectrumLines& lines, QStringList& done) {
  // The same line count as in the caller's question, hence the same factor and file name as the
  // user agreed to.
  const int f = rebinFactor(static_cast<int>(lines.counts.size()));
  const QString name = rebinnedFileName(u.name, f);
  // The folder comes from the resolved path and only the file name from the deck's spelling, so
  // the new file lands beside the one actually read.
  const QString path = QFileInfo(u.path).dir().filePath(QFileInfo(name).fileName());
  // The limit counts bytes in the local encoding, not characters. Nothing has been written or
  // changed at this point, and the caller's notice about the lost counts still follows.
  if (name.toLocal8Bit().size() > qsizetype(erd::kMaxNameLength)) return false;
  // Asked before the open below, whose Truncate would already empty an existing file.
  if (!confirmOverwrite(parent, kCaption, path)) return false;
  QFile out(path);
  const QByteArray text = spectrumText(rebinCounts(lines.counts, f));
  // The flush belongs to the test because a buffered write can fail only there, for instance on a
  // full disk. The model is edited only after all three succeed, so it does not name a file that
  // could not be written.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() ||
      !out.flush()) {
    prompt().warning(parent, kCaption, QStringLiteral("Can't write file ") + path);
    return false;
  }
  QStringList changes;
  const int monitorPage = model.monitorPage();
  for (int e : u.elements) {
    // Element numbers count from 1 and the model's pages from 0; a number without a page is
    // skipped.
    if (e < 1 || e > model.pages.size()) continue;
    ElementParam& p = model.pages[e - 1];
    const LinearCalibration c = rebinnedCalibration({p.slope, p.zero}, f);
    changes << QStringLiteral("%1: slope %2 keV/channel, zero %3 keV")
                   .arg(local(erd::deckSymbol(p.element.symbol.toStdString())), number(c.slope),
                        number(c.zero));
    p.slope = c.slope;
    p.zero = c.zero;
    p.file = name;
    // The monitor window is counted in channels of this spectrum, so it must move with it, once,
    // at the monitor's own page. With f = 2 a window of 301 to 500 becomes 151 to 250. A bound
    // that is blank or no number reads as 0 and stays 0.
    if (u.monitor && e - 1 == monitorPage) {
      ExperimentSettings& m = model.settings;
      const int lo = rebinnedChannel(m.lowerChannel.trimmed().toInt(), f);
      const int hi = rebinnedChannel(m.upperChannel.trimmed().toInt(), f);
      // Composed before the settings are overwritten, since it quotes the old bounds.
      changes << QStringLiteral("monitor window channels %1 to %2 (were %3 to %4)")
                     .arg(lo)
                     .arg(hi)
                     .arg(m.lowerChannel.trimmed(), m.upperChannel.trimmed());
      m.lowerChannel = QString::number(lo);
      m.upperChannel = QString::number(hi);
    }
  }
  // The entry is more than a message: a non-empty list makes the caller write the deck and the
  // parameter file.
  done << QStringLiteral("%1 into %2 (%3 channels summed into each of 1024); %4.")
              .arg(u.name, name)
              .arg(f)
              .arg(changes.join(QStringLiteral("; ")));
  return true;
}

}  // namespace

bool checkSpectraBeforeGo(QWidget* parent, const QString& deckFile, QByteArray& deckBytes) {
  std::istringstream stream(
      std::string(deckBytes.constData(), static_cast<std::size_t>(deckBytes.size())));
  erd::FreeReader rd(stream);
  rd.setMaxBytes(erd::kMaxDeckBytes);
  erd::RunInput in;
  if (!erd::readDeck(in, rd).ok()) return true;  // refused by Go in the engine's words
  const QString dir = local(erd::rtrim(in.header.wdir));
  // A working directory without its "/" is refused by Go.
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) return true;

  // Loaded from the parameter file as well as the deck, since both are written back after a
  // rebinning.
  ExperimentModel model;
  const AtomTable atoms = loadAtoms();
  readParFile(atoms, model);
  readDeckText(QString::fromLocal8Bit(deckBytes), atoms, model);
  QStringList notices, done;
  for (const SpectrumUse& u : spectrumUses(in, dir)) {
    const SpectrumLines lines = readSpectrumLines(u.path);
    if (!lines.opened) continue;  // Go says why
    const SpectrumShape shape = spectrumShape(lines);
    if (shape.notRisingLine)
      notices << QStringLiteral(
                     "The first column of the spectrum %1 %2 at line %3 (%4 after %5): it is no "
                     "channel number. Tarvex ignores that column and takes the lines in their "
                     "order as channels 1 to 1024.")
                     .arg(u.name,
                          shape.decreases ? QStringLiteral("decreases") : QStringLiteral("repeats"))
                     .arg(shape.notRisingLine)
                     .arg(number(shape.at), number(shape.before));
    if (shape.tooShort())
      notices << QStringLiteral(
                     "The spectrum %1 has %2 lines: Tarvex reads 1024, channels %3 to 1024 "
                     "stay empty.")
                     .arg(u.name)
                     .arg(shape.lines)
                     .arg(shape.lines + 1);
    // Depends on the counts, not the length: extra lines that sum to 0 lose nothing and raise no
    // question.
    if (!shape.tooLong()) continue;
    const QString beyond =
        QStringLiteral(
            "The spectrum %1 has counts beyond channel 1024 (%2 lines, %3 counts after line "
            "1024): Tarvex reads the first 1024 lines only.")
            .arg(u.name)
            .arg(shape.lines)
            .arg(number(shape.countsBeyond));
    const QString refusal = rebinRefusal(in, u);
    // No offer is made here; the loss and its reason go into the closing question instead.
    if (!refusal.isEmpty()) {
      notices << beyond + QLatin1Char(' ') + refusal;
      continue;
    }
    // For example 2, giving 1000 channels, for 2000 lines, and 4 for 4096.
    const int f = rebinFactor(shape.lines);
    const bool yes = prompt().question(
        parent, kCaption,
        beyond + QStringLiteral("\nRebin it into 1024 channels (sums of %1 neighbours) into the "
                                "new file %2 beside it, and let %3 read that one?")
                     .arg(f)
                     .arg(rebinnedFileName(u.name, f), QFileInfo(deckFile).fileName()));
    // rebin() runs only after a yes. A no and a failed rebinning end alike: the file stays as the
    // deck names it, so the loss is repeated in the closing question.
    if (!yes || !rebin(parent, model, u, lines, done)) notices << beyond;
  }

  if (!done.isEmpty()) {
    // Written as the setup dialog writes the experiment.
    const QString parFile = QFileInfo(deckFile).dir().filePath(QStringLiteral("ombrel.par"));
    // Only named here; the open comes last in the condition below, so that it reads the deck just
    // written.
    QFile deck(deckFile);
    // Without a monitor page the deck is not written at all. The tests run left to right and the
    // first failure skips the rest.
    if (model.monitorPage() < 0 || !writeDeck(deckFile, model, model.monitorPage()) ||
        !writeParFile(parFile, model) || !deck.open(QIODevice::ReadOnly)) {
      prompt().warning(
          parent, kCaption,
          QStringLiteral("Can't write file %1\nThe conversion is not started.").arg(deckFile));
      return false;
    }
    // The caller's bytes must follow the file, or the run would still read the old spectra with
    // the old calibrations.
    const QByteArray text = deck.readAll();
    deckBytes = text;
    prompt().information(parent, kCaption,
                         QStringLiteral("Rebinned %1\n%2 now reads the new files.")
                             .arg(done.join(QStringLiteral("\n")), QFileInfo(deckFile).fileName()));
  }
  // A rebinning alone needs no further question, as the user has already agreed to it.
  if (notices.isEmpty()) return true;
  return prompt().question(
      parent, kCaption,
      notices.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nGo on with the conversion?"));
}
