/*
 * Builds the whole help text as one string, mostly from the command and option tables, so that a
 * new table entry shows up without a change here. Commands with their options come first, then the
 * fixed text on dates, the common options, and the fixed closing text. AppendColumns does the
 * two-column layout for all table entries; the fixed texts are appended as they stand, and their
 * line breaks at either end provide the spacing between the sections.
 */
#include "UsageText.h"

#include "CommandTable.h"

namespace {

// Columns of the layout: a command's description starts at kDescriptionColumn
// (on the next line when the command and its arguments are longer), an
// option's text at kOptionTextColumn.
constexpr qsizetype kCommandIndent = 2;
constexpr qsizetype kDescriptionColumn = 20;
constexpr qsizetype kOptionIndent = 6;
constexpr qsizetype kOptionTextColumn = 26;

// head, then text from column, its later lines indented to column.
void AppendColumns(QString& out, const QString& head, qsizetype column, const char* text)
{
    out += head;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // Keeps at least two blanks between head and text: with column 20 a head of 18 characters
    // stays on the line, one of 19 sends the text to the next. The size counts UTF-16 units, not
    // screen cells, so a full-width head would push its text to the right.
    if (head.size() + 1 >= column) {
        out += QLatin1Char('\n');
        out += QString(column, QLatin1Char(' '));
    } else {
        out += QString(column - head.size(), QLatin1Char(' '));
    }
    // Each part gets its own line end, so a text that itself ends in a line break would leave a
    // line of blanks behind it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QString(column, QLatin1Char(' '));
        out += lines[i];
        out += QLatin1Char('\n');
    }
}

// Gives "-x, --name VALUE", leaving out the short form or the value where the option has none.
// Long is added as it stands, so it carries its own dashes.
QString Spelled(const TOptionInfo& option)
{
    QString text;
    if (!option.Short.isNull())
        text = QStringLiteral("-") + option.Short + QStringLiteral(", ");
    text += option.Long;
    if (!option.Value.isEmpty())
        text += QLatin1Char(' ') + option.Value;
    return text;
}

// The literal opens with a line break, which sets a blank line after the commands, and closes with
// a sentence ending in a colon that leads into the common options; UsageText has to append those
// directly after it.
const char* const kDates = R"(
日付は 2026/4/1、2026-04-01、2026-4-1、2026.4.1、20260401、2026年4月1日、
和暦の 令和8年4月1日、令和元年5月1日、R8/4/1、R8.4.1、R8-4-1（明治 M、大正 T、
昭和 S、平成 H、令和 R。小文字も可）、全角数字（２０２６/４/１）、または Day.TXT
の名前（今日、誕生日 など）。名前と同じ書き方の日付は、日付として読みます。
和暦は明治6年1月1日（1873年1月1日）から。それより前は西暦で書いて下さい。
年は 2027、R9、令和9年 のように書きます。
定義ファイルは、設定ファイルの現在のパス、データフォルダの標準ファイル、
プログラム付属の標準ファイルの順に探します。次のオプションで変えられます:
)";

const char* const kTail = R"(オプションはどこに置いても構いません。-- の後はすべて引数です。
--input=FILE のように = で値を続けても書けます。
コマンドが受け付けないオプションは、使い方の誤りとして断ります。

例:
  quorvane-count count 2026/12/16 2027/3/31
  quorvane-count count 今日 次の誕生日 --json
  quorvane-count list 2027
  quorvane-count count R8/12/16 令和9年3月31日 --era
  quorvane-count after 2026-12-25 10
  quorvane-count is-rest 今日
  quorvane-count days 2027/1/1 2027/12/31 --rest-only > holidays.csv
  quorvane-count check
  quorvane-count batch --input periods.csv > counts.csv
  quorvane-count batch --after --input deadlines.csv > due.csv
  quorvane-count ics 2027 2028 > holidays.ics
  quorvane-count verify-holidays syukujitsu.csv --names

終了コード: 0 正常、1 check で問題あり・batch で誤りのある行あり・is-rest で平日・
verify-holidays で違いあり（--write のときは追加した後の違い）、
2 使い方の誤り・日付の誤り・ファイルを読み書きできない・祝日一覧に読めない行あり。
)";

} // namespace

QString UsageText()
{
    QString out = QStringLiteral("使い方: quorvane-count COMMAND [OPTIONS]\n\n");
    for (const TCommandInfo& command : CommandTable()) {
        QString head = QString(kCommandIndent, QLatin1Char(' ')) + QString::fromLatin1(command.Name.data(), command.Name.size());
        if (!command.Arguments.empty())
            head += QLatin1Char(' ') + QString::fromLatin1(command.Arguments.data(), command.Arguments.size());
        AppendColumns(out, head, kDescriptionColumn, command.Description);
        for (const TCommandOptionUse& use : command.Options) {
            // The result is dereferenced at once, so each option a command lists must be one that
            // FindLongOption knows.
            const TOptionInfo* option = FindLongOption(QString::fromLatin1(use.Long.data(), use.Long.size()));
            AppendColumns(out, QString(kOptionIndent, QLatin1Char(' ')) + Spelled(*option), kOptionTextColumn, use.Help);
        }
    }
    out += QString::fromUtf8(kDates);
    for (const TOptionInfo& option : CommandOptionTable()) {
        if (!option.Common)
            continue;
        // The shared line is written when the loop meets the first definition file's option, and
        // the other file options are skipped. Its place in the help is therefore that option's
        // place in CommandOptionTable().
        if (option.File) {
            // The five file options share one line.
            if (option.Long != QString::fromUtf16(DefinitionFiles().front().Option))
                continue;
            QString line = QString(kCommandIndent, QLatin1Char(' '));
            for (const DefinitionFileInfo& file : DefinitionFiles())
                line += QString::fromUtf16(file.Option) + QStringLiteral(" FILE  ");
            // trimmed() removes the two blanks left after the last FILE but also the indent at the
            // front, which is why the indent is put back.
            AppendColumns(out, line.trimmed().prepend(QString(kCommandIndent, QLatin1Char(' '))), kDescriptionColumn,
                          "その1つの定義ファイルを FILE から読む");
            continue;
        }
        AppendColumns(out, QString(kCommandIndent, QLatin1Char(' ')) + Spelled(option), kDescriptionColumn, option.Help);
    }
    out += QString::fromUtf8(kTail);
    return out;
}
