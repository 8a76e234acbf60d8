// The command line: a one-line editor in the message area and the commands
// it runs.
#include "manager/command_line.h"

#include <algorithm>

#include "manager/car_author.h"
#include "manager/manager.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/line_editor.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// Reads one line of text from the keyboard in the message area and runs it as a command on the car
// lists or the garages. commandPrompt keeps an EditLine that drawPrompt paints and editLine
// changes, then hands its text to runCommandLine, where parseCommandLine splits it and the command
// word picks the branch. The filters and setauthor share the cars' selected flags: a filter
// changes them, and setauthor then works on the list that has a selected car. The outcome goes
// into messageLine, so it must be set before the message area is redrawn at the end.
constexpr Argb32 promptBoxColour = 0xFF141414;
constexpr Argb32 promptColour = 0xFFB4B4B4;
constexpr Argb32 lineColour = 0xFF787878;

// The box is filled before the texts are drawn, which wipes what a longer line left behind. One
// character takes 8 pixels, as in commandLineLimit, so a cursor at 3 stands 24 pixels right of the
// line's start.
void drawPrompt(const EditLine& line) {
    const AreaRect box = promptBox(areaRect(messageArea, screenWidth(), screenHeight()));
    const int x = box.left + promptLineOffset;
    const int cursorX = x + 8 * line.cursor;
    lockScreen();
    fillBox(nullptr, box.left, box.top, box.right, box.bottom, promptBoxColour);
    drawText(nullptr, box.left, box.top, "@>", promptColour);
    drawText(nullptr, x, box.top, line.text, lineColour);
    // A bar 2 pixels wide and 12 high over the left edge of the cursor's cell.
    drawBox(nullptr, cursorX, box.top + 2, cursorX + 1, box.top + 13, promptColour);
    unlockScreen();
}

// Cuts the text at its first blank; the rest loses its leading blanks.
void splitAtBlank(std::string_view text, std::string& head, std::string& rest) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        head = std::string(text);
        rest.clear();
        return;
    }
    head = std::string(text.substr(0, blank));
    std::size_t next = blank + 1;
    while (next < text.size() && text[next] == ' ') ++next;
    rest = std::string(text.substr(next));
}

// The list a filter works on: the first with a selected car, else the active one.
int filterList(const Manager& manager) {
    const int list = listWithSelection(manager);
    return list >= 0 ? list : manager.activePane;
}

// Any field other than author or id falls back to the name. The reference points into the car's
// record, so it must not outlive that record's contents.
const std::string& fieldValue(const CarEntry& car, std::string_view field) {
    if (field == "author") return car.author;
    if (field == "id") return car.id;
    return car.name;
}

// An empty needle is refused here because find would report it at position 0 of every value.
bool contains(std::string_view value, std::string_view needle) {
    return !needle.empty() && value.find(needle) != std::string_view::npos;
}

void newGarage(Manager& manager, const ParsedCommand& command) {
    Settings& settings = manager.settings;
    if (settings.garageCount >= maxGarages) {
        manager.messageLine = tooManyEntriesMessage;
        return;
    }
    // Garages are numbered from 1, so the raised count is also the new entry's index: with 2
    // garages the new one is entry 3 and, unnamed, becomes "Garage #3". The limit has to be tested
    // before this.
    const int n = ++settings.garageCount;
    Garage& garage = settings.garages[n];
    garage.name = command.words[1].empty() ? "Garage #" + std::to_string(n) : command.words[1];
    garage.path = command.words[2].empty() ? homeFolder() : command.words[2];
}

}  // namespace

// A width of 640 gives 639 / 8 - 8 = 71 characters. Widths of 72 or less give 0 or a negative
// number, which the caller must clamp.
int commandLineLimit(int width) { return (width - 1) / 8 - 8; }

// For "Select name fo*" the word is "select", rest is "name fo*", words[1] is "name" and words[2]
// is "fo*". Only the command word is lowered; rest keeps its case and inner blanks, which
// setauthor relies on.
ParsedCommand parseCommandLine(std::string_view line) {
    ParsedCommand command;
    const std::string trimmed = trimBlanks(line);
    const std::size_t blank = trimmed.find(' ');
    if (blank == std::string::npos) {
        command.word = lowerCase(trimmed);
    } else {
        command.word = lowerCase(trimmed.substr(0, blank));
        command.rest = trimBlanks(std::string_view(trimmed).substr(blank + 1));
    }
    std::string rest = command.rest;
    // Stops at index 5, the last of the array; anything after the fifth word remains only in
    // command.rest.
    for (int taken = 1; taken <= 5 && !rest.empty(); ++taken) {
        std::string remaining;
        splitAtBlank(rest, command.words[taken], remaining);
        rest = remaining;
    }
    return command;
}

bool filterMatches(std::string_view valueText, std::string_view patternText) {
    const std::string value = lowerCase(valueText);
    const std::string pattern = lowerCase(patternText);
    if (value.empty() || pattern.empty()) return false;
    const bool starFirst = pattern.front() == '*';
    const bool starLast = pattern.back() == '*';
    if (starFirst && starLast) {
        // A lone "*" is both first and last star, and without this test size() - 2 would wrap
        // around. It matches nothing, as does "**", whose middle is empty.
        if (pattern.size() < 2) return false;
        return contains(value, std::string_view(pattern).substr(1, pattern.size() - 2));
    }
    // Without a star the pattern may occur anywhere in the value, so "fo" and "*fo*" match alike,
    // while "fo*" needs it at the start and "*fo" at the end.
    if (pattern.find('*') == std::string::npos) return contains(value, pattern);
    if (!starFirst) {
        const std::string_view prefix = std::string_view(pattern).substr(0, pattern.size() - 1);
        return !prefix.empty() && value.starts_with(prefix);
    }
    const std::string_view suffix = std::string_view(pattern).substr(1);
    return !suffix.empty() && value.ends_with(suffix);
}

// A pattern with commas is run piece by piece through this same function; a piece holds no comma,
// so the recursion is one level deep. Each call picks its list anew from the current selection.
void applyFilter(Manager& manager, std::string_view pattern, std::string_view mode, std::string_view field) {
    if (pattern.find(',') != std::string_view::npos) {
        std::string_view rest = pattern;
        std::string pieceMode(mode);
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view piece = rest.substr(0, comma);
            const bool last = comma == std::string_view::npos;
            // In mode "and" an empty last piece would match no car and so clear the whole
            // selection.
            if (last && piece.empty()) break;  // a pattern ending in a comma
            applyFilter(manager, piece, pieceMode, field);
            if (last) break;
            // Only the first piece may replace the selection. For "select a,b" the second piece
            // runs as "or", adding the cars matching b to those matching a.
            if (pieceMode == "select") pieceMode = "or";
            rest = rest.substr(comma + 1);
        }
        return;
    }
    const int list = filterList(manager);
    CarList& cars = manager.carLists[list];
    for (int i = 1; i <= cars.count; ++i) {
        CarEntry& car = cars.cars[i];
        const bool match = filterMatches(fieldValue(car, field), pattern);
        if (mode == "select") car.selected = match ? 0xFF : 0;
        else if (mode == "and") {
            if (!match) car.selected = 0;
        } else if (mode == "or") {
            // Mode "not" below flips each car's flag without looking at the match.
            if (match) car.selected = 0xFF;
        } else if (mode == "not") car.selected = car.selected ? 0 : 0xFF;
    }
    drawArea(manager, list, -1);
}

AuthorsWritten setSelectedAuthor(Manager& manager, std::string_view author) {
    AuthorsWritten outcome;
    const int list = listWithSelection(manager);
    if (list < 0) return outcome;
    CarList& cars = manager.carLists[list];
    for (int i = 1; i <= cars.count; ++i) {
        if (!cars.cars[i].selected) continue;
        // The record is changed before the write, which takes the author from it. When the write
        // fails, the new author stays in the list and the car's id is reported.
        cars.cars[i].author = trimBlanks(author);
        if (writeCarAuthor(manager, cars.cars[i])) ++outcome.written;
        else outcome.notWritten.push_back(cars.cars[i].id);
    }
    drawArea(manager, list, -1);
    return outcome;
}

void runCommandLine(Manager& manager, std::string_view line) {
    manager.messageLine.clear();
    const ParsedCommand command = parseCommandLine(line);
    const std::string& word = command.word;
    if (word.empty()) {
    } else if (word == "select" || word == "and" || word == "or" || word == "not") {
        // "select author sm*" names its field, so the pattern is the second word; "select sm*" has
        // none and filters by name. A missing pattern matches nothing, so a bare "select"
        // deselects every car of the list.
        const std::string first = lowerCase(command.words[1]);
        if (first == "name" || first == "author" || first == "id") applyFilter(manager, command.words[2], word, first);
        else applyFilter(manager, command.words[1], word, "name");
        manager.messageLine = "Applied filter";
    } else if (word == "setauthor") {
        if (command.rest.empty()) manager.messageLine = "No author name given";
        else if (listWithSelection(manager) < 0) manager.messageLine = "No cars selected to change author name";
        else {
            const AuthorsWritten outcome = setSelectedAuthor(manager, command.rest);
            const std::string changed = "Changed cars' author to " + command.rest;
            // After a failure the change is announced only if at least one file was written,
            // followed by the ids that failed.
            if (outcome.notWritten.empty()) manager.messageLine = changed;
            else
                manager.messageLine = (outcome.written > 0 ? changed + "\\n" : "") +
                                      authorsNotWrittenMessage(outcome.notWritten);
        }
    } else if (word == "newgarage") {
        newGarage(manager, command);
    } else {
        manager.messageLine = "Unknown command: " + word;
    }
    drawArea(manager, messageArea, -1);
}

void commandPrompt(Manager& manager) {
    manager.messageLine.clear();
    drawArea(manager, messageArea, -1);
    // " " to "~", the cursor keys, no Delete.
    const EditRules rules{.firstInsertable = 32,
                          .lastInsertable = 126,
                          .maxLength = static_cast<std::size_t>(std::max(commandLineLimit(screenWidth()), 0)),
                          .cursorKeys = true};
    EditLine line;
    bool repaint = true;
    while (true) {
        if (repaint) {
            drawPrompt(line);
            repaint = false;
        }
        const std::string key = pollKey();
        // Nothing to do until the next key: the platform waits for input.
        if (key.empty()) waitForKey(-1);
        if (key == keys::enter) break;
        if (key == keys::escape) {
            // Esc leaves an empty line, which runCommandLine takes as no command: it just clears
            // the message and repaints the area over the prompt.
            line.text.clear();
            break;
        }
        repaint = editLine(line, key, rules) != EditOutcome::none;
    }
    runCommandLine(manager, line.text);
}
