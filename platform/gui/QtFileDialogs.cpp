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

std::optional<QString> TQtFileDialogs::SaveFileName(const TOpenFileRequest& request)
{
    QFileDialog dialog(m_parent, request.Title, request.Folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const TFileFilter& filter : request.Filters)
        filters.append(QStringLiteral("%1 (%2)").arg(filter.Caption, filter.Patterns));
    dialog.setNameFilters(filters);
    if (!request.Filters.isEmpty()) {
        dialog.selectNameFilter(filters.first());
        // "*.pdf" -> "pdf": added to a name typed without an extension.
        dialog.setDefaultSuffix(request.Filters.first().Patterns.section(u' ', 0, 0).section(u'.', -1));
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
