#include "HolidayListCheck.h"

#include "FileDialogs.h"
#include "HolidayListComparison.h"
#include "HolidayListDialog.h"
#include "HolidayListTexts.h"
#include "HolidayListVerification.h"
#include "MessageBoxes.h"
#include "Session.h"
#include "TextFile.h"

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

THolidayListCheck::~THolidayListCheck() = default;

void THolidayListCheck::Run()
{
    if (m_dialog->isVisible())
        return; // a check is under way
    TOpenFileRequest request;
    request.Title = THolidayListTexts::FileDialogTitle();
    request.Folder = m_folder;
    request.Filters = {{THolidayListTexts::CsvFilterCaption(), QStringLiteral("*.csv")},
                       {THolidayListTexts::AllFilesFilterCaption(), QStringLiteral("*")}};
    const std::optional<QString> picked = m_fileDialogs.OpenFileName(request);
    if (!picked)
        return;
    m_folder = QFileInfo(*picked).absolutePath();
    m_listPath = *picked;
    try {
        m_list = THolidayList::Read(m_listPath);
    } catch (const TFileError& e) {
        m_messages.Error(e.Message());
        return;
    }
    if (m_list->IsEmpty()) {
        m_messages.Error(THolidayListTexts::NoDays(m_listPath));
        return;
    }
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
    comparison = THolidayListVerification(m_session, *m_list, m_listPath).Compare(m_dialog->CompareNames());
    return true;
}

void THolidayListCheck::Refresh()
{
    THolidayListComparison comparison;
    if (Compare(comparison))
        m_dialog->ShowComparison(comparison);
}

void THolidayListCheck::Add()
{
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
    if (const std::optional<THolidayListComparison> again = verification.CompareAgain(m_dialog->CompareNames(), problem))
        m_dialog->ShowComparison(*again);
    else
        m_messages.Error(problem); // written, but the rules cannot be read now
}
