/*
 * Turns choices in two groups of named-date buttons into dates for the host, and edits those
 * groups from a popup menu. A click looks the selected name up in the shared date list and hands
 * date and phrase to the host; a failed lookup falls back to "今日". OpenPopup must return a menu
 * before MoveUp, MoveDown, Add or Delete runs, because they act on the group and button position
 * it stored. Replacing the list first refits both groups, then ends the editing and selects today.
 */
#include "NamedDateButtons.h"

#include "MessageBoxes.h"
#include "NamedDates.h"

namespace {

const QString& Today()
{
    static const QString today = QStringLiteral("今日");
    return today;
}

// The named-date list's entry for a name: its expression, empty when there is none.
QString ExpressionOfName(const QStringList& list, const QString& name)
{
    const int k = TNamedDates::IndexOfNameIn(list, name);
    return k < 0 ? QString() : TNamedDates::ExpressionOf(list[k]);
}

} // namespace

// Only references are kept, so the dates, message boxes, groups and host must outlive this object.
TNamedDateButtons::TNamedDateButtons(TNamedDates& dates, TMessageBoxes& messages, TButtonGroup& from,
                                     TButtonGroup& to, TNamedDateHost& host)
    : m_dates(dates)
    , m_messages(messages)
    , m_from(from)
    , m_to(to)
    , m_host(host)
{
}

QString TNamedDateButtons::PhraseFor(const TButtonGroup& group) const
{
    // The side is told by the group's address: "今日" gives "今日から" in m_from and "今日まで" in the other
    // group.
    return group.SelectedText() + (&group == &m_from ? QStringLiteral("から") : QStringLiteral("まで"));
}

void TNamedDateButtons::Click(TButtonGroup& group)
{
    if (group.ItemIndex() < 0 || m_editing)
        return;
    TNamedDates::TLookup found = m_dates.Lookup(group.SelectedText());
    if (!found.Date) {
        m_messages.Error(found.Reason);
        SelectToday(group);
        // SelectToday has moved the selection, so the date must change with it; the phrase below
        // is then built from the new selection.
        found.Date = m_dates.ResolvedDates[0];
    }
    if (group.ItemIndex() < 0)
        return; // no "今日" button: SelectToday has shown today already
    m_host.ShowNamedDate(group, *found.Date, PhraseFor(group));
}

void TNamedDateButtons::SelectToday(TButtonGroup& group)
{
    const int today = group.IndexOfText(Today());
    if (today < 0) {
        // Silent, so that the click reaction does not run for a group without a selection; the
        // host is told directly instead.
        group.SetItemIndexSilently(-1);
        m_host.ShowNamedDate(group, *m_dates.ResolvedDates[0], QString());
        return;
    }
    if (group.ItemIndex() == today)
        Click(group); // already selected: the reaction runs all the same
    else
        group.SetItemIndex(today);
}

void TNamedDateButtons::FirstDisplay()
{
    for (TButtonGroup* group : {&m_from, &m_to}) {
        if (group->ItemIndex() >= 0)
            Click(*group);
        else
            m_host.ShowNamedDate(*group, *m_dates.ResolvedDates[0], QString());
    }
}

int TNamedDateButtons::PositionAt(int y, int top, int bottom, int count, int selected)
{
    if (y < 0)
        return selected; // from the keyboard: the selected button, or none
    if (count == 0 || y < top || y > bottom)
        return -1;
    // With top 10, bottom 100 and 3 buttons the height is 30; y = 100 gives 90 / 30 = 3, cut back
    // to 2. The minimum of 1 prevents a division by zero when there are more buttons than pixels.
    const int buttonHeight = std::max(1, (bottom - top) / count);
    return std::min((y - top) / buttonHeight, count - 1); // the bottom edge belongs to the last button
}

std::optional<TDayPopupMenu> TNamedDateButtons::OpenPopup(TButtonGroup& group, int y, int top, int bottom)
{
    const int p = PositionAt(y, top, bottom, group.Count(), group.ItemIndex());
    if (p < 0)
        return std::nullopt;
    TDayPopupMenu menu;
    menu.UpEnabled = p >= 1;
    menu.DownEnabled = p < group.Count() - 1;
    menu.DeleteEnabled = group.Text(p) != Today();
    // Remembered for the menu's action, which arrives later without a group or position.
    m_popupGroup = &group;
    m_popupIndex = p;

    QStringList offered;
    for (const QString& line : m_dates.NamedDateList) {
        const QString name = TNamedDates::NameOf(line);
        if (!name.isEmpty() && group.IndexOfText(name) < 0)
            offered.append(name);
    }
    const int free = static_cast<int>(m_dates.NamedDateList.size()) - group.Count();
    // A group size of 0 or less must leave here, since the loop below divides by it.
    if (free <= m_menuCapacity || m_menuGroupSize <= 0) {
        menu.Names = offered;
        return menu;
    }
    for (int k = 1; k <= offered.size(); ++k) {
        // With 65 free names and a group size of 30, submenus start at k = 1, 31 and 61, captioned
        // "1 - 30", "31 - 60" and "61 - 65".
        if (k % m_menuGroupSize == 1)
            menu.Groups.append({QStringLiteral("%1 - %2").arg(k).arg(std::min(k + m_menuGroupSize - 1, free)), {}});
        menu.Groups.last().second.append(offered[k - 1]);
    }
    return menu;
}

void TNamedDateButtons::MoveUp()
{
    TButtonGroup& g = *m_popupGroup;
    const int a = m_popupIndex;
    const int s = g.ItemIndex();
    // Needs a >= 1, which UpEnabled expresses. The selection then follows its button: with a = 2,
    // a selected 2 becomes 1 and a selected 1 becomes 2.
    g.ExchangeItems(a, a - 1);
    if (s == a)
        g.SetItemIndex(s - 1);
    else if (s == a - 1)
        g.SetItemIndex(s + 1);
}

void TNamedDateButtons::MoveDown()
{
    TButtonGroup& g = *m_popupGroup;
    const int a = m_popupIndex;
    const int s = g.ItemIndex();
    // Needs a button below a, as DownEnabled expresses.
    g.ExchangeItems(a, a + 1);
    if (s == a + 1)
        g.SetItemIndex(s - 1);
    else if (s == a)
        g.SetItemIndex(s + 1);
}

void TNamedDateButtons::Add(const QString& name)
{
    TButtonGroup& g = *m_popupGroup;
    const int a = m_popupIndex;
    const int s = g.ItemIndex();
    g.InsertItem(a + 1, name);
    // Buttons behind the insertion point move down by one; a selection at or before a keeps its
    // index.
    if (s > a)
        g.SetItemIndex(s + 1);
}

void TNamedDateButtons::Delete()
{
    TButtonGroup& g = *m_popupGroup;
    const int a = m_popupIndex;
    const int s = g.ItemIndex();
    // Read before the removal, after which the old index may point to another button.
    const QString selected = g.SelectedText();
    g.RemoveItem(a);
    if (s > a) {
        g.SetItemIndex(g.IndexOfText(selected)); // the lookup ignores letter case
    } else if (s == a) {
        SelectToday(g);
    }
}

void TNamedDateButtons::RemapGroupButtons(TButtonGroup& group, const QStringList& oldList)
{
    const QStringList& newList = m_dates.NamedDateList;
    // Runs backwards so that a removal does not shift the positions still to be visited.
    for (int i = group.Count() - 1; i >= 0; --i) {
        if (m_dates.IndexOfName(group.Text(i)) >= 0)
            continue;
        // A date that was given a new name keeps its button under that name.
        const QString expression = ExpressionOfName(oldList, group.Text(i));
        int renamed = -1;
        // An empty expression matches nothing, so a button whose name the old list lacks is
        // removed; otherwise the first new entry with the same expression supplies the name.
        for (qsizetype k = 0; k < newList.size() && !expression.isEmpty(); ++k) {
            if (newList[k].contains(u',') && TNamedDates::ExpressionOf(newList[k]) == expression) {
                renamed = static_cast<int>(k);
                break;
            }
        }
        if (renamed >= 0)
            group.RenameItem(i, TNamedDates::NameOf(newList[renamed]));
        else
            group.RemoveItem(i);
    }
}

void TNamedDateButtons::AfterReplacement(const QStringList& oldList)
{
    RemapGroupButtons(m_from, oldList);
    RemapGroupButtons(m_to, oldList);
    // The editor keeps the click reaction silent up to here; "今日" shows.
    m_editing = false;
    SelectToday(m_from);
    SelectToday(m_to);
}
