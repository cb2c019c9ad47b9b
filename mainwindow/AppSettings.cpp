/*
 * Carries the window placement, the two button groups, the options and the definition file paths
 * between the INI file and TAppSettings. Read takes a caller's defaults for keys that are absent
 * and corrects window sizes and selected indices on the way in; Write stores the values as they
 * stand. Both sides spell the key names out separately, so a key renamed in one must be renamed in
 * the other.
 */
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
    // The default list goes through comma text as well, so stored and default items take the same
    // parsing path.
    g.Items = ListFromCommaText(
        ini.ReadString(section, QStringLiteral("Items"), CommaTextFromList(defaults.Items)));
    // The index is checked against the items just read, not the default ones, so the list has to
    // be read first.
    g.Index = ValidatedIndex(g.Items, ini.ReadInteger(section, QStringLiteral("Index"), defaults.Index));
    return g;
}

void WriteGroup(TIniFile& ini, const QString& section, const TGroupSettings& g)
{
    // Emptying the section first leaves only the keys written below in it.
    ini.EraseSection(section);
    ini.WriteInteger(section, QStringLiteral("Index"), g.Index);
    ini.WriteString(section, QStringLiteral("Items"), CommaTextFromList(g.Items));
}

} // namespace

int ValidatedIndex(const QStringList& items, int index)
{
    if (index >= 0 && index < items.size())
        return index;
    // An index outside the list falls back to the item 今日; without such an item indexOf gives -1,
    // no selection. With three items, index 3 is already outside.
    return static_cast<int>(items.indexOf(QStringLiteral("今日")));
}

TAppSettings TAppSettings::Read(const TIniFile& ini, const TAppSettings& defaults)
{
    TAppSettings s;
    s.Top = ini.ReadInteger(kForm, QStringLiteral("Top"), defaults.Top);
    s.Left = ini.ReadInteger(kForm, QStringLiteral("Left"), defaults.Left);
    // The lower bound applies to the default too; position values are taken unchanged.
    s.Width = std::max(MinimumWindowSide, ini.ReadInteger(kForm, QStringLiteral("Width"), defaults.Width));
    s.Height = std::max(MinimumWindowSide, ini.ReadInteger(kForm, QStringLiteral("Height"), defaults.Height));
    s.OptionsWidth = ini.ReadInteger(kForm, QStringLiteral("FOptWidth"), defaults.OptionsWidth);
    s.From = ReadGroup(ini, kFrom, defaults.From);
    s.To = ReadGroup(ini, kTo, defaults.To);
    s.CountDayFrom = ini.ReadBool(kOption, QStringLiteral("CountDayFrom"), defaults.CountDayFrom);
    s.IgnoreHoliday = ini.ReadBool(kOption, QStringLiteral("IgnoreHoliday"), defaults.IgnoreHoliday);
    s.ShowHint = ini.ReadBool(kOption, QStringLiteral("ShowHint"), defaults.ShowHint);
    // The file table supplies both the key and the slot in Paths, so Read and Write cover the same
    // files.
    for (const DefinitionFileInfo& file : DefinitionFiles())
        s.Paths[file.File] = ini.ReadString(kFile, QString::fromUtf16(file.SettingsKey), defaults.Paths[file.File]);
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
    ini.EraseSection(kFile);
    for (const DefinitionFileInfo& file : DefinitionFiles())
        ini.WriteString(kFile, QString::fromUtf16(file.SettingsKey), Paths[file.File]);
}
