#pragma once

#include "DefinitionLoader.h"
#include "YearCalendarSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile;

// The buttons of one named-date group and its selected position (-1: none).
struct TGroupSettings {
    QStringList Items;
    int Index = 0;
};

// What Quorvane.INI carries from one run to the next.
struct TAppSettings {
    // Outer position and size of the main window, screen pixels.
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int OptionsWidth = 500; // outer width of the options dialog
    TGroupSettings From{{QStringLiteral("今日"), QStringLiteral("誕生日"), QStringLiteral("今年の元旦")}, 0};
    TGroupSettings To{{QStringLiteral("今日"), QStringLiteral("次の誕生日"), QStringLiteral("来年の元旦")}, 0};
    bool CountDayFrom = false;
    bool IgnoreHoliday = false;
    bool ShowHint = true;
    bool ShowEra = false; // "和暦で表示"; a file written before the option had no key: off
    TDefinitionPaths Paths; // the current paths of the five files
    TYearCalendarSettings Year; // section YearCalendar

    // Every key that is missing or not an integer where one is expected keeps
    // the value of defaults.
    static TAppSettings Read(const TIniFile& ini, const TAppSettings& defaults);

    // One value as Quorvane.INI holds it.
    struct TText {
        QString Section;
        QString Key;
        QString Text;
    };
    // Every key the program owns with the text it is written as, in the order
    // of a new file: sections Form, RGFrom, RGTo, Option, YearCalendar, File.
    std::vector<TText> Texts() const;

    // Writes the keys the program owns and changed into ini, the file as it is
    // on disk now: a key is written when its text differs from the one in
    // atStart, the file as it was read at start (or atStart lacks it). Every
    // other key, section and comment of ini stays as it is, so that what the
    // user edited by hand meanwhile survives; a missing section is added at
    // the end. A value with a line break is not written (the key keeps its
    // text in ini): the result holds one message for each such value, naming
    // path, the key and the value.
    QStringList WriteChanges(TIniFile& ini, const TIniFile& atStart, const QString& path) const;
};

// The stored selection if it names a button, else the button captioned
// exactly "今日", else -1 (no selection).
int ValidatedIndex(const QStringList& items, int index);

// The smallest outer size of the main window.
inline constexpr int MinimumWindowSide = 340;
