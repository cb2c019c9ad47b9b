#include "AppSettings.h"
#include "QuotedMessage.h"

#include "CommaText.h"
#include "IniFile.h"

namespace {

const QString kForm = QStringLiteral("Form");
const QString kFrom = QStringLiteral("RGFrom");
const QString kTo = QStringLiteral("RGTo");
const QString kOption = QStringLiteral("Option");
const QString kFile = QStringLiteral("File");
const QString kYear = QStringLiteral("YearCalendar");

TGroupSettings ReadGroup(const TIniFile& ini, const QString& section, const TGroupSettings& defaults)
{
    TGroupSettings g;
    g.Items = ListFromCommaText(
        ini.ReadString(section, QStringLiteral("Items"), CommaTextFromList(defaults.Items)));
    g.Index = ValidatedIndex(g.Items, ini.ReadInteger(section, QStringLiteral("Index"), defaults.Index));
    return g;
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
    const auto number = [](int value) { return QString::number(value); };
    const auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    std::vector<TText> texts{{kForm, QStringLiteral("Top"), number(Top)},
            {kForm, QStringLiteral("Left"), number(Left)},
            {kForm, QStringLiteral("Width"), number(Width)},
            {kForm, QStringLiteral("Height"), number(Height)},
            {kForm, QStringLiteral("FOptWidth"), number(OptionsWidth)},
            {kFrom, QStringLiteral("Index"), number(From.Index)},
            {kFrom, QStringLiteral("Items"), CommaTextFromList(From.Items)},
            {kTo, QStringLiteral("Index"), number(To.Index)},
            {kTo, QStringLiteral("Items"), CommaTextFromList(To.Items)},
            {kOption, QStringLiteral("CountDayFrom"), flag(CountDayFrom)},
            {kOption, QStringLiteral("IgnoreHoliday"), flag(IgnoreHoliday)},
            {kOption, QStringLiteral("ShowHint"), flag(ShowHint)},
            {kOption, QStringLiteral("ShowEra"), flag(ShowEra)}};
    for (const DefinitionFileInfo& file : DefinitionFiles())
        texts.push_back({kFile, QString::fromUtf16(file.SettingsKey), Paths[file.File]});
    texts.push_back({kYear, QStringLiteral("StartMonth"), number(Year.FiscalStartMonth)});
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
