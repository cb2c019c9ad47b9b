#include "IcsWriter.h"

#include "RestDayKindText.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <cstdint>
#include <limits>

namespace {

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
    m_head = FoldedLine("BEGIN:VEVENT");
    m_stampLines = FoldedLine("DTSTAMP:" + m_stamp) + FoldedLine("LAST-MODIFIED:" + m_lastModified) +
                   FoldedLine("SEQUENCE:" + m_sequence);
    // A rest day or a working day takes no time in the calendar.
    m_tail = FoldedLine("TRANSP:TRANSPARENT") + FoldedLine("END:VEVENT");
    for (std::size_t k = 0; k < m_categoryLines.size(); ++k)
        m_categoryLines[k] = FoldedLine("CATEGORIES:" + EscapeText(CategoryOf(static_cast<TRestDayKind>(k))).toUtf8());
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
    QByteArray event;
    AppendEvent(event, day.Date, day.Kind, SummaryLine(day.Name));
    return event;
}

QByteArray TIcsWriter::SummaryLine(QStringView name)
{
    return FoldedLine("SUMMARY:" + EscapeText(name.toString()).toUtf8());
}

void TIcsWriter::AppendEvent(QByteArray& out, TDate date, TRestDayKind kind, const QByteArray& summaryLine) const
{
    // yyyymmdd of the day and of the next one (the day after 2999-12-31 too);
    // these lines are far below 75 octets and never folded.
    char text[64];
    const auto putDate = [](char* p, TDate day) {
        const TYmd ymd = YmdFromSerial(day);
        const int digits[8] = {ymd.Year / 1000, ymd.Year / 100 % 10, ymd.Year / 10 % 10, ymd.Year % 10,
                               ymd.Month / 10,  ymd.Month % 10,      ymd.Day / 10,       ymd.Day % 10};
        for (int k = 0; k < 8; ++k)
            p[k] = static_cast<char>('0' + digits[k]);
        return p + 8;
    };
    char date8[8];
    putDate(date8, date);
    const auto line = [&out, &text](std::initializer_list<std::string_view> parts) {
        char* p = text;
        for (const std::string_view part : parts) {
            std::memcpy(p, part.data(), part.size());
            p += part.size();
        }
        *p++ = '\r';
        *p++ = '\n';
        out.append(text, p - text);
    };
    const std::string_view day(date8, 8);
    out += m_head;
    line({"UID:", day, "@quorvane"});
    out += m_stampLines;
    line({"DTSTART;VALUE=DATE:", day});
    char next8[8];
    putDate(next8, date + 1);
    line({"DTEND;VALUE=DATE:", std::string_view(next8, 8)});
    out += summaryLine;
    out += m_categoryLines[static_cast<std::size_t>(kind)];
    out += m_tail;
}

QByteArray TIcsWriter::End() const
{
    return FoldedLine("END:VCALENDAR");
}
