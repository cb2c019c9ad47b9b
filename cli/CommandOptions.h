#pragma once

#include "DefinitionFiles.h"

#include <QString>
#include <QStringList>

// A command line of quorvane-count as read: the command, its arguments and
// every option given.
struct TCommandOptions {
    QString Command;
    QStringList Arguments;
    bool CountStartDay = false;
    bool IgnoreNational = false;
    bool Json = false;
    bool IncludeWeekly = false;
    bool WorkingDays = false;
    bool Era = false; // dates written in the era form (JSON: an "era" member beside the ISO dates)
    bool RestOnly = false; // days
    bool After = false; // batch: lines "DATE,N" answered as by after
    bool Names = false; // verify-holidays
    bool Write = false; // verify-holidays
    bool Help = false;
    bool Version = false;
    QStringList Given; // the command's own options as given, each once (file options are common to all)
    QString InputPath; // batch: empty for standard input
    // summary and calendar: the 年度 (Fiscal) from StartMonth, a working day's
    // Hours; summary: CSV output; calendar: the page's file, the workplace's
    // name (Title), the paper and its orientation, as given.
    bool Fiscal = false;
    bool Csv = false;
    bool Portrait = false;
    QString StartMonth;
    QString Hours;
    QString OutputPath;
    QString Title;
    QString Paper;
    QString DataFolder;
    TDefinitionPaths FileOverrides; // empty where no option names the file
};
