// The settings file with the program's settings. The input is an INI file; it
// is read, the settings are taken from it and written into it as at exit, and
// the result is saved. Properties: every section other than the program's five
// survives with its lines; reading the saved bytes and saving again gives the
// same bytes.

#include "AppSettings.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "TextFile.h"

namespace {

QByteArray SaveAfterRun(const QStringList& lines, const TAppSettings& defaults)
{
    TIniFile ini;
    ini.Parse(lines);
    TAppSettings::Read(ini, defaults).Write(ini);
    return ini.ToBytes();
}

bool IsProgramSection(const QString& name)
{
    for (const char* own : {"Form", "RGFrom", "RGTo", "Option", "File"})
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TAppSettings defaults = [] {
        TAppSettings s;
        s.Paths = DefinitionPathsIn(QStringLiteral("/data"));
        return s;
    }();
    const QStringList lines = SplitTextLines(TextOf(data, size));
    const QByteArray first = SaveAfterRun(lines, defaults);
    const QStringList saved = SplitTextLines(QString::fromUtf8(first));

    // Unknown sections: their header and their non-blank lines are still there.
    bool inUnknown = false;
    for (const QString& raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            inUnknown = !IsProgramSection(name);
            if (inUnknown)
                FuzzCheck(saved.contains(u'[' + name + u']'));
        } else if (inUnknown && !trimmed.isEmpty()) {
            FuzzCheck(saved.contains(raw));
        }
    }

    FuzzCheck(SaveAfterRun(saved, defaults) == first);
    return 0;
}
