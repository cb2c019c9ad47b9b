/*
 * Compares the loaded holiday rules with a list given as an argument; the work itself is done by
 * THolidayListCommand.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "AppFolders.h"
#include "DefinitionFiles.h"
#include "HolidayListCommand.h"
#include "Session.h"

int RunVerifyHolidaysCommand(TCommandContext& context, const TCommandOptions& options)
{
    THolidayListCommand command(context.Clock(), context.Out(), context.Err());
    // The list is read first, so an unreadable one ends the command before the rules are loaded.
    if (!command.ReadList(options.Arguments[0]) || !context.LoadRules())
        return 2;
    // Without a standard files folder an empty path is passed on.
    const QString shippedFolder = AppFolders::StandardFilesFolder();
    return command.Run(context.Session().Paths(), context.Session().Model(), context.Session().Lines(), {options.Names, options.Json, options.Write},
                       shippedFolder.isEmpty() ? QString() : DefinitionPathsIn(shippedFolder)[DefinitionFile::Holiday]);
}
