/*
 * Words a day's origin for the reader: computed rules return a fixed sentence at once, while a day
 * set by a line of a file goes on to a shared format of file, line number, section and text.
 */
#include "DayOriginText.h"

#include <QFileInfo>

QString DayOriginText(const TDayOrigin& origin)
{
    using TSource = TDayOrigin::TSource;
    QString section;
    switch (origin.Source) {
    case TSource::None:
        return {};
    case TSource::Substitute:
        return QStringLiteral("振替休日の規則（日曜日の祝日の後の日）");
    case TSource::InBetween:
        return QStringLiteral("国民の休日の規則（祝日に挟まれた日）");
    case TSource::WorkingLine:
        section = QStringLiteral(" [Working Holiday]");
        break;
    case TSource::WeeklyLine:
        section = QStringLiteral(" [Holiday of Week]");
        break;
    case TSource::SpecialLine:
        section = QStringLiteral(" [Special Holiday]");
        break;
    case TSource::HolidayLine:
        break;
    }
    // Each section brings its own leading space, so without one the colon follows 行目 directly.
    QString text = QStringLiteral("%1 %2行目%3: %4")
                       .arg(QFileInfo(origin.Path).fileName())
                       .arg(origin.LineNumber)
                       .arg(section, origin.LineText.trimmed());
    if (origin.IsOwnLine)
        text += QStringLiteral("（年間カレンダーで追加した行: クリックで取り消せます）");
    return text;
}
