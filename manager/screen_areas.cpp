// drawArea: the frame every area gets, then the car pane, source pane or
// message area content.
#include "manager/screen_areas.h"

#include <string>

#include "manager/icon_cache.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"

namespace {

// The bounds are inclusive. Each drawLineTo goes on from where the line before it ended, so the
// four calls must keep their order. The light pair covers the left and top edges, the dark pair
// the right and bottom; the top right and bottom left corner pixels belong to neither and stay in
// the background colour.
void drawFrame(const AreaRect& r) {
    fillBox(nullptr, r.left, r.top, r.right, r.bottom, areaBackground);
    drawLine(nullptr, r.left, r.bottom - 1, r.left, r.top, lightBevel);
    drawLineTo(nullptr, r.right - 1, r.top, lightBevel);
    drawLine(nullptr, r.right, r.top + 1, r.right, r.bottom, darkBevel);
    drawLineTo(nullptr, r.left + 1, r.bottom, darkBevel);
}

int textWidth(const std::string& text) { return 8 * static_cast<int>(text.size()); }

// Sets colour on every path, also when a number past its table gives an empty name. The special
// values are compared first because the last branch takes whatever is left as a negated repository
// number: -3 is repository 3.
std::string locationText(const Manager& manager, std::int16_t location, Argb32& colour) {
    const Settings& s = manager.settings;
    if (location == gameFolderLocation) {
        colour = gameFolderLocationColour;
        return "Stunts";
    }
    if (location >= 1) {
        colour = garageLocationColour;
        return location <= maxGarages ? s.garages[location].name : "";
    }
    if (location == notFoundLocation) {
        colour = dimTextColour;
        return "?";
    }
    colour = repositoryLocationColour;
    const int r = -location;
    return r <= maxRepositories ? s.repositories[r].name : "";
}

void drawCarRow(Manager& manager, const AreaRect& r, const CarEntry& car, int y, bool iconFolder) {
    // Filled before the text and the icon so that they land on top. The box is 39 pixels high in a
    // row step of 40, which leaves one background line between neighbouring selected rows, and it
    // ends left of the scroll thumb.
    if (car.selected != 0) fillBox(nullptr, r.left + 4, y - 3, r.right - 16, y + 35, selectedRowColour);
    const int x = r.left + 80;
    drawText(nullptr, x, y, car.name, carNameColour);
    if (manager.showAuthor != 0 && !car.author.empty())
        drawText(nullptr, x + textWidth(car.name), y, " (" + car.author + ")", dimTextColour);
    const std::string idLine = upperCase(car.id) + " - " + std::to_string(car.fileCount) + " files - ";
    drawText(nullptr, x, y + 16, idLine, dimTextColour);
    Argb32 colour = 0;
    // Kept apart from the drawText call: the order in which arguments are evaluated is not fixed,
    // so a nested call could pass colour before it is set.
    const std::string location = locationText(manager, car.location, colour);
    drawText(nullptr, x + textWidth(idLine), y + 16, location, colour);
    // The icon covers (left + 8, y) to (left + 67, y + 39).
    if (ImageBuffer* icon = carIcon(manager, car, 0, 1, iconFolder)) {
        putImageAlpha(nullptr, r.left + 8, y, icon);
        destroyImage(icon);
    }
}

// area doubles as the index into carLists and panes, so only 0 and 1 may come here. The manager is
// not const because topRow may be corrected on the way.
void drawCarPane(Manager& manager, int area, const AreaRect& r) {
    const CarList& list = manager.carLists[area];
    PaneState& pane = manager.panes[area];
    const int count = list.count;
    const Argb32 colour = kindColour(pane.kind);

    const int textLeft = r.left + headerTextLeft;
    if (colour != 0)
        drawText(nullptr, textLeft, r.top + headerTextTop,
                 pane.kind == gameFolderKind ? std::string("Stunts") : pane.title, colour);
    if (area == manager.activePane) fillCircle(nullptr, r.left + 8, r.top + 14, 3, colour);

    int selected = 0;
    for (int i = 1; i <= count; ++i)
        if (list.cars[i].selected != 0) ++selected;
    std::string countLine = std::to_string(count) + (count == 1 ? " car" : " cars");
    if (selected > 0) countLine += ", " + std::to_string(selected) + " selected";
    drawText(nullptr, textLeft, r.top + headerTextTop + textLineHeight, countLine, countLineColour);

    // A dark line with a light one directly below it reads as a groove between header and list.
    const int groove = r.top + headerHeight;
    drawLine(nullptr, r.left + 8, groove - 1, r.right - 8, groove - 1, darkBevel);
    drawLine(nullptr, r.left + 8, groove, r.right - 8, groove, lightBevel);

    const int rows = visibleRows(r);
    const int height = listHeight(r);
    // Must run before the rows and the thumb, which both use topRow. With 15 rows and 60 cars the
    // last allowed topRow is 46, showing cars 46 to 60.
    if (rows < count && pane.topRow + rows > count + 1) pane.topRow = static_cast<std::int16_t>(count - rows + 1);

    // The loop below also draws a last row that fits only in part; the clip keeps it off the
    // frame.
    setClip(r.left + paneInset, r.top + paneInset, r.right - paneInset, r.bottom - paneInset);
    // Asked once for every row: without the folder each row's icon look-ups
    // would search the data folder for it.
    const bool iconFolder = count > 0 && iconFolderExists(manager);
    // Before the first load topRow is 0; car 0 is no car.
    int y = r.top + firstRowOffset;
    for (int n = pane.topRow < 1 ? 1 : pane.topRow; n <= count; ++n) {
        drawCarRow(manager, r, list.cars[n], y, iconFolder);
        y += rowHeight;
        if (y >= r.bottom) break;
    }

    // A pane with no room for a whole row (a screen under 200 pixels high)
    // gets no thumb: its offset would divide by zero for a one-car list.
    if (rows < count && rows >= 1) {
        // The thumb's share of the list height is the share of cars in view: 15 of 60 rows in 608
        // pixels give 152. With topRow 46 the offset is 48 + 608 * 45 / 59, about 512, and the
        // clip still in force cuts the thumb off at the list's end.
        const int thumb = static_cast<int>(roundToInt(static_cast<double>(rows) * height / count));
        const int offset = static_cast<int>(
            roundToInt(firstRowOffset + static_cast<double>(height) * (pane.topRow - 1) / (count - 1)));
        fillBox(nullptr, r.right - 8, r.top + offset, r.right - paneInset, r.top + offset + thumb, dimTextColour);
    }
    resetClip();
}

// Row 0 is the game folder, followed by garages, repositories and groups; with 2, 3 and 1 of them
// the rows run from 0 to 6. Whatever maps the pointer to a hoverRow depends on this order.
void drawSourcePane(const Manager& manager, const AreaRect& r, int hoverRow) {
    const Settings& s = manager.settings;
    const int g = s.garageCount, rc = s.repositoryCount, n = s.groupCount;
    const int x = r.left + areaTextInset;
    // The hover box's rows count from the screen's top edge, which is also this area's.
    if (hoverRow >= 0 && hoverRow <= g + rc + n) {
        const int top = areaTextInset + textLineHeight * hoverRow;
        fillBox(nullptr, x, top, r.right - areaTextInset, top + textLineHeight - 1, hoverBoxColour);
    }
    int y = r.top + areaTextInset;
    drawText(nullptr, x, y, std::string("\x07 Stunts"), kindColour(gameFolderKind));
    // y moves on before each draw, so the first garage lands one line below row 0 and the next
    // loops continue without a gap, even when a table is empty.
    for (int i = 1; i <= g && i <= maxGarages; ++i)
        drawText(nullptr, x, y += textLineHeight, "\x7F " + s.garages[i].name, kindColour(garageKind));
    for (int i = 1; i <= rc && i <= maxRepositories; ++i)
        drawText(nullptr, x, y += textLineHeight, "@ " + s.repositories[i].name, kindColour(repositoryKind));
    for (int i = 1; i <= n && i <= maxGroups; ++i)
        drawText(nullptr, x, y += textLineHeight, "\x07 " + s.groups[i].name, kindColour(groupKind));
}

void drawMessageArea(const Manager& manager, const AreaRect& r) {
    if (manager.messageLine.empty()) return;
    setTextColour(messageTextColour);
    std::string_view rest = manager.messageLine;
    const int x = r.left + areaTextInset;
    int y = r.top + areaTextInset;
    while (!rest.empty()) {
        // This looks for the two characters backslash and n, not for a newline, hence the step of
        // 2 below. Two in a row leave a blank line; one at the very end adds nothing.
        const std::size_t split = rest.find("\\n");
        if (split == std::string_view::npos) {
            drawText(nullptr, x, y, rest, messageTextColour);
            break;
        }
        drawText(nullptr, x, y, rest.substr(0, split), messageTextColour);
        y += textLineHeight;
        rest.remove_prefix(split + 2);
    }
}

}  // namespace

// No path between lockScreen and unlockScreen returns early, so the two stay paired; a new case
// has to end in break as well.
void drawArea(Manager& manager, int area, int hoverRow) {
    const AreaRect r = areaRect(manager, area);
    lockScreen();
    drawFrame(r);
    switch (area) {
        case carPane0Area:
        case carPane1Area: drawCarPane(manager, area, r); break;
        case sourcePaneArea: drawSourcePane(manager, r, hoverRow); break;
        case messageArea: drawMessageArea(manager, r); break;
        default: break;
    }
    unlockScreen();
}
