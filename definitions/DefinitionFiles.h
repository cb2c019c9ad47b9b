#pragma once

#include <QString>

#include <array>
#include <span>

// The five definition files. The enumerators are in the order of the settings
// file's File section, which is also the order of the options dialog's rows,
// of the command-line options and of the standard-file restore.
enum class DefinitionFile { Day, Specialday, Holiday, Syunbun, Syuubun };

// Everything that names one definition file, in one row per file.
struct DefinitionFileInfo {
    DefinitionFile File;
    const char16_t* FileName;    // the standard file name, e.g. u"Holiday.TXT"
    const char16_t* SettingsKey; // key in the settings file's File section
    const char16_t* Option;      // quorvane-count's option that names the file
    int MenuCommand;             // the window menu's edit command, 50-53; 0 for Day (not edited from the menu)
    const char16_t* MenuCaption; // that command's caption; empty for Day
    const char16_t* Caption;     // the options dialog's label of the row
    const char16_t* SelectTitle; // title of the options dialog's file dialog for the row
};

// The five rows, in the order of DefinitionFile.
std::span<const DefinitionFileInfo> DefinitionFiles();

// The four rule files in the order they are loaded (Day.TXT holds named dates,
// not rules).
inline constexpr std::array<DefinitionFile, 4> kRuleFilesInLoadOrder = {
    DefinitionFile::Holiday, DefinitionFile::Specialday, DefinitionFile::Syunbun, DefinitionFile::Syuubun};

// The rule file that menu command 50-53 edits; false for any other value.
bool RuleFileOfMenuCommand(int command, DefinitionFile& file);

// A path for each of the five files.
class TDefinitionPaths {
public:
    QString& operator[](DefinitionFile file) { return m_paths[static_cast<std::size_t>(file)]; }
    const QString& operator[](DefinitionFile file) const { return m_paths[static_cast<std::size_t>(file)]; }
    bool operator==(const TDefinitionPaths&) const = default;

private:
    std::array<QString, 5> m_paths;
};

// The five standard file names in folder.
TDefinitionPaths DefinitionPathsIn(const QString& folder);
