// Rich-text titles drawn on a real painter: Greek in symbol groups, the
// painter's state restored, rotation for vertical titles.
#include "LvRichText.h"
#include "tst_draw_common.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

class TstRichTextDraw : public QObject {
  Q_OBJECT

  static QFont titleFont() {
    QFont f(QStringLiteral("times"));
    f.setPointSize(24);
    return f;
  }

  static QImage draw(const QString& text, int rotation = 0) {
    QImage img = whiteImage(200, 200);
    QPainter p(&img);
    p.setFont(titleFont());
    p.setPen(Qt::black);
    p.translate(100, 100);
    p.rotate(rotation);
    drawRichText(&p, QPoint(0, 0), text);
    return img;
  }

 private slots:
  void symbolGroupShowsGreek() {
    QImage probe = whiteImage(1, 1);
    const auto segs = layoutRichText(titleFont(), QPoint(0, 0), QStringLiteral("\\{a}"),
                                     [&](const QFont& f, const QString& s) {
                                       return QFontMetrics(f, &probe).horizontalAdvance(s);
                                     });
    QCOMPARE(segs.size(), 1);
    QVERIFY(segs[0].symbol);
    // Drawn as Greek: either the symbol font shows alpha at "a", or the letter
    // is replaced by Unicode alpha.
    const QString expected =
        lvSymbolNeedsGreekMapping() ? QString(QChar(0x03B1)) : QStringLiteral("a");
    QCOMPARE(segs[0].text, expected);

    // The picture equals alpha drawn by hand in the segment's font.
    const QImage drawn = draw(QStringLiteral("\\{a}"));
    QImage byHand = whiteImage(200, 200);
    {
      QPainter p(&byHand);
      p.setPen(Qt::black);
      p.setFont(segs[0].font);
      p.drawText(QPoint(100, 100), expected);
    }
    QCOMPARE(drawn, byHand);
    // And it is not a Latin a.
    QImage latin = whiteImage(200, 200);
    {
      QPainter p(&latin);
      p.setPen(Qt::black);
      p.setFont(titleFont());
      p.drawText(QPoint(100, 100), QStringLiteral("a"));
    }
    QVERIFY(drawn != latin);
  }

  void symbolFamilyCheckedThroughTheFontDatabase() {
    // Families carry a foundry suffix ("Standard Symbols PS [urw]"), so the
    // check looks for the word, not for the exact name.
    const QString family = QFontInfo(QFont(QStringLiteral("symbol"))).family();
    if (!family.contains(QLatin1String("symbol"), Qt::CaseInsensitive))
      QVERIFY(lvSymbolNeedsGreekMapping());
  }

  void superscriptInkRisesAboveTheBaseGlyph() {
    const QImage base = draw(QStringLiteral("x"));
    const QImage sup = draw(QStringLiteral("x^{2}"));
    const QRect xInk = inkBox(base, base.rect());
    const QRect twoInk = inkBox(sup, QRect(xInk.right() + 1, 0, 200 - xInk.right() - 1, 200));
    QVERIFY(!twoInk.isNull());
    QVERIFY(twoInk.top() < xInk.top());
    QVERIFY(twoInk.height() < QFontMetrics(titleFont(), &sup).ascent());
  }

  void emptyAndPainterStateRestored() {
    QImage img = whiteImage(50, 50);
    QPainter p(&img);
    QFont f = titleFont();
    p.setFont(f);
    drawRichText(&p, QPoint(10, 40), QString());
    drawRichText(&p, QPoint(100, 100), QStringLiteral("x_{i}^{2}\\{m}"));
    QCOMPARE(p.font(), f);
    p.end();
    QCOMPARE(nonWhiteCount(img), 0);
  }

  void rotatedTitleRunsUpwards() {
    const QImage img = draw(QStringLiteral("Counts"), -90);
    const QRect ink = inkBox(img, img.rect());
    QVERIFY(ink.height() > 2 * ink.width());
    // Text runs up from the start point and its glyphs rise to the left.
    QVERIFY(ink.bottom() <= 101);
    QVERIFY(ink.right() <= 103);
  }
};

QTEST_MAIN(TstRichTextDraw)
#include "tst_richtext_draw.moc"
