// Downloading repository cars with real curl (from a server on 127.0.0.1) and
// real unzip: the guards, the counts and their message, the extractor's
// command line and output, what of an archive is placed, and hostile values
// from a downloaded list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/win32/argument_recorder.h"
#include "car_operations_fixture.h"
#include "manager/car_download.h"
#include "manager/car_name.h"
#include "manager/load_pane.h"
#include "manager/pending_actions.h"
#include "manager/repository_list.h"
#include "tools/current_folder.h"
#include "tools/local_http_server.h"
#include "tools/scoped_variable.h"
#include "tools/zip_writer.h"

namespace {

constexpr const char* unzipTemplate = "unzip -o $zipfile -d $targetdir";

// A value as the platform's command line quotes it: single quotes for
// /bin/sh, double quotes for cmd.exe (the values here need no escapes).
std::string quotedValue(const std::string& text) {
#ifdef _WIN32
    return "\"" + text + "\"";
#else
    return "'" + text + "'";
#endif
}

// A path as the platform passes it to a command.
std::string argumentOf(const std::string& path) {
    std::string argument;
    return commandArgument(path, true, argument) ? argument : "<refused>";
}

// A stand-in extractor that prints each of its arguments as "[value]" on a
// line of its own.
std::string echoEachArgument(const std::string& arguments) {
#ifdef _WIN32
    return "for %a in (" + arguments + ") do @echo [%~a]";
#else
    return "printf '[%s]\\n' " + arguments;
#endif
}

// A stand-in extractor that copies the archive into folder.
std::string copyArchiveInto(const fs::path& folder) {
#ifdef _WIN32
    return "copy $zipfile " + quotedValue(folder.string());
#else
    return "cp $zipfile " + quotedValue(folder.string());
#endif
}

// Zips everything in folder (names relative to it, sub-folders included) into archive.
void zipFolder(const fs::path& folder, const fs::path& archive) {
    std::vector<ZipMember> members;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            members.emplace_back(fs::relative(entry.path(), folder).generic_string(), readWhole(entry.path()));
    std::sort(members.begin(), members.end());
    ASSERT_TRUE(writeZip(archive.string(), members)) << archive;
}

std::vector<std::string> fileNames(const CarEntry& car) {
    return std::vector<std::string>(car.files.begin() + 1, car.files.begin() + 1 + car.fileCount);
}

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One offered car of the published list: the archive's name (empty: no
// archive is published) and what it holds.
struct Offer {
    std::string id;
    std::string name;
    std::string archive;  // file name in the remote folder
    bool withResource = true;
    std::string zipUrl = "";  // given: used as written instead of remote/archive
};

struct DownloadFixture : ::testing::Test {
    World w;
    Manager& m = *w.manager;
    fs::path config = w.temp.folder("config");
    fs::path remote = w.temp.folder("remote");
    LocalHttpServer server{remote};

    void SetUp() override {
        ASSERT_TRUE(server.ready());
        resetInput();
        m.configFolder = config.string() + "/";
        m.settings.autoUpdate = "never";
        m.settings.unzipCommand = unzipTemplate;
        m.settings.repositoryCount = 1;
        m.settings.repositories[1] = Repository{server.url("nowhere/list.cri"), "Repo"};
    }
    void TearDown() override { resetInput(); }

    std::string urlOf(const std::string& archive) const { return server.url(archive); }

    // Publishes the archives and writes the cached list of repository 1, then
    // shows it in pane 0 with every car selected.
    void offer(const std::vector<Offer>& offers) {
        std::ofstream list(config / "repo.cri", std::ios::binary);
        for (const Offer& o : offers) {
            if (!o.archive.empty()) {
                const fs::path staging = w.temp.folder("staging-" + o.id);
                writeCar(staging, o.id, o.name);
                if (!o.withResource) fs::remove(staging / ("CAR" + upperCase(o.id) + ".RES"));
                zipFolder(staging, remote / o.archive);
                fs::remove_all(staging);
            }
            list << "[" << o.id << "]\r\nname=" << o.name
                 << "\r\nzip=" << (o.zipUrl.empty() ? urlOf(o.archive) : o.zipUrl) << "\r\n";
        }
        list.close();
        loadPane(m, 0, repositoryKind, 1);
        ASSERT_EQ(m.carLists[0].count, static_cast<int>(offers.size()));
        for (int i = 1; i <= m.carLists[0].count; ++i) m.carLists[0].cars[i].selected = 0xFF;
    }
    // The configuration folder holds nothing but the cached list.
    void expectNoArchiveLeft() const { EXPECT_EQ(folderNames(config), (std::vector<std::string>{"repo.cri"})); }
};

}  // namespace

TEST(ZipName, IsTheTextAfterTheLastSlash) {
    for (const auto& [url, name] : {std::pair{"http://example.org/cars/abcd.zip", "abcd.zip"},
                                    {"file:///a/b/c", "c"},
                                    {"abcd.zip", ""},
                                    {"http://example.org/cars/", ""},
                                    {"http://example.org/a\\b.zip", ""},
                                    {"http://example.org/.", ""},
                                    {"http://example.org/..", ""},
                                    {"http://example.org/...", "..."},
                                    {"x/it's $(id).zip", "it's $(id).zip"}}) {
        const auto got = zipName(url);
        EXPECT_EQ(got.value_or(""), name) << url;
        EXPECT_EQ(got.has_value(), std::string(name) != "") << url;
    }
}

TEST(ExtractorCommand, FillsThePlaceholdersWithQuotedArguments) {
    TempFolder temp;
    const std::string zip = (temp.root() / "download-a.zip").string();
    const std::string dir = temp.folder("dest").string();
    const std::string qz = argumentOf(zip), qd = argumentOf(dir);
    for (const auto& [templ, expected] : {
             std::pair<std::string, std::string>{"unzip -o $zipfile -d $targetdir", "unzip -o " + qz + " -d " + qd},
             {"x $targetdir $zipfile", "x " + qd + " " + qz},
             {"unzip \"$zipfile\" -d '$targetdir'", "unzip " + qz + " -d " + qd},
             {"unzip \"$zipfile' -d", "unzip \"" + qz + "' -d"},
             {"x $targetdir", "x " + qd},
             {"x $zipfile $zipfile $targetdir$targetdir", "x " + qz + " $zipfile " + qd + "$targetdir"},
             {"x $ZIPFILE", "x $ZIPFILE"},
             // A quote between the two placeholders goes with the earlier one.
             {"x '$zipfile'$targetdir'", "x " + qz + qd + "'"},
             {"x \"$targetdir\"$zipfile\"", "x " + qd + qz + "\""},
             {"", ""},
         }) {
        std::string command;
        ASSERT_TRUE(extractorCommand(templ, zip, dir, command)) << templ;
        EXPECT_EQ(command, expected) << templ;
    }
}

TEST(ExtractorCommand, PlaceholdersInsideAValueStayThere) {
    TempFolder temp;
    const std::string zip = (temp.root() / "download-$targetdir.zip").string();
    const std::string dir = temp.folder("d$zipfile").string();
    std::string command;
    ASSERT_TRUE(extractorCommand("x $zipfile $targetdir", zip, dir, command));
    EXPECT_EQ(command, "x " + argumentOf(zip) + " " + argumentOf(dir));
}

TEST(ExtractorCommand, APathBeginningWithADashIsNoOption) {
    std::string command;
    ASSERT_TRUE(extractorCommand("unzip $zipfile -d $targetdir", "a.zip", "-dest", command));
    EXPECT_EQ(command, "unzip " + argumentOf("a.zip") + " -d " + argumentOf("-dest"));
}

TEST(ExtractorCommand, AValueThatCannotBePassedIsNamed) {
    const std::string held(std::string("/tmp/a\0b.zip", 12));
    std::string command = "left over", refused;
    EXPECT_FALSE(extractorCommand("unzip $zipfile -d $targetdir", held, "/tmp", command, &refused));
    EXPECT_EQ(command, "");
    EXPECT_EQ(refused, held);
    // A value whose placeholder is absent is not needed.
    EXPECT_TRUE(extractorCommand("unzip -d $targetdir", held, "/tmp", command));
#ifdef _WIN32
    // A template for cmd.exe cannot take a value with cmd.exe's own characters.
    refused.clear();
    EXPECT_FALSE(extractorCommand("for %a in ($zipfile) do @echo %a", "C:\\a&b.zip", "C:\\", command, &refused));
    EXPECT_EQ(refused, "C:\\a&b.zip");
#endif
}

TEST(ExtractorOutput, LinesJoinUntilAMessageLineGrowsPast100) {
    const std::string l90(90, 'a'), l100(100, 'b'), l101(101, 'c');
    for (const auto& [lines, expected] : {
             std::pair<std::vector<std::string>, std::string>{{"one", "two", "three"}, "one : two : three"},
             {{"", "  one  ", "   ", "two"}, "one : two"},
             {{l101, "x", "y"}, l101 + "\\nx : y"},
             {{l90, "1234567", "z"}, l90 + " : 1234567 : \\nz"},
             {{l100, "x"}, l100 + " : \\nx"},
             {{l90, "12345678", "z", "w"}, l90 + " : 12345678\\nz : w"},
             {{}, ""},
         }) {
        std::string message;
        std::size_t length = 0;
        for (const std::string& line : lines) appendOutputLine(message, length, line);
        EXPECT_EQ(message, expected);
    }
}

TEST_F(DownloadFixture, OverwriteGuardThenForcedDownload) {
    writeCar(w.garage, "abcd", "Old Alpha");
    loadPane(m, 1, garageKind, 1);
    offer({{"abcd", "Alpha", "abcd.zip"}, {"efgh", "Echo", "efgh.zip"}, {"ijkl", "India", "ijkl.zip"}});

    const std::vector<std::string> before = snapshot(w.temp.root());
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "Some cars would be overwritten!\\nUse SHIFT to force");
    EXPECT_EQ(snapshot(w.temp.root()), before);

    downloadCars(m, 0xFF);
    EXPECT_EQ(m.messageLine, "3 cars downloaded. 1 overwritten");
    for (const char* id : {"abcd", "efgh", "ijkl"}) EXPECT_TRUE(hasCarFiles(w.garage, id)) << id;
    EXPECT_EQ(readCarName((w.garage / "CARABCD.RES").string()), "Alpha");
    EXPECT_EQ(listedIds(m, 1), (std::vector<std::string>{"abcd", "efgh", "ijkl"}));
    expectNoArchiveLeft();
}

TEST_F(DownloadFixture, AnyForceValueLiftsTheGuards) {
    writeCar(w.garage, "abcd", "Old Alpha");
    loadPane(m, 1, garageKind, 1);
    offer({{"abcd", "Alpha", "abcd.zip"}});
    downloadCars(m, 1);
    EXPECT_EQ(m.messageLine, "1 cars downloaded. 1 overwritten");
}

TEST_F(DownloadFixture, OverflowGuardOfTheGameFolder) {
    // 31 cars, the default car among them: downloads have no default-car guard
    // and never take the default car away.
    m.settings.defaultCar = "coun";
    writeCar(w.game, "coun", "Countach");
    writeNumberedCars(w.game, 30);
    loadPane(m, 1, gameFolderKind, 0);
    offer({{"abcd", "Alpha", "abcd.zip"}, {"efgh", "Echo", "efgh.zip"}});

    const std::vector<std::string> before = snapshot(w.temp.root());
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "This would overflow Stunts directory!\\nUse SHIFT to force");
    EXPECT_EQ(snapshot(w.temp.root()), before);

    downloadCars(m, 0xFF);
    EXPECT_EQ(m.messageLine, "2 cars downloaded");
    EXPECT_EQ(m.carLists[1].count, 33);
    EXPECT_TRUE(hasCarFiles(w.game, "coun"));
}

TEST_F(DownloadFixture, ExactlyThirtyTwoCarsAndGaragesHaveNoLimit) {
    writeNumberedCars(w.game, 31);
    loadPane(m, 1, gameFolderKind, 0);
    offer({{"abcd", "Alpha", "abcd.zip"}});
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "1 cars downloaded");
    EXPECT_EQ(m.carLists[1].count, 32);

    writeNumberedCars(w.garage, 40);
    loadPane(m, 1, garageKind, 1);
    offer({{"efgh", "Echo", "efgh.zip"}});
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "1 cars downloaded");
    EXPECT_EQ(m.carLists[1].count, 41);
}

#ifndef _WIN32  // POSIX backend only: a backslash inside a file name
TEST_F(DownloadFixture, FailedAndOverwrittenCounts) {
    writeCar(w.garage, "okay", "Already here");
    loadPane(m, 1, garageKind, 1);
    const fs::path staging = w.temp.folder("staging-bs");
    writeCar(staging, "bslh", "Backslash");
    zipFolder(staging, remote / "x\\bslh.zip");
    offer({
        {"good", "Good", "good.zip"},
        {"nres", "No resource", "nres.zip", false},
        {"gone", "Gone", "", true, urlOf("gone.zip")},
        {"nosl", "No slash", "nosl.zip", true, "nosl.zip"},
        {"bslh", "Backslash", "", true, urlOf("x\\bslh.zip")},
        // Present before, and its archive missing: downloaded and overwritten.
        {"okay", "Okay", "", true, urlOf("okay.zip")},
    });
    downloadCars(m, 0xFF);
    EXPECT_EQ(m.messageLine, "2 cars downloaded. 4 failed. 1 overwritten");
    EXPECT_TRUE(hasCarFiles(w.garage, "good"));
    EXPECT_TRUE(fs::exists(w.garage / "STNRES.3SH")) << "its other files are unpacked, yet it counts as failed";
    EXPECT_TRUE(hasNoCarFiles(w.garage, "bslh"));
    EXPECT_TRUE(hasNoCarFiles(w.garage, "nosl"));
    expectNoArchiveLeft();
}
#endif

TEST_F(DownloadFixture, OnlySelectedCarsInListOrderAndTheResourceTestIgnoresCase) {
    loadPane(m, 1, garageKind, 2);
    offer({{"abcd", "Alpha", "abcd.zip"}, {"efgh", "Echo", "efgh.zip"}});
    // Lower-case names in the archive satisfy the test as well.
    const fs::path staging = w.temp.folder("staging-lc");
    std::ofstream(staging / "carefgh.res") << "x";
    zipFolder(staging, remote / "efgh.zip");
    m.carLists[0].cars[carIndex(m, 0, "abcd")].selected = 0;
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "1 cars downloaded");
    EXPECT_TRUE(fs::exists(w.other / "carefgh.res"));
    EXPECT_TRUE(hasNoCarFiles(w.other, "abcd"));
}

TEST_F(DownloadFixture, TheDestinationIsPaneOneWhenListZeroHasASelection) {
    // Repository in pane 1, garage in pane 0: list 0 has no selection.
    offer({{"abcd", "Alpha", "abcd.zip"}});
    m.panes[1] = m.panes[0];
    m.carLists[1] = m.carLists[0];
    loadPane(m, 0, garageKind, 1);
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "1 cars downloaded");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
    EXPECT_EQ(listedIds(m, 0), (std::vector<std::string>{"abcd"}));
}

// Only the downloaded car's own files reach the destination: another car of
// the archive, a file of the default car's id, a read-me and a sub-folder stay
// out, and the scratch folder they were unpacked into goes.
TEST_F(DownloadFixture, OnlyTheCarsOwnFilesArePlaced) {
    writeCar(w.game, "coun", "Countach");
    writeNumberedCars(w.game, 30);
    loadPane(m, 1, gameFolderKind, 0);
    const fs::path staging = w.temp.folder("staging-mixed");
    writeCar(staging, "abcd", "Alpha");
    writeCar(staging, "efgh", "Echo");
    writeCar(staging, "coun", "Not the game's Countach");
    std::ofstream(staging / "README.TXT") << "read me";
    fs::create_directories(staging / "extras");
    std::ofstream(staging / "extras" / "NOTES.TXT") << "notes";
    zipFolder(staging, remote / "abcd.zip");
    offer({{"abcd", "Alpha", "", true, urlOf("abcd.zip")}});
    const std::vector<std::string> gameBefore = folderNames(w.game);

    downloadCars(m, 0);

    EXPECT_EQ(m.messageLine, "1 cars downloaded. 10 files left out");
    std::vector<std::string> expected = gameBefore;
    for (const std::string& name : carFileNames("abcd")) expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(w.game), expected);
    EXPECT_EQ(readCarName((w.game / "CARCOUN.RES").string()), "Countach");
    EXPECT_EQ(m.carLists[1].count, 32);
    expectNoArchiveLeft();
}

#ifndef _WIN32  // POSIX backend only: names that differ only in case
// Two files of the car whose names differ only in letter case would land on
// one file: the car is not placed and its files are counted as not copied.
TEST_F(DownloadFixture, AnArchiveWithNamesDifferingOnlyInCaseIsNotPlaced) {
    loadPane(m, 1, garageKind, 1);
    const fs::path staging = w.temp.folder("staging-twins");
    writeCar(staging, "abcd", "Alpha");
    std::ofstream(staging / "carabcd.res") << "the other resource file";
    zipFolder(staging, remote / "abcd.zip");
    offer({{"abcd", "Alpha", "", true, urlOf("abcd.zip")}});

    downloadCars(m, 0xFF);

    EXPECT_EQ(m.messageLine, "0 cars downloaded. 1 failed. 5 files could not be copied");
    EXPECT_TRUE(folderNames(w.garage).empty());
    expectNoArchiveLeft();
}
#endif

TEST_F(DownloadFixture, EmptyExtractorTemplateFetchesButUnpacksNothing) {
    m.settings.unzipCommand = "";
    loadPane(m, 1, garageKind, 1);
    offer({{"abcd", "Alpha", "abcd.zip"}});
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "0 cars downloaded. 1 failed");
    EXPECT_TRUE(hasNoCarFiles(w.garage, "abcd"));
    expectNoArchiveLeft();
}

TEST_F(DownloadFixture, ExtractorOutputIsShownAndEachValueIsOneArgument) {
    m.settings.unzipCommand = echoEachArgument("$zipfile $targetdir");
    offer({{"abcd", "Alpha", "abc'd$(x).zip", true, ""}});
    const double start = clockSeconds();
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    // The archive's local name keeps only plain characters of the zip name; it
    // is unpacked into a scratch folder of the configuration folder.
    EXPECT_EQ(m.messageLine,
              "[" + (config / "download-abc_d__x_.zip").string() + "] : [" + (config / "unpack-1").string() + "]");
    EXPECT_GE(clockSeconds() - start, 0.2);
    expectNoArchiveLeft();

    // Only "$targetdir": the archive's path is not passed.
    m.settings.unzipCommand = echoEachArgument("$targetdir");
    installRepositoryCar(m, m.carLists[0].cars[1], gameFolderKind, 0, 0);
    EXPECT_EQ(m.messageLine, "[" + (config / "unpack-1").string() + "]");

    // Real unzip: its output lines joined (by " : " or, once a line of the
    // message grows long, by a line break: how soon depends on the paths).
    m.settings.unzipCommand = unzipTemplate;
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    EXPECT_EQ(m.messageLine.rfind("Archive:", 0), 0u) << m.messageLine;
    EXPECT_NE(m.messageLine.find("inflating: "), std::string::npos) << m.messageLine;
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
}

TEST_F(DownloadFixture, AnArchiveServedOverHttpReachesTheExtractorWhole) {
    const fs::path staging = w.temp.folder("staging");
    writeCar(staging, "abcd", "Alpha");
    zipFolder(staging, staging / "abcd.zip");
    const std::string archive = readWhole(staging / "abcd.zip");
    const LocalHttpServer fixed("200 OK", archive);
    ASSERT_TRUE(fixed.ready());
    offer({{"abcd", "Alpha", "", true, fixed.url("cars/abcd.zip")}});
    // The extractor copies the archive aside, out of the scratch folder that goes.
    const fs::path aside = w.temp.folder("aside");
    m.settings.unzipCommand = copyArchiveInto(aside);
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    EXPECT_EQ(readWhole(aside / "download-abcd.zip"), archive);
    expectNoArchiveLeft();
}

TEST_F(DownloadFixture, ASilentExtractorShowsNothingAndDoesNotPause) {
    m.settings.unzipCommand = "unzip -qq -o $zipfile -d $targetdir";
    loadPane(m, 1, garageKind, 1);
    offer({{"abcd", "Alpha", "abcd.zip"}, {"efgh", "Echo", "efgh.zip"}});

    m.messageLine = "Retrieving Alpha...";
    double start = clockSeconds();
    int presents = headlessPresentCount();
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    EXPECT_EQ(m.messageLine, "");
    EXPECT_EQ(headlessPresentCount(), presents);
    EXPECT_EQ(clockSeconds(), start);

    // Each car: its "Retrieving" message and the reloaded destination; then
    // the summary and the destination once more.
    start = clockSeconds();
    presents = headlessPresentCount();
    // The destination list was not reloaded after the first install: nothing
    // counts as overwritten, and abcd, already placed by that install, is not
    // replaced without Shift: its four files are left out.
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "2 cars downloaded. 4 files left out");
    EXPECT_EQ(headlessPresentCount() - presents, 6);
    EXPECT_EQ(clockSeconds(), start);
    expectNoArchiveLeft();
}

TEST_F(DownloadFixture, CarsNotOfferedByARepositoryAreNotFetched) {
    offer({{"abcd", "Alpha", "abcd.zip"}});
    m.settings.unzipCommand = "printf ran";
    for (const std::int16_t location : {std::int16_t{0}, std::int16_t{1}, notFoundLocation}) {
        CarEntry car = m.carLists[0].cars[1];
        car.location = location;
        m.messageLine = "kept";
        installRepositoryCar(m, car, garageKind, 1, 0);
        EXPECT_EQ(m.messageLine, "kept") << location;
    }
    EXPECT_TRUE(hasNoCarFiles(w.garage, "abcd"));
    expectNoArchiveLeft();
}

TEST_F(DownloadFixture, AStaleArchiveIsNotUnpackedWhenTheFetchFails) {
    loadPane(m, 1, garageKind, 1);
    offer({{"abcd", "Alpha", "", true, urlOf("abcd.zip")}});
    const fs::path staging = w.temp.folder("staging-stale");
    writeCar(staging, "abcd", "Stale");
    zipFolder(staging, config / "download-abcd.zip");
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "0 cars downloaded. 1 failed");
    EXPECT_TRUE(hasNoCarFiles(w.garage, "abcd"));
    expectNoArchiveLeft();
}

TEST_F(DownloadFixture, ZipNamesOfTheProgramsOwnFilesLeaveThemAlone) {
    loadPane(m, 1, garageKind, 1);
    std::ofstream(config / "wrenbay.cfg", std::ios::binary) << "stunts=c:\\stunts\r\n";
    std::ofstream(config / "temp.cfg", std::ios::binary) << "temp";
    std::ofstream(config / "tempcri", std::ios::binary) << "left";
    offer(
        {{"aaaa", "A", "wrenbay.cfg"}, {"bbbb", "B", "tempcri"}, {"cccc", "C", "repo.cri"}, {"dddd", "D", "temp.cfg"}});
    const std::string list = readWhole(config / "repo.cri");
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "4 cars downloaded");
    EXPECT_EQ(readWhole(config / "wrenbay.cfg"), "stunts=c:\\stunts\r\n");
    EXPECT_EQ(readWhole(config / "temp.cfg"), "temp");
    EXPECT_EQ(readWhole(config / "tempcri"), "left");
    EXPECT_EQ(readWhole(config / "repo.cri"), list);
}

#ifndef _WIN32  // POSIX backend only: quotes, bars and redirections inside file names
TEST_F(DownloadFixture, HostileValuesNeverRunASecondCommandOrWriteElsewhere) {
    // Any command slipped in would run in this folder (or write a marker at
    // its absolute path); the test's current folder is restored afterwards.
    const fs::path here = w.temp.folder("cwd");
    const fs::path marker = w.temp.root() / "marker";
    std::optional<CurrentFolder> inHere(std::in_place, here);

    // A garage whose path holds quotes, blanks and shell syntax.
    const fs::path awkward = w.temp.folder("my 'garage' & $(touch marker) `id` \"co\"; |x");
    m.settings.garages[2] = Garage{awkward.string(), "Awkward"};
    loadPane(m, 1, garageKind, 2);
    // curl refuses blanks in a URL and expands braces, so the commands are redirections.
    const std::string evil = "q'\"$(>marker)`>marker`;>marker&>marker|.zip";
    offer({
        {"abcd", "Quoted name", evil},
        {"efgh", "Dash URL", "efgh.zip", true, "-o" + marker.string() + "/efgh.zip"},
        {"ijkl", "Substitution", "ijkl.zip", true, urlOf("ijkl.zip") + "$(touch " + marker.string() + ")/x.zip"},
        {"mnop", "Back quotes", "mnop.zip", true, urlOf("mnop.zip") + "'`touch " + marker.string() + "`'/x.zip"},
    });
    downloadCars(m, 0);
    const std::string message = m.messageLine;
    const std::vector<std::string> stray = folderNames(here);
    inHere.reset();

    EXPECT_EQ(message, "1 cars downloaded. 3 failed. Cannot pass -o" + marker.string() + "/efgh.zip to curl");
    EXPECT_TRUE(hasCarFiles(awkward, "abcd"));
    EXPECT_TRUE(stray.empty());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(marker.parent_path() / "efgh.zip"));
    expectNoArchiveLeft();
    // Nothing was written outside the destination and the configuration folder.
    for (const auto& entry : fs::directory_iterator(w.temp.root())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "game" || name == "garage" || name == "other" || name == "config" || name == "remote" ||
                    name == "cwd" || entry.path() == awkward)
            << name;
    }
}
#endif

// A URL that cannot be passed to curl: nothing is fetched, the extractor does
// not run on an archive that never came, and the message names the URL.
TEST_F(DownloadFixture, AUrlThatCannotBePassedRunsNothingAndIsNamed) {
    loadPane(m, 1, garageKind, 1);
    m.settings.unzipCommand = echoEachArgument("$zipfile");
    offer({{"abcd", "Dash", "abcd.zip", true, "-K/cars/abcd.zip"}});
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    EXPECT_EQ(m.messageLine, "Cannot pass -K/cars/abcd.zip to curl");
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "0 cars downloaded. 1 failed. Cannot pass -K/cars/abcd.zip to curl");
    expectNoArchiveLeft();
}

// A configuration folder (where the archive is fetched and unpacked) named
// with cmd.exe's own characters, or relative and beginning with "-": the
// archive reaches curl and the extractor all the same.
TEST_F(DownloadFixture, AwkwardConfigurationFoldersStillDownload) {
    loadPane(m, 1, garageKind, 1);
    config = w.temp.folder("cfg & co 100% ^x! (1)");
    m.configFolder = config.string() + "/";
    offer({{"abcd", "Alpha", "abcd.zip"}});
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "1 cars downloaded");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
    expectNoArchiveLeft();

    const fs::path previous = fs::current_path();
    fs::current_path(w.temp.root());
    config = w.temp.folder("-cfg");
    m.configFolder = "-cfg/";
    offer({{"efgh", "Echo", "efgh.zip"}});
    downloadCars(m, 0);
    const std::string message = m.messageLine;
    fs::current_path(previous);
    EXPECT_EQ(message, "1 cars downloaded");
    EXPECT_TRUE(hasCarFiles(w.garage, "efgh"));
    expectNoArchiveLeft();
}

#ifdef _WIN32  // Windows backend only: templates that cmd.exe runs, and Windows' tar
// A template that cmd.exe has to run (here its own "for") cannot take such a
// folder: the message names the value, and nothing is fetched.
TEST_F(DownloadFixture, ATemplateForCmdNamesTheValueItCannotTake) {
    loadPane(m, 1, garageKind, 1);
    config = w.temp.folder("cfg & co");
    m.configFolder = config.string() + "/";
    m.settings.unzipCommand = echoEachArgument("$zipfile $targetdir");
    offer({{"abcd", "Alpha", "abcd.zip"}});
    const std::string archive = fs::path(config / "download-abcd.zip").make_preferred().string();
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    EXPECT_EQ(m.messageLine, "Cannot pass " + archive + " to the unzip command");
    downloadCars(m, 0);
    EXPECT_EQ(m.messageLine, "0 cars downloaded. 1 failed. Cannot pass " + archive + " to the unzip command");
    expectNoArchiveLeft();
}

// The README's template for the tar of Windows 10 and later: a stand-in tar
// first on PATH gets the archive and the folder as one argument each.
TEST_F(DownloadFixture, TheTarTemplateGivesTarOneArgumentPerValue) {
    const fs::path tools = w.temp.folder("tools");
    copyRecorderTo(tools / "tar.exe");
    const fs::path record = w.temp.root() / "record";
    const ScopedVariable recording("WRENBAY_RECORD", record.string());
    const ScopedVariable searched("PATH",
                                  fs::path(tools).make_preferred().string() + ";" + environmentVariable("PATH"));
    config = w.temp.folder("cfg & co 100% ^x! (1)");
    m.configFolder = config.string() + "/";
    m.settings.unzipCommand = "tar -xf $zipfile -C $targetdir";
    offer({{"abcd", "Alpha", "abcd.zip"}});
    installRepositoryCar(m, m.carLists[0].cars[1], garageKind, 1, 0);
    EXPECT_EQ(m.messageLine, "recorded");
    EXPECT_EQ(recordedArguments(record),
              (std::vector<std::string>{"-xf", fs::path(config / "download-abcd.zip").make_preferred().string(), "-C",
                                        fs::path(config / "unpack-1").make_preferred().string()}));
    expectNoArchiveLeft();
}
#endif

TEST(ArchiveFileName, KeepsOnlyPlainCharacters) {
    EXPECT_EQ(archiveFileName("car-1_a.ZIP"), "car-1_a.ZIP");
    EXPECT_EQ(archiveFileName("$(touch x) `y`;\"'.zip"), "__touch_x___y____.zip");
}

// A template that puts the archive inside a larger quoted text of a nested
// shell: a zip name from the list must still not run anything there.
#ifndef _WIN32  // POSIX backend only: a template that runs /bin/sh
TEST_F(DownloadFixture, AZipNameCannotEscapeANestedShellTemplate) {
    const fs::path here = w.temp.folder("cwd");
    std::optional<CurrentFolder> inHere(std::in_place, here);
    m.settings.unzipCommand = "sh -c \"unzip -qq -o $zipfile -d $targetdir\"";
    offer({{"abcd", "Nested", "$(>marker)`>marker2`;>marker3.zip"}});
    loadPane(m, 1, garageKind, 1);
    downloadCars(m, 0);
    const std::vector<std::string> stray = folderNames(here);
    inHere.reset();

    EXPECT_TRUE(stray.empty());
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
    EXPECT_EQ(m.messageLine, "1 cars downloaded");
    expectNoArchiveLeft();
}
#endif

TEST_F(DownloadFixture, FromAPublishedListToADroppedDownload) {
    // The list is published, fetched into "publishe.cri" when its pane opens
    // ("always"), and a drop of its cars onto the garage pane downloads them.
    const fs::path staging = w.temp.folder("staging-e2e");
    writeCar(staging, "abcd", "Alpha");
    zipFolder(staging, remote / "abcd.zip");
    std::ofstream(remote / "published.cri", std::ios::binary)
        << "[ABCD]\r\nname = Alpha\r\nauthor = Ann\r\nzip = " << urlOf("abcd.zip") << "\r\n"
        << "files[] = CARABCD.RES\r\nfiles[]=../../escape\r\n[efgh]\r\nzip=" << urlOf("efgh.zip") << "\r\n";
    m.settings.autoUpdate = "always";
    m.settings.repositories[1] = Repository{urlOf("published.cri"), "Published"};

    loadPane(m, 1, garageKind, 1);
    loadPane(m, 0, repositoryKind, 1);
    EXPECT_EQ(readWhole(config / "publishe.cri"), readWhole(remote / "published.cri"));
    ASSERT_EQ(m.carLists[0].count, 2);
    const CarEntry& alpha = m.carLists[0].cars[carIndex(m, 0, "abcd")];
    EXPECT_EQ(alpha.author, "Ann");
    EXPECT_EQ(alpha.location, -1);
    EXPECT_EQ(fileNames(alpha), (std::vector<std::string>{"CARABCD.RES"}));

    selectCars(m, 0, {"abcd", "efgh"});
    m.pendingAction = actionDrop;
    dispatchPendingAction(m);
    EXPECT_EQ(m.messageLine, "1 cars downloaded. 1 failed");
    EXPECT_TRUE(hasCarFiles(w.garage, "abcd"));
    EXPECT_EQ(listedIds(m, 1), (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(folderNames(config), (std::vector<std::string>{"publishe.cri"}));
}
