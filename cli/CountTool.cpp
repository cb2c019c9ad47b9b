#include "CountTool.h"

#include "Commands.h"
#include "DefinitionFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace {

const char* const kUsage = R"(使い方: quorvane-count COMMAND [OPTIONS]

  count FROM TO     期間の日数、平日と休日の数と割合、年月を表示します。
      --count-start-day   開始日を日数に含める
      --ignore-national   祝日は休まない
      --json              1つの JSON オブジェクトで出力する
      --era               日付を和暦（令和8年12月16日）で表示する。JSON では
                          ISO の日付はそのままで、era に和暦を加える
  list YEAR         その年の1日ごとの一覧（休日、祝日、休む曜日、出勤日）を表示します。
      --era               先頭に「2027年（令和9年）」の行を加える
      --json              1日に1つの JSON オブジェクト（date、weekday、marks、rest、
                          kind、name）で出力する。kind と name は ics と同じ
      --ignore-national   祝日は休まない
  after DATE N      DATE から平日を N 日進めた日を表示します（N が負なら戻る）。
      --era               答えの日付を和暦で表示する
      --json              JSON オブジェクト（from、n、date）で出力する
      --ignore-national   祝日は休まない
  is-rest DATE      その日の種類（祝日、振替休日、国民の休日、休日、週休日、出勤日、
                    平日）と名前を表示します。終了コードは休日なら 0、平日なら 1、
                    誤りなら 2 です（if quorvane-count is-rest today; then …）。
      --json              JSON オブジェクト（date、rest、kind、name）で出力する
      --ignore-national   祝日は休まない
  days FROM TO      期間の1日ごとの種類と名前（ics と同じ）を CSV
                    「date,weekday,rest,kind,name」（見出し付き）で出力します。
      --rest-only         休日だけを出力する
      --json              JSON Lines（1日に1つの JSON オブジェクト）で出力する
      --era               date を和暦で出力する（JSON では era を加える）
      --ignore-national   祝日は休まない
  check             5つの定義ファイルを読み、問題をすべて表示します。
  batch             標準入力（または --input のファイル）の1行ごとの期間
                    「FROM,TO」または「FROM<タブ>TO」を数え、1行ずつ CSV
                    「from,to,days,working_days,rest_days」（見出し付き）で出力します。
                    1行目が見出しなら読み飛ばします。誤りのある行は、その行の文字と
                    空の数で出力し、標準エラーに「line N: 理由」を表示して続けます。
                    出力する行の文字は UTF-8 で、UTF-8 でないバイトと制御文字は
                    U+FFFD に置き換えます。CSV で「=」「+」「-」「@」で始まる欄には、
                    表計算ソフトが数式として実行しないよう先頭に「'」を付けます。
      --input FILE        標準入力の代わりに FILE を読む
      --after             1行ごとに「DATE,N」または「DATE<タブ>N」を読み、after と同じく
                          DATE から平日を N 日進めた日を CSV「from,n,date」（見出し付き）
                          で出力する。1行目が見出し（日付でも整数でもない）なら読み飛ばす
      --json              JSON Lines（1行に1つの JSON オブジェクト）で出力する
      --era               日付を和暦で出力する（JSON では era を加える）
      --count-start-day  --ignore-national   すべての行に効きます（--after では
                          --count-start-day は使えません）
  ics FROM_YEAR [TO_YEAR]
                    その年（から TO_YEAR まで）の休日を iCalendar 形式で出力します。
                    祝日と Specialday.TXT の休日。名前は Holiday.TXT などの行末の
                    コメント（例: 1949-*/1/1 # 元日）から取ります。
      --include-weekly    毎週休む曜日の休日も含める
      --working-days      出勤日も含める
      --ignore-national   祝日は休まない
  verify-holidays LIST
                    内閣府が公表する祝日一覧（CSV「yyyy/m/d,名前」、1955年から翌年まで）と
                    祝日の規則（Holiday.TXT と振替休日などの決まり）を、一覧の年ごとに
                    比べます。違う日を1行ずつ日付順に表示し、最後に件数を表示します。
                    Specialday.TXT の休日と毎週の休みは比べません。
      --names             両方にある日の名前（一覧の名前と規則の行末のコメント）も比べる
      --json              1つの JSON オブジェクトで出力する
      --write             規則にない一覧の日を Holiday.TXT に追加する（先に連番の
                          バックアップ Holiday_1.TXT などを作ります）。一覧にない
                          規則の日は表示するだけです（Holiday.TXT では取り除けません）。

日付は 2026/4/1、2026-04-01、2026-4-1、2026.4.1、20260401、2026年4月1日、
和暦の 令和8年4月1日、令和元年5月1日、R8/4/1、R8.4.1、R8-4-1（明治 M、大正 T、
昭和 S、平成 H、令和 R。小文字も可）、全角数字（２０２６/４/１）、または Day.TXT
の名前（今日、誕生日 など）。名前と同じ書き方の日付は、日付として読みます。
和暦は明治6年1月1日（1873年1月1日）から。それより前は西暦で書いて下さい。
年は 2027、R9、令和9年 のように書きます。
定義ファイルは、設定ファイルの現在のパス、データフォルダの標準ファイル、
プログラム付属の標準ファイルの順に探します。次のオプションで変えられます:
  --data DIR        DIR の Holiday.TXT、Specialday.TXT、Syunbun.TXT、Syuubun.TXT、Day.TXT
  --holiday FILE  --specialday FILE  --syunbun FILE  --syuubun FILE  --day FILE
  --help            この説明    --version   版番号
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

// The definition file that option names; null for any other argument.
const DefinitionFileInfo* FileOfOption(const QString& option)
{
    for (const DefinitionFileInfo& file : DefinitionFiles())
        if (option == QStringView(file.Option))
            return &file;
    return nullptr;
}

// Where the value of a calendar option goes; null for any other argument.
QString* ValueOfOption(TCommandOptions& options, const QString& option)
{
    if (option == QStringLiteral("--output"))
        return &options.OutputPath;
    if (option == QStringLiteral("--start-month"))
        return &options.StartMonth;
    if (option == QStringLiteral("--hours"))
        return &options.Hours;
    if (option == QStringLiteral("--title"))
        return &options.Title;
    if (option == QStringLiteral("--paper"))
        return &options.Paper;
    return nullptr;
}

} // namespace

TCountTool::TCountTool(const TClock& clock, std::FILE* out, std::FILE* err)
    : m_context(clock, out, err)
{
}

int TCountTool::Run(const QStringList& arguments)
{
    const int status = RunCommand(arguments);
    // Whatever the command printed must have reached its reader: a failed
    // write turns any answer into an error (batch and ics say so themselves).
    errno = 0;
    const bool flushed = std::fflush(m_context.Out()) == 0;
    const int error = errno;
    if (flushed && !std::ferror(m_context.Out()))
        return status;
    if (status == 2)
        return 2;
    return m_context.Fail(QStringLiteral("出力を書けません: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO))));
}

int TCountTool::RunCommand(const QStringList& arguments)
{
    TCommandOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            std::fputs(kUsage, m_context.Out());
            return 0;
        }
        if (a == QStringLiteral("--version")) {
            m_context.Print(QStringLiteral("quorvane-count " QUORVANE_VERSION));
            return 0;
        }
        if (a == QStringLiteral("--count-start-day") || a == QStringLiteral("--ignore-national") ||
            a == QStringLiteral("--json") || a == QStringLiteral("--include-weekly") ||
            a == QStringLiteral("--working-days") || a == QStringLiteral("--era") || a == QStringLiteral("--names") ||
            a == QStringLiteral("--write") || a == QStringLiteral("--input") || a == QStringLiteral("--rest-only") ||
            a == QStringLiteral("--after") || a == QStringLiteral("--fiscal") || a == QStringLiteral("--portrait") ||
            ValueOfOption(options, a) != nullptr) {
            if (!options.Given.contains(a))
                options.Given.append(a);
        }
        if (a == QStringLiteral("--count-start-day")) {
            options.CountStartDay = true;
        } else if (a == QStringLiteral("--ignore-national")) {
            options.IgnoreNational = true;
        } else if (a == QStringLiteral("--json")) {
            options.Json = true;
        } else if (a == QStringLiteral("--include-weekly")) {
            options.IncludeWeekly = true;
        } else if (a == QStringLiteral("--working-days")) {
            options.WorkingDays = true;
        } else if (a == QStringLiteral("--era")) {
            options.Era = true;
        } else if (a == QStringLiteral("--rest-only")) {
            options.RestOnly = true;
        } else if (a == QStringLiteral("--after")) {
            options.After = true;
        } else if (a == QStringLiteral("--names")) {
            options.Names = true;
        } else if (a == QStringLiteral("--write")) {
            options.Write = true;
        } else if (a == QStringLiteral("--fiscal")) {
            options.Fiscal = true;
        } else if (a == QStringLiteral("--portrait")) {
            options.Portrait = true;
        } else if (QString* optionValue = ValueOfOption(options, a)) {
            if (i + 1 >= arguments.size())
                return m_context.Fail(QStringLiteral("%1 には値を指定して下さい。").arg(a));
            *optionValue = arguments[++i];
        } else if (a == QStringLiteral("--input")) {
            if (i + 1 >= arguments.size())
                return m_context.Fail(QStringLiteral("--input にはファイルを指定して下さい。"));
            options.InputPath = arguments[++i];
        } else if (a == QStringLiteral("--data") || FileOfOption(a)) {
            if (i + 1 >= arguments.size())
                return m_context.Fail(QStringLiteral("%1 にはフォルダかファイルを指定して下さい。").arg(a));
            const QString value = arguments[++i];
            if (const DefinitionFileInfo* file = FileOfOption(a))
                options.FileOverrides[file->File] = value;
            else
                options.DataFolder = value;
        } else if (a.startsWith(QStringLiteral("--")) && a.size() > 2) {
            return m_context.Fail(QStringLiteral("不明なオプション %1 です。--help で使い方を表示します。").arg(a));
        } else if (options.Command.isEmpty()) {
            options.Command = a;
        } else {
            options.Arguments.append(a);
        }
    }
    // Each command with the options it takes; any other is refused, never ignored.
    const struct {
        const char* Name;
        qsizetype MinArguments;
        qsizetype MaxArguments;
        int (*Handler)(TCommandContext&, const TCommandOptions&);
        std::initializer_list<const char*> Options;
    } kCommands[] = {
        {"count", 2, 2, &RunCountCommand, {"--count-start-day", "--ignore-national", "--json", "--era"}},
        {"list", 1, 1, &RunListCommand, {"--ignore-national", "--json", "--era"}},
        {"after", 2, 2, &RunAfterCommand, {"--ignore-national", "--json", "--era"}},
        {"is-rest", 1, 1, &RunIsRestCommand, {"--ignore-national", "--json"}},
        {"days", 2, 2, &RunDaysCommand, {"--ignore-national", "--json", "--rest-only", "--era"}},
        {"check", 0, 0, &RunCheckCommand, {}},
        {"batch", 0, 0, &RunBatchCommand, {"--input", "--after", "--count-start-day", "--ignore-national", "--json", "--era"}},
        {"ics", 1, 2, &RunIcsCommand, {"--include-weekly", "--working-days", "--ignore-national"}},
        {"verify-holidays", 1, 1, &RunVerifyHolidaysCommand, {"--names", "--json", "--write"}},
        {"calendar", 1, 1, &RunCalendarCommand,
         {"--output", "--fiscal", "--start-month", "--hours", "--title", "--paper", "--portrait", "--ignore-national"}}};
    for (const auto& c : kCommands) {
        if (options.Command != QLatin1String(c.Name))
            continue;
        if (options.Arguments.size() < c.MinArguments || options.Arguments.size() > c.MaxArguments)
            return m_context.Fail(QStringLiteral("%1 の引数の数が違います。--help で使い方を表示します。").arg(options.Command));
        for (const QString& given : options.Given)
            if (std::none_of(c.Options.begin(), c.Options.end(),
                             [&given](const char* option) { return given == QLatin1String(option); }))
                return m_context.Fail(QStringLiteral("%1 では %2 を使えません。--help で使い方を表示します。")
                                .arg(options.Command, given));
        // batch --after steps from a date: no period, no start day to count.
        if (options.After && options.CountStartDay)
            return m_context.Fail(QStringLiteral("%1 では %2 を使えません。--help で使い方を表示します。")
                            .arg(QStringLiteral("batch --after"), QStringLiteral("--count-start-day")));
        m_context.Open(options);
        return c.Handler(m_context, options);
    }
    if (options.Command.isEmpty())
        return m_context.Fail(QStringLiteral("コマンドを指定して下さい。--help で使い方を表示します。"));
    return m_context.Fail(QStringLiteral("不明なコマンド %1 です。--help で使い方を表示します。").arg(options.Command));
}
