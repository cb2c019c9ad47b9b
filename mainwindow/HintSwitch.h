#pragma once

#include <QObject>

class QWidget;

// The window's hint switch: tool tips of the window's widgets are shown only
// while it is on, except for widgets marked to show their hint always.
class THintSwitch : public QObject {
    Q_OBJECT
public:
    explicit THintSwitch(QWidget* window);

    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    // A widget whose hint is shown whatever the switch says (true), or that
    // follows the switch again (false).
    static void SetShowAlways(QWidget* widget, bool always);
    static bool ShowsAlways(const QWidget* widget);

    // Swallows the tool-tip events of the window's widgets while the switch is off.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_on = true;
};
