// Item rules shared by the input deck and the parameter table: number and
// symbol formatting, text items, and the parameter table's token reader.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "NumberText.h"  // parseDouble, parseInt

// A double like printf's %g (six significant digits, shorter of fixed and
// exponent form, trailing zeros dropped): 12 -> "12", 0.125 -> "0.125". A value
// that is not finite is written as "0" (the engine cannot read "inf").
QString formatG(double v);
// A typed text converted through single precision, then formatG; a text that
// does not convert (empty, not a number, out of range) gives "0".
// "35.45271234" -> "35.4527".
QString formatSingle(const QString& text);
// A typed text converted to an integer, else 0: "100" -> "100", "100.5" -> "0".
QString formatInt(const QString& text);
// The same as numbers: the typed text through single precision, or as an
// integer; 0 when it does not convert.
double singleValue(const QString& text);
int intValue(const QString& text);

// A field's text read as a number (C locale, surrounding blanks allowed); 0 when
// it is not one. Used where a page or field gives its value (param()).
double textToDouble(const QString& text);

// A text item as the writers put it on a line: plain when it is not empty and
// holds no blank, tab, comma, slash or quote; otherwise quoted with quotes
// doubled ("" -> "''", "A B" -> "'A B'"). The engine's free-format reader and
// DeckTokens read both forms back as the same text.
QString textItem(const QString& text);

// Reads the parameter table's lines as whitespace-separated tokens (line ends
// count as blanks). A token that starts with a quote is a quoted item up to its
// closing quote on the same line ('' inside stands for one quote); any other
// token ends at a blank. CR before the line end is dropped. Never reads out of
// bounds. (The input deck is read by the engine's own reader, deck.h.)
class DeckTokens {
 public:
  explicit DeckTokens(const QStringList& lines) : lines_(lines) {}
  // Splits contents at line feeds.
  static QStringList splitLines(const QString& contents);

  // The next token's text (quotes removed); false at the end of the input.
  bool word(QString& out);
  // The next token read as a number; false at the end or when the token is not
  // one (the token is consumed either way).
  bool real(double& out);
  bool integer(int& out);
  // The rest of the current line, trimmed, and moves to the next line. A
  // remainder that is one quoted item is unquoted. False at the end.
  bool restOfLine(QString& out);
  // Drops the rest of the current line.
  void skipLine();
  bool atEnd() const;

 private:
  QStringList lines_;
  int line_ = 0;
  int pos_ = 0;
  bool skipBlanks();  // moves across line ends; false at the end of the input
};
