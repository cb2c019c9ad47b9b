#include "WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

const char* const kTokenVariable = "XDG_ACTIVATION_TOKEN";
constexpr qsizetype kMaxTokenLength = 1024;

} // namespace

namespace WindowActivation {

QString TokenOfThisStart()
{
    const QString token = qEnvironmentVariable(kTokenVariable);
    return IsPlausibleToken(token) ? token : QString();
}

bool IsPlausibleToken(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxTokenLength)
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

void BringToFront(QWidget& window, const QString& token)
{
    window.show();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    // Qt's Wayland shell presents the token found in XDG_ACTIVATION_TOKEN at
    // the next activation and then removes the variable; without one it asks
    // the compositor for a token of its own, which compositors grant only
    // after recent input in this window.
    if (!token.isEmpty() && IsPlausibleToken(token) && QGuiApplication::platformName().startsWith(u"wayland"))
        qputenv(kTokenVariable, token.toLatin1());
    window.activateWindow();
}

} // namespace WindowActivation
