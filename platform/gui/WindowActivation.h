#pragma once

#include <QString>

class QWidget;

// Bringing a window to the front when another start of the program asks for
// it. On Wayland only the compositor may move the focus, and only for an
// activation token (xdg-activation): the launcher that started the later copy
// hands that copy a token in XDG_ACTIVATION_TOKEN, the later copy passes it on
// to the running one, which presents it with its window.
namespace WindowActivation {

// The token this process was started with (XDG_ACTIVATION_TOKEN), or an
// empty text when there is none or it is not a plausible token.
QString TokenOfThisStart();

// Whether text may be passed on as a token: 1 to 1024 printable ASCII
// characters (0x21-0x7E), nothing else. The compositor decides whether it is
// valid; this only keeps other text out of the environment and the protocol.
bool IsPlausibleToken(const QString& text);

// Shows the window (unminimised), raises it and asks for the focus, with
// token where one is given (Wayland; elsewhere the window system ignores it).
void BringToFront(QWidget& window, const QString& token);

} // namespace WindowActivation
