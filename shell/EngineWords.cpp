/*
 * Turns the internal item names in an engine message into the field and page names of the setup
 * dialog. note() hands the text to itemsNamedIn(), which searches it with three patterns and
 * passes each hit's record number, record text and item name to fieldOf(). That picks a table by
 * record number and looks the name up. A hit without an entry is dropped, so a text holding only
 * such hits gives an empty note. The calls share nothing but constant tables and patterns.
 */
#include "EngineWords.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kSamplePage = QStringLiteral("the Sample page");
const QString kBeamPage = QStringLiteral("the Beam/Conversion page");
const QString kMonitorPage = QStringLiteral("the Monitor page");
const QString kElementsPage = QStringLiteral("the Elements page");

// Several names may lead to one field, as proj and iz1 both do to "beam element". find() compares
// exactly and fieldOf() lowers the name first, so an entry with a capital letter would never
// match.
struct Entry {
  const char* name;  // lower case
  const char* field;
};

// Record 4: the beam and the conversion.
const Entry kBeam[] = {
    {"proj", "beam element"},
    {"mp", "beam mass (u)"},
    {"iz1", "beam element"},
    {"tetain", "beam angle (deg)"},
    {"ein", "beam energy (MeV)"},
    {"efin", "minimum energy (MeV)"},
    {"pasn", "step size"},
    {"alpha_slope", "alpha slope (keV/ch)"},
    {"slope", "alpha slope (keV/ch)"},  // "ALPHA SLOPE=" in a value refusal
};

// Record 5: the monitor element (Beam/Conversion page), the normalization
// channels (same page) and the monitor page's detector.
const Entry kMonitorElement[] = {
    {"recmon", "monitor"},
    {"izmon", "monitor"},
    {"mcmon", "monitor (its natural mass)"},
    {"binf", "lower normalization channel"},
    {"bsup", "upper normalization channel"},
};
// Kept apart from kMonitorElement because a hit here means another page, although both belong to
// record 5.
const Entry kMonitorDetector[] = {
    {"retam", "monitor exit angle (deg)"},
    {"romegam", "monitor ratio"},
    {"abselem", "monitor absorber"},
    {"dxabsm", "monitor absorber thickness dx"},
    {"slopem", "monitor slope (keV/ch)"},
    {"zerom", "monitor zero (keV)"},
    {"arhom", "monitor Arho"},
    {"extp", "monitor method"},
    {"specm", "monitor spectrum file"},
};

// Record 7: a detected element's page.
const Entry kElement[] = {
    {"recdet", "element"},
    {"izdet", "element"},
    {"amass", "mass (u)"},
    {"reta2", "angle (deg)"},
    {"ratio", "ratio"},
    {"abselem", "absorber"},
    {"dxabs", "absorber thickness dx"},
    {"slope", "slope (keV/ch)"},
    {"zero", "zero (keV)"},
    {"arho", "Arho"},
    {"type", "method"},
    {"ider", "spectrum file"},
};

// Takes the table by reference so that its length N is deduced and the loop needs no end marker.
// Returns null for an unknown name, which fieldOf() uses as its "not found".
template <std::size_t N>
const char* find(const Entry (&table)[N], const QString& name) {
  for (const Entry& e : table)
    if (name == QLatin1String(e.name)) return e.field;
  return nullptr;
}

}  // namespace

bool EngineWords::fieldOf(int record, const QString& recordText, const QString& name,
                          DeckItemField& out) {
  const QString n = name.toLower();
  const char* field = nullptr;
  QString page;
  switch (record) {
    // Records 1 to 3 answer by number alone: the item name is not looked at.
    case 1:
      field = "working dir";
      page = kSamplePage;
      break;
    case 2:
      field = "log file name";
      page = kSamplePage;
      break;
    case 3:
      field = "sample description";
      page = kSamplePage;
      break;
    case 4:
      if (n == QLatin1String("iunit")) {
        field = "depth units";
        page = kSamplePage;
      } else {
        // The page is set even when the name is unknown; the null field still makes the result
        // false below.
        field = find(kBeam, n);
        page = kBeamPage;
      }
      break;
    case 5:
      // The table that holds the name decides the page: "binf" gives the Beam/Conversion page,
      // "retam" the Monitor page.
      if ((field = find(kMonitorElement, n)))
        page = kBeamPage;
      else if ((field = find(kMonitorDetector, n)))
        page = kMonitorPage;
      break;
    case 6:
      if (n == QLatin1String("nele")) {
        field = "number of element pages";
        page = kElementsPage;
      }
      break;
    case 7: {
      static const QRegularExpression index(QStringLiteral("detected element (\\d+)"));
      // The page number comes from the record text: "detected element 2" gives "page 2 of the
      // Elements page". Without that wording there is no page to name, and the item counts as not
      // found.
      const QRegularExpressionMatch m = index.match(recordText);
      if (m.hasMatch() && (field = find(kElement, n)))
        page = QStringLiteral("page %1 of the Elements page").arg(m.captured(1));
      break;
    }
    case 8:
      if (n == QLatin1String("nit")) {
        field = "iterations";
        page = kBeamPage;
      }
      break;
    default:
      break;
  }
  // On failure out stays untouched. On success quoted is still left alone, so the caller has to
  // fill it.
  if (!field) return false;
  out.field = QString::fromUtf8(field);
  out.page = page;
  return true;
}

QList<DeckItemField> EngineWords::itemsNamedIn(const QString& engineText) {
  struct Found {
    qsizetype at;
    DeckItemField item;
  };
  QList<Found> found;
  // "input deck record 4 (beam and conversion), item 5 (ein)": a malformed or
  // missing item; "IN DECK RECORD 5 (monitor), ITEM 14 (specm)": a long name.
  static const QRegularExpression item(
      QStringLiteral("record (\\d+) \\(([^)]*)\\), (item \\d+ \\(([^)]*)\\))"),
      QRegularExpression::CaseInsensitiveOption);
  // "MONITOR EXIT ANGLE RETAM= 95. IN DECK RECORD 5 (monitor) IS NOT ...":
  // a value out of its range.
  static const QRegularExpression value(
      QStringLiteral("\\b(([A-Z][A-Z0-9_]*)=\\s*\\S+) IN DECK RECORD (\\d+) \\(([^)]*)\\)"));
  // The counts the engine checks without naming the record.
  static const QRegularExpression count(QStringLiteral("\\b((NELE|NIT)=\\s*-?\\d+)"));
  // For "record 4 (beam and conversion), item 5 (ein)" the captures are 4, "beam and conversion",
  // "item 5 (ein)" and "ein", which lead to "beam energy (MeV)".
  for (auto it = item.globalMatch(engineText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    DeckItemField f;
    if (fieldOf(m.captured(1).toInt(), m.captured(2), m.captured(4), f)) {
      f.quoted = m.captured(3);
      found.append({m.capturedStart(), f});
    }
  }
  // The captures stand in another order here: "RETAM= 95." is 1, "RETAM" 2, the record number 3
  // and its text 4.
  for (auto it = value.globalMatch(engineText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    DeckItemField f;
    if (fieldOf(m.captured(3).toInt(), m.captured(4), m.captured(2), f)) {
      f.quoted = m.captured(1);
      found.append({m.capturedStart(), f});
    }
  }
  for (auto it = count.globalMatch(engineText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    DeckItemField f;
    const bool nele = m.captured(2) == QLatin1String("NELE");
    // The record number is supplied here, 6 for NELE and 8 for NIT. The record text can be empty
    // because fieldOf() does not use it for these two.
    if (fieldOf(nele ? 6 : 8, QString(), m.captured(2), f)) {
      f.quoted = m.captured(1);
      found.append({m.capturedStart(), f});
    }
  }
  // The three passes each append in their own order; the start positions refer to the same text,
  // so sorting by them restores the reading order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.at < b.at; });
  QList<DeckItemField> items;
  for (const Found& f : found) {
    bool seen = false;
    // The page is compared too: "item 8 (slope)" quoted for detected elements 1 and 2 stays as two
    // entries, since they lie on different pages.
    for (const DeckItemField& i : items)
      seen = seen || (i.quoted == f.item.quoted && i.page == f.item.page);
    if (!seen) items.append(f.item);
  }
  return items;
}

// The text begins with a line feed so that it can follow the engine's text directly; deckRefusal()
// cuts that first character off with mid(1).
QString EngineWords::note(const QString& engineText) {
  const QList<DeckItemField> items = itemsNamedIn(engineText);
  if (items.isEmpty()) return QString();
  QString out = QStringLiteral("\nIn the experimental parameters:\n");
  bool monitor = false;
  for (const DeckItemField& i : items) {
    out += QStringLiteral("  \"") + i.quoted + QStringLiteral("\" is the ") + i.field +
           QStringLiteral(" on ") + i.page + QLatin1Char('\n');
    // Compares with the same constant that fieldOf() assigns, so the explanation below appears
    // once, however many monitor items are listed.
    monitor = monitor || i.page == kMonitorPage;
  }
  if (monitor)
    out += QStringLiteral(
        "  (the Monitor page is the first page of the monitor's element on the Elements page)\n");
  return out;
}
