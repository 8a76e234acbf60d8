// Car author files: which line is the author line when reading, and how
// writing replaces or appends it while keeping every other line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "manager/car_author.h"
#include "platform/platform.h"
#include "tools/sample_cars.h"

namespace {

using Lines = std::vector<std::string>;

// The folder strings are made from scratch, so scratch has to be declared before them: members are
// initialized in the order of declaration.
struct AuthorFixture {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    std::string game = scratch.folder("game");
    std::string garage = scratch.folder("garage");

    // Garages are numbered from 1, and a car's location uses the same numbers, with 0 for the game
    // folder.
    AuthorFixture() {
        manager->settings.gameFolder = game;
        manager->settings.garageCount = 1;
        manager->settings.garages[1] = Garage{garage, "G"};
    }
    // The entry belongs to no pane's list. Tests that need the manager to find a car among its
    // rows must put it into carLists themselves.
    CarEntry car(const std::string& id, int location, const std::string& ccfFile) const {
        CarEntry entry;
        entry.id = id;
        entry.location = static_cast<std::int16_t>(location);
        entry.ccfFile = ccfFile;
        return entry;
    }
    // Binary mode keeps Windows from turning CR LF into LF, which would hide wrong line ends. A
    // file that cannot be opened reads as an empty string.
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string crlf(const Lines& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
};

}  // namespace

TEST(ReadCarAuthor, FindsTheAuthorLine) {
    struct Case {
        Lines lines;
        std::string author;
    };
    // A "=" anywhere in the line is the separator, the first one if there are several, and ":"
    // counts only without one. Blanks around key and value are dropped, but the key must then be
    // "author" exactly, in either case. Of several author lines the last wins, so "author=first"
    // gives way to "Author:second".
    const Case cases[] = {
        {{"Author: Ada Quill"}, "Ada Quill"},
        {{"  author = Bram Osk  "}, "Bram Osk"},
        {{"AUTHOR=x=y"}, "x=y"},
        {{"author: a=b"}, "unchanged"},  // its separator is the "=", so the key is "author: a"
        {{"author: a=b", "author=c"}, "c"},
        {{"author=first", "name=car", "Author:second"}, "second"},
        {{"author"}, "unchanged"},  // no separator
        {{"authors=many", " auth or=x"}, "unchanged"},
        {{"author="}, ""},
        {{"\tauthor=tab"}, "unchanged"},  // a tab is not a blank
        {{"# author=comment"}, "unchanged"},
    };
    for (const Case& test : cases) {
        AuthorFixture fixture;
        ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", test.lines));
        CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
        // The marker separates a file without an author line, which leaves the field alone, from
        // "author=", which empties it.
        car.author = "unchanged";
        readCarAuthor(*fixture.manager, car);
        EXPECT_EQ(car.author, test.author) << test.lines[0];
    }
}

TEST(ReadCarAuthor, ReadsFromTheCarsFolderOnly) {
    AuthorFixture fixture;
    ASSERT_TRUE(writeTextLines(fixture.garage + "/carabcd.ccf", {"author=In Garage"}));
    CarEntry inGarage = fixture.car("abcd", 1, "carabcd.ccf");
    readCarAuthor(*fixture.manager, inGarage);
    EXPECT_EQ(inGarage.author, "In Garage");

    // Wrong folder, a repository car, no author file named, a missing file.
    for (CarEntry car : {fixture.car("abcd", 0, "carabcd.ccf"), fixture.car("abcd", -1, "carabcd.ccf"),
                         fixture.car("abcd", notFoundLocation, "carabcd.ccf"), fixture.car("abcd", 1, ""),
                         fixture.car("abcd", 2, "carabcd.ccf"), fixture.car("abcd", 1, "carzzzz.ccf")}) {
        // Each of these cars must miss the one file written above. Location 2 does so because it
        // lies past the garageCount of 1.
        car.author = "kept";
        readCarAuthor(*fixture.manager, car);
        EXPECT_EQ(car.author, "kept") << car.location << " " << car.ccfFile;
    }
}

TEST(WriteCarAuthor, ReplacesEveryAuthorLineAndKeepsTheRest) {
    struct Case {
        Lines before;
        std::string author;
        Lines after;
    };
    // What stands up to and including the separator is kept and everything after it is replaced,
    // so "  author = value" turns into "  author =New" without the blank. All author lines get the
    // new value, not just the one that reading would take. Without an author line one is added at
    // the end, even after an empty last line. An empty author leaves the bare separator.
    const Case cases[] = {
        {{"name=Car", "Author: Old Name", "x=1"}, "New", {"name=Car", "Author:New", "x=1"}},
        {{"  author = value"}, "New", {"  author =New"}},
        {{"author: a=b"}, "New", {"author: a=b", "author=New"}},
        {{"author=one", "other", "AUTHOR:two"}, "New", {"author=New", "other", "AUTHOR:New"}},
        {{"author=someone", "  Author : x"}, "", {"author=", "  Author :"}},
        {{"", "# comment", ""}, "Ada", {"", "# comment", "", "author=Ada"}},
    };
    for (const Case& test : cases) {
        AuthorFixture fixture;
        const std::string path = fixture.garage + "/CarAbcd.Ccf";
        ASSERT_TRUE(writeTextLines(path, test.before));
        CarEntry car = fixture.car("abcd", 1, "CarAbcd.Ccf");
        car.author = test.author;
        writeCarAuthor(*fixture.manager, car);
        // Comparing the bytes of the whole file covers the order of the lines and their CR LF as
        // well as the author.
        EXPECT_EQ(AuthorFixture::bytes(path), AuthorFixture::crlf(test.after)) << test.before[0];
        EXPECT_EQ(car.ccfFile, "CarAbcd.Ccf");
    }
}

TEST(WriteCarAuthor, AppendedLineIsWhatReadingThenTakes) {
    AuthorFixture fixture;
    ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", {"author: a=b"}));
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = "Cleo Varn";
    writeCarAuthor(*fixture.manager, car);
    // Cleared so that the name below can only have come from the file. There "author: a=b" is
    // still the first line, and the appended line after it is the one that counts.
    car.author.clear();
    readCarAuthor(*fixture.manager, car);
    EXPECT_EQ(car.author, "Cleo Varn");
}

TEST(WriteCarAuthor, CreatesALowerCaseFileForACarWithoutOne) {
    AuthorFixture fixture;
    CarEntry car = fixture.car("abcd", 0, "");
    car.author = "Dov Tern";
    EXPECT_TRUE(writeCarAuthor(*fixture.manager, car));
    // The entry passed in is updated along with the disk; the name is built as "car", the id and
    // ".ccf".
    EXPECT_EQ(car.ccfFile, "carabcd.ccf");
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/carabcd.ccf"), "author=Dov Tern\r\n");
    // The new file is one of the car's files at once, so a delete or a move takes it along.
    ASSERT_EQ(car.fileCount, 1);
    // The files of a car are numbered from 1, so files[fileCount] is the last one.
    EXPECT_EQ(car.files[1], "carabcd.ccf");
}

TEST(WriteCarAuthor, ANewFileJoinsEveryRowOfTheCar) {
    AuthorFixture fixture;
    // The car's files on disk have upper-case names, yet the new author file is expected in lower
    // case.
    ASSERT_TRUE(writeTextLines(fixture.garage + "/CARWXYZ.RES", {"x"}));
    ASSERT_TRUE(writeTextLines(fixture.garage + "/STWXYZ.3SH", {"x"}));
    // The same car in both panes, the same id from another folder, and a car
    // whose eight files leave no room for a ninth.
    const auto row = [&](int list, int at, const std::string& id, int location, int files) -> CarEntry& {
        CarEntry& car = fixture.manager->carLists[list].cars[at];
        car = fixture.car(id, location, "");
        for (int f = 1; f <= files; ++f) car.files[f] = "file" + std::to_string(f);
        car.fileCount = static_cast<std::uint8_t>(files);
        // Rows are numbered from 1 and may be filled in any order: row 2 of list 0 is made before
        // row 1, and the maximum keeps the count at 2.
        fixture.manager->carLists[list].count = static_cast<std::int16_t>(
            std::max<int>(fixture.manager->carLists[list].count, at));
        return car;
    };
    CarEntry& written = row(1, 1, "wxyz", 1, 2);
    const CarEntry& other = row(0, 2, "wxyz", 1, 2);
    const CarEntry& elsewhere = row(0, 1, "wxyz", 0, 2);
    CarEntry& full = row(1, 2, "full", 1, 8);
    written.author = "Fay";
    EXPECT_TRUE(writeCarAuthor(*fixture.manager, written));
    // Only the first of these rows was passed to writeCarAuthor. The other is found by its equal
    // id and location; the row with location 0 has the same id but is another car, and must stay
    // without the file.
    for (const CarEntry* car : {static_cast<const CarEntry*>(&written), &other}) {
        EXPECT_EQ(car->ccfFile, "carwxyz.ccf");
        ASSERT_EQ(car->fileCount, 3);
        EXPECT_EQ(car->files[3], "carwxyz.ccf");
    }
    EXPECT_EQ(elsewhere.ccfFile, "");
    EXPECT_EQ(elsewhere.fileCount, 2);
    // Written again, the file is not listed twice.
    EXPECT_TRUE(writeCarAuthor(*fixture.manager, written));
    EXPECT_EQ(written.fileCount, 3);

    full.author = "Gil";
    // The file is written and named in ccfFile, but slot 8 is the last one, so the list of files
    // stays as it is instead of running over.
    EXPECT_TRUE(writeCarAuthor(*fixture.manager, full));
    EXPECT_EQ(full.ccfFile, "carfull.ccf");
    EXPECT_EQ(full.fileCount, 8);
}

TEST(WriteCarAuthor, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
    AuthorFixture fixture;
    const Lines lines{"game=data", "author=Old", "more=lines"};
    ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", lines));
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = std::string(5000, 'n');
    failWriteNumber(1);  // the write stops half-way, as on a full disk
    EXPECT_FALSE(writeCarAuthor(*fixture.manager, car));
    // The failure switches belong to no fixture and would carry over into later calls, so each is
    // turned off right after the call it is meant for. The check in between is an EXPECT, which
    // goes on after a failure and so cannot skip this.
    failWriteNumber(0);
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/CARABCD.CCF"), AuthorFixture::crlf(lines));
    // Counts the entries of the folder. One means that the broken write left no partial file
    // beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.game), std::filesystem::directory_iterator()),
              1);

    // A new file that cannot be made leaves the car without one.
    CarEntry fresh = fixture.car("efgh", 0, "");
    failCreationBelow(fixture.game);
    EXPECT_FALSE(writeCarAuthor(*fixture.manager, fresh));
    failCreationBelow("");
    EXPECT_EQ(fresh.ccfFile, "");
    EXPECT_EQ(fresh.fileCount, 0);
    EXPECT_FALSE(std::filesystem::exists(fixture.game + "/carefgh.ccf"));

    // One id gives "file", two or more give "files".
    EXPECT_EQ(authorsNotWrittenMessage({"abcd"}), "Could not write the author file of abcd");
    EXPECT_EQ(authorsNotWrittenMessage({"abcd", "efgh"}), "Could not write the author files of abcd, efgh");
    std::vector<std::string> many;
    // Makes c100 to c112. The message names the first ten and counts the rest, 13 - 10 = 3, which
    // bounds its length however many cars fail.
    for (int i = 0; i < 13; ++i) many.push_back("c" + std::to_string(100 + i));
    EXPECT_EQ(authorsNotWrittenMessage(many),
              "Could not write the author files of c100, c101, c102, c103, c104, "
              "c105, c106, c107, c108, c109 and 3 more");
}

TEST(ReadCarAuthor, AByteOrderMarkBeforeTheAuthorLineIsSkipped) {
    AuthorFixture fixture;
    // The literal is in two parts because a hex escape takes in every hex digit that follows: in
    // one piece, the "a" of "author" would become part of the last escape.
    std::ofstream(fixture.game + "/CARABCD.CCF", std::ios::binary) << "\xEF\xBB\xBF"
                                                                      "author=Hal Brun\r\n";
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    readCarAuthor(*fixture.manager, car);
    EXPECT_EQ(car.author, "Hal Brun");
}

TEST(WriteCarAuthor, UsesAnUpperCaseFileAlreadyThere) {
    AuthorFixture fixture;
    ASSERT_TRUE(writeTextLines(fixture.garage + "/CARWXYZ.CCF", {"keep=1"}));
    // The entry names no author file although one is on disk. The write must look for it without
    // regard to case, add to it and take over its spelling; creating carwxyz.ccf would leave the
    // car with two.
    CarEntry car = fixture.car("wxyz", 1, "");
    car.author = "Esa";
    writeCarAuthor(*fixture.manager, car);
    EXPECT_EQ(car.ccfFile, "CARWXYZ.CCF");
    EXPECT_EQ(AuthorFixture::bytes(fixture.garage + "/CARWXYZ.CCF"), "keep=1\r\nauthor=Esa\r\n");
#ifndef _WIN32  // a second file of another case exists only where names are case-sensitive
    EXPECT_FALSE(std::filesystem::exists(fixture.garage + "/carwxyz.ccf"));
#endif
}

TEST(WriteCarAuthor, KeepsSeveralHundredLines) {
    AuthorFixture fixture;
    Lines lines;
    // The lengths run through 0 to 49 x's fourteen times, so line ends fall at uneven places.
    // Together the lines make about 24,000 bytes, which have to come through the rewrite whole.
    for (int i = 0; i < 700; ++i) lines.push_back("line" + std::to_string(i) + "=" + std::string(i % 50, 'x'));
    lines.insert(lines.begin() + 350, "author=Old");
    ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", lines));
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = "New";
    writeCarAuthor(*fixture.manager, car);
    // The insert put the author line at index 350 and moved "line350" to 351, so this is the only
    // line that differs.
    lines[350] = "author=New";
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/CARABCD.CCF"), AuthorFixture::crlf(lines));
}

TEST(WriteCarAuthor, LineWithoutEndAtTheFileEndIsKept) {
    AuthorFixture fixture;
    {
        // The inner scope closes the stream, so the bytes are on disk before writeCarAuthor reads
        // them.
        std::ofstream out(fixture.game + "/CARABCD.CCF", std::ios::binary);
        out << "first\nauthor=x\r\nlast";
    }
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = "y";
    writeCarAuthor(*fixture.manager, car);
    // Writing gives every line a CR LF, whatever end it had: "first" had a bare LF and "last" had
    // none.
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/CARABCD.CCF"), "first\r\nauthor=y\r\nlast\r\n");
}

TEST(WriteCarAuthor, NeverWritesCarsOutsideTheLocalFolders) {
    AuthorFixture fixture;
    // Location 5 is a garage number past the garageCount of 1. The braces around notFoundLocation
    // make it an int like the others, as the list needs a single type.
    for (int location : {-1, -10, int{notFoundLocation}, 5}) {
        CarEntry car = fixture.car("abcd", location, "");
        car.author = "Nobody";
        writeCarAuthor(*fixture.manager, car);
        // For location 5 either outcome is accepted in the entry; what counts for it is the check
        // of the folders below.
        EXPECT_TRUE(car.ccfFile.empty() || location == 5);
    }
    for (const std::string& folder : {fixture.game, fixture.garage})
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << folder;
}

TEST(WriteCarAuthor, AnAuthorFileThatIsAFolderIsLeftAlone) {
    AuthorFixture fixture;
    // Named like the author file but not a file: nothing can be read or
    // written there, and nothing else is made in its place.
    fixture.scratch.folder("game/carabcd.ccf");
    CarEntry car = fixture.car("abcd", 0, "carabcd.ccf");
    car.author = "X";
    writeCarAuthor(*fixture.manager, car);
    EXPECT_TRUE(std::filesystem::is_directory(fixture.game + "/carabcd.ccf"));
    // The folder must also stay empty, so no file may have been put inside it under the author
    // file's path.
    EXPECT_TRUE(std::filesystem::is_empty(fixture.game + "/carabcd.ccf"));
}
