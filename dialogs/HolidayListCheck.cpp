#include "HolidayListCheck.h"

#include "DiscardedDiagnostics.h"
#include "AppFolders.h"
#include "Clock.h"
#include "FileDialogs.h"
#include "HolidayFileAppender.h"
#include "HolidayListComparison.h"
#include "HolidayListDialog.h"
#include "HolidayListTexts.h"
#include "MessageBoxes.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QWidget>

THolidayListCheck::THolidayListCheck(TFileDialogs& fileDialogs, TMessageBoxes& messages, const TClock& clock,
                                     QWidget* parent)
    : QObject(parent)
    , m_fileDialogs(fileDialogs)
    , m_messages(messages)
    , m_clock(clock)
    , m_dialog(std::make_unique<THolidayListDialog>(parent))
{
    connect(m_dialog.get(), &THolidayListDialog::AddRequested, this, &THolidayListCheck::Add);
    connect(m_dialog.get(), &THolidayListDialog::CompareNamesChanged, this, &THolidayListCheck::Refresh);
}

THolidayListCheck::~THolidayListCheck() = default;

void THolidayListCheck::Run(const TDefinitionPaths& paths, std::function<void()> reload)
{
    if (m_dialog->isVisible())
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
    m_folder = QFileInfo(*picked).absolutePath();
    m_listPath = *picked;
    m_paths = paths;
    m_reload = std::move(reload);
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
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TDiscardedDiagnostics unreported;
    try {
        LoadDefinitionFiles(*model, lines, m_paths, unreported, DefinitionCollator());
    } catch (const TFileError& e) {
        m_messages.Error(e.Message());
        return false;
    }
    comparison = CompareHolidayList(*m_list, lines, *model, m_dialog->CompareNames());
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
    const std::vector<THolidayListDay> missing = comparison.MissingDays();
    QString text;
    if (missing.empty()) {
        text = THolidayListTexts::NothingToAdd();
    } else {
        try {
            const QString listPath = QFileInfo(m_listPath).absoluteFilePath();
            const THolidayFileAddition addition =
                THolidayFileAppender::Append(m_paths[DefinitionFile::Holiday], missing, listPath, m_clock.Today());
            text = THolidayListTexts::Added(m_paths[DefinitionFile::Holiday], addition);
        } catch (const TFileError& e) {
            m_messages.Error(e.Message());
            return;
        }
    }
    if (const int n = comparison.Count(THolidayDifferenceKind::NotInList))
        text += QStringLiteral("\r\n") + THolidayListTexts::CannotRemove(n);
    m_messages.Show(TMessageKind::Information, text);
    if (!missing.empty() && m_reload)
        m_reload();
    Refresh();
}
