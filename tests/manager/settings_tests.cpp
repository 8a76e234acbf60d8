// The configuration file: reading keys, aliases, bars and derived names into
// the settings, and rewriting the file with its layout and foreign lines kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "manager/settings.h"
#include "platform/platform.h"
#include "tools/sample_cars.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The tests run loadSettings and saveSettings against a real wrenbay.cfg in a scratch folder. The
// fixture writes the file, loads it into its Manager's settings, lets the test change fields in
// memory, and reads the saved result back as raw bytes or as lines. Nearly all tests load before
// they save, because defaults and table counts come from the load. The blocks set by
// failCreationBelow and failWriteNumber outlive the call that sets them, so each test that uses
// one switches it off again.
struct ConfigFixture {
    ScratchFolder scratch;
    // Held through a pointer so that a test can put a new Manager in its place and act out a
    // second program start on the same folder.
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();

    // The folder carries its closing backslash, the same form that locateFolders produces.
    ConfigFixture() { manager->configFolder = scratch.path() + "\\"; }
    std::string file(const std::string& name = "wrenbay.cfg") const { return scratch.path() + "/" + name; }
    // ASSERT_TRUE needs a function returning void and leaves only this function. After a failed
    // write, load still goes on to loadSettings, with the failure already recorded.
    void write(const Lines& lines) const { ASSERT_TRUE(writeTextLines(file(), lines)); }
    // The reference points into the current Manager and dangles once a test replaces it.
    Settings& load(const Lines& lines) {
        write(lines);
        loadSettings(*manager);
        return manager->settings;
    }
    // Binary mode keeps CR LF pairs as they are on every platform, so that tests can compare line
    // ends. A missing file gives an empty string.
    std::string bytes(const std::string& name = "wrenbay.cfg") const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Splits strictly at CR LF. The text "a\r\nb" gives "a" and "b<no CR LF>", so a last line
    // without its line end fails a comparison instead of passing unnoticed. An empty file gives no
    // lines, and an empty line gives an empty entry.
    Lines lines() const {
        Lines result;
        std::string all = bytes();
        std::size_t start = 0;
        while (start < all.size()) {
            const std::size_t end = all.find("\r\n", start);
            if (end == std::string::npos) {
                result.push_back(all.substr(start) + "<no CR LF>");
                break;
            }
            result.push_back(all.substr(start, end - start));
            // Steps over both characters. After the final CR LF, start equals the size and the
            // loop ends without adding an empty line.
            start = end + 2;
        }
        return result;
    }
};

}  // namespace

// Nothing is written first, so the scratch folder holds no wrenbay.cfg when the load runs.
TEST(LoadSettings, MissingFileAppliesTheDefaults) {
    ConfigFixture fixture;
    loadSettings(*fixture.manager);
    const Settings& settings = fixture.manager->settings;
    EXPECT_EQ(settings.defaultCar, "coun");
    EXPECT_EQ(settings.autoUpdate, "yes");
    EXPECT_EQ(settings.screenWidth, 1024);
    EXPECT_EQ(settings.screenHeight, 768);
    EXPECT_EQ(settings.garageCount, 0);
}

TEST(LoadSettings, ExistingFileGivesDefaultsThatLinesOverride) {
    ConfigFixture fixture;
    Settings& settings = fixture.load({"# nothing set"});
    EXPECT_EQ(settings.defaultCar, "coun");
    EXPECT_EQ(settings.autoUpdate, "yes");

    // A second fixture, so that no value from the first load can carry over.
    ConfigFixture emptied;
    // A key with nothing after the equals sign still counts as set: it replaces "coun" and "yes"
    // with empty strings. The second line also has a blank before its equals sign.
    Settings& overridden = emptied.load({"defaultcar=", "autoupdate ="});
    EXPECT_EQ(overridden.defaultCar, "");
    EXPECT_EQ(overridden.autoUpdate, "");
}

// One load covers the spellings together, so repeated keys also show their order: a single value
// takes the last line, while table lines add up.
TEST(LoadSettings, KeysAliasesCaseAndBlanks) {
    ConfigFixture fixture;
    Settings& settings = fixture.load({
        "  Stunts  =  C:\\Games\\Stunts  ",
        "SDIR=D:\\Old",
        "stuntsdir = E:\\Stunts Now",
        "GDIR = Main | C:\\cars\\main ",
        "gar=C:\\cars\\spare",
        "Garage=x",
        "REPOSITORY= Web|http://example.org/cars/list.cri",
        "repo=http://cars.example.net/list",
        "Group = Fast | ABCD, efgh",
        "group=ijkl",
        "width = 800x",
        "HEIGHT=&H258",
        "DefaultCar = ZGTX",
        "unzip = unzip -o $zipfile -d $targetdir ",
        "LastUpdate=2026-01-02",
        "autoupdate= ALWAYS",
        "stunpack=unpack\t",
        "colour=red",
        "#stunts=commented",
        "   # garage=commented too",
        "no equals sign here",
        "=value without key",
    });
    // "Stunts", "SDIR" and "stuntsdir" all set this one field. The third line comes last and wins,
    // and the blank inside its value stays.
    EXPECT_EQ(settings.gameFolder, "E:\\Stunts Now");
    // Entries count from index 1, in file order, whichever alias a line uses.
    ASSERT_EQ(settings.garageCount, 3);
    EXPECT_EQ(settings.garages[1].name, "Main");
    EXPECT_EQ(settings.garages[1].path, "C:\\cars\\main");
    // A line without a bar is all path, and the name is taken from the part after the last
    // backslash. The value "x" below has no backslash and serves whole as its own name.
    EXPECT_EQ(settings.garages[2].name, "spare");
    EXPECT_EQ(settings.garages[2].path, "C:\\cars\\spare");
    EXPECT_EQ(settings.garages[3].name, "x");
    ASSERT_EQ(settings.repositoryCount, 2);
    EXPECT_EQ(settings.repositories[1].name, "Web");
    EXPECT_EQ(settings.repositories[1].url, "http://example.org/cars/list.cri");
    // This address has no file name with an extension, so the name comes from the host without its
    // last label: "cars.example.net" gives "cars.example".
    EXPECT_EQ(settings.repositories[2].name, "cars.example");
    ASSERT_EQ(settings.groupCount, 2);
    EXPECT_EQ(settings.groups[1].name, "Fast");
    EXPECT_EQ(settings.groups[1].ids, "ABCD, efgh");
    // Without a bar the whole value is the id list, and the name is built from the entry's index,
    // here 2.
    EXPECT_EQ(settings.groups[2].name, "Group #2");
    EXPECT_EQ(settings.groups[2].ids, "ijkl");
    // The leading digits of "800x" count and the rest is ignored.
    EXPECT_EQ(settings.screenWidth, 800);
    // &H marks a hexadecimal number: 2 * 256 + 5 * 16 + 8 = 600.
    EXPECT_EQ(settings.screenHeight, 600);
    // Car ids and the update mode are stored in lower case. Paths, names and commands keep their
    // case.
    EXPECT_EQ(settings.defaultCar, "zgtx");
    EXPECT_EQ(settings.unzipCommand, "unzip -o $zipfile -d $targetdir");
    EXPECT_EQ(settings.lastUpdate, "2026-01-02");
    EXPECT_EQ(settings.autoUpdate, "always");
    EXPECT_EQ(settings.stunpackCommand, "unpack\t") << "a tab is text, not a blank";
}

// A size that does not fit the 16-bit field reads as 0, the value of a size
// without digits, instead of wrapping round to another size.
TEST(LoadSettings, SizesOutsideSixteenBitsAreInvalid) {
    // The limits 32767 and -32768 are kept as they are, while their neighbours 32768 and -32769
    // already give 0. Negative sizes inside the range pass through unchanged.
    const std::pair<const char*, int> cases[] = {
        {"70000", 0},   // would wrap to 4464
        {"65536", 0},   // to 0
        {"65535", 0},   // to -1
        {"-65535", 0},  // to 1: a screen one pixel wide
        {"32768", 0},  {"32767", 32767}, {"1", 1}, {"-5", -5}, {"-32768", -32768}, {"-32769", 0},
    };
    for (const auto& [value, size] : cases) {
        ConfigFixture fixture;
        // Both keys get the same text, so width and height are held to the same limits.
        Settings& settings = fixture.load({std::string("width=") + value, std::string("height=") + value});
        EXPECT_EQ(settings.screenWidth, size) << value;
        EXPECT_EQ(settings.screenHeight, size) << value;
    }
}

TEST(LoadSettings, ValuesKeepEqualsHashAndBars) {
    ConfigFixture fixture;
    Settings& settings = fixture.load({"stunts=C:\\a=b#c", "garage= A | B | C ", "width=abc"});
    // Only the first equals sign separates key and value, and a hash starts a comment only at the
    // beginning of a line.
    EXPECT_EQ(settings.gameFolder, "C:\\a=b#c");
    EXPECT_EQ(settings.garages[1].name, "A");
    // The first bar splits name from path. Later bars belong to the path, and only the blanks
    // around the two parts are cut.
    EXPECT_EQ(settings.garages[1].path, "B | C");
    // A value without digits gives 0 and does not fall back to the default of 1024.
    EXPECT_EQ(settings.screenWidth, 0);
}

TEST(DerivedNames, GaragesRepositoriesAndGroups) {
    // The first pair is spelled out because it fixes the element type of the list; the later
    // braces are converted to it. A forward slash does not separate folders here, so
    // "C:/unix/style" stays whole.
    for (const auto& [path, name] : {std::pair{"C:\\CARS\\OLD", "OLD"},
                                     {"C:\\CARS\\", ""},
                                     {"cars", "cars"},
                                     {"", ""},
                                     {"C:/unix/style", "C:/unix/style"}})
        EXPECT_EQ(derivedGarageName(path), name) << path;
    // A last part with an extension gives the name without it. Otherwise the host gives the name
    // if it has a dot to cut at; "localhost" has none, so the last part "list" is used.
    for (const auto& [url, name] : {std::pair{"http://example.org/cars/list.cri", "list"},
                                    {"http://cars.example.net/list", "cars.example"},
                                    {"http://localhost/list", "list"},
                                    {"list.cri", "list"},
                                    {"ftp:list", "list"},
                                    {"", ""}})
        EXPECT_EQ(derivedRepositoryName(url), name) << url;
    EXPECT_EQ(derivedGroupName(5), "Group #5");
    EXPECT_EQ(derivedGroupName(20), "Group #20");
}

// The number is the position in the table, not a count of unnamed groups: "eeee" is the second
// group without a name but becomes "Group #5".
TEST(LoadSettings, FifthGroupReadIsNamedByItsIndex) {
    ConfigFixture fixture;
    Settings& settings = fixture.load({"group=A|aaaa", "group=bbbb", "group=C|cccc", "group=D|dddd", "group=eeee"});
    EXPECT_EQ(settings.groups[2].name, "Group #2");
    EXPECT_EQ(settings.groups[5].name, "Group #5");
}

// Each family gets two lines more than its table holds. The surplus is ignored and does not
// overwrite the last slot, so garages[10] is still G10 and groups[20] still P20.
TEST(LoadSettings, TablesStopAtTheirCapacity) {
    ConfigFixture fixture;
    Lines lines;
    for (int i = 1; i <= 12; ++i) lines.push_back("garage=G" + std::to_string(i) + "|C:\\g" + std::to_string(i));
    for (int i = 1; i <= 12; ++i) lines.push_back("repo=R" + std::to_string(i) + "|http://r/" + std::to_string(i));
    for (int i = 1; i <= 22; ++i) lines.push_back("group=P" + std::to_string(i) + "|abcd");
    Settings& settings = fixture.load(lines);
    EXPECT_EQ(settings.garageCount, maxGarages);
    EXPECT_EQ(settings.garages[10].name, "G10");
    EXPECT_EQ(settings.repositoryCount, maxRepositories);
    EXPECT_EQ(settings.repositories[10].name, "R10");
    EXPECT_EQ(settings.groupCount, maxGroups);
    EXPECT_EQ(settings.groups[20].name, "P20");
}

TEST(TodayIso, ReordersTheLocalDate) {
    const std::string us = localDate();
    // Checked first because substr throws when its start lies beyond the end of a shorter string.
    ASSERT_EQ(us.size(), 10u);
    // The local date has the month first, then the day, then the year: "01-02-2026" becomes
    // "2026-01-02".
    EXPECT_EQ(todayIso(), us.substr(6, 4) + "-" + us.substr(0, 2) + "-" + us.substr(3, 2));
}

// The file mixes aliases, repeated keys and foreign lines, so the expected result shows where each
// family ends up and which lines vanish.
TEST(SaveSettings, RewritesEachFamilyAtItsFirstLineAndAppendsTheRest) {
    ConfigFixture fixture;
    fixture.load({
        "# my settings",
        "",
        "  SDir = C:\\Games\\Stunts ",
        "colour = red",
        "gdir=C:\\cars\\OLD",
        "unzip = unzip -o $zipfile -d $targetdir ",
        "height = 600",
        "stunts=C:\\Later",
        "garage=Two|C:\\two",
        "width=640",
        "  stunpack=unpack \"x\"  ",
        "autoupdate = Never",
        "lastupdate=2000-01-01",
    });
    Settings& settings = fixture.manager->settings;
    EXPECT_EQ(settings.gameFolder, "C:\\Later");
    // The file has no group line, so this entry has no place of its own and must be appended at
    // the end.
    settings.groupCount = 1;
    // The struct takes the ids first and the name second, the reverse of the order in the file's
    // "name|ids".
    settings.groups[1] = Group{"abcd,efgh", "Mine"};
    saveSettings(*fixture.manager);
    const std::string today = todayIso();
    // Game folder: the last value read goes where the first of its lines stood, and the later line
    // disappears. Both garages gather at the first garage line. Width and height come out together
    // where "height" stood, width first. The unzip and stunpack lines keep even their outer
    // blanks, and lastupdate gets today's date.
    const Lines expected = {
        "# my settings",
        "",
        "stunts=C:\\Later",
        "colour = red",
        "garage=OLD|C:\\cars\\OLD",
        "garage=Two|C:\\two",
        "unzip = unzip -o $zipfile -d $targetdir ",
        "width=640",
        "height=600",
        "  stunpack=unpack \"x\"  ",
        "autoupdate=never",
        "lastupdate=" + today,
        "defaultcar=coun",
        "group=Mine|abcd,efgh",
    };
    EXPECT_EQ(fixture.lines(), expected);
    EXPECT_FALSE(std::filesystem::exists(fixture.file("temp.cfg")));
}

TEST(SaveSettings, ForeignLinesSurviveTwoRewritesByteForByte) {
    ConfigFixture fixture;
    const Lines foreign = {"#comment",
                           "   # indented comment",
                           "",
                           "   ",
                           "unzip=7z x $zipfile -o$targetdir",
                           " UNZIP = other",
                           "stunpack = tool \"a|b\" ",
                           "no setting at all",
                           "x=1=2"};
    Lines lines = foreign;
    // Put between foreign lines, so that the test also shows the setting does not move them.
    lines.insert(lines.begin() + 2, "stunts = C:\\S");
    fixture.load(lines);
    saveSettings(*fixture.manager);
    const std::string first = fixture.bytes();
    // The second rewrite starts from a new Manager and thus knows only what the first one left in
    // the file.
    fixture.manager = std::make_unique<Manager>();
    fixture.manager->configFolder = fixture.scratch.path() + "\\";
    loadSettings(*fixture.manager);
    saveSettings(*fixture.manager);
    EXPECT_EQ(fixture.bytes(), first);
    const Lines written = fixture.lines();
    // Guards the iterator arithmetic below, which would run past the end of a shorter result.
    ASSERT_GE(written.size(), foreign.size() + 1);
    EXPECT_EQ(Lines(written.begin(), written.begin() + 2), Lines(foreign.begin(), foreign.begin() + 2));
    EXPECT_EQ(written[2], "stunts=C:\\S");
    // Seven of the nine foreign lines follow the setting, including the unzip and stunpack lines.
    EXPECT_EQ(Lines(written.begin() + 3, written.begin() + 3 + 7), Lines(foreign.begin() + 2, foreign.end()));
}

TEST(SaveSettings, WidthAndHeightOnlyWhereTheFileHasThem) {
    ConfigFixture withHeight;
    withHeight.load({"a=1", "Height=700", "b=2", "width=900"});
    withHeight.manager->settings.screenWidth = 1280;
    saveSettings(*withHeight.manager);
    const Lines lines = withHeight.lines();
    ASSERT_GE(lines.size(), 4u);
    // "Height" is the first size line, at index 1, so both sizes are written there and the old
    // width line after "b=2" is dropped.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), (Lines{"a=1", "width=1280", "height=700", "b=2"}));

    // The loaded settings hold the default 1024 by 768 here, yet a file without size lines gains
    // none.
    ConfigFixture without;
    without.load({"a=1"});
    saveSettings(*without.manager);
    for (const std::string& line : without.lines()) {
        // rfind with position 0 can match only at the start of the line, so this tests for a
        // prefix.
        EXPECT_NE(line.rfind("width=", 0), 0u) << line;
        EXPECT_NE(line.rfind("height=", 0), 0u) << line;
    }
}

TEST(SaveSettings, ExtraTableLinesDisappearAndEmptyTablesDropTheirLines) {
    ConfigFixture fixture;
    Lines lines = {"first=1"};
    // One garage more than the table holds. G11 is never stored, so its line is gone after the
    // save.
    for (int i = 1; i <= 11; ++i) lines.push_back("garage=G" + std::to_string(i) + "|C:\\g" + std::to_string(i));
    lines.push_back("repo=http://r/list.cri");
    lines.push_back("last=1");
    fixture.load(lines);
    // The count alone decides what is written; the entry in slot 1 is left as it was.
    fixture.manager->settings.repositoryCount = 0;
    saveSettings(*fixture.manager);
    const Lines written = fixture.lines();
    ASSERT_GE(written.size(), 12u);
    EXPECT_EQ(written[0], "first=1");
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(written[i], "garage=G" + std::to_string(i) + "|C:\\g" + std::to_string(i));
    // One first line plus ten garages puts "last=1" at index 11, so the repository line between
    // them left no gap.
    EXPECT_EQ(written[11], "last=1");
    for (const std::string& line : written) EXPECT_NE(line.rfind("repo", 0), 0u) << line;
}

// With no file to follow, the families come in a fixed order. Groups are left out because the
// table is empty, and sizes because no file line asked for them.
TEST(SaveSettings, FirstRunWritesTheAppendedFamiliesInOrder) {
    ConfigFixture fixture;
    loadSettings(*fixture.manager);
    Settings& settings = fixture.manager->settings;
    settings.gameFolder = "C:\\STUNTS";
    settings.garageCount = 1;
    settings.garages[1] = Garage{"C:\\STUNTS\\garage", "Garage"};
    settings.repositoryCount = 1;
    settings.repositories[1] = Repository{"http://r/x.cri", "x"};
    saveSettings(*fixture.manager);
    EXPECT_EQ(fixture.lines(), (Lines{"stunts=C:\\STUNTS", "defaultcar=coun", "garage=Garage|C:\\STUNTS\\garage",
                                      "repo=x|http://r/x.cri", "lastupdate=" + todayIso(), "autoupdate=yes"}));
    // The second run keeps the guard and the update mode.
    auto next = std::make_unique<Manager>();
    next->configFolder = fixture.manager->configFolder;
    loadSettings(*next);
    EXPECT_EQ(next->settings.defaultCar, "coun");
    EXPECT_EQ(next->settings.autoUpdate, "yes");
}

// Names are not escaped when written. Reading splits at the first bar, so "A|B|C:\\p" comes back
// with the name "A" and the path "B|C:\\p".
TEST(SaveSettings, NameWithABarIsWrittenAsIsAndSplitsOnTheNextStart) {
    ConfigFixture fixture;
    fixture.load({"garage=Plain|C:\\p"});
    fixture.manager->settings.garages[1].name = "A|B";
    saveSettings(*fixture.manager);
    EXPECT_EQ(fixture.lines()[0], "garage=A|B|C:\\p");
    auto next = std::make_unique<Manager>();
    next->configFolder = fixture.manager->configFolder;
    loadSettings(*next);
    EXPECT_EQ(next->settings.garages[1].name, "A");
    EXPECT_EQ(next->settings.garages[1].path, "B|C:\\p");
}

TEST(SaveSettings, FailedTempFileLeavesTheConfigurationUnchanged) {
    ConfigFixture fixture;
    fixture.load({"# keep me", "stunts = C:\\old"});
    const std::string before = fixture.bytes();
    fixture.manager->settings.gameFolder = "C:\\new";
    // A temp.cfg left by an earlier run is opened, not created, so then only
    // the final replace meets the blocked folder.
    for (const bool staleTemp : {false, true}) {
        if (staleTemp) {
            ASSERT_TRUE(writeTextLines(fixture.file("temp.cfg"), {"left over"}));
        }
        failCreationBelow(fixture.scratch.path());
        saveSettings(*fixture.manager);
        // Lifted before the next pass, which has to create its own temp.cfg.
        failCreationBelow("");
        EXPECT_EQ(fixture.bytes(), before) << staleTemp;
        // The temporary file is removed after a failure, even when it was there before the save.
        EXPECT_FALSE(std::filesystem::exists(fixture.file("temp.cfg"))) << staleTemp;
    }

    // A folder in temp.cfg's place cannot be written, and is not removed.
    fs::create_directory(fixture.file("temp.cfg"));
    saveSettings(*fixture.manager);
    EXPECT_EQ(fixture.bytes(), before);
    EXPECT_TRUE(fs::is_directory(fixture.file("temp.cfg")));
    fs::remove(fixture.file("temp.cfg"));

    // A configuration folder below a regular file cannot hold temp.cfg either.
    auto below = std::make_unique<Manager>();
    // The configuration file itself serves as the folder, so no path below it can exist.
    below->configFolder = fixture.file() + "\\";
    saveSettings(*below);
    EXPECT_EQ(fixture.bytes(), before);
}

TEST(SaveSettings, ARewriteThatStopsHalfWayLeavesTheConfigurationWhole) {
    ConfigFixture fixture;
    fixture.load({"# keep me", "stunts = C:\\old"});
    const std::string before = fixture.bytes();
    fixture.manager->settings.gameFolder = "C:\\new";
    failWriteNumber(2);  // the second line written stops half-way, as on a full disk
    saveSettings(*fixture.manager);
    failWriteNumber(0);
    EXPECT_EQ(fixture.bytes(), before);
    EXPECT_FALSE(fs::exists(fixture.file("temp.cfg")));
    // The same Manager saves again with success: the failed attempt left nothing behind that
    // blocks a later one, and the new folder is still in memory.
    saveSettings(*fixture.manager);
    EXPECT_EQ(fixture.lines()[1], "stunts=C:\\new");
}

TEST(SaveSettings, StaleTempFileIsReplaced) {
    ConfigFixture fixture;
    ASSERT_TRUE(writeTextLines(fixture.file("temp.cfg"), {"garbage=1", "more"}));
    fixture.load({"stunts=C:\\s"});
    saveSettings(*fixture.manager);
    EXPECT_EQ(fixture.lines()[0], "stunts=C:\\s");
    // The four lines are stunts, defaultcar, lastupdate and autoupdate. Any rest of the old
    // temp.cfg would raise the number.
    EXPECT_EQ(fixture.lines().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(fixture.file("temp.cfg")));
}

TEST(LoadSettings, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    ConfigFixture fixture;
    // The letter after the last hex escape must not be a hex digit, or the compiler would take it
    // into the escape; "s" is none. The temporary stream closes at the end of the statement, so
    // the bytes are in the file before the load.
    std::ofstream(fixture.file(), std::ios::binary) << "\xEF\xBB\xBFstunts=C:\\GAME\r\ndefaultcar=lm02\r\n";
    loadSettings(*fixture.manager);
    EXPECT_EQ(fixture.manager->settings.gameFolder, "C:\\GAME");
    EXPECT_EQ(fixture.manager->settings.defaultCar, "lm02");
    saveSettings(*fixture.manager);
    const Lines lines = fixture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "stunts=C:\\GAME");
    // If the mark were taken as part of the key, the first line would count as foreign and a
    // second stunts line would be appended. The search looks anywhere in a line, so it would find
    // both.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("stunts=") != std::string::npos; }),
              1);
}
