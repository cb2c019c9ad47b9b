#include "QtFileDialogs.h"

#include <QFileDialog>

TQtFileDialogs::TQtFileDialogs(QWidget* parent)
    : m_parent(parent)
{
}

namespace {

// Asks with the request's title, folder, filters and file name: the first
// filter chosen, the user seeing the captions only (the patterns stay behind
// them). For saving, the first filter's extension is added to a name typed
// without one ("*.pdf" -> "pdf").
std::optional<QString> AskFileName(QWidget* parent, const TOpenFileRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setAcceptMode(mode);
    // A name that does not exist yet is accepted as well.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const TFileFilter& filter : request.Filters)
        filters.append(QStringLiteral("%1 (%2)").arg(filter.Caption, filter.Patterns));
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.first());
        if (mode == QFileDialog::AcceptSave)
            dialog.setDefaultSuffix(request.Filters.first().Patterns.section(u' ', 0, 0).section(u'.', -1));
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<QString> TQtFileDialogs::OpenFileName(const TOpenFileRequest& request)
{
    return AskFileName(m_parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> TQtFileDialogs::SaveFileName(const TOpenFileRequest& request)
{
    return AskFileName(m_parent, request, QFileDialog::AcceptSave);
}
