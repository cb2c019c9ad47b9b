#include "MainWindow.h"

#include "DatePicker.h"
#include "DateSectionSelector.h"
#include "DefinitionEditing.h"
#include "DocumentOpener.h"
#include "FileAssociations.h"
#include "HintSwitch.h"
#include "Session.h"
#include "MessageBoxes.h"
#include "NamedDates.h"
#include "PeriodCaption.h"
#include "PeriodSummary.h"
#include "PeriodTexts.h"
#include "ProcessLauncher.h"
#include "ProgramIcon.h"
#include "RadioGroup.h"
#include "RefusalNote.h"
#include "QDateSerial.h"
#include "NamedRestDays.h"
#include "RestDayCalendar.h"
#include "SystemMenu.h"
#include "TextFile.h"
#include "UserLocale.h"
#include "YearListingFile.h"
#include "WindowActivation.h"
#include "WindowPlacement.h"
#include "WrittenDate.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {

// Controls keep their distances to the window edges they are anchored to
// (TMainWindow::DesignWidth x DesignHeight).
constexpr int DesignWidth = TMainWindow::DesignWidth;
constexpr int DesignHeight = TMainWindow::DesignHeight;

QFont TahomaPixels(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The locale's long date format without the weekday name, as the system's
// long date reads on a Japanese desktop ("yyyy年M月d日").
QString LongDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral(R"([\s,]*\bdddd\b[\s,]*)")));
    return format.trimmed();
}

} // namespace

const QString& TMainWindow::Title()
{
    static const QString title = QStringLiteral("Quorvane - 期間内の平日・休日を数える");
    return title;
}

TMainWindow::TMainWindow(TSession& session, const TAppSettings& settings, TMainWindowServices services,
                         QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_ui(std::make_unique<Ui::TMainWindow>())
{
    setWindowTitle(Title());
    // The program sets its icon for all its windows at start; a window made
    // without it (as in tests) gets its own. Each icon made reads and decodes
    // its four pictures at once, about 2 ms: the program makes it once.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(ProgramIcon());
    // A sizeable window with the system menu and the close button only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    ApplyStoredGeometry(settings);
    if (m_services.ShowWhileBuilding) {
        // Making the controls and laying out their Japanese texts loads the
        // font database and the fonts, most of a start: the window is mapped
        // first, at its place, and painted once complete (ShowFirstPeriod).
        setUpdatesEnabled(false);
        UpdateMinimumSize();
        show();
    }
    m_ui->setupUi(this);
    m_controlsMade = true;
    setFont(TahomaPixels(11));
    for (QLabel* label : {m_ui->LabelMessage, m_ui->LabelWorkday, m_ui->LabelHoliday})
        label->setFont(TahomaPixels(16, true));
    const QLocale locale = DateLocale();
    for (TDatePicker* picker : {m_ui->FromDatePicker, m_ui->ToDatePicker}) {
        picker->setFont(TahomaPixels(13));
        picker->setLocale(locale);
        picker->setDisplayFormat(LongDateFormat(locale));
        picker->setDateRange(QDate(1601, 1, 1), QDate(2999, 12, 31));
        // The calendars show the rest days of the rules loaded last and
        // follow every reload (RulesReloaded refreshes them). Each is made when
        // its picker first drops it down: the first frame waits for neither.
        picker->SetCalendarMaker([this](TDatePicker& owner) {
            auto* calendar = new TRestDayCalendar(&owner);
            calendar->SetRestDays([this](int year) {
                if (!RulesProblem().isEmpty())
                    return std::vector<TNamedRestDay>();
                TNamedRestDayOptions options;
                options.IncludeWeekly = true;
                options.IncludeWorking = true;
                return NamedRestDays(m_session.Model(), m_session.Lines(), year, year, options);
            });
            return calendar;
        });
        new TDateSectionSelector(picker);
    }
    // A screen reader tells the two pickers apart by the groups below them.
    m_ui->FromDatePicker->setAccessibleName(m_ui->FromGroup->title());
    m_ui->ToDatePicker->setAccessibleName(m_ui->ToGroup->title());
    m_fromRefusal = new TRefusalNote(*m_ui->FromDatePicker, this);
    m_toRefusal = new TRefusalNote(*m_ui->ToDatePicker, this);
    for (TRefusalNote* note : {m_fromRefusal, m_toRefusal})
        connect(note, &TRefusalNote::Changed, this, [this] {
            // The groups make room for the note; the window grows for it
            // rather than hide their buttons behind a scroll bar.
            LayOutControls();
            FitHeightToButtons();
        });
    m_hints = new THintSwitch(this);
    if (!m_services.Opener) {
        m_ownOpener = std::make_unique<TGioDocumentOpener>();
        m_services.Opener = m_ownOpener.get();
    }
    Start(settings);
    if (m_services.ShowWhileBuilding) {
        // What showing the window does to controls made before it.
        ShowMadeControls();
        LayOutControls();
        if (!m_frameAdopted)
            AdoptFrame();
        FitHeightToButtons();
    }
}

void TMainWindow::ShowMadeControls()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !(child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden()))
            child->show();
}

TMainWindow::~TMainWindow() = default;

const QString& TMainWindow::RulesProblem() const
{
    return m_session.RulesProblem();
}

void TMainWindow::Start(const TAppSettings& settings)
{
    // Screen metrics for the named-date menu.
    const int menuLineHeight =
        m_services.MeasureMenuLineHeight ? m_services.MeasureMenuLineHeight() : m_services.MenuLineHeight;
    ComputeMenuMetrics(m_services.ScreenHeight, menuLineHeight, m_menuMetrics.Capacity, m_menuMetrics.GroupSize);
    connect(&m_session, &TSession::RulesReloaded, this, &TMainWindow::RulesReloaded);
    ApplySettings(settings);
    UpdateMinimumSize();
    UpdateTabOrder();
    for (TRadioGroup* group : {m_ui->FromGroup, m_ui->ToGroup})
        connect(group, &TRadioGroup::ButtonsChanged, this, [this] {
            UpdateTabOrder();
            FitHeightToButtons();
        });

    m_systemMenu = new TSystemMenu(this, m_hints->IsOn());
    connect(m_systemMenu, &TSystemMenu::Command, this, &TMainWindow::SystemCommand);
    UpdateTabOrder();
    TProcessLauncher* launcher = m_services.Launcher;
    if (!launcher)
        launcher = new TDetachedProcessLauncher(this);
    m_editing = new TDefinitionEditing(*launcher, m_services.Associations, m_services.Messages, m_session, this);
    connect(m_editing, &TDefinitionEditing::EditingChanged, this,
            [this](int command, bool running) { m_systemMenu->SetEnabled(command, !running); });

    m_fromPhrase.clear();
    m_toPhrase.clear();
    m_buttons = std::make_unique<TNamedDateButtons>(m_session.NamedDates(), m_services.Messages, *m_ui->FromGroup,
                                                    *m_ui->ToGroup, static_cast<TNamedDateHost&>(*this));
    m_buttons->SetMenuSize(m_menuMetrics.Capacity, m_menuMetrics.GroupSize);
}

void TMainWindow::ShowFirstPeriod()
{
    // Only now, so that applying the stored settings computed nothing.
    ConnectHandlers();
    m_periodShown = true;
    m_buttons->FirstDisplay();
    // The first frame (ShowWhileBuilding): every control is in place now.
    setUpdatesEnabled(true);
    if (m_startProblemWaits) {
        m_startProblemWaits = false;
        if (!RulesProblem().isEmpty())
            m_services.Messages.Error(RulesProblem());
    }
}

void TMainWindow::ConnectHandlers()
{
    connect(m_ui->FromDatePicker, &QDateEdit::dateChanged, this, [this] { RefreshPeriod(m_ui->FromDatePicker); });
    connect(m_ui->ToDatePicker, &QDateEdit::dateChanged, this, [this] { RefreshPeriod(m_ui->ToDatePicker); });
    m_ui->FromGroup->OnClick = [this] { m_buttons->Click(*m_ui->FromGroup); };
    m_ui->ToGroup->OnClick = [this] { m_buttons->Click(*m_ui->ToGroup); };
    connect(m_ui->CountStartDayBox, &QCheckBox::clicked, this, &TMainWindow::CountStartDayClicked);
    connect(m_ui->IgnoreNationalBox, &QCheckBox::clicked, this, &TMainWindow::IgnoreNationalClicked);
    for (TRadioGroup* group : {m_ui->FromGroup, m_ui->ToGroup})
        connect(group, &TRadioGroup::ContextPopup, this,
                [this, group](const QPoint& pos, bool keyboard) { OpenNamedDateMenu(group, pos, keyboard); });
}

void TMainWindow::ShowNamedDate(TButtonGroup& group, TDate date, const QString& phrase)
{
    const bool isFrom = &group == static_cast<TButtonGroup*>(m_ui->FromGroup);
    QDateEdit* picker = isFrom ? m_ui->FromDatePicker : m_ui->ToDatePicker;
    {
        const QSignalBlocker quiet(picker); // a picker set from here runs no change reaction
        picker->setDate(QDateFromSerial(date));
    }
    (isFrom ? m_fromPhrase : m_toPhrase) = phrase;
    RefreshPeriod(isFrom ? static_cast<QObject*>(m_ui->FromGroup) : m_ui->ToGroup);
}

void TMainWindow::RefreshPeriod(QObject* sender)
{
    if (sender == m_ui->FromDatePicker) {
        m_fromPhrase.clear();
        m_ui->FromGroup->SetItemIndexSilently(-1);
    } else if (sender == m_ui->ToDatePicker) {
        m_toPhrase.clear();
        m_ui->ToGroup->SetItemIndexSilently(-1);
    }
    const TPeriodSummary summary =
        SummarizePeriod(m_session.Model(), SerialFromQDate(m_ui->FromDatePicker->date()), SerialFromQDate(m_ui->ToDatePicker->date()),
                        m_ui->CountStartDayBox->isChecked());
    TPeriodEnd from{m_fromPhrase, QString()};
    TPeriodEnd to{m_toPhrase, QString()};
    if (m_eraShown) {
        // An end that a picker gives is named by its written date, and by
        // its short era form where the line has no room for it.
        if (from.Phrase.isEmpty())
            from = {m_ui->FromDatePicker->DateText() + QStringLiteral("から"),
                    WrittenDate::EraShortDateText(SerialFromQDate(m_ui->FromDatePicker->date())) + QStringLiteral("から")};
        if (to.Phrase.isEmpty())
            to = {m_ui->ToDatePicker->DateText() + QStringLiteral("まで"),
                  WrittenDate::EraShortDateText(SerialFromQDate(m_ui->ToDatePicker->date())) + QStringLiteral("まで")};
    }
    const TPeriodTexts texts = MakePeriodTexts(summary, from.Phrase, to.Phrase, UserLocale());
    m_message = texts.Message;
    m_messageEnds = {from, to};
    ShowPeriodMessage();
    const struct {
        QLabel* Label;
        const TLabelText& Text;
    } kLabels[] = {{m_ui->LabelWorkday, texts.Workday}, {m_ui->LabelHoliday, texts.Holiday}};
    for (const auto& l : kLabels) {
        l.Label->setText(l.Text.Caption);
        l.Label->setToolTip(l.Text.Hint);
        THintSwitch::SetShowAlways(l.Label, l.Text.HintAlways);
    }
    if (!RulesProblem().isEmpty()) {
        // Counts from rules that stopped loading halfway would look right and
        // be wrong: the two counts stay unknown until a reload succeeds.
        const QString hint = QStringLiteral("定義ファイルを読み込めなかったため、平日と休日は数えていません。\n") +
                             RulesProblem();
        m_ui->LabelWorkday->setText(QStringLiteral("平日： ？"));
        m_ui->LabelHoliday->setText(QStringLiteral("休日： ？"));
        for (QLabel* label : {m_ui->LabelWorkday, m_ui->LabelHoliday}) {
            label->setToolTip(hint);
            THintSwitch::SetShowAlways(label, true);
        }
    }
    emit PeriodShown(FromDate(), ToDate());
}

void TMainWindow::SetEraShown(bool on)
{
    const bool changed = on != m_eraShown;
    ApplyEraShown(on);
    RefreshPeriod(this);
    if (changed)
        emit EraShownChanged(on);
}

TDate TMainWindow::FromDate() const
{
    return SerialFromQDate(m_ui->FromDatePicker->date());
}

TDate TMainWindow::ToDate() const
{
    return SerialFromQDate(m_ui->ToDatePicker->date());
}

void TMainWindow::ApplyEraShown(bool on)
{
    m_eraShown = on;
    m_ui->FromDatePicker->SetEraShown(on);
    m_ui->ToDatePicker->SetEraShown(on);
}

void TMainWindow::ShowPeriodMessage()
{
    QLabel* label = m_ui->LabelMessage;
    constexpr int designPixels = 16;  // the result labels' font
    constexpr int smallestPixels = 12;
    const TPeriodCaption fitted = FitPeriodCaption(m_message.Caption, m_messageEnds.first, m_messageEnds.second,
                                                   TahomaPixels(designPixels, true), label->contentsRect().width(),
                                                   smallestPixels);
    label->setFont(TahomaPixels(fitted.PixelSize, true));
    // A second line takes the room above and below the design's one line.
    const int lines = fitted.Shown.contains(u'\n') ? 2 : 1;
    constexpr int designTop = 11;
    constexpr int designHeight = 22;
    const int height = std::max(designHeight, label->fontMetrics().lineSpacing() * lines + 2);
    label->setGeometry(label->x(), std::max(2, designTop - (height - designHeight) / 2), label->width(), height);
    label->setText(fitted.Shown);
    // A shortened line is given whole in its hint, whatever the hint switch says.
    const QString whole = fitted.IsShortened ? m_message.Caption + u'\n' + m_message.Hint : m_message.Hint;
    label->setToolTip(whole);
    THintSwitch::SetShowAlways(label, fitted.IsShortened || m_message.HintAlways);
    // A screen reader reads the hint (the years and months) as the labels'
    // percentages are read, and the whole line where the label shortened it.
    label->setAccessibleDescription(whole.trimmed());
}

void TMainWindow::CountStartDayClicked()
{
    RefreshPeriod(m_ui->CountStartDayBox);
}

void TMainWindow::IgnoreNationalClicked()
{
    m_session.SetIgnoreNational(m_ui->IgnoreNationalBox->isChecked());
    m_session.RequestReload();
}

void TMainWindow::SetNamedDatesEditing(bool editing)
{
    m_buttons->SetEditing(editing);
}

bool TMainWindow::IsNamedDatesEditing() const
{
    return m_buttons->IsEditing();
}

void TMainWindow::FitNamedDateButtons(const QStringList& oldList)
{
    m_buttons->AfterReplacement(oldList);
}

void TMainWindow::RulesReloaded()
{
    RefreshCalendars(); // without rules, no rest days to show
    // A window shown before it is complete (ShowWhileBuilding) shows the
    // start's error over its first frame rather than over an unpainted window.
    if (!RulesProblem().isEmpty() && m_services.ShowWhileBuilding && !m_periodShown)
        m_startProblemWaits = true;
    else if (!RulesProblem().isEmpty())
        m_services.Messages.Error(RulesProblem());
    // Also after a failure: the display then says that its counts are unknown.
    if (m_periodShown)
        RefreshPeriod(this);
}

void TMainWindow::SystemCommand(int value)
{
    DefinitionFile file{};
    if (RuleFileOfMenuCommand(value, file)) {
        m_editing->Edit(value);
        return;
    }
    switch (value) {
    case TSystemMenu::Options:
        emit OptionsRequested();
        break;
    case TSystemMenu::ShowHint:
        ToggleHints();
        break;
    case TSystemMenu::About:
        emit AboutRequested();
        break;
    case TSystemMenu::VerifyHolidays:
        emit HolidayListCheckRequested();
        break;
    case TSystemMenu::YearCalendar:
        emit YearCalendarRequested(m_ui->FromDatePicker->date().year());
        break;
    case TSystemMenu::Close:
        close();
        break;
    default:
        break;
    }
}

void TMainWindow::ToggleHints()
{
    const bool on = !m_hints->IsOn();
    m_hints->SetOn(on);
    if (!on)
        QToolTip::hideText();
    m_systemMenu->SetHintChecked(on);
}

bool TMainWindow::IsBackground(const QPoint& pos) const
{
    // Everything but the controls: a button of any kind (the named dates, the
    // check boxes, the menu icon), a picker or a named-date group. The panels
    // and the result labels are background.
    for (const QWidget* w = childAt(pos); w && w != this; w = w->parentWidget())
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const TRadioGroup*>(w))
            return false;
    return true;
}

void TMainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens on the window's background.
    if (event->reason() != QContextMenuEvent::Mouse || !IsBackground(event->pos())) {
        event->ignore();
        return;
    }
    event->accept();
    m_systemMenu->Popup(event->globalPos());
}

void TMainWindow::ListYear()
{
    // The year of FromDatePicker, also when it is the later date.
    const int year = m_ui->FromDatePicker->date().year();
    QString path;
    try {
        path = YearListingFile::Write(m_session.Model(), year, DateSeparator(UserLocale()),
                                      m_eraShown ? WrittenDate::YearHeading(year) : QString());
    } catch (const TFileError& e) {
        m_services.Messages.Error(e.Message());
        return;
    }
    // Without an associated program nothing happens; a program that cannot
    // start (a terminal program and no terminal) would leave the user nothing.
    if (m_services.Opener->Open(path) == TOpenOutcome::NotStarted)
        m_services.Messages.Error(
            YearListingFile::OpenFailedMessage(year, path, m_services.Associations.TerminalProgramWithoutTerminal(path)));
}

void TMainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Labels, panels and the named-date groups pass their mouse events on to
    // the window; of these only the labels and panels are background.
    if (event->button() == Qt::LeftButton && IsBackground(event->position().toPoint()))
        ListYear();
    QWidget::mouseDoubleClickEvent(event);
}

void TMainWindow::OpenNamedDateMenu(TRadioGroup* group, const QPoint& pos, bool keyboard)
{
    const auto menu = m_buttons->OpenPopup(*group, keyboard ? -1 : pos.y(), group->ButtonsTop(), group->ButtonsBottom());
    if (!menu)
        return;
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("DayPopup"));
    QAction* up = popup.addAction(QStringLiteral("上へ移動"), this, [this] { m_buttons->MoveUp(); });
    up->setObjectName(QStringLiteral("DayUp"));
    up->setEnabled(menu->UpEnabled);
    QAction* down = popup.addAction(QStringLiteral("下へ移動"), this, [this] { m_buttons->MoveDown(); });
    down->setObjectName(QStringLiteral("DayDown"));
    down->setEnabled(menu->DownEnabled);
    popup.addSeparator();
    QMenu* add = popup.addMenu(QStringLiteral("ボタン表示の追加"));
    add->setObjectName(QStringLiteral("DayAdd"));
    auto addNames = [this](QMenu* into, const QStringList& names) {
        for (const QString& name : names) {
            // The caption is the name itself: no access keys are made of "&".
            QAction* item = into->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
            connect(item, &QAction::triggered, this, [this, name] { m_buttons->Add(name); });
        }
    };
    addNames(add, menu->Names);
    for (const auto& [caption, names] : menu->Groups)
        addNames(add->addMenu(caption), names);
    if (add->isEmpty()) {
        // Nothing to offer: the item stays, without a submenu, and does nothing.
        QAction* nothing = new QAction(QStringLiteral("ボタン表示の追加"), &popup);
        nothing->setObjectName(QStringLiteral("DayAdd"));
        popup.insertAction(add->menuAction(), nothing);
        popup.removeAction(add->menuAction());
    }
    QAction* remove = popup.addAction(QStringLiteral("ボタン表示の削除"), this, [this] { m_buttons->Delete(); });
    remove->setObjectName(QStringLiteral("DayDelete"));
    remove->setEnabled(menu->DeleteEnabled);
    QAction* edit = popup.addAction(QStringLiteral("日付の編集"), this, [this] { emit EditNamedDatesRequested(); });
    edit->setObjectName(QStringLiteral("DayEdit"));
    const QPoint at = keyboard ? group->mapToGlobal(QPoint(group->width() / 2, group->VisibleButtonArea().top()))
                               : group->mapToGlobal(pos);
    popup.exec(at);
}

void TMainWindow::ApplyStoredGeometry(const TAppSettings& s)
{
    // The stored geometry is the outer one. It may come from another screen
    // setup or a hand-edited file: it is brought onto the screens first.
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    m_storedOuter = FitToScreens(s.Left, s.Top, s.Width, s.Height, screens,
                                 QSize(MinimumWindowSide, MinimumWindowSide));
    // A top-level window's position is that of its frame; its size is that of
    // the client area until the frame is known (AdoptFrame).
    move(m_storedOuter.topLeft());
    resize(m_storedOuter.size());
    m_handHeight = m_storedOuter.height();
}

void TMainWindow::ApplySettings(const TAppSettings& s)
{
    // The geometry is applied first of all (ApplyStoredGeometry).
    m_ui->FromGroup->SetItems(s.From.Items);
    m_ui->FromGroup->SetItemIndexSilently(s.From.Index);
    m_ui->ToGroup->SetItems(s.To.Items);
    m_ui->ToGroup->SetItemIndexSilently(s.To.Index);
    m_ui->CountStartDayBox->setChecked(s.CountDayFrom);
    m_ui->IgnoreNationalBox->setChecked(s.IgnoreHoliday);
    m_hints->SetOn(s.ShowHint);
    ApplyEraShown(s.ShowEra);
}

void TMainWindow::RefreshCalendars()
{
    for (TDatePicker* picker : {m_ui->FromDatePicker, m_ui->ToDatePicker}) {
        if (auto* calendar = qobject_cast<TRestDayCalendar*>(picker->MadeCalendar()))
            calendar->RefreshRestDays();
    }
}

TAppSettings TMainWindow::CurrentSettings() const
{
    TAppSettings s;
    const QRect frame = frameGeometry();
    s.Top = frame.top();
    s.Left = frame.left();
    s.Width = frame.width();
    // The height the user gave it, not the one the buttons took.
    s.Height = frame.height() - height() + (m_handHeight > 0 ? std::min(m_handHeight, height()) : height());
    s.From = {m_ui->FromGroup->Items(), m_ui->FromGroup->ItemIndex()};
    s.To = {m_ui->ToGroup->Items(), m_ui->ToGroup->ItemIndex()};
    s.CountDayFrom = m_ui->CountStartDayBox->isChecked();
    s.IgnoreHoliday = m_ui->IgnoreNationalBox->isChecked();
    s.ShowHint = m_hints->IsOn();
    s.ShowEra = m_eraShown;
    s.Paths = m_session.Paths();
    s.Year = m_session.YearSettings();
    return s;
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept();
}

bool TMainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (!m_controlsMade)
        return handled; // shown before its controls are made (ShowWhileBuilding)
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // The window manager frames the window after it is shown and then
        // moves it; the frame is known from that moment.
        if (!m_frameAdopted)
            AdoptFrame();
        if (event->type() == QEvent::Show)
            FitHeightToButtons();
        break;
    default:
        break;
    }
    return handled;
}

QMargins TMainWindow::FrameMargins() const
{
    const QWindow* window = windowHandle();
    return window && isVisible() ? window->frameMargins() : QMargins();
}

void TMainWindow::AdoptFrame()
{
    const QMargins frame = FrameMargins();
    if (frame.isNull())
        return; // not framed yet, or no window manager: outer and client sizes agree
    m_frameAdopted = true;
    UpdateMinimumSize();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    resize((m_storedOuter.size() - frameSize).expandedTo(minimumSize()));
    m_handHeight = height();
    FitHeightToButtons();
}

void TMainWindow::FitHeightToButtons()
{
    const QScreen* onScreen = screen();
    if (!onScreen || !isVisible())
        return; // fitted once shown: the stored size comes first
    // A window manager frames the window after it is shown: fitted then
    // (AdoptFrame), to the room its frame leaves.
    if (!m_frameAdopted && QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    const QMargins frame = FrameMargins();
    const QRect available = onScreen->availableGeometry();
    // What the window holds besides the groups stays; the groups take the rest.
    const int besides = height() - m_ui->FromGroup->height();
    const int needed =
        std::max(m_ui->FromGroup->HeightForAllButtons(), m_ui->ToGroup->HeightForAllButtons()) + besides;
    const int room = available.height() - frame.top() - frame.bottom();
    const int target = std::max({m_handHeight, std::min(needed, room), minimumHeight()});
    if (target == height())
        return;
    m_fittedHeight = target;
    m_fitting = true;
    resize(width(), target);
    // Grown past the screen's bottom: up as far as it must.
    const QRect outer = frameGeometry();
    if (outer.bottom() > available.bottom())
        move(outer.left(), std::max(available.top(), available.bottom() + 1 - outer.height()));
    m_fitting = false;
}

void TMainWindow::UpdateTabOrder()
{
    // The menu button first: it stands at the top-left corner.
    QList<QWidget*> order = {m_ui->FromDatePicker, m_ui->ToDatePicker};
    if (m_systemMenu)
        order.prepend(static_cast<QWidget*>(m_systemMenu->IconButton()));
    for (TRadioGroup* group : {m_ui->FromGroup, m_ui->ToGroup})
        for (QRadioButton* button : group->Buttons())
            order.append(button);
    order.append({m_ui->CountStartDayBox, m_ui->IgnoreNationalBox});
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TMainWindow::UpdateMinimumSize()
{
    // The buttons make the window taller (FitHeightToButtons), never its
    // smallest size: the user may make it shorter and let the groups scroll.
    const QMargins frame = FrameMargins();
    setMinimumSize(MinimumWindowSide - frame.left() - frame.right(), MinimumWindowSide - frame.top() - frame.bottom());
}

void TMainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_controlsMade)
        return;
    // A height the window did not give itself is the user's (or the window manager's on the user's behalf).
    if (isVisible() && !m_fitting && event->size().height() != m_fittedHeight)
        m_handHeight = event->size().height();
    LayOutControls();
}

void TMainWindow::LayOutControls()
{
    const int w = width();
    const int h = height();
    // Anchors: the panels follow the width; the groups follow the height; the
    // check-box panel stays at the bottom.
    m_ui->PanelMessage->setGeometry(14, 16, w - (DesignWidth - 306), 74);
    m_ui->PanelCheckBox->setGeometry(14, h - (DesignHeight - 260), w - (DesignWidth - 306), 30);
    const int groupHeight = h - (DesignHeight - 95);
    // Two even columns 18 pixels apart.
    const int panelWidth = m_ui->PanelMessage->width();
    const int columnWidth = (panelWidth - 18) / 2;
    const int fromLeft = m_ui->FromGroup->x();
    const int toLeft = fromLeft + columnWidth + 18;
    // A refused date's note stands under its picker; the groups make room for it.
    int groupsTop = 148;
    for (TRefusalNote* note : {m_fromRefusal, m_toRefusal}) {
        const QWidget* picker = note->buddy();
        const int left = note == m_fromRefusal ? fromLeft : toLeft;
        note->setGeometry(left, picker->geometry().bottom() + 3, columnWidth, note->heightForWidth(columnWidth));
        if (note->isVisibleTo(this))
            groupsTop = std::max(groupsTop, note->geometry().bottom() + 5);
    }
    m_ui->FromGroup->setGeometry(fromLeft, groupsTop, columnWidth, groupHeight - (groupsTop - 148));
    m_ui->ToGroup->setGeometry(toLeft, groupsTop, columnWidth, groupHeight - (groupsTop - 148));
    m_ui->LabelHoliday->move(toLeft - m_ui->PanelMessage->x(), m_ui->LabelHoliday->y());
    // The result labels use the room the panel gives them.
    m_ui->LabelMessage->resize(panelWidth - 16, m_ui->LabelMessage->height());
    m_ui->LabelWorkday->resize(m_ui->LabelHoliday->x() - m_ui->LabelWorkday->x() - 4, m_ui->LabelWorkday->height());
    m_ui->LabelHoliday->resize(panelWidth - m_ui->LabelHoliday->x() - 4, m_ui->LabelHoliday->height());
    m_ui->ToDatePicker->move(toLeft, m_ui->ToDatePicker->y());
    m_ui->IgnoreNationalBox->move(toLeft - m_ui->PanelCheckBox->x() + 8, m_ui->IgnoreNationalBox->y());
    if (!m_message.Caption.isEmpty())
        ShowPeriodMessage(); // the line's room changed
}

void TMainWindow::BringToFront(const QString& activationToken)
{
    WindowActivation::BringToFront(*this, activationToken);
}
