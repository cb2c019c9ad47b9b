#pragma once

#include "YearGridContent.h"

#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QPushButton;
class QToolButton;
class TClock;
class TDayNamePopup;
class TMessageBoxes;
class TSession;
struct TSpecialdayChange;
class TYearGridView;
class TYearSelector;

// The year window (年間カレンダー): the twelve months of a year or 年度 by the
// session's rules, each day's kind at a glance, each month's 平日 and 休日 and
// the year's figures; a click on a day asks the session to change it. It
// shows the session's state and follows each of its reloads at once; it
// never reads or writes a file itself. Non-modal; the program keeps one.
class TYearWindow : public QWidget {
    Q_OBJECT
public:
    static const QString& Title(); // "Quorvane - 年間カレンダー"

    // Changes of days go to the session's Specialday editing; messages show
    // a change that could not be written.
    TYearWindow(TSession& session, const TClock& clock, TMessageBoxes& messages, QWidget* parent = nullptr);
    ~TYearWindow() override;

    // Shows the calendar year, or the 年度 that starts in year.
    void ShowYear(int year);
    int Year() const { return m_year; }
    void SetFiscal(bool fiscal);
    bool IsFiscal() const;
    // "和暦で表示": the heading names the year by its era (令和9年度).
    void SetEraShown(bool on);
    // The main window's period, shaded (its ends in either order).
    void SetPeriod(TDate from, TDate to);
    // Shows the window in front, raised and active.
    void BringToFront();

    // The heading as shown: 「2027年」, 「2027年度」, 「令和9年度」.
    QString Heading() const;
    // The year's figures as shown, one text each.
    const QStringList& FigureTexts() const { return m_figureTexts; }
    // What the window says instead of offering editing, or a change that
    // failed; empty while nothing is said.
    QString Notice() const;
    TYearGridView* Grid() const { return m_view; }

    // Commands other flows give the window (印刷..., PDF..., PNG..., 用紙,
    // 取り込み...): items of its 印刷・取り込み button, in the order added. The
    // button shows once it holds one.
    void AddCommand(QAction* action);
    void AddCommandMenu(QMenu* menu);

signals:
    // The year or 年度 shown, at every refresh.
    void YearShown(int year, bool fiscal);

public slots:
    // Everything shown asked again of the session (after a reload, a change
    // of the settings).
    void Refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void ChooseDays(TDayRange days, TDate anchor);
    void MarkDays(TDayRange days, bool rest, const QString& name);
    void Undo();
    void Redo();
    void UpdateEditing();
    void SetNotice(const QString& text);
    void WorkHoursEdited();
    void StartMonthEdited(int month);
    // What a change did: its problem shown and said, its notes said.
    void Report(const TSpecialdayChange& change);

    TSession& m_session;
    const TClock& m_clock;
    TMessageBoxes& m_messages;
    int m_year = 0;
    bool m_eraShown = false;
    bool m_placed = false; // sized to the screen at the first showing
    std::optional<TDayRange> m_period;
    QStringList m_figureTexts;
    QString m_problem; // the last change that could not be written
    std::optional<TDayRange> m_pendingDays; // chosen to become rest days while their name is asked

    TYearSelector* m_yearBox = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QCheckBox* m_fiscalBox = nullptr;
    QSpinBox* m_startMonthBox = nullptr;
    QLineEdit* m_hoursEdit = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_notice = nullptr;
    QLabel* m_figures = nullptr;
    QPushButton* m_commandsButton = nullptr;
    QMenu* m_commands = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_redoButton = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    TYearGridView* m_view = nullptr;
    TDayNamePopup* m_namePopup = nullptr;
};
