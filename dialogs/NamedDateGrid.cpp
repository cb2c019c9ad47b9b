/*
 * Holds the editor's rows and finds names that cannot stand side by side. Callers number rows from
 * 1, while m_rows is indexed from 0. Fill splits the list's lines into names and expressions, and
 * EntryLines joins them again for saving. Duplicate checks share a cached count of case-folded
 * names, so a change that affects names has to clear m_countsValid.
 */
#include "NamedDateGrid.h"
#include "QuotedMessage.h"

#include "MessageBoxes.h"

#include <algorithm>

namespace {

// Names are compared without regard to letter case.
QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

void TNamedDateGrid::Fill(const QStringList& namedDateList)
{
    m_rows.clear();
    m_rows.reserve(namedDateList.size() + EmptyRows);
    for (const QString& line : namedDateList) {
        // Only the first comma separates: "a,b,c" gives name "a" and expression "b,c". A line
        // without a comma becomes an empty row, so later lines keep their row numbers.
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            m_rows.append(TRow{});
        else
            m_rows.append({line.left(comma), line.mid(comma + 1)});
    }
    for (int i = 0; i < EmptyRows; ++i)
        m_rows.append(TRow{});
    m_countsValid = false;
}

QString TNamedDateGrid::Text(int column, int row) const
{
    if (row < 1 || row > RowCount())
        return {};
    const TRow& r = RowAt(row);
    return column == NameColumn ? r.Name : r.Expression;
}

void TNamedDateGrid::SetText(int column, int row, const QString& text)
{
    if (row < 1 || row > RowCount())
        return;
    TRow& r = RowAt(row);
    (column == NameColumn ? r.Name : r.Expression) = text;
    // Expressions are not counted, so changing one leaves the cache valid.
    if (column == NameColumn)
        m_countsValid = false;
}

int TNamedDateGrid::InsertRow(int row)
{
    // With FirstEntryRow 2 and five rows, a request for row 0 gives 2 and one for row 9 gives 6.
    // Row 1 must exist, or the bounds would cross. The name counts stay valid because empty names
    // are not counted.
    row = std::clamp(row, FirstEntryRow, RowCount() + 1);
    m_rows.insert(row - 1, TRow{});
    return row;
}

void TNamedDateGrid::DeleteRow(int row)
{
    if (row >= FirstEntryRow && row <= RowCount()) {
        m_rows.removeAt(row - 1);
        m_countsValid = false;
    }
}

QString TNamedDateGrid::NameRefusal(int row, const QString& name) const
{
    if (name.isEmpty())
        return {};
    if (name.contains(u'='))
        return QStringLiteral("名前に \"=\" を含めることはできません。");
    const QString folded = Folded(name);
    // The row's own stored name must not count against it. If row 3 holds "Tea", "TEA" is accepted
    // there (1 - 1 = 0) but refused in a row holding "Milk" (1 - 0 = 1).
    const int own = Folded(Name(row)) == folded ? 1 : 0;
    if (NameCounts().value(folded) - own > 0)
        return QuotedMessage(QStringLiteral("名前"), name,
                             QStringLiteral("は既にあります。名前の大文字と小文字は区別しません。"));
    return {};
}

bool TNamedDateGrid::IsMarked(int row) const
{
    const QString name = Name(row);
    // Tests the stored name against its own row, so both rows of a duplicate pair are marked.
    return !name.isEmpty() && !NameRefusal(row, name).isEmpty();
}

QStringList TNamedDateGrid::MarkedNames() const
{
    QStringList names;
    for (int r = 1; r <= RowCount(); ++r) {
        if (IsMarked(r))
            names.append(Name(r));
    }
    return names;
}

const QHash<QString, int>& TNamedDateGrid::NameCounts() const
{
    // Counted on first use after a change; MarkedNames asks once per named row, and counting each
    // time would go through all rows again for each.
    if (!m_countsValid) {
        m_counts.clear();
        for (const TRow& r : m_rows) {
            if (!r.Name.isEmpty())
                ++m_counts[Folded(r.Name)];
        }
        m_countsValid = true;
    }
    return m_counts;
}

QString TNamedDateGrid::MarkedNamesMessage() const
{
    const QStringList names = MarkedNames();
    if (names.isEmpty())
        return {};
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u'"' + name + u'"');
    return QStringLiteral("大文字と小文字だけが違う名前と \"=\" を含む名前は使えません。印の付いた名前を変更するか"
                          "削除するまで保存できません。\n") +
           quoted.join(QStringLiteral("、"));
}

QStringList TNamedDateGrid::EntryLines() const
{
    QStringList lines;
    // Starts below the row of "今日", whose line ComposeDayFile writes itself. Incomplete rows are
    // left out without a message.
    for (int r = FirstEntryRow; r <= RowCount(); ++r) {
        if (IsComplete(r))
            lines.append(Name(r) + u',' + Expression(r));
    }
    return lines;
}
