// The settings file with the program's settings. The input is an INI file; it
// is read, the settings are taken from it and the keys they change are written
// into it as at exit, and the result is saved. Properties: every line that is
// not the value of a key the program owns survives (unknown sections, unknown
// keys, comments); reading the saved bytes as a start reads them and saving
// again gives the same bytes.

#include "AppSettings.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "TextFile.h"

#include <vector>

namespace {

QByteArray SaveAfterRun(const QStringList& lines, const TAppSettings& defaults)
{
    TIniFile atStart;
    atStart.Parse(lines);
    TIniFile ini = atStart;
    TAppSettings::Read(atStart, defaults).WriteChanges(ini, atStart, QStringLiteral("/data/Quorvane.INI"));
    return ini.ToBytes();
}

bool IsOwnedKey(const QString& section, const QString& line, const std::vector<TAppSettings::TText>& owned)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    const QStringView key = QStringView(line).left(eq).trimmed();
    for (const TAppSettings::TText& t : owned)
        if (t.Section.compare(section, Qt::CaseInsensitive) == 0 && t.Key.compare(key, Qt::CaseInsensitive) == 0)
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
    static const std::vector<TAppSettings::TText> owned = defaults.Texts(); // the sections and keys only
    const QStringList lines = SplitTextLines(TextOf(data, size));
    const QByteArray first = SaveAfterRun(lines, defaults);
    // Read back as the next start reads it: a leading U+FEFF must stay a
    // character, not turn into a byte-order mark.
    const QStringList saved = DecodeTextFile(first).Lines;

    // Section headers and every non-blank line other than an owned key's
    // value are still there.
    QString section;
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            inSection = true;
            FuzzCheck(saved.contains(u'[' + section + u']'));
        } else if (!trimmed.isEmpty() && !(inSection && IsOwnedKey(section, raw, owned))) {
            FuzzCheck(saved.contains(raw));
        }
    }

    FuzzCheck(SaveAfterRun(saved, defaults) == first);
    return 0;
}
