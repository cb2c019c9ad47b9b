#include "Commands.h"

#include "CommandContext.h"
#include "HolidayListCommand.h"
#include "Session.h"
#include "StderrDiagnostics.h"

int RunVerifyHolidaysCommand(TCommandContext& context, const TCommandOptions& options)
{
    THolidayListCommand command(context.Clock(), context.Out(), context.Err());
    if (!command.ReadList(options.Arguments[0]) || !context.LoadRules())
        return 2;
    // The reload after --write reads files whose problems were printed already.
    context.Diagnostics().Mute();
    return command.Run(context.Session(), {options.Names, options.Json, options.Write});
}
