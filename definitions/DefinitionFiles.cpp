/*
 * Keeps one constant table with a row per definition file and answers from it which rule file a
 * menu command edits and which path each file has in a given folder.
 */
#include "DefinitionFiles.h"

#include <QDir>

namespace {

constexpr DefinitionFileInfo kFiles[] = {
    {DefinitionFile::Day, u"Day.TXT", u"Day", u"--day", 0, u"", u"日付：", u"Quorvane - 日付ファイルの選択"},
    {DefinitionFile::Specialday, u"Specialday.TXT", u"Specialday", u"--specialday", 50, u"特別日の編集...(&E)",
     u"特別日：", u"Quorvane - 特別日ファイルの選択"},
    {DefinitionFile::Holiday, u"Holiday.TXT", u"Holiday", u"--holiday", 51, u"祝日の編集...(&H)", u"祝日：",
     u"Quorvane - 祝日ファイルの選択"},
    {DefinitionFile::Syunbun, u"Syunbun.TXT", u"Syunbun", u"--syunbun", 52, u"春分の日の編集...(&N)", u"春分の日：",
     u"Quorvane - 春分の日ファイルの選択"},
    {DefinitionFile::Syuubun, u"Syuubun.TXT", u"Syuubun", u"--syuubun", 53, u"秋分の日の編集...(&U)", u"秋分の日：",
     u"Quorvane - 秋分の日ファイルの選択"},
};

} // namespace

std::span<const DefinitionFileInfo> DefinitionFiles()
{
    return kFiles;
}

bool RuleFileOfMenuCommand(int command, DefinitionFile& file)
{
    for (const DefinitionFileInfo& info : kFiles) {
        // Day's row has MenuCommand 0, so without the first test a command of 0 would match it and
        // yield Day.
        if (info.MenuCommand != 0 && info.MenuCommand == command) {
            file = info.File;
            return true;
        }
    }
    // Without a match, file keeps the value the caller gave it.
    return false;
}

TDefinitionPaths DefinitionPathsIn(const QString& folder)
{
    const QDir dir(folder);
    TDefinitionPaths paths;
    // filePath only joins folder and name, so a file that does not exist gets a path too.
    for (const DefinitionFileInfo& info : kFiles)
        paths[info.File] = dir.filePath(QString::fromUtf16(info.FileName));
    return paths;
}
