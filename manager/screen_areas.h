// Repainting the car panes, the source pane and the message area from the
// manager's current state.
#pragma once

#include "manager/manager.h"
#include "platform/platform.h"

// Colours of the screen areas.
constexpr Argb32 screenBackground = 0xFF000000;  // as the screen opens, left between the areas
constexpr Argb32 areaBackground = 0xFF141414;
constexpr Argb32 lightBevel = 0xFF282828;
constexpr Argb32 darkBevel = 0xFF0A0A0A;
constexpr Argb32 countLineColour = 0xFF787878;
constexpr Argb32 selectedRowColour = 0xFF00320A;
constexpr Argb32 carNameColour = 0xFFC8C8C8;
constexpr Argb32 dimTextColour = 0xFF646464;  // author, id line, "?", scroll thumb
constexpr Argb32 gameFolderLocationColour = 0xFF646400;
constexpr Argb32 garageLocationColour = 0xFF006400;
constexpr Argb32 repositoryLocationColour = 0xFF006464;
constexpr Argb32 hoverBoxColour = 0x00000000;
constexpr Argb32 messageTextColour = 0xFFAAAAAA;

// Repaints area 0..3 (car pane 0, car pane 1, source pane, message area)
// between one lockScreen and one unlockScreen. hoverRow (-1 for none) is the
// source-pane row to highlight and matters only for area 2. May pull a car
// pane's topRow back when it points past the end of its list; leaves the text
// colour at the message colour after drawing area 3.
void drawArea(Manager& manager, int area, int hoverRow);
