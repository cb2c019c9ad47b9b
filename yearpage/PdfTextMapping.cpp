#include "PdfTextMapping.h"

#include <QHash>
#include <QRawFont>
#include <QRegularExpression>

namespace {

bool IsAvoided(char16_t c)
{
    // U+2027 (‧) is drawn as the katakana middle dot ・ (U+30FB) of Japanese
    // text, the wave dash 〜 (U+301C) as the ～ (U+FF5E) that this program's
    // texts write ("2027/1/4～2027/1/8").
    return c < 0x20 || c == 0x2027 || c == 0x301C || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF);
}

// For each code point Qt would write for a glyph of font, the one to write instead.
void AddReplacements(const QFont& font, QHash<char16_t, char16_t>& replacements)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return;
    QString all;
    all.reserve(0xF800);
    for (char32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all.append(QChar(static_cast<char16_t>(c)));
    const QList<quint32> glyphs = raw.glyphIndexesForString(all);
    if (glyphs.size() != all.size())
        return;
    QHash<quint32, char16_t> lowest;    // what Qt writes
    QHash<quint32, char16_t> preferred; // what the text most likely held
    for (qsizetype i = 0; i < all.size(); ++i) {
        const quint32 glyph = glyphs[i];
        if (glyph == 0)
            continue;
        const char16_t c = all[i].unicode();
        if (!lowest.contains(glyph))
            lowest.insert(glyph, c);
        if (!IsAvoided(c) && !preferred.contains(glyph))
            preferred.insert(glyph, c);
    }
    for (auto it = lowest.cbegin(); it != lowest.cend(); ++it) {
        const char16_t better = preferred.value(it.key(), it.value());
        if (better != it.value())
            replacements.insert(it.value(), better);
    }
}

QByteArray Hex(char16_t c)
{
    return QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
}

} // namespace

void MendPdfTextMapping(QByteArray& pdf, const QList<QFont>& fonts)
{
    QHash<char16_t, char16_t> replacements;
    for (const QFont& font : fonts)
        AddReplacements(font, replacements);
    if (replacements.isEmpty())
        return;
    const auto mend = [&replacements, &pdf](qsizetype at) { // at: the first of four hex digits
        bool ok = false;
        const auto code = static_cast<char16_t>(pdf.mid(at, 4).toUInt(&ok, 16));
        if (ok && replacements.contains(code))
            pdf.replace(at, 4, Hex(replacements.value(code)));
    };
    // The maps Qt writes: "n beginbfrange" lines "<first> <last> [<u> <u> ...]"
    // (the codes in brackets are the text; the first two are glyph numbers).
    qsizetype from = 0;
    while ((from = pdf.indexOf("beginbfrange\n", from)) >= 0) {
        const qsizetype end = pdf.indexOf("endbfrange", from);
        if (end < 0)
            break;
        for (qsizetype open = pdf.indexOf('[', from); open >= 0 && open < end; open = pdf.indexOf('[', open + 1)) {
            const qsizetype close = pdf.indexOf(']', open);
            if (close < 0 || close > end)
                break;
            for (qsizetype at = open; (at = pdf.indexOf('<', at)) >= 0 && at < close; ++at)
                if (pdf.at(at + 5) == '>')
                    mend(at + 1);
            open = close;
        }
        from = end;
    }
}
