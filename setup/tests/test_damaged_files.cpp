// Damaged input: randomly mutated decks, parameter tables and atoms files are
// read without crashing, reading out of bounds or exceeding the table limits
// (the sanitizer build turns any such fault into a failure).
#include <gtest/gtest.h>

#include <random>

#include "DeckFile.h"
#include "ParFile.h"
#include "Prompt.h"
#include "model_fixtures.h"

namespace {

// Applies one to six random edits, each overwriting, inserting or deleting bytes or cutting the
// tail. The loop also stops once the text is empty, because a position range of 0 to -1 would be
// invalid.
QByteArray mutate(QByteArray text, std::mt19937& rng) {
  static const char alphabet[] = " \n\r\t'/,;-+.eE0123456789XZ\xff";
  std::uniform_int_distribution<int> edits(1, 6);
  const int n = edits(rng);
  for (int k = 0; k < n && !text.isEmpty(); ++k) {
    const int pos = std::uniform_int_distribution<int>(0, text.size() - 1)(rng);
    // The array ends in a NUL, so its last real character sits at index sizeof - 2; that one is
    // 0xff, which is never valid in UTF-8.
    const char c = alphabet[std::uniform_int_distribution<int>(0, sizeof alphabet - 2)(rng)];
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0:
        text[pos] = c;
        break;
      case 1:
        text.insert(pos, c);
        break;
      case 2:
        // The length may run past the end; remove() then deletes only what is left.
        text.remove(pos, std::uniform_int_distribution<int>(1, 20)(rng));
        break;
      default:
        text.truncate(pos);
        break;
    }
  }
  return text;
}

TEST(DamagedFiles, AreReadWithinBounds) {
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  // The fixed seed repeats the same sequence of damage on each run, so a failing round can be
  // reproduced.
  std::mt19937 rng(12345);
  const AtomTable atoms = fixtures::smallAtoms();
  ExperimentModel source = fixtures::exampleModel(atoms);
  source.pages[1].detec = "RBS";
  source.pages[0].file = "";
  const QByteArray deck = deckText(source, 2).toUtf8();
  source.updateParams();
  const QByteArray table = parText(source).toUtf8();
  const QByteArray atomsText = fixtures::smallAtomsText();

  for (int round = 0; round < 3000; ++round) {
    ExperimentModel model;
    readDeckText(QString::fromUtf8(mutate(deck, rng)), atoms, model);
    EXPECT_LE(model.pages.size(), ExperimentModel::kMaxPages);
    EXPECT_GE(model.settings.iterations, 0);
    EXPECT_LE(model.settings.iterations, 99);
    readParText(QString::fromUtf8(mutate(table, rng)), atoms, model);
    AtomTable damaged;
    damaged.parse(mutate(atomsText, rng));
    EXPECT_LE(damaged.entryCount(), AtomTable::kSlots);
    // Runs one step beyond both ends, since lookups outside the table must also return a readable
    // entry.
    for (int z = -1; z <= damaged.entryCount(); ++z) (void)damaged.entryByZ(z).symbol.size();
  }
}

}  // namespace
