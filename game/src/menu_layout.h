// MenuLayout: what sets one menu apart from another (its items' places, markers and clicks).
#pragma once

#include <cstdint>

constexpr int MENU_MAX_ITEMS = 4;

// Mouse buttons a menu takes clicks from.
enum MenuButtons : uint32_t {
    MENU_LEFT_BUTTON = 1u << 0,
    MENU_RIGHT_BUTTON = 1u << 1,
};

// What sets one menu apart from another.
struct MenuLayout {
    int itemCount;
    float bandLeft; // hits lie strictly between bandLeft and bandRight
    float bandRight;
    float centres[MENU_MAX_ITEMS]; // y of each item's centre; its text top lies 25 above
    float hoverLeftX;              // marker x at start and after the mouse selects
    float hoverRightX;
    float arrowLeftX; // marker x after an arrow key selects
    float arrowRightX;
    uint32_t clickButtons; // MenuButtons
};
