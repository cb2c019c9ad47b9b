/*
 * Maps a kind of day to fixed text through two parallel, stateless switches, one for the displayed
 * word and one for the JSON code; a new kind needs a case in both.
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
    // Reached only by a value that matches no case, which then reads like Rest.
    return QStringLiteral("休日");
}

QString RestDayKindCode(TRestDayKind kind)
{
    switch (kind) {
    case TRestDayKind::National:
        return QStringLiteral("national");
    case TRestDayKind::Substitute:
        return QStringLiteral("substitute");
    case TRestDayKind::InBetween:
        return QStringLiteral("in_between");
    case TRestDayKind::Rest:
        return QStringLiteral("workplace");
    case TRestDayKind::Weekly:
        return QStringLiteral("weekly");
    case TRestDayKind::Working:
        return QStringLiteral("forced_working");
    }
    // Pairs with the fallback word 休日, so an unmatched value is Rest in both texts.
    return QStringLiteral("workplace");
}
