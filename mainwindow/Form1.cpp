#include "Form1.h"

#include "Clock.h"
#include "DateSectionSelector.h"
#include "DefinitionEditing.h"
#include "DocumentOpener.h"
#include "FileAssociations.h"
#include "HintSwitch.h"
#include "MessageBoxes.h"
#include "NamedDates.h"
#include "PeriodCaption.h"
#include "PeriodSummary.h"
#include "PeriodTexts.h"
#include "ProcessLauncher.h"
#include "ProgramIcon.h"
#include "RadioGroup.h"
#include "QDateSerial.h"
#include "NamedRestDays.h"
#include "RestDayCalendar.h"
#include "SystemMenu.h"
#include "TextFile.h"
#include "UserLocale.h"
#include "YearListingFile.h"
#include "WindowPlacement.h"
#include "WrittenDate.h"
#include "ui_Form1.h"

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
#include <QScreen>
#include <QToolTip>
#include <QWindow>

namespace {

// Designed client size; controls keep their distances to the window edges
// they are anchored to.
constexpr int DesignWidth = 334;
constexpr int DesignHeight = 302;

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

const QString& TForm1::Title()
{
    static const QString title = QStringLiteral("Quorvane - 期間内の平日・休日を数える");
    return title;
}

TForm1::TForm1(TCalendarModel& model, TFormServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_ui(std::make_unique<Ui::TForm1>())
{
    m_ui->setupUi(this);
    setWindowTitle(Title());
    setWindowIcon(ProgramIcon());
    // A sizeable window with the system menu and the close button only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFont(TahomaPixels(11));
    for (QLabel* label : {m_ui->LabelMessage, m_ui->LabelWorkday, m_ui->LabelHoliday})
        label->setFont(TahomaPixels(16, true));
    const QLocale locale = UserLocale();
    for (QDateEdit* picker : {m_ui->DTPFrom, m_ui->DTPTo}) {
        picker->setFont(TahomaPixels(13));
        picker->setLocale(locale);
        picker->setDisplayFormat(LongDateFormat(locale));
        picker->setDateRange(QDate(1601, 1, 1), QDate(2999, 12, 31));
        picker->setCalendarWidget(new TRestDayCalendar(picker));
        new TDateSectionSelector(picker);
    }
    // A screen reader tells the two pickers apart by the groups below them.
    m_ui->DTPFrom->setAccessibleName(m_ui->RGFrom->title());
    m_ui->DTPTo->setAccessibleName(m_ui->RGTo->title());
    m_hints = new THintSwitch(this);
    if (!m_services.Opener) {
        m_ownOpener = std::make_unique<TGioDocumentOpener>();
        m_services.Opener = m_ownOpener.get();
    }
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // Screen metrics for the named-date menu.
    ComputeMenuMetrics(m_services.ScreenHeight, m_services.MenuLineHeight, m_context.MenuCapacity,
                       m_context.MenuGroupSize);
    // The current year is fixed now, with the named dates that count from it.
    m_namedDates = std::make_unique<TNamedDates>(m_services.Clock, DefinitionCollator());

    m_context.TempFolder = m_services.TempFolder;
    m_context.DataFolder = m_services.DataFolder;
    m_context.SettingsPath = m_context.DataFolder + QStringLiteral("Quorvane.INI");
    m_context.StandardPaths = DefinitionPathsIn(m_context.DataFolder);

    // Settings: a missing file reads as all defaults. One that exists but
    // cannot be read also does, and is left alone at exit so that nothing the
    // user kept in it is lost.
    try {
        m_settingsFile.Load(m_context.SettingsPath);
    } catch (const TFileError& e) {
        m_settingsUnreadable = true;
        m_services.Messages.Warning(e.Message() + QStringLiteral("\n既定の設定で始めます。このファイルは終了時に書き換えません。"));
    }
    TAppSettings defaults;
    defaults.Width = DesignWidth;
    defaults.Height = DesignHeight;
    defaults.Paths = m_context.StandardPaths;
    const TAppSettings settings = TAppSettings::Read(m_settingsFile, defaults);
    ApplySettings(settings);
    UpdateMinimumSize();
    UpdateTabOrder();
    for (TRadioGroup* group : {m_ui->RGFrom, m_ui->RGTo})
        connect(group, &TRadioGroup::ButtonsChanged, this, &TForm1::UpdateTabOrder);

    m_context.ProgramFolder = m_services.ProgramFolder;
    ProvisionDataFolder(m_context.DataFolder, m_context.ProgramFolder, m_context.CurrentPaths);
    m_context.EditorPath = m_services.Associations.DefaultApplicationFor(m_context.CurrentPaths.Specialday);

    m_systemMenu = new TSystemMenu(this, m_hints->IsOn());
    connect(m_systemMenu, &TSystemMenu::Command, this, &TForm1::SystemCommand);
    TProcessLauncher* launcher = m_services.Launcher;
    if (!launcher)
        launcher = new TDetachedProcessLauncher(this);
    m_editing = new TDefinitionEditing(*launcher, m_services.Associations, m_services.Messages,
                                       [this] { ReloadRules(); }, this);
    connect(m_editing, &TDefinitionEditing::EditingChanged, this,
            [this](int command, bool running) { m_systemMenu->SetEnabled(command, !running); });

    m_model.ResetDayTable();
    LoadNamedDateFile();
    m_editing->SetRuleFiles(m_context.CurrentPaths);
    LoadRules();
    // The pickers' calendars show the rest days of the rules just loaded and
    // follow every reload (LoadRules refreshes them).
    for (QDateEdit* picker : {m_ui->DTPFrom, m_ui->DTPTo}) {
        if (auto* calendar = qobject_cast<TRestDayCalendar*>(picker->calendarWidget())) {
            calendar->SetRestDays([this](int year) {
                if (!m_rulesProblem.isEmpty())
                    return std::vector<TNamedRestDay>();
                TNamedRestDayOptions options;
                options.IncludeWeekly = true;
                options.IncludeWorking = true;
                return NamedRestDays(m_model, m_lines, year, year, options);
            });
        }
    }
    m_fromPhrase.clear();
    m_toPhrase.clear();
    m_buttons = std::make_unique<TNamedDateButtons>(*m_namedDates, m_services.Messages, *m_ui->RGFrom,
                                                    *m_ui->RGTo, static_cast<TNamedDateHost&>(*this));
    m_buttons->MenuCapacity = m_context.MenuCapacity;
    m_buttons->MenuGroupSize = m_context.MenuGroupSize;
    // Only now, so that applying the stored settings computed nothing.
    ConnectHandlers();
    m_buttons->FirstDisplay();
}

void TForm1::ConnectHandlers()
{
    connect(m_ui->DTPFrom, &QDateEdit::dateChanged, this, [this] { DTPFromChange(m_ui->DTPFrom); });
    connect(m_ui->DTPTo, &QDateEdit::dateChanged, this, [this] { DTPFromChange(m_ui->DTPTo); });
    m_ui->RGFrom->OnClick = [this] { m_buttons->Click(*m_ui->RGFrom); };
    m_ui->RGTo->OnClick = [this] { m_buttons->Click(*m_ui->RGTo); };
    connect(m_ui->CBCountDayFrom, &QCheckBox::clicked, this, &TForm1::CBCountDayFromClick);
    connect(m_ui->CBIgnoreHoliday, &QCheckBox::clicked, this, &TForm1::CBIgnoreHolidayClick);
    for (TRadioGroup* group : {m_ui->RGFrom, m_ui->RGTo})
        connect(group, &TRadioGroup::ContextPopup, this,
                [this, group](const QPoint& pos, bool keyboard) { RGFromContextPopup(group, pos, keyboard); });
}

void TForm1::ShowNamedDate(TButtonGroup& group, TDate date, const QString& phrase)
{
    const bool isFrom = &group == static_cast<TButtonGroup*>(m_ui->RGFrom);
    QDateEdit* picker = isFrom ? m_ui->DTPFrom : m_ui->DTPTo;
    {
        const QSignalBlocker quiet(picker); // a picker set from here runs no change reaction
        picker->setDate(QDateFromSerial(date));
    }
    (isFrom ? m_fromPhrase : m_toPhrase) = phrase;
    DTPFromChange(isFrom ? static_cast<QObject*>(m_ui->RGFrom) : m_ui->RGTo);
}

void TForm1::DTPFromChange(QObject* sender)
{
    if (sender == m_ui->DTPFrom) {
        m_fromPhrase.clear();
        m_ui->RGFrom->SetItemIndexSilently(-1);
    } else if (sender == m_ui->DTPTo) {
        m_toPhrase.clear();
        m_ui->RGTo->SetItemIndexSilently(-1);
    }
    const TPeriodSummary summary =
        SummarizePeriod(m_model, SerialFromQDate(m_ui->DTPFrom->date()), SerialFromQDate(m_ui->DTPTo->date()),
                        m_ui->CBCountDayFrom->isChecked());
    QString fromPhrase = m_fromPhrase;
    QString toPhrase = m_toPhrase;
    if (m_eraShown) {
        // An end that a picker gives is named by its written date.
        if (fromPhrase.isEmpty())
            fromPhrase = m_ui->DTPFrom->DateText() + QStringLiteral("から");
        if (toPhrase.isEmpty())
            toPhrase = m_ui->DTPTo->DateText() + QStringLiteral("まで");
    }
    const TPeriodTexts texts = MakePeriodTexts(summary, fromPhrase, toPhrase, UserLocale());
    m_message = texts.Message;
    m_messagePhrases = {fromPhrase, toPhrase};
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
    if (!m_rulesProblem.isEmpty()) {
        // Counts from rules that stopped loading halfway would look right and
        // be wrong: the two counts stay unknown until a reload succeeds.
        const QString hint = QStringLiteral("定義ファイルを読み込めなかったため、平日と休日は数えていません。\n") +
                             m_rulesProblem;
        m_ui->LabelWorkday->setText(QStringLiteral("平日： ？"));
        m_ui->LabelHoliday->setText(QStringLiteral("休日： ？"));
        for (QLabel* label : {m_ui->LabelWorkday, m_ui->LabelHoliday}) {
            label->setToolTip(hint);
            THintSwitch::SetShowAlways(label, true);
        }
    }
}

void TForm1::SetEraShown(bool on)
{
    m_eraShown = on;
    m_ui->DTPFrom->SetEraShown(on);
    m_ui->DTPTo->SetEraShown(on);
    DTPFromChange(this);
}

void TForm1::ShowPeriodMessage()
{
    QLabel* label = m_ui->LabelMessage;
    const TPeriodCaption fitted = FitPeriodCaption(m_message.Caption, m_messagePhrases.first, m_messagePhrases.second,
                                                   label->fontMetrics(), label->contentsRect().width());
    label->setText(fitted.Shown);
    // A shortened line is given whole in its hint, whatever the hint switch says.
    label->setToolTip(fitted.IsShortened ? m_message.Caption + u'\n' + m_message.Hint : m_message.Hint);
    THintSwitch::SetShowAlways(label, fitted.IsShortened || m_message.HintAlways);
    label->setAccessibleDescription(m_message.Caption);
}

void TForm1::CBCountDayFromClick()
{
    DTPFromChange(m_ui->CBCountDayFrom);
}

void TForm1::CBIgnoreHolidayClick()
{
    m_model.IgnoreNational = m_ui->CBIgnoreHoliday->isChecked();
    ReloadRules();
}

void TForm1::ReloadRules()
{
    if (m_reloading) {
        m_reloadAgain = true;
        return;
    }
    m_reloading = true;
    m_editing->SetRuleFiles(m_context.CurrentPaths); // the options may have changed them
    do {
        m_reloadAgain = false;
        m_model.ResetDayTable();
        LoadRules();
        // Also after a failure: the display then says that its counts are unknown.
        DTPFromChange(this);
    } while (m_reloadAgain);
    m_reloading = false;
}

void TForm1::SystemCommand(int value)
{
    switch (value) {
    case TSystemMenu::EditSpecialday:
    case TSystemMenu::EditHoliday:
    case TSystemMenu::EditSyunbun:
    case TSystemMenu::EditSyuubun:
        m_editing->Edit(value);
        break;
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
    case TSystemMenu::Close:
        close();
        break;
    default:
        break;
    }
}

void TForm1::ToggleHints()
{
    const bool on = !m_hints->IsOn();
    m_hints->SetOn(on);
    if (!on)
        QToolTip::hideText();
    m_systemMenu->SetHintChecked(on);
}

bool TForm1::IsBackground(const QPoint& pos) const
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

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens on the window's background.
    if (event->reason() != QContextMenuEvent::Mouse || !IsBackground(event->pos())) {
        event->ignore();
        return;
    }
    event->accept();
    m_systemMenu->Popup(event->globalPos());
}

bool TForm1::ApplyDefinitionPaths(const TDefinitionPaths& paths, const QStringList& oldNamedDateList)
{
    m_context.CurrentPaths.Day = paths.Day;
    QStringList lines;
    try {
        lines = ReadTextFile(paths.Day).Lines;
    } catch (const TFileError& e) {
        // The named dates, the buttons, the other paths and the rules stay as they were.
        m_services.Messages.Error(e.Message());
        return false;
    }
    m_namedDates->NamedDateList = lines;
    m_namedDates->LoadNamedDates(m_services.Messages);
    m_buttons->AfterReplacement(oldNamedDateList);
    m_context.CurrentPaths.Specialday = paths.Specialday;
    m_context.CurrentPaths.Holiday = paths.Holiday;
    m_context.CurrentPaths.Syunbun = paths.Syunbun;
    m_context.CurrentPaths.Syuubun = paths.Syuubun;
    ReloadRules(); // also points the editing commands and the watcher at the new files
    return true;
}

void TForm1::FormDblClick()
{
    // The year of DTPFrom, also when it is the later date.
    const int year = m_ui->DTPFrom->date().year();
    QString path;
    try {
        path = YearListingFile::Write(m_model, year, DateSeparator(UserLocale()),
                                      m_eraShown ? WrittenDate::YearHeading(year) : QString());
    } catch (const TFileError& e) {
        m_services.Messages.Error(e.Message());
        return;
    }
    // Without an associated program nothing happens; a program that cannot
    // start (a terminal program and no terminal) would leave the user nothing.
    if (m_services.Opener->Open(path) == TOpenOutcome::NotStarted)
        m_services.Messages.Error(YearListingFile::OpenFailedMessage(year, path));
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Labels, panels and the named-date groups pass their mouse events on to
    // the window; of these only the labels and panels are background.
    if (event->button() == Qt::LeftButton && IsBackground(event->position().toPoint()))
        FormDblClick();
    QWidget::mouseDoubleClickEvent(event);
}

void TForm1::RGFromContextPopup(TRadioGroup* group, const QPoint& pos, bool keyboard)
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

void TForm1::ApplySettings(const TAppSettings& s)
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
    m_context.OptionsWidth = s.OptionsWidth;
    m_ui->RGFrom->SetItems(s.From.Items);
    m_ui->RGFrom->SetItemIndexSilently(s.From.Index);
    m_ui->RGTo->SetItems(s.To.Items);
    m_ui->RGTo->SetItemIndexSilently(s.To.Index);
    m_ui->CBCountDayFrom->setChecked(s.CountDayFrom);
    m_ui->CBIgnoreHoliday->setChecked(s.IgnoreHoliday);
    m_model.IgnoreNational = s.IgnoreHoliday;
    m_hints->SetOn(s.ShowHint);
    m_eraShown = s.ShowEra;
    m_ui->DTPFrom->SetEraShown(s.ShowEra);
    m_ui->DTPTo->SetEraShown(s.ShowEra);
    m_context.CurrentPaths = s.Paths;
}

void TForm1::LoadNamedDateFile()
{
    m_namedDates->NamedDateList.clear();
    try {
        m_namedDates->NamedDateList = ReadTextFile(m_context.CurrentPaths.Day).Lines;
    } catch (const TFileError& e) {
        m_services.Messages.Error(e.Message());
    }
    m_namedDates->LoadNamedDates(m_services.Messages);
}

bool TForm1::LoadRules()
{
    try {
        LoadDefinitionFiles(m_model, m_lines, m_context.CurrentPaths, m_services.Messages, DefinitionCollator());
    } catch (const TFileError& e) {
        m_rulesProblem = e.Message();
        RefreshCalendars(); // no rest days to show
        m_services.Messages.Error(e.Message());
        return false;
    }
    m_rulesProblem.clear();
    RefreshCalendars();
    return true;
}

void TForm1::RefreshCalendars()
{
    for (QDateEdit* picker : {m_ui->DTPFrom, m_ui->DTPTo}) {
        if (auto* calendar = qobject_cast<TRestDayCalendar*>(picker->calendarWidget()))
            calendar->RefreshRestDays();
    }
}

TAppSettings TForm1::CurrentSettings() const
{
    TAppSettings s;
    const QRect frame = frameGeometry();
    s.Top = frame.top();
    s.Left = frame.left();
    s.Width = frame.width();
    s.Height = frame.height();
    s.OptionsWidth = m_context.OptionsWidth;
    s.From = {m_ui->RGFrom->Items(), m_ui->RGFrom->ItemIndex()};
    s.To = {m_ui->RGTo->Items(), m_ui->RGTo->ItemIndex()};
    s.CountDayFrom = m_ui->CBCountDayFrom->isChecked();
    s.IgnoreHoliday = m_ui->CBIgnoreHoliday->isChecked();
    s.ShowHint = m_hints->IsOn();
    s.ShowEra = m_eraShown;
    s.Paths = m_context.CurrentPaths;
    return s;
}

bool TForm1::WriteSettings()
{
    if (m_settingsUnreadable)
        return false;
    // The file as it is now, with whatever was edited in it by hand while the
    // window ran; only what the window changed since the start goes into it.
    TIniFile onDisk;
    QStringList refused;
    try {
        onDisk.Load(m_context.SettingsPath);
        refused = CurrentSettings().WriteChanges(onDisk, m_settingsFile, m_context.SettingsPath);
        onDisk.Save(m_context.SettingsPath);
    } catch (const TFileError& e) {
        m_services.Messages.Error(e.Message());
        return false;
    }
    m_settingsFile = onDisk; // a later write compares with what this one wrote
    for (const QString& message : refused)
        m_services.Messages.Error(message);
    return refused.isEmpty();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!m_settingsWritten) {
        m_settingsWritten = true; // once per run, also when it fails
        WriteSettings();
    }
    event->accept();
}

bool TForm1::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // The window manager frames the window after it is shown and then
        // moves it; the frame is known from that moment.
        if (!m_frameAdopted)
            AdoptFrame();
        break;
    default:
        break;
    }
    return handled;
}

QMargins TForm1::FrameMargins() const
{
    const QWindow* window = windowHandle();
    return window && isVisible() ? window->frameMargins() : QMargins();
}

void TForm1::AdoptFrame()
{
    const QMargins frame = FrameMargins();
    if (frame.isNull())
        return; // not framed yet, or no window manager: outer and client sizes agree
    m_frameAdopted = true;
    UpdateMinimumSize();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    resize((m_storedOuter.size() - frameSize).expandedTo(minimumSize()));
}

void TForm1::UpdateTabOrder()
{
    QList<QWidget*> order = {m_ui->DTPFrom, m_ui->DTPTo};
    for (TRadioGroup* group : {m_ui->RGFrom, m_ui->RGTo})
        for (QRadioButton* button : group->Buttons())
            order.append(button);
    order.append({m_ui->CBCountDayFrom, m_ui->CBIgnoreHoliday});
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TForm1::UpdateMinimumSize()
{
    // The buttons never make the window bigger: groups with more buttons than
    // fit scroll instead (a window taller than its screen cannot be used).
    const QMargins frame = FrameMargins();
    setMinimumSize(MinimumWindowSide - frame.left() - frame.right(), MinimumWindowSide - frame.top() - frame.bottom());
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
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
    const int fromLeft = m_ui->RGFrom->x();
    const int toLeft = fromLeft + columnWidth + 18;
    m_ui->RGFrom->setGeometry(fromLeft, 148, columnWidth, groupHeight);
    m_ui->RGTo->setGeometry(toLeft, 148, columnWidth, groupHeight);
    m_ui->LabelHoliday->move(toLeft - m_ui->PanelMessage->x(), m_ui->LabelHoliday->y());
    // The result labels use the room the panel gives them.
    m_ui->LabelMessage->resize(panelWidth - 16, m_ui->LabelMessage->height());
    m_ui->LabelWorkday->resize(m_ui->LabelHoliday->x() - m_ui->LabelWorkday->x() - 4, m_ui->LabelWorkday->height());
    m_ui->LabelHoliday->resize(panelWidth - m_ui->LabelHoliday->x() - 4, m_ui->LabelHoliday->height());
    m_ui->DTPTo->move(toLeft, m_ui->DTPTo->y());
    m_ui->CBIgnoreHoliday->move(toLeft - m_ui->PanelCheckBox->x() + 8, m_ui->CBIgnoreHoliday->y());
    if (!m_message.Caption.isEmpty())
        ShowPeriodMessage(); // the line's room changed
}

void TForm1::BringToFront()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}
