/*
 * Shows one calendar or fiscal year of the session's rules as a grid with its figures below, and
 * passes the user's edits to the session. Refresh rebuilds the display from the year, the fiscal
 * box and the session's settings, and runs again when the session signals reloaded rules or
 * changed settings. Days chosen in the grid reach ChooseDays, which marks them at once or first
 * asks for a name; Report then shows the outcome. UpdateEditing decides whether the grid and the
 * undo actions may be used, and which notice stands.
 */
#include "YearWindow.h"

#include "Clock.h"
#include "DayDescription.h"
#include "DayOriginText.h"
#include "DayNamePopup.h"
#include "MessageBoxes.h"
#include "QDateSerial.h"
#include "Session.h"
#include "SpecialdayEditing.h"
#include "WrittenDate.h"
#include "YearFigureTexts.h"
#include "YearMonths.h"
#include "YearGridView.h"
#include "YearSelector.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

const QString& TYearWindow::Title()
{
    static const QString title = QStringLiteral("Quorvane - 年間カレンダー");
    return title;
}

// BuildControls has to come before the connections and Refresh, as the slots use the widgets it
// creates. The year starts as the clock's calendar year.
TYearWindow::TYearWindow(TSession& session, const TClock& clock, TMessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_clock(clock)
    , m_messages(messages)
    , m_year(clock.Today().year())
{
    setObjectName(QStringLiteral("YearWindow"));
    setWindowTitle(Title());
    setAccessibleName(Title());
    BuildControls();
    connect(&m_session, &TSession::RulesReloaded, this, &TYearWindow::Refresh);
    connect(&m_session, &TSession::YearSettingsChanged, this, &TYearWindow::Refresh);
    connect(&m_session.SpecialdayEditing(), &TSpecialdayEditing::HistoryChanged, this, &TYearWindow::UpdateEditing);
    resize(1180, 760);
    setMinimumSize(420, 360);
    Refresh();
}

TYearWindow::~TYearWindow() = default;

// Creates the widgets, with this window as their parent and owner, and connects them last. The
// order matters: setRange(1, 12) moves a new spin box from 0 to 1, and with StartMonthEdited
// already connected that would write month 1 into the session's settings.
void TYearWindow::BuildControls()
{
    auto* top = new QHBoxLayout;
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("PreviousYearButton"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAccessibleName(QStringLiteral("前の年"));
    m_previous->setToolTip(QStringLiteral("前の年 (PageUp)"));
    m_yearBox = new TYearSelector(this);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("NextYearButton"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAccessibleName(QStringLiteral("次の年"));
    m_next->setToolTip(QStringLiteral("次の年 (PageDown)"));
    m_fiscalBox = new QCheckBox(QStringLiteral("年度(&F)"), this);
    m_fiscalBox->setObjectName(QStringLiteral("FiscalYearBox"));
    m_startMonthBox = new QSpinBox(this);
    m_startMonthBox->setObjectName(QStringLiteral("FiscalStartMonthBox"));
    m_startMonthBox->setRange(1, 12);
    m_startMonthBox->setSuffix(QStringLiteral("月から"));
    m_startMonthBox->setAccessibleName(QStringLiteral("年度の始まりの月"));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("YearHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    auto* hoursLabel = new QLabel(QStringLiteral("1日の所定労働時間(&H):"), this);
    m_hoursEdit = new QLineEdit(this);
    m_hoursEdit->setObjectName(QStringLiteral("WorkHoursEdit"));
    m_hoursEdit->setPlaceholderText(QStringLiteral("8:00"));
    m_hoursEdit->setAccessibleName(QStringLiteral("1日の所定労働時間"));
    m_hoursEdit->setMaximumWidth(m_hoursEdit->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) * 2);
    hoursLabel->setBuddy(m_hoursEdit);
    m_undo = new QAction(QStringLiteral("元に戻す"), this);
    m_undo->setObjectName(QStringLiteral("UndoAction"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_undo->setShortcutContext(Qt::WindowShortcut);
    m_redo = new QAction(QStringLiteral("やり直し"), this);
    m_redo->setObjectName(QStringLiteral("RedoAction"));
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redo->setShortcutContext(Qt::WindowShortcut);
    addAction(m_undo);
    addAction(m_redo);
    m_undoButton = new QToolButton(this);
    m_undoButton->setObjectName(QStringLiteral("UndoButton"));
    // The button follows the action, so enabling or disabling the action covers both the button
    // and the shortcut.
    m_undoButton->setDefaultAction(m_undo);
    m_undoButton->setToolTip(QStringLiteral("元に戻す (Ctrl+Z)"));
    m_redoButton = new QToolButton(this);
    m_redoButton->setObjectName(QStringLiteral("RedoButton"));
    m_redoButton->setDefaultAction(m_redo);
    m_redoButton->setToolTip(QStringLiteral("やり直し (Ctrl+Y)"));

    top->addWidget(m_previous);
    top->addWidget(m_yearBox);
    top->addWidget(m_next);
    top->addSpacing(8);
    top->addWidget(m_fiscalBox);
    top->addWidget(m_startMonthBox);
    top->addSpacing(12);
    top->addWidget(m_heading, 1);
    top->addWidget(hoursLabel);
    top->addWidget(m_hoursEdit);
    top->addSpacing(8);
    m_commands = new QMenu(this);
    m_commands->setObjectName(QStringLiteral("YearCommandsMenu"));
    // The menu opens below a plain push button, without a nested event loop:
    // Qt's accessible tool button of InstantPopup offers only its show-menu
    // action and does nothing on it, and a button's own menu (setMenu) runs
    // its loop inside the accessible press, whose caller then waits for a
    // reply until the menu closes; a screen reader could open neither.
    m_commandsButton = new QPushButton(QStringLiteral("印刷・取り込み(&M) ▾"), this);
    m_commandsButton->setObjectName(QStringLiteral("YearCommandsButton"));
    m_commandsButton->setAccessibleName(QStringLiteral("印刷・取り込み(M)"));
    m_commandsButton->setAutoDefault(false);
    connect(m_commandsButton, &QPushButton::clicked, this, [this] {
        m_commands->popup(m_commandsButton->mapToGlobal(QPoint(0, m_commandsButton->height())));
    });
    // An empty menu is not offered: the button stays hidden until AddCommand or AddCommandMenu
    // puts something into it.
    m_commandsButton->hide();
    top->addWidget(m_commandsButton);
    top->addWidget(m_undoButton);
    top->addWidget(m_redoButton);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("YearNotice"));
    m_notice->setWordWrap(true);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #FFF4CE; color: #000; border: 1px solid #C8A400;"
                                           " padding: 4px; }"));
    m_notice->hide();

    m_view = new TYearGridView(this);
    // The origin is looked up when a tooltip is asked for, so it reflects the edits made up to
    // that moment.
    m_view->SetOriginLookup(
        [this](TDate date) { return DayOriginText(m_session.SpecialdayEditing().Origin(date)); });

    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("YearFigures"));
    m_figures->setWordWrap(true);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_notice);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_figures);

    connect(m_previous, &QToolButton::clicked, this, [this] { ShowYear(m_year - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { ShowYear(m_year + 1); });
    connect(m_yearBox, &QSpinBox::valueChanged, this, [this](int year) {
        if (year != m_year)
            ShowYear(year);
    });
    connect(m_yearBox, &TYearSelector::YearRefused, this, &TYearWindow::SetNotice);
    connect(m_fiscalBox, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(m_startMonthBox, &QSpinBox::valueChanged, this, &TYearWindow::StartMonthEdited);
    connect(m_hoursEdit, &QLineEdit::editingFinished, this, &TYearWindow::WorkHoursEdited);
    connect(m_undo, &QAction::triggered, this, &TYearWindow::Undo);
    connect(m_redo, &QAction::triggered, this, &TYearWindow::Redo);
    connect(m_view, &TYearGridView::DaysChosen, this, &TYearWindow::ChooseDays);
    connect(m_view, &TYearGridView::YearStepRequested, this, [this](int step) { ShowYear(m_year + step); });
    connect(m_view, &TYearGridView::TodayRequested, this, [this] {
        const TDate today = SerialFromQDate(m_clock.Today());
        // Before the starting month, today still belongs to the previous fiscal year: with a start
        // in April, 10 February 2027 lies in fiscal 2026, while 10 April 2027 lies in 2027.
        ShowYear(IsFiscal() && m_clock.Today().month() < m_session.YearSettings().FiscalStartMonth
                     ? m_clock.Today().year() - 1
                     : m_clock.Today().year());
        // This must follow ShowYear. SetFocusDay clamps to the months shown, so with the old year
        // still in place the focus would land on one of its ends.
        m_view->SetFocusDay(today);
    });
    setTabOrder(m_previous, m_yearBox);
    setTabOrder(m_yearBox, m_next);
    setTabOrder(m_next, m_fiscalBox);
    setTabOrder(m_fiscalBox, m_startMonthBox);
    setTabOrder(m_startMonthBox, m_hoursEdit);
    setTabOrder(m_hoursEdit, m_view);
}

// Clamps the year instead of refusing it, so stepping past either end stays on the last year
// possible. A fiscal year starting in January equals the calendar year and may therefore reach
// LastYear itself.
void TYearWindow::ShowYear(int year)
{
    // A 年度 of 2999 would run past the supported calendar.
    const int last = IsFiscal() && m_session.YearSettings().FiscalStartMonth > 1 ? LastYear - 1 : LastYear;
    m_year = std::clamp(year, FirstYear, last);
    Refresh();
}

// The box holds the fiscal state, and its toggled signal runs Refresh. Setting the state it
// already has does nothing.
void TYearWindow::SetFiscal(bool fiscal)
{
    m_fiscalBox->setChecked(fiscal);
}

bool TYearWindow::IsFiscal() const
{
    return m_fiscalBox->isChecked();
}

void TYearWindow::SetEraShown(bool on)
{
    m_eraShown = on;
    m_heading->setText(Heading());
}

// Accepts the two days in either order. The range is kept in m_period because Refresh passes it to
// the grid again.
void TYearWindow::SetPeriod(TDate from, TDate to)
{
    m_period = from <= to ? TDayRange{from, to} : TDayRange{to, from};
    m_view->SetPeriod(m_period);
}

void TYearWindow::BringToFront()
{
    if (!m_placed) {
        // The first showing: the designed size where the screen has room, else
        // what its free area leaves after a window frame.
        m_placed = true;
        if (const QScreen* screen = this->screen()) {
            // A free area of 1024 by 728 leaves 1008 by 680, so the 1180 by 760 window shrinks to
            // that. The minimum size wins over a smaller screen. Later showings skip this and keep
            // the size the user gave the window.
            const QSize room = screen->availableGeometry().size() - QSize(16, 48);
            resize(size().boundedTo(room).expandedTo(minimumSize()));
        }
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Falls back to the Western year when there is no era text for the year. For a fiscal year the era
// text gets the longer suffix, so 令和9年 becomes 令和9年度.
QString TYearWindow::Heading() const
{
    const bool fiscal = IsFiscal();
    const QString western = QString::number(m_year) + (fiscal ? QStringLiteral("年度") : QStringLiteral("年"));
    if (!m_eraShown)
        return western;
    QString era = WrittenDate::EraYearText(m_year);
    if (era.isEmpty())
        return western;
    if (fiscal)
        era.replace(u'年', QStringLiteral("年度"));
    return era;
}

QString TYearWindow::Notice() const
{
    // isHidden looks at the label's own state. isVisible would also be false while the window
    // itself is not shown, and would lose a notice already set.
    return m_notice->isHidden() ? QString() : m_notice->text();
}

// An empty text takes the notice down, so callers need no separate way to clear it.
void TYearWindow::SetNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    m_notice->setAccessibleName(text);
}

// Fills the controls, grid and figures from the current state, and can be called at any time. It
// ends in UpdateEditing, which writes the notice anew, so a text set through SetNotice before a
// Refresh does not outlast it.
void TYearWindow::Refresh()
{
    const TYearCalendarSettings& settings = m_session.YearSettings();
    const int last = IsFiscal() && settings.FiscalStartMonth > 1 ? LastYear - 1 : LastYear;
    // The limit may have dropped since the year was set: at 2999, ticking the fiscal box with a
    // start in April brings the year down to 2998.
    m_year = std::clamp(m_year, FirstYear, last);
    {
        // Without the blockers, setting the boxes would come back through ShowYear and
        // StartMonthEdited while this Refresh is still halfway.
        const QSignalBlocker blockYear(m_yearBox);
        m_yearBox->setMaximum(last);
        m_yearBox->setValue(m_year);
        const QSignalBlocker blockMonth(m_startMonthBox);
        m_startMonthBox->setValue(settings.FiscalStartMonth);
    }
    m_startMonthBox->setEnabled(IsFiscal());
    // A Refresh caused from elsewhere must not overwrite the hours the user is typing.
    if (!m_hoursEdit->hasFocus())
        m_hoursEdit->setText(WorkdayHoursText(settings.WorkdayMinutes));
    m_heading->setText(Heading());
    m_previous->setEnabled(m_year > FirstYear);
    m_next->setEnabled(m_year < last);

    const TYearSpan span = m_session.YearSpan(m_year, IsFiscal());
    const TYearFigures figures = m_session.YearFigures(span);
    // Today goes in before the content, because SetContent moves the focus to today when the old
    // focus day is no longer shown.
    m_view->SetToday(SerialFromQDate(m_clock.Today()));
    m_view->SetPeriod(m_period);
    m_view->SetContent(TYearGridContent{BuildYearMonths(m_session, figures)});
    if (m_session.RulesProblem().isEmpty()) {
        m_figureTexts = YearFigureTexts(figures);
        m_figures->setText(m_figureTexts.join(QStringLiteral("　　")));
    } else {
        // Figures from rules that stopped loading halfway would look right and be wrong.
        m_figureTexts.clear();
        m_figures->setText(QStringLiteral("定義ファイルを読み込めなかったため、年間の日数は数えていません。"));
    }
    m_view->setEnabled(m_session.RulesProblem().isEmpty());
    m_figures->setAccessibleName(m_figures->text());
    UpdateEditing();
    // Sent last, so a receiver finds the window already up to date. It is sent on each Refresh,
    // even when the year has not changed.
    emit YearShown(m_year, IsFiscal());
}

void TYearWindow::AddCommand(QAction* action)
{
    m_commands->addAction(action);
    m_commandsButton->show();
}

void TYearWindow::AddCommandMenu(QMenu* menu)
{
    m_commands->addMenu(menu);
    m_commandsButton->show();
}

// Editing is allowed only when neither the rules nor the editing object gives a reason against it;
// a rules problem is named first. It runs after a Refresh, after a reported change and whenever
// the undo history changes.
void TYearWindow::UpdateEditing()
{
    TSpecialdayEditing& editing = m_session.SpecialdayEditing();
    const QString refusal = m_session.RulesProblem().isEmpty() ? editing.Refusal() : m_session.RulesProblem();
    const bool editable = refusal.isEmpty();
    // Turning editing off also clears the grid's selection and ends a drag.
    m_view->SetEditable(editable);
    m_undo->setEnabled(editable && editing.CanUndo());
    m_redo->setEnabled(editable && editing.CanRedo());
    // The buttons keep their short captions; what they would change is their tooltip.
    const QString undoText = editing.CanUndo() ? QStringLiteral("元に戻す: ") + editing.UndoText() : m_undo->text();
    const QString redoText = editing.CanRedo() ? QStringLiteral("やり直し: ") + editing.RedoText() : m_redo->text();
    m_undo->setToolTip(undoText + QStringLiteral(" (Ctrl+Z)"));
    m_redo->setToolTip(redoText + QStringLiteral(" (Ctrl+Y)"));
    m_undoButton->setToolTip(m_undo->toolTip());
    m_redoButton->setToolTip(m_redo->toolTip());
    m_undoButton->setAccessibleDescription(m_undo->toolTip());
    m_redoButton->setAccessibleDescription(m_redo->toolTip());
    // The problem of the last failed change hides a refusal, and stays until Report takes in
    // another change.
    SetNotice(!m_problem.isEmpty() ? m_problem : refusal);
}

// The anchor's kind decides for the whole range, and the anchor need not be the earliest day: a
// drag back from Friday to Monday is decided by Friday. Making rest days needs a name first, while
// making working days goes ahead at once.
void TYearWindow::ChooseDays(TDayRange days, TDate anchor)
{
    if (!m_view->IsEditable())
        return;
    // The first day decides: a rest day becomes a working day, a working day a rest day.
    if (m_view->IsRestDay(anchor)) {
        MarkDays(days, false, QString());
        return;
    }
    // The popup is made once and reused, so finished is connected once; connecting at each asking
    // would run the handler several times for one answer.
    if (!m_namePopup) {
        m_namePopup = new TDayNamePopup(this);
        connect(m_namePopup, &QDialog::finished, this, [this](int result) {
            // Taking the days out empties m_pendingDays before anything else happens, so no later
            // answer can apply to this range again.
            const std::optional<TDayRange> chosen = std::exchange(m_pendingDays, std::nullopt);
            if (result == QDialog::Accepted && chosen)
                MarkDays(*chosen, true, m_namePopup->Name());
            else
                m_view->ClearSelection();
            // Whether the name was given or cancelled, the keyboard returns to the grid.
            m_view->setFocus();
        });
    }
    // The chosen days stay selected while the name is asked.
    m_pendingDays = days;
    const QString caption = days.First == days.Last ? DayWithWeekday(days.First)
                                                    : DayWithWeekday(days.First) + QStringLiteral("から") +
                                                          DayWithWeekday(days.Last) + QStringLiteral("まで");
    const QRect square = m_view->DayRectOf(days.Last);
    m_namePopup->Ask(caption, m_session.SpecialdayEditing().UsedNames(), m_view->mapToGlobal(square.bottomLeft()));
}

// The range was passed by value, so clearing the selection first does not lose the days to be
// marked.
void TYearWindow::MarkDays(TDayRange days, bool rest, const QString& name)
{
    m_view->ClearSelection();
    Report(m_session.MarkDays(days.First, days.Last, rest, name));
}

void TYearWindow::Undo()
{
    // Repeats the conditions that enable the action, so a call that does not come through the
    // action obeys them too.
    if (m_view->IsEditable() && m_session.SpecialdayEditing().CanUndo())
        Report(m_session.SpecialdayEditing().Undo());
}

void TYearWindow::Redo()
{
    if (m_view->IsEditable() && m_session.SpecialdayEditing().CanRedo())
        Report(m_session.SpecialdayEditing().Redo());
}

// Stores the problem before UpdateEditing, which shows it as the notice; a change that succeeded
// has an empty problem and so removes the older one.
void TYearWindow::Report(const TSpecialdayChange& change)
{
    m_problem = change.Problem;
    if (!change.Problem.isEmpty())
        m_messages.Error(change.Problem);
    UpdateEditing();
    // Days left as they were are said, not dropped without a word.
    if (change.Problem.isEmpty() && !change.Notes.isEmpty())
        SetNotice(change.Notes.join(u'\n'));
}

// A text that cannot be read leaves the settings alone and stays in the box to be corrected. After
// a good one, Refresh recounts the figures and, through UpdateEditing, replaces the notice about
// an earlier bad entry.
void TYearWindow::WorkHoursEdited()
{
    int minutes = NoWorkdayMinutes;
    if (!ParseWorkdayHours(m_hoursEdit->text(), minutes)) {
        SetNotice(QStringLiteral("1日の所定労働時間は 8:00 のように 時:分 で入力して下さい（24:00 まで）: %1")
                      .arg(m_hoursEdit->text()));
        return;
    }
    // Only one field of a copy is changed, so the fiscal start month is written back as it was.
    TYearCalendarSettings settings = m_session.YearSettings();
    settings.WorkdayMinutes = minutes;
    m_session.SetYearSettings(settings);
    Refresh();
}

// Reached by the user's changes only: Refresh sets this box with its signals blocked, so writing
// the settings here cannot start a loop.
void TYearWindow::StartMonthEdited(int month)
{
    TYearCalendarSettings settings = m_session.YearSettings();
    settings.FiscalStartMonth = month;
    m_session.SetYearSettings(settings);
}

void TYearWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // SetContent, called from Refresh, is where the grid receives its font, so a new font needs
    // the content set again.
    if (event->type() == QEvent::FontChange)
        Refresh();
}
