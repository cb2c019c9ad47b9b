// Written dates (WrittenDate): every line of the input is read as a date and
// as a year. Properties: a date lies in the supported range and reads back
// from its Western and its era form as the same day; a refusal always says
// why, and only a refusal does; a year lies in 1601..2999 and every failure
// to read one says why; a blank before a text never makes it a date.

#include "FuzzSupport.h"
#include "TextFile.h"
#include "WrittenDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = SplitTextLines(TextOf(data, size));
    for (const QString& line : lines) {
        const WrittenDate::TDateResult date = WrittenDate::Parse(line);
        switch (date.Status) {
        case WrittenDate::TStatus::Date: {
            FuzzCheck(date.Date >= FirstDate && date.Date <= LastDate);
            FuzzCheck(date.Reason.isEmpty());
            const TYmd ymd = YmdFromSerial(date.Date);
            const QString western = QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
            const WrittenDate::TDateResult again = WrittenDate::Parse(western);
            FuzzCheck(again.Status == WrittenDate::TStatus::Date && again.Date == date.Date);
            const QString era = WrittenDate::EraDateText(date.Date);
            FuzzCheck(era.isEmpty() == (ymd.Year < 1873));
            if (!era.isEmpty()) {
                const WrittenDate::TDateResult fromEra = WrittenDate::Parse(era);
                FuzzCheck(fromEra.Status == WrittenDate::TStatus::Date && fromEra.Date == date.Date);
            }
            break;
        }
        case WrittenDate::TStatus::Refused:
            FuzzCheck(!date.Reason.isEmpty());
            break;
        case WrittenDate::TStatus::NotWritten:
            FuzzCheck(date.Reason.isEmpty());
            break;
        }
        FuzzCheck(WrittenDate::Parse(QStringLiteral(" ") + line).Status != WrittenDate::TStatus::Date);

        const WrittenDate::TYearResult year = WrittenDate::ParseYear(line);
        if (year.Status == WrittenDate::TStatus::Date) {
            FuzzCheck(year.Year >= FirstYear && year.Year <= LastYear);
            FuzzCheck(!WrittenDate::YearHeading(year.Year).isEmpty());
        } else {
            FuzzCheck(!year.Reason.isEmpty());
        }
    }
    return 0;
}
