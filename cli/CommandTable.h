#pragma once

#include "CommandContext.h"
#include "CommandOptions.h"

#include <QChar>
#include <QString>

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

// quorvane-count's options and commands as data. The parsing (TCommandLine),
// each command's checks, --help (UsageText), and the tests that hold the
// manual pages and the bash completion to the same lists all read these
// tables; nothing else names an option.
//
// To add a command: write its Run function (one file, declared in Commands.h),
// add any new option to kOptions (CommandTable.cpp) with the member of
// TCommandOptions it sets, then add one TCommandInfo row to kCommands: name,
// argument words, the counts of arguments, the --help description and the
// options it takes with their --help text. Then add the command to the
// synopsis and OPTIONS of packaging/man/quorvane-count.1 and
// packaging/man/ja/quorvane-count.1 and to command_options in
// packaging/quorvane-count.bash; OptionTableTest fails until all three agree.

// One option. Long is "--name"; Short is the letter of "-x" or '\0'. A flag
// sets the bool member Flag; an option with a Value word ("FILE") stores its
// text in the QString member Text (a definition-file option stores it in
// TCommandOptions::FileOverrides instead).
struct TOptionInfo {
    QString Long;
    QChar Short;
    QString Value; // empty for a flag
    bool TCommandOptions::*Flag = nullptr;
    QString TCommandOptions::*Text = nullptr;
    std::optional<DefinitionFile> File; // a definition-file option (from DefinitionFiles())
    bool Common = false;                // taken by every command
    const char* Help = nullptr;         // --help's text of a common option; a command's own have theirs in TCommandInfo
};

// One of a command's options with its --help text (UTF-8; lines after the
// first are indented by UsageText).
struct TCommandOptionUse {
    std::string_view Long;
    const char* Help;
};

// Two options of one command that cannot be given together.
struct TOptionConflict {
    std::string_view First;
    std::string_view Second;
};

struct TCommandInfo {
    std::string_view Name;
    std::string_view Arguments; // as --help writes them: "FROM TO", "FROM_YEAR [TO_YEAR]"
    int MinArguments;
    int MaxArguments;
    int (*Run)(TCommandContext&, const TCommandOptions&);
    const char* Description; // --help's text (UTF-8, lines joined by '\n')
    std::initializer_list<TCommandOptionUse> Options;
    std::initializer_list<TOptionConflict> Conflicts = {};
};

// Every option: the commands' own, then those every command takes (--data,
// the five definition-file options, --help, --version), in --help's order.
std::span<const TOptionInfo> CommandOptionTable();
// The option spelled long ("--json") or by its letter ('q'), null for none.
const TOptionInfo* FindLongOption(QStringView name);
const TOptionInfo* FindShortOption(QChar letter);

// Every command, in --help's order.
std::span<const TCommandInfo> CommandTable();
const TCommandInfo* FindCommand(QStringView name);
// True when command takes the option (its own or a common one).
bool CommandTakes(const TCommandInfo& command, const TOptionInfo& option);
