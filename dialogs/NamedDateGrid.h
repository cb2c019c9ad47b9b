#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the named-date editor and the rules the grid keeps. Rows are
// numbered as the grid shows them: row 0 holds the column titles, row 1 is
// always "今日" / "Today", the entries follow from row 2.
class TNamedDateGrid {
public:
    static constexpr int NameColumn = 0;
    static constexpr int ExpressionColumn = 1;
    static constexpr int TodayRow = 1;
    static constexpr int FirstEntryRow = 2;
    // Empty rows offered after the entries for new names.
    static constexpr int EmptyRows = 100;

    // One row per entry line ("name,expression"; a line without a comma gives
    // an empty row), then EmptyRows empty rows.
    void Fill(const QStringList& namedDateList);

    // Data rows are 1 to RowCount().
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    QString Text(int column, int row) const;
    QString Name(int row) const { return Text(NameColumn, row); }
    QString Expression(int row) const { return Text(ExpressionColumn, row); }
    void SetText(int column, int row, const QString& text);

    // Row 1 can be neither selected, edited nor deleted.
    static bool IsLocked(int row) { return row == TodayRow; }
    bool IsEmpty(int row) const { return Name(row).isEmpty() && Expression(row).isEmpty(); }
    bool IsComplete(int row) const { return !Name(row).isEmpty() && !Expression(row).isEmpty(); }
    // The delete button applies to a row of an entry that holds something.
    bool DeleteEnabled(int row) const { return row >= FirstEntryRow && row <= RowCount() && !IsEmpty(row); }

    // Inserts an empty row at row, never above the first entry row; returns
    // the row it stands in.
    int InsertRow(int row);
    // Removes an entry row (row 1 stays).
    void DeleteRow(int row);

    // Why row may not take name: the text of the message that says so, or an
    // empty text when it may. A name must not hold "=", and no two rows may
    // have names that are equal without regard to letter case; an empty name
    // is always taken.
    QString NameRefusal(int row, const QString& name) const;

    // Rows whose names break those rules because the list already held them
    // (names differing only in letter case, names with "="): they are shown
    // marked and keep the file from being saved until they are changed.
    bool IsMarked(int row) const;
    QStringList MarkedNames() const;
    // The message naming the marked names; empty when there are none.
    QString MarkedNamesMessage() const;

    // The entry lines to save: rows 2 onward in row order whose name and
    // expression are both non-empty, as "name,expression".
    QStringList EntryLines() const;

private:
    struct TRow {
        QString Name;
        QString Expression;
    };
    const TRow& RowAt(int row) const { return m_rows[row - 1]; }
    TRow& RowAt(int row) { return m_rows[row - 1]; }

    // Rows per name folded to one letter case; rebuilt after a name changed.
    const QHash<QString, int>& NameCounts() const;

    QList<TRow> m_rows;
    mutable QHash<QString, int> m_counts;
    mutable bool m_countsValid = false;
};
