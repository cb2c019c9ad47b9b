/*
 * Drops tool-tip events of one window's widgets while hints are off, unless a dynamic property on
 * the widget exempts it.
 */
#include "HintSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

const char* const kAlways = "quorvaneHintAlways";

} // namespace

THintSwitch::THintSwitch(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // A filter on the window alone would miss events sent to its child widgets.
    qApp->installEventFilter(this);
}

void THintSwitch::SetShowAlways(QWidget* widget, bool always)
{
    widget->setProperty(kAlways, always);
}

bool THintSwitch::ShowsAlways(const QWidget* widget)
{
    // A widget never marked yields an invalid QVariant, which reads as false.
    return widget->property(kAlways).toBool();
}

bool THintSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || m_on)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    return !ShowsAlways(widget); // swallowed: no tip while hints are off
}
