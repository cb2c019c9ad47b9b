/*
 * Default window boxes: a forwarder to this object, ignoring the window.
 */
#include "MessageBoxes.h"

#include "ForwardedMessageBoxes.h"

std::unique_ptr<TMessageBoxes> TMessageBoxes::ForWindow(QWidget*)
{
    return std::make_unique<TForwardedMessageBoxes>(*this);
}
