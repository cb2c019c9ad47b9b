// Specialday.TXT changed a line at a time: every byte not changed stays.

#include "SpecialdayDocument.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

// Goes from bytes to bytes, so a comparison also covers every line the edit should leave alone.
QByteArray Added(const QByteArray& bytes, TSpecialdaySection section, const TDayLine& line)
{
    TSpecialdayDocument doc = TSpecialdayDocument::FromBytes(bytes);
    doc.AddLine(section, line);
    return doc.ToBytes();
}

// Both first and last are among the days removed.
QByteArray Removed(const QByteArray& bytes, TSpecialdaySection section, TDate first, TDate last)
{
    TSpecialdayDocument doc = TSpecialdayDocument::FromBytes(bytes);
    doc.RemoveDays(section, first, last);
    return doc.ToBytes();
}

constexpr auto kSpecial = TSpecialdaySection::SpecialHoliday;
constexpr auto kWorking = TSpecialdaySection::WorkingHoliday;

} // namespace

TEST(DayLineTest, TheFormsWrittenAndOnlyThoseRead)
{
    // A single day has First equal to Last and is written without a range; an empty name leaves
    // out the " # " as well.
    EXPECT_EQ((TDayLine{D(2027, 8, 13), D(2027, 8, 13), {}}).Text(), QStringLiteral("2027/8/13"));
    EXPECT_EQ((TDayLine{D(2027, 8, 13), D(2027, 8, 16), QStringLiteral("夏季休暇")}).Text(),
              QStringLiteral("2027/8/13-2027/8/16 # 夏季休暇"));
    // The form is strict because a line that parses is one the document may rewrite or delete.
    // Leading zeros are accepted although Text() writes none, and a range may cross the year end.
    // A "#" without exactly one blank on each side, or with no name behind it, is refused.
    const struct {
        const char16_t* Text;
        bool Ok;
    } kCases[] = {
        {u"2027/8/13", true},
        {u"2027/8/13 # 夏季休暇", true},
        {u"2027/08/13-2027/8/16 # 夏季休暇", true},
        {u"2027/12/28-2028/1/4", true},
        {u"8/13-8/16 # 夏季休暇", false},         // every year: a rule
        {u"2027/8/13          # 夏季休暇", false}, // aligned by hand
        {u"2027/8/13#夏季休暇", false},
        {u" 2027/8/13", false},
        {u"2027/2/29", false},                     // no such day
        {u"2027/8/16-2027/8/13", false},           // backwards
        {u"2027-*/8/13", false},
        {u"2027/4/1-2027/9/30,(-1,1)", false},     // a pattern
        {u"3000/1/1", false},
        {u"2027/8/13 # ", false},
    };
    for (const auto& c : kCases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        TDayLine line;
        EXPECT_EQ(TDayLine::Parse(text, line), c.Ok);
    }
    TDayLine line;
    // Only the first " # " separates; a blank inside the name stays part of it.
    ASSERT_TRUE(TDayLine::Parse(u"2027/8/13-2027/8/16 # 夏季 休暇", line));
    EXPECT_EQ(line.First, D(2027, 8, 13));
    EXPECT_EQ(line.Last, D(2027, 8, 16));
    EXPECT_EQ(line.Name, QStringLiteral("夏季 休暇"));
}

TEST(DayLineTest, NamesCannotStartALineOrTurnItAround)
{
    // A name is written into a line of the file, so a break inside it would let "[Holiday of
    // Week]" be read as a header. The whole run "\r\n" becomes one blank.
    EXPECT_EQ(CleanDayLineName(QStringLiteral("夏季\r\n[Holiday of Week]\nSun")),
              QStringLiteral("夏季 [Holiday of Week] Sun"));
    // U+2028, U+2029 and U+0085 are line breaks too, beyond the usual CR and LF.
    EXPECT_EQ(CleanDayLineName(QStringLiteral("a\u2028b\u2029c\u0085d")), QStringLiteral("a b c d"));
    // U+202E would show the text behind it from right to left; at the ends of a name such marks
    // leave not even a blank.
    EXPECT_EQ(CleanDayLineName(QStringLiteral("\u202E休暇\u202C")), QStringLiteral("休暇"));
    EXPECT_EQ(CleanDayLineName(QStringLiteral("  創立記念日  ")), QStringLiteral("創立記念日"));
    EXPECT_EQ(CleanDayLineName(QString(300, u'x')).size(), MaxDayLineName);
}

TEST(DayLineTest, NamesKeepCharactersBeyondTheBasicPlane)
{
    // The two halves would form 𠮷 if they stood together. They are added as QChar because a string
    // literal cannot name a lone surrogate.
    const QString lone = QStringLiteral("休") + QChar(0xD842) + QStringLiteral("暇") + QChar(0xDFB7);
    // Cleaning has to look at whole code points: a proper pair stays, while a half without its
    // partner turns into a blank, which is trimmed at the end of the name. The variation selector
    // is no format character and stays, unlike U+200B and U+E0041.
    const struct {
        const char* What;
        QString Name;
        QString Cleaned;
    } kCases[] = {
        {"surname and emoji", QStringLiteral("夏祭り🎉𠮷"), QStringLiteral("夏祭り🎉𠮷")},
        {"only such characters", QStringLiteral("𠮷"), QStringLiteral("𠮷")},
        {"emoji with its variation selector", QStringLiteral("\u2600\uFE0F休み"), QStringLiteral("\u2600\uFE0F休み")},
        {"lone halves of pairs", lone, QStringLiteral("休 暇")},
        {"a tag character (format, beyond the plane)", QStringLiteral("休\U000E0041暇"), QStringLiteral("休 暇")},
        {"controls around them", QStringLiteral("\u202E𠮷\r\n🎉\u200B"), QStringLiteral("𠮷 🎉")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(CleanDayLineName(c.Name), c.Cleaned);
    }
    // The length counts characters; a pair is never cut in two.
    EXPECT_EQ(CleanDayLineName(QStringLiteral("𠮷").repeated(150)), QStringLiteral("𠮷").repeated(MaxDayLineName));
    // 99 letters and two emoji are 101 characters but 103 UTF-16 units. The limit of 100
    // characters keeps the first emoji whole, where a cut at 100 units would split it.
    const QString cut = CleanDayLineName(QStringLiteral("x").repeated(99) + QStringLiteral("🎉🎉"));
    EXPECT_EQ(cut, QStringLiteral("x").repeated(99) + QStringLiteral("🎉"));
}

TEST(SpecialdayDocumentTest, AddsAfterTheSectionsLastLineKeepingEverythingElse)
{
    // The UTF-8 mark, the two blanks before "# 年末年始" and the blank lines between sections are
    // there to show that they survive. The new line goes before the blank line that closes the
    // section, not behind it.
    const QByteArray file = "\xEF\xBB\xBF# comment\r\n[Holiday of Week]\r\nSun\r\n\r\n[Special Holiday]\r\n"
                            "12/29-1/3  # 年末年始\r\n\r\n[Working Holiday]\r\n# example\r\n";
    EXPECT_EQ(Added(file, kSpecial, {D(2027, 8, 13), D(2027, 8, 16), QStringLiteral("夏季休暇")}),
              QByteArray("\xEF\xBB\xBF# comment\r\n[Holiday of Week]\r\nSun\r\n\r\n[Special Holiday]\r\n"
                         "12/29-1/3  # 年末年始\r\n2027/8/13-2027/8/16 # 夏季休暇\r\n\r\n[Working Holiday]\r\n"
                         "# example\r\n"));
    // A comment counts as the section's last line, so the new one follows "# example" at the end
    // of the file.
    EXPECT_EQ(Added(file, kWorking, {D(2027, 5, 6), D(2027, 5, 6), QStringLiteral("出勤日")}),
              file + "2027/5/6 # 出勤日\r\n");
}

TEST(SpecialdayDocumentTest, AMissingSectionIsAddedAtTheEnd)
{
    // A blank line sets the new header apart, and the breaks follow the file's own "\n".
    EXPECT_EQ(Added("[Holiday of Week]\nSun\n", kWorking, {D(2027, 5, 6), D(2027, 5, 6), {}}),
              QByteArray("[Holiday of Week]\nSun\n\n[Working Holiday]\n2027/5/6\n"));
    // An empty file has no break to copy, so CRLF is used, and no blank line comes first.
    EXPECT_EQ(Added("", kSpecial, {D(2027, 5, 6), D(2027, 5, 6), {}}),
              QByteArray("[Special Holiday]\r\n2027/5/6\r\n"));
    // A header with a comment behind it is a header, as the loader reads it.
    EXPECT_EQ(Added("[Special Holiday] # 休み\n", kSpecial, {D(2027, 5, 6), D(2027, 5, 6), {}}),
              QByteArray("[Special Holiday] # 休み\n2027/5/6\n"));
}

TEST(SpecialdayDocumentTest, LineBreaksOfEachLineAndAMissingLastBreakStay)
{
    // Mixed breaks: each line keeps its own; new lines take the first line's.
    EXPECT_EQ(Added("[Special Holiday]\n1/4\r\n# x\r", kSpecial, {D(2027, 1, 5), D(2027, 1, 5), {}}),
              QByteArray("[Special Holiday]\n1/4\r\n# x\r2027/1/5\n"));
    // The old last line gains a break because another now follows it, and the new last line goes
    // without one, as the file ended before.
    EXPECT_EQ(Added("[Special Holiday]\r\n1/4", kSpecial, {D(2027, 1, 5), D(2027, 1, 5), {}}),
              QByteArray("[Special Holiday]\r\n1/4\r\n2027/1/5"));
    // The reverse of the case above: the break before the removed last line goes too, so the file
    // again ends without one.
    EXPECT_EQ(Removed("[Special Holiday]\r\n1/4\r\n2027/1/5", kSpecial, D(2027, 1, 5), D(2027, 1, 5)),
              QByteArray("[Special Holiday]\r\n1/4"));
}

TEST(SpecialdayDocumentTest, EncodingsAndTheirBytesAreKept)
{
    // CP932 with a byte that is not CP932 at all (0x80) in a comment: the
    // line is never decoded and encoded again, so the byte survives.
    const QByteArray cp932Comment = QStringEncoder("windows-31j")(QStringLiteral("# 会社の休み"));
    const QByteArray cp932 = cp932Comment + "\x80\r\n[Special Holiday]\r\n";
    const QByteArray cp932Name = QStringEncoder("windows-31j")(QStringLiteral("夏季休暇"));
    EXPECT_EQ(Added(cp932, kSpecial, {D(2027, 8, 13), D(2027, 8, 13), QStringLiteral("夏季休暇")}),
              cp932 + "2027/8/13 # " + cp932Name + "\r\n");

    // A name CP932 cannot hold: the file gives way to UTF-8 with a mark.
    const QByteArray plain = QStringEncoder("windows-31j")(QStringLiteral("# 休み\r\n[Special Holiday]\r\n"));
    // The whole file changes encoding, not just the new line, since one file cannot hold two. The
    // old comment must still read the same afterwards.
    EXPECT_EQ(Added(plain, kSpecial, {D(2027, 8, 13), D(2027, 8, 13), QStringLiteral("休暇🌴")}),
              QStringLiteral("\uFEFF# 休み\r\n[Special Holiday]\r\n2027/8/13 # 休暇🌴\r\n").toUtf8());

    // UTF-16 little and big endian, with their marks.
    for (const auto kind : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        // Two encoders are needed: the mark belongs only at the start of the file, so the bytes
        // expected for the added line come from one that writes none.
        QStringEncoder withMark(kind, QStringEncoder::Flag::WriteBom);
        QStringEncoder bare(kind);
        const QByteArray utf16 = withMark(QStringLiteral("# 休み\n[Special Holiday]\n"));
        EXPECT_EQ(Added(utf16, kSpecial, {D(2027, 8, 13), D(2027, 8, 13), QStringLiteral("夏季休暇")}),
                  utf16 + bare(QStringLiteral("2027/8/13 # 夏季休暇\n")));
    }
}

TEST(SpecialdayDocumentTest, RemovingDaysShortensSplitsOrRemovesOwnLinesOnly)
{
    // All three lines of the first section cover 2027/8/15, but only the first has the form
    // TDayLine::Parse accepts. The yearly rule and the hand-aligned line must stay in every case.
    const QByteArray file = "[Special Holiday]\n2027/8/13-2027/8/16 # 夏季休暇\n8/13-8/16 # 毎年\n"
                            "2027/8/15          # 手で揃えた行\n[Working Holiday]\n2027/8/14\n";
    // Only the overlap is taken away: removing 8/16-8/20 from 8/13-8/16 leaves 8/13-8/15. Each
    // piece left over keeps the name, and a null Expected stands for the file unchanged.
    const struct {
        TDate First;
        TDate Last;
        const char* Expected;
    } kCases[] = {
        {D(2027, 8, 13), D(2027, 8, 16),
         "[Special Holiday]\n8/13-8/16 # 毎年\n2027/8/15          # 手で揃えた行\n[Working Holiday]\n2027/8/14\n"},
        {D(2027, 8, 13), D(2027, 8, 13),
         "[Special Holiday]\n2027/8/14-2027/8/16 # 夏季休暇\n8/13-8/16 # 毎年\n"
         "2027/8/15          # 手で揃えた行\n[Working Holiday]\n2027/8/14\n"},
        {D(2027, 8, 16), D(2027, 8, 20),
         "[Special Holiday]\n2027/8/13-2027/8/15 # 夏季休暇\n8/13-8/16 # 毎年\n"
         "2027/8/15          # 手で揃えた行\n[Working Holiday]\n2027/8/14\n"},
        {D(2027, 8, 14), D(2027, 8, 14), // split in two, the later right after
         "[Special Holiday]\n2027/8/13 # 夏季休暇\n2027/8/15-2027/8/16 # 夏季休暇\n8/13-8/16 # 毎年\n"
         "2027/8/15          # 手で揃えた行\n[Working Holiday]\n2027/8/14\n"},
        {D(2027, 8, 1), D(2027, 8, 12), nullptr}, // nothing there: unchanged
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.First);
        EXPECT_EQ(Removed(file, kSpecial, c.First, c.Last), c.Expected ? QByteArray(c.Expected) : file);
    }
    // Only the named section is searched, so the other section's range over 8/14 stays whole. The
    // header remains even when its section becomes empty.
    EXPECT_EQ(Removed(file, kWorking, D(2027, 8, 14), D(2027, 8, 14)),
              QByteArray("[Special Holiday]\n2027/8/13-2027/8/16 # 夏季休暇\n8/13-8/16 # 毎年\n"
                         "2027/8/15          # 手で揃えた行\n[Working Holiday]\n"));
}

TEST(SpecialdayDocumentTest, UsedNamesOnceInFileOrder)
{
    const TSpecialdayDocument doc = TSpecialdayDocument::FromBytes(
        "[Special Holiday]\n2027/8/13 # 夏季休暇\n12/29-1/3 # 年末年始\n2027/10/1 # 創立記念日\n"
        "2028/8/14 # 夏季休暇\n[Working Holiday]\n2027/5/6 # 出勤日\n");
    // 年末年始 is missing because its line is a yearly rule, and 出勤日 because it stands under [Working
    // Holiday]. The second 夏季休暇 adds nothing.
    EXPECT_EQ(doc.UsedNames(), (QStringList{QStringLiteral("夏季休暇"), QStringLiteral("創立記念日")}));
}
