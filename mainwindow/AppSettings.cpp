#include "AppSettings.h"

#include "CommaText.h"
#include "IniFile.h"

namespace {

const QString kForm = QStringLiteral("Form");
const QString kFrom = QStringLiteral("RGFrom");
const QString kTo = QStringLiteral("RGTo");
const QString kOption = QStringLiteral("Option");
const QString kFile = QStringLiteral("File");

TGroupSettings ReadGroup(const TIniFile& ini, const QString& section, const TGroupSettings& defaults)
{
    TGroupSettings g;
    g.Items = ListFromCommaText(
        ini.ReadString(section, QStringLiteral("Items"), CommaTextFromList(defaults.Items)));
    g.Index = ValidatedIndex(g.Items, ini.ReadInteger(section, QStringLiteral("Index"), defaults.Index));
    return g;
}

void WriteGroup(TIniFile& ini, const QString& section, const TGroupSettings& g)
{
    ini.EraseSection(section);
    ini.WriteInteger(section, QStringLiteral("Index"), g.Index);
    ini.WriteString(section, QStringLiteral("Items"), CommaTextFromList(g.Items));
}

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
    s.Top = ini.ReadInteger(kForm, QStringLiteral("Top"), defaults.Top);
    s.Left = ini.ReadInteger(kForm, QStringLiteral("Left"), defaults.Left);
    s.Width = std::max(MinimumWindowSide, ini.ReadInteger(kForm, QStringLiteral("Width"), defaults.Width));
    s.Height = std::max(MinimumWindowSide, ini.ReadInteger(kForm, QStringLiteral("Height"), defaults.Height));
    s.OptionsWidth = ini.ReadInteger(kForm, QStringLiteral("FOptWidth"), defaults.OptionsWidth);
    s.From = ReadGroup(ini, kFrom, defaults.From);
    s.To = ReadGroup(ini, kTo, defaults.To);
    s.CountDayFrom = ini.ReadBool(kOption, QStringLiteral("CountDayFrom"), defaults.CountDayFrom);
    s.IgnoreHoliday = ini.ReadBool(kOption, QStringLiteral("IgnoreHoliday"), defaults.IgnoreHoliday);
    s.ShowHint = ini.ReadBool(kOption, QStringLiteral("ShowHint"), defaults.ShowHint);
    s.ShowEra = ini.ReadBool(kOption, QStringLiteral("ShowEra"), defaults.ShowEra);
    s.Paths.Day = ini.ReadString(kFile, QStringLiteral("Day"), defaults.Paths.Day);
    s.Paths.Specialday = ini.ReadString(kFile, QStringLiteral("Specialday"), defaults.Paths.Specialday);
    s.Paths.Holiday = ini.ReadString(kFile, QStringLiteral("Holiday"), defaults.Paths.Holiday);
    s.Paths.Syunbun = ini.ReadString(kFile, QStringLiteral("Syunbun"), defaults.Paths.Syunbun);
    s.Paths.Syuubun = ini.ReadString(kFile, QStringLiteral("Syuubun"), defaults.Paths.Syuubun);
    return s;
}

void TAppSettings::Write(TIniFile& ini) const
{
    ini.EraseSection(kForm);
    ini.WriteInteger(kForm, QStringLiteral("Top"), Top);
    ini.WriteInteger(kForm, QStringLiteral("Left"), Left);
    ini.WriteInteger(kForm, QStringLiteral("Width"), Width);
    ini.WriteInteger(kForm, QStringLiteral("Height"), Height);
    ini.WriteInteger(kForm, QStringLiteral("FOptWidth"), OptionsWidth);
    WriteGroup(ini, kFrom, From);
    WriteGroup(ini, kTo, To);
    ini.EraseSection(kOption);
    ini.WriteBool(kOption, QStringLiteral("CountDayFrom"), CountDayFrom);
    ini.WriteBool(kOption, QStringLiteral("IgnoreHoliday"), IgnoreHoliday);
    ini.WriteBool(kOption, QStringLiteral("ShowHint"), ShowHint);
    ini.WriteBool(kOption, QStringLiteral("ShowEra"), ShowEra);
    ini.EraseSection(kFile);
    ini.WriteString(kFile, QStringLiteral("Day"), Paths.Day);
    ini.WriteString(kFile, QStringLiteral("Specialday"), Paths.Specialday);
    ini.WriteString(kFile, QStringLiteral("Holiday"), Paths.Holiday);
    ini.WriteString(kFile, QStringLiteral("Syunbun"), Paths.Syunbun);
    ini.WriteString(kFile, QStringLiteral("Syuubun"), Paths.Syuubun);
}
