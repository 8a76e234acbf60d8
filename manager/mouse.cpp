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

constexpr int buttonLeft = 1;
constexpr int buttonRight = 2;

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

bool inside(int value, int low, int high) {
    return value >= low && value <= high;
}

void setAllSelected(CarList& list, std::uint8_t flag) {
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
    if (mods.ctrl) {
        setAllSelected(manager.carLists[1 - a], 0);
        list.cars[t].selected = list.cars[t].selected != 0 ? 0 : 0xFF;
    } else if (mods.shift) {
        int first = 0, last = 0;
        for (int i = 1; i <= list.count; ++i) {
            if (list.cars[i].selected == 0) continue;
            if (first == 0) first = i;
            last = i;
        }
        if (first == 0) first = last = t;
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

std::int16_t clampRow(long long row) {
    return static_cast<std::int16_t>(std::clamp<long long>(row, 1, INT16_MAX));
}

void carPaneGestures(Manager& manager, int a, const AreaRect& r, Modifiers mods) {
    MouseState& m = manager.mouseState;
    PaneState& pane = manager.panes[a];
    const int count = std::min<int>(manager.carLists[a].count, maxCarsPerList);

    if (inside(m.x, r.left + 4, r.right - 8) && inside(m.y, r.top + 48, r.bottom - 4)) {
        if (m.prevButtons == 0 && m.buttons == buttonLeft) manager.dragSource = static_cast<std::int8_t>(a);
        const int t = (m.y - r.top - 48) / rowHeight + pane.topRow;
        if (t >= 1 && t <= count && m.buttons == buttonRight && m.prevButtons != buttonRight) {
            selectByClick(manager, a, t, mods);
        } else if (m.wheel != m.prevWheel && (r.bottom - r.top - 48) / rowHeight < count) {
            pane.topRow = clampRow(static_cast<long long>(pane.topRow) + m.prevWheel - m.wheel);
            drawArea(manager, a, -1);
        } else if (m.buttons == 0 && m.prevButtons == buttonLeft && manager.dragSource == 1 - a &&
                   countSelected(manager, 1 - a) > 0) {
            manager.pendingAction = static_cast<std::int16_t>(actionDrop + (mods.shift ? 1 : 0) + (mods.ctrl ? 2 : 0));
        }
        return;
    }
    if (inside(m.x, r.left + 8, r.right - 2) && inside(m.y, r.top + 48, r.bottom - 4)) {
        const int track = r.bottom - r.top - 52;
        if (m.buttons == buttonLeft && manager.dragSource == -1 && track > 0) {
            const double row = static_cast<double>(count * (m.y - r.top - 48)) / track;
            pane.topRow = clampRow(roundToInt(row));
            drawArea(manager, a, -1);
        }
        return;
    }
    if (inside(m.x, r.left + 4, r.right - 4) && inside(m.y, r.top + 4, r.top + 40) && m.buttons == buttonRight)
        editPaneHeader(manager, a, r.left, r.top, r.right, r.top + 40);
}

void sourcePaneGestures(Manager& manager, const AreaRect& r) {
    const MouseState& m = manager.mouseState;
    const Settings& s = manager.settings;
    const int garages = s.garageCount, repositories = s.repositoryCount, groups = s.groupCount;
    const bool inBand = inside(m.x, r.left + 8, r.right - 8);

    if (m.prevButtons == 0 && (m.buttons == buttonLeft || m.buttons == buttonRight) && inBand &&
        m.y > r.top + 8 && m.y < r.top + 24 + sourceRowHeight * (garages + repositories + groups)) {
        const int o = (m.y - r.top - 8) / sourceRowHeight;
        const int pane = m.buttons == buttonLeft ? 0 : 1;
        if (o == 0)
            loadPane(manager, pane, gameFolderKind, 0);
        else if (o <= garages)
            loadPane(manager, pane, garageKind, o);
        else if (o <= garages + repositories)
            loadPane(manager, pane, repositoryKind, o - garages);
        else
            loadPane(manager, pane, groupKind, o - garages - repositories);
        drawArea(manager, pane, -1);
    } else if (m.prevButtons == 0 && m.buttons == 0 && inBand) {
        const int row = (m.y - r.top - 8) / sourceRowHeight;
        if (row != (m.prevY - r.top - 8) / sourceRowHeight) drawArea(manager, sourcePaneArea, row);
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

    for (int a = carPane0Area; a <= carPane1Area; ++a) carPaneGestures(manager, a, areaRect(manager, a), mods);
    sourcePaneGestures(manager, areaRect(manager, sourcePaneArea));

    m.prevX = m.x;
    m.prevY = m.y;
    m.prevWheel = m.wheel;
    m.prevButtons = m.buttons;
    if (m.buttons != buttonLeft) manager.dragSource = -1;
}
