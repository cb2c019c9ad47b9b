/*
 * Nested requests only raise a flag, which the outermost call's loop consumes.
 */
#include "CoalescedReload.h"

void TCoalescedReload::Request()
{
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    do {
        m_again = false;
        m_reload();
    } while (m_again);
    m_running = false;
}
