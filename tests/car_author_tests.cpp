// Car author files: which line is the author line when reading, and how
// writing replaces or appends it while keeping every other line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "manager/car_author.h"
#include "tools/sample_cars.h"

namespace {

using Lines = std::vector<std::string>;

// Each instance owns a scratch folder with an empty game folder, which cars reach as location 0,
// and one garage, location 1. The scratch member must stay first, since the two folder members are
// initialised from it.
struct AuthorFixture {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    std::string game = scratch.folder("game");
    std::string garage = scratch.folder("garage");

    AuthorFixture() {
        manager->settings.gameFolder = game;
        manager->settings.garageCount = 1;
        // Garages are counted from 1, so a car's location is the index here. With garageCount 1,
        // locations 2 and 5 in the tests name no garage.
        manager->settings.garages[1] = Garage{garage, "G"};
    }
    CarEntry car(const std::string& id, int location, const std::string& ccfFile) const {
        CarEntry entry;
        entry.id = id;
        entry.location = static_cast<std::int16_t>(location);
        entry.ccfFile = ccfFile;
        return entry;
    }
    // Binary mode keeps CR LF visible to the comparisons. A file that cannot be opened gives an
    // empty string.
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The last line gets its CR LF too: {"a", "b"} becomes "a\r\nb\r\n", the form expected of
    // every file that writeCarAuthor writes.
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
    // The first "=" of a line is its separator, and ":" counts only in a line without "=". Keys
    // match in any letter case, blanks around key and value are dropped, and the first author line
    // wins.
    const Case cases[] = {
        {{"Author: Ada Quill"}, "Ada Quill"},
        {{"  author = Bram Osk  "}, "Bram Osk"},
        {{"AUTHOR=x=y"}, "x=y"},
        {{"author: a=b"}, "unchanged"},         // its separator is the "=", so the key is "author: a"
        {{"author: a=b", "author=c"}, "c"},
        {{"author=first", "name=car", "Author:second"}, "second"},
        {{"author"}, "unchanged"},               // no separator
        {{"authors=many", " auth or=x"}, "unchanged"},
        {{"author="}, ""},
        {{"\tauthor=tab"}, "unchanged"},         // a tab is not a blank
        {{"# author=comment"}, "unchanged"},
    };
    for (const Case& test : cases) {
        AuthorFixture fixture;
        ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", test.lines));
        CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
        // The preset text tells two results apart: no author line leaves it standing, while
        // "author=" replaces it with an empty author.
        car.author = "unchanged";
        readCarAuthor(*fixture.manager, car);
        EXPECT_EQ(car.author, test.author) << test.lines[0];
    }
}

TEST(ReadCarAuthor, ReadsFromTheCarsFolderOnly) {
    AuthorFixture fixture;
    // The file exists in the garage only, so the same name looked up with location 0 has to fail
    // because of the folder.
    ASSERT_TRUE(writeTextLines(fixture.garage + "/carabcd.ccf", {"author=In Garage"}));
    CarEntry inGarage = fixture.car("abcd", 1, "carabcd.ccf");
    readCarAuthor(*fixture.manager, inGarage);
    EXPECT_EQ(inGarage.author, "In Garage");

    // Wrong folder, a repository car, no author file named, a missing file.
    for (CarEntry car : {fixture.car("abcd", 0, "carabcd.ccf"), fixture.car("abcd", -1, "carabcd.ccf"),
                         fixture.car("abcd", notFoundLocation, "carabcd.ccf"), fixture.car("abcd", 1, ""),
                         fixture.car("abcd", 2, "carabcd.ccf"), fixture.car("abcd", 1, "carzzzz.ccf")}) {
        // The loop works on copies, each given a preset author that must survive when nothing can
        // be read.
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
    // Everything up to and including the separator is kept and all after it is replaced, so "
    // author = value" becomes "  author =New". An empty author clears the value but keeps the
    // line. Where no line counts as an author line, "author=" and the name are added at the end.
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
        EXPECT_EQ(AuthorFixture::bytes(path), AuthorFixture::crlf(test.after)) << test.before[0];
        // The name in the entry keeps its mixed case, since the file was found under it.
        EXPECT_EQ(car.ccfFile, "CarAbcd.Ccf");
    }
}

TEST(WriteCarAuthor, AppendedLineIsWhatReadingThenTakes) {
    AuthorFixture fixture;
    // This line is no author line for either function, so writing appends a second line and
    // reading has to pass over the first.
    ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", {"author: a=b"}));
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = "Cleo Varn";
    writeCarAuthor(*fixture.manager, car);
    // Cleared so that the expected name can only come from the file.
    car.author.clear();
    readCarAuthor(*fixture.manager, car);
    EXPECT_EQ(car.author, "Cleo Varn");
}

TEST(WriteCarAuthor, CreatesALowerCaseFileForACarWithoutOne) {
    AuthorFixture fixture;
    CarEntry car = fixture.car("abcd", 0, "");
    car.author = "Dov Tern";
    writeCarAuthor(*fixture.manager, car);
    // With no name in the entry and no file in the folder, the name is built from "car", the id
    // and ".ccf", and stored in the entry.
    EXPECT_EQ(car.ccfFile, "carabcd.ccf");
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/carabcd.ccf"), "author=Dov Tern\r\n");
    EXPECT_EQ(car.fileCount, 0) << "the file list is not changed";
}

TEST(WriteCarAuthor, UsesAnUpperCaseFileAlreadyThere) {
    AuthorFixture fixture;
    // The entry names no file, yet one for this id exists in upper case. It has to be found,
    // extended and named in the entry, with its old line kept.
    ASSERT_TRUE(writeTextLines(fixture.garage + "/CARWXYZ.CCF", {"keep=1"}));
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
    // The lines differ in length, with 0 to 49 letters after the "=", so a lost, cut or swapped
    // line shows up in the byte comparison.
    for (int i = 0; i < 700; ++i) lines.push_back("line" + std::to_string(i) + "=" + std::string(i % 50, 'x'));
    lines.insert(lines.begin() + 350, "author=Old");
    ASSERT_TRUE(writeTextLines(fixture.game + "/CARABCD.CCF", lines));
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = "New";
    writeCarAuthor(*fixture.manager, car);
    // The author line was inserted at index 350, so changing that one element turns the input list
    // into the expected one.
    lines[350] = "author=New";
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/CARABCD.CCF"), AuthorFixture::crlf(lines));
}

TEST(WriteCarAuthor, LineWithoutEndAtTheFileEndIsKept) {
    AuthorFixture fixture;
    {
        // The inner block closes the stream, so the bytes are in the file before writeCarAuthor
        // opens it. They are written directly to mix three line ends: LF, CR LF and none.
        std::ofstream out(fixture.game + "/CARABCD.CCF", std::ios::binary);
        out << "first\nauthor=x\r\nlast";
    }
    CarEntry car = fixture.car("abcd", 0, "CARABCD.CCF");
    car.author = "y";
    writeCarAuthor(*fixture.manager, car);
    // All three lines come out with CR LF, including the last one, which had no end before.
    EXPECT_EQ(AuthorFixture::bytes(fixture.game + "/CARABCD.CCF"), "first\r\nauthor=y\r\nlast\r\n");
}

TEST(WriteCarAuthor, NeverWritesCarsOutsideTheLocalFolders) {
    AuthorFixture fixture;
    // Negative locations and notFoundLocation are not local folders, and 5 lies beyond the single
    // garage.
    for (int location : {-1, -10, int{notFoundLocation}, 5}) {
        CarEntry car = fixture.car("abcd", location, "");
        car.author = "Nobody";
        writeCarAuthor(*fixture.manager, car);
        // For location 5 the entry may receive a file name; what counts there is that no file
        // appears, which the check of both folders below covers.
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
    // An empty folder shows that no file was put inside it either.
    EXPECT_TRUE(std::filesystem::is_empty(fixture.game + "/carabcd.ccf"));
}
