/*
 * Puts Qt's table model interface in front of a grid object held by reference, which must outlive
 * the model. Reads and edits go straight to the grid with the row shifted by one; nothing is
 * cached here. Row changes on a shown grid go through Refill, InsertRow and DeleteRow, whose begin
 * and end calls keep views and their indexes in step with the rows.
 */
#include "NamedDateGridModel.h"

#include "NamedDateGrid.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

TNamedDateGridModel::TNamedDateGridModel(TNamedDateGrid& grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
}

int TNamedDateGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.RowCount();
}

int TNamedDateGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TNamedDateGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    // Only the name column carries the mark, so the expression beside a marked name keeps its
    // normal look.
    const bool marked = index.column() == TNamedDateGrid::NameColumn && m_grid.IsMarked(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid.Text(index.column(), row);
    case Qt::BackgroundRole:
        if (marked)
            return QBrush(QColor(255, 205, 205));
        if (TNamedDateGrid::IsLocked(row))
            return QBrush(QColor(236, 236, 236));
        return {};
    case Qt::ToolTipRole:
        if (marked)
            return QStringLiteral("この名前は変更するか削除して下さい（大文字と小文字だけが違う名前や \"=\" を含む名前は"
                                  "使えません）");
        return {};
    default:
        return {};
    }
}

bool TNamedDateGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || TNamedDateGrid::IsLocked(index.row() + 1))
        return false;
    m_grid.SetText(index.column(), index.row() + 1, value.toString());
    // Only column 0 is announced for the other rows, since the marks show nowhere else.
    if (index.column() == TNamedDateGrid::NameColumn) // a name can change the marks of other rows
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, 0));
    else
        emit dataChanged(index, index);
    return true;
}

QVariant TNamedDateGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == TNamedDateGrid::NameColumn ? QStringLiteral("名前") : QStringLiteral("日付の指定");
}

Qt::ItemFlags TNamedDateGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (TNamedDateGrid::IsLocked(index.row() + 1))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TNamedDateGridModel::Refill(const QStringList& namedDateList)
{
    beginResetModel();
    m_grid.Fill(namedDateList);
    endResetModel();
}

int TNamedDateGridModel::InsertRow(int gridRow)
{
    // The final row must be known before the insertion is announced, so it is limited here. With
    // 102 rows, 0 becomes 2 and 500 becomes 103, which appends.
    const int row = std::clamp(gridRow, TNamedDateGrid::FirstEntryRow, m_grid.RowCount() + 1);
    beginInsertRows({}, row - 1, row - 1);
    m_grid.InsertRow(row);
    endInsertRows();
    return row;
}

void TNamedDateGridModel::DeleteRow(int gridRow)
{
    // Must return before beginRemoveRows: announcing a removal that does not happen would leave
    // views with a wrong row count.
    if (gridRow < TNamedDateGrid::FirstEntryRow || gridRow > m_grid.RowCount())
        return;
    beginRemoveRows({}, gridRow - 1, gridRow - 1);
    m_grid.DeleteRow(gridRow);
    endRemoveRows();
    // The row may have held a name that marked others.
    if (m_grid.RowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}
