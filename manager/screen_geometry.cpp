// The four screen areas and the car pane measures.
#include "manager/screen_geometry.h"

#include <array>

namespace {

// The layout is defined in 16-bit whole numbers; keep its wrap-around.
int w16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

// On 1024 x 768 the panes span x 0 to 404 and 412 to 816, the source pane 824 to 1023, all down to
// y 660; the message area runs from y 668 to 767. The gaps between them keep the screen
// background.
AreaRect areaRect(int area, int width, int height) {
    const int w = w16(width);
    const int h = w16(height);
    switch (area) {
        case carPane0Area: return {0, 0, w16(w16(w - 200) / 2 - 8), w16(h - 108)};
        case carPane1Area: return {w16(w - 200) / 2, 0, w16(w - 208), w16(h - 108)};
        case sourcePaneArea: return {w16(w - 200), 0, w16(w - 1), w16(h - 108)};
        default: return {0, w16(h - 100), w16(w - 1), w16(h - 1)};
    }
}

AreaRect areaRect(const Manager& manager, int area) {
    // The screen may have been opened at the default size when the configured
    // one failed; the layout follows what is open.
    int width = screenWidth();
    int height = screenHeight();
    // One unusable side replaces both, so an open screen's width is never paired with a configured
    // height.
    if (width <= 0 || height <= 0) {
        width = manager.settings.screenWidth;
        height = manager.settings.screenHeight;
    }
    return areaRect(area, width, height);
}

AreaRect listZone(const AreaRect& pane) {
    return {pane.left + paneInset, pane.top + firstRowOffset, pane.right - 8, pane.bottom - paneInset};
}

// Overlaps the list zone on purpose of the test order: in a pane from 0 to 404 the list takes x 4
// to 396, which leaves 397 to 402 for the bar.
AreaRect scrollBarZone(const AreaRect& pane) {
    return {pane.left + 8, pane.top + firstRowOffset, pane.right - 2, pane.bottom - paneInset};
}

AreaRect headerZone(const AreaRect& pane) {
    return {pane.left + paneInset, pane.top + paneInset, pane.right - paneInset, pane.top + headerHeight};
}

// Both edges count as inside, matching the inclusive bounds; a rectangle whose right lies left of
// its left holds no point.
bool insideRect(const AreaRect& rect, int x, int y) {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

AreaRect promptBox(const AreaRect& messageArea) {
    return {messageArea.left + 16, messageArea.top + areaTextInset, messageArea.right - 16,
            messageArea.top + areaTextInset + textLineHeight - 1};
}

int listHeight(const AreaRect& pane) { return w16(pane.bottom - pane.top - firstRowOffset - paneInset); }

// A very low screen can make the list height negative, and callers compare and subtract this
// count, so it stops at 0.
int visibleRows(const AreaRect& pane) {
    const int rows = listHeight(pane) / rowHeight;
    return rows < 0 ? 0 : rows;
}

int visibleRows(const Manager& manager, int pane) { return visibleRows(areaRect(manager, pane)); }

// The 0 for an unknown kind also serves as a signal: drawCarPane then leaves out the title.
Argb32 kindColour(std::uint8_t kind) {
    switch (kind) {
        case gameFolderKind: return 0xFFFAFA00;
        case garageKind: return 0xFF00FA00;
        case groupKind: return 0xFFFA6400;
        case repositoryKind: return 0xFF00FAFA;
        default: return 0;
    }
}
