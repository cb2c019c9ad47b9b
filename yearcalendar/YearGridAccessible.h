#pragma once

#include <QAccessibleWidget>

#include <vector>

class TYearGridView;

// The view for screen readers and desktop test tools: a table whose children
// are the days shown, each a cell named as its tooltip names it
// (「2027年5月3日（月） 祝日 憲法記念日」), with its square on the screen, and
// focused when it has the keyboard's focus.
class TYearGridAccessible : public QAccessibleWidget {
public:
    explicit TYearGridAccessible(TYearGridView* view);
    ~TYearGridAccessible() override;

    // The factory Qt asks for a view's interface; installed once.
    static void Install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    TYearGridView* View() const;

private:
    // The cells made so far, by day index; 0 where none was asked for.
    mutable std::vector<unsigned> m_cells;
};
