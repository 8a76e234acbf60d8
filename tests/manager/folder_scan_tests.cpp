// Folder scans and car names: which files make a car, how names are read
// from resource files, and what loadPane leaves in a pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/car_author.h"
#include "manager/car_name.h"
#include "manager/load_pane.h"
#include "manager/settings.h"
#include "platform/common/text_rules.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/resource_writer.h"
#include "tools/sample_cars.h"

namespace {

// The ASSERT ends only this helper; the calling test goes on. Binary mode keeps bytes equal to a
// line end unchanged on Windows.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out) << path;
}

// The ending zero is what closes a name inside a resource. Passing false leaves it out, to build
// names cut off by the end of the file.
std::vector<std::uint8_t> text(const std::string& value, bool zero = true) {
    std::vector<std::uint8_t> bytes(value.begin(), value.end());
    if (zero) bytes.push_back(0);
    return bytes;
}

// Slot 0 of files is not used, so the names are in slots 1 to fileCount. A set drops the order,
// which depends on the folder listing.
std::set<std::string> fileSet(const CarEntry& car) {
    return std::set<std::string>(car.files.begin() + 1, car.files.begin() + 1 + car.fileCount);
}

// The order of the members matters: game is made from scratch, so scratch has to be declared
// before it.
struct ScanFixture {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    std::string game = scratch.folder("game");

    ScanFixture() { manager->settings.gameFolder = game; }
    // The three bytes are no resource file, so a car made with touch alone tests the handling of
    // file names, not of contents.
    void touch(const std::string& name) const { writeFile(game + "/" + name, {1, 2, 3}); }
    // The game folder's files in the platform's listing order.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        // nextFolderEntry takes no argument and continues the search begun by firstFolderEntry. No
        // other listing may start before this loop ends.
        for (std::string e = firstFolderEntry(game + "\\*.*", 33); !e.empty(); e = nextFolderEntry())
            names.push_back(e);
        return names;
    }
    const CarList& list(int pane = 0) const { return manager->carLists[pane]; }
    // The pointer refers to a slot of the manager's own list, so it must not be used after that
    // pane is loaded again. A null result means no car has the id.
    const CarEntry* find(const std::string& id, int pane = 0) const {
        for (int i = 1; i <= list(pane).count; ++i)
            if (list(pane).cars[i].id == id) return &list(pane).cars[i];
        return nullptr;
    }
};

}  // namespace

TEST(ReadCarName, ReadsGnamOrTheFirstResource) {
    const std::vector<std::uint8_t> pad(8, 0x55);
    struct Case {
        const char* what;
        std::vector<Resource> resources;
        std::string name;
    };
    // Eight resources is the border: "gnam" in place of the eighth is found, while as the ninth it
    // is passed over and the first resource's text, "r0", is taken.
    std::vector<Resource> eight;
    for (int i = 0; i < 8; ++i) eight.push_back({"res" + std::to_string(i), text("r" + std::to_string(i))});
    std::vector<Resource> gnamEighth = eight;
    gnamEighth[7] = {"gnam", text("Eighth")};
    std::vector<Resource> gnamNinth = eight;
    gnamNinth.push_back({"gnam", text("Ninth")});
    // The name and its zero must fit in 40 bytes. With 39 letters the zero is the fortieth byte
    // and the name is whole; with 40 letters no zero is found there and the name is empty, not
    // shortened.
    const Case cases[] = {
        {"only gnam", {{"gnam", text("Brisk Comet")}}, "Brisk Comet"},
        {"gnam third", {{"simd", pad}, {"edit", pad}, {"gnam", text("Third")}}, "Third"},
        {"gnam eighth", gnamEighth, "Eighth"},
        {"gnam ninth is not searched", gnamNinth, "r0"},
        {"no gnam", {{"simd", text("First")}, {"edit", text("Second")}}, "First"},
        {"39 characters", {{"gnam", text(std::string(39, 'n'))}}, std::string(39, 'n')},
        {"no zero within 40 bytes", {{"gnam", text(std::string(40, 'n'))}}, ""},
        {"no zero before the end", {{"gnam", text("Cut", false)}}, "Cut"},  // bytes past the end read as zero
        {"empty name", {{"gnam", text("")}}, ""},
        {"name with high bytes", {{"gnam", text("Caf\xE9 \x01")}}, "Caf\xE9 \x01"},
    };
    ScratchFolder scratch;
    for (const Case& test : cases) {
        // One path serves for all cases, so each file replaces the one before.
        const std::string path = scratch.path() + "/CARTEST.RES";
        ASSERT_TRUE(writeResourceFile(path, test.resources));
        EXPECT_EQ(readCarName(path), test.name) << test.what;
    }
    EXPECT_EQ(readCarName(scratch.path() + "/missing.res"), "");
    EXPECT_EQ(readCarName(scratch.path()), "") << "a folder";
}

// The header is four bytes, a two-byte count with the low byte first, then four letters per
// resource and four offset bytes per resource. The data follows, and offsets count from its start.
TEST(ReadCarName, DamagedHeadersGiveAnEmptyOrBoundedName) {
    ScratchFolder scratch;
    const std::string path = scratch.path() + "/CARBAD.RES";
    // A negative count points the offsets before the file's start.
    writeFile(path, {0, 0, 0, 0, 0x00, 0x80, 'g', 'n', 'a', 'm'});
    EXPECT_EQ(readCarName(path), "");
    // An offset far beyond the end reads zeros: an empty name.
    writeFile(path, {0, 0, 0, 0, 1, 0, 'g', 'n', 'a', 'm', 0xFF, 0xFF, 0xFF, 0x7F, 'x'});
    EXPECT_EQ(readCarName(path), "");
    writeFile(path, {});
    EXPECT_EQ(readCarName(path), "");
}

// The id is the part after the prefix, in small letters, while the stored file names keep their
// spelling on disk. Packed and unpacked files may be mixed in one car, and a single shape file is
// enough to make one.
TEST(ScanCarFolder, CarOfFourFilesAndCarWithOnlyAShape) {
    ScanFixture fixture;
    ASSERT_TRUE(writeResourceFile(fixture.game + "/CARABCD.RES", {{"gnam", text("Amber Dart")}}));
    for (const char* name : {"STABCD.3SH", "STDAABCD.VSH", "STDBABCD.PVS", "stwxyz.p3s"}) fixture.touch(name);
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    ASSERT_EQ(fixture.list().count, 2);
    const CarEntry* abcd = fixture.find("abcd");
    ASSERT_NE(abcd, nullptr);
    EXPECT_EQ(abcd->name, "Amber Dart");
    EXPECT_EQ(abcd->resFile, "CARABCD.RES");
    EXPECT_EQ(abcd->shapeFile, "STABCD.3SH");
    EXPECT_EQ(abcd->ccfFile, "");
    EXPECT_EQ(abcd->location, 0);
    EXPECT_EQ(fileSet(*abcd), (std::set<std::string>{"CARABCD.RES", "STABCD.3SH", "STDAABCD.VSH", "STDBABCD.PVS"}));
    const CarEntry* wxyz = fixture.find("wxyz");
    ASSERT_NE(wxyz, nullptr);
    // No resource file means there is nothing to read a name from; the car is listed all the same.
    EXPECT_EQ(wxyz->name, "");
    EXPECT_EQ(wxyz->resFile, "");
    EXPECT_EQ(wxyz->shapeFile, "stwxyz.p3s");
    EXPECT_EQ(wxyz->fileCount, 1);
}

#ifndef _WIN32  // POSIX backend only: names that differ only in case, hidden dot files
TEST(ScanCarFolder, CaseVariantsJoinOneCarAndOtherEntriesAreIgnored) {
    // Prefix and ending must both fit: "carabcd.bak" has the wrong ending and "abcd.res" no
    // prefix. The letter after STD is free, so STDXABCD joins the car as STDA and STDB files
    // would.
    ScanFixture fixture;
    for (const char* name :
         {"StAbCd.3sh", "stabcd.3SH", "STDXABCD.vsh", "readme.txt", "opp3.pre", "game2.p3s", "carabcd.bak", "abcd.res"})
        fixture.touch(name);
    fixture.scratch.folder("game/CARQQQQ.RES");  // a folder, not a file
    fixture.scratch.folder("game/sub");
    fixture.touch(".carhide.res");  // hidden files are not listed
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    ASSERT_EQ(fixture.list().count, 1);
    const CarEntry& car = fixture.list().cars[1];
    EXPECT_EQ(car.id, "abcd");
    EXPECT_EQ(fileSet(car), (std::set<std::string>{"StAbCd.3sh", "stabcd.3SH", "STDXABCD.vsh"}));
    // Of two files of one kind, the one listed last wins.
    const std::vector<std::string> order = fixture.listing();
    // The listing order is the platform's, so the test looks up which of the two names came later
    // instead of assuming it.
    const auto first = std::find(order.begin(), order.end(), "StAbCd.3sh");
    const auto second = std::find(order.begin(), order.end(), "stabcd.3SH");
    ASSERT_TRUE(first != order.end() && second != order.end());
    EXPECT_EQ(car.shapeFile, first > second ? "StAbCd.3sh" : "stabcd.3SH");
}
#endif

TEST(ScanCarFolder, NinthFileIsLeftOutButItsKindIsStillSet) {
    ScanFixture fixture;
    // Nine files of one car, one more than a car can hold. The order written here has no
    // influence; the listing decides which one is ninth.
    const std::vector<std::string> names = {"CARABCD.RES",  "CARABCD.CCF",  "STABCD.3SH",
                                            "STABCD.P3S",   "STDAABCD.VSH", "STDBABCD.VSH",
                                            "STDAABCD.PVS", "STDBABCD.PVS", "STDCABCD.VSH"};
    for (const std::string& name : names) fixture.touch(name);
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    ASSERT_EQ(fixture.list().count, 1);
    const CarEntry& car = fixture.list().cars[1];
    EXPECT_EQ(car.fileCount, maxFilesPerCar);
    // The first eight in listing order, kept in that order.
    const std::vector<std::string> order = fixture.listing();
    // The loop below reads the first eight names, so the listing's length has to be certain first.
    ASSERT_EQ(order.size(), 9u);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(car.files[i], order[static_cast<std::size_t>(i - 1)]);
    // Whichever file came ninth, every kind field names its file, and of the
    // two shapes the unpacked one, wherever it was listed.
    EXPECT_EQ(car.resFile, "CARABCD.RES");
    EXPECT_EQ(car.ccfFile, "CARABCD.CCF");
    // The packed shape STABCD.P3S is there too, but shapeFile names the unpacked one.
    EXPECT_EQ(car.shapeFile, "STABCD.3SH");
}

TEST(LoadPane, GameFolderAndGarageFromGeneratedCars) {
    ScanFixture fixture;
    const std::string garage = fixture.scratch.folder("garage");
    Settings& settings = fixture.manager->settings;
    // Garage 1 points to a folder that does not exist and is used at the end. Garage 2 is the real
    // one, so its number differs from the number of the pane showing it.
    settings.garageCount = 2;
    settings.garages[1] = Garage{fixture.scratch.path() + "/missing", "Gone"};
    settings.garages[2] = Garage{garage, "Second"};
    const std::vector<SampleCar> cars = makeSampleCars(6, 11);
    // Cars 0 to 2 go to the game folder and 3 to 5 to the garage. The loop over the panes finds
    // them again as pane * 3 + i.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(writeSampleCar(fixture.game, cars[i]));
    for (int i = 3; i < 6; ++i) ASSERT_TRUE(writeSampleCar(garage, cars[i]));

    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    loadPane(*fixture.manager, 1, garageKind, 2);
    const PaneState& left = fixture.manager->panes[0];
    EXPECT_EQ(left.title, "Stunts");
    EXPECT_EQ(left.kind, gameFolderKind);
    EXPECT_EQ(left.index, 0);
    EXPECT_EQ(left.topRow, 1);
    const PaneState& right = fixture.manager->panes[1];
    EXPECT_EQ(right.title, "Second");
    EXPECT_EQ(right.kind, garageKind);
    EXPECT_EQ(right.index, 2);
    EXPECT_EQ(right.topRow, 1);
    for (int pane : {0, 1}) {
        ASSERT_EQ(fixture.list(pane).count, 3);
        for (int i = 0; i < 3; ++i) {
            const SampleCar& sample = cars[static_cast<std::size_t>(pane * 3 + i)];
            const CarEntry* car = fixture.find(sample.id, pane);
            ASSERT_NE(car, nullptr) << sample.id;
            EXPECT_EQ(car->name, sample.name);
            EXPECT_EQ(car->author, sample.author) << "read from the author file";
            // location is 0 for the game folder and otherwise the number of the garage, not of the
            // pane.
            EXPECT_EQ(car->location, pane == 0 ? 0 : 2);
            // The author file is the fifth file, and a sample car without an author has none.
            EXPECT_EQ(car->fileCount, sample.author.empty() ? 4 : 5);
        }
        for (int i = 1; i < 3; ++i)
            EXPECT_LE(fixture.list(pane).cars[i].name, fixture.list(pane).cars[i + 1].name) << "sorted by name";
    }

    // A garage folder that does not exist: an empty list under the new title.
    loadPane(*fixture.manager, 1, garageKind, 1);
    EXPECT_EQ(fixture.manager->panes[1].title, "Gone");
    // The count must drop to 0: the three cars shown before may not remain under the new title.
    EXPECT_EQ(fixture.list(1).count, 0);
}

TEST(LoadPane, ClearsSelectionsAndSortsById) {
    ScanFixture fixture;
    for (const char* id : {"zulu", "alfa", "mike"})
        ASSERT_TRUE(writeSampleCar(fixture.game, SampleCar{id, std::string("Name ") + id}));
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    // Marks and a scrolled pane are set up by hand, because on a freshly loaded pane the reset of
    // both could not be seen.
    for (int i = 1; i <= 3; ++i) fixture.manager->carLists[0].cars[i].selected = 0xFF;
    fixture.manager->panes[0].topRow = 3;
    fixture.manager->sortById = 0xFF;
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    ASSERT_EQ(fixture.list().count, 3);
    EXPECT_EQ(fixture.list().cars[1].id, "alfa");
    EXPECT_EQ(fixture.list().cars[2].id, "mike");
    EXPECT_EQ(fixture.list().cars[3].id, "zulu");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(fixture.list().cars[i].selected, 0);
    EXPECT_EQ(fixture.manager->panes[0].topRow, 1);
}

TEST(LoadPane, IndexesOutsideTheirTablesLeaveThePaneAsItWas) {
    ScanFixture fixture;
    ASSERT_TRUE(writeSampleCar(fixture.game, SampleCar{"abcd", "Kept"}));
    Settings& settings = fixture.manager->settings;
    settings.garageCount = 1;
    settings.garages[1] = Garage{fixture.game, "Only"};
    settings.groupCount = 1;
    settings.groups[1] = Group{"abcd", "Group one"};
    // The pane first gets a title and one car, the state that has to survive the calls in the
    // loop.
    loadPane(*fixture.manager, 1, garageKind, 1);
    // Each pair is a kind and an index. The tables count from 1 and hold one garage, one group and
    // no repository, so 0 is too low and 2 too high; the last pair has a kind that does not exist.
    for (const auto& [kind, index] : {std::pair{1, 2}, {1, 0}, {2, 2}, {2, 0}, {255, 0}, {255, 11}, {3, 1}}) {
        loadPane(*fixture.manager, 1, kind, index);
        EXPECT_EQ(fixture.manager->panes[1].title, "Only") << kind << " " << index;
        EXPECT_EQ(fixture.list(1).count, 1) << kind << " " << index;
    }
}

TEST(LoadPane, GroupAndRepositoryPanes) {
    ScanFixture fixture;
    ASSERT_TRUE(writeSampleCar(fixture.game, SampleCar{"abcd", "Grouped", "Finn Ardle"}));
    Settings& settings = fixture.manager->settings;
    settings.groupCount = 1;
    // Ids in a group may be in capitals and have blanks after the comma. An id without files,
    // "none", still gets an entry, hence the count of 2 below.
    settings.groups[1] = Group{"ABCD, none", "Favourites"};
    settings.repositoryCount = 1;
    settings.repositories[1] = Repository{"http://example.org/list.cri", "Web"};
    // A cached list that is an empty id list; nothing is fetched.
    fixture.manager->configFolder = fixture.scratch.folder("config") + "/";
    settings.autoUpdate = "never";
    // The cached file carries the repository's name in small letters, "Web" giving web.cri.
    writeFile(fixture.manager->configFolder + "web.cri", {});

    loadPane(*fixture.manager, 0, groupKind, 1);
    EXPECT_EQ(fixture.manager->panes[0].title, "Favourites");
    EXPECT_EQ(fixture.manager->panes[0].kind, groupKind);
    EXPECT_EQ(fixture.manager->panes[0].index, 1);
    ASSERT_EQ(fixture.list().count, 2);
    const CarEntry* abcd = fixture.find("abcd");
    ASSERT_NE(abcd, nullptr);
    EXPECT_EQ(abcd->author, "Finn Ardle");

    // Both numbers mean a repository: -1 stored in an unsigned byte is 255. The pane must hold
    // repositoryKind afterwards, whichever was passed.
    for (int kind : {255, -1}) {
        // Going back to the game folder fills the pane with a car, so the second round cannot pass
        // on what the first one left.
        loadPane(*fixture.manager, 1, gameFolderKind, 0);
        loadPane(*fixture.manager, 1, kind, 1);
        EXPECT_EQ(fixture.manager->panes[1].title, "Web");
        EXPECT_EQ(fixture.manager->panes[1].kind, repositoryKind);
        EXPECT_EQ(fixture.manager->panes[1].index, 1);
        EXPECT_EQ(fixture.manager->panes[1].topRow, 1);
        EXPECT_EQ(fixture.list(1).count, 0);
    }
}

TEST(LoadPane, KeepsTheFirst300CarsAndSaysSo) {
    ScanFixture fixture;
    std::vector<std::string> ids;
    // The number is written as three letters in base 26, giving distinct ids of equal length: 0 is
    // "caaa", 26 is "caba" and 301 is "calp".
    for (int i = 0; i < 302; ++i) {
        std::string id = "c";
        id += static_cast<char>('a' + i / 26 / 26 % 26);
        id += static_cast<char>('a' + i / 26 % 26);
        id += static_cast<char>('a' + i % 26);
        fixture.touch("ST" + id + ".3SH");
    }
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    EXPECT_EQ(fixture.list().count, maxCarsPerList);
    EXPECT_EQ(fixture.manager->messageLine, "Only the first 300 of 302 cars are listed");

    // Emptied by hand, so that a text found later must come from the second load.
    fixture.manager->messageLine.clear();
    fixture.touch("STCAAA.P3S");  // a further file of a car already listed still joins it
    // Two of the 302 cars go, and the extra file above adds none, which leaves exactly the limit.
    std::filesystem::remove(fixture.game + "/STcaab.3SH");
    std::filesystem::remove(fixture.game + "/STcaac.3SH");
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    EXPECT_EQ(fixture.list().count, 300);
    EXPECT_EQ(fixture.manager->messageLine, "") << "exactly 300 fit";
}

TEST(LoadPane, TheSame300OfMoreCarsWhateverOrderTheFilesWereMadeIn) {
    // 350 cars, their files made in two different orders and letter cases:
    // the listing order decides which 300 are shown, and it is fixed.
    std::vector<std::string> ids;
    // 37 and 350 have no common factor, so i * 37 % 350 takes each value from 0 to 349 once. The
    // ids are k100 to k449 in mixed order; i = 10 gives 370 % 350 = 20, so k120.
    for (int i = 0; i < 350; ++i) ids.push_back("k" + std::to_string(100 + i * 37 % 350));
    std::vector<std::string> shown[2];
    for (int pass = 0; pass < 2; ++pass) {
        ScanFixture fixture;
        std::vector<std::string> order = ids;
        if (pass == 1) std::reverse(order.begin(), order.end());
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Both files of a car share one letter case, which alternates from car to car, so
            // capitals and small letters are mixed in the listing.
            const bool upper = (i + pass) % 2 == 0;
            fixture.touch(upper ? "ST" + upperCase(order[i]) + ".3SH" : "st" + order[i] + ".3sh");
            fixture.touch(upper ? "CAR" + upperCase(order[i]) + ".RES" : "car" + order[i] + ".res");
        }
        loadPane(*fixture.manager, 0, gameFolderKind, 0);
        EXPECT_EQ(fixture.manager->messageLine, "Only the first 300 of 350 cars are listed");
        for (int i = 1; i <= fixture.list().count; ++i) shown[pass].push_back(fixture.list().cars[i].id);
        // The pane has its own sort order. Sorting by id here compares which cars are shown, not
        // where.
        std::sort(shown[pass].begin(), shown[pass].end());
    }
    std::vector<std::string> first300 = ids;
    std::sort(first300.begin(), first300.end());
    // The ids are equally long, so sorting them as text is sorting by number, and the cars kept
    // are k100 to k399.
    first300.resize(300);
    EXPECT_EQ(shown[0], first300);
    EXPECT_EQ(shown[1], first300);
}

TEST(LoadPane, SampleGameFolderLoadsThroughItsConfiguration) {
    ScratchFolder scratch;
    const std::string root = scratch.path() + "/demo";
    ASSERT_TRUE(writeSampleGameFolder(root));
    auto manager = std::make_unique<Manager>();
    // The folder names in the manager are joined with file names directly, so the separator at the
    // end is needed.
    manager->configFolder = root + "\\";
    loadSettings(*manager);
    const Settings& settings = manager->settings;
    ASSERT_EQ(settings.garageCount, 2);
    EXPECT_EQ(settings.garages[1].name, "Garage");
    EXPECT_EQ(settings.garages[2].name, "Junk");
    ASSERT_EQ(settings.groupCount, 1);
    EXPECT_EQ(settings.defaultCar, "coun");

    loadPane(*manager, 0, gameFolderKind, 0);
    loadPane(*manager, 1, garageKind, 1);
    EXPECT_EQ(manager->carLists[0].count, 12);
    EXPECT_EQ(manager->carLists[1].count, 40);
    const CarList& game = manager->carLists[0];
    int authors = 0;
    bool hasDefault = false;
    for (int i = 1; i <= game.count; ++i) {
        EXPECT_FALSE(game.cars[i].name.empty()) << game.cars[i].id;
        EXPECT_FALSE(game.cars[i].shapeFile.empty()) << game.cars[i].id;
        if (!game.cars[i].author.empty()) ++authors;
        if (game.cars[i].id == "coun") hasDefault = true;
    }
    EXPECT_TRUE(hasDefault);
    EXPECT_GT(authors, 0);

    loadPane(*manager, 1, groupKind, 1);
    ASSERT_EQ(manager->carLists[1].count, 4);
    // A group lists ids wherever their files are; a location of 0 or more says that the car was
    // found in the game folder or a garage.
    for (int i = 1; i <= 4; ++i) EXPECT_GE(manager->carLists[1].cars[i].location, 0) << "every group car is local";
    loadPane(*manager, 1, garageKind, 2);
    // The second garage of the sample is an empty folder, which gives an empty list in place of
    // the group's four cars.
    EXPECT_EQ(manager->carLists[1].count, 0);
}

TEST(ScanCarFolder, NamesReadInTheListedFolderAreThoseOfReadCarName) {
    // The scan reads the first 4 KiB of each resource file, and more only for
    // a "gnam" beyond them; readCarName reads by path what it needs.
    std::vector<Resource> many;
    // With 1100 resources the letters alone take 4400 bytes, so the offsets begin at byte 4406,
    // outside the first 4096. "gnam" is the fourth entry, within the eight that are searched.
    for (int i = 0; i < 1100; ++i)
        many.push_back({i == 3 ? "gnam" : "r" + std::to_string(i), text(i == 3 ? "Many" : "x")});
    std::vector<std::uint8_t> exact = encodeResourceFile({{"gnam", text("Edge")}});
    // Padding brings the file to exactly 4096 bytes, where the first read ends together with the
    // file.
    exact.resize(4096, 0x20);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string name;
    };
    // In the edge case the header takes 6 bytes and two entries 16. With 4096 - 6 - 16 - 3 = 4071
    // bytes of filler the name starts at byte 4093, so "Str" lies before the edge and "addle"
    // after it.
    const Case cases[] = {
        {"near", encodeResourceFile({{"gnam", text("Near Name")}}), "Near Name"},
        {"data beyond 4 KiB",
         encodeResourceFile({{"simd", std::vector<std::uint8_t>(5000, 7)}, {"gnam", text("Far Name")}}), "Far Name"},
        {"name across the 4 KiB edge",
         encodeResourceFile({{"simd", std::vector<std::uint8_t>(4096 - 6 - 16 - 3, 7)}, {"gnam", text("Straddle")}}),
         "Straddle"},
        {"offsets beyond 4 KiB", encodeResourceFile(many), "Many"},
        {"exactly 4 KiB", exact, "Edge"},
        {"name cut by the end", {0, 0, 0, 0, 1, 0, 'g', 'n', 'a', 'm', 0, 0, 0, 0, 'C', 'u', 't'}, "Cut"},
        {"negative count", {0, 0, 0, 0, 0x00, 0x80, 'g', 'n', 'a', 'm'}, ""},
        {"offset far past the end", {0, 0, 0, 0, 1, 0, 'g', 'n', 'a', 'm', 0xFF, 0xFF, 0xFF, 0x7F, 'x'}, ""},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        ScanFixture fixture;
        writeFile(fixture.game + "/CARABCD.RES", c.bytes);
        loadPane(*fixture.manager, 0, gameFolderKind, 0);
        ASSERT_EQ(fixture.list().count, 1) << c.what;
        // Both readers are compared with the expected name, not only with each other, so a mistake
        // they share would show too.
        EXPECT_EQ(fixture.list().cars[1].name, c.name) << c.what;
        EXPECT_EQ(readCarName(fixture.game + "/CARABCD.RES"), c.name) << c.what;
    }
}

TEST(ScanCarFolder, AuthorsReadInTheListedFolderAreThoseOfReadCarAuthor) {
    // The scan reads an author file whole in one read and looks at its lines
    // in place; readCarAuthor reads it line by line. Both must agree.
    std::string big(9000, 'x');
    // The author line comes after 9000 other bytes, so it is found only if reading goes on past
    // the first block.
    big += "\nauthor = After The Block\n";
    const std::pair<const char*, std::string> cases[] = {
        {"lf", "# info\nauthor=Ada Quill\n"},
        {"cr lf", "# info\r\nAuthor : Bram Osk\r\nother=1\r\n"},
        {"last line without an end", "x=1\nauthor=Cleo Varn"},
        {"a cr the end does not take", "author=Dov Tern\r"},
        {"the last author line wins", "author=First\nAUTHOR=Second\n"},
        {"a value with =, so no author line", "author: a=b\n"},
        {"blanks around key and value", "   author   =   Esa Moor   \n"},
        {"empty value", "author=\n"},
        {"no author line", "name=Finn\n\n\n"},
        {"empty file", ""},
        {"only line ends", "\n\r\n\n"},
        {"longer than one read", big},
    };
    for (const auto& [what, contents] : cases) {
        ScanFixture fixture;
        ASSERT_TRUE(writeResourceFile(fixture.game + "/CARABCD.RES", {{"gnam", text("Car")}}));
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the scan starts.
        std::ofstream(fixture.game + "/CARABCD.CCF", std::ios::binary) << contents;
        loadPane(*fixture.manager, 0, gameFolderKind, 0);
        ASSERT_EQ(fixture.list().count, 1) << what;
        // This entry has only a file name. Its location keeps the default, and readCarAuthor looks
        // the file up from there.
        CarEntry byLines;
        byLines.ccfFile = "CARABCD.CCF";
        readCarAuthor(*fixture.manager, byLines);
        EXPECT_EQ(fixture.list().cars[1].author, byLines.author) << what;
        // Agreement alone would also hold if both readers found nothing, so three of the cases are
        // tied to a fixed result.
        const std::map<std::string, std::string> known = {{"cr lf", "Bram Osk"},
                                                          {"longer than one read", "After The Block"},
                                                          {"a value with =, so no author line", ""}};
        if (const auto expected = known.find(what); expected != known.end()) {
            EXPECT_EQ(byLines.author, expected->second) << what;
        }
    }
}

TEST(AuthorInText, LinesInPlace) {
    EXPECT_EQ(authorInText("a=1\r\nauthor=Ada\r\n"), std::optional<std::string_view>("Ada"));
    // The text is split in two because the a of "author" is a hex digit and would otherwise be
    // taken into the escape \xBF.
    EXPECT_EQ(authorInText("\xEF\xBB\xBF"
                           "author=Bom\n"),
              std::optional<std::string_view>("Bom"))
        << "a byte-order mark is no part of the first key";
    EXPECT_EQ(authorInText("author=A\nauthor=B"), std::optional<std::string_view>("B"));
    // No author line gives no value at all, which differs from a value that is empty.
    EXPECT_EQ(authorInText("author: x=y\n"), std::nullopt);
    EXPECT_EQ(authorInText(""), std::nullopt);
    EXPECT_EQ(authorInLine("  Author :  Cleo "), std::optional<std::string_view>("Cleo"));
    // The key has to be the whole word; beginning with "author" is not enough.
    EXPECT_EQ(authorInLine("authors=x"), std::nullopt);
}

TEST(ScanCarFolder, CopiesACrashLeftAreSearchedForAtMostOnceAnHour) {
    // Each search lists the folder once more; a folder's first scan searches,
    // and a later one only when an hour has passed since.
    headlessReset();
    ScanFixture fixture;
    ASSERT_TRUE(writeSampleCar(fixture.game, SampleCar{"abcd", "Kept"}));
    // The copies' age comes from the real file clock, while the hour between searches is counted
    // on the headless clock that the test moves forward.
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    auto leaveCopy = [&](const std::string& name) {
        std::ofstream(fixture.game + "/" + name) << "cut short";
        // The time is set after the stream of the line above has closed, since writing would bring
        // it back to the present.
        std::filesystem::last_write_time(fixture.game + "/" + name, twoHoursAgo);
    };
    leaveCopy(".wrenbay-copy-first1");
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    EXPECT_FALSE(std::filesystem::exists(fixture.game + "/.wrenbay-copy-first1"));
    leaveCopy(".wrenbay-copy-later2");
    // 3599 seconds is one short of an hour, so the copy must still be there; the single second
    // added afterwards makes the next load search again.
    headlessAdvanceClock(3599);
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    EXPECT_TRUE(std::filesystem::exists(fixture.game + "/.wrenbay-copy-later2"));
    headlessAdvanceClock(1);
    loadPane(*fixture.manager, 0, gameFolderKind, 0);
    EXPECT_FALSE(std::filesystem::exists(fixture.game + "/.wrenbay-copy-later2"));
    // The clean-up leaves the real car alone, and a left copy is not counted as one.
    EXPECT_EQ(fixture.list().count, 1);
}
