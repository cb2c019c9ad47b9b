#pragma once

#include "NamedRestDays.h"

#include <QCalendarWidget>
#include <QSet>
#include <QTextCharFormat>

#include <functional>
#include <vector>

class QSpinBox;
class QToolButton;

// The date pickers' drop-down calendar, as Japanese calendars look in every
// locale: month and weekday names in Japanese (日 月 火 ...), the week from
// Sunday, no week numbers, and the header in Japanese order, year before
// month: "2026年12月", with the era year while the era is shown
// ("2027年（令和9年）1月"). The rest days of the current rules stand out in
// bold (not by colour alone), Sundays, national holidays and other rest days
// in red, Saturdays that are rest days in blue; each rest day and forced
// working day is named in its tooltip ("元日", "振替休日", "夏季休暇",
// "週休日", "出勤日"). Saturdays and Sundays look like any other day unless
// the rules make them rest days.
class TRestDayCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    // The rest days and forced working days of one year (FirstYear ..
    // LastYear), weekly rest days included, in date order; empty while the
    // rules are incomplete.
    using TRestDayLookup = std::function<std::vector<TNamedRestDay>(int year)>;

    explicit TRestDayCalendar(QWidget* parent = nullptr);

    // Takes the lookup and shows its days at once.
    void SetRestDays(TRestDayLookup lookup);
    // The rules changed: every day is looked up again, at once.
    void RefreshRestDays();
    // "和暦で表示": the header gives the era year of the month shown.
    void SetEraShown(bool on);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the year before the month and gives the year its "年"; the
    // calendar rewrites the year's text whenever the page changes.
    void UpdateHeader();
    // Formats the years the current page shows days of (the month's own,
    // and the one before or after for the days of the neighbouring months).
    void ShowRestDaysOfPage();

    TRestDayLookup m_lookup;
    QSet<int> m_yearsShown;
    QTextCharFormat m_restFormat; // the desktop calendar's format of Sundays
    bool m_eraShown = false;

    QToolButton* m_monthButton = nullptr;
    QToolButton* m_yearButton = nullptr;
    QSpinBox* m_yearEdit = nullptr;
};
