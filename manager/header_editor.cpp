// The pane header editor: two edit lines, a key loop of its own, and storing
// the lines into the settings on Enter.
#include "manager/header_editor.h"

#include <array>
#include <string>

#include "manager/load_pane.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/line_editor.h"
#include "platform/platform.h"

namespace {

// Text and cursor come from EditLine, so editLine can work on a header line directly. The editable
// flag is tested only when the cursor changes lines.
struct HeaderLine : EditLine {
    bool editable = false;
    Argb32 colour = 0;
};

// current must name an editable line, since keys are applied to it without another test. setUp
// picks such a line and applyKey moves only to one.
struct Editor {
    std::array<HeaderLine, 2> lines;
    int current = 0;
};

// " " to "}" only: "~" and the bytes from 128 up are not taken.
constexpr EditRules headerRules{
    .firstInsertable = 32, .lastInsertable = 125, .maxLength = headerTextLimit, .cursorKeys = true, .deleteKey = true};

// The settings tables are used from entry 1, so index 0 is refused like one past the count.
bool indexInTable(int index, int count) { return index >= 1 && index <= count; }

// Fills the editor from the settings entry the pane shows; false when the
// pane names no entry that exists.
bool setUp(const Manager& manager, int pane, Editor& editor) {
    const PaneState& state = manager.panes[pane];
    const Settings& s = manager.settings;
    HeaderLine& name = editor.lines[0];
    HeaderLine& second = editor.lines[1];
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
            // A group has no folder or URL: its second line stays empty and not editable, and Tab
            // and Down leave the cursor on the name.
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
    // Both cursors start behind the last character, so the line not yet current is ready for
    // appending as well.
    for (HeaderLine& line : editor.lines) line.cursor = static_cast<int>(line.text.size());
    return true;
}

// Indexes the tables without checks of its own: it may run only after setUp has accepted the same
// pane, with the pane's kind and index unchanged since.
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
    // At 8 pixels a character, a line of 100 characters is 800 pixels long; the clip cuts it at
    // the header's edge. It has to be reset before returning, or later drawing would be cut as
    // well.
    setClip(left + 2, top + 2, right - 2, bottom - 2);
    fillBox(nullptr, left + 2, top + 2, right - 2, bottom - 2, areaBackground);
    const int x = left + headerTextLeft;
    const int y0 = top + headerTextTop;
    drawText(nullptr, x, y0, editor.lines[0].text, editor.lines[0].colour);
    drawText(nullptr, x, y0 + textLineHeight, editor.lines[1].text, editor.lines[1].colour);
    // A bar 2 pixels wide and 14 high over the left edge of the cursor's cell.
    const HeaderLine& line = editor.lines[editor.current];
    // The cursor counts the characters to its left: at 3 the bar starts 24 pixels from the text's
    // left edge, and at the text's length it stands right behind the last character.
    const int cursorX = x + 8 * line.cursor;
    const int cursorY = y0 + textLineHeight * editor.current;
    drawBox(nullptr, cursorX, cursorY, cursorX + 1, cursorY + 13, line.colour);
    resetClip();
    unlockScreen();
}

// Applies one key; true when the editor repaints: something changed, or Home or End.
bool applyKey(Editor& editor, const std::string& key) {
    // False for a line that is fixed or already current, which spares a repaint. Each line keeps
    // its own cursor, so coming back resumes at the old place.
    const auto switchTo = [&](int target) {
        if (!editor.lines[target].editable || editor.current == target) return false;
        editor.current = target;
        return true;
    };
    if (key == keys::tab) return switchTo(1 - editor.current);
    if (key == keys::up) return switchTo(0);
    if (key == keys::down) return switchTo(1);
    return editLine(editor.lines[editor.current], key, headerRules) != EditOutcome::none;
}

}  // namespace

void editPaneHeader(Manager& manager, int pane, int left, int top, int right, int bottom) {
    if (pane < 0 || pane > 1) return;
    Editor editor;
    // Leaves before anything is drawn or any key is read when the pane shows no entry to edit.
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
        // After a wait the key is still empty and matches neither test; the next round's pollKey
        // fetches the one that arrived.
        if (key == keys::escape) break;
        if (key == keys::enter) {
            // Stored before the loop ends, so that the repaint below already finds the new title.
            store(manager, pane, editor);
            break;
        }
        // A plain assignment loses no pending repaint, because the top of this round has already
        // carried it out.
        repaintNeeded = applyKey(editor, key);
    }
    // Reached after Esc and Enter alike: the pane is drawn again over the edit lines and the
    // cursor bar.
    drawArea(manager, pane, -1);
    drawArea(manager, sourcePaneArea, -1);
}
