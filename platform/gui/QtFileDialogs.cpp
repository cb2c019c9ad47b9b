#include "QtFileDialogs.h"

#include <QFileDialog>

TQtFileDialogs::TQtFileDialogs(QWidget* parent)
    : m_parent(parent)
{
}

std::optional<QString> TQtFileDialogs::OpenFileName(const TOpenFileRequest& request)
{
    QFileDialog dialog(m_parent, request.Title, request.Folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist yet is accepted as well.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The user sees the captions only; the patterns stay behind them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const TFileFilter& filter : request.Filters)
        filters.append(QStringLiteral("%1 (%2)").arg(filter.Caption, filter.Patterns));
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
