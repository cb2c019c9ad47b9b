#pragma once

#include "CommandContext.h"
#include "CommandOptions.h"

// The commands of quorvane-count, one file each. Each returns the exit
// status: 0 answered, 1 a finding (is-rest: a working day; check: problems;
// batch: bad lines), 2 an error it has printed.
int RunCountCommand(TCommandContext& context, const TCommandOptions& options);
int RunListCommand(TCommandContext& context, const TCommandOptions& options);
int RunAfterCommand(TCommandContext& context, const TCommandOptions& options);
int RunIsRestCommand(TCommandContext& context, const TCommandOptions& options);
int RunDaysCommand(TCommandContext& context, const TCommandOptions& options);
int RunCheckCommand(TCommandContext& context, const TCommandOptions& options);
int RunBatchCommand(TCommandContext& context, const TCommandOptions& options);
int RunIcsCommand(TCommandContext& context, const TCommandOptions& options);
int RunImportIcsCommand(TCommandContext& context, const TCommandOptions& options);
int RunSummaryCommand(TCommandContext& context, const TCommandOptions& options);
int RunVerifyHolidaysCommand(TCommandContext& context, const TCommandOptions& options);
int RunCalendarCommand(TCommandContext& context, const TCommandOptions& options);
