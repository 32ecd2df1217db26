#include "ExperimentSpectra.h"

#include "AtomTable.h"
#include "DeckFile.h"
#include "FileLookup.h"
#include "ParFile.h"

bool loadExperiment(ExperimentModel& model, QString& error) {
  AtomTable atoms;
  atoms.readAtoms();
  readParFile(atoms, model);
  const QString deck = resolveFileCase(QStringLiteral("Ombrel.exp"));
  if (!readDeck(deck, atoms, model)) {
    error = QStringLiteral("Can't read the input deck Ombrel.exp.");
    return false;
  }
  return true;
}

bool fillExperiment(ExperimentModel& model, const tofe::SpectrumSet& set, const tofe::Telescope& t,
                    QStringList& notes, QString& error) {
  erd::RunInput deck = deckInput(model, model.monitorPage());
  // Files cleared, so that the records the rule matched show by their new
  // file (this copy of the deck is not written). An RBS page's record
  // carries the beam's calibration: it reads no selection.
  for (int i = 1; i <= deck.nele; ++i) {
    erd::ElementRecord& r = deck.element[static_cast<std::size_t>(i)];
    r.ider.clear();
    if (model.pages[i - 1].isRbs()) r.recdet = "--";
  }
  std::vector<std::string> said;
  std::string why;
  if (!tofe::fillDeck(deck, set, t, said, why)) {
    error = QString::fromStdString(why);
    return false;
  }
  for (const std::string& s : said) notes << QString::fromStdString(s);
  for (int i = 1; i <= deck.nele; ++i) {
    const erd::ElementRecord& r = deck.element[static_cast<std::size_t>(i)];
    ElementParam& p = model.pages[i - 1];
    if (p.isRbs() || r.ider.empty()) continue;
    p.file = QString::fromStdString(r.ider);
    p.slope = r.slope;
    p.zero = r.zero;
    p.Arho = r.arho;
    p.absorber = QString::fromStdString(r.abselem).trimmed();
    p.thickness = r.dxabs;
  }
  model.settings.lowerChannel = QString::number(deck.monitor.binf);
  model.settings.upperChannel = QString::number(deck.monitor.bsup);
  model.updateParams();
  return true;
}
