// The mouse poll: car-pane gestures (selection, drag and drop, wheel, scroll
// bar, header editor) and source-pane clicks and hover.
#include "manager/mouse.h"

#include <algorithm>
#include <cstdint>

#include "manager/car_list.h"
#include "manager/header_editor.h"
#include "manager/load_pane.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// Compared with the whole buttons value, not tested as bits, so a gesture needs exactly that one
// button.
constexpr int buttonLeft = 1;
constexpr int buttonRight = 2;

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

void setAllSelected(CarList& list, std::uint8_t flag) {
    // The second bound keeps the loop inside the 1-based array, whatever count says.
    for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i) list.cars[i].selected = flag;
}

void clearBothLists(Manager& manager) {
    setAllSelected(manager.carLists[0], 0);
    setAllSelected(manager.carLists[1], 0);
}

// Right button newly down on car t of pane a.
void selectByClick(Manager& manager, int a, int t, Modifiers mods) {
    CarList& list = manager.carLists[a];
    manager.activePane = static_cast<std::uint8_t>(a);
    // Ctrl flips car t alone and keeps the rest of this pane's selection. The other pane is
    // cleared so that the selection stays in one list, which listWithSelection relies on to tell
    // source from destination.
    if (mods.ctrl) {
        setAllSelected(manager.carLists[1 - a], 0);
        list.cars[t].selected = list.cars[t].selected != 0 ? 0 : 0xFF;
    } else if (mods.shift) {
        // Shift extends the selection from its outermost cars. With cars 4 and 7 selected, a click
        // on 2 selects 2 to 7, on 5 selects 5 to 7 and on 10 selects 4 to 10. With nothing
        // selected in this pane, first and last both become t and just that car is taken.
        int first = 0, last = 0;
        for (int i = 1; i <= list.count; ++i) {
            if (list.cars[i].selected == 0) continue;
            if (first == 0) first = i;
            last = i;
        }
        if (first == 0) first = last = t;
        // Has to follow the scan above, which reads the flags that this wipes.
        clearBothLists(manager);
        const int from = t <= last ? t : first;
        const int to = t <= last ? last : t;
        for (int i = from; i <= to; ++i) list.cars[i].selected = 0xFF;
    } else {
        clearBothLists(manager);
        list.cars[t].selected = 0xFF;
    }
    drawArea(manager, carPane0Area, -1);
    drawArea(manager, carPane1Area, -1);
}

// Keeps a row within 1 and the largest value topRow can hold. The parameter is wide so that a
// caller's sum is clamped before it is narrowed, not after.
std::int16_t clampRow(long long row) { return static_cast<std::int16_t>(std::clamp<long long>(row, 1, INT16_MAX)); }

void carPaneGestures(Manager& manager, int a, const AreaRect& r, Modifiers mods) {
    MouseState& m = manager.mouseState;
    PaneState& pane = manager.panes[a];
    const int count = std::min<int>(manager.carLists[a].count, maxCarsPerList);

    if (insideRect(listZone(r), m.x, m.y)) {
        // A drag starts on a fresh left press inside the list. A button pressed elsewhere and
        // moved in here leaves dragSource alone.
        if (m.prevButtons == 0 && m.buttons == buttonLeft) manager.dragSource = static_cast<std::int8_t>(a);
        // Whole rows below the first visible one, plus the car shown there: with topRow 5, the
        // third visible row gives 2 + 5 = 7. Rows past the last car give a t above count, which
        // the click test below rejects.
        const int t = (m.y - r.top - firstRowOffset) / rowHeight + pane.topRow;
        // Acts on the change to the right button, not while it is held; otherwise Ctrl would flip
        // the car again on later polls.
        if (t >= 1 && t <= count && m.buttons == buttonRight && m.prevButtons != buttonRight) {
            selectByClick(manager, a, t, mods);
        } else if (m.wheel != m.prevWheel && (r.bottom - r.top - firstRowOffset) / rowHeight < count) {
            // Not visibleRows: a list one car longer than the rows may show a
            // scroll bar and still not scroll by the wheel.
            pane.topRow = clampRow(static_cast<long long>(pane.topRow) + m.prevWheel - m.wheel);
            // The wheel reading is a running position, so the difference from the last poll is the
            // movement. A reading that goes from 3 to 5 takes topRow from 10 to 8.
            drawArea(manager, a, -1);
        } else if (m.buttons == 0 && m.prevButtons == buttonLeft && manager.dragSource == 1 - a &&
                   countSelected(manager, 1 - a) > 0) {
            // Relies on the numbering of PendingAction: 10 plus 1 for Shift plus 2 for Ctrl gives
            // 10 to 13, from actionDrop to actionForcedGroupDrop. Renumbering those values would
            // send drops to the wrong action.
            manager.pendingAction = static_cast<std::int16_t>(actionDrop + (mods.shift ? 1 : 0) + (mods.ctrl ? 2 : 0));
        }
        return;
    }
    if (insideRect(scrollBarZone(r), m.x, m.y)) {
        const int track = listHeight(r);
        // Works for as long as the left button is down, so the bar can be dragged. A car drag that
        // crosses the bar does not scroll, because dragSource is set then. A track of 0 would
        // divide by zero below.
        if (m.buttons == buttonLeft && manager.dragSource == -1 && track > 0) {
            // Maps the pointer's share of the track to the same share of the list: 100 cars, a
            // track of 400 and a pointer 100 below its top give row 25. The very top gives 0,
            // which clampRow raises to 1.
            const double row = static_cast<double>(count * (m.y - r.top - firstRowOffset)) / track;
            pane.topRow = clampRow(roundToInt(row));
            drawArea(manager, a, -1);
        }
        return;
    }
    if (insideRect(headerZone(r), m.x, m.y) && m.buttons == buttonRight)
        editPaneHeader(manager, a, r.left, r.top, r.right, r.top + headerHeight);
}

void sourcePaneGestures(Manager& manager, const AreaRect& r) {
    const MouseState& m = manager.mouseState;
    const Settings& s = manager.settings;
    const int garages = s.garageCount, repositories = s.repositoryCount, groups = s.groupCount;
    const bool inBand = m.x >= r.left + areaTextInset && m.x <= r.right - areaTextInset;
    const int firstRowTop = r.top + areaTextInset;

    // From below the first row's top edge to the last entry's row.
    if (m.prevButtons == 0 && (m.buttons == buttonLeft || m.buttons == buttonRight) && inBand && m.y > firstRowTop &&
        m.y < firstRowTop + textLineHeight * (1 + garages + repositories + groups)) {
        // Rows run game folder, garages, repositories, groups, and each branch subtracts the
        // tables before its own to get a 1-based index. With 2 garages and 3 repositories, row 4
        // is repository 2 and row 6 is group 1. The order must match the one in which the source
        // pane is drawn.
        const int o = (m.y - firstRowTop) / textLineHeight;
        const int pane = m.buttons == buttonLeft ? 0 : 1;
        if (o == 0) loadPane(manager, pane, gameFolderKind, 0);
        else if (o <= garages) loadPane(manager, pane, garageKind, o);
        else if (o <= garages + repositories) loadPane(manager, pane, repositoryKind, o - garages);
        else loadPane(manager, pane, groupKind, o - garages - repositories);
        drawArea(manager, pane, -1);
    } else if (m.prevButtons == 0 && m.buttons == 0 && inBand) {
        const int row = (m.y - firstRowTop) / textLineHeight;
        // Redraws when the pointer has changed rows, not on each movement within one.
        if (row != (m.prevY - firstRowTop) / textLineHeight) drawArea(manager, sourcePaneArea, row);
    }
}

}  // namespace

void handleMouse(Manager& manager) {
    manager.pendingAction = actionNone;
    // Shift and Ctrl as they were at the reading's button change: a release
    // read late still drops as it was released.
    const MouseReading reading = pollMouse();
    Modifiers mods;
    mods.shift = reading.shift;
    mods.ctrl = reading.ctrl;
    MouseState& m = manager.mouseState;
    m.x = reading.x;
    m.y = reading.y;
    m.wheel = reading.wheel;
    m.buttons = reading.buttons;

    // The loop variable serves as both area number and pane index, so the two car pane areas must
    // keep the numbers 0 and 1.
    for (int a = carPane0Area; a <= carPane1Area; ++a) carPaneGestures(manager, a, areaRect(manager, a), mods);
    sourcePaneGestures(manager, areaRect(manager, sourcePaneArea));

    // Stored after all gestures, which detect presses, releases and wheel steps by comparing the
    // new reading with these.
    m.prevX = m.x;
    m.prevY = m.y;
    m.prevWheel = m.wheel;
    m.prevButtons = m.buttons;
    // Comes last because the drop test needs dragSource on the very poll that reports the release.
    // Any state other than the left button alone ends the drag.
    if (m.buttons != buttonLeft) manager.dragSource = -1;
}
