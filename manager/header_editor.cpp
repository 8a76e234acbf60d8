// The pane header editor: two edit lines, a key loop of its own, and storing
// the lines into the settings on Enter.
#include "manager/header_editor.h"

#include <array>
#include <string>

#include "manager/load_pane.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/platform.h"

namespace {

struct EditLine {
    std::string text;
    int cursor = 0;
    bool editable = false;
    Argb32 colour = 0;
};

struct Editor {
    std::array<EditLine, 2> lines;
    int current = 0;
};

std::string extended(char scanCode) {
    return std::string(1, extendedKeyLead) + scanCode;
}

bool indexInTable(int index, int count) {
    return index >= 1 && index <= count;
}

// Fills the editor from the settings entry the pane shows; false when the
// pane names no entry that exists.
bool setUp(const Manager& manager, int pane, Editor& editor) {
    const PaneState& state = manager.panes[pane];
    const Settings& s = manager.settings;
    EditLine& name = editor.lines[0];
    EditLine& second = editor.lines[1];
    name.colour = kindColour(state.kind);
    second.colour = headerFolderColour;
    switch (state.kind) {
        case gameFolderKind:
            name.text = gameFolderTitle;
            second.text = s.gameFolder;
            second.editable = true;
            editor.current = 1;
            break;
        case garageKind:
            if (!indexInTable(state.index, s.garageCount)) return false;
            name.text = s.garages[state.index].name;
            second.text = s.garages[state.index].path;
            name.editable = second.editable = true;
            break;
        case groupKind:
            if (!indexInTable(state.index, s.groupCount)) return false;
            name.text = s.groups[state.index].name;
            name.editable = true;
            second.colour = 0;
            break;
        case repositoryKind:
            if (!indexInTable(state.index, s.repositoryCount)) return false;
            name.text = s.repositories[state.index].name;
            second.text = s.repositories[state.index].url;
            name.editable = second.editable = true;
            break;
        default: return false;
    }
    for (EditLine& line : editor.lines) line.cursor = static_cast<int>(line.text.size());
    return true;
}

void store(Manager& manager, int pane, const Editor& editor) {
    PaneState& state = manager.panes[pane];
    Settings& s = manager.settings;
    const std::string& line0 = editor.lines[0].text;
    const std::string& line1 = editor.lines[1].text;
    switch (state.kind) {
        case gameFolderKind: s.gameFolder = line1; break;
        case garageKind:
            s.garages[state.index].name = line0;
            s.garages[state.index].path = line1;
            break;
        case groupKind: s.groups[state.index].name = line0; break;
        case repositoryKind:
            s.repositories[state.index].name = line0;
            s.repositories[state.index].url = line1;
            break;
        default: break;
    }
    state.title = line0;
}

void repaint(const Editor& editor, int left, int top, int right, int bottom) {
    lockScreen();
    setClip(left + 2, top + 2, right - 2, bottom - 2);
    fillBox(nullptr, left + 2, top + 2, right - 2, bottom - 2, areaBackground);
    drawText(nullptr, left + 16, top + 8, editor.lines[0].text, editor.lines[0].colour);
    drawText(nullptr, left + 16, top + 24, editor.lines[1].text, editor.lines[1].colour);
    const EditLine& line = editor.lines[editor.current];
    const int x = left + 16 + 8 * line.cursor;
    const int y = top + 8 + 16 * editor.current;
    drawBox(nullptr, x, y, x + 1, y + 13, line.colour);
    resetClip();
    unlockScreen();
}

// Applies one key; true when something changed (or Home/End) and the editor
// repaints.
bool applyKey(Editor& editor, const std::string& key) {
    EditLine& line = editor.lines[editor.current];
    std::string& s = line.text;
    int& c = line.cursor;
    const auto switchTo = [&](int target) {
        if (!editor.lines[target].editable || editor.current == target) return false;
        editor.current = target;
        return true;
    };
    if (key == "\t") return switchTo(1 - editor.current);
    if (key == extended('H')) return switchTo(0);
    if (key == extended('P')) return switchTo(1);
    if (key == extended('K')) {
        if (c <= 0) return false;
        --c;
        return true;
    }
    if (key == extended('M')) {
        if (c >= static_cast<int>(s.size())) return false;
        ++c;
        return true;
    }
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= '}') {
        if (static_cast<int>(s.size()) >= headerTextLimit) return false;
        s.insert(static_cast<std::size_t>(c), 1, key[0]);
        ++c;
        return true;
    }
    if (key == "\b") {
        if (c <= 0) return false;
        s.erase(static_cast<std::size_t>(c - 1), 1);
        --c;
        return true;
    }
    if (key == extended('S')) {
        if (c >= static_cast<int>(s.size())) return false;
        s.erase(static_cast<std::size_t>(c), 1);
        return true;
    }
    if (key == extended('G')) {
        c = 0;
        return true;
    }
    if (key == extended('O')) {
        c = static_cast<int>(s.size());
        return true;
    }
    return false;
}

}  // namespace

void editPaneHeader(Manager& manager, int pane, int left, int top, int right, int bottom) {
    if (pane < 0 || pane > 1) return;
    Editor editor;
    if (!setUp(manager, pane, editor)) return;
    bool repaintNeeded = true;
    for (;;) {
        if (repaintNeeded) {
            repaint(editor, left, top, right, bottom);
            repaintNeeded = false;
        }
        const std::string key = pollKey();
        // Nothing to do until the next key: the platform waits for input.
        if (key.empty()) waitForKey(-1);
        if (key == "\x1b") break;
        if (key == "\r") {
            store(manager, pane, editor);
            break;
        }
        repaintNeeded = applyKey(editor, key);
    }
    drawArea(manager, pane, -1);
    drawArea(manager, sourcePaneArea, -1);
}
