// The batch counter in the process: input in pieces of any size, output read
// back from a temporary file.

#include "BatchCounter.h"
#include "DefinitionLoader.h"
#include "QtPrinters.h"
#include "RecordedMessageBoxes.h"
#include "RestDayQueries.h"
#include "RuleBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns the whole content of the stream from its start, so text left by an earlier run comes
// back too. Reading ends at the end of the file, which is where the next write goes; a test that
// calls Run again therefore reopens the stream first.
std::string ReadAll(std::FILE* f)
{
    // A stream open for both writing and reading needs a flush or a positioning call between the
    // two. The rewind is that call, and it also brings the position back to the first byte.
    std::rewind(f);
    std::string text;
    char block[4096];
    std::size_t n;
    // A read shorter than the block still counts: only n bytes are appended, and the loop ends
    // when fread returns 0. Appending with a length keeps NUL bytes in the text.
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        text.append(block, n);
    return text;
}

// Googletest builds a new fixture object for each test, so the model, the two temporary files and
// the bad-line count are not shared between tests. Within one test they are, and a second Run
// writes into the same files.
class BatchCounterTest : public testing::Test {
protected:
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    std::FILE* m_out = std::tmpfile();
    std::FILE* m_err = std::tmpfile();

    void SetUp() override
    {
        TDefinitionLines lines;
        TRecordedMessageBoxes boxes;
        // The working and rest days expected below come from the definitions loaded here, so a
        // change to the holidays or rest days in RESOURCES_DIR can change the expected numbers.
        LoadDefinitionFiles(*m_model, lines, DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)), boxes,
                            DefinitionCollator());
        // std::tmpfile returns null when it can't create a file. The fatal assertion in SetUp
        // keeps the test body from running with a null stream.
        ASSERT_TRUE(m_out && m_err);
    }
    void TearDown() override
    {
        std::fclose(m_out);
        std::fclose(m_err);
    }

    // Feeds the input in pieces of pieceSize bytes; returns the output.
    std::string Run(const std::string& input, std::size_t pieceSize, TBatchCounter::TOptions options = {})
    {
        // The two callbacks replace a real table of names: the first turns a name into a date or
        // gives a reason, the second only says whether a name is known. They have to agree, so
        // both know 今日 and nothing else.
        TBatchCounter counter(
            *m_model, options,
            [](const QString& text, TDate& date, QString& reason) {
                if (text == QStringLiteral("今日")) {
                    // A fixed day instead of the clock's, so that counts from 今日 stay the same
                    // whenever the test runs.
                    date = SerialFromYmd(2026, 12, 16);
                    return true;
                }
                // This text appears unchanged after "line N: " on the error stream and, escaped,
                // in the JSON error member. Changing it here means changing the expected strings
                // too.
                reason = QStringLiteral("\"%1\": 日付が定義されていません。追加して下さい。").arg(text);
                return false;
            },
            [](const QString& text) { return text == QStringLiteral("今日"); }, m_out, m_err);
        // substr shortens the last piece to what is left. pieceSize must be at least 1: with 0 the
        // index would not advance and the loop would not end.
        for (std::size_t i = 0; i < input.size(); i += pieceSize)
            counter.Feed(std::string_view(input).substr(i, pieceSize));
        // The last line may have no line end, as in the first test's input, so it can only be
        // completed here. The count and the output are read after this call so that they include
        // that line.
        counter.Finish();
        m_badLines = counter.BadLineCount();
        return ReadAll(m_out);
    }
    // Bad lines of the latest Run only; each Run makes a new counter and overwrites the value.
    long long m_badLines = 0;
};

} // namespace

TEST_F(BatchCounterTest, PiecesOfAnySizeGiveTheSameOutput)
{
    const std::string input = "\xEF\xBB\xBF" "開始日,終了日\r\n2026/1/1,2026/12/31\r\n2026-12-31\t2026-01-01\r\n"
                              "今日,2027/1/4\r\n\r\n\"2026/2/10\", \"2026/2/11\"\n2026/5/6,2026/5/6";
    const std::string expected = "from,to,days,working_days,rest_days\n"
                                 "2026-01-01,2026-12-31,364,240,124\n"
                                 "2026-01-01,2026-12-31,364,240,124\n"
                                 "2026-12-16,2027-01-04,19,9,10\n"
                                 ",,,,\n"
                                 "2026-02-10,2026-02-11,1,0,1\n"
                                 "2026-05-06,2026-05-06,0,0,0\n";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, input.size()}) {
        SCOPED_TRACE(piece);
        std::freopen(nullptr, "w+b", m_out);
        EXPECT_EQ(Run(input, piece), expected);
        // The blank line keeps its row and counts as bad: it used to pass without a word.
        EXPECT_EQ(m_badLines, 1);
    }
}

TEST_F(BatchCounterTest, BadLinesCarryTheirTextAndReason)
{
    const std::string tooLong(TBatchCounter::MaxLineLength + 10, 'x');
    const std::string input = "2026/2/30,2026/3/1\n\"a,b\",2026/1/1\n明日,2026/1/1\n1600/12/31,2026/1/1\n"
                              "2026/1/1\n2026/1/1,2026/1/2,2026/1/3\n" + tooLong + "\n2026/1/1,2026/1/2\n";
    const std::string out = Run(input, 4000);
    EXPECT_EQ(out, "from,to,days,working_days,rest_days\n"
                   "2026/2/30,2026/3/1,,,\n"
                   "\"\"\"a,b\"\",2026/1/1\",,,,\n" // three fields: the whole line, quoted
                   "明日,2026/1/1,,,\n"
                   "1600/12/31,2026/1/1,,,\n"
                   "2026/1/1,,,,\n"
                   "\"2026/1/1,2026/1/2,2026/1/3\",,,,\n" +
                       std::string(TBatchCounter::MaxLineLength, 'x') + ",,,,\n" +
                       "2026-01-01,2026-01-02,1,0,1\n"); // 1/2 rests (year end)
    EXPECT_EQ(m_badLines, 7);
    EXPECT_EQ(ReadAll(m_err), "quorvane-count: -:1: \"2026/2/30\" は日付ではありません。\n"
                              "quorvane-count: -:2: 日付を2つ、コンマかタブで区切って書いて下さい。\n"
                              "quorvane-count: -:3: \"明日\": 日付が定義されていません。追加して下さい。\n"
                              "quorvane-count: -:4: \"1600/12/31\" は 1601/1/1 から 2999/12/31 の範囲にありません。\n"
                              "quorvane-count: -:5: 日付を2つ、コンマかタブで区切って書いて下さい。\n"
                              "quorvane-count: -:6: 日付を2つ、コンマかタブで区切って書いて下さい。\n"
                              "quorvane-count: -:7: 行が長すぎます（4096 バイトまで）。\n");
}

TEST_F(BatchCounterTest, JsonLinesWithStartDayCounted)
{
    TBatchCounter::TOptions options;
    options.Json = true;
    options.CountStartDay = true;
    const std::string out = Run("from\tto\n2026/1/1\t2026/1/1\n\"x\"y\t2026/1/1\nA\x1b[2J\t2026/1/1\n", 3, options);
    // A bad line: every member null, its fields in "input" (they used to
    // stand in "from" and "to", strings where a good line has dates).
    EXPECT_EQ(out, "{\"from\":\"2026-01-01\",\"to\":\"2026-01-01\",\"days\":1,\"working_days\":0,\"rest_days\":1}\n"
                   "{\"from\":null,\"to\":null,\"days\":null,\"working_days\":null,\"rest_days\":null,"
                   "\"error\":\"\\\"\\\"x\\\"y\\\": 日付が定義されていません。追加して下さい。\",\"input\":[\"\\\"x\\\"y\",\"2026/1/1\"]}\n"
                   "{\"from\":null,\"to\":null,\"days\":null,\"working_days\":null,\"rest_days\":null,"
                   "\"error\":\"行に制御文字 U+001B があります。\",\"input\":[\"A\xEF\xBF\xBD[2J\",\"2026/1/1\"]}\n");
    // Neither the terminal nor a reader of the output is given the escape character.
    EXPECT_EQ(ReadAll(m_err), "quorvane-count: -:3: \"\"x\"y\": 日付が定義されていません。追加して下さい。\n"
                              "quorvane-count: -:4: 行に制御文字 U+001B があります。\n");
}

TEST_F(BatchCounterTest, EveryWrittenFormIsReadAndARefusedOneIsNoHeader)
{
    // A first line of dates that are written but not real days is a bad
    // line, never a header skipped without a word.
    const std::string input = "R8/2/30,R8/3/1\n令和8年12月16日,R9.1.4\n２０２６/１２/１６\t20270104\n"
                              "昭和64年1月8日,2026/1/1\n2026.12.16,2027-1-4\n";
    EXPECT_EQ(Run(input, 5), "from,to,days,working_days,rest_days\n"
                             "R8/2/30,R8/3/1,,,\n"
                             "2026-12-16,2027-01-04,19,9,10\n"
                             "2026-12-16,2027-01-04,19,9,10\n"
                             "昭和64年1月8日,2026/1/1,,,\n"
                             "2026-12-16,2027-01-04,19,9,10\n");
    EXPECT_EQ(m_badLines, 2);
    EXPECT_EQ(ReadAll(m_err), "quorvane-count: -:1: \"R8/2/30\" は日付ではありません。\n"
                              "quorvane-count: -:4: 昭和64年は1月7日までです。1月8日は平成元年1月8日です。\n");
}

TEST_F(BatchCounterTest, EraOutputWritesTheEraFormAndJsonKeepsIsoDates)
{
    TBatchCounter::TOptions options;
    options.Era = true;
    const std::string input = "2026-12-16,2027-01-04\n2019/4/30,2019/5/1\n1872/12/31\t1873/1/1\nx,2026/1/1\n";
    // The era changes between two neighbouring days: 2019/4/30 is year 31 of 平成 and 2019/5/1 is
    // the first year of 令和, written 元年 and not 1年. The bad line keeps its own text.
    EXPECT_EQ(Run(input, 7, options), "from,to,days,working_days,rest_days\n"
                                      "令和8年12月16日,令和9年1月4日,19,9,10\n"
                                      "平成31年4月30日,令和元年5月1日,1,0,1\n"
                                      "1872-12-31,明治6年1月1日,1,0,1\n" // before 1873: the ISO date stays
                                      "x,2026/1/1,,,\n");
    std::freopen(nullptr, "w+b", m_out);
    // Era stays set from the run before. In JSON it doesn't replace the ISO dates but adds an era
    // object, where a date before 1873 is null.
    options.Json = true;
    EXPECT_EQ(Run("2026-12-16,2027-01-04\n1872/12/31,1873/1/1\n", 3, options),
              "{\"from\":\"2026-12-16\",\"to\":\"2027-01-04\",\"days\":19,\"working_days\":9,\"rest_days\":10,"
              "\"era\":{\"from\":\"令和8年12月16日\",\"to\":\"令和9年1月4日\"}}\n"
              "{\"from\":\"1872-12-31\",\"to\":\"1873-01-01\",\"days\":1,\"working_days\":0,\"rest_days\":1,"
              "\"era\":{\"from\":null,\"to\":\"明治6年1月1日\"}}\n");
}

TEST_F(BatchCounterTest, BadLinesAreEchoedAsValidUtf8WithoutControlsOrLiveFormulas)
{
    // We used to copy a bad line's bytes into the output as they came: bytes
    // that are not UTF-8, a NUL, a terminal's escape sequence, and cells that
    // a spreadsheet opening the CSV would run as formulas.
    const struct {
        const char* Name;
        std::string Line;
        std::string Csv;  // the output line
        std::string Json; // the fields of the "input" member of the output line
    } kCases[] = {
        // Not UTF-8, so read as CP932, where 0xFF is no character either.
        {"neither UTF-8 nor CP932", "\xFF\x93\xFA,2026/1/1", "\xEF\xBF\xBD日,2026/1/1,,,",
         "\"\xEF\xBF\xBD日\",\"2026/1/1\""},
        {"NUL", std::string("a\0b,2026/1/1", 12), "a\xEF\xBF\xBD" "b,2026/1/1,,,",
         "\"a\xEF\xBF\xBD" "b\",\"2026/1/1\""},
        {"escape sequence and C1 CSI", "x\x1b]0;t\x07y,\xC2\x9B" "2J", "x\xEF\xBF\xBD]0;t\xEF\xBF\xBDy,\xEF\xBF\xBD" "2J,,,",
         "\"x\xEF\xBF\xBD]0;t\xEF\xBF\xBDy\",\"\xEF\xBF\xBD" "2J\""},
        {"formula", "=1+2,2026/1/1", "'=1+2,2026/1/1,,,", "\"=1+2\",\"2026/1/1\""},
        {"plus and at", "+cmd|' /C calc'!A0,@SUM(A1)", "'+cmd|' /C calc'!A0,'@SUM(A1),,,",
         "\"+cmd|' /C calc'!A0\",\"@SUM(A1)\""},
        // A whole number stays a number, as the answered lines write it.
        {"minus, and a quoted formula", "-1\t\"=HYPERLINK(\"\"x\"\",1)\"", "-1,\"'=HYPERLINK(\"\"\"\"x\"\"\"\",1)\",,,",
         "\"-1\",\"=HYPERLINK(\\\"\\\"x\\\"\\\",1)\""},
        {"whole line with tabs", "=a\tb\tc", "'=a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c,,,,",
         "\"=a\",\"b\",\"c\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        std::freopen(nullptr, "w+b", m_out);
        EXPECT_EQ(Run("from,to\n" + c.Line + "\n", 5), "from,to,days,working_days,rest_days\n" + c.Csv + "\n");
        std::freopen(nullptr, "w+b", m_out);
        TBatchCounter::TOptions json;
        json.Json = true;
        const std::string out = Run("from,to\n" + c.Line + "\n", 5, json);
        // Every member keeps its type (null without an answer); the text is "input".
        EXPECT_EQ(out.rfind("{\"from\":null,\"to\":null,", 0), 0u) << out;
        EXPECT_NE(out.find("\"input\":[" + c.Json + "]}"), std::string::npos) << out;
        EXPECT_TRUE(QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size())).toUtf8() == QByteArray::fromStdString(out));
        for (const char ch : out)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n') << static_cast<int>(ch);
    }
    // A date field is never given an apostrophe, a name field neither.
    std::freopen(nullptr, "w+b", m_out);
    EXPECT_EQ(Run("2026-02-10,2026-02-11\n今日,2026/12/17\n", 64),
              "from,to,days,working_days,rest_days\n2026-02-10,2026-02-11,1,0,1\n2026-12-16,2026-12-17,1,1,0\n");
}

TEST_F(BatchCounterTest, LineEndsAndEncodingsOfSpreadsheetsAndOldMacs)
{
    // Builds UTF-16 input by hand, mark first and then two bytes for each code unit. A comma,
    // U+002C, becomes 2C 00 in little-endian order and 00 2C in big-endian order.
    const auto utf16 = [](const char* text, bool littleEndian) {
        const QString s = QString::fromUtf8(text);
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const QChar c : s) {
            const char low = static_cast<char>(c.unicode() & 0xFF), high = static_cast<char>(c.unicode() >> 8);
            bytes += littleEndian ? low : high;
            bytes += littleEndian ? high : low;
        }
        return bytes;
    };
    // The same two rows for each encoding. From 01-01 to 01-05 are 4 days, of which the 2nd to the
    // 4th rest and only Monday the 5th is worked.
    const std::string counts = "from,to,days,working_days,rest_days\n"
                               "2026-01-01,2026-01-05,4,1,3\n"
                               "2026-12-16,2027-01-04,19,9,10\n";
    const struct {
        const char* Name;
        std::string Input;
    } kCases[] = {
        {"CR alone", "開始日,終了日\r2026/1/1,2026/1/5\r今日,2027/1/4\r"},
        {"CR LF", "開始日,終了日\r\n2026/1/1,2026/1/5\r\n今日,2027/1/4"},
        {"UTF-16LE", utf16("開始日,終了日\r\n2026/1/1,2026/1/5\r\n今日,2027/1/4\r\n", true)},
        {"UTF-16BE", utf16("開始日\t終了日\r\n2026/1/1\t2026/1/5\r\n今日\t2027/1/4\r\n", false)},
        // 開始日,終了日 and 今日 in CP932, Excel's CSV in Japan.
        {"CP932", "\x8A\x4A\x8E\x6E\x93\xFA,\x8F\x49\x97\xB9\x93\xFA\r\n2026/1/1,2026/1/5\r\n\x8D\xA1\x93\xFA,2027/1/4\r\n"},
    };
    for (const auto& c : kCases) {
        // One byte at a time separates the halves of a UTF-16 unit and the CR from its LF, which
        // must not turn into an extra blank line. Three bytes fall out of step with two-byte
        // units.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, c.Input.size()}) {
            SCOPED_TRACE(std::string(c.Name) + " in pieces of " + std::to_string(piece));
            std::freopen(nullptr, "w+b", m_out);
            // The error stream is emptied as well, so that a message from one pass is not blamed
            // on the next.
            std::freopen(nullptr, "w+b", m_err);
            EXPECT_EQ(Run(c.Input, piece), counts);
            EXPECT_EQ(ReadAll(m_err), "");
        }
    }
}

TEST_F(BatchCounterTest, AControlCharacterInALineMakesItABadLine)
{
    const std::string input = std::string("2026/1/1,2026/1/5\0\n", 19) + "2026/1/1\x1B,2026/1/5\n2026/1/1,\x7F" "2026/1/5\n"
                              "2026/1/1,2026/1/5\xC2\x85\n 2026/1/1\t2026/1/5 \n";
    // The fields, their control characters shown as U+FFFD; blanks and tabs are no control characters.
    EXPECT_EQ(Run(input, input.size()), "from,to,days,working_days,rest_days\n"
                                        "2026/1/1,2026/1/5\xEF\xBF\xBD,,,\n"
                                        "2026/1/1\xEF\xBF\xBD,2026/1/5,,,\n"
                                        "2026/1/1,\xEF\xBF\xBD" "2026/1/5,,,\n"
                                        "2026/1/1,2026/1/5\xEF\xBF\xBD,,,\n"
                                        "2026-01-01,2026-01-05,4,1,3\n");
    EXPECT_EQ(m_badLines, 4);
    EXPECT_EQ(ReadAll(m_err), "quorvane-count: -:1: 行に制御文字 U+0000 があります。\n"
                              "quorvane-count: -:2: 行に制御文字 U+001B があります。\n"
                              "quorvane-count: -:3: 行に制御文字 U+007F があります。\n"
                              "quorvane-count: -:4: 行に制御文字 U+0085 があります。\n");
}

TEST_F(BatchCounterTest, AfterAnswersEachLineAsTheAfterCommandDoes)
{
    // Each input is a whole run; out holds the output lines after the CSV
    // header, err what standard error says. Dates with the standard files.
    const struct {
        const char* Name;
        const char* Input;
        const char* Out;
        const char* Err;
    } kCases[] = {
        {"forward over the year end", "2026-12-28,1\n", "2026-12-28,1,2027-01-04\n", ""},
        {"back over a holiday, tab", "2027-01-12\t-1\n", "2027-01-12,-1,2027-01-08\n", ""},
        {"zero keeps the date", "2026/12/25,0\n", "2026-12-25,0,2026-12-25\n", ""},
        {"zero on a rest day keeps it too", "2027/1/1,0\n", "2027-01-01,0,2027-01-01\n", ""},
        {"ten working days", "2026-12-25,10\n", "2026-12-25,10,2027-01-15\n", ""},
        {"a name", "今日,1\n", "2026-12-16,1,2026-12-17\n", ""},
        {"other written forms", "R8.12.25,+10\n２０２６/１２/２５,10\n", "2026-12-25,10,2027-01-15\n2026-12-25,10,2027-01-15\n",
         ""},
        {"quoted fields with blanks", "\"2026/12/25\" , \" 10 \"\r\n", "2026-12-25,10,2027-01-15\n", ""},
        {"a header is skipped", "date,n\n2026/12/25,1\n", "2026-12-25,1,2026-12-28\n", ""},
        {"a Japanese header", "日付\t日数\n2026/12/25\t1\n", "2026-12-25,1,2026-12-28\n", ""},
        {"a header only on the first line", "2026/12/25,1\ndate,n\n", "2026-12-25,1,2026-12-28\ndate,n,\n",
         "quorvane-count: -:2: \"date\": 日付が定義されていません。追加して下さい。\n"},
        {"an unknown name with a count is no header", "明日,1\n", "明日,1,\n",
         "quorvane-count: -:1: \"明日\": 日付が定義されていません。追加して下さい。\n"},
        {"no real day", "2026/2/30,1\n", "2026/2/30,1,\n", "quorvane-count: -:1: \"2026/2/30\" は日付ではありません。\n"},
        {"a count that is no whole number", "2026/1/1,x\n2026/1/1,1.5\n2026/1/1,\n2026/1/1,99999999999999999999\n",
         "2026/1/1,x,\n2026/1/1,1.5,\n2026/1/1,,\n2026/1/1,99999999999999999999,\n",
         "quorvane-count: -:1: 日数は整数で指定して下さい: x\nquorvane-count: -:2: 日数は整数で指定して下さい: 1.5\n"
         "quorvane-count: -:3: 日数は整数で指定して下さい: \nquorvane-count: -:4: 日数は整数で指定して下さい: 99999999999999999999\n"},
        {"an answer beyond the range", "2999/12/30,5\n1601/1/2,-9223372036854775808\n",
         // A whole number is no formula: it used to be written '-9223372036854775808.
         "2999/12/30,5,\n1601/1/2,-9223372036854775808,\n",
         "quorvane-count: -:1: 答えが 1601/1/1 から 2999/12/31 の範囲を超えます。\n"
         "quorvane-count: -:2: 答えが 1601/1/1 から 2999/12/31 の範囲を超えます。\n"},
        {"not two fields", "2026/1/1\n2026/1/1,1,2\n", "2026/1/1,,\n\"2026/1/1,1,2\",,\n",
         "quorvane-count: -:1: 日付と日数を、コンマかタブで区切って書いて下さい。\n"
         "quorvane-count: -:2: 日付と日数を、コンマかタブで区切って書いて下さい。\n"},
        {"a control character", "2026/1/1,1\x1B\n", "2026/1/1,1\xEF\xBF\xBD,\n", "quorvane-count: -:1: 行に制御文字 U+001B があります。\n"},
        {"a formula made inert", "=1+1,1\n", "'=1+1,1,\n", "quorvane-count: -:1: \"=1+1\": 日付が定義されていません。追加して下さい。\n"},
        // A blank line keeps its row and says so (it used to pass without a word).
        {"a blank line", "\n2026/12/25,1\n", ",,\n2026-12-25,1,2026-12-28\n",
         "quorvane-count: -:1: 空の行です。日付と日数を、コンマかタブで区切って書いて下さい。\n"},
    };
    TBatchCounter::TOptions options;
    options.After = true;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        std::freopen(nullptr, "w+b", m_out);
        std::freopen(nullptr, "w+b", m_err);
        EXPECT_EQ(Run(c.Input, 3, options), std::string("from,n,date\n") + c.Out);
        EXPECT_EQ(ReadAll(m_err), c.Err);
        EXPECT_EQ(m_badLines, std::string(c.Err).empty() ? 0 : std::count(c.Err, c.Err + std::strlen(c.Err), '\n'));
    }
}

TEST_F(BatchCounterTest, AfterWritesJsonLinesAndEraDatesAsBatchDoes)
{
    TBatchCounter::TOptions options;
    options.After = true;
    options.Era = true;
    const std::string input = "2019/4/26,1\n1872/12/30\t1\nx,1\n";
    EXPECT_EQ(Run(input, 4, options), "from,n,date\n"
                                      "平成31年4月26日,1,令和元年5月7日\n"
                                      "1872-12-30,1,明治6年1月6日\n" // before 1873: the ISO date stays
                                      "x,1,\n");
    std::freopen(nullptr, "w+b", m_out);
    options.Json = true;
    EXPECT_EQ(Run(input + "\n2026/1/1,y\n", 5, options),
              "{\"from\":\"2019-04-26\",\"n\":1,\"date\":\"2019-05-07\","
              "\"era\":{\"from\":\"平成31年4月26日\",\"date\":\"令和元年5月7日\"}}\n"
              "{\"from\":\"1872-12-30\",\"n\":1,\"date\":\"1873-01-06\",\"era\":{\"from\":null,\"date\":\"明治6年1月6日\"}}\n"
              // "n" is a number or null, never the line's text (which is "input").
              "{\"from\":null,\"n\":null,\"date\":null,\"error\":\"\\\"x\\\": 日付が定義されていません。追加して下さい。\","
              "\"input\":[\"x\",\"1\"]}\n"
              "{\"from\":null,\"n\":null,\"date\":null,\"error\":\"空の行です。日付と日数を、コンマかタブで区切って書いて下さい。\","
              "\"input\":[\"\"]}\n"
              "{\"from\":null,\"n\":null,\"date\":null,\"error\":\"日数は整数で指定して下さい: y\",\"input\":[\"2026/1/1\",\"y\"]}\n");
    std::freopen(nullptr, "w+b", m_out);
    options.Era = false;
    EXPECT_EQ(Run("2026-12-25,10\n", 5, options), "{\"from\":\"2026-12-25\",\"n\":10,\"date\":\"2027-01-15\"}\n");
}

TEST_F(BatchCounterTest, AFieldBeginningWithU_FEFFKeepsItAfterTheInputsOwnMark)
{
    // Day.TXT may hold a name that begins with U+FEFF (its own mark taken
    // off, the next one is text). We used to drop such a character at the
    // start of every field (QString::fromUtf8 took it for a mark), and as
    // the first character of UTF-16 input once more after its mark.
    const QString marked = QStringLiteral("\uFEFFmark");
    const auto utf16 = [](const QString& text, bool littleEndian) {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode() & 0xFF);
            bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return bytes.toStdString();
    };
    const QString lines = marked + QStringLiteral(",2026/1/10\n2026/1/10,") + marked + QStringLiteral("\nmark,2026/1/10\n");
    const struct {
        const char* Name;
        std::string Input;
    } kCases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + lines.toStdString()},
        {"UTF-16LE", utf16(lines, true)},
        {"UTF-16BE", utf16(lines, false)},
    };
    // \uFEFFmark is 2026/1/5 (a Monday), mark 2026/1/8 (a Thursday).
    const std::string expected = "from,to,days,working_days,rest_days\n"
                                 "2026-01-05,2026-01-10,5,4,1\n"
                                 "2026-01-05,2026-01-10,5,4,1\n"
                                 "2026-01-08,2026-01-10,2,1,1\n";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        std::freopen(nullptr, "w+b", m_out);
        QStringList asked;
        TBatchCounter counter(
            *m_model, {},
            [&](const QString& text, TDate& date, QString& reason) {
                asked.append(text);
                if (text == marked || text == QStringLiteral("mark")) {
                    date = text == marked ? SerialFromYmd(2026, 1, 5) : SerialFromYmd(2026, 1, 8);
                    return true;
                }
                reason = QStringLiteral("\"%1\": 日付が定義されていません。追加して下さい。").arg(text);
                return false;
            },
            [&](const QString& text) { return text == marked || text == QStringLiteral("mark"); }, m_out, m_err);
        counter.Feed(c.Input);
        counter.Finish();
        EXPECT_EQ(ReadAll(m_out), expected);
        EXPECT_EQ(counter.BadLineCount(), 0);
        EXPECT_EQ(asked, (QStringList{marked, QStringLiteral("mark")})); // each name once, then from the cache
    }

    // A bad line echoes the character too.
    std::freopen(nullptr, "w+b", m_out);
    std::freopen(nullptr, "w+b", m_err);
    EXPECT_EQ(Run("\xEF\xBB\xBF\xEF\xBB\xBFx,2026/1/1\n", 100), "from,to,days,working_days,rest_days\n\xEF\xBB\xBFx,2026/1/1,,,\n");
    EXPECT_EQ(ReadAll(m_err), "quorvane-count: -:1: \"\xEF\xBB\xBFx\": 日付が定義されていません。追加して下さい。\n");
}

TEST_F(BatchCounterTest, TheUsualIsoLinesAnswerAsTheGeneralReadingDoes)
{
    // Lines of exactly "yyyy-mm-dd,yyyy-mm-dd" are read on a path of their
    // own; with a blank before the line break the same line takes the general
    // reading (WrittenDate and the field rules). Both must give the same
    // output and the same messages, good lines and bad.
    const struct {
        const char* Line;
        const char* Csv; // the output line through either path, without its line break
    } kCases[] = {
        {"2026-01-01,2026-12-31", "2026-01-01,2026-12-31,364,240,124"},
        {"2026-12-31\t2026-01-01", "2026-01-01,2026-12-31,364,240,124"}, // reversed, with a tab
        {"1601-01-01,2999-12-31", nullptr},                              // the whole range
        {"2999-12-31,1601-01-01", nullptr},
        {"2999-12-31,2999-12-31", "2999-12-31,2999-12-31,0,0,0"},
        {"1601-01-01,1601-01-01", "1601-01-01,1601-01-01,0,0,0"},
        {"2026-12-31,2027-01-05", "2026-12-31,2027-01-05,5,2,3"}, // the first day examined is in the next year
        {"2000-02-28,2000-03-01", "2000-02-28,2000-03-01,2,2,0"}, // 2000 is a leap year: Tuesday 29th
        {"2100-02-28,2100-03-01", "2100-02-28,2100-03-01,1,1,0"}, // 2100 is not
        {"1900-02-29,1900-03-01", "1900-02-29,1900-03-01,,,"},
        {"2026-02-29,2026-03-01", "2026-02-29,2026-03-01,,,"},
        {"2026-04-31,2026-05-01", "2026-04-31,2026-05-01,,,"},
        {"2026-00-10,2026-05-01", "2026-00-10,2026-05-01,,,"},
        {"2026-13-10,2026-05-01", "2026-13-10,2026-05-01,,,"},
        {"2026-05-00,2026-05-01", "2026-05-00,2026-05-01,,,"},
        {"2026-05-32,2026-05-01", "2026-05-32,2026-05-01,,,"},
        {"1600-12-31,2026-05-01", "1600-12-31,2026-05-01,,,"},
        {"3000-01-01,2026-05-01", "3000-01-01,2026-05-01,,,"},
        {"2026-05-01;2026-05-02", "2026-05-01;2026-05-02,,,,"}, // no separator
        {"2026/05/01,2026-05-02", "2026-05-01,2026-05-02,1,0,1"}, // another written form; a Saturday
        {"2026-05-01,2026-05-0x", "2026-05-01,2026-05-0x,,,"},
        {"2026-05-01,2026-05:02", "2026-05-01,2026-05:02,,,"},
        {"2026-05-01,2026-05-/2", "2026-05-01,2026-05-/2,,,"},
        {"2026-05-01,２０２６-05", "2026-05-01,２０２６-05,,,"},
    };
    for (const bool countStartDay : {false, true}) {
        for (const bool json : {false, true}) {
            TBatchCounter::TOptions options;
            options.CountStartDay = countStartDay;
            options.Json = json;
            for (const auto& c : kCases) {
                SCOPED_TRACE(std::string(c.Line) + (countStartDay ? " counting the start day" : "") + (json ? " JSON" : ""));
                std::string outputs[2], errors[2];
                for (const int general : {0, 1}) {
                    std::freopen(nullptr, "w+b", m_out);
                    std::freopen(nullptr, "w+b", m_err);
                    const std::string line = std::string(c.Line) + (general ? " " : "");
                    outputs[general] = Run("2026-01-05,2026-01-06\n" + line + "\r\n2026-01-05,2026-01-06\r", 64, options);
                    errors[general] = ReadAll(m_err);
                }
                EXPECT_EQ(outputs[0], outputs[1]);
                EXPECT_EQ(errors[0], errors[1]);
                if (c.Csv && !countStartDay && !json) {
                    EXPECT_EQ(outputs[0], "from,to,days,working_days,rest_days\n2026-01-05,2026-01-06,1,1,0\n" +
                                              std::string(c.Csv) + "\n2026-01-05,2026-01-06,1,1,0\n");
                }
            }
        }
    }
}

TEST_F(BatchCounterTest, OtherUsualFormsAndAfterLinesAnswerAsTheGeneralReadingDoes)
{
    // yyyy/m/d and the other ASCII written forms, and the lines of --after,
    // are read on the usual path; a blank before the line break sends the
    // same line through the general reading. Both give the same output and
    // messages, in CSV and JSON, with and without --era, on one thread and
    // with workers.
    const char* const kCountLines[] = {
        "2026/1/1,2026/12/31", "2026/12/31\t2026/1/1", "2026/4/1,2026-04-30", "2026.4.1,2026.4.30",
        "20260401,20260430", "2026-4-1,2026-4-30", "2019/4/30,2019/5/1", "1873/1/1,1872/12/31",
        "1601/1/1,2999/12/31", "2999/12/31,2999/12/31", "2026/2/29,2026/3/1", "2026/13/1,2026/3/1",
        "2026/4/31,2026/5/1", "2026/0/1,2026/5/1", "2026/4/0,2026/5/1", "1600/12/31,2026/5/1",
        "3000/1/1,2026/5/1", "2026/4/1-2026/5/1", "2026/4-1,2026/5/1", "2026/04/001,2026/5/1",
        "2026/123/1,2026/5/1", "202604011,2026/5/1", "2026040,2026/5/1", "20261301,2026/5/1",
        "2026/4/1,2026/5/1x", "2026/4/1,,2026/5/1", "2026/4/1,2026/５/1",
    };
    const char* const kAfterLines[] = {
        "2026/12/25,10", "2026-12-25,-10", "2026.12.25\t0", "20261225,1", "2027/1/1,0",
        "2026/12/25,999999", "2026/12/25,-999999", "2026/12/25,510973", "1601/1/1,-1",
        "2999/12/31,1", "2999/12/30,1", "1601/1/2,-1", "2026/12/25,+5", "2026/12/25,05",
        "2026/12/25,-0", "2026/12/25,00", "2026/12/25,1234567", "2026/12/25,1x", "2026/12/25,-",
        "2026/12/25,", "2026/2/30,1", "2019/4/26,1", "1872/12/30,1", "1873/1/1,-1",
    };
    for (const bool after : {false, true}) {
        for (const bool json : {false, true}) {
            for (const bool era : {false, true}) {
                TBatchCounter::TOptions options;
                options.After = after;
                options.Json = json;
                options.Era = era;
                const auto& lines = after ? std::vector<const char*>(std::begin(kAfterLines), std::end(kAfterLines))
                                          : std::vector<const char*>(std::begin(kCountLines), std::end(kCountLines));
                for (const char* line : lines) {
                    SCOPED_TRACE(std::string(line) + (after ? " after" : "") + (json ? " JSON" : "") + (era ? " era" : ""));
                    std::string outputs[2], errors[2];
                    for (const int general : {0, 1}) {
                        std::freopen(nullptr, "w+b", m_out);
                        std::freopen(nullptr, "w+b", m_err);
                        const std::string first = after ? "2026-01-05,1\n" : "2026-01-05,2026-01-06\n";
                        const std::string input = first + line + (general ? " " : "") + "\r\n" + first;
                        options.Workers = general ? 0 : 2;
                        options.JobBytes = general ? options.JobBytes : 8;
                        outputs[general] = Run(input, general ? 64 : 5, options);
                        errors[general] = ReadAll(m_err);
                    }
                    EXPECT_EQ(outputs[0], outputs[1]);
                    EXPECT_EQ(errors[0], errors[1]);
                }
            }
        }
    }
    // The answers themselves, as the after command gives them.
    TBatchCounter::TOptions options;
    options.After = true;
    options.Era = true;
    std::freopen(nullptr, "w+b", m_out);
    EXPECT_EQ(Run("2019/4/26,1\n2027/1/12\t-1\n1872/12/30,1\n", 100, options),
              "from,n,date\n平成31年4月26日,1,令和元年5月7日\n令和9年1月12日,-1,令和9年1月8日\n1872-12-30,1,明治6年1月6日\n");
}

TEST_F(BatchCounterTest, EveryDayOfTheRangeIsReadOnTheIsoPath)
{
    // Each day of 1601-2999 against 1601-01-01, every other line reversed:
    // the days are the day's serial from the first, the rest days those of
    // the engine asked directly.
    std::string input, expected = "from,to,days,working_days,rest_days\n";
    char line[64];
    for (TDate d = FirstDate; d <= LastDate; ++d) {
        const TYmd ymd = YmdFromSerial(d);
        char iso[11];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", ymd.Year, ymd.Month, ymd.Day);
        input += (d.Serial() % 2 == 0) ? std::string("1601-01-01,") + iso : std::string(iso) + ",1601-01-01";
        input += '\n';
        const int rest = CountRestDays(*m_model, FirstDate, d, false);
        std::snprintf(line, sizeof line, "1601-01-01,%s,%d,%d,%d\n", iso, d - FirstDate, d - FirstDate - rest, rest);
        expected += line;
    }
    EXPECT_TRUE(Run(input, std::size_t{1} << 20) == expected); // not printed: 20 MB
    EXPECT_EQ(m_badLines, 0);
}

TEST_F(BatchCounterTest, WorkersGiveTheOutputOfOneThread)
{
    // Jobs of a few lines each, so that lines the workers leave (a header,
    // names, other forms, bad lines, years not yet computed) fall between
    // jobs that are answered ahead of them; the lines, their order, the
    // messages and their line numbers must come out as on one thread.
    std::string input = "\xEF\xBB\xBF" "from,to\r\n2026-01-01,2026-12-31\r\n2026-12-31\t2026-01-01\r\n今日,2027-01-04\n";
    for (int y = 2030; y >= 1700; y -= 37) {
        char line[64];
        std::snprintf(line, sizeof line, "%04d-03-01,%04d-02-28\n%04d-01-01,2026-01-01\n", y, y + 1, y);
        input += line;
        input += y % 2 ? "2026/2/30,2026/3/1\n" : "\n";
        input += "2026-01-01,2026-12-31\r2026-05-03,2026-05-06\r\n明日,2026-01-01\n2026-13-01,2026-01-01\n";
    }
    input += "2999-12-31,1601-01-01";
    for (const bool json : {false, true}) {
        for (const bool countStartDay : {false, true}) {
            for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100}, input.size()}) {
                SCOPED_TRACE(std::to_string(piece) + (json ? " JSON" : "") + (countStartDay ? " counting the start day" : ""));
                std::string outputs[2], errors[2];
                long long badLines[2] = {};
                for (const int workers : {0, 3}) {
                    // A fresh model each time: the years are computed during the run.
                    m_model = std::make_unique<TCalendarModel>();
                    SetUp();
                    std::freopen(nullptr, "w+b", m_out);
                    std::freopen(nullptr, "w+b", m_err);
                    TBatchCounter::TOptions options;
                    options.Json = json;
                    options.CountStartDay = countStartDay;
                    options.Workers = workers;
                    options.JobBytes = 50;
                    outputs[workers != 0] = Run(input, piece, options);
                    errors[workers != 0] = ReadAll(m_err);
                    badLines[workers != 0] = m_badLines;
                }
                EXPECT_EQ(outputs[1], outputs[0]);
                EXPECT_EQ(errors[1], errors[0]);
                EXPECT_EQ(badLines[1], badLines[0]);
                // 9 unknown names, 9 months 13, 4 February 30ths (y odd), 5 blank lines (y even)
                EXPECT_EQ(badLines[0], 27);
            }
        }
    }
}

TEST_F(BatchCounterTest, WorkersAnswerAgainWhatAYearComputedLaterChanged)
{
    // A national holiday on 31 December: on a Sunday (2017) it makes
    // 1 January 2018 a substitute holiday. 2018 is counted first, then a
    // period that computes 2017, then 2018 again, each line a job of its own:
    // every answer for 2018 is the same, whether 2017 was computed before it
    // or not (1 January 2018 used to be a working day until 2017 was
    // computed, and the workers had to answer again what they had answered).
    std::string input = "2018-01-01,2018-01-31\n2017-12-01,2018-01-31\n";
    std::string expected = "from,to,days,working_days,rest_days\n2018-01-01,2018-01-31,31,22,9\n"
                           "2017-12-01,2018-01-31,62,43,19\n";
    for (int i = 0; i < 60; ++i) {
        input += "2018-01-01,2018-01-01\n";
        expected += "2018-01-01,2018-01-01,1,0,1\n";
    }
    // The workers get ahead of the section only sometimes: ten runs make a
    // missed second answer show almost surely.
    for (const int workers : {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}) {
        SCOPED_TRACE(workers);
        m_model = std::make_unique<TCalendarModel>();
        m_model->ResetForLoad();
        m_model->NationalEntries = {rules::Day(12, 31)};
        rules::AddWeekly(*m_model, 1, 0, FirstDate, LastDate); // Sundays
        rules::AddWeekly(*m_model, 7, 0, FirstDate, LastDate); // Saturdays
        std::freopen(nullptr, "w+b", m_out);
        TBatchCounter::TOptions options;
        options.CountStartDay = true;
        options.Workers = workers;
        options.JobBytes = 1;
        EXPECT_EQ(Run(input, input.size(), options), expected);
    }
}

TEST(BatchOutputTest, CountsAreWrittenAsToCharsWritesThem)
{
    char expected[16];
    char written[32];
    const auto check = [&](int value) {
        const char* end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        const std::string_view want(expected, static_cast<std::size_t>(end - expected));
        const char* put = TBatchOutput::PutInt(written, value);
        if (std::string_view(written, static_cast<std::size_t>(put - written)) != want)
            ADD_FAILURE() << value;
    };
    for (int value = 0; value <= 1000000; ++value)
        check(value);
    for (const int value : {9999999, 10000000, 99999999, 100000000, 2147483647, -1, -510974, -2147483647 - 1})
        check(value);
}

// Bidirectional controls and line separators in a bad line's text are
// replaced as the other control characters are, in CSV, in JSON and in the
// message: U+202E used to pass through raw and showed the text reversed.
TEST_F(BatchCounterTest, BidirectionalControlsNeverReachTheOutputRaw)
{
    const struct {
        const char* Name;
        std::string Mark;
    } kCases[] = {{"U+202E", "\xE2\x80\xAE"}, {"U+2066", "\xE2\x81\xA6"}, {"U+200F", "\xE2\x80\x8F"},
                  {"U+061C", "\xD8\x9C"},      {"U+2028", "\xE2\x80\xA8"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        for (const bool json : {false, true}) {
            std::freopen(nullptr, "w+b", m_out);
            std::freopen(nullptr, "w+b", m_err);
            TBatchCounter::TOptions options;
            options.Json = json;
            const std::string input = "2026/1/1" + c.Mark + "x,2026/1/2\n";
            const std::string out = Run(input, input.size(), options);
            EXPECT_EQ(out.find(c.Mark), std::string::npos) << out;
            EXPECT_NE(out.find("2026/1/1\xEF\xBF\xBDx"), std::string::npos) << out;
        }
    }
    EXPECT_EQ(TBatchOutput::Shown(QStringLiteral("a\u202Eb\u2069c")), QStringLiteral("a\uFFFDb\uFFFDc"));
}

// A line longer than any line can be is reported as soon as it passes the
// limit, with its fields in their columns as far as the limit holds them
// (the whole cut line used to stand in `from` and `to` was lost); a line
// that never ends stops the reading after MaxUnendedBytes.
TEST_F(BatchCounterTest, AnOverlongLineIsReportedAtOnceAndAnEndlessOneStopsTheReading)
{
    const std::string to(TBatchCounter::MaxLineLength, 'y');
    const std::string input = "xxxxxxxxxx," + to + "\n2026/1/1,2026/1/2\n";
    EXPECT_EQ(Run(input, 1000), "from,to,days,working_days,rest_days\nxxxxxxxxxx," + to.substr(0, 4085) +
                                    ",,,\n2026-01-01,2026-01-02,1,0,1\n");
    EXPECT_EQ(ReadAll(m_err), "quorvane-count: -:1: 行が長すぎます（4096 バイトまで）。\n");

    std::freopen(nullptr, "w+b", m_out);
    std::freopen(nullptr, "w+b", m_err);
    TBatchCounter counter(
        *m_model, {}, [](const QString&, TDate&, QString&) { return false; }, [](const QString&) { return false; },
        m_out, m_err);
    const std::string zeros(std::size_t{1} << 16, '\0');
    std::size_t fed = 0;
    while (!counter.InputStopped() && fed < 4 * TBatchLineReader::MaxUnendedBytes) {
        counter.Feed(zeros);
        fed += zeros.size();
        if (fed == zeros.size()) {
            EXPECT_EQ(counter.BadLineCount(), 1); // at once, long before the end
        }
    }
    EXPECT_TRUE(counter.InputStopped());
    EXPECT_LE(fed, TBatchLineReader::MaxUnendedBytes + zeros.size());
    counter.Finish();
    EXPECT_EQ(counter.BadLineCount(), 1);
}
