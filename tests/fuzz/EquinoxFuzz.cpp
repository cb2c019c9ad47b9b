// The equinox day files. Properties: every stored day lies in 1..30; reading
// the same lines again gives the same days and messages; a line that gives no
// message on its own stores exactly its days, one per year from its start year.

#include "EquinoxFileReader.h"
#include "FuzzSupport.h"
#include "TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList lines = SplitTextLines(TextOf(data, size));
    TCountingDiagnostics boxes;
    TYearArray<std::uint8_t> days;
    days.Fill(21);
    ReadEquinoxFile(lines, days, boxes);
    for (int y = FirstYear; y <= LastYear; ++y)
        FuzzCheck(days[y] >= 1 && days[y] <= 30);

    TYearArray<std::uint8_t> again;
    again.Fill(21);
    TCountingDiagnostics againBoxes;
    ReadEquinoxFile(lines, again, againBoxes);
    FuzzCheck(againBoxes.Count == boxes.Count);
    for (int y = FirstYear; y <= LastYear; ++y)
        FuzzCheck(again[y] == days[y]);

    // Each line alone: without a message its days are stored one per year.
    for (const QString& line : std::as_const(lines)) {
        TYearArray<std::uint8_t> one;
        one.Fill(0xFF);
        TCountingDiagnostics oneBoxes;
        ReadEquinoxFile({line}, one, oneBoxes);
        if (oneBoxes.Count != 0)
            continue;
        const QStringList parts = line.simplified().split(u' ');
        FuzzCheck(parts.size() == 2);
        const int firstYear = parts[0].toInt();
        const QStringList dayTexts = parts[1].split(u',');
        for (qsizetype j = 0; j < dayTexts.size(); ++j)
            FuzzCheck(one[firstYear + static_cast<int>(j)] == dayTexts[j].toInt());
    }
    return 0;
}
