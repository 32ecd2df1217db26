// The engine's words for the people who read them. Where a refusal of the
// engine names an item of the input deck by its internal name ("RETAM= 95.",
// "item 5 (ein)"), the window adds, below the engine's own unchanged text,
// the setup dialog's field and page that item comes from ("monitor exit
// angle (deg) on the Monitor page"). Pure text in, text out.
#pragma once

#include <QList>
#include <QString>

struct DeckItemField {
  QString quoted;  // the engine's words for the item: "RETAM= 95.", "item 5 (ein)"
  QString field;   // "monitor exit angle (deg)"
  QString page;    // "the Monitor page", "page 2 of the Elements page"
};

class EngineWords {
 public:
  // The field and page of a deck item: the record's number and its text as
  // the engine names it ("5 (monitor)", "7 (detected element 2)") and the
  // item's internal name in either case ("retam", "RETAM"). False for an item
  // the setup dialog does not edit (the matrix and strata records).
  static bool fieldOf(int record, const QString& recordText, const QString& name,
                      DeckItemField& out);
  // Every deck item the text names by its internal name, in the order they
  // appear, each once.
  static QList<DeckItemField> itemsNamedIn(const QString& engineText);
  // What the window adds below the engine's text; empty when it names no item:
  //   "\nIn the experimental parameters:\n"
  //   "  \"RETAM= 95.\" is the monitor exit angle (deg) on the Monitor page\n"
  //   "  (the Monitor page is the first page of the monitor's element on the Elements page)\n"
  static QString note(const QString& engineText);
};
