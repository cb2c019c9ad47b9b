#include "CountTool.h"

#include "AppFolders.h"
#include "BatchCounter.h"
#include "DayKinds.h"
#include "FileStamp.h"
#include "HolidayListCommand.h"
#include "IcsWriter.h"
#include "PeriodSummary.h"
#include "QDateSerial.h"
#include "Session.h"
#include "StderrDiagnostics.h"
#include "SystemErrorText.h"
#include "UserLocale.h"
#include "WeekdayNames.h"
#include "WorkingDayStep.h"
#include "WrittenDate.h"
#include "YearListing.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <optional>
#include <cstring>
#include <vector>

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

// Writes the text and a line break, every byte of it (a NUL included).
void WriteLine(std::FILE* file, const QString& text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
}

QString DateText(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

QString IsoDateText(TDate date)
{
    return QDateFromSerial(date).toString(Qt::ISODate);
}

// A date as the text output writes it: yyyy/m/d, or with --era the era form
// (dates before 1873 keep yyyy/m/d).
QString ShownDateText(TDate date, bool era)
{
    return era ? WrittenDate::EraDateTextOr(date, DateText(date)) : DateText(date);
}

// The era text of a date for JSON output; null before 1873.
QJsonValue EraJsonValue(TDate date)
{
    const QString era = WrittenDate::EraDateText(date);
    return era.isEmpty() ? QJsonValue() : QJsonValue(era);
}

// The definition file that option names; null for any other argument.
const DefinitionFileInfo* FileOfOption(const QString& option)
{
    for (const DefinitionFileInfo& file : DefinitionFiles())
        if (option == QStringView(file.Option))
            return &file;
    return nullptr;
}

} // namespace

struct TCountTool::TOptions {
    QString Command;
    QStringList Arguments;
    bool CountStartDay = false;
    bool IgnoreNational = false;
    bool Json = false;
    bool IncludeWeekly = false;
    bool WorkingDays = false;
    bool Era = false; // dates written in the era form (JSON: an "era" member beside the ISO dates)
    bool RestOnly = false; // days
    bool After = false; // batch: lines "DATE,N" answered as by after
    bool Names = false; // verify-holidays
    bool Write = false; // verify-holidays
    QStringList Given; // the command's own options as given, each once (file options are common to all)
    QString InputPath; // batch: empty for standard input
    QString DataFolder;
    TDefinitionPaths FileOverrides; // empty where no option names the file
};

TCountTool::TCountTool(const TClock& clock, std::FILE* out, std::FILE* err)
    : m_clock(clock)
    , m_out(out)
    , m_err(err)
    , m_diagnostics(std::make_unique<TStderrDiagnostics>(err))
{
}

TCountTool::~TCountTool() = default;

void TCountTool::Print(const QString& text) const
{
    WriteLine(m_out, text);
}

int TCountTool::Fail(const QString& message) const
{
    WriteLine(m_err, QStringLiteral("quorvane-count: ") + message);
    return 2;
}

int TCountTool::Run(const QStringList& arguments)
{
    const int status = RunCommand(arguments);
    // Whatever the command printed must have reached its reader: a failed
    // write turns any answer into an error (batch and ics say so themselves).
    errno = 0;
    const bool flushed = std::fflush(m_out) == 0;
    const int error = errno;
    if (flushed && !std::ferror(m_out))
        return status;
    if (status == 2)
        return 2;
    return Fail(QStringLiteral("出力を書けません: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO))));
}

int TCountTool::RunCommand(const QStringList& arguments)
{
    TOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            std::fputs(kUsage, m_out);
            return 0;
        }
        if (a == QStringLiteral("--version")) {
            Print(QStringLiteral("quorvane-count " QUORVANE_VERSION));
            return 0;
        }
        if (a == QStringLiteral("--count-start-day") || a == QStringLiteral("--ignore-national") ||
            a == QStringLiteral("--json") || a == QStringLiteral("--include-weekly") ||
            a == QStringLiteral("--working-days") || a == QStringLiteral("--era") || a == QStringLiteral("--names") ||
            a == QStringLiteral("--write") || a == QStringLiteral("--input") || a == QStringLiteral("--rest-only") ||
            a == QStringLiteral("--after")) {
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
        } else if (a == QStringLiteral("--input")) {
            if (i + 1 >= arguments.size())
                return Fail(QStringLiteral("--input にはファイルを指定して下さい。"));
            options.InputPath = arguments[++i];
        } else if (a == QStringLiteral("--data") || FileOfOption(a)) {
            if (i + 1 >= arguments.size())
                return Fail(QStringLiteral("%1 にはフォルダかファイルを指定して下さい。").arg(a));
            const QString value = arguments[++i];
            if (const DefinitionFileInfo* file = FileOfOption(a))
                options.FileOverrides[file->File] = value;
            else
                options.DataFolder = value;
        } else if (a.startsWith(QStringLiteral("--")) && a.size() > 2) {
            return Fail(QStringLiteral("不明なオプション %1 です。--help で使い方を表示します。").arg(a));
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
        int (TCountTool::*Handler)(const TOptions&);
        std::initializer_list<const char*> Options;
    } kCommands[] = {
        {"count", 2, 2, &TCountTool::Count, {"--count-start-day", "--ignore-national", "--json", "--era"}},
        {"list", 1, 1, &TCountTool::List, {"--ignore-national", "--json", "--era"}},
        {"after", 2, 2, &TCountTool::After, {"--ignore-national", "--json", "--era"}},
        {"is-rest", 1, 1, &TCountTool::IsRest, {"--ignore-national", "--json"}},
        {"days", 2, 2, &TCountTool::Days, {"--ignore-national", "--json", "--rest-only", "--era"}},
        {"check", 0, 0, &TCountTool::Check, {}},
        {"batch", 0, 0, &TCountTool::Batch, {"--input", "--after", "--count-start-day", "--ignore-national", "--json", "--era"}},
        {"ics", 1, 2, &TCountTool::Ics, {"--include-weekly", "--working-days", "--ignore-national"}},
        {"verify-holidays", 1, 1, &TCountTool::VerifyHolidays, {"--names", "--json", "--write"}}};
    for (const auto& c : kCommands) {
        if (options.Command != QLatin1String(c.Name))
            continue;
        if (options.Arguments.size() < c.MinArguments || options.Arguments.size() > c.MaxArguments)
            return Fail(QStringLiteral("%1 の引数の数が違います。--help で使い方を表示します。").arg(options.Command));
        for (const QString& given : options.Given)
            if (std::none_of(c.Options.begin(), c.Options.end(),
                             [&given](const char* option) { return given == QLatin1String(option); }))
                return Fail(QStringLiteral("%1 では %2 を使えません。--help で使い方を表示します。")
                                .arg(options.Command, given));
        // batch --after steps from a date: no period, no start day to count.
        if (options.After && options.CountStartDay)
            return Fail(QStringLiteral("%1 では %2 を使えません。--help で使い方を表示します。")
                            .arg(QStringLiteral("batch --after"), QStringLiteral("--count-start-day")));
        m_session = std::make_unique<TSession>(m_clock, *m_diagnostics);
        m_session->SetIgnoreNational(options.IgnoreNational);
        m_session->SetPaths(ResolvePaths(options));
        return (this->*c.Handler)(options);
    }
    if (options.Command.isEmpty())
        return Fail(QStringLiteral("コマンドを指定して下さい。--help で使い方を表示します。"));
    return Fail(QStringLiteral("不明なコマンド %1 です。--help で使い方を表示します。").arg(options.Command));
}

TDefinitionPaths TCountTool::ResolvePaths(const TOptions& options) const
{
    TDefinitionPaths paths;
    if (!options.DataFolder.isEmpty()) {
        paths = DefinitionPathsIn(options.DataFolder);
    } else {
        // As the program reads them, without ever writing: a settings file
        // that exists but cannot be read is said and otherwise passed over.
        QString settingsProblem;
        paths = TSession::ReadOnlyPaths(
            {AppFolders::DataFolder(), AppFolders::SettingsPath(), AppFolders::StandardFilesFolder()}, settingsProblem);
        if (!settingsProblem.isEmpty())
            WriteLine(m_err, QStringLiteral("quorvane-count: ") + settingsProblem);
    }
    for (const DefinitionFileInfo& file : DefinitionFiles())
        if (!options.FileOverrides[file.File].isEmpty())
            paths[file.File] = options.FileOverrides[file.File];
    return paths;
}

bool TCountTool::LoadRules()
{
    const bool loaded = m_session->LoadRules();
    m_diagnostics->Flush(); // the messages about the files before a missing one come first
    if (!loaded)
        Fail(m_session->RulesProblem());
    return loaded;
}

bool TCountTool::ResolveDate(const QString& argument, TDate& date, QString& name, QString* error)
{
    const TDateArgument resolved = m_session->ResolveDate(argument);
    m_diagnostics->Flush();
    if (!resolved.Date) {
        if (error)
            *error = resolved.Reason;
        else
            Fail(resolved.Reason);
        return false;
    }
    date = *resolved.Date;
    name = resolved.Name;
    return true;
}

int TCountTool::Count(const TOptions& options)
{
    TDate from = 0, to = 0;
    QString fromName, toName;
    if (!ResolveDate(options.Arguments[0], from, fromName) ||
        !ResolveDate(options.Arguments[1], to, toName) || !LoadRules())
        return 2;
    const TPeriodSummary s = SummarizePeriod(m_session->Model(), from, to, options.CountStartDay);
    if (options.Json) {
        QJsonObject o;
        o[QStringLiteral("from")] = IsoDateText(s.From);
        o[QStringLiteral("to")] = IsoDateText(s.To);
        o[QStringLiteral("days")] = s.Days;
        o[QStringLiteral("working_days")] = s.WorkingDays;
        o[QStringLiteral("rest_days")] = s.RestDays;
        // No share of an empty period.
        o[QStringLiteral("working_percent")] = s.Days ? QJsonValue(s.WorkingPercent) : QJsonValue();
        o[QStringLiteral("rest_percent")] = s.Days ? QJsonValue(s.RestPercent) : QJsonValue();
        o[QStringLiteral("years")] = s.Years;
        o[QStringLiteral("months")] = s.Months;
        if (options.Era)
            o[QStringLiteral("era")] =
                QJsonObject{{QStringLiteral("from"), EraJsonValue(s.From)}, {QStringLiteral("to"), EraJsonValue(s.To)}};
        Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return 0;
    }
    const QLocale locale = UserLocale();
    auto share = [&s](int percent) { return s.Days ? QStringLiteral("（%1%）").arg(percent) : QString(); };
    Print((fromName.isEmpty() ? ShownDateText(from, options.Era) : fromName) + QStringLiteral("から") +
          (toName.isEmpty() ? ShownDateText(to, options.Era) : toName) + QStringLiteral("まで ") + locale.toString(s.Days) +
          QStringLiteral("日"));
    Print(QStringLiteral("平日： ") + locale.toString(s.WorkingDays) + QStringLiteral("日") + share(s.WorkingPercent));
    Print(QStringLiteral("休日： ") + locale.toString(s.RestDays) + QStringLiteral("日") + share(s.RestPercent));
    QString period;
    if (s.Years > 0)
        period = locale.toString(s.Years) + QStringLiteral("年");
    if (s.Months > 0)
        period += QString::number(s.Months) + QStringLiteral("ヶ月");
    if (!period.isEmpty())
        Print(period);
    return 0;
}

int TCountTool::List(const TOptions& options)
{
    const WrittenDate::TYearResult parsed = WrittenDate::ParseYear(options.Arguments[0]);
    if (parsed.Status != WrittenDate::TStatus::Date)
        return Fail(parsed.Reason);
    const int year = parsed.Year;
    if (!LoadRules())
        return 2;
    if (options.Json)
        return ListJson(year, options.Era);
    if (options.Era)
        Print(WrittenDate::YearHeading(year));
    for (const std::string& line : YearListingLines(m_session->Model(), year, DateSeparator(UserLocale()).toStdString())) {
        std::fputs(line.c_str(), m_out);
        std::fputc('\n', m_out);
    }
    return 0;
}

int TCountTool::ListJson(int year, bool era)
{
    // The marks of the text listing, and the kinds and names of ics.
    const std::vector<std::string> lines = YearListingLines(m_session->Model(), year, "/");
    TNamedRestDayOptions dayOptions;
    dayOptions.IncludeWeekly = true;
    dayOptions.IncludeWorking = true;
    const std::vector<TNamedRestDay> named = NamedRestDays(m_session->Model(), m_session->Lines(), year, year, dayOptions);
    auto next = named.begin();
    const TDate first = SerialFromYmd(year, 1, 1);
    const TDate last = SerialFromYmd(year, 12, 31);
    constexpr std::size_t kLegendLines = 3; // two legend lines and an empty line
    for (TDate date = first; date <= last; ++date) {
        const std::string& line = lines[kLegendLines + static_cast<std::size_t>(date - first)];
        QJsonObject o{{QStringLiteral("date"), IsoDateText(date)},
                      {QStringLiteral("weekday"), WeekdayNames()[WeekdayOf(date) - 1]},
                      {QStringLiteral("marks"), QString::fromStdString(line.substr(line.find('\t') + 1))}};
        if (next != named.end() && next->Date == date) {
            o[QStringLiteral("rest")] = next->Kind != TRestDayKind::Working;
            o[QStringLiteral("kind")] = TIcsWriter::CategoryOf(next->Kind);
            o[QStringLiteral("name")] = next->Name;
            ++next;
        } else {
            o[QStringLiteral("rest")] = false;
            o[QStringLiteral("kind")] = QStringLiteral("平日");
            o[QStringLiteral("name")] = QJsonValue();
        }
        if (era)
            o[QStringLiteral("era")] = EraJsonValue(date);
        Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    return 0;
}

int TCountTool::After(const TOptions& options)
{
    TDate date = 0;
    QString name;
    QString reason;
    const std::optional<long long> parsed = WorkingDayStep::ParseCount(options.Arguments[1], reason);
    if (!parsed)
        return Fail(reason);
    const long long n = *parsed;
    if (!ResolveDate(options.Arguments[0], date, name) || !LoadRules())
        return 2;
    const std::optional<TDate> result = WorkingDayStep::Answer(m_session->Model(), date, n, reason);
    if (!result)
        return Fail(reason);
    if (options.Json) {
        QJsonObject o{{QStringLiteral("from"), IsoDateText(date)},
                      {QStringLiteral("n"), static_cast<qint64>(n)},
                      {QStringLiteral("date"), IsoDateText(*result)}};
        if (options.Era)
            o[QStringLiteral("era")] = QJsonObject{{QStringLiteral("from"), EraJsonValue(date)},
                                                   {QStringLiteral("date"), EraJsonValue(*result)}};
        Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        return 0;
    }
    Print(ShownDateText(*result, options.Era));
    return 0;
}

int TCountTool::IsRest(const TOptions& options)
{
    TDate date = 0;
    QString name;
    if (!ResolveDate(options.Arguments[0], date, name) || !LoadRules())
        return 2;
    const TDayKind day = DayKinds(m_session->Model(), m_session->Lines(), date, date).front();
    if (options.Json) {
        const QJsonObject o{{QStringLiteral("date"), IsoDateText(date)},
                            {QStringLiteral("rest"), day.Rest},
                            {QStringLiteral("kind"), day.Kind},
                            {QStringLiteral("name"), day.Name.isEmpty() ? QJsonValue() : QJsonValue(day.Name)}};
        Print(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        Print(DateText(date) + u' ' + day.Kind + (day.Name.isEmpty() ? QString() : u' ' + day.Name));
    }
    return day.Rest ? 0 : 1;
}

int TCountTool::Days(const TOptions& options)
{
    TDate from = 0, to = 0;
    QString fromName, toName;
    if (!ResolveDate(options.Arguments[0], from, fromName) ||
        !ResolveDate(options.Arguments[1], to, toName) || !LoadRules())
        return 2;
    if (to < from)
        std::swap(from, to);
    // A CSV cell: quoted when it holds a separator, a quote or a line break;
    // a leading =, +, - or @ is made inert for spreadsheets.
    const auto csvCell = [](QString text) {
        if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
            text.prepend(u'\'');
        if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
            text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return text;
    };
    QByteArray text;
    if (!options.Json)
        text = "date,weekday,rest,kind,name\n";
    for (const TDayKind& day : DayKinds(m_session->Model(), m_session->Lines(), from, to)) {
        if (options.RestOnly && !day.Rest)
            continue;
        const QString weekday = WeekdayNames()[WeekdayOf(day.Date) - 1];
        if (options.Json) {
            QJsonObject o{{QStringLiteral("date"), IsoDateText(day.Date)},
                          {QStringLiteral("weekday"), weekday},
                          {QStringLiteral("rest"), day.Rest},
                          {QStringLiteral("kind"), day.Kind},
                          {QStringLiteral("name"), day.Name.isEmpty() ? QJsonValue() : QJsonValue(day.Name)}};
            if (options.Era)
                o[QStringLiteral("era")] = EraJsonValue(day.Date);
            text += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
        } else {
            // With --era the era form; a date before 1873 keeps the ISO form.
            const QString date =
                options.Era ? WrittenDate::EraDateTextOr(day.Date, IsoDateText(day.Date)) : IsoDateText(day.Date);
            text += (date + u',' + weekday + u',' +
                     (day.Rest ? QStringLiteral("1") : QStringLiteral("0")) + u',' + csvCell(day.Kind) + u',' +
                     csvCell(day.Name) + u'\n')
                        .toUtf8();
        }
        if (text.size() >= (1 << 20)) {
            std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), m_out);
            text.clear();
        }
    }
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), m_out);
    return 0; // a failed write is found by Run
}

int TCountTool::Check(const TOptions&)
{
    if (!LoadRules())
        return 2;
    QString dayFileProblem;
    const bool namedDatesRead = m_session->NamedDatesOnDemand(dayFileProblem) != nullptr;
    m_diagnostics->Flush();
    if (!namedDatesRead)
        return Fail(dayFileProblem);
    if (m_diagnostics->Count() == 0) {
        Print(QStringLiteral("問題はありません。"));
        return 0;
    }
    Print(QStringLiteral("%1 件の問題があります。").arg(m_diagnostics->Count()));
    return 1;
}

int TCountTool::Batch(const TOptions& options)
{
    std::FILE* input = stdin;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, &std::fclose);
    if (!options.InputPath.isEmpty()) {
        opened.reset(std::fopen(QFile::encodeName(options.InputPath).constData(), "rb"));
        if (!opened)
            return Fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(options.InputPath),
                                                     SystemErrorText(errno)));
        input = opened.get();
    }
    const QString source =
        options.InputPath.isEmpty() ? QStringLiteral("標準入力") : QDir::toNativeSeparators(options.InputPath);
    // Blocks of 1 MiB are read and written without the streams' own buffers in between.
    std::setvbuf(input, nullptr, _IONBF, 0);
    std::setvbuf(m_out, nullptr, _IONBF, 0);
    std::vector<char> block(std::size_t{1} << 20);
    // The first block is read before anything is written: an input that
    // cannot be read (a folder) gives its error and no output.
    std::size_t n = std::fread(block.data(), 1, block.size(), input);
    bool readFailed = n < block.size() && std::ferror(input) != 0;
    int readError = errno;
    if (readFailed && n == 0)
        return Fail(QStringLiteral("%1 を読めません: %2").arg(source, SystemErrorText(readError)));
    if (!LoadRules())
        return 2;
    TBatchCounter::TOptions batchOptions;
    batchOptions.CountStartDay = options.CountStartDay;
    batchOptions.Json = options.Json;
    batchOptions.Era = options.Era;
    batchOptions.After = options.After;
    TBatchCounter counter(
        m_session->Model(), batchOptions,
        [this](const QString& text, TDate& date, QString& reason) {
            QString name;
            return ResolveDate(text, date, name, &reason);
        },
        [this](const QString& text) { return m_session->IsKnownName(text); }, m_out, m_err);
    while (true) {
        counter.Feed(std::string_view(block.data(), n));
        if (n < block.size())
            break;
        n = std::fread(block.data(), 1, block.size(), input);
        readFailed = n < block.size() && std::ferror(input) != 0;
        readError = errno;
    }
    counter.Finish();
    if (readFailed)
        return Fail(QStringLiteral("%1 を読めません: %2").arg(source, SystemErrorText(readError)));
    if (counter.WriteFailed())
        return Fail(QStringLiteral("出力を書けません: %1").arg(SystemErrorText(errno)));
    if (!m_session->NamedDatesProblem().isEmpty())
        return 2; // the lines with names are reported; the unreadable file decides the status
    return counter.BadLineCount() > 0 ? 1 : 0;
}

int TCountTool::Ics(const TOptions& options)
{
    int years[2] = {0, 0};
    for (qsizetype i = 0; i < 2; ++i) {
        const QString& text = options.Arguments[std::min<qsizetype>(i, options.Arguments.size() - 1)];
        const WrittenDate::TYearResult parsed = WrittenDate::ParseYear(text);
        if (parsed.Status != WrittenDate::TStatus::Date)
            return Fail(parsed.Reason);
        years[i] = parsed.Year;
    }
    if (years[1] < years[0])
        return Fail(QStringLiteral("TO_YEAR (%1) が FROM_YEAR (%2) より前です。").arg(years[1]).arg(years[0]));
    if (!LoadRules())
        return 2;
    TNamedRestDayOptions dayOptions;
    dayOptions.IncludeWeekly = options.IncludeWeekly;
    dayOptions.IncludeWorking = options.WorkingDays;
    const std::vector<TNamedRestDay> days =
        NamedRestDays(m_session->Model(), m_session->Lines(), years[0], years[1], dayOptions);
    // The four rule files decide every day's kind and name (a substitute or
    // in-between day follows from the holidays of both Holiday.TXT and the
    // equinox files): the newest of them dates every event's revision.
    QDateTime rulesModified;
    for (const DefinitionFile file : {DefinitionFile::Holiday, DefinitionFile::Specialday, DefinitionFile::Syunbun,
                                      DefinitionFile::Syuubun}) {
        const TFileStamp stamp = ReadFileStamp(m_session->Paths()[file]);
        if (!stamp.Exists)
            continue;
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(stamp.ModifiedNs / 1000000, Qt::UTC);
        if (!rulesModified.isValid() || modified > rulesModified)
            rulesModified = modified;
    }
    const TIcsWriter writer(QDateTime::currentDateTimeUtc(), rulesModified, QStringLiteral(QUORVANE_VERSION));
    QByteArray text = writer.Begin();
    bool written = true;
    for (const TNamedRestDay& day : days) {
        text += writer.Event(day);
        if (text.size() >= (1 << 20)) {
            written = written && std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), m_out) ==
                                     static_cast<std::size_t>(text.size());
            text.clear();
        }
    }
    text += writer.End();
    written = written &&
              std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), m_out) ==
                  static_cast<std::size_t>(text.size()) &&
              std::fflush(m_out) == 0;
    if (!written)
        return Fail(QStringLiteral("出力を書けません: %1").arg(SystemErrorText(errno)));
    return 0;
}

int TCountTool::VerifyHolidays(const TOptions& options)
{
    THolidayListCommand command(m_clock, m_out, m_err);
    if (!command.ReadList(options.Arguments[0]) || !LoadRules())
        return 2;
    const QString shippedFolder = AppFolders::StandardFilesFolder();
    return command.Run(m_session->Paths(), m_session->Model(), m_session->Lines(), {options.Names, options.Json, options.Write},
                       shippedFolder.isEmpty() ? QString() : DefinitionPathsIn(shippedFolder)[DefinitionFile::Holiday]);
}
