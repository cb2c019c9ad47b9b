#pragma once

#include <QAbstractTableModel>

class TNamedDateGrid;

// Shows a TNamedDateGrid in a table view: model row r is grid row r + 1.
// The row of "今日" can be neither selected nor edited; marked names are
// shown on a tinted background with a tooltip that says why.
class TNamedDateGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TNamedDateGridModel(TNamedDateGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Changes of the grid's rows made outside setData.
    void Refill(const QStringList& namedDateList);
    int InsertRow(int gridRow);
    void DeleteRow(int gridRow);

private:
    TNamedDateGrid& m_grid;
};
