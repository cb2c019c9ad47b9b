/*
 * Maps each kind of day to a fixed word through a switch that names every enumerator.
 */
#include "RestDayKindText.h"

QString RestDayKindText(TRestDayKind kind)
{
    switch (kind) {
    case TRestDayKind::National:
        return QStringLiteral("祝日");
    case TRestDayKind::Substitute:
        return QStringLiteral("振替休日");
    case TRestDayKind::InBetween:
        return QStringLiteral("国民の休日");
    case TRestDayKind::Rest:
        return QStringLiteral("休日");
    case TRestDayKind::Weekly:
        return QStringLiteral("週休日");
    case TRestDayKind::Working:
        return QStringLiteral("出勤日");
    }
    // Reached only by a value outside the enumeration, which gets the same word as Rest.
    return QStringLiteral("休日");
}
