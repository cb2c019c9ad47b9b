/*
 * Leads one check from picking a list file to the dialog of differences. Run reads the list and
 * compares it; Add and Refresh are reached from the dialog's signals while Run still waits in
 * exec, and they work on the list that Run stored. Reading and comparing go through RunApart,
 * during which the window goes on, so m_comparing and the disabled dialog keep a second step from
 * starting. A cancelled step unwinds through false returns and closes the dialog if it is open.
 */
#include "HolidayListCheck.h"

#include "AppFolders.h"
#include "FileDialogs.h"
#include "HolidayListComparison.h"
#include "HolidayListDialog.h"
#include "HolidayListTexts.h"
#include "HolidayListVerification.h"
#include "MessageBoxes.h"
#include "Session.h"
#include "TextFile.h"
#include "WorkInProgress.h"

#include <QFileInfo>
#include <QWidget>

THolidayListCheck::THolidayListCheck(TSession& session, TFileDialogs& fileDialogs, TMessageBoxes& messages,
                                     QWidget* parent)
    : QObject(parent)
    , m_session(session)
    , m_fileDialogs(fileDialogs)
    , m_messages(messages)
    , m_dialog(std::make_unique<THolidayListDialog>(parent))
{
    connect(m_dialog.get(), &THolidayListDialog::AddRequested, this, &THolidayListCheck::Add);
    connect(m_dialog.get(), &THolidayListDialog::CompareNamesChanged, this, &THolidayListCheck::Refresh);
}

// Defined here, where THolidayListDialog is complete: the header forward-declares it, and
// unique_ptr needs the full type to delete it.
THolidayListCheck::~THolidayListCheck() = default;

void THolidayListCheck::Run()
{
    if (m_dialog->isVisible() || m_comparing)
        return; // a check is under way
    TOpenFileRequest request;
    request.Title = THolidayListTexts::FileDialogTitle();
    // The first list is looked for where downloads land, later ones where the last one was.
    request.Folder = m_folder.isEmpty() ? AppFolders::DownloadFolder() : m_folder;
    request.Filters = {{THolidayListTexts::CsvFilterCaption(), QStringLiteral("*.csv")},
                       {THolidayListTexts::AllFilesFilterCaption(), QStringLiteral("*")}};
    const std::optional<QString> picked = m_fileDialogs.OpenFileName(request);
    if (!picked)
        return;
    // Remembered before the file is read, so a list that turns out unreadable still sets where the
    // next search starts.
    m_folder = QFileInfo(*picked).absolutePath();
    m_listPath = *picked;
    // Read apart too: a list of a million rows takes a second.
    std::optional<THolidayList> list;
    QString problem;
    const QString path = m_listPath;
    if (!RunApart(QStringLiteral("祝日一覧を読んでいます…"), [&list, &problem, &path](const std::atomic<bool>&) {
            // The exception becomes a text here and is shown after RunApart has returned: it must
            // not leave the thread's function, and message boxes belong to the GUI thread.
            try {
                list = THolidayList::Read(path);
            } catch (const TFileError& e) {
                problem = e.Message();
            }
        }))
        return;
    if (!list) {
        m_messages.Error(problem);
        return;
    }
    m_list = std::move(list);
    if (m_list->IsEmpty()) {
        m_messages.Error(THolidayListTexts::NoDays(m_listPath));
        return;
    }
    // Skipped lines do not stop the check; the days that could be read are compared.
    if (!m_list->Problems().empty())
        m_messages.Warning(THolidayListTexts::SkippedLines(m_list->Problems()));
    THolidayListComparison comparison;
    if (!Compare(comparison))
        return;
    if (comparison.Agrees()) {
        m_messages.Show(TMessageKind::Information, THolidayListTexts::Summary(comparison));
        return;
    }
    m_dialog->ShowComparison(comparison);
    m_dialog->exec();
}

bool THolidayListCheck::Compare(THolidayListComparison& comparison)
{
    if (!m_session.RulesProblem().isEmpty()) {
        m_messages.Error(m_session.RulesProblem());
        return false;
    }
    // The rules as they are now, copied: the session may reload meanwhile
    // (its file watch), and its model is never shared with another thread.
    const auto compare =
        THolidayListVerification(m_session, *m_list, m_listPath).CompareApart(m_dialog->CompareNames());
    return RunApart(QStringLiteral("祝日一覧と規則を照合しています…"),
                    [&comparison, &compare](const std::atomic<bool>& cancelled) { comparison = compare(cancelled); });
}

bool THolidayListCheck::RunApart(const QString& label,
                                 const std::function<void(const std::atomic<bool>& cancelled)>& work)
{
    // Before the dialog opens, the progress belongs over the window; during Add or Refresh it
    // belongs over the dialog.
    QWidget* over = m_dialog->isVisible() ? m_dialog.get() : qobject_cast<QWidget*>(parent());
    m_comparing = true;
    m_dialog->setEnabled(false); // no second step while this one runs
    const bool done = TWorkInProgress(over, label).Run(work);
    m_dialog->setEnabled(true);
    m_comparing = false;
    // Rejecting ends exec in Run, so the check is over once Add or Refresh gets false back.
    if (!done && m_dialog->isVisible())
        m_dialog->reject(); // what it shows may no longer hold
    return done;
}

void THolidayListCheck::Refresh()
{
    if (m_comparing)
        return;
    THolidayListComparison comparison;
    if (Compare(comparison))
        m_dialog->ShowComparison(comparison);
}

void THolidayListCheck::Add()
{
    if (m_comparing)
        return;
    // Compared anew instead of reusing the rows shown: the session may have reloaded its rules
    // since, and the days to add follow from what is missing now.
    THolidayListComparison comparison;
    if (!Compare(comparison))
        return;
    THolidayListVerification verification(m_session, *m_list, m_listPath);
    const THolidayListVerification::TAddition addition = verification.AddMissingDays(comparison);
    if (!addition.Problem.isEmpty()) {
        m_messages.Error(addition.ShippedFile
                             ? addition.Problem + QStringLiteral("オプションで書き込むファイルを指定して下さい。")
                             : addition.Problem);
        return;
    }
    m_messages.Show(TMessageKind::Information, addition.Notes.join(QStringLiteral("\r\n")));
    if (addition.File.AddedCount == 0) {
        Refresh();
        return;
    }
    QString problem;
    // The reload comes before the next Compare, which reads the session's rules; without it the
    // days just added would still be listed as missing.
    if (!verification.ReloadRules(problem)) {
        m_messages.Error(problem); // written, but the rules cannot be read now
        return;
    }
    THolidayListComparison again;
    if (Compare(again))
        m_dialog->ShowComparison(again);
}
