/*
 * Reads settings from INI text and turns them back into it through one table, kKeys, where each
 * entry pairs a section and key with a member, wrapped in a type that selects its conversion. Read
 * and Texts both walk that table and visit the wrapped type, then take the definition paths from
 * DefinitionFiles. WriteChanges works on the result of Texts, so a key added to the table is read,
 * listed and saved without further code, as long as its kind already exists.
 */
#include "AppSettings.h"
#include "QuotedMessage.h"

#include "CommaText.h"
#include "IniFile.h"

#include <variant>

namespace {

// The kinds of value a key holds, each with the member it is read into.
struct TWindowSide { // an integer of at least MinimumWindowSide
    int TAppSettings::*Member;
};
// Read takes the number as it stands; the check waits until the group's items are known.
struct TGroupIndex { // the selected button of a group, validated against its items
    TGroupSettings TAppSettings::*Group;
};
struct TGroupItems { // the buttons of a group, as comma text
    TGroupSettings TAppSettings::*Group;
};
// A number outside 1..12 is replaced by the default, not moved to the nearest month.
struct TMonthNumber { // a month 1..12 of the year calendar's settings
    int TYearCalendarSettings::*Member;
};
struct TWorkMinutes { // minutes of the year calendar's settings, written H:MM (empty: not set)
    int TYearCalendarSettings::*Member;
};
struct TYearText { // a text of the year calendar's settings
    QString TYearCalendarSettings::*Member;
};
using TMember = std::variant<int TAppSettings::*, TWindowSide, bool TAppSettings::*, TGroupIndex, TGroupItems,
                             TMonthNumber, TWorkMinutes, TYearText>;

// Every key the program owns but the paths (DefinitionFileInfo::SettingsKey,
// section File, after these), in the order of a new file.
struct TSettingsKey {
    const char16_t* Section;
    const char16_t* Key;
    // The alternative held here, not the member's type, selects the rule: Top and Width are both
    // int, but only Width is wrapped in TWindowSide and so gets the lower limit.
    TMember Member;
};
const TSettingsKey kKeys[] = {
    {u"Form", u"Top", &TAppSettings::Top},
    {u"Form", u"Left", &TAppSettings::Left},
    {u"Form", u"Width", TWindowSide{&TAppSettings::Width}},
    {u"Form", u"Height", TWindowSide{&TAppSettings::Height}},
    {u"Form", u"FOptWidth", &TAppSettings::OptionsWidth},
    {u"RGFrom", u"Index", TGroupIndex{&TAppSettings::From}},
    {u"RGFrom", u"Items", TGroupItems{&TAppSettings::From}},
    {u"RGTo", u"Index", TGroupIndex{&TAppSettings::To}},
    {u"RGTo", u"Items", TGroupItems{&TAppSettings::To}},
    {u"Option", u"CountDayFrom", &TAppSettings::CountDayFrom},
    {u"Option", u"IgnoreHoliday", &TAppSettings::IgnoreHoliday},
    {u"Option", u"ShowHint", &TAppSettings::ShowHint},
    {u"Option", u"ShowEra", &TAppSettings::ShowEra},
    {u"YearCalendar", u"StartMonth", TMonthNumber{&TYearCalendarSettings::FiscalStartMonth}},
    {u"YearCalendar", u"WorkHours", TWorkMinutes{&TYearCalendarSettings::WorkdayMinutes}},
    {u"YearCalendar", u"Workplace", TYearText{&TYearCalendarSettings::WorkplaceName}},
};
const QString kFile = QStringLiteral("File");

// Joins several lambdas into one visitor. std::visit must be able to call it for every alternative
// of TMember, so a new kind without its lambda in Read or Texts does not compile.
template <class... F>
struct TOverloaded : F... {
    using F::operator()...;
};
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

} // namespace

// With three items, index 2 is kept, while 3 or -1 gives the position of "今日". The -1 for a list
// without that caption is what indexOf returns when it finds nothing.
int ValidatedIndex(const QStringList& items, int index)
{
    if (index >= 0 && index < items.size())
        return index;
    return static_cast<int>(items.indexOf(QStringLiteral("今日")));
}

TAppSettings TAppSettings::Read(const TIniFile& ini, const TAppSettings& defaults)
{
    TAppSettings s;
    for (const TSettingsKey& k : kKeys) {
        const QString section = QString::fromUtf16(k.Section);
        const QString key = QString::fromUtf16(k.Key);
        std::visit(TOverloaded{
                       [&](int TAppSettings::*m) { s.*m = ini.ReadInteger(section, key, defaults.*m); },
                       [&](TWindowSide v) {
                           // The limit applies to the default as well: a stored 200 and a missing
                           // key with default 0 both give 340.
                           s.*v.Member = std::max(MinimumWindowSide, ini.ReadInteger(section, key, defaults.*v.Member));
                       },
                       [&](bool TAppSettings::*m) { s.*m = ini.ReadBool(section, key, defaults.*m); },
                       [&](TGroupIndex v) { (s.*v.Group).Index = ini.ReadInteger(section, key, (defaults.*v.Group).Index); },
                       [&](TGroupItems v) {
                           (s.*v.Group).Items =
                               ListFromCommaText(ini.ReadString(section, key, CommaTextFromList((defaults.*v.Group).Items)));
                       },
                       [&](TMonthNumber v) {
                           const int month = ini.ReadInteger(section, key, defaults.Year.*v.Member);
                           s.Year.*v.Member = month >= 1 && month <= 12 ? month : defaults.Year.*v.Member;
                       },
                       [&](TWorkMinutes v) {
                           // The default goes in as text, so a missing key takes the same path
                           // through the parser as a stored one. Text that does not parse sets the
                           // default outright, whatever the parser left in the member.
                           const QString text = ini.ReadString(section, key, WorkdayHoursText(defaults.Year.*v.Member));
                           if (!ParseWorkdayHours(text, s.Year.*v.Member))
                               s.Year.*v.Member = defaults.Year.*v.Member;
                       },
                       [&](TYearText v) { s.Year.*v.Member = ini.ReadString(section, key, defaults.Year.*v.Member); },
                   },
                   k.Member);
    }
    // Must follow the loop over the keys: Index stands before Items in kKeys, so inside the loop
    // an index would be checked against the items s was constructed with, not those of the file.
    for (TGroupSettings* group : {&s.From, &s.To})
        group->Index = ValidatedIndex(group->Items, group->Index);
    for (const DefinitionFileInfo& file : DefinitionFiles())
        s.Paths[file.File] = ini.ReadString(kFile, QString::fromUtf16(file.SettingsKey), defaults.Paths[file.File]);
    return s;
}

std::vector<TAppSettings::TText> TAppSettings::Texts() const
{
    std::vector<TText> texts;
    for (const TSettingsKey& k : kKeys) {
        // Each lambda is the counterpart of the one in Read for the same kind. A change to how a
        // kind is written needs the matching change there, or the value will not come back at the
        // next start.
        const QString text = std::visit(
            TOverloaded{
                [this](int TAppSettings::*m) { return QString::number(this->*m); },
                [this](TWindowSide v) { return QString::number(this->*v.Member); },
                [this](bool TAppSettings::*m) { return this->*m ? QStringLiteral("1") : QStringLiteral("0"); },
                [this](TGroupIndex v) { return QString::number((this->*v.Group).Index); },
                [this](TGroupItems v) { return CommaTextFromList((this->*v.Group).Items); },
                [this](TMonthNumber v) { return QString::number(Year.*v.Member); },
                [this](TWorkMinutes v) { return WorkdayHoursText(Year.*v.Member); },
                [this](TYearText v) { return Year.*v.Member; },
            },
            k.Member);
        texts.push_back({QString::fromUtf16(k.Section), QString::fromUtf16(k.Key), text});
    }
    for (const DefinitionFileInfo& file : DefinitionFiles())
        texts.push_back({kFile, QString::fromUtf16(file.SettingsKey), Paths[file.File]});
    return texts;
}

QStringList TAppSettings::WriteChanges(TIniFile& ini, const TIniFile& atStart, const QString& path) const
{
    QStringList refused;
    for (const TText& t : Texts()) {
        // The comparison is with the file as read at start, not with ini. If Left was 100 then and
        // still is, a 300 typed into the file meanwhile stays; if the window moved to 250, 250
        // replaces it. A value that Read corrected also counts as changed: Width 200 became 340
        // and is written. HasValue is asked separately because a missing key would otherwise look
        // like an empty text, and an empty Workplace would not be added.
        if (atStart.HasValue(t.Section, t.Key) && atStart.ReadString(t.Section, t.Key, QString()) == t.Text)
            continue;
        // A refused value does not end the loop, so the keys after it are still written. The
        // three-argument arg fills all places in one pass, so a "%2" inside path is not taken for
        // a place marker.
        if (!ini.WriteString(t.Section, t.Key, t.Text))
            refused.append(QuotedMessage(
                QStringLiteral("設定ファイル \"%1\" の [%2] %3 の値").arg(path, t.Section, t.Key), t.Text,
                QStringLiteral("は改行を含むため保存できません。前の値のままにします。")));
    }
    return refused;
}
