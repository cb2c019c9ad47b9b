#include "HolidayListCommand.h"

#include "DiscardedDiagnostics.h"
#include "HolidayFileAppender.h"
#include "HolidayListComparison.h"
#include "HolidayListTexts.h"
#include "QDateSerial.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

void WriteLine(std::FILE* file, const QString& text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
}

// One message, one line: line breaks inside it become blanks.
QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (c.unicode() < 0x20 && c != u'\t')
            c = QChar(0x2400 + c.unicode());
    return text;
}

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
    return "";
}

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
        item[QStringLiteral("rule_line")] = d.RuleLine.isEmpty() ? QJsonValue() : d.RuleLine;
        differences.append(item);
    }
    o[QStringLiteral("differences")] = differences;
    QJsonObject counts;
    for (THolidayDifferenceKind kind : {THolidayDifferenceKind::NotInRules, THolidayDifferenceKind::NotInList,
                                        THolidayDifferenceKind::NameDiffers})
        counts[QString::fromLatin1(KindKey(kind))] = comparison.Count(kind);
    o[QStringLiteral("counts")] = counts;
    return o;
}

bool SameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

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
    for (const THolidayListProblem& problem : m_list->Problems())
        WriteLine(m_err, QDir::toNativeSeparators(listPath) + QStringLiteral(": ") + OneLine(problem.Text));
    if (m_list->IsEmpty()) {
        Fail(THolidayListTexts::NoDays(listPath));
        return false;
    }
    return true;
}

int THolidayListCommand::Run(const TDefinitionPaths& paths, const TCalendarModel& model,
                             const TDefinitionLines& lines, const TOptions& options,
                             const QString& shippedHolidayPath)
{
    const THolidayListComparison comparison = CompareHolidayList(*m_list, lines, model, options.Names);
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
    const auto Finish = [&](int status) {
        if (options.Json)
            Print(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        return std::max(status, listStatus);
    };
    if (!options.Write)
        return Finish(comparison.Agrees() ? 0 : 1);

    // --write: the days the rules lack go into Holiday.TXT; those the list
    // lacks can only be reported.
    QStringList notes;
    const std::vector<THolidayListDay> missing = comparison.MissingDays();
    THolidayFileAddition addition;
    if (missing.empty()) {
        notes.append(THolidayListTexts::NothingToAdd());
    } else {
        if (!shippedHolidayPath.isEmpty() && SameFile(paths[DefinitionFile::Holiday], shippedHolidayPath)) {
            Finish(2);
            return Fail(QStringLiteral("\"%1\" はプログラムに付いている標準のファイルのため、書き換えません。"
                                       "--data か --holiday で書き込むファイルを指定して下さい。")
                            .arg(QDir::toNativeSeparators(paths[DefinitionFile::Holiday])));
        }
        try {
            addition = THolidayFileAppender::Append(paths[DefinitionFile::Holiday], missing, m_listPath, m_clock.Today());
        } catch (const TFileError& e) {
            Finish(2);
            return Fail(e.Message());
        }
        notes.append(THolidayListTexts::Added(paths[DefinitionFile::Holiday], addition));
    }
    if (const int n = comparison.Count(THolidayDifferenceKind::NotInList))
        notes.append(THolidayListTexts::CannotRemove(n));

    // The rules as they are now, read again.
    int status = comparison.Agrees() ? 0 : 1;
    if (addition.AddedCount > 0) {
        auto reloaded = std::make_unique<TCalendarModel>();
        TDefinitionLines reloadedLines;
        TDiscardedDiagnostics unreported;
        try {
            LoadDefinitionFiles(*reloaded, reloadedLines, paths, unreported, DefinitionCollator());
        } catch (const TFileError& e) {
            Finish(2);
            return Fail(e.Message());
        }
        const THolidayListComparison after = CompareHolidayList(*m_list, reloadedLines, *reloaded, options.Names);
        status = after.Agrees() ? 0 : 1;
        notes.append(THolidayListTexts::AfterAdding(after));
        if (options.Json) {
            QJsonObject written;
            written[QStringLiteral("holiday")] = paths[DefinitionFile::Holiday];
            written[QStringLiteral("backup")] = addition.BackupPath;
            written[QStringLiteral("added")] = addition.AddedCount;
            written[QStringLiteral("agree_after")] = after.Agrees();
            written[QStringLiteral("differences_after")] = static_cast<int>(after.Differences.size());
            json[QStringLiteral("written")] = written;
        }
    }
    if (options.Json)
        json[QStringLiteral("notes")] = QJsonArray::fromStringList(notes);
    else
        for (const QString& note : notes)
            for (const QString& line : note.split(QStringLiteral("\r\n")))
                Print(line);
    return Finish(status);
}
