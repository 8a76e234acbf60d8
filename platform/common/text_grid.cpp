// The text grid: a cursor over character cells of 8 x 16 pixels (8 x 8 on the
// 320 x 200 message screen), opaque printing with wrapping and scrolling, and
// the one-line editor; on the plain text screen, standard output.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/common/common_state.h"
#include "platform/common/line_editor.h"
#include "platform/common/pixels.h"
#include "platform/common/text_colours.h"

namespace {

// Prints text into character cells on the surface, or to standard output when there is no surface
// or the mode is plain text. The cursor, colours and written area live in the common state's grid,
// with rows and columns counted from 1. printText feeds bytes to printCharacter, which first
// carries out any wrap or scroll still due, then paints the cell and steps right. lineInput echoes
// keys through the same path and steps the cursor back for a removed character. Painting marks the
// surface changed, and the public printing calls present it once at the end of their work.
constexpr int maxGridSide = 1024;
constexpr std::size_t maxLineInputLength = 255;

// The surface is tested as well as the mode, because the grid code below dereferences it without a
// check of its own.
bool onPlainText() {
    const CommonState& state = commonState();
    return state.mode == ScreenMode::plainText || !state.surface;
}

Argb32 resolveColour(Argb32 colour) {
    const ScreenMode mode = commonState().mode;
    const bool messageScreen = mode == ScreenMode::vga320x200 || mode == ScreenMode::vga640x480;
    // On a message screen 7 becomes 0xFFAAAAAA, while a value of 16 or more is taken as a finished
    // colour. In the other modes even small values pass unchanged.
    return messageScreen && colour < vgaTextColourCount ? vgaTextColour(static_cast<int>(colour)) : colour;
}

void observe(std::string_view text, bool newLine, bool plainText) {
    if (const TextObserver observer = commonState().textObserver) observer(text, newLine, plainText);
}

void writeStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The pixels of the grid's rows that lie on the surface.
int gridPixelWidth(const ImageBuffer& surface, const TextGridState& grid) {
    // A grid may be set larger than the surface, so the smaller width wins; scrolling then stays
    // within each pixel row.
    return std::min(grid.columns * 8, surface.width);
}
int gridPixelHeight(const ImageBuffer& surface, const TextGridState& grid) {
    return std::min(grid.rows * grid.cellHeight, surface.height);
}

void markWritten(int left, int top, int right, int bottom) {
    TextGridState& grid = commonState().grid;
    // The first cell after a reset starts the area; later ones stretch it to the bounding box.
    // Cells at row 1, column 3 and row 2, column 5 give columns 3 to 5 of rows 1 to 2.
    if (grid.writtenRight < grid.writtenLeft) {
        grid.writtenLeft = left;
        grid.writtenTop = top;
        grid.writtenRight = right;
        grid.writtenBottom = bottom;
        return;
    }
    grid.writtenLeft = std::min(grid.writtenLeft, left);
    grid.writtenTop = std::min(grid.writtenTop, top);
    grid.writtenRight = std::max(grid.writtenRight, right);
    grid.writtenBottom = std::max(grid.writtenBottom, bottom);
}

void clearPixels(ImageBuffer& surface, int top, int bottom, int width, Argb32 colour) {
    // Both ends are cut to the surface because storePixel does not check its coordinates.
    for (int y = std::max(top, 0); y < std::min(bottom, surface.height); ++y)
        for (int x = 0; x < width; ++x) storePixel(surface, x, y, colour);
}

void scrollGrid() {
    CommonState& state = commonState();
    ImageBuffer& surface = *state.surface;
    const TextGridState& grid = state.grid;
    const int width = gridPixelWidth(surface, grid), height = gridPixelHeight(surface, grid);
    // Rows are copied from the top down, so each source row is read before a later step overwrites
    // it. Going upwards would smear the bottom rows over the grid.
    for (int y = 0; y + grid.cellHeight < height; ++y)
        std::memmove(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                     surface.pixels + static_cast<std::ptrdiff_t>(y + grid.cellHeight) * surface.pitch,
                     static_cast<std::size_t>(width) * 4);
    clearPixels(surface, height - grid.cellHeight, height, width, grid.background);
    state.changed = true;
    // Every cell may have moved, so the whole grid counts as written.
    markWritten(1, 1, grid.columns, grid.rows);
}

// Carries out a wrap or scroll that the last character or line end left due.
void settleCursor() {
    TextGridState& grid = commonState().grid;
    // In 80 columns the cursor rests at column 81 after a full line. A newLine then moves down one
    // row, not two, and text that ends in the last cell does not scroll the screen.
    if (grid.column > grid.columns) {
        grid.column = 1;
        ++grid.row;
    }
    if (grid.row > grid.rows) {
        scrollGrid();
        grid.row = grid.rows;
    }
}

void paintCell(int row, int column, std::uint8_t character) {
    CommonState& state = commonState();
    ImageBuffer& surface = *state.surface;
    const TextGridState& grid = state.grid;
    const bool small = grid.cellHeight == 8;
    const std::uint8_t* rows = small ? glyph8x8(character) : glyph8x16(character);
    const int left = (column - 1) * 8, top = (row - 1) * grid.cellHeight;
    for (int y = 0; y < grid.cellHeight; ++y) {
        // Cells beyond the surface are clipped pixel by pixel, since the grid can reach past its
        // edges.
        if (top + y < 0 || top + y >= surface.height) continue;
        for (int x = 0; x < 8; ++x) {
            if (left + x < 0 || left + x >= surface.width) continue;
            // The highest bit is the leftmost pixel: a glyph row of 0xC0 paints two foreground
            // pixels, then six of background.
            storePixel(surface, left + x, top + y, (rows[y] & (0x80 >> x)) ? grid.foreground : grid.background);
        }
    }
    state.changed = true;
    markWritten(column, row, column, row);
}

void printCharacter(std::uint8_t character) {
    settleCursor();
    TextGridState& grid = commonState().grid;
    paintCell(grid.row, grid.column, character);
    ++grid.column;  // a wrap waits for the next character
}

void newLine() {
    TextGridState& grid = commonState().grid;
    grid.column = 1;
    ++grid.row;  // a scroll waits for the next character
}

}  // namespace

void setTextGrid(int columns, int rows) {
    if (columns <= 0 || rows <= 0) return;
    TextGridState& grid = commonState().grid;
    grid.columns = std::min(columns, maxGridSide);
    grid.rows = std::min(rows, maxGridSide);
    // A smaller grid pulls the cursor back inside it.
    grid.row = std::min(grid.row, grid.rows);
    grid.column = std::min(grid.column, grid.columns);
}

void locateCursor(int row, int column) {
    TextGridState& grid = commonState().grid;
    grid.row = std::clamp(row, 1, grid.rows);
    grid.column = std::clamp(column, 1, grid.columns);
    // Moving the cursor also empties the written area, so textGridWritten reports what was printed
    // since the last locateCursor.
    grid.writtenRight = 0;
    grid.writtenLeft = 1;
}

TextGridArea textGridWritten() {
    const TextGridState& grid = commonState().grid;
    if (grid.writtenRight < grid.writtenLeft) return {};
    // Turns cells counted from 1 into inclusive pixel bounds. Columns 3 to 5 of row 2, with cells
    // 16 high, give left 16, top 16, right 39, bottom 31.
    return {(grid.writtenLeft - 1) * 8, (grid.writtenTop - 1) * grid.cellHeight, grid.writtenRight * 8 - 1,
            grid.writtenBottom * grid.cellHeight - 1};
}

void setTextColour(Argb32 foreground) { commonState().grid.foreground = resolveColour(foreground); }

void setTextColour(Argb32 foreground, Argb32 background) {
    TextGridState& grid = commonState().grid;
    grid.foreground = resolveColour(foreground);
    grid.background = resolveColour(background);
}

void printText(std::string_view text, bool addNewLine) {
    // Plain text leaves the grid's cursor and written area alone; the observer is still told.
    if (onPlainText()) {
        writeStandardOutput(text);
        if (addNewLine) writeStandardOutput("\n");
        observe(text, addNewLine, true);
        return;
    }
    for (const char character : text) printCharacter(static_cast<std::uint8_t>(character));
    if (addNewLine) newLine();
    observe(text, addNewLine, false);
    presentIfUnlocked();
}

std::string lineInput(std::string_view prompt) {
    printText(prompt, false);
    const bool plain = onPlainText();
    // Every character from 32 up but the ExtendedKey lead, typed and rubbed
    // out at the end only.
    EditRules rules{.firstInsertable = 32, .lastInsertable = 254, .maxLength = maxLineInputLength};
    if (!plain) {
        // The line stays within the grid, so no scroll moves it while it is edited.
        settleCursor();
        const TextGridState& grid = commonState().grid;
        // Counts the cells from the cursor to the end of the grid: in 80 x 25, row 25, column 71
        // leaves 10. settleCursor has to run first, or a prompt that ended at the right edge would
        // be counted from the wrong cell.
        const long long cells = static_cast<long long>(grid.rows - grid.row) * grid.columns + grid.columns -
                                grid.column + 1;
        rules.maxLength = std::min<std::size_t>(rules.maxLength, static_cast<std::size_t>(std::max(cells, 0LL)));
    }
    EditLine typed;
    for (;;) {
        // An empty key text means no key will come (the headless script ran out).
        const std::string key = waitKey();
        // Enter and an empty key end the input alike, and what was typed so far is returned.
        if (key.empty() || key == keys::enter) break;
        const EditOutcome outcome = editLine(typed, key, rules);
        if (outcome == EditOutcome::removed) {
            if (plain) {
                // Steps back, overwrites the character with a blank and steps back again.
                writeStandardOutput("\b \b");
                continue;
            }
            TextGridState& grid = commonState().grid;
            // Rubbing out follows a wrapped line upwards: from row 6, column 1 it goes to row 5,
            // column 80. After a full row the step from 81 to 80 is enough.
            if (--grid.column < 1) {
                grid.column = grid.columns;
                --grid.row;
            }
            // paintCell does not move the cursor, so the next character typed lands in the cell
            // just blanked.
            paintCell(grid.row, grid.column, ' ');
        } else if (outcome == EditOutcome::inserted) {
            if (plain) {
                writeStandardOutput(key);
                continue;
            }
            printCharacter(static_cast<std::uint8_t>(key[0]));
        }
        presentIfUnlocked();
    }
    if (plain) {
        writeStandardOutput("\n");
    } else {
        newLine();
        presentIfUnlocked();
    }
    observe(typed.text, true, plain);
    return typed.text;
}
