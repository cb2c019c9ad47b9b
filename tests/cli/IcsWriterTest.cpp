#include "IcsWriter.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(IcsWriter, FoldsAt75OctetsWithoutSplittingACharacter)
{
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
        const QList<QByteArray> lines = folded.chopped(2).split('\n');
        QByteArray unfolded;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (i + 1 < lines.size()) {
                ASSERT_TRUE(line.endsWith('\r'));
                line.chop(1);
            }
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
        EXPECT_EQ(lines.size() > 1, c.Line.size() > 75);
    }
}

TEST(IcsWriter, EscapesText)
{
    EXPECT_EQ(TIcsWriter::EscapeText(QStringLiteral("夏季休暇, 全社; a\\b\nc\td\x01")),
              QStringLiteral("夏季休暇\\, 全社\\; a\\\\b\\nc d"));
}

TEST(IcsWriter, WritesAllDayEvents)
{
    const TIcsWriter writer(QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9), Qt::OffsetFromUTC, 9 * 3600),
                            QStringLiteral("1.2.3"));
    EXPECT_EQ(writer.Begin(), QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quorvane//quorvane-count 1.2.3//JA\r\n"
                                         "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nX-WR-CALNAME:Quorvane 休日\r\n"));
    EXPECT_EQ(writer.Event({SerialFromYmd(2999, 12, 31), TRestDayKind::Substitute, QStringLiteral("振替休日")}),
              QByteArray("BEGIN:VEVENT\r\nUID:29991231-substitute@quorvane\r\nDTSTAMP:20261216T050509Z\r\n"
                         "DTSTART;VALUE=DATE:29991231\r\nDTEND;VALUE=DATE:30000101\r\nSUMMARY:振替休日\r\n"
                         "CATEGORIES:振替休日\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\n"));
    EXPECT_EQ(writer.End(), QByteArray("END:VCALENDAR\r\n"));
}
