/*
 * Checks that the text behind "#" in the rule files is kept as a list of names running parallel to
 * the rule lines. Names and lines are matched only by position, so both must drop the same lines
 * and split into sections the same way. The tests go from one raw list, through the section split,
 * to a full load from a temporary folder. The load is run with and without names, and both runs
 * must give the same rest days.
 */
#include "SpecialdayLines.h"
#include "DefinitionLoader.h"
#include "NameList.h"
#include "RecordingDiagnostics.h"
#include "RestDayQueries.h"
#include "RuleNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(RuleNamesOf, OneNamePerKeptLine)
{
    // Seven of the twelve lines are kept. Lines with only ASCII blanks or a comment vanish, but
    // the one holding U+3000 counts as a line with an empty name. The name starts after the first
    // "#", so a second "#" belongs to it.
    const QStringList raw = Strings({"# 元日", "1949-*/1/1 # 元日", "", "   ", "5/3", "5/5\t#\tこどもの日 ", "#",
                                     "  # 名前だけ", "8/13-8/16 # 夏季休暇 # 社内", "11/3#", "\u3000", "1/2 \x01#x"});
    QStringList cleaned = raw;
    CleanLines(cleaned);
    const QStringList names = RuleNamesOf(raw);
    ASSERT_EQ(names.size(), cleaned.size());
    EXPECT_EQ(names, Strings({"元日", "", "こどもの日", "夏季休暇 # 社内", "", "", "x"}));
}

TEST(SectionRuleNames, FollowTheSectionLines)
{
    TSpecialdayLines lines;
    // The repeated header reopens its section. The lower-case one does not match, yet it ends the
    // section, so neither it nor "1/5" gives a name.
    lines.SpecialdayLines = Strings({"[Special Holiday]", "12/29-1/3", "[Holiday of Week]", "Sun", "[Special Holiday]",
                                     "8/13-8/16", "[special holiday]", "1/5"});
    const QStringList names = Strings({"", "年末年始", "", "日曜", "", "夏季休暇", "", "無効"});
    SplitSpecialdaySections(lines);
    const QStringList sectionNames = SectionRuleNames(lines.SpecialdayLines, names, u"[Special Holiday]");
    ASSERT_EQ(sectionNames.size(), lines.SpecialHolidayLines.size());
    EXPECT_EQ(sectionNames, Strings({"年末年始", "夏季休暇"}));
}

TEST(RuleNames, LoadKeepsNamesBesideTheEntriesAndChangesNoDay)
{
    QTemporaryDir dir;
    const TDefinitionPaths paths = DefinitionPathsIn(dir.path());
    Write(paths[DefinitionFile::Syunbun], "");
    Write(paths[DefinitionFile::Syuubun], "");
    const QByteArray holiday = "# 祝日\n1/1 # 元日\n\n2000-*/1/2Mon   # 成人の日\n5/5\n";
    const QByteArray special = "[Holiday of Week]\nSun # 日曜\n[Special Holiday]\n12/29-1/3 # 年末年始\n"
                               "[Working Holiday]\n1/4 # 仕事始め\n[Special Holiday]\n8/13-8/16\n";
    auto restDays = [&](const QByteArray& h, const QByteArray& s, TDefinitionLines& lines) {
        Write(paths[DefinitionFile::Holiday], h);
        Write(paths[DefinitionFile::Specialday], s);
        auto model = std::make_unique<TCalendarModel>();
        TRecordingDiagnostics diagnostics;
        LoadDefinitionFiles(*model, lines, paths, diagnostics, DefinitionCollator());
        EXPECT_TRUE(diagnostics.Reported.isEmpty()) << diagnostics.Texts().join(u'\n').toStdString();
        std::vector<TDate> days;
        // The range runs into January 2027 so that 12/29-1/3 is also seen crossing the year end.
        for (TDate d = SerialFromYmd(2026, 1, 1); d <= SerialFromYmd(2027, 1, 10); ++d)
            if (IsRestDay(*model, d))
                days.push_back(d);
        return days;
    };
    TDefinitionLines named;
    const std::vector<TDate> withNames = restDays(holiday, special, named);
    EXPECT_EQ(named.HolidayLines, Strings({"1/1", "2000-*/1/2Mon", "5/5"}));
    EXPECT_EQ(NameList(named.HolidayNames, 3), Strings({"元日", "成人の日", ""}));
    EXPECT_EQ(named.SpecialHolidayLines, Strings({"12/29-1/3", "8/13-8/16"}));
    EXPECT_EQ(NameList(named.SpecialHolidayNames, 2), Strings({"年末年始", ""}));

    // The same rules without any comment give the same rest days.
    TDefinitionLines plain;
    const std::vector<TDate> withoutNames =
        restDays("1/1\n2000-*/1/2Mon\n5/5\n",
                 "[Holiday of Week]\nSun\n[Special Holiday]\n12/29-1/3\n[Working Holiday]\n1/4\n[Special Holiday]\n"
                 "8/13-8/16\n",
                 plain);
    EXPECT_EQ(withNames, withoutNames);
    EXPECT_TRUE(plain.HolidayNames.IsEmpty());
}
