#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>

// Mends the text that Qt's PDF writer maps its glyphs back to (the ToUnicode
// maps that make a PDF's text searchable and copyable). Qt maps each glyph to
// the lowest code point the font draws with it; Noto CJK draws 月 and the
// Kangxi radical ⽉ (U+2F49), 日 and ⽇, 長 and ⻑, the space and the tab with one
// glyph each, so a search for 月 found nothing. Here each glyph maps to the
// lowest code point that is not a control character, a CJK radical
// (U+2E80..U+2FDF) or a CJK compatibility ideograph (U+F900..U+FAFF), as
// the fonts drew the text. Every code keeps its four hex digits, so no
// offset of the file moves.
//
// pdf: a file of QPdfWriter; fonts: the fonts the page was drawn in.
void MendPdfTextMapping(QByteArray& pdf, const QList<QFont>& fonts);
