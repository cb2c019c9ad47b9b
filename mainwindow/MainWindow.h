#pragma once

#include "AppSettings.h"
#include "MenuMetrics.h"
#include "NamedDateButtons.h"
#include "PeriodCaption.h"
#include "PeriodTexts.h"

#include <QWidget>

#include <functional>
#include <memory>

class TDefinitionEditing;
class TDocumentOpener;
class TFileAssociations;
class THintSwitch;
class TMessageBoxes;
class TSession;
class TProcessLauncher;
class TRadioGroup;
class TRefusalNote;
class TSystemMenu;
namespace Ui {
class TMainWindow;
}

// What the main window needs from outside the process.
struct TMainWindowServices {
    TMessageBoxes& Messages;
    const TFileAssociations& Associations;
    int ScreenHeight = 0;  // primary screen, pixels
    int MenuLineHeight = 0;
    // Starts the rule files' editor; null: programs are started detached.
    TProcessLauncher* Launcher = nullptr;
    // Opens the year listing; null: the desktop's default program through GIO.
    TDocumentOpener* Opener = nullptr;
    // Measures the popup menu's line height (pixels) when the window needs it,
    // in place of MenuLineHeight; null: MenuLineHeight is used.
    std::function<int()> MeasureMenuLineHeight{};
    // The window is shown (mapped, unpainted) before its controls are made:
    // the display server maps it while the fonts load and the texts are laid
    // out. Nothing is painted until ShowFirstPeriod, so the first frame has
    // every control in place.
    bool ShowWhileBuilding = false;
};

// The main window: two date pickers, two groups of named-date buttons, the
// period display and the two counting options. It shows the state of a
// session it does not own (the rules, the named dates, the paths) and follows
// its reloads; the user's intents go to the session or out as signals. The
// program runs the start-up and writes the settings when the window closes.
class TMainWindow : public QWidget, private TNamedDateHost {
    Q_OBJECT
public:
    static const QString& Title(); // "Quorvane - 期間内の平日・休日を数える"

    // The designed client size, the geometry of settings without any.
    static constexpr int DesignWidth = 334;
    static constexpr int DesignHeight = 302;

    // Shows the session's state with the window's part of settings applied
    // (geometry, groups, counting options, hints, era display); the named
    // dates are read already. The period is shown first by ShowFirstPeriod.
    TMainWindow(TSession& session, const TAppSettings& settings, TMainWindowServices services,
                QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Once the rules of the start are loaded: each group selects its stored
    // button ("今日" when none) and the period is shown.
    void ShowFirstPeriod();
    const TMenuMetrics& MenuMetrics() const { return m_menuMetrics; }

    // While the named dates are being edited, a click on a button does nothing.
    void SetNamedDatesEditing(bool editing);
    bool IsNamedDatesEditing() const;
    // After the named dates were replaced (oldList: the list before): both
    // groups are fitted to the new list, the editing ends and "今日" is selected.
    void FitNamedDateButtons(const QStringList& oldList);

    const QString& FromPhrase() const { return m_fromPhrase; }
    // The pickers' dates.
    TDate FromDate() const;
    TDate ToDate() const;
    const QString& ToPhrase() const { return m_toPhrase; }

    // "和暦で表示": the pickers show 令和8年12月16日, the period line names the
    // ends that a picker gives by their written dates, and the year listing
    // begins with 2027年（令和9年）. Refreshes the display.
    void SetEraShown(bool on);
    bool IsEraShown() const { return m_eraShown; }

    // The refresh of the period display; sender is the object whose change
    // started it (a picker clears its group's selection and phrase).
    void RefreshPeriod(QObject* sender);
    void CountStartDayClicked();
    // Asks the session for a reload with national holidays left out or put back.
    void IgnoreNationalClicked();

    // A command of the window's menu, by its whole value: 50-53 edit a rule
    // file, 54 options, 55 toggles the hints, 56 about, 57 the check against
    // the published holiday list, the window command
    // close closes, 58 the year window; other values do nothing.
    void SystemCommand(int value);
    // A double click on the window's own background: the listing of the year
    // of FromDatePicker is written and opened (a failure to write is shown).
    void ListYear();
    // Empty while the rules are complete; otherwise why they are not (the
    // file that could not be read and the reason).
    const QString& RulesProblem() const;

    // The settings as the window shows them now, with the session's paths;
    // OptionsWidth is not the window's and stays at its default.
    TAppSettings CurrentSettings() const;

public slots:
    // Shows the window in front, at a later start's request; activationToken
    // is the token that start was launched with (Wayland), or empty.
    void BringToFront(const QString& activationToken = QString());

signals:
    // "日付の編集" in the button menu: the named-date editor is to open.
    void EditNamedDatesRequested();
    // Menu command 54: the options dialog is to open.
    void OptionsRequested();
    // Menu command 56: the about dialog is to open.
    void AboutRequested();
    // Menu command 57: the rules are to be checked against the published holiday list.
    void HolidayListCheckRequested();
    // Menu command 58: the year window is to open (or come forward), on the
    // year of the from-date picker.
    void YearCalendarRequested(int year);
    // The period display was refreshed for the pickers' two dates (in either order).
    void PeriodShown(TDate from, TDate to);
    // "和暦で表示" was switched.
    void EraShownChanged(bool on);
    // The window is closing (each time it is closed).
    void Closing();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Start(const TAppSettings& settings);
    // The stored geometry brought onto the screens, as position and size.
    void ApplyStoredGeometry(const TAppSettings& s);
    // Shows the controls made while the window was already shown (a child
    // made then stays hidden until shown), as showing the window would.
    void ShowMadeControls();
    // A reload of the rules has ended: its error is shown, the display
    // refreshed (once the period is shown).
    void RulesReloaded();
    void ApplySettings(const TAppSettings& settings);
    // Sets the era display of the pickers and the period line.
    void ApplyEraShown(bool on);
    // The pickers' calendars look their rest days up again.
    void RefreshCalendars();
    void LayOutControls();
    // Whether pos (client coordinates) is on the window's background, where
    // the window's menu opens and a double click lists the year.
    bool IsBackground(const QPoint& pos) const;
    // The smallest client size: an outer size of 340 x 340, whatever the
    // number of buttons.
    void UpdateMinimumSize();
    // The window as tall as shows every button of both groups, as far as the
    // screen's available height allows (the groups scroll beyond it), and
    // never shorter than the height the user gave it by hand; it shrinks back
    // to that height as buttons go.
    void FitHeightToButtons();
    // Top to bottom: the menu button, the pickers, the groups' buttons, the
    // check boxes (new buttons would otherwise come last).
    void UpdateTabOrder();
    // Once the window manager has framed the window, gives it the stored
    // outer size (until then it was applied to the client area).
    void AdoptFrame();
    QMargins FrameMargins() const;
    void ConnectHandlers();
    // Puts the period line into its label, its names shortened to fit the
    // label's width; the whole line goes into the hint and the description.
    void ShowPeriodMessage();
    void ShowNamedDate(TButtonGroup& group, TDate date, const QString& phrase) override;
    void OpenNamedDateMenu(TRadioGroup* group, const QPoint& pos, bool keyboard);
    void ToggleHints();

    TSession& m_session;
    TMainWindowServices m_services;
    std::unique_ptr<Ui::TMainWindow> m_ui;
    THintSwitch* m_hints = nullptr;
    TSystemMenu* m_systemMenu = nullptr;
    TRefusalNote* m_fromRefusal = nullptr; // under the pickers: why a typed text was refused
    TRefusalNote* m_toRefusal = nullptr;
    TDefinitionEditing* m_editing = nullptr;
    TMenuMetrics m_menuMetrics;
    std::unique_ptr<TNamedDateButtons> m_buttons;
    QString m_fromPhrase;
    QString m_toPhrase;
    TLabelText m_message; // the whole period line and its hint
    std::pair<TPeriodEnd, TPeriodEnd> m_messageEnds; // its two ends, as shown
    QRect m_storedOuter;     // the stored outer geometry, fitted to the screens
    bool m_frameAdopted = false;
    // The controls exist (after setupUi): geometry events lay them out.
    bool m_controlsMade = false;
    // The start's reload failed before the first frame: its error is shown over it.
    bool m_startProblemWaits = false;
    int m_handHeight = 0;   // the client height the user gave the window (stored, with the frame)
    int m_fittedHeight = -1; // the client height FitHeightToButtons gave it last
    bool m_fitting = false;
    bool m_periodShown = false;
    bool m_eraShown = false;
    std::unique_ptr<TDocumentOpener> m_ownOpener; // when the services bring none
};
