#pragma once

// How many named dates a popup menu shows on this screen.
struct TMenuMetrics {
    int Capacity = 0;  // named-date menu items that fit on the screen
    int GroupSize = 0; // items per numbered submenu, 0 to 30
};

// capacity = screenHeight div menuLineHeight - 2; groupSize is that rounded
// down to tens, at most 30 (0 on a very small screen).
void ComputeMenuMetrics(int screenHeight, int menuLineHeight, int& capacity, int& groupSize);
