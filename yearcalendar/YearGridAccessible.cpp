/*
 * Presents the year view to Qt's accessibility as a table with one cell per day. Install registers
 * MakeInterface, through which Qt gets the table for a view; the table makes a cell when it is
 * first asked for and keeps its id. A cell stores only the view and an index and works out its
 * date on each call, so it follows the view when the days shown change, and the methods that use
 * the date test isValid first.
 */
#include "YearGridAccessible.h"

#include "YearGridView.h"

#include <QPointer>

namespace {

// One day of the view, by its index from the first day shown. Its press
// action chooses it, as a click does.
class TDayAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TDayAccessible(TYearGridView* view, int index)
        : m_view(view)
        , m_index(index)
    {
    }

    // False once the view is gone, which empties the QPointer, or when the view shows too few
    // days: index 365 is valid among 366 days but not among 365.
    bool isValid() const override { return m_view && m_index < m_view->DayCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const TDate date = Date();
        switch (t) {
        case QAccessible::Name:
            return m_view->DescriptionOf(date);
        case QAccessible::Description: {
            const QString tip = m_view->ToolTipOf(date);
            // The tooltip's first line is dropped, because the name already tells the day; a
            // tooltip of one line gives no description.
            const qsizetype line = tip.indexOf(u'\n');
            return line < 0 ? QString() : tip.mid(line + 1);
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the result travels as a void pointer, and the action part of this
        // object need not start where the object does.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && m_view->IsEditable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (isValid() && name == pressAction())
            m_view->ChooseDay(Date());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_view->DayRectOf(Date());
        return QRect(m_view->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.focused = m_view->hasFocus() && m_view->FocusDay() == Date();
        s.selected = m_view->Selection() && m_view->Selection()->Contains(Date());
        s.invisible = !m_view->isVisible();
        return s;
    }

    int Index() const { return m_index; }

private:
    TDate Date() const { return m_view->FirstDay() + m_index; }

    QPointer<TYearGridView> m_view;
    int m_index;
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object)
{
    // Qt asks with class names from the object's meta-object, so the string has to match the
    // class's name; null leaves the object to other factories.
    if (className == QLatin1String("TYearGridView") && object && object->isWidgetType())
        return new TYearGridAccessible(static_cast<TYearGridView*>(object));
    return nullptr;
}

} // namespace

TYearGridAccessible::TYearGridAccessible(TYearGridView* view)
    : QAccessibleWidget(view, QAccessible::Table, QStringLiteral("年間カレンダーの日"))
{
}

TYearGridAccessible::~TYearGridAccessible()
{
    // The cells have no QObject whose end would remove them from Qt's cache, so the table deletes
    // those it registered.
    for (const unsigned id : m_cells)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

void TYearGridAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}

TYearGridView* TYearGridAccessible::View() const
{
    return static_cast<TYearGridView*>(widget());
}

int TYearGridAccessible::childCount() const
{
    return View()->DayCount();
}

QAccessibleInterface* TYearGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (m_cells.size() < static_cast<std::size_t>(childCount()))
        m_cells.resize(static_cast<std::size_t>(childCount()), 0);
    // The reference is taken after the resize, which may move the elements. Registering hands the
    // new cell to Qt's cache, and later calls find the same cell by its id.
    unsigned& id = m_cells[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new TDayAccessible(View(), index));
    return QAccessible::accessibleInterface(id);
}

int TYearGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // A cell of another view has another parent and is turned away before its index could be
    // mistaken for one of this table.
    if (!child || child->parent() != this)
        return -1;
    const auto* day = dynamic_cast<const TDayAccessible*>(child);
    return day ? day->Index() : -1;
}

QAccessibleInterface* TYearGridAccessible::childAt(int x, int y) const
{
    const QPoint local = View()->mapFromGlobal(QPoint(x, y));
    const std::optional<TDate> date = View()->Grid().DayAt(local);
    // Serials run day by day, so the difference from the first day is the index: in a span from 1
    // January, 3 February is 33.
    return date ? child(*date - View()->FirstDay()) : nullptr;
}

QAccessibleInterface* TYearGridAccessible::focusChild() const
{
    if (!View()->hasFocus())
        return nullptr;
    return child(View()->FocusDay() - View()->FirstDay());
}
