/*
 * Holds the program's options and commands as two tables and answers lookups on them. The option
 * table is a vector built on first use, because part of it comes from DefinitionFiles(); the
 * command table is a constant array. The two are joined by spelling alone: a command's row names
 * its options as text, and CommandTakes compares that text with an option's Long. Each option
 * carries a pointer to the TCommandOptions member it sets, or the definition file it names, so a
 * reader of the table can store a value without a branch per option.
 */
#include "CommandTable.h"

#include "Commands.h"
#include "DefinitionFiles.h"

#include <algorithm>
#include <vector>

namespace {

// The commands' own options, then the common ones. The definition-file
// options come from DefinitionFiles(), the table of the five files.
std::vector<TOptionInfo> MakeOptions()
{
    // A flag leaves Value empty and Text null. Without a letter, Short stays the null character,
    // which FindShortOption takes to mean that there is no short form.
    const auto flag = [](const char* name, bool TCommandOptions::*member, QChar letter = {}) {
        TOptionInfo o;
        o.Long = QString::fromLatin1(name);
        o.Short = letter;
        o.Flag = member;
        return o;
    };
    // Common stays false in these rows, so a command takes one of them only if its row in
    // kCommands lists it: --era is taken by count and list, but not by is-rest.
    std::vector<TOptionInfo> options = {
        flag("--count-start-day", &TCommandOptions::CountStartDay),
        flag("--ignore-national", &TCommandOptions::IgnoreNational),
        flag("--json", &TCommandOptions::Json),
        flag("--era", &TCommandOptions::Era),
        flag("--rest-only", &TCommandOptions::RestOnly),
        flag("--after", &TCommandOptions::After),
        flag("--include-weekly", &TCommandOptions::IncludeWeekly),
        flag("--working-days", &TCommandOptions::WorkingDays),
        flag("--names", &TCommandOptions::Names),
        flag("--write", &TCommandOptions::Write),
        flag("--fiscal", &TCommandOptions::Fiscal),
        flag("--csv", &TCommandOptions::Csv),
        flag("--portrait", &TCommandOptions::Portrait),
    };
    TOptionInfo input;
    input.Long = QStringLiteral("--input");
    input.Value = QStringLiteral("FILE");
    input.Text = &TCommandOptions::InputPath;
    options.push_back(input);
    // Fills Text and leaves Flag null. Every option made in this function has exactly one of Flag,
    // Text and File set, which is how a reader tells where its value goes. The value is kept as
    // plain text: the table sets no range, so "--start-month 13" is not ruled out here.
    const auto text = [](const char* name, const char* value, QString TCommandOptions::*member) {
        TOptionInfo o;
        o.Long = QString::fromLatin1(name);
        o.Value = QString::fromLatin1(value);
        o.Text = member;
        return o;
    };
    options.push_back(text("--output", "FILE", &TCommandOptions::OutputPath));
    options.push_back(text("--start-month", "M", &TCommandOptions::StartMonth));
    options.push_back(text("--hours", "H:MM", &TCommandOptions::Hours));
    options.push_back(text("--title", "NAME", &TCommandOptions::Title));
    options.push_back(text("--paper", "SIZE", &TCommandOptions::Paper));

    // Being common, this option needs no entry in the rows of kCommands; CommandTakes answers true
    // for it with any command.
    TOptionInfo data;
    data.Long = QStringLiteral("--data");
    data.Value = QStringLiteral("DIR");
    data.Text = &TCommandOptions::DataFolder;
    data.Common = true;
    data.Help = "DIR の Holiday.TXT、Specialday.TXT、Syunbun.TXT、Syuubun.TXT、Day.TXT を読む";
    options.push_back(data);
    // One option is made per row of DefinitionFiles(), so its spelling and its file cannot drift
    // apart from that table. Text and Help both stay null for these options, and code that walks
    // the table has to allow for that before using either.
    for (const DefinitionFileInfo& file : DefinitionFiles()) {
        TOptionInfo o;
        // Without a length, fromUtf16 reads up to the terminating zero, so Option must be
        // zero-terminated.
        o.Long = QString::fromUtf16(file.Option);
        o.Value = QStringLiteral("FILE");
        o.File = file.File;
        o.Common = true;
        options.push_back(o);
    }
    // The only option with a short letter: FindShortOption finds it for 'h' and returns null for
    // any other letter.
    TOptionInfo help = flag("--help", &TCommandOptions::Help, QLatin1Char('h'));
    help.Common = true;
    help.Help = "この説明を表示する";
    options.push_back(help);
    TOptionInfo version = flag("--version", &TCommandOptions::Version);
    version.Common = true;
    version.Help = "版番号を表示する";
    options.push_back(version);
    return options;
}

// The single access point to the option table. The vector is const and is not touched after it is
// built, so pointers and spans into it stay valid while the program runs.
const std::vector<TOptionInfo>& Options()
{
    // A function-local static is initialised once, at the first call, even with several threads.
    // It also keeps DefinitionFiles() from being called during static initialisation, when data in
    // other source files might not be ready.
    static const std::vector<TOptionInfo> options = MakeOptions();
    return options;
}

// Each command with its arguments, its --help text and the options it takes.
const TCommandInfo kCommands[] = {
    {"count", "FROM TO", 2, 2, &RunCountCommand, "期間の日数、平日と休日の数と割合、年月を表示します。",
     {{"--count-start-day", "開始日を日数に含める"},
      {"--ignore-national", "祝日は休まない"},
      {"--json", "1つの JSON オブジェクトで出力する"},
      {"--era", "日付を和暦（令和8年12月16日）で表示する。JSON では\n"
                "ISO の日付はそのままで、era に和暦を加える"}}},
    {"list", "YEAR", 1, 1, &RunListCommand, "その年の1日ごとの一覧（休日、祝日、休む曜日、出勤日）を表示します。",
     {{"--era", "先頭に「2027年（令和9年）」の行を加える"},
      {"--json", "1日に1つの JSON オブジェクト（date、weekday、marks、rest、\n"
                 "kind、name）で出力する。kind と name は ics と同じ"},
      {"--ignore-national", "祝日は休まない"}}},
    {"after", "DATE N", 2, 2, &RunAfterCommand, "DATE から平日を N 日進めた日を表示します（N が負なら戻る）。",
     {{"--era", "答えの日付を和暦で表示する"},
      {"--json", "JSON オブジェクト（from、n、date）で出力する"},
      {"--ignore-national", "祝日は休まない"}}},
    {"is-rest", "DATE", 1, 1, &RunIsRestCommand,
     "その日の種類（祝日、振替休日、国民の休日、休日、週休日、出勤日、\n"
     "平日）と名前を表示します。終了コードは休日なら 0、平日なら 1、\n"
     "誤りなら 2 です（if quorvane-count is-rest today; then …）。",
     {{"--json", "JSON オブジェクト（date、rest、kind、name）で出力する"},
      {"--ignore-national", "祝日は休まない"}}},
    {"days", "FROM TO", 2, 2, &RunDaysCommand,
     "期間の1日ごとの種類と名前（ics と同じ）を CSV\n"
     "「date,weekday,rest,kind,name」（見出し付き）で出力します。",
     {{"--rest-only", "休日だけを出力する"},
      {"--json", "JSON Lines（1日に1つの JSON オブジェクト）で出力する"},
      {"--era", "date を和暦で出力する（JSON では era を加える）"},
      {"--ignore-national", "祝日は休まない"}}},
    {"check", "", 0, 0, &RunCheckCommand, "5つの定義ファイルを読み、問題をすべて表示します。", {}},
    {"batch", "", 0, 0, &RunBatchCommand,
     "標準入力（または --input のファイル）の1行ごとの期間\n"
     "「FROM,TO」または「FROM<タブ>TO」を数え、1行ずつ CSV\n"
     "「from,to,days,working_days,rest_days」（見出し付き）で出力します。\n"
     "1行目が見出しなら読み飛ばします。誤りのある行は、その行の文字と\n"
     "空の数で出力し、標準エラーに「line N: 理由」を表示して続けます。\n"
     "出力する行の文字は UTF-8 で、UTF-8 でないバイトと制御文字は\n"
     "U+FFFD に置き換えます。CSV で「=」「+」「-」「@」で始まる欄には、\n"
     "表計算ソフトが数式として実行しないよう先頭に「'」を付けます。",
     {{"--input", "標準入力の代わりに FILE を読む（- は標準入力）"},
      {"--after", "1行ごとに「DATE,N」または「DATE<タブ>N」を読み、after と同じく\n"
                  "DATE から平日を N 日進めた日を CSV「from,n,date」（見出し付き）\n"
                  "で出力する。1行目が見出し（日付でも整数でもない）なら読み飛ばす"},
      {"--json", "JSON Lines（1行に1つの JSON オブジェクト）で出力する"},
      {"--era", "日付を和暦で出力する（JSON では era を加える）"},
      {"--count-start-day", "開始日を日数に含める（すべての行に効く）"},
      {"--ignore-national", "祝日は休まない（すべての行に効く）"}},
     {{"--after", "--count-start-day"}}},
    {"ics", "FROM_YEAR [TO_YEAR]", 1, 2, &RunIcsCommand,
     "その年（から TO_YEAR まで）の休日を iCalendar 形式で出力します。\n"
     "祝日と Specialday.TXT の休日。名前は Holiday.TXT などの行末の\n"
     "コメント（例: 1949-*/1/1 # 元日）から取ります。",
     {{"--include-weekly", "毎週休む曜日の休日も含める"},
      {"--working-days", "出勤日も含める"},
      {"--ignore-national", "祝日は休まない"}}},
    {"summary", "YEAR", 1, 1, &RunSummaryCommand,
     "その年（--fiscal なら年度）の月ごとの日数、平日、休日と、年間休日、\n"
     "所定労働日数、最も長い連続勤務（その初日と最終日）を表示します。\n"
     "年度の外にまたがる連続勤務は、年度の中の日数だけを数えます。",
     {{"--fiscal", "年度（--start-month の月から12か月）の集計にする"},
      {"--start-month", "年度の始まりの月（1～12、既定は 4）"},
      {"--hours", "1日の所定労働時間（8:00 など）。年間所定労働時間と\n"
                  "1か月平均所定労働時間（年間 ÷ 12、1分未満は切り捨て）を加える"},
      {"--json", "1つの JSON オブジェクト（月ごとの値は months の配列）で出力する"},
      {"--csv", "1か月1行の CSV「year,month,days,working_days,rest_days」\n"
                "（見出し付き）で出力する"},
      {"--era", "日付を和暦で表示する（JSON では era を、CSV では era の列を加える）"},
      {"--ignore-national", "祝日は休まない"}},
     {{"--json", "--csv"}}},
    {"import-ics", "FILE", 1, 1, &RunImportIcsCommand,
     "iCalendar のファイル（Thunderbird、Outlook、Google カレンダーが書き出すもの、\n"
     "ics が書くもの）の終日の予定を Specialday.TXT の行にします: 1日なら\n"
     "「2027/8/13 # 夏季休暇」、続く日なら「2027/8/13-2027/8/16 # 夏季休暇」を\n"
     "[Special Holiday] に。規則ですでに休日の日は表示して読み飛ばします。\n"
     "繰り返し（RRULE）は展開し、時刻のある予定は読み飛ばします。書き込む行を\n"
     "表示するだけで、--write で書き込みます。FILE が - なら標準入力を読みます。",
     {{"--working-days", "分類（CATEGORIES）が 出勤日、出勤、休日出勤、勤務日、\n"
                         "Working day、Workday の予定を [Working Holiday] の行にする"},
      {"--write", "Specialday.TXT に書き込む（先に連番のバックアップ\n"
                  "Specialday_1.TXT などを作ります。文字コード、改行、コメントはそのまま）"},
      {"--ignore-national", "祝日は休まない"}}},
    {"verify-holidays", "LIST", 1, 1, &RunVerifyHolidaysCommand,
     "内閣府が公表する祝日一覧（CSV「yyyy/m/d,名前」、1955年から翌年まで）と\n"
     "祝日の規則（Holiday.TXT と振替休日などの決まり）を、一覧の年ごとに\n"
     "比べます。違う日を1行ずつ日付順に表示し、最後に件数を表示します。\n"
     "Specialday.TXT の休日と毎週の休みは比べません。LIST が - なら標準入力を読みます。",
     {{"--names", "両方にある日の名前（一覧の名前と規則の行末のコメント）も比べる"},
      {"--json", "1つの JSON オブジェクトで出力する"},
      {"--write", "規則にない一覧の日を Holiday.TXT に追加する（先に連番の\n"
                  "バックアップ Holiday_1.TXT などを作ります）。一覧にない\n"
                  "規則の日は表示するだけです（Holiday.TXT では取り除けません）。"}}},
    {"calendar", "YEAR", 1, 1, &RunCalendarCommand,
     "その年の年間カレンダー（12か月、月ごとの平日と休日、凡例、年間休日、\n"
     "所定労働日数、連続勤務）を1ページに描き、--output のファイルに書きます。\n"
     "形式はファイル名の拡張子で決まります: .pdf（文字は文字のまま、フォントを\n"
     "埋め込み）、.png（200 dpi）、.svg。A4 横が既定です。画面は要りません。",
     {{"--output", "書き出すファイル（.pdf、.png、.svg）。必須"},
      {"--fiscal", "年度（--start-month の月から12か月）のカレンダーにする"},
      {"--start-month", "年度の始まりの月（1～12、既定は 4）"},
      {"--hours", "1日の所定労働時間（8:00 など）。年間所定労働時間と\n"
                  "1か月平均所定労働時間を加える"},
      {"--title", "事業所の名前をタイトルの行に加える"},
      {"--paper", "用紙 a4 か a3（既定は a4）"},
      {"--portrait", "縦向きにする（既定は横向き）"},
      {"--ignore-national", "祝日は休まない"}}},
};

} // namespace

// Returns a view of the static vector, not a copy, so callers may keep the span and pointers to
// its elements.
std::span<const TOptionInfo> CommandOptionTable()
{
    return Options();
}

// Compares the whole spelling, dashes included and case-sensitive: "--json" is found, while
// "json", "--JSON" and the shortened "--js" give null. A caller that accepts "--name=value" has to
// cut the value off first.
const TOptionInfo* FindLongOption(QStringView name)
{
    const auto& options = Options();
    const auto it = std::find_if(options.begin(), options.end(), [name](const TOptionInfo& o) { return o.Long == name; });
    return it == options.end() ? nullptr : &*it;
}

// The letter is passed without its dash. The result points into the same table as
// FindLongOption's, so both spellings of an option yield the same address.
const TOptionInfo* FindShortOption(QChar letter)
{
    const auto& options = Options();
    // Options without a short form hold a null character in Short. Without the isNull test, a
    // search for a null letter would return the first of them, --count-start-day, instead of
    // nothing.
    const auto it = std::find_if(options.begin(), options.end(),
                                 [letter](const TOptionInfo& o) { return !o.Short.isNull() && o.Short == letter; });
    return it == options.end() ? nullptr : &*it;
}

// The option lists inside the rows are initializer_lists, which only view their elements. Those
// elements live as long as kCommands because it is defined at namespace scope; a row built as a
// local variable and returned would be left with dangling lists.
std::span<const TCommandInfo> CommandTable()
{
    return kCommands;
}

// Finds the row whose name equals the given word exactly, so "day" does not match "days". No row
// has an empty name, so an empty word gives null too.
const TCommandInfo* FindCommand(QStringView name)
{
    // The name is wrapped with its explicit size because a string_view does not promise a
    // terminating zero. Command names must stay within Latin-1 for this comparison to hold.
    for (const TCommandInfo& command : kCommands)
        if (name == QLatin1StringView(command.Name.data(), command.Name.size()))
            return &command;
    return nullptr;
}

// Checks only whether the option belongs to the command. Pairs that exclude each other, such as
// --json and --csv of summary, are listed in Conflicts and are not looked at here.
bool CommandTakes(const TCommandInfo& command, const TOptionInfo& option)
{
    // Common is tested first, so the command's list is searched only for its own options. A
    // spelling in kCommands that differs from the option's Long makes this false without any other
    // sign; for check, whose list is empty, only common options pass.
    return option.Common || std::any_of(command.Options.begin(), command.Options.end(), [&option](const TCommandOptionUse& use) {
               return option.Long == QLatin1StringView(use.Long.data(), use.Long.size());
           });
}
