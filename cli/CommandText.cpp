/*
 * Turns messages and dates into the text the commands print, writing UTF-8 by byte count so that a
 * NUL does not end a line early.
 */
#include "CommandText.h"

#include "QDateSerial.h"
#include "WrittenDate.h"

void WriteLine(std::FILE* file, const QString& text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
}

QString OneLine(QString text)
{
    // CR LF goes first, or the loop would show it as two pictures. There, NUL becomes U+2400 and
    // ESC (0x1B) becomes U+241B.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (c.unicode() < 0x20 && c != u'\t')
            c = QChar(0x2400 + c.unicode());
    return text;
}

QString DateText(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

QString IsoDateText(TDate date)
{
    return QDateFromSerial(date).toString(Qt::ISODate);
}

QString ShownDateText(TDate date, bool era)
{
    return era ? WrittenDate::EraDateTextOr(date, DateText(date)) : DateText(date);
}

QJsonValue EraJsonValue(TDate date)
{
    const QString era = WrittenDate::EraDateText(date);
    return era.isEmpty() ? QJsonValue() : QJsonValue(era);
}
