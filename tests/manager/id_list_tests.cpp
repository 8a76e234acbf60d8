// Id lists: splitting the id text, finding each car in the game folder or the
// garages, and the files and names its record gets.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/id_list.h"
#include "manager/load_pane.h"
#include "tools/sample_cars.h"

namespace {

// Each test builds its own fixture: a temporary game folder and three garage folders, entered in
// the manager's settings. The test puts sample cars or one-byte files there, has loadIdList or
// loadPane fill a pane's list, and checks the records in that list. The folders start without
// cars, so a car is found only where the test wrote it. The scratch member must stay above game,
// because members are initialised in declaration order and game's initialiser already calls
// scratch.folder.
struct IdFixture {
    ScratchFolder scratch;
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    std::string game = scratch.folder("game");
    std::vector<std::string> garages;

    IdFixture() {
        Settings& settings = manager->settings;
        settings.gameFolder = game;
        // Settings number garages from 1, while the garages vector starts at 0: garages[1] is the
        // folder of garage 2, whose cars get location 2.
        for (int g = 1; g <= 3; ++g) {
            garages.push_back(scratch.folder("garage" + std::to_string(g)));
            settings.garages[g] = Garage{garages.back(), "G" + std::to_string(g)};
        }
        settings.garageCount = 3;
    }
    // ASSERT_TRUE returns from the function it stands in, which therefore has to be void. A failed
    // write marks the test as failed, but the test's own body runs on.
    void car(const std::string& folder, const SampleCar& sample) const { ASSERT_TRUE(writeSampleCar(folder, sample)); }
    void touch(const std::string& folder, const std::string& name) const {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out << "x";
    }
    const CarList& list(int pane = 0) const { return manager->carLists[pane]; }
    std::vector<std::string> ids(int pane = 0) const {
        std::vector<std::string> result;
        // Records occupy slots 1 to count, so slot 0 is never read.
        for (int i = 1; i <= list(pane).count; ++i) result.push_back(list(pane).cars[i].id);
        return result;
    }
};

}  // namespace

TEST(LoadIdList, OnlyFourCharacterPiecesCount) {
    IdFixture fixture;
    for (const auto& [idText, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"abcd,  EFGH  ,xyz,,ijklm", {"abcd", "efgh"}},
             {"", {}},
             {"   ", {}},
             {",,,", {}},
             {"abc, abcde", {}},
             {"  wxyz", {"wxyz"}},
             {"a bc ,c d e,ab\tc", {"a bc", "ab\tc"}},  // blanks inside and tabs are characters
             {"abcd,abcd", {"abcd", "abcd"}},
             {"abcd,", {"abcd"}},
             {"  ,  abcd  ,  ", {"abcd"}},
             {", ,EFGH,,, ,", {"efgh"}},
             {std::string(70000, ',') + "abcd" + std::string(70000, ' ') + "," + std::string(70000, 'x'), {"abcd"}},
         }) {
        // All cases load into the same pane of one manager, so each load has to replace the
        // previous list: the empty text must leave no ids from the case before it. In the longest
        // case the id starts at offset 70000, beyond what a 16-bit position could hold.
        loadIdList(*fixture.manager, 0, idText);
        EXPECT_EQ(fixture.ids(), expected) << "[" << idText.substr(0, 40) << "]";
    }
}

TEST(LoadIdList, LooksInTheGameFolderFirstThenTheGaragesInOrder) {
    IdFixture fixture;
    fixture.car(fixture.game, {"game", "In Game"});
    // The copies carry different names, so the name in the record tells which folder was used.
    fixture.car(fixture.garages[1], {"game", "Garage Copy"});
    fixture.car(fixture.garages[1], {"gar2", "In Two"});
    fixture.car(fixture.garages[2], {"gar2", "Three Copy"});
    fixture.car(fixture.garages[2], {"gar3", "In Three", "Gale"});
    loadIdList(*fixture.manager, 1, "GAME, gar2, Gar3");
    ASSERT_EQ(fixture.list(1).count, 3);
    const CarEntry& game = fixture.list(1).cars[1];
    EXPECT_EQ(game.id, "game");
    EXPECT_EQ(game.location, 0);
    EXPECT_EQ(game.name, "In Game");
    // The records keep the order of the id text: sorted by name, "In Three" would come before "In
    // Two".
    const CarEntry& two = fixture.list(1).cars[2];
    EXPECT_EQ(two.location, 2);
    EXPECT_EQ(two.name, "In Two");
    const CarEntry& three = fixture.list(1).cars[3];
    EXPECT_EQ(three.location, 3);
    EXPECT_EQ(three.resFile, "CARGAR3.RES");
    EXPECT_EQ(three.files[1], "CARGAR3.RES") << "the resource file comes first";
    EXPECT_EQ(three.shapeFile, "STGAR3.3SH");
    EXPECT_EQ(three.ccfFile, "CARGAR3.CCF");
    // Slots 1 to fileCount are compared as a set, because only the resource file has a fixed
    // place.
    EXPECT_EQ(std::set<std::string>(three.files.begin() + 1, three.files.begin() + 1 + three.fileCount),
              (std::set<std::string>{"CARGAR3.RES", "STGAR3.3SH", "STDAGAR3.VSH", "STDBGAR3.VSH", "CARGAR3.CCF"}));
    // The sample was written with the author "Gale", so the empty field does not come from missing
    // data.
    EXPECT_EQ(three.author, "") << "authors are read by loadPane";
}

TEST(LoadIdList, CarsNoFolderHoldsAreUnknown) {
    IdFixture fixture;
    fixture.touch(fixture.game, "STNONE.3SH");  // files without a resource file do not make a car found
    loadIdList(*fixture.manager, 0, "none");
    ASSERT_EQ(fixture.list().count, 1);
    const CarEntry& car = fixture.list().cars[1];
    EXPECT_EQ(car.name, "Unknown car");
    EXPECT_EQ(car.location, notFoundLocation);
    EXPECT_EQ(car.fileCount, 0);
    EXPECT_EQ(car.shapeFile, "");
    EXPECT_EQ(car.author, "");
}

TEST(LoadIdList, PackedShapeIsListedButNotTheShapeFile) {
    IdFixture fixture;
    fixture.car(fixture.game, {"pack", "Packed", "", true, false, false});
    fixture.touch(fixture.game, "stpack.p3s");
    fixture.touch(fixture.game, "STDAPACK.PVS");
    fixture.touch(fixture.game, "stdxpack.vsh");  // not one of the names formed from the id
    fixture.touch(fixture.game, "carpack.txt");
    loadIdList(*fixture.manager, 0, "pack");
    const CarEntry& car = fixture.list().cars[1];
    EXPECT_EQ(car.shapeFile, "");
    // Names are matched without regard to case but recorded as spelled on disk, so "stpack.p3s"
    // stays in lower case.
    EXPECT_EQ(std::set<std::string>(car.files.begin() + 1, car.files.begin() + 1 + car.fileCount),
              (std::set<std::string>{"CARPACK.RES", "stpack.p3s", "STDAPACK.PVS"}));
}

TEST(LoadIdList, AtMostEightFilesPerCar) {
    IdFixture fixture;
    fixture.car(fixture.game, {"many", "Many", "Ada"});  // RES, 3SH, STDA, STDB, CCF
    // With the five files above, these make nine candidates, one more than a record holds. Where
    // file names ignore case, "stmany.3SH" is the car's own shape file, and the remaining eight
    // still fill the record.
    for (const char* name : {"stmany.p3s", "STDAMANY.PVS", "STDBMANY.PVS", "stmany.3SH"})
        fixture.touch(fixture.game, name);
    loadIdList(*fixture.manager, 0, "many");
    const CarEntry& car = fixture.list().cars[1];
    EXPECT_EQ(car.fileCount, maxFilesPerCar);
    EXPECT_EQ(car.files[1], "CARMANY.RES");
}

TEST(LoadIdList, SameIdTwiceGivesTwoIdenticalRecords) {
    IdFixture fixture;
    fixture.car(fixture.garages[0], {"twin", "Twin"});
    loadIdList(*fixture.manager, 0, "twin,TWIN");
    ASSERT_EQ(fixture.list().count, 2);
    const CarEntry& a = fixture.list().cars[1];
    const CarEntry& b = fixture.list().cars[2];
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.location, 1);
    EXPECT_EQ(b.location, 1);
    // This compares the whole containers, so the slots beyond fileCount must match too.
    EXPECT_EQ(a.files, b.files);
    EXPECT_EQ(a.fileCount, b.fileCount);
}

TEST(LoadIdList, KeepsAtMost300AndSaysSo) {
    IdFixture fixture;
    std::string idText;
    // The ids run from x100 to x400, each four characters long. The 300th is x399, so x400 is the
    // one left out.
    for (int i = 0; i < 301; ++i) idText += "x" + std::to_string(100 + i) + ",";
    loadIdList(*fixture.manager, 0, idText);
    EXPECT_EQ(fixture.list().count, maxCarsPerList);
    EXPECT_EQ(fixture.list().cars[300].id, "x399");
    EXPECT_EQ(fixture.manager->messageLine, "Only the first 300 of 301 cars are listed");

    // Every id counts, a repeated one too; pieces that are no id do not.
    for (int i = 0; i < 49; ++i) idText += "x100,abc,";
    // The text now holds 301 + 49 = 350 ids; the 49 "abc" pieces are too short to count.
    loadIdList(*fixture.manager, 0, idText);
    EXPECT_EQ(fixture.list().count, maxCarsPerList);
    EXPECT_EQ(fixture.manager->messageLine, "Only the first 300 of 350 cars are listed");
}

TEST(LoadIdList, GroupPaneReadsAuthorsAndSorts) {
    IdFixture fixture;
    fixture.car(fixture.garages[2], {"bbbb", "Beta", "Bram Osk"});
    fixture.car(fixture.game, {"aaaa", "Alpha"});
    Settings& settings = fixture.manager->settings;
    settings.groupCount = 1;
    // The ids stand in reverse order, so an unsorted list would fail. Sorting by id or by name
    // gives the same result here: Alpha, Beta, Unknown car.
    settings.groups[1] = Group{"zzzz,bbbb,aaaa", "Mixed"};
    loadPane(*fixture.manager, 0, groupKind, 1);
    ASSERT_EQ(fixture.ids(), (std::vector<std::string>{"aaaa", "bbbb", "zzzz"}));
    EXPECT_EQ(fixture.list().cars[2].author, "Bram Osk");
    EXPECT_EQ(fixture.list().cars[3].name, "Unknown car");
}
