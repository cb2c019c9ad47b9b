#pragma once

#include <QString>

class TCalendarModel;

// The file that shows the day-by-day listing of one year in the user's text
// viewer.
namespace YearListingFile {

// "Quorvane" + the year in four digits + ".txt"; year in [1601, 2999].
QString FileName(int year);

// Writes the listing of the year (computed first when needed) into the
// user's private folder under FileName(year), replacing an earlier listing
// atomically: UTF-8 without a byte-order mark, every line ended by CR LF, day
// lines joined by dateSeparator. A link found at that name is removed, never
// written through. Returns the file's path; throws TFileError (path and
// reason) when the folder or the file cannot be used, leaving no partial file.
// A heading, when given, is the file's first line (the year with its era
// years, "2027年（令和9年）").
// The message when the listing was written but no program could show it:
// the associated program (or, for a terminal program, a terminal emulator)
// could not be started.
// terminalProgram: the desktop's program for the file when it needs a
// terminal and none was found (the cause then named instead).
QString OpenFailedMessage(int year, const QString& path, const QString& terminalProgram = QString());

QString Write(TCalendarModel& model, int year, const QString& dateSeparator, const QString& heading = {});

} // namespace YearListingFile
