// The iCalendar reader. Properties: it answers every input without crashing,
// with either an error (and no events) or events whose days lie in the
// calendar's range with First <= Last; no summary or category holds a line
// break or another control character (they become rule-line names); reading
// the same bytes again gives the same answer.

#include "FuzzSupport.h"
#include "ICalendarReader.h"

namespace {

bool IsOneLine(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TICalendarContent content;
    QString error;
    const bool read = ReadICalendar(bytes, content, error);
    FuzzCheck(read == error.isEmpty());
    if (read) {
        FuzzCheck(content.Events.size() <= static_cast<std::size_t>(MaxICalendarOccurrences));
        for (const TICalendarEvent& e : content.Events) {
            FuzzCheck(e.First >= FirstDate && e.Last <= LastDate && e.First <= e.Last);
            FuzzCheck(IsOneLine(e.Summary));
            for (const QString& category : e.Categories)
                FuzzCheck(IsOneLine(category));
        }
    }
    TICalendarContent again;
    QString againError;
    FuzzCheck(ReadICalendar(bytes, again, againError) == read);
    FuzzCheck(againError == error);
    FuzzCheck(again.Events.size() == content.Events.size());
    FuzzCheck(again.Notes == content.Notes);
    return 0;
}
