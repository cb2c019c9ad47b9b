/*
 * Loads the rule files and the named dates, then turns the number of problems found into the exit
 * code: 0 for none, 1 for some, 2 when a file cannot be read. Quiet drops only the closing
 * summary.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "Session.h"
#include "StderrDiagnostics.h"

int RunCheckCommand(TCommandContext& context, const TCommandOptions& options)
{
    if (!context.LoadRules())
        return 2;
    QString dayFileProblem;
    const bool namedDatesRead = context.Session().NamedDatesOnDemand(dayFileProblem) != nullptr;
    context.Diagnostics().Flush();
    if (!namedDatesRead)
        return context.Fail(dayFileProblem);
    if (context.Diagnostics().Count() == 0) {
        if (!options.Quiet)
            context.Print(QStringLiteral("問題はありません。"));
        return 0;
    }
    if (!options.Quiet)
        context.Print(QStringLiteral("%1 件の問題があります。").arg(context.Diagnostics().Count()));
    return 1;
}
