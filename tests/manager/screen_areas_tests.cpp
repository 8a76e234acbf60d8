// Drawing of the four screen areas, checked on the headless screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

constexpr Argb32 marker = 0xFF123456;  // painted before drawing, to see what is left alone

struct ScreenSize {
    int width, height;
};
// Tests that pick one size rely on this order: [0] goes with the literal 1024 x 768 numbers, [1]
// with the 800 x 600 ones.
const ScreenSize screenSizes[] = {{1024, 768}, {800, 600}};

// Resets the headless platform before opening the screen, then paints all of it with the marker;
// box corners are inclusive, hence the -1. The open is checked with EXPECT_TRUE because the fatal
// ASSERT forms need a function returning void.
std::unique_ptr<Manager> freshManager(const ScreenSize& size) {
    headlessReset();
    auto manager = std::make_unique<Manager>();
    manager->settings.screenWidth = static_cast<std::int16_t>(size.width);
    manager->settings.screenHeight = static_cast<std::int16_t>(size.height);
    EXPECT_TRUE(openScreen(size.width, size.height));
    fillBox(nullptr, 0, 0, size.width - 1, size.height - 1, marker);
    return manager;
}

Argb32 pixel(int x, int y) { return getPixel(nullptr, x, y); }

// Every pixel of the text's 8 x 16 cells (their first `rows` rows): the
// glyph's set pixels in `colour`, the others in `background`.
::testing::AssertionResult textAt(int x, int y, const std::string& text, Argb32 colour, Argb32 background,
                                  int rows = 16) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph = glyph8x16(static_cast<std::uint8_t>(text[i]));
        for (int r = 0; r < rows; ++r)
            for (int b = 0; b < 8; ++b) {
                const int px = x + 8 * static_cast<int>(i) + b;
                // The high bit is the leftmost pixel: a row of 0x81 sets b = 0 and b = 7. Clear
                // bits are compared too, so leftovers of an earlier drawing fail as surely as
                // missing strokes.
                const Argb32 want = (glyph[r] & (0x80 >> b)) ? colour : background;
                if (pixel(px, y + r) != want)
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", " << y + r
                           << ") is " << std::hex << pixel(px, y + r) << ", expected " << want;
            }
    }
    // Empty text gets here without a pixel being read, so a check that a place is blank must pass
    // spaces instead.
    return ::testing::AssertionSuccess();
}

// No pixel of the rectangle has the colour.
bool colourAbsent(int left, int top, int right, int bottom, Argb32 colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel(x, y) == colour) return false;
    return true;
}

// `files` sets the count only; the file names stay empty. A selected car carries 0xFF, an
// unselected one 0.
CarEntry car(const std::string& id, const std::string& name, const std::string& author = "", std::int16_t location = 0,
             int files = 4, bool selected = false) {
    CarEntry c;
    c.id = id;
    c.name = name;
    c.author = author;
    c.location = location;
    c.fileCount = static_cast<std::uint8_t>(files);
    c.selected = selected ? 0xFF : 0;
    return c;
}

void fillList(Manager& manager, int list, int count, int selectedEvery = 0) {
    CarList& l = manager.carLists[list];
    l.count = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        // Adding 1000 and dropping the first digit pads to three digits: 7 gives "1007", then
        // "007". This holds up to 999 cars.
        const std::string n = std::to_string(1000 + i).substr(1);
        // The test for > 0 comes first, so the default 0 never reaches the remainder, which would
        // divide by zero. With 12 cars and a step of 4, cars 4, 8 and 12 are selected.
        l.cars[i] = car("c" + n, "Car " + n, "", 0, 4, selectedEvery > 0 && i % selectedEvery == 0);
    }
    manager.panes[list].topRow = 1;
}

}  // namespace

// Edges are inclusive. At width 1024 the source pane takes the last 200 columns, from 824, and
// each car pane runs from its left edge to left + 404. At 1025 the odd pixel goes to the second
// pane (412 to 817) while the first still ends at 404. The upper areas end 108 above the screen
// height: 768 gives 660.
TEST(ScreenGeometry, AreasAndMeasuresFollowTheScreenSize) {
    struct Case {
        int w, h, area;
        AreaRect want;
    };
    const Case cases[] = {
        {1024, 768, 0, {0, 0, 404, 660}},    {1024, 768, 1, {412, 0, 816, 660}}, {1024, 768, 2, {824, 0, 1023, 660}},
        {1024, 768, 3, {0, 668, 1023, 767}}, {800, 600, 0, {0, 0, 292, 492}},    {800, 600, 1, {300, 0, 592, 492}},
        {800, 600, 2, {600, 0, 799, 492}},   {800, 600, 3, {0, 500, 799, 599}},  {1025, 769, 0, {0, 0, 404, 661}},
        {1025, 769, 1, {412, 0, 817, 661}},
    };
    for (const auto& [w, h, area, want] : cases) {
        const AreaRect r = areaRect(area, w, h);
        EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom), std::tie(want.left, want.top, want.right, want.bottom))
            << w << "x" << h << " area " << area;
    }
    // The list is 52 lower than the pane's bottom edge, 660 - 52 = 608, and a row takes 40: 608 /
    // 40 leaves 15 whole rows, 440 / 40 gives 11. On the 150 high screen the bottom is 42, too
    // little for the 52, and the count must be 0, not negative.
    EXPECT_EQ(listHeight(areaRect(0, 1024, 768)), 608);
    EXPECT_EQ(visibleRows(areaRect(0, 1024, 768)), 15);
    EXPECT_EQ(listHeight(areaRect(1, 800, 600)), 440);
    EXPECT_EQ(visibleRows(areaRect(1, 800, 600)), 11);
    // No room for a row on a very low screen.
    EXPECT_EQ(visibleRows(areaRect(0, 640, 150)), 0);
}

TEST(ScreenGeometry, HitZonesAndPromptBox) {
    struct Case {
        const char* what;
        AreaRect got, want;
    };
    const AreaRect pane0 = areaRect(carPane0Area, 1024, 768);
    const AreaRect pane1 = areaRect(carPane1Area, 800, 600);
    // From a pane's edges the list zone runs from left + 4, top + 48 to right - 8, bottom - 4. The
    // scroll-bar zone starts at left + 8 and reaches right - 2, so the two overlap over nearly the
    // whole list: x = 100, y = 100 is in both. The prompt box is one text line of 16 rows, from
    // top + 8 and 16 in from each side.
    const Case cases[] = {
        {"list zone 1024x768", listZone(pane0), {4, 48, 396, 656}},
        {"scroll-bar zone 1024x768", scrollBarZone(pane0), {8, 48, 402, 656}},
        {"header zone 1024x768", headerZone(pane0), {4, 4, 400, 40}},
        {"list zone 800x600", listZone(pane1), {304, 48, 584, 488}},
        {"header zone 800x600", headerZone(pane1), {304, 4, 588, 40}},
        {"prompt box 1024x768", promptBox(areaRect(messageArea, 1024, 768)), {16, 676, 1007, 691}},
        {"prompt box 640x480", promptBox(areaRect(messageArea, 640, 480)), {16, 388, 623, 403}},
    };
    for (const auto& [what, got, want] : cases)
        EXPECT_EQ(std::tie(got.left, got.top, got.right, got.bottom),
                  std::tie(want.left, want.top, want.right, want.bottom))
            << what;
    // All four edges belong to the zone: x = 396 and y = 656 are inside, 397 and 657 are not.
    const AreaRect zone = listZone(pane0);
    EXPECT_TRUE(insideRect(zone, 4, 48));
    EXPECT_TRUE(insideRect(zone, 396, 656));
    EXPECT_FALSE(insideRect(zone, 3, 100));
    EXPECT_FALSE(insideRect(zone, 397, 100));
    EXPECT_FALSE(insideRect(zone, 100, 47));
    EXPECT_FALSE(insideRect(zone, 100, 657));
}

TEST(ScreenGeometry, UsesTheOpenScreenOverTheConfiguredSize) {
    auto manager = std::make_unique<Manager>();
    manager->settings.screenWidth = -5;  // as when the configured size could not be opened
    manager->settings.screenHeight = 0;
    headlessReset();
    ASSERT_TRUE(openScreen(1024, 768));
    // This overload takes the size from the open screen. The -5 and 0 in the settings must not
    // reach the sums, and the result equals the 1024 x 768 row of the table above.
    const AreaRect r = areaRect(*manager, sourcePaneArea);
    EXPECT_EQ(std::tie(r.left, r.right, r.bottom), std::make_tuple(824, 1023, 660));
    EXPECT_EQ(visibleRows(*manager, 0), 15);
}

TEST(ScreenGeometry, KindColours) {
    const std::pair<int, Argb32> cases[] = {
        {gameFolderKind, 0xFFFAFA00},
        {garageKind, 0xFF00FA00},
        {groupKind, 0xFFFA6400},
        {repositoryKind, 0xFF00FAFA},
        {3, 0},
        {254, 0},
    };
    // A kind is handed over as a byte, so repositoryKind has to keep its colour after the cast.
    // Numbers that are no kind, here 3 and 254, give 0.
    for (const auto& [kind, colour] : cases) EXPECT_EQ(kindColour(static_cast<std::uint8_t>(kind)), colour) << kind;
}

// The light bevel covers the left column and top row, the dark one the right column and bottom
// row. Each stops one pixel short of the corners where they would meet.
TEST(ScreenAreas, EveryAreaGetsBackgroundAndBevelsAndLeavesTheGapsAlone) {
    for (const ScreenSize& size : screenSizes) {
        auto manager = freshManager(size);
        for (int area = 0; area < 4; ++area) {
            drawArea(*manager, area, -1);
            const AreaRect r = areaRect(area, size.width, size.height);
            SCOPED_TRACE(std::to_string(size.width) + " area " + std::to_string(area));
            EXPECT_EQ(pixel(r.left, r.top), lightBevel);
            EXPECT_EQ(pixel(r.left, r.bottom - 1), lightBevel);
            EXPECT_EQ(pixel(r.right - 1, r.top), lightBevel);
            EXPECT_EQ(pixel(r.right, r.top + 1), darkBevel);
            EXPECT_EQ(pixel(r.right, r.bottom), darkBevel);
            EXPECT_EQ(pixel(r.left + 1, r.bottom), darkBevel);
            // The two corners that neither bevel reaches keep the background.
            EXPECT_EQ(pixel(r.left, r.bottom), areaBackground);
            EXPECT_EQ(pixel(r.right, r.top), areaBackground);
            EXPECT_EQ(pixel(r.left + 2, r.bottom - 2), areaBackground);
        }
        const AreaRect p0 = areaRect(0, size.width, size.height);
        const AreaRect p1 = areaRect(1, size.width, size.height);
        const AreaRect msg = areaRect(3, size.width, size.height);
        // At 1024 x 768 the gaps are columns 405 to 411 and 817 to 823 and rows 661 to 667. They
        // are checked after all four areas are drawn, so a spill from any neighbour shows.
        // `size.width - 200` is the source pane's left edge.
        for (int x = p0.right + 1; x < p1.left; ++x) EXPECT_EQ(pixel(x, 100), marker) << x;
        for (int x = p1.right + 1; x < size.width - 200; ++x) EXPECT_EQ(pixel(x, 100), marker) << x;
        for (int y = p0.bottom + 1; y < msg.top; ++y) EXPECT_EQ(pixel(50, y), marker) << y;
    }
}

TEST(ScreenAreas, PaneHeaderShowsTitleActiveDotCountAndGroove) {
    struct Case {
        std::uint8_t kind;
        std::string title;
        int count, selectedEvery;
        std::string shownTitle, countLine;
    };
    // The game folder shows "Stunts" whatever title the pane holds. One car is "1 car", and the
    // selected part appears only when something is selected: 12 cars with every fourth one
    // selected give "12 cars, 3 selected".
    const Case cases[] = {
        {gameFolderKind, "ignored", 0, 0, "Stunts", "0 cars"},
        {garageKind, "Garage", 1, 0, "Garage", "1 car"},
        {groupKind, "Fast ones", 12, 4, "Fast ones", "12 cars, 3 selected"},
        {repositoryKind, "Web", 1, 1, "Web", "1 car, 1 selected"},
    };
    for (const ScreenSize& size : screenSizes)
        for (const auto& [kind, title, count, every, shownTitle, countLine] : cases) {
            auto manager = freshManager(size);
            manager->activePane = 1;
            for (int pane = 0; pane < 2; ++pane) {
                fillList(*manager, pane, count, every);
                manager->panes[pane].kind = kind;
                manager->panes[pane].title = title;
                drawArea(*manager, pane, -1);
                const AreaRect r = areaRect(pane, size.width, size.height);
                SCOPED_TRACE(countLine + " pane " + std::to_string(pane));
                EXPECT_TRUE(textAt(r.left + 16, r.top + 8, shownTitle, kindColour(kind), areaBackground));
                // The groove at top + 39 covers the cells' last row.
                EXPECT_TRUE(textAt(r.left + 16, r.top + 24, countLine, countLineColour, areaBackground, 15));
                // The dot marks only the active pane; its widest row spans 7 pixels.
                const Argb32 dot = pane == 1 ? kindColour(kind) : areaBackground;
                // The dot is centred on (left + 8, top + 14) with radius 3, so left + 5 and top +
                // 11 are its outermost pixels and left + 4 is already background.
                EXPECT_EQ(pixel(r.left + 8, r.top + 14), dot);
                EXPECT_EQ(pixel(r.left + 5, r.top + 14), dot);
                EXPECT_EQ(pixel(r.left + 8, r.top + 11), dot);
                EXPECT_EQ(pixel(r.left + 4, r.top + 14), areaBackground);
                // The groove is a dark row above a light one, from left + 8 to right - 8
                // inclusive; one pixel further out on either side is background.
                EXPECT_EQ(pixel(r.left + 8, r.top + 39), darkBevel);
                EXPECT_EQ(pixel(r.right - 8, r.top + 39), darkBevel);
                EXPECT_EQ(pixel(r.left + 8, r.top + 40), lightBevel);
                EXPECT_EQ(pixel(r.right - 8, r.top + 40), lightBevel);
                EXPECT_EQ(pixel(r.left + 7, r.top + 39), areaBackground);
                EXPECT_EQ(pixel(r.right - 7, r.top + 40), areaBackground);
            }
        }
}

TEST(ScreenAreas, UnknownKindShowsNoTitle) {
    auto manager = freshManager(screenSizes[0]);
    manager->panes[1].kind = 7;
    manager->panes[1].title = "Hidden";
    drawArea(*manager, 1, -1);
    const AreaRect r = areaRect(1, 1024, 768);
    // Six blanks cover the cells that "Hidden" would fill. Blank cells have no set pixels, so the
    // text colour passed here plays no part.
    EXPECT_TRUE(textAt(r.left + 16, r.top + 8, "      ", 0, areaBackground));
}

TEST(ScreenAreas, CarRowsShowNameAuthorIdLineLocationAndSelection) {
    struct Case {
        CarEntry c;
        std::string author, idLine, location;
        Argb32 locationColour;
    };
    auto manager = freshManager(screenSizes[0]);
    manager->settings.garageCount = 2;
    // Location 2 picks garages[2] and -1 picks repositories[1]; 0 is the game folder and
    // notFoundLocation shows "?". Garage 1 stays unnamed, so an index off by one would not find
    // "Junk".
    manager->settings.garages[2].name = "Junk";
    manager->settings.repositoryCount = 1;
    manager->settings.repositories[1].name = "Web";
    const Case cases[] = {
        {car("coun", "Countach", "Ann", 0, 5, true), " (Ann)", "COUN - 5 files - ", "Stunts", gameFolderLocationColour},
        {car("fgto", "GTO", "", 2, 4), "", "FGTO - 4 files - ", "Junk", garageLocationColour},
        {car("zz", "Unknown car", "", notFoundLocation, 0), "", "ZZ - 0 files - ", "?", dimTextColour},
        {car("web1", "Untitled", "Bo", -1, 3, true), " (Bo)", "WEB1 - 3 files - ", "Web", repositoryLocationColour},
    };
    CarList& list = manager->carLists[0];
    list.count = 4;
    for (int i = 0; i < 4; ++i) list.cars[i + 1] = cases[i].c;
    manager->panes[0].topRow = 1;
    drawArea(*manager, 0, -1);

    const AreaRect r = areaRect(0, 1024, 768);
    for (int i = 0; i < 4; ++i) {
        const auto& [c, author, idLine, location, locationColour] = cases[i];
        const int y = r.top + 48 + 40 * i;
        const Argb32 back = c.selected ? selectedRowColour : areaBackground;
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(textAt(r.left + 80, y, c.name, carNameColour, back));
        const int afterName = r.left + 80 + 8 * static_cast<int>(c.name.size());
        // Without an author five blanks are expected, so an empty pair of parentheses after the
        // name would fail.
        const std::string shownAuthor = author.empty() ? std::string(5, ' ') : author;
        EXPECT_TRUE(textAt(afterName, y, shownAuthor, dimTextColour, back));
        EXPECT_TRUE(textAt(r.left + 80, y + 16, idLine, dimTextColour, back));
        // The location follows the id line without a gap: "COUN - 5 files - " has 17 characters,
        // so "Stunts" starts at left + 80 + 136 = left + 216.
        EXPECT_TRUE(textAt(r.left + 80 + 8 * static_cast<int>(idLine.size()), y + 16, location, locationColour, back));
        // The selection box spans (left + 4, y - 3) to (right - 16, y + 35).
        EXPECT_EQ(pixel(r.left + 4, y - 3), back);
        // A box covers 39 of a row's 40 pixels, so one background row stays between two selected
        // neighbours: y + 35 ends this box and the next begins at y + 37.
        EXPECT_EQ(pixel(r.right - 16, y + 35), back);
        EXPECT_EQ(pixel(r.right - 15, y + 10), areaBackground);
        EXPECT_EQ(pixel(r.left + 3, y + 10), areaBackground);
        // The icon place stays empty while no icon exists.
        EXPECT_TRUE(colourAbsent(r.left + 8, y, r.left + 67, y + 34, carNameColour));
    }
    // Hiding authors drops the parenthesis.
    manager->showAuthor = 0;
    // Draws over the same screen, so the old text must be wiped as well. "Countach" has 8 letters,
    // and the 6 blanks after it cover " (Ann)" in the first row, which is selected.
    drawArea(*manager, 0, -1);
    EXPECT_TRUE(textAt(r.left + 80 + 8 * 8, r.top + 48, "      ", 0, selectedRowColour));
}

TEST(ScreenAreas, EmptyGarageNameShowsEmptyLocation) {
    auto manager = freshManager(screenSizes[1]);
    // Only the count is set, so garages[1] has an empty name. Nothing may follow the id line then,
    // neither "?" nor another name.
    manager->settings.garageCount = 1;
    manager->carLists[1].count = 1;
    manager->carLists[1].cars[1] = car("abcd", "Car", "", 1, 2);
    manager->panes[1].kind = garageKind;
    manager->panes[1].topRow = 1;
    drawArea(*manager, 1, -1);
    const AreaRect r = areaRect(1, 800, 600);
    const std::string idLine = "ABCD - 2 files - ";
    EXPECT_TRUE(textAt(r.left + 80, r.top + 64, idLine + "    ", dimTextColour, areaBackground));
}

TEST(ScreenAreas, ScrollBarThumbAndTopRowPullBack) {
    struct Case {
        int count, topRow, storedTopRow;
        // The thumb starts at 48 + round(608 * (topRow - 1) / (count - 1)) and is round(608 * 15 /
        // count) long, so 30 cars give 304. The last useful topRow is count - 15 + 1: 16 for 30
        // cars, so a stored 25 becomes 16.
        int thumbStart, thumbLength;  // below the pane's top; length 0: no bar
    };
    // 1024 x 768: 15 visible rows, list height 608.
    const Case cases[] = {
        {30, 1, 1, 48, 304},
        {30, 16, 16, 48 + 314, 304},  // scrolled to its end: 48 + round(608 * 15 / 29)
        {30, 25, 16, 48 + 314, 304},  // past the end: pulled back
        {16, 2, 2, 89, 570},          // 48 + round(608 / 15), round(15 * 608 / 16)
        {15, 1, 1, 0, 0},             // fits: no bar
        {10, 3, 3, 0, 0},             // fits: a topRow of 3 stays
    };
    for (const auto& [count, topRow, stored, start, length] : cases) {
        auto manager = freshManager(screenSizes[0]);
        fillList(*manager, 0, count);
        manager->panes[0].topRow = static_cast<std::int16_t>(topRow);
        drawArea(*manager, 0, -1);
        SCOPED_TRACE(std::to_string(count) + " cars from " + std::to_string(topRow));
        // Drawing writes the corrected topRow back into the pane. A list that fits is not
        // corrected: with 10 cars and a topRow of 3 the first row shows "Car 003".
        EXPECT_EQ(manager->panes[0].topRow, stored);
        const AreaRect r = areaRect(0, 1024, 768);
        // The first row shows car `stored`.
        const std::string name = "Car " + std::to_string(1000 + stored).substr(1);
        EXPECT_TRUE(textAt(r.left + 80, r.top + 48, name, carNameColour, areaBackground));
        if (length == 0) {
            EXPECT_TRUE(colourAbsent(r.right - 8, r.top + 41, r.right - 4, r.bottom - 4, dimTextColour));
            continue;
        }
        // For 16 cars the thumb would end at 89 + 570 = 659, but drawing stops at bottom - 4 =
        // 656, so its last visible row is there. The start at 48 + 314 is cut likewise.
        const int bottom = std::min(r.top + start + length, r.bottom - 4);  // the clip cuts a long thumb
        for (int x = r.right - 8; x <= r.right - 4; ++x) {
            EXPECT_EQ(pixel(x, r.top + start), dimTextColour) << x;
            EXPECT_EQ(pixel(x, bottom), dimTextColour) << x;
        }
        EXPECT_EQ(pixel(r.right - 9, r.top + start), areaBackground);
        EXPECT_EQ(pixel(r.right - 3, r.top + start), areaBackground);
        EXPECT_EQ(pixel(r.right - 6, r.top + start - 1), areaBackground);
        // Holds only for the thumb starting at 48, which ends at 352 uncut. A cut thumb has the
        // clip edge below it, not its own end.
        if (r.top + start + length < r.bottom - 4) {
            EXPECT_EQ(pixel(r.right - 6, r.top + start + length + 1), areaBackground);
        }
    }
}

TEST(ScreenAreas, RowsStopAtTheClipRectangle) {
    for (const ScreenSize& size : screenSizes) {
        auto manager = freshManager(size);
        fillList(*manager, 1, 40, 1);  // every car selected: boxes reach down to the clip
        drawArea(*manager, 1, -1);
        const AreaRect r = areaRect(1, size.width, size.height);
        const int rows = visibleRows(r);
        // The row after the last whole one is painted up to the clip edge only.
        EXPECT_EQ(pixel(r.left + 4, r.bottom - 4), selectedRowColour);
        EXPECT_EQ(pixel(r.left + 4, r.bottom - 3), areaBackground);
        EXPECT_TRUE(colourAbsent(r.left, r.bottom - 3, r.right - 1, r.bottom - 1, selectedRowColour));
        const std::string lastWhole = "Car " + std::to_string(1000 + rows).substr(1);
        EXPECT_TRUE(textAt(r.left + 80, r.top + 48 + 40 * (rows - 1), lastWhole, carNameColour, selectedRowColour));
        // Selection boxes stay inside the left clip edge too.
        EXPECT_EQ(pixel(r.left + 3, r.top + 48), areaBackground);
    }
}

TEST(ScreenAreas, SourcePaneListsEveryEntryWithHoverBox) {
    for (const ScreenSize& size : screenSizes) {
        auto manager = freshManager(size);
        Settings& s = manager->settings;
        s.garageCount = 2;
        s.garages[1].name = "Garage";
        // A garage without a name still takes a row with just its sign, so the entries below keep
        // their positions. The order is game folder, garages, repositories, groups.
        s.garages[2].name = "";
        s.repositoryCount = 1;
        s.repositories[1].name = "Web";
        s.groupCount = 1;
        s.groups[1].name = "Fast";
        const AreaRect r = areaRect(2, size.width, size.height);
        const std::vector<std::pair<std::string, Argb32>> rows = {
            {"\x07 Stunts", kindColour(gameFolderKind)}, {"\x7F Garage", kindColour(garageKind)},
            {"\x7F ", kindColour(garageKind)},           {"@ Web", kindColour(repositoryKind)},
            {"\x07 Fast", kindColour(groupKind)},
        };
        // Five entries are numbered from 0, so 5 is just past the end and draws no box, like -1.
        // The passes share one screen, so each drawing must also wipe the box of the pass before.
        for (int hover : {-1, 0, 3, 4, 5}) {
            drawArea(*manager, 2, hover);
            SCOPED_TRACE("hover " + std::to_string(hover));
            const bool boxed = hover >= 0 && hover <= 4;
            for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
                const Argb32 back = boxed && i == hover ? hoverBoxColour : areaBackground;
                EXPECT_TRUE(textAt(r.left + 8, r.top + 8 + 16 * i, rows[i].first, rows[i].second, back));
            }
            if (boxed) {
                // The area's top is 0, so the y values leave it out. A box is exactly one 16 pixel
                // row: hover 3 covers 56 to 71, and row 72 is background again.
                EXPECT_EQ(pixel(r.left + 8, 8 + 16 * hover), hoverBoxColour);
                EXPECT_EQ(pixel(r.right - 8, 23 + 16 * hover), hoverBoxColour);
                EXPECT_EQ(pixel(r.right - 7, 8 + 16 * hover), areaBackground);
                EXPECT_EQ(pixel(r.left + 8, 24 + 16 * hover), areaBackground);
            } else {
                EXPECT_TRUE(colourAbsent(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, hoverBoxColour));
            }
        }
    }
}

TEST(ScreenAreas, SourcePaneNamesRunOnPastTheArea) {
    auto manager = freshManager(screenSizes[0]);
    manager->settings.groupCount = 1;
    // The group is the second entry, at rows 24 to 39. Its 32 characters need 256 pixels from x =
    // 832 and would end at 1088; columns 1016 to 1023 hold the 24th character, the last one on the
    // screen.
    manager->settings.groups[1].name = std::string(30, 'W');
    drawArea(*manager, 2, -1);
    // 2 + 30 characters from x = 832 reach the screen's right edge.
    EXPECT_FALSE(colourAbsent(1016, 24, 1023, 39, kindColour(groupKind)));
}

TEST(ScreenAreas, MessageLinesSplitAtBackslashN) {
    struct Case {
        std::string message;
        std::vector<std::string> lines;  // "" for a line that stays empty
    };
    // In these literals `\\n` is a backslash and the letter n, two characters and no newline. Two
    // in a row leave an empty line between, one at the end adds no visible text, and a backslash
    // before another letter is shown as it is.
    const Case cases[] = {
        {"", {"", ""}},
        {"One line", {"One line", ""}},
        {"First\\nSecond", {"First", "Second", ""}},
        {"A\\n\\nB", {"A", "", "B"}},
        {"Ends\\n", {"Ends", ""}},
        {"back\\slash n", {"back\\slash n", ""}},
    };
    for (const ScreenSize& size : screenSizes)
        for (const auto& [message, lines] : cases) {
            auto manager = freshManager(size);
            manager->messageLine = message;
            drawArea(*manager, messageArea, -1);
            const AreaRect r = areaRect(3, size.width, size.height);
            SCOPED_TRACE("\"" + message + "\"");
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // An empty string would make textAt pass unseen, so an empty line is compared as
                // 12 blanks. The conditional yields a temporary string here, which the const
                // reference keeps alive until the end of the loop body.
                const std::string& line = lines[i].empty() ? std::string(12, ' ') : lines[i];
                EXPECT_TRUE(
                    textAt(r.left + 8, r.top + 8 + 16 * static_cast<int>(i), line, messageTextColour, areaBackground));
            }
        }
}

TEST(ScreenAreas, SixthMessageLineIsCutByTheScreenEdge) {
    auto manager = freshManager(screenSizes[1]);
    // The message area starts at 500, so the sixth line covers rows 588 to 603, of which the 12 up
    // to 599 are on the screen. The seventh would begin at 604, below the last row, and must do no
    // harm.
    manager->messageLine = "1\\n2\\n3\\n4\\n5\\nXXXXXX\\n7";
    drawArea(*manager, messageArea, -1);
    const AreaRect r = areaRect(3, 800, 600);
    EXPECT_TRUE(textAt(r.left + 8, r.top + 72, "5", messageTextColour, areaBackground));
    // The sixth line begins at top + 88; its glyph rows reach the last screen row.
    EXPECT_FALSE(colourAbsent(r.left + 8, r.top + 88, r.left + 56, 599, messageTextColour));
}
