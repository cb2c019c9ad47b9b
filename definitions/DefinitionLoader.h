#pragma once

#include "CalendarModel.h"
#include "CleanLineRuns.h"
#include "DefinitionFiles.h"
#include "DiagnosticSink.h"
#include "LineOrder.h"
#include "NamePack.h"

#include <QCollator>
#include <QString>
#include <QStringList>

// The cleaned lines of the rule files, kept between loads. Neighbouring
// equal lines of a file are kept once (TCleanLineRuns): they make the same
// rule, so the lists say which rules there are, not how often a line was
// written.
struct TDefinitionLines {
    QStringList HolidayLines;
    // Specialday.TXT's [Holiday of Week] lines are not kept: the loader
    // parses them from their pack (ReadSpecialdaySections).
    QStringList SpecialHolidayLines; // [Special Holiday]
    QStringList WorkingHolidayLines; // [Working Holiday]
    QStringList SyunbunLines;
    QStringList SyuubunLines;
    // The names that trailing comments give the rule lines (RuleNames.h), of
    // the lines of HolidayLines and of SpecialHolidayLines, empty where a line
    // has none. They never change a count.
    TNamePack HolidayNames;
    TNamePack SpecialHolidayNames;
};

// Reloads every rule: resets the model, then reads Holiday.TXT,
// Specialday.TXT, Syunbun.TXT and Syuubun.TXT in this order and parses them,
// reporting each bad line to the sink with the path of its file. A file that
// cannot be read throws TFileError at that point: what was loaded before it
// stays loaded.
void LoadDefinitionFiles(TCalendarModel& model, TDefinitionLines& lines, const TDefinitionPaths& paths,
                         TDiagnosticSink& diagnostics, const QCollator& collator);
