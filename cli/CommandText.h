#pragma once

#include "DaySerial.h"

#include <QJsonValue>
#include <QString>

#include <cstdio>

// How quorvane-count writes its lines and dates.

// Writes the text and a line break, every byte of it (a NUL included).
void WriteLine(std::FILE* file, const QString& text);
// One message, one line: each CR LF inside it becomes a blank, and any other
// control character but the tab (a NUL, a lone line break quoted from a
// file) is shown by its picture (U+2400 + code).
QString OneLine(QString text);
// yyyy/m/d
QString DateText(TDate date);
// yyyy-mm-dd
QString IsoDateText(TDate date);
// A date as the text output writes it: yyyy/m/d, or with --era the era form
// (dates before 1873 keep yyyy/m/d).
QString ShownDateText(TDate date, bool era);
// The era text of a date for JSON output; null before 1873.
QJsonValue EraJsonValue(TDate date);
