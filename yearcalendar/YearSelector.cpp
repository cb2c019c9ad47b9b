#include "YearSelector.h"

#include "DaySerial.h"
#include "WrittenDate.h"

#include <QKeyEvent>

TYearSelector::TYearSelector(QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(QStringLiteral("YearSelector"));
    setAccessibleName(QStringLiteral("年"));
    setRange(FirstYear, LastYear);
    setSuffix(QString());
    setKeyboardTracking(false); // a year typed is taken on Enter or when the focus leaves
    setAccelerated(true);
}

int TYearSelector::valueFromText(const QString& text) const
{
    const WrittenDate::TYearResult year = WrittenDate::ParseYear(text);
    return year.Status == WrittenDate::TStatus::Date ? year.Year : value();
}

QValidator::State TYearSelector::validate(QString& input, int&) const
{
    if (input.trimmed().isEmpty())
        return QValidator::Intermediate;
    const WrittenDate::TYearResult year = WrittenDate::ParseYear(input);
    if (year.Status == WrittenDate::TStatus::Date)
        return year.Year >= minimum() && year.Year <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    // Anything on the way to a year or an era year may be typed; what is
    // no year when the typing ends gives the year back.
    return QValidator::Intermediate;
}

void TYearSelector::CheckTyped()
{
    const QString typed = text();
    if (typed.trimmed().isEmpty())
        return;
    const WrittenDate::TYearResult year = WrittenDate::ParseYear(typed);
    if (year.Status != WrittenDate::TStatus::Date)
        emit YearRefused(year.Reason);
    else if (year.Year < minimum() || year.Year > maximum())
        emit YearRefused(WrittenDate::YearRangeMessage(typed));
}

void TYearSelector::focusOutEvent(QFocusEvent* event)
{
    CheckTyped();
    QSpinBox::focusOutEvent(event);
}

void TYearSelector::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        CheckTyped();
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        stepBy(event->key() == Qt::Key_PageUp ? -1 : 1);
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
