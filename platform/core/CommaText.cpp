#include "CommaText.h"

namespace {

// Outside quotes, every character up to U+0020 separates items, U+0000
// included: the scan of an unquoted item stops at each of them, so each must
// also be skipped as a blank or the reader would never move on.
bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

bool NeedsQuotes(const QString& item)
{
    for (QChar c : item)
        if (c.unicode() <= 0x20 || c == u'"' || c == u',')
            return true;
    return false;
}

QString Quoted(const QString& item)
{
    QString inner = item;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

QString CommaTextFromList(const QStringList& items)
{
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    for (const QString& item : items)
        parts.append(NeedsQuotes(item) ? Quoted(item) : item);
    return parts.join(u',');
}

QStringList ListFromCommaText(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && IsBlank(text.at(p)))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < n && text.at(p).unicode() > 0x20 && text.at(p) != u',')
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        skipBlanks();
        if (p < n && text.at(p) == u',') {
            if (p + 1 == n)
                items.append(QString()); // a comma at the very end gives an empty last item
            ++p;
            skipBlanks();
        }
    }
    return items;
}
