/*
 * Turns a typed H:MM time into minutes and minutes back into H:MM text, with empty text and the
 * not-set value standing for each other.
 */
#include "YearCalendarSettings.h"

bool ParseWorkdayHours(QStringView text, int& minutes)
{
    // NFKC makes full-width digits and the full-width colon ASCII, so the checks below need only
    // one form.
    const QString t = text.toString().normalized(QString::NormalizationForm_KC).trimmed();
    if (t.isEmpty()) {
        minutes = NoWorkdayMinutes;
        return true;
    }
    const qsizetype colon = t.indexOf(u':');
    // H or HH, a colon, MM: nothing else, no sign, no blanks inside.
    if (colon < 1 || colon > 2 || t.size() != colon + 3)
        return false;
    int hours = 0;
    for (qsizetype i = 0; i < colon; ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        hours = hours * 10 + (t[i].unicode() - u'0');
    }
    const QChar m1 = t[colon + 1];
    const QChar m2 = t[colon + 2];
    if (m1 < u'0' || m1 > u'5' || m2 < u'0' || m2 > u'9')
        return false;
    // 7:45 is 7 * 60 + 4 * 10 + 5 = 465 minutes; the limit turns away 24:01, which is 1441.
    const int total = hours * 60 + (m1.unicode() - u'0') * 10 + (m2.unicode() - u'0');
    if (total > MaxWorkdayMinutes)
        return false;
    minutes = total;
    return true;
}

QString WorkdayHoursText(std::int64_t minutes)
{
    if (minutes < 0)
        return QString();
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
