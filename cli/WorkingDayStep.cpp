/*
 * Turns the written count into a number and steps that many working days from a date; each
 * function returns nothing on failure and only then sets reason.
 */
#include "WorkingDayStep.h"

#include "WorkingDays.h"

namespace WorkingDayStep {

std::optional<long long> ParseCount(const QString& text, QString& reason)
{
    bool ok = false;
    // Full-width digits and signs (－１０) as their ASCII forms.
    const long long n = text.normalized(QString::NormalizationForm_KC).toLongLong(&ok);
    if (!ok) {
        // Quotes the text as typed, not its normalized form.
        reason = QStringLiteral("日数は整数で指定して下さい: %1").arg(text);
        return std::nullopt;
    }
    return n;
}

std::optional<TDate> Answer(TCalendarModel& model, TDate date, long long n, QString& reason)
{
    const std::optional<TDate> answer = AddWorkingDays(model, date, n);
    if (!answer)
        reason = QStringLiteral("答えが 1601/1/1 から 2999/12/31 の範囲を超えます。");
    return answer;
}

} // namespace WorkingDayStep
