#include "DefinitionLoader.h"
#include "RecordedMessageBoxes.h"
#include "RestDayTest.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(CleanLines, CommentsBlanksAndEmptyLinesGo)
{
    QStringList lines{QStringLiteral("  [Holiday of Week]   # weekly"),
                      QStringLiteral("Sun # Sunday off"),
                      QStringLiteral("# only a comment"),
                      QStringLiteral("\t\x01 5/5 \x1f"),
                      QStringLiteral("\u3000\u3000"),
                      QStringLiteral("1/1\uff03 full-width number sign"),
                      QStringLiteral("   "),
                      QString()};
    CleanLines(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("[Holiday of Week]"), QStringLiteral("Sun"), QStringLiteral("5/5"),
                                  QStringLiteral("\u3000\u3000"), QStringLiteral("1/1\uff03 full-width number sign")}));
}

TEST(SplitSpecialdaySections, LinesGoToTheirSectionsAndUnknownHeadersDropLines)
{
    TDefinitionLines lines;
    lines.SpecialdayLines = {QStringLiteral("before"),          QStringLiteral("[Holiday of Week]"),
                             QStringLiteral("Sun"),             QStringLiteral("[Holiday of week]"),
                             QStringLiteral("Mon"),             QStringLiteral("[Special Holiday]"),
                             QStringLiteral("12/29-1/3"),       QStringLiteral("[HOLIDAY OF WEEK]"),
                             QStringLiteral("Tue"),             QStringLiteral("[Working Holiday]"),
                             QStringLiteral("1/4"),             QStringLiteral("[Holiday of Week]"),
                             QStringLiteral("2Sat")};
    lines.WeeklyRestLines = {QStringLiteral("stale")};
    SplitSpecialdaySections(lines);
    EXPECT_EQ(lines.WeeklyRestLines, (QStringList{QStringLiteral("Sun"), QStringLiteral("2Sat")}));
    EXPECT_EQ(lines.SpecialHolidayLines, QStringList{QStringLiteral("12/29-1/3")});
    EXPECT_EQ(lines.WorkingHolidayLines, QStringList{QStringLiteral("1/4")});

    lines.SpecialdayLines = {QStringLiteral("Sun"), QStringLiteral("1/1")};
    SplitSpecialdaySections(lines);
    EXPECT_TRUE(lines.WeeklyRestLines.isEmpty() && lines.SpecialHolidayLines.isEmpty() &&
                lines.WorkingHolidayLines.isEmpty());
}

TEST(LoadDefinitionFiles, MessagesComeInFileAndSectionOrder)
{
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordedMessageBoxes boxes;
    LoadDefinitionFiles(*model, lines, DefinitionPathsIn(QStringLiteral(TEST_DATA_DIR "/broken")), boxes, DefinitionCollator());
    const QStringList expected{
        QStringLiteral("月の指定 \"13/1Mon\" に誤りがあります。"),
        QStringLiteral("休む曜日の記述 \"sun\" に誤りがあります。\r\nSun, Mon, Tue, Wed, Thu, Fri, Sat、又は2Satなどで始めて下さい。"
                       "また第n曜日として指定できるのは1-4です。"),
        QStringLiteral("開始日 \"2/30\" が無効です。"),
        QStringLiteral("出勤パターンの値 \"1/1-1/31,(31)\" が30日より大きいか、又は0です。"),
        QStringLiteral("春分の日、又は秋分の日の指定 \"2021 2x\" に誤りがあります。"),
        QStringLiteral("春分の日、又は秋分の日の年 \"1600 23\" が範囲を超えています。"),
    };
    EXPECT_EQ(boxes.Texts(), expected);
    // Good lines around the bad ones still count.
    EXPECT_EQ(model->NationalEntries.size(), 3u);
    EXPECT_EQ(model->SpecialEntries.size(), 8u); // every cleaned line of Specialday.TXT
    EXPECT_EQ(model->WorkingEntries.size(), 8u);
    EXPECT_EQ(model->VernalDay[2020], 20);
    EXPECT_EQ(model->AutumnalDay[2020], 22);
    EXPECT_EQ(model->WeekdayHeads[1], 0);
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 5, 5)));
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 12, 30)));
}

TEST(LoadDefinitionFiles, ReloadShowsChangedRulesAndEncodingsAreHonoured)
{
    QTemporaryDir dir;
    const TDefinitionPaths paths = DefinitionPathsIn(dir.path());
    // Holiday.TXT in UTF-16LE with a mark, the others in UTF-8 with and without one.
    Write(paths.Holiday, EncodeTextLines({QStringLiteral("# 元日"), QStringLiteral("1/1")}, TTextEncoding::Utf16LE));
    Write(paths.Specialday, QByteArray("\xEF\xBB\xBF[Special Holiday] # 特別\r\n8/13-8/16\r\n"));
    Write(paths.Syunbun, "2020 20\n");
    Write(paths.Syuubun, "");
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordedMessageBoxes boxes;
    LoadDefinitionFiles(*model, lines, paths, boxes, DefinitionCollator());
    EXPECT_TRUE(boxes.Shown.isEmpty()) << boxes.Texts().join(u'|').toStdString();
    const TDate jan1 = SerialFromYmd(2020, 1, 1);
    const TDate aug14 = SerialFromYmd(2020, 8, 14);
    EXPECT_TRUE(IsRestDay(*model, jan1));
    EXPECT_TRUE(IsRestDay(*model, aug14));
    EXPECT_EQ(CountRestDays(*model, jan1, SerialFromYmd(2020, 12, 31), true), 5);

    Write(paths.Holiday, "5/5\n");
    LoadDefinitionFiles(*model, lines, paths, boxes, DefinitionCollator());
    EXPECT_FALSE(IsRestDay(*model, jan1));
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 5, 5)));
    EXPECT_EQ(CountRestDays(*model, jan1, SerialFromYmd(2020, 12, 31), true), 5);
}

TEST(LoadDefinitionFiles, UnreadableFileStopsTheLoadAndKeepsWhatWasRead)
{
    QTemporaryDir dir;
    const TDefinitionPaths paths = DefinitionPathsIn(dir.path());
    Write(paths.Holiday, "1/1\n");
    Write(paths.Specialday, "[Holiday of Week]\nSun\n");
    Write(paths.Syunbun, "");
    Write(paths.Syuubun, "");
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordedMessageBoxes boxes;
    LoadDefinitionFiles(*model, lines, paths, boxes, DefinitionCollator());
    EXPECT_EQ(model->WeekdayHeads[1], 0);

    QFile::remove(paths.Specialday);
    Write(paths.Holiday, "5/5\n");
    EXPECT_THROW(LoadDefinitionFiles(*model, lines, paths, boxes, DefinitionCollator()), TFileError);
    // The weekly rest days are gone until a later load succeeds; Holiday.TXT was read.
    EXPECT_EQ(model->WeekdayHeads[1], -1);
    EXPECT_TRUE(IsRestDay(*model, SerialFromYmd(2020, 5, 5)));
    EXPECT_FALSE(IsRestDay(*model, SerialFromYmd(2020, 1, 1)));

    Write(paths.Specialday, "[Holiday of Week]\nSun\n");
    LoadDefinitionFiles(*model, lines, paths, boxes, DefinitionCollator());
    EXPECT_EQ(model->WeekdayHeads[1], 0);
}
