/*
 * Turns pixel heights into menu sizes: 1080 over 20 gives capacity 52, groups of 30.
 */
#include "MenuMetrics.h"

#include <algorithm>

void ComputeMenuMetrics(int screenHeight, int menuLineHeight, int& capacity, int& groupSize)
{
    capacity = menuLineHeight > 0 ? screenHeight / menuLineHeight - 2 : 0;
    groupSize = std::clamp(capacity / 10 * 10, 0, 30);
}
