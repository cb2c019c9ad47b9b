#include "Commands.h"

#include "BatchOutput.h"
#include "CommandContext.h"
#include "CommandText.h"
#include "DayKinds.h"
#include "Session.h"
#include "WeekdayNames.h"
#include "WrittenDate.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// A CSV cell: quoted when it holds a separator, a quote or a line break;
// a leading =, +, - or @ is made inert for spreadsheets.
std::string CsvCell(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        text.prepend(u'\'');
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text.toUtf8().toStdString();
}

// A JSON string as QJsonDocument writes it, quotes included.
std::string JsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact); // ["..."]
    return std::string(array.constData() + 1, static_cast<std::size_t>(array.size()) - 2);
}

// The bytes of a kind or a name in both forms, made once per distinct text.
struct TCell {
    std::string Csv;
    std::string Json;
};

TCell CellOf(const QString& text)
{
    return {CsvCell(text), JsonString(text)};
}

} // namespace

int RunDaysCommand(TCommandContext& context, const TCommandOptions& options)
{
    TDate from{}, to{};
    QString fromName, toName;
    if (!context.ResolvePeriod(options.Arguments, from, to, fromName, toName))
        return 2;
    if (to < from)
        std::swap(from, to);
    // Written as batch writes: a line at a time into blocks of a mebibyte,
    // the texts of kinds and names made once, so that the whole range takes
    // the memory of one block however long it is.
    TBatchOutput output(context.Out());
    if (!options.Json && !options.NoHeader)
        output.Append("date,weekday,rest,kind,name\n");
    std::array<std::string, 7> weekdays; // CSV and JSON alike: "Sun" .. "Sat"
    for (std::size_t w = 0; w < 7; ++w)
        weekdays[w] = WeekdayNames()[static_cast<qsizetype>(w)].toStdString();
    std::array<TCell, 7> kinds; // TRestDayKind 0..5, then 平日
    for (std::size_t k = 0; k < 6; ++k)
        kinds[k] = CellOf(DayKindText(static_cast<TRestDayKind>(k)));
    kinds[6] = CellOf(DayKindText(std::nullopt));
    std::array<std::string, 7> kindCodes; // the same order: the JSON strings of kind_code
    for (std::size_t k = 0; k < 6; ++k)
        kindCodes[k] = JsonString(DayKindCode(static_cast<TRestDayKind>(k)));
    kindCodes[6] = JsonString(DayKindCode(std::nullopt));
    // Names by the address of their characters: each distinct name's
    // characters lie at one place for the whole run.
    std::unordered_map<const QChar*, TCell> names;
    const TCell noName{CsvCell(QString()), "null"};
    const bool json = options.Json;
    const bool era = options.Era;
    VisitDayKinds(context.Session().Model(), context.Session().Lines(), from, to, [&](const TDayKindView& day) {
        if (options.RestOnly && !day.Rest)
            return;
        const TCell* name = &noName;
        if (!day.Name.isEmpty()) {
            auto [it, isNew] = names.try_emplace(day.Name.data());
            if (isNew)
                it->second = CellOf(day.Name.toString());
            name = &it->second;
        }
        const std::size_t kindIndex = day.Kind ? static_cast<std::size_t>(*day.Kind) : 6;
        const TCell& kind = kinds[kindIndex];
        const std::string& weekday = weekdays[static_cast<std::size_t>(WeekdayNumber(WeekdayOf(day.Date)) - 1)];
        const TYmd ymd = YmdFromSerial(day.Date);
        // Straight into the block while the reserved room lasts; a long name goes by Append.
        char* p = output.Reserve(TBatchOutput::Slack);
        char* limit = p + TBatchOutput::Slack;
        const auto append = [&](std::string_view text) {
            if (text.size() > static_cast<std::size_t>(limit - p)) {
                output.Commit(p);
                output.Append(text);
                p = output.Reserve(TBatchOutput::Slack);
                limit = p + TBatchOutput::Slack;
                return;
            }
            std::memcpy(p, text.data(), text.size());
            p += text.size();
        };
        // The date and era texts of a line: at most WrittenDate::MaxEraDateBytes.
        char date[WrittenDate::MaxEraDateBytes];
        char* const isoEnd = TBatchOutput::PutIsoDate(date, ymd);
        if (json) {
            // QJsonDocument's order: the keys sorted.
            append("{\"date\":\"");
            append(std::string_view(date, static_cast<std::size_t>(isoEnd - date)));
            append("\",");
            if (era) {
                char eraText[WrittenDate::MaxEraDateBytes];
                const char* const eraEnd = WrittenDate::PutEraDate(eraText, day.Date, ymd);
                if (eraEnd == eraText) {
                    append("\"era\":null,");
                } else {
                    append("\"era\":\"");
                    append(std::string_view(eraText, static_cast<std::size_t>(eraEnd - eraText)));
                    append("\",");
                }
            }
            append("\"kind\":");
            append(kind.Json);
            append(",\"kind_code\":");
            append(kindCodes[kindIndex]);
            append(",\"name\":");
            append(name->Json);
            append(day.Rest ? ",\"rest\":true,\"weekday\":\"" : ",\"rest\":false,\"weekday\":\"");
            append(weekday);
            append("\"}\n");
        } else {
            // With --era the era form; a date before 1873 keeps the ISO form.
            const char* end = isoEnd;
            if (era) {
                char* const eraEnd = WrittenDate::PutEraDate(date, day.Date, ymd);
                end = eraEnd == date ? TBatchOutput::PutIsoDate(date, ymd) : eraEnd;
            }
            append(std::string_view(date, static_cast<std::size_t>(end - date)));
            append(",");
            append(weekday);
            append(day.Rest ? ",1," : ",0,");
            append(kind.Csv);
            append(",");
            append(name->Csv);
            append("\n");
        }
        output.Commit(p);
        output.FlushIfFull();
    });
    output.Flush();
    return 0; // a failed write is found by Run
}
