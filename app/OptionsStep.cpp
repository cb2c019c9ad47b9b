#include "OptionsStep.h"

#include "MainWindow.h"
#include "OptionsDialog.h"
#include "NamedDates.h"
#include "Session.h"

void RunOptionsStep(TMainWindow& form, TOptionsDialog& dialog)
{
    const TAppContext& context = form.Context();
    TOptionsDialogInput input;
    input.OuterWidth = context.OptionsWidth;
    input.CurrentPaths = form.Session().Paths();
    input.StandardPaths = context.StandardPaths;
    input.DataFolder = context.DataFolder;
    input.ProgramFolder = context.ProgramFolder;
    input.ShowEra = form.IsEraShown();
    dialog.Prepare(input);
    // The list before the dialog: buttons of renamed dates follow their dates.
    const QStringList oldList = form.NamedDates().NamedDateList;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Kept also when the new named-date file cannot be read.
    form.SetOptionsWidth(dialog.OuterWidth());
    if (confirmed) {
        form.SetEraShown(dialog.ShowEra()); // also when the new named-date file cannot be read
        form.ApplyDefinitionPaths(dialog.Paths(), oldList);
    }
}
