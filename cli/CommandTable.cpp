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
    const auto flag = [](const char* name, bool TCommandOptions::*member, QChar letter = {}) {
        TOptionInfo o;
        o.Long = QString::fromLatin1(name);
        o.Short = letter;
        o.Flag = member;
        return o;
    };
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
    };
    TOptionInfo input;
    input.Long = QStringLiteral("--input");
    input.Value = QStringLiteral("FILE");
    input.Text = &TCommandOptions::InputPath;
    options.push_back(input);

    TOptionInfo data;
    data.Long = QStringLiteral("--data");
    data.Value = QStringLiteral("DIR");
    data.Text = &TCommandOptions::DataFolder;
    data.Common = true;
    data.Help = "DIR の Holiday.TXT、Specialday.TXT、Syunbun.TXT、Syuubun.TXT、Day.TXT を読む";
    options.push_back(data);
    for (const DefinitionFileInfo& file : DefinitionFiles()) {
        TOptionInfo o;
        o.Long = QString::fromUtf16(file.Option);
        o.Value = QStringLiteral("FILE");
        o.File = file.File;
        o.Common = true;
        options.push_back(o);
    }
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

const std::vector<TOptionInfo>& Options()
{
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
};

} // namespace

std::span<const TOptionInfo> CommandOptionTable()
{
    return Options();
}

const TOptionInfo* FindLongOption(QStringView name)
{
    const auto& options = Options();
    const auto it = std::find_if(options.begin(), options.end(), [name](const TOptionInfo& o) { return o.Long == name; });
    return it == options.end() ? nullptr : &*it;
}

const TOptionInfo* FindShortOption(QChar letter)
{
    const auto& options = Options();
    const auto it = std::find_if(options.begin(), options.end(),
                                 [letter](const TOptionInfo& o) { return !o.Short.isNull() && o.Short == letter; });
    return it == options.end() ? nullptr : &*it;
}

std::span<const TCommandInfo> CommandTable()
{
    return kCommands;
}

const TCommandInfo* FindCommand(QStringView name)
{
    for (const TCommandInfo& command : kCommands)
        if (name == QLatin1StringView(command.Name.data(), command.Name.size()))
            return &command;
    return nullptr;
}

bool CommandTakes(const TCommandInfo& command, const TOptionInfo& option)
{
    return option.Common || std::any_of(command.Options.begin(), command.Options.end(), [&option](const TCommandOptionUse& use) {
               return option.Long == QLatin1StringView(use.Long.data(), use.Long.size());
           });
}
