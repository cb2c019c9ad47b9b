/*
 * Checks the iCalendar text that TIcsWriter produces, from single folded or escaped lines up to
 * whole events. A writer is built from the export time, the time the rules were last changed and a
 * version; Begin(), Event() and End() then give bytes with CRLF line ends. Those two times decide
 * DTSTAMP, LAST-MODIFIED and SEQUENCE, so the tests pass fixed times and compare the bytes.
 * FoldedLine, EscapeText and SequenceOf are static and are tested without a writer.
 */
#include "IcsWriter.h"
#include "QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(IcsWriter, FoldsAt75OctetsWithoutSplittingACharacter)
{
    // The limit counts bytes, not characters: 60 three-byte characters after "SUMMARY:" make 188
    // bytes, and 40 four-byte ones after "SUMMARY:x" make 169.
    const struct {
        const char* Name;
        QByteArray Line;
    } kCases[] = {
        {"short", "SUMMARY:元日"},
        {"exactly 75", QByteArray(75, 'a')},
        {"76 ascii", QByteArray(76, 'a')},
        {"long ascii", QByteArray(300, 'b')},
        {"three-byte characters", "SUMMARY:" + QString(60, QChar(0x65E5)).toUtf8()},
        {"four-byte characters", "SUMMARY:x" + QString::fromUcs4(U"\U0001F38D").repeated(40).toUtf8()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QByteArray folded = TIcsWriter::FoldedLine(c.Line);
        ASSERT_TRUE(folded.endsWith("\r\n"));
        // Without the final CRLF, split leaves no empty last element, and a '\r' remains on the
        // physical lines before the last one.
        const QList<QByteArray> lines = folded.chopped(2).split('\n');
        QByteArray unfolded;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (i + 1 < lines.size()) {
                ASSERT_TRUE(line.endsWith('\r'));
                line.chop(1);
            }
            // Measured while the leading space is still there, because that space counts towards
            // the 75 bytes of a continuation line.
            EXPECT_LE(line.size(), 75);
            if (i > 0) {
                ASSERT_TRUE(line.startsWith(' '));
                line.remove(0, 1);
            }
            // Every physical line holds whole characters only.
            EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line);
            EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
            unfolded += line;
        }
        EXPECT_EQ(unfolded, c.Line);
        // 75 bytes must stay on one line, and 76 must already fold.
        EXPECT_EQ(lines.size() > 1, c.Line.size() > 75);
    }
}

TEST(IcsWriter, EscapesText)
{
    // Comma, semicolon and backslash gain a backslash, a line feed becomes the two characters \n,
    // a tab becomes a space and the control character U+0001 is dropped.
    EXPECT_EQ(TIcsWriter::EscapeText(QStringLiteral("夏季休暇, 全社; a\\b\nc\td\x01")),
              QStringLiteral("夏季休暇\\, 全社\\; a\\\\b\\nc d"));
}

TEST(IcsWriter, WritesAllDayEvents)
{
    // 14:05:09 at nine hours ahead of UTC must appear as 05:05:09Z in DTSTAMP.
    const TIcsWriter writer(QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9), Qt::OffsetFromUTC, 9 * 3600),
                            QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30), Qt::UTC), QStringLiteral("1.2.3"));
    EXPECT_EQ(writer.Begin(), QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quorvane//quorvane-count 1.2.3//JA\r\n"
                                         "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nX-WR-CALNAME:Quorvane 休日\r\n"));
    // SEQUENCE: the seconds from 2026-01-01T00:00:00Z to 2026-03-02T10:20:30Z.
    EXPECT_EQ(writer.Event({SerialFromYmd(2999, 12, 31), TRestDayKind::Substitute, QStringLiteral("振替休日")}),
              QByteArray("BEGIN:VEVENT\r\nUID:29991231@quorvane\r\nDTSTAMP:20261216T050509Z\r\n"
                         "LAST-MODIFIED:20260302T102030Z\r\nSEQUENCE:5221230\r\n"
                         "DTSTART;VALUE=DATE:29991231\r\nDTEND;VALUE=DATE:30000101\r\nSUMMARY:振替休日\r\n"
                         "CATEGORIES:振替休日\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\n"));
    EXPECT_EQ(writer.End(), QByteArray("END:VCALENDAR\r\n"));
}

TEST(IcsWriter, GivesADayOneUidWhateverItsKind)
{
    // We used to put the kind into the UID: a calendar that imported a newer
    // export showed a day whose kind had changed twice.
    const TIcsWriter writer(QDateTime(QDate(2026, 12, 16), QTime(0, 0), Qt::UTC), QDateTime(), QStringLiteral("1"));
    const TDate date = SerialFromYmd(2026, 8, 13);
    QSet<QByteArray> uids;
    for (const TRestDayKind kind : {TRestDayKind::National, TRestDayKind::Substitute, TRestDayKind::InBetween,
                                    TRestDayKind::Rest, TRestDayKind::Weekly, TRestDayKind::Working}) {
        const QByteArray event = writer.Event({date, kind, QStringLiteral("名前")});
        const qsizetype start = event.indexOf("UID:");
        uids.insert(event.mid(start, event.indexOf("\r\n", start) - start));
    }
    // The set merges equal UIDs, so a single element means that the six kinds gave the same one.
    EXPECT_EQ(uids, QSet<QByteArray>{"UID:20260813@quorvane"});
}

TEST(IcsWriter, DatesTheRevisionByTheRuleFilesNeverAfterTheExport)
{
    // As a SEQUENCE this stamp is 349 days (30153600) plus 05:05:09 (18309), that is 30171909,
    // which the cases that fall back to the export time expect.
    const QDateTime stamp(QDate(2026, 12, 16), QTime(5, 5, 9), Qt::UTC);
    const struct {
        const char* Name;
        QDateTime RulesModified;
        QByteArray LastModified;
        QByteArray Sequence;
    } kCases[] = {
        {"edited before the export", QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1), Qt::UTC), "20260101T000001Z", "1"},
        {"edited in a time zone", QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::OffsetFromUTC, 9 * 3600),
         "20260102T000000Z", "86400"},
        {"edited before the epoch", QDateTime(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC), "20190501T000000Z", "0"},
        // A clock set wrong: the export's own time, so a later export never goes back.
        {"edited after the export", QDateTime(QDate(2090, 1, 1), QTime(0, 0), Qt::UTC), "20261216T050509Z",
         "30171909"},
        {"unknown", QDateTime(), "20261216T050509Z", "30171909"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QByteArray event =
            TIcsWriter(stamp, c.RulesModified, QStringLiteral("1")).Event({SerialFromYmd(2026, 1, 1), TRestDayKind::National, QStringLiteral("元日")});
        // The CRLF at the end keeps "1" from matching a longer number that begins with 1.
        EXPECT_TRUE(event.contains("\r\nLAST-MODIFIED:" + c.LastModified + "\r\nSEQUENCE:" + c.Sequence + "\r\n"))
            << event.constData();
    }
}

TEST(IcsWriter, SequenceGrowsWithTheEditTimeUpToTheLargestInteger)
{
    const QDateTime epoch(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const struct {
        const char* Name;
        QDateTime Modified;
        int Sequence;
    } kCases[] = {
        {"long before", QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC), 0},
        {"a second before", epoch.addSecs(-1), 0},
        {"the epoch", epoch, 0},
        {"a second after", epoch.addSecs(1), 1},
        {"milliseconds are cut", epoch.addMSecs(1999), 1},
        {"a year after", QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC), 365 * 86400},
        {"the last second", QDateTime(QDate(2094, 1, 19), QTime(3, 14, 7), Qt::UTC), 2147483647},
        {"past it", QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC), 2147483647},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TIcsWriter::SequenceOf(c.Modified), c.Sequence);
    }
}
