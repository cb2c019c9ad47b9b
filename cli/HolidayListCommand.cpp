/*
 * Compares a holiday list with the session's rules in two steps that share m_list and m_listPath.
 * ReadList fills both and must have returned true before Run is called, because Run dereferences
 * m_list without a check. Run compares, prints differences or builds one JSON object, and with
 * options.Write adds the missing days and compares once more. The exit status is the worse of the
 * comparison's outcome and the state of the list itself.
 */
#include "HolidayListCommand.h"

#include "CommandText.h"
#include "DefinitionFiles.h"
#include "HolidayListComparison.h"
#include "HolidayListTexts.h"
#include "HolidayListVerification.h"
#include "QDateSerial.h"
#include "Session.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace {

// These words serve as the values of "kind" and as the key names under "counts", so changing one
// alters the JSON output in both places.
const char* KindKey(THolidayDifferenceKind kind)
{
    switch (kind) {
    case THolidayDifferenceKind::NotInRules:
        return "not_in_rules";
    case THolidayDifferenceKind::NotInList:
        return "not_in_list";
    case THolidayDifferenceKind::NameDiffers:
        return "name_differs";
    }
    // Reached only by a value outside the three cases; with no default label, compilers can warn
    // when an enumerator is added and not handled here.
    return "";
}

// Keeps every key in each difference and writes null for a side that has no entry, so a reader of
// the JSON need not test for missing keys. A NotInList day, for example, has null for list_name
// and list_line but still carries its rule_name.
QJsonObject ComparisonJson(const THolidayListComparison& comparison)
{
    QJsonObject o;
    o[QStringLiteral("first_year")] = comparison.FirstYear;
    o[QStringLiteral("last_year")] = comparison.LastYear;
    o[QStringLiteral("years")] = comparison.YearCount();
    o[QStringLiteral("agree")] = comparison.Agrees();
    QJsonArray differences;
    for (const THolidayDifference& d : comparison.Differences) {
        QJsonObject item;
        item[QStringLiteral("date")] = QDateFromSerial(d.Date).toString(Qt::ISODate);
        item[QStringLiteral("kind")] = QString::fromLatin1(KindKey(d.Kind));
        item[QStringLiteral("list_name")] = d.Kind == THolidayDifferenceKind::NotInList ? QJsonValue() : d.ListName;
        item[QStringLiteral("list_line")] = d.Kind == THolidayDifferenceKind::NotInList ? QJsonValue() : d.ListLine;
        item[QStringLiteral("rule_name")] = d.Kind == THolidayDifferenceKind::NotInRules ? QJsonValue() : d.RuleName;
        // Tested by content rather than by kind: any difference without a rule line gets null,
        // whatever its kind.
        item[QStringLiteral("rule_line")] = d.RuleLine.isEmpty() ? QJsonValue() : d.RuleLine;
        differences.append(item);
    }
    o[QStringLiteral("differences")] = differences;
    QJsonObject counts;
    // Walks the kinds, not the differences, so a kind that never occurred still appears with its
    // count.
    for (THolidayDifferenceKind kind : {THolidayDifferenceKind::NotInRules, THolidayDifferenceKind::NotInList,
                                        THolidayDifferenceKind::NameDiffers})
        counts[QString::fromLatin1(KindKey(kind))] = comparison.Count(kind);
    o[QStringLiteral("counts")] = counts;
    return o;
}

} // namespace

// Holds the clock by reference and the streams as plain pointers that are never closed here; all
// of them must outlive the command.
THolidayListCommand::THolidayListCommand(const TClock& clock, std::FILE* out, std::FILE* err)
    : m_clock(clock)
    , m_out(out)
    , m_err(err)
{
}

void THolidayListCommand::Print(const QString& text) const
{
    WriteLine(m_out, text);
}

int THolidayListCommand::Fail(const QString& message) const
{
    WriteLine(m_err, QStringLiteral("quorvane-count: ") + OneLine(message));
    return 2;
}

bool THolidayListCommand::ReadList(const QString& listPath)
{
    // "-" is standard input, as GNU tools read it.
    const bool standardInput = listPath == QStringLiteral("-");
    // Made absolute and cleaned for Run, which hands it to the verification and prints it as
    // "list": "a/../days.txt" read in /work becomes "/work/days.txt". A lone "-" must stay as it
    // is, or it would turn into the path of a file of that name.
    m_listPath = standardInput ? listPath : QDir::cleanPath(QFileInfo(listPath).absoluteFilePath());
    try {
        if (standardInput) {
            QFile in;
            if (!in.open(stdin, QIODevice::ReadOnly))
                throw TFileError(QStringLiteral("標準入力を読めません。"));
            m_list = THolidayList::FromLines(DecodeTextFile(in.readAll()).Lines);
        } else {
            m_list = THolidayList::Read(listPath);
        }
    } catch (const TFileError& e) {
        Fail(e.Message());
        return false;
    }
    // Printed before the check for an empty list, so that a list whose lines were all skipped
    // still shows why it has no days.
    for (const THolidayListProblem& problem : m_list->Problems())
        WriteLine(m_err, QDir::toNativeSeparators(listPath) + QStringLiteral(": ") + OneLine(problem.Text));
    if (m_list->IsEmpty()) {
        Fail(THolidayListTexts::NoDays(listPath));
        return false;
    }
    return true;
}

int THolidayListCommand::Run(TSession& session, const TOptions& options)
{
    THolidayListVerification verification(session, *m_list, m_listPath);
    const THolidayListComparison comparison = verification.Compare(options.Names);
    // Combined with the comparison's status in Finish, so even a full agreement ends with 2 when a
    // line was skipped.
    const int listStatus = m_list->Problems().empty() ? 0 : 2; // skipped lines may hide days
    QJsonObject json;
    if (options.Json) {
        json = ComparisonJson(comparison);
        json[QStringLiteral("list")] = m_listPath;
    } else {
        for (const THolidayDifference& d : comparison.Differences)
            Print(OneLine(THolidayListTexts::DifferenceLine(d)));
        Print(THolidayListTexts::Summary(comparison));
    }
    // Called once on each path out of Run, since it prints the JSON object. It captures json by
    // reference, so keys added up to that point are included. The higher status wins: 1 for a
    // difference and 2 for skipped lines give 2.
    const auto Finish = [&](int status) {
        if (options.Json)
            Print(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        return std::max(status, listStatus);
    };
    if (!options.Write)
        return Finish(comparison.Agrees() ? 0 : 1);

    // --write: the days the rules lack go into Holiday.TXT; those the list
    // lacks can only be reported.
    const QString holiday = session.Paths()[DefinitionFile::Holiday];
    const THolidayListVerification::TAddition addition = verification.AddMissingDays(comparison);
    if (!addition.Problem.isEmpty()) {
        // Called for its output only: with --json the comparison still reaches standard output
        // before Fail writes the reason to the error stream and supplies the 2.
        Finish(2);
        return Fail(addition.ShippedFile
                        ? addition.Problem + QStringLiteral("--data か --holiday で書き込むファイルを指定して下さい。")
                        : addition.Problem);
    }
    QStringList notes = addition.Notes;
    // Stands when no day was added, since the first comparison then still describes the rules.
    int status = comparison.Agrees() ? 0 : 1;
    if (addition.File.AddedCount > 0) {
        QString problem;
        // The first comparison is out of date once days were added, so the status comes from a new
        // one. If the list's extra days were the only differences, 1 becomes 0; a day found only
        // in the rules keeps it at 1.
        const std::optional<THolidayListComparison> again = verification.CompareAgain(options.Names, problem);
        if (!again) {
            Finish(2);
            return Fail(problem);
        }
        const THolidayListComparison& after = *again;
        status = after.Agrees() ? 0 : 1;
        notes.append(THolidayListTexts::AfterAdding(after));
        if (options.Json) {
            QJsonObject written;
            written[QStringLiteral("holiday")] = holiday;
            written[QStringLiteral("backup")] = addition.File.BackupPath;
            written[QStringLiteral("added")] = addition.File.AddedCount;
            written[QStringLiteral("agree_after")] = after.Agrees();
            written[QStringLiteral("differences_after")] = static_cast<int>(after.Differences.size());
            json[QStringLiteral("written")] = written;
        }
    }
    // In text mode a note may hold several lines joined by CR LF; they are split so that each goes
    // through Print by itself.
    if (options.Json)
        json[QStringLiteral("notes")] = QJsonArray::fromStringList(notes);
    else
        for (const QString& note : notes)
            for (const QString& line : note.split(QStringLiteral("\r\n")))
                Print(line);
    return Finish(status);
}
