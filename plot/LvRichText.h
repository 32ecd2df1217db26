#ifndef LVRICHTEXT_H
#define LVRICHTEXT_H

// Axis titles with a small brace markup:
//   ^{...}  superscript (size / 1.5, baseline up by half the new size)
//   _{...}  subscript   (size / 1.5, baseline down by half the new size)
//   \{...}  symbol group (Latin letters show as Greek: \{a} = alpha)
//   }       closes the innermost group; an unmatched one is dropped
// Every other character is drawn as it stands, also a "^", "_" or "\" that is
// not followed by "{".

#include <QFont>
#include <QPoint>
#include <QString>
#include <QVector>
#include <functional>

class QPainter;

// One run of text drawn in one style.
struct LvRichSegment {
  QString text;         // characters as drawn (Greek already substituted when mapped)
  QFont font;           // font the run is drawn in
  QPoint baseline;      // start of the run's baseline
  bool symbol = false;  // inside a symbol group
};

// Width of a text in a font, as the painter measures it.
using LvTextWidth = std::function<int(const QFont&, const QString&)>;

// Lays the marked-up text out, segment by segment, starting with the baseline
// at start in the given font. Empty segments are not returned. The layout does
// not need a display when width does not.
QVector<LvRichSegment> layoutRichText(const QFont& font, QPoint start, const QString& text,
                                      const LvTextWidth& width);

// Draws text on painter in its current font and pen with the first baseline
// starting at start. The painter's state is restored on return.
void drawRichText(QPainter* painter, QPoint start, const QString& text);

// The Greek letter that a symbol font shows at a Latin letter position
// (a -> alpha, m -> mu, ...); other characters are returned unchanged.
QChar lvSymbolToGreek(QChar c);

// The family a symbol group switches to, and whether Latin letters must be
// replaced by Unicode Greek because no font with Greek glyphs at the Latin
// positions is installed. Decided once per process.
bool lvSymbolNeedsGreekMapping();

#endif
