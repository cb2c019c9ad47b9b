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
struct TGroupIndex { // the selected button of a group, validated against its items
    TGroupSettings TAppSettings::*Group;
};
struct TGroupItems { // the buttons of a group, as comma text
    TGroupSettings TAppSettings::*Group;
};
using TMember = std::variant<int TAppSettings::*, TWindowSide, bool TAppSettings::*, TGroupIndex, TGroupItems>;

// Every key the program owns but the paths (DefinitionFileInfo::SettingsKey,
// section File, after these), in the order of a new file.
struct TSettingsKey {
    const char16_t* Section;
    const char16_t* Key;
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
};
const QString kFile = QStringLiteral("File");
const QString kYear = QStringLiteral("YearCalendar");

template <class... F>
struct TOverloaded : F... {
    using F::operator()...;
};
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

} // namespace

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
                           s.*v.Member = std::max(MinimumWindowSide, ini.ReadInteger(section, key, defaults.*v.Member));
                       },
                       [&](bool TAppSettings::*m) { s.*m = ini.ReadBool(section, key, defaults.*m); },
                       [&](TGroupIndex v) { (s.*v.Group).Index = ini.ReadInteger(section, key, (defaults.*v.Group).Index); },
                       [&](TGroupItems v) {
                           (s.*v.Group).Items =
                               ListFromCommaText(ini.ReadString(section, key, CommaTextFromList((defaults.*v.Group).Items)));
                       },
                   },
                   k.Member);
    }
    for (TGroupSettings* group : {&s.From, &s.To})
        group->Index = ValidatedIndex(group->Items, group->Index);
    for (const DefinitionFileInfo& file : DefinitionFiles())
        s.Paths[file.File] = ini.ReadString(kFile, QString::fromUtf16(file.SettingsKey), defaults.Paths[file.File]);
    const int startMonth = ini.ReadInteger(kYear, QStringLiteral("StartMonth"), defaults.Year.FiscalStartMonth);
    s.Year.FiscalStartMonth = startMonth >= 1 && startMonth <= 12 ? startMonth : defaults.Year.FiscalStartMonth;
    if (!ParseWorkdayHours(ini.ReadString(kYear, QStringLiteral("WorkHours"), WorkdayHoursText(defaults.Year.WorkdayMinutes)), s.Year.WorkdayMinutes))
        s.Year.WorkdayMinutes = defaults.Year.WorkdayMinutes;
    s.Year.WorkplaceName = ini.ReadString(kYear, QStringLiteral("Workplace"), defaults.Year.WorkplaceName);
    return s;
}

std::vector<TAppSettings::TText> TAppSettings::Texts() const
{
    std::vector<TText> texts;
    for (const TSettingsKey& k : kKeys) {
        const QString text = std::visit(
            TOverloaded{
                [this](int TAppSettings::*m) { return QString::number(this->*m); },
                [this](TWindowSide v) { return QString::number(this->*v.Member); },
                [this](bool TAppSettings::*m) { return this->*m ? QStringLiteral("1") : QStringLiteral("0"); },
                [this](TGroupIndex v) { return QString::number((this->*v.Group).Index); },
                [this](TGroupItems v) { return CommaTextFromList((this->*v.Group).Items); },
            },
            k.Member);
        texts.push_back({QString::fromUtf16(k.Section), QString::fromUtf16(k.Key), text});
    }
    for (const DefinitionFileInfo& file : DefinitionFiles())
        texts.push_back({kFile, QString::fromUtf16(file.SettingsKey), Paths[file.File]});
    texts.push_back({kYear, QStringLiteral("StartMonth"), QString::number(Year.FiscalStartMonth)});
    texts.push_back({kYear, QStringLiteral("WorkHours"), WorkdayHoursText(Year.WorkdayMinutes)});
    texts.push_back({kYear, QStringLiteral("Workplace"), Year.WorkplaceName});
    return texts;
}

QStringList TAppSettings::WriteChanges(TIniFile& ini, const TIniFile& atStart, const QString& path) const
{
    QStringList refused;
    for (const TText& t : Texts()) {
        if (atStart.HasValue(t.Section, t.Key) && atStart.ReadString(t.Section, t.Key, QString()) == t.Text)
            continue;
        if (!ini.WriteString(t.Section, t.Key, t.Text))
            refused.append(QuotedMessage(
                QStringLiteral("設定ファイル \"%1\" の [%2] %3 の値").arg(path, t.Section, t.Key), t.Text,
                QStringLiteral("は改行を含むため保存できません。前の値のままにします。")));
    }
    return refused;
}
