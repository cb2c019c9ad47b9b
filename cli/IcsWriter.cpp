#include "IcsWriter.h"

#include "RestDayKindText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// yyyymmdd of a day serial; the day after 2999-12-31 is formed as well.
QByteArray DateValue(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QByteArray::number(ymd.Year).rightJustified(4, '0') +
           QByteArray::number(ymd.Month).rightJustified(2, '0') + QByteArray::number(ymd.Day).rightJustified(2, '0');
}

// A DATE-TIME value in UTC ("20261216T050509Z").
QByteArray UtcValue(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

} // namespace

TIcsWriter::TIcsWriter(const QDateTime& stamp, const QDateTime& rulesModified, const QString& version)
    : m_stamp(UtcValue(stamp))
    , m_version(version)
{
    // A file dated after the export (a clock set wrong) counts as changed at
    // the export: LAST-MODIFIED never passes DTSTAMP, and a later export
    // still gets a SEQUENCE at least as high.
    const QDateTime modified = rulesModified.isValid() && rulesModified < stamp ? rulesModified : stamp;
    m_lastModified = UtcValue(modified);
    m_sequence = QByteArray::number(SequenceOf(modified));
}

QDateTime TIcsWriter::SequenceEpoch()
{
    return QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
}

int TIcsWriter::SequenceOf(const QDateTime& modified)
{
    const qint64 seconds = SequenceEpoch().secsTo(modified);
    return static_cast<int>(std::clamp<qint64>(seconds, 0, std::numeric_limits<std::int32_t>::max()));
}

QString TIcsWriter::CategoryOf(TRestDayKind kind)
{
    return RestDayKindText(kind);
}

QByteArray TIcsWriter::FoldedLine(const QByteArray& line)
{
    constexpr qsizetype Limit = 75; // octets per line, without the CR LF
    QByteArray folded;
    qsizetype pos = 0;
    qsizetype room = Limit;
    while (line.size() - pos > room) {
        qsizetype cut = pos + room;
        // Never between the bytes of one UTF-8 character: back up to its lead byte.
        while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut == pos) // not UTF-8 at all: cut where the room ends
            cut = pos + room;
        folded += line.mid(pos, cut - pos);
        folded += "\r\n ";
        pos = cut;
        room = Limit - 1; // the leading blank takes one octet
    }
    folded += line.mid(pos);
    folded += "\r\n";
    return folded;
}

QString TIcsWriter::EscapeText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u';' || c == u',') {
            escaped += u'\\';
            escaped += c;
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            escaped += c;
        } else if (c == u'\t') {
            escaped += u' ';
        }
    }
    return escaped;
}

QByteArray TIcsWriter::Begin() const
{
    return FoldedLine("BEGIN:VCALENDAR") + FoldedLine("VERSION:2.0") +
           FoldedLine("PRODID:-//Quorvane//quorvane-count " + m_version.toUtf8() + "//JA") +
           FoldedLine("CALSCALE:GREGORIAN") + FoldedLine("METHOD:PUBLISH") +
           FoldedLine("X-WR-CALNAME:" + EscapeText(QStringLiteral("Quorvane 休日")).toUtf8());
}

QByteArray TIcsWriter::Event(const TNamedRestDay& day) const
{
    const QByteArray date = DateValue(day.Date);
    return FoldedLine("BEGIN:VEVENT") + FoldedLine("UID:" + date + "@quorvane") + FoldedLine("DTSTAMP:" + m_stamp) +
           FoldedLine("LAST-MODIFIED:" + m_lastModified) + FoldedLine("SEQUENCE:" + m_sequence) +
           FoldedLine("DTSTART;VALUE=DATE:" + date) +
           FoldedLine("DTEND;VALUE=DATE:" + DateValue(day.Date + 1)) +
           FoldedLine("SUMMARY:" + EscapeText(day.Name).toUtf8()) +
           FoldedLine("CATEGORIES:" + EscapeText(CategoryOf(day.Kind)).toUtf8()) +
           // A rest day or a working day takes no time in the calendar.
           FoldedLine("TRANSP:TRANSPARENT") + FoldedLine("END:VEVENT");
}

QByteArray TIcsWriter::End() const
{
    return FoldedLine("END:VCALENDAR");
}
