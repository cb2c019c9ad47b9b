#pragma once

#include <QStringList>

// Specialday.TXT as a list of cleaned lines and its three sections: the
// reference that the loader's straight reading of the sections
// (ReadSpecialdaySections) is compared with.
struct TSpecialdayLines {
    QStringList SpecialdayLines; // the whole file, headers included
    QStringList WeeklyRestLines; // [Holiday of Week]
    QStringList SpecialHolidayLines; // [Special Holiday]
    QStringList WorkingHolidayLines; // [Working Holiday]
};

// Refills the three section lists from SpecialdayLines. A line beginning with
// "[" names the section of the lines after it; lines before the first header
// or under an unknown header are dropped.
inline void SplitSpecialdaySections(TSpecialdayLines& lines)
{
    lines.WeeklyRestLines.clear();
    lines.SpecialHolidayLines.clear();
    lines.WorkingHolidayLines.clear();
    QStringList* current = nullptr;
    for (const QString& line : std::as_const(lines.SpecialdayLines)) {
        if (line.startsWith(u'[')) {
            if (line == QStringLiteral("[Holiday of Week]"))
                current = &lines.WeeklyRestLines;
            else if (line == QStringLiteral("[Special Holiday]"))
                current = &lines.SpecialHolidayLines;
            else if (line == QStringLiteral("[Working Holiday]"))
                current = &lines.WorkingHolidayLines;
            else
                current = nullptr;
        } else if (current) {
            current->append(line);
        }
    }
}
