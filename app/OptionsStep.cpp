#include "OptionsStep.h"

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "NamedDates.h"
#include "OptionsDialog.h"
#include "Program.h"
#include "Session.h"

void RunOptionsStep(TProgram& program, TOptionsDialog& dialog)
{
    TSession& session = program.Session();
    TMainWindow& form = program.Window();
    TOptionsDialogInput input;
    input.OuterWidth = program.OptionsWidth();
    input.CurrentPaths = session.Paths();
    input.StandardPaths = program.StandardPaths();
    input.DataFolder = session.Folders().DataFolder;
    input.ProgramFolder = session.Folders().StandardFilesFolder;
    input.ShowEra = form.IsEraShown();
    dialog.Prepare(input);
    // The list before the dialog: buttons of renamed dates follow their dates.
    const QStringList oldList = session.NamedDates().NamedDateList;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Kept also when the new named-date file cannot be read.
    program.SetOptionsWidth(dialog.OuterWidth());
    if (confirmed) {
        form.SetEraShown(dialog.ShowEra()); // also when the new named-date file cannot be read
        ApplyOptionsPaths(program, dialog.Paths(), oldList);
    }
}

bool ApplyOptionsPaths(TProgram& program, const TDefinitionPaths& paths, const QStringList& oldNamedDateList)
{
    TSession& session = program.Session();
    QString problem;
    if (!session.ReplaceNamedDatesFrom(paths[DefinitionFile::Day], problem)) {
        // The named dates, the buttons, the other paths and the rules stay as they were.
        program.Messages().Error(problem);
        return false;
    }
    program.Window().FitNamedDateButtons(oldNamedDateList);
    session.SetPaths(paths);
    session.RequestReload(); // the watch follows the new files
    return true;
}
