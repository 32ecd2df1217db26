#include "LvRichText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace {

const int kGroupStackSize = 100;

enum GroupKind { SymbolGroup = 1, SuperscriptGroup = 2, SubscriptGroup = 3 };

struct SymbolFontChoice {
  bool haveSymbolFamily = false;  // a font family "symbol" is installed
  bool mapToGreek = true;         // Latin letters must be replaced by Unicode Greek
};

// A real symbol font shows Greek glyphs at the Latin letter positions. Fonts
// that only carry Greek at its Unicode positions need the letters mapped, and
// without any symbol font the Greek of the current font is used.
SymbolFontChoice chooseSymbolFont() {
  SymbolFontChoice choice;
  QFont symbol(QStringLiteral("symbol"));
  const QString family = QFontInfo(symbol).family();
  choice.haveSymbolFamily = family.contains(QLatin1String("symbol"), Qt::CaseInsensitive);
  if (!choice.haveSymbolFamily) return choice;
  const QRawFont raw = QRawFont::fromFont(symbol);
  if (!raw.isValid()) return choice;
  const QChar alpha(0x03B1);
  if (!raw.supportsCharacter(alpha)) {
    choice.mapToGreek = false;  // Greek only at the Latin positions
    return choice;
  }
  const QVector<quint32> latin = raw.glyphIndexesForString(QStringLiteral("a"));
  const QVector<quint32> greek = raw.glyphIndexesForString(QString(alpha));
  choice.mapToGreek = !(latin.size() == 1 && greek.size() == 1 && latin[0] == greek[0]);
  return choice;
}

const SymbolFontChoice& symbolFontChoice() {
  static const SymbolFontChoice choice = chooseSymbolFont();
  return choice;
}

bool fontIsPixelSized(const QFont& f) { return f.pointSizeF() <= 0 && f.pixelSize() > 0; }

void setFontSize(QFont& f, bool pixelSized, int size) {
  if (size < 1) size = 1;
  if (pixelSized)
    f.setPixelSize(size);
  else
    f.setPointSize(size);
}

}  // namespace

QChar lvSymbolToGreek(QChar c) {
  // Greek letters at the Latin positions of the classic symbol encoding.
  static const char16_t lower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                     0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                     0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                     0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
  static const char16_t upper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                     0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                     0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                     0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
  const char16_t u = c.unicode();
  if (u >= 'a' && u <= 'z') return QChar(lower[u - 'a']);
  if (u >= 'A' && u <= 'Z') return QChar(upper[u - 'A']);
  return c;
}

bool lvSymbolNeedsGreekMapping() { return symbolFontChoice().mapToGreek; }

QVector<LvRichSegment> layoutRichText(const QFont& font, QPoint start, const QString& text,
                                      const LvTextWidth& width) {
  QVector<LvRichSegment> segments;
  const bool pixelSized = fontIsPixelSized(font);
  QFont current = font;
  const QFont base = font;
  double size = pixelSized ? font.pixelSize() : font.pointSizeF();
  double yOffset = 0.0;
  const double y0 = start.y();
  QPoint point = start;
  QString pending;
  int stack[kGroupStackSize];
  int depth = 0;
  int ignoredOpenings = 0;  // groups opened beyond the stack's room
  bool currentSymbol = false;
  QFont painterFont = current;  // the font the pending text will be drawn in
  bool painterSymbol = false;

  // Symbol groups use the "symbol" family when it exists, else the current
  // family with the Latin letters mapped to Greek.
  const SymbolFontChoice* choice = nullptr;
  auto symbolChoice = [&]() -> const SymbolFontChoice& {
    if (!choice) choice = &symbolFontChoice();
    return *choice;
  };

  auto drawPending = [&]() {
    if (pending.isEmpty()) return;
    LvRichSegment seg;
    seg.text = pending;
    seg.symbol = painterSymbol;
    if (painterSymbol && symbolChoice().mapToGreek) {
      for (QChar& c : seg.text) c = lvSymbolToGreek(c);
    }
    seg.font = painterFont;
    seg.baseline = point;
    point.rx() += width(painterFont, seg.text);
    segments.append(seg);
  };

  const int length = text.length();
  for (int i = 0; i < length; ++i) {
    bool flush = true;
    const QChar c = text.at(i);
    const bool braceFollows = i + 1 < length && text.at(i + 1) == QLatin1Char('{');
    const bool opening =
        braceFollows && (c == QLatin1Char('\\') || c == QLatin1Char('^') || c == QLatin1Char('_'));
    if (opening && depth >= kGroupStackSize) {
      // No room to remember the group: its markup is dropped and its
      // closing brace will be too.
      ++ignoredOpenings;
      ++i;
    } else if (opening && c == QLatin1Char('\\')) {
      if (symbolChoice().haveSymbolFamily) current.setFamily(QStringLiteral("symbol"));
      currentSymbol = true;
      stack[depth++] = SymbolGroup;
      ++i;
    } else if (opening && c == QLatin1Char('^')) {
      size /= 1.5;
      yOffset -= size / 2.0;
      stack[depth++] = SuperscriptGroup;
      ++i;
    } else if (opening && c == QLatin1Char('_')) {
      size /= 1.5;
      yOffset += size / 2.0;
      stack[depth++] = SubscriptGroup;
      ++i;
    } else if (c == QLatin1Char('}')) {
      if (ignoredOpenings > 0) {
        --ignoredOpenings;
      } else if (depth > 0) {
        switch (stack[--depth]) {
          case SymbolGroup:
            current.setFamily(base.family());
            currentSymbol = false;
            break;
          case SuperscriptGroup:
            yOffset += size / 2.0;
            size *= 1.5;
            break;
          default:
            yOffset -= size / 2.0;
            size *= 1.5;
            break;
        }
      }
    } else {
      pending.append(c);
      flush = false;
    }
    if (flush) {
      drawPending();
      point.setY(int(std::trunc(y0 + yOffset)));
      setFontSize(current, pixelSized, int(std::trunc(size + 0.5)));
      painterFont = current;
      painterSymbol = currentSymbol;
      pending.clear();
    }
  }
  drawPending();
  return segments;
}

void drawRichText(QPainter* painter, QPoint start, const QString& text) {
  if (!painter) return;
  painter->save();
  QPaintDevice* device = painter->device();
  const QVector<LvRichSegment> segments =
      layoutRichText(painter->font(), start, text, [device](const QFont& f, const QString& s) {
        return device ? QFontMetrics(f, device).horizontalAdvance(s)
                      : QFontMetrics(f).horizontalAdvance(s);
      });
  for (const LvRichSegment& seg : segments) {
    painter->setFont(seg.font);
    painter->drawText(seg.baseline, seg.text);
  }
  painter->restore();
}
