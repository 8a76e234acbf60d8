// The four screen areas of the car manager and the measures of a car pane,
// computed from the size of the screen that is actually open.
#pragma once

#include <cstdint>

#include "manager/manager.h"
#include "platform/platform.h"

// Area numbers as drawArea and the mouse handler use them.
enum ScreenArea : int {
    carPane0Area = 0,
    carPane1Area = 1,
    sourcePaneArea = 2,
    messageArea = 3,
};

// Inclusive pixel bounds.
struct AreaRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr int rowHeight = 40;       // pixels per car row
constexpr int firstRowOffset = 48;  // first car row's top edge below the pane's top
constexpr int paneInset = 4;        // a car pane's clip rectangle within its bounds
constexpr int headerHeight = 40;    // a car pane's header ends at top + 40, its groove on the last two rows
constexpr int headerTextLeft = 16;  // the header's title and count line, and the editor's lines
constexpr int headerTextTop = 8;    // the title; the count line one text line lower
constexpr int textLineHeight = 16;  // one 8 x 16 text cell: source pane rows, message lines, header lines
constexpr int areaTextInset = 8;    // the source pane's rows and the message lines from the area's corner
constexpr int defaultScreenWidth = 1024;
constexpr int defaultScreenHeight = 768;

// The rectangle of area 0..3 on a screen of width x height, in the 16-bit
// whole-number arithmetic of the layout (division truncating toward zero).
AreaRect areaRect(int area, int width, int height);
// The rectangle on the screen that is open (the configured size while none is).
AreaRect areaRect(const Manager& manager, int area);

// The pointer's hit zones of a car pane, bounds included: the list, the scroll
// bar (tested only outside the list zone) and the header.
AreaRect listZone(const AreaRect& pane);
AreaRect scrollBarZone(const AreaRect& pane);
AreaRect headerZone(const AreaRect& pane);
bool insideRect(const AreaRect& rect, int x, int y);

// The command line's box in the message area: the prompt sign at its corner,
// the line one text line high behind it.
AreaRect promptBox(const AreaRect& messageArea);
constexpr int promptLineOffset = 16;  // the line's first character right of the box's left edge

// Height of a car pane's list zone: bottom - top - 52.
int listHeight(const AreaRect& pane);
// Whole car rows that fit in the list zone: listHeight div rowHeight.
int visibleRows(const AreaRect& pane);
int visibleRows(const Manager& manager, int pane);

// Title colour of a pane kind; 0 for a kind outside the four.
Argb32 kindColour(std::uint8_t kind);
