/*
 * Runs a calendar import from its menu action to the written lines. Run asks for a path, lets
 * TCalendarImport turn the file into a preview, has m_confirm show it, and passes the same preview
 * to Apply. Each stage can end the run, and Apply comes last, so cancelling earlier leaves nothing
 * to undo.
 */
#include "CalendarImportStep.h"

#include "CalendarImportDialog.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"

#include <QAction>
#include <QWidget>

namespace {

// The TConfirm used when the constructor gets none. The dialog lives on the stack and is modal
// through exec(), so the preview it was built from outlives it.
bool ShowDialog(const TCalendarImportPreview& preview, QWidget* window)
{
    TCalendarImportDialog dialog(preview, window);
    return dialog.exec() == QDialog::Accepted && !preview.IsEmpty();
}

} // namespace

// The import, file dialogs and messages are held as references and must outlive this object, which
// the window owns as its QObject parent. An empty confirm is replaced by ShowDialog, so m_confirm
// can always be called.
TCalendarImportStep::TCalendarImportStep(TCalendarImport& import, TFileDialogs& files, TMessageBoxes& messages,
                                         const QString& documentsFolder, QWidget* window, TConfirm confirm)
    : QObject(window)
    , m_import(import)
    , m_files(files)
    , m_messages(messages)
    , m_documentsFolder(documentsFolder)
    , m_window(window)
    , m_confirm(confirm ? std::move(confirm) : TConfirm(&ShowDialog))
    , m_action(new QAction(QStringLiteral("取り込み...(&I)"), window))
{
    m_action->setObjectName(QStringLiteral("importAction"));
    window->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &TCalendarImportStep::Run);
}

void TCalendarImportStep::Run()
{
    TOpenFileRequest request;
    request.Title = QStringLiteral("取り込むカレンダーファイル");
    request.Folder = m_documentsFolder;
    request.Filters = {{QStringLiteral("iCalendar ファイル"), QStringLiteral("*.ics *.ICS *.ical *.ifb")},
                       {QStringLiteral("すべてのファイル"), QStringLiteral("*")}};
    const std::optional<QString> path = m_files.OpenFileName(request);
    if (!path)
        return;
    TCalendarImportPreview preview;
    QString problem;
    if (!m_import.Preview(*path, preview, problem)) {
        m_messages.Error(problem);
        return;
    }
    // The confirmation runs first, so an empty preview is still shown with its notes. The second
    // test stops a supplied TConfirm that answers true for an empty preview from reaching Apply.
    if (!m_confirm(preview, m_window) || preview.IsEmpty())
        return;
    if (!m_import.Apply(preview, problem))
        m_messages.Error(problem);
}
