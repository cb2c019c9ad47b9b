/*
 * Builds the Japanese messages for the comparison of the holiday list with the rules, and for
 * adding the missing days to the rule file. The functions keep no state and return finished
 * strings, the longer ones being put together from the shorter: a difference line uses the date
 * and rule texts, and a summary uses the kind captions. Quoting of list and rule text is mostly
 * left to QuotedMessage.
 */
#include "HolidayListTexts.h"
#include "QuotedMessage.h"

#include "NumberedBackup.h"

#include <QDir>

QString THolidayListTexts::DateText(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    // Month and day are not padded, which gives 2020/7/3 and not 2020/07/03, the form the rule
    // lines use.
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

QString THolidayListTexts::KindCaption(THolidayDifferenceKind kind)
{
    switch (kind) {
    case THolidayDifferenceKind::NotInRules:
        return QStringLiteral("規則にない");
    case THolidayDifferenceKind::NotInList:
        return QStringLiteral("一覧にない");
    case THolidayDifferenceKind::NameDiffers:
        return QStringLiteral("名前が違う");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QString THolidayListTexts::RuleText(const THolidayDifference& difference)
{
    // The line goes first because it already carries its name as a comment, and because a line
    // without a comment leaves RuleName empty. A name without a line therefore means a built-in
    // rule made the day.
    if (!difference.RuleLine.isEmpty())
        return difference.RuleLine;
    if (!difference.RuleName.isEmpty())
        return difference.RuleName + QStringLiteral("（自動）");
    return {};
}

QString THolidayListTexts::DifferenceLine(const THolidayDifference& difference)
{
    const QString date = DateText(difference.Date);
    switch (difference.Kind) {
    case THolidayDifferenceKind::NotInRules:
        return QuotedMessage(date, difference.ListName, QStringLiteral("は一覧にありますが、規則では休日になりません。"));
    case THolidayDifferenceKind::NotInList:
        return QuotedMessage(date, RuleText(difference), QStringLiteral("の休日は一覧にありません。"));
    case THolidayDifferenceKind::NameDiffers:
        // The inner message becomes the tail of the outer one, so that one sentence quotes both
        // the list's name and the rule.
        return QuotedMessage(date, difference.ListName,
                             QuotedMessage(QStringLiteral("と規則"), RuleText(difference), QStringLiteral("の名前が違います。")));
    }
    return {};
}

QString THolidayListTexts::Summary(const THolidayListComparison& comparison)
{
    // Both ends count: 2020 to 2022 gives 3年分.
    const QString years = comparison.FirstYear == comparison.LastYear
                              ? QStringLiteral("%1年の1年分").arg(comparison.FirstYear)
                              : QStringLiteral("%1年～%2年の%3年分")
                                    .arg(comparison.FirstYear)
                                    .arg(comparison.LastYear)
                                    .arg(comparison.YearCount());
    if (comparison.Agrees())
        return QStringLiteral("祝日一覧と規則は一致しています（%1）。").arg(years);
    QStringList counts;
    // Kinds that do not occur are left out. At least one is present here, because a comparison
    // without differences has already returned. Three days missing from the rules and one
    // differing name give "規則にない 3 件、名前が違う 1 件" with a total of 4.
    for (THolidayDifferenceKind kind : {THolidayDifferenceKind::NotInRules, THolidayDifferenceKind::NotInList,
                                        THolidayDifferenceKind::NameDiffers})
        if (const int n = comparison.Count(kind))
            counts.append(QStringLiteral("%1 %2 件").arg(KindCaption(kind)).arg(n));
    // The total fills %1 first; the last call then fills %2 and %3 together, so neither text is
    // searched for place markers of the other.
    return QStringLiteral("祝日一覧と規則に %1 件の違いがあります（%2。%3）。")
        .arg(comparison.Differences.size())
        .arg(counts.join(QStringLiteral("、")), years);
}

QString THolidayListTexts::AfterAdding(const THolidayListComparison& comparison)
{
    return QStringLiteral("追加後の照合: ") + Summary(comparison);
}

QString THolidayListTexts::SkippedLines(const std::vector<THolidayListProblem>& problems)
{
    constexpr std::size_t kShown = 10;
    QString text = QStringLiteral("祝日一覧の次の行は読み飛ばしました。");
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
        text += QStringLiteral("\r\n") + problems[i].Text;
    // Twelve problems show ten and "ほかに 2 行"; exactly ten show no such line. The test also keeps
    // the unsigned subtraction from wrapping below zero.
    if (problems.size() > kShown)
        text += QStringLiteral("\r\nほかに %1 行あります。").arg(problems.size() - kShown);
    return text;
}

QString THolidayListTexts::NoDays(const QString& listPath)
{
    return QuotedMessage(QStringLiteral("祝日一覧"), QDir::toNativeSeparators(listPath),
                         QStringLiteral("に日付の行がありません。"));
}

QString THolidayListTexts::Added(const QString& holidayPath, const THolidayFileAddition& addition)
{
    // arg applies to the last literal alone, before the joining, so a % in the path or in the
    // backup message stays as it is.
    return TNumberedBackup::Message(holidayPath, addition.BackupPath) + QStringLiteral("\r\n") +
           u'"' + holidayPath + QStringLiteral("\" に %1 日を追加しました。").arg(addition.AddedCount);
}

QString THolidayListTexts::ShippedFileNotWritten(const QString& holidayPath)
{
    return QStringLiteral("\"%1\" はプログラムに付いている標準のファイルのため、書き換えません。")
        .arg(QDir::toNativeSeparators(holidayPath));
}

QString THolidayListTexts::NothingToAdd()
{
    return QStringLiteral("規則に追加する日はありません。");
}

QString THolidayListTexts::CannotRemove(int count)
{
    // Explains why these days are left over after adding: the rule line that makes the day has to
    // be edited by hand.
    return QStringLiteral("一覧にない %1 日は知らせるだけです。Holiday.TXT の行は休日を加えるだけで、"
                          "取り除くことはできません。その日を作る行を直して下さい。")
        .arg(count);
}

QString THolidayListTexts::FileDialogTitle()
{
    return QStringLiteral("Quorvane - 祝日一覧の選択");
}

QString THolidayListTexts::CsvFilterCaption()
{
    return QStringLiteral("CSVファイル");
}

QString THolidayListTexts::AllFilesFilterCaption()
{
    return QStringLiteral("全てのファイル");
}
