// Repository list files: both forms, the keys and their defaults, hostile
// file names, lists beyond 300 cars, and when opening a pane fetches the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "car_operations_fixture.h"
#include "manager/load_pane.h"
#include "manager/repository_fetch.h"
#include "manager/repository_list.h"
#include "tools/local_http_server.h"

namespace {

// The stream is binary, so each line ends in exactly the bytes of `end`. The last line gets an end
// too; a list without one has to be written by hand.
void writeLines(const fs::path& path, const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << end;
}

std::vector<std::string> fileNames(const CarEntry& car) {
    return std::vector<std::string>(car.files.begin() + 1, car.files.begin() + 1 + car.fileCount);
}

// Members are built in the order they stand: temp before the folders made in it, and remote before
// the server constructed from it. Moving server up would hand it a path not yet built.
struct ListFixture : ::testing::Test {
    TempFolder temp;
    std::unique_ptr<Manager> owner = std::make_unique<Manager>();
    Manager& m = *owner;
    fs::path config = temp.folder("config");
    fs::path remote = temp.folder("remote");
    fs::path file = temp.root() / "list.cri";
    LocalHttpServer server{remote};

    void SetUp() override {
        ASSERT_TRUE(server.ready());
        resetInput();
        m.configFolder = config.string() + "/";
    }
    void TearDown() override { resetInput(); }

    const CarList& list(int pane = 0) const { return m.carLists[pane]; }
    // Loads pane 0. Opening the file for writing empties it first, so a test may call this
    // repeatedly and each call sees only its own lines.
    void read(const std::vector<std::string>& lines, int r = 1) {
        writeLines(file, lines);
        readRepositoryList(m, 0, file.string(), r);
    }
    // Repository 1, published at remote/list.cri (when text is given).
    void publish(const std::string& name, const std::string* text) {
        m.settings.repositoryCount = 1;
        m.settings.repositories[1] = Repository{server.url("list.cri"), name};
        // Done in each call, so a null text leaves nothing at that URL, whatever an earlier call
        // published. Removing an absent file is no error.
        fs::remove(remote / "list.cri");
        if (text) std::ofstream(remote / "list.cri", std::ios::binary) << *text;
    }
};

}  // namespace

// Keys match in either letter case, and blanks around key and value are dropped. `FILES[]` and
// `files[]` add to one list, in the order met.
TEST_F(ListFixture, ReadsASectionWithItsKeys) {
    read({"[abcd]", "name = Fast One", "FILES[]=carabcd.res", "files[]=stabcd.3sh", "Author=  Finn Ardle ",
          "zip=http://example.org/cars/abcd.zip"},
         3);
    ASSERT_EQ(list().count, 1);
    const CarEntry& car = list().cars[1];
    EXPECT_EQ(car.id, "abcd");
    EXPECT_EQ(car.name, "Fast One");
    EXPECT_EQ(car.author, "Finn Ardle");
    EXPECT_EQ(car.zipUrl, "http://example.org/cars/abcd.zip");
    EXPECT_EQ(fileNames(car), (std::vector<std::string>{"carabcd.res", "stabcd.3sh"}));
    // A listed car holds its repository's number negated, here 3 as -3, which keeps it apart from
    // 0 for the game folder and from the positive garage numbers.
    EXPECT_EQ(car.location, -3);
    EXPECT_EQ(car.ccfFile, "");
    EXPECT_EQ(car.resFile, "");
    EXPECT_EQ(car.shapeFile, "");
    EXPECT_EQ(car.selected, 0);
}

// `  [ABCDEF]  ` is trimmed, lowered and cut to four characters, giving "abcd". Keys above the
// first header have no car to go to and are dropped. A line without "=", an unknown key or an
// empty key is passed over without ending the section.
TEST_F(ListFixture, DefaultsHeadersAndIgnoredLines) {
    read({"name=before any header", "files[]=early.res", "  [ABCDEF]  ", "a line without equals", "colour=red",
          "name=First", "name=Second", "zip=", "[12]", "=value without key", "[Wxyz]", "Name=Kept = too"});
    ASSERT_EQ(list().count, 3);
    const CarEntry& first = list().cars[1];
    EXPECT_EQ(first.id, "abcd");
    EXPECT_EQ(first.name, "Second");  // a key met again replaces the earlier value
    EXPECT_EQ(first.fileCount, 0);
    EXPECT_EQ(first.author, "");
    EXPECT_EQ(first.zipUrl, "");
    // Sections without keys are "Untitled".
    EXPECT_EQ(list().cars[2].id, "12");
    EXPECT_EQ(list().cars[2].name, "Untitled");
    EXPECT_EQ(list().cars[3].id, "wxyz");
    EXPECT_EQ(list().cars[3].name, "Kept = too");  // split at the first "="
}

// The id becomes part of icon and file names, so only letters and digits make a car.
TEST_F(ListFixture, SectionIdsOtherThanLettersAndDigitsGiveNoCar) {
    // The literal with \xE9 is split because a hex escape takes in every hex digit that follows:
    // unsplit, the `c` would become part of it.
    for (const char* header : {"[..\\a]", "[../x]", "[a:b]", "[x y]", "[ab.c]", "[]",
                               "[ab\xE9"
                               "c]",
                               "[-abc]"}) {
        // The refused section stands between two good ones. A reader that merely skipped its
        // header would go on writing to the car before it, and `keep` would end up named
        // "Hostile", with a zip URL and a file.
        read({"[keep]", "name=Kept", header, "name=Hostile", "zip=http://example.org/evil.zip", "files[]=evil.res",
              "[next]", "name=Next"});
        ASSERT_EQ(list().count, 2) << header;
        EXPECT_EQ(list().cars[1].id, "keep") << header;
        // The rejected section's keys land on no car.
        EXPECT_EQ(list().cars[1].name, "Kept") << header;
        EXPECT_EQ(list().cars[1].zipUrl, "") << header;
        EXPECT_EQ(list().cars[1].fileCount, 0) << header;
        EXPECT_EQ(list().cars[2].id, "next") << header;
    }
    // Only the id as cut to 4 characters counts.
    read({"[AB12:xyz]", "name=Cut"});
    // The cut comes before the check: `AB12:xyz` becomes `AB12`, and the colon in fifth place no
    // longer matters.
    ASSERT_EQ(list().count, 1);
    EXPECT_EQ(list().cars[1].id, "ab12");
}

TEST_F(ListFixture, FilesBeyondEightAreIgnored) {
    std::vector<std::string> lines = {"[abcd]"};
    for (int i = 1; i <= 10; ++i) lines.push_back("files[]=file" + std::to_string(i));
    read(lines);
    ASSERT_EQ(list().cars[1].fileCount, maxFilesPerCar);
    EXPECT_EQ(list().cars[1].files[8], "file8");
}

TEST_F(ListFixture, FileNamesThatLeaveTheCarsFolderAreRefused) {
    std::vector<std::string> lines = {"[abcd]"};
    for (const char* name : {"..", ".", "../../etc/passwd", "sub/file", "..\\up.res", "c:autoexec.bat", "/abs",
                             "carabcd.res", "a..b.res", ".hidden"})
        lines.push_back(std::string("files[]=") + name);
    read(lines);
    // A refused name uses up no slot, so the three kept ones are files 1 to 3. A separator or
    // colon refuses a name wherever it stands; dots do so only when `.` or `..` is the whole name.
    EXPECT_EQ(fileNames(list().cars[1]), (std::vector<std::string>{"carabcd.res", "a..b.res", ".hidden"}));
    for (const auto& [name, plain] : {std::pair{"", false},
                                      {".", false},
                                      {"..", false},
                                      {"a\\b", false},
                                      {"a/b", false},
                                      {"a:b", false},
                                      {"...", true},
                                      {"car.res", true}})
        EXPECT_EQ(isPlainFileName(name), plain) << name;
}

TEST_F(ListFixture, LinesEndingInLfOnlyAndALastLineWithoutEnd) {
    std::ofstream(file, std::ios::binary) << "[abcd]\nname=One\n[efgh]\r\nname=Two";
    readRepositoryList(m, 1, file.string(), 2);
    ASSERT_EQ(list(1).count, 2);
    EXPECT_EQ(list(1).cars[1].name, "One");
    EXPECT_EQ(list(1).cars[2].name, "Two");
    EXPECT_EQ(list(1).cars[2].location, -2);
}

TEST_F(ListFixture, ListsBeyond300CarsKeepTheFirst300) {
    std::vector<std::string> lines;
    // The ids run from 1001 to 1302. With four digits each, the cut to four characters leaves them
    // distinct.
    for (int i = 1; i <= 302; ++i) {
        lines.push_back("[" + std::to_string(1000 + i) + "]");
        lines.push_back("name=Car " + std::to_string(i));
    }
    read(lines);
    ASSERT_EQ(list().count, maxCarsPerList);
    EXPECT_EQ(list().cars[300].id, "1300");
    // The keys of the cars left out do not land on the last one kept.
    EXPECT_EQ(list().cars[300].name, "Car 300");
    EXPECT_EQ(m.messageLine, "Only the first 300 of 302 cars are listed");
}

TEST_F(ListFixture, AMissingFileGivesAnEmptyList) {
    // Puts one car in the list first, so that a count of 0 afterwards shows the old content was
    // cleared.
    read({"[abcd]"});
    readRepositoryList(m, 0, (temp.root() / "none.cri").string(), 1);
    EXPECT_EQ(list().count, 0);
}

// A first line that, once trimmed, begins with `[` and ends with a separate `]` makes the
// sectioned form, even with nothing between. The other first lines, and an empty file, give the id
// form, with that line in lower case as idText. Later lines have no say: `[abcd]` below a blank
// line makes no sections.
TEST_F(ListFixture, TheFirstLineTellsTheForm) {
    struct Case {
        std::string text;
        RepositoryListForm form;
        std::string idText;
    };
    const std::vector<Case> cases = {
        {"[abcd]\r\nname=x\r\n", RepositoryListForm::sectioned, ""},
        {"   [ABCD]   \r\n", RepositoryListForm::sectioned, ""},
        {"[]\r\n", RepositoryListForm::sectioned, ""},
        {"ABCD, efgh\r\n[ijkl]\r\nname=ignored\r\n", RepositoryListForm::idList, "abcd, efgh"},
        {"\r\n[abcd]\r\n", RepositoryListForm::idList, ""},
        {"", RepositoryListForm::idList, ""},
        {"; a comment\r\n", RepositoryListForm::idList, "; a comment"},
        {"name=Fast\r\n[abcd]\r\n", RepositoryListForm::idList, "name=fast"},
        {"[abcd\r\n", RepositoryListForm::idList, "[abcd"},
        {"[\r\n", RepositoryListForm::idList, "["},
    };
    // With "never" and a cached file present nothing is fetched, so the text written in the loop
    // is what gets opened.
    m.settings.autoUpdate = "never";
    m.settings.repositoryCount = 1;
    m.settings.repositories[1] = Repository{"file:///nowhere", "Repo"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(config / "repo.cri", std::ios::binary) << c.text;
        const auto opened = openRepositoryList(m, 1);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->path, m.configFolder + "repo.cri");
        EXPECT_EQ(opened->form, c.form);
        EXPECT_EQ(opened->idText, c.idText);
    }
}

// "always" tries a download each time and falls back on the cached copy; "never" uses the cached
// copy alone. The other values, among them "", "other" and "Never" with a capital, download only
// when no copy is cached.
TEST_F(ListFixture, OpeningFetchesByTheUpdateMode) {
    const std::string remoteText = "[newc]\r\nname=Remote\r\n";
    struct Case {
        std::string mode;
        bool cached;
        bool published;
        // Means a download that succeeds: it is false for "yes" with nothing cached and nothing
        // published, where no list can be had.
        bool fetches;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"always", true, true, true, true},     {"always", true, false, false, true},
        {"always", false, false, false, false}, {"yes", true, true, false, true},
        {"yes", false, true, true, true},       {"yes", false, false, false, false},
        {"", false, true, true, true},          {"other", false, true, true, true},
        {"", true, true, false, true},          {"never", false, true, false, false},
        {"never", true, true, false, true},     {"Never", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + (c.cached ? " cached" : "") + (c.published ? " published" : ""));
        publish("Repo", c.published ? &remoteText : nullptr);
        // An earlier case may have downloaded this file, and its presence decides whether to
        // fetch, so it must go first.
        fs::remove(config / "repo.cri");
        if (c.cached) std::ofstream(config / "repo.cri", std::ios::binary) << "[oldc]\r\n";
        m.settings.autoUpdate = c.mode;
        // Replaces the message of the case before, whose "Download successful" could otherwise
        // satisfy the check below.
        m.messageLine = "before";
        const auto opened = openRepositoryList(m, 1);
        EXPECT_EQ(opened.has_value(), c.opens);
        if (c.opens) {
            // For "always" with nothing published, this shows that a failed download leaves the
            // cached copy untouched.
            EXPECT_EQ(readWhole(config / "repo.cri"), c.fetches ? remoteText : std::string("[oldc]\r\n"));
        }
        if (c.fetches) {
            EXPECT_EQ(m.messageLine, "Download successful");
        }
    }
}

TEST_F(ListFixture, RepositoryPanesShowBothForms) {
    World w;
    Manager& wm = *w.manager;
    wm.configFolder = config.string() + "/";
    wm.settings.autoUpdate = "never";
    writeCar(w.garage, "abcd", "Local Alpha");
    writeCar(w.game, "efgh", "Local Echo");
    wm.settings.repositoryCount = 2;
    wm.settings.repositories[1] = Repository{"file:///nowhere/a.cri", "Sections"};
    wm.settings.repositories[2] = Repository{"file:///nowhere/b.cri", "Ids"};
    writeLines(config / "sections.cri", {"[zzzz]", "name=Zed", "[yyyy]", "name=Why", "author=Ann"});
    writeLines(config / "ids.cri", {"ABCD , efgh,qqqq", "[ignored]"});

    // Selects a local car in slot 1 first, a mark that the repository load must not leave behind.
    loadPane(wm, 0, gameFolderKind, 0);
    wm.carLists[0].cars[1].selected = 0xFF;
    loadPane(wm, 0, repositoryKind, 1);
    EXPECT_EQ(wm.panes[0].title, "Sections");
    EXPECT_EQ(wm.panes[0].kind, repositoryKind);
    EXPECT_EQ(wm.panes[0].index, 1);
    EXPECT_EQ(wm.panes[0].topRow, 1);
    ASSERT_EQ(wm.carLists[0].count, 2);
    // Sorted by name, selections cleared, the list's author kept.
    EXPECT_EQ(wm.carLists[0].cars[1].name, "Why");
    EXPECT_EQ(wm.carLists[0].cars[1].author, "Ann");
    EXPECT_EQ(wm.carLists[0].cars[1].location, -1);
    EXPECT_EQ(wm.carLists[0].cars[1].selected, 0);
    EXPECT_EQ(wm.carLists[0].cars[2].name, "Zed");

    // The id form looks the cars up in the local folders; the pane stays a repository.
    loadPane(wm, 1, -1, 2);
    EXPECT_EQ(wm.panes[1].title, "Ids");
    EXPECT_EQ(wm.panes[1].kind, repositoryKind);
    EXPECT_EQ(wm.panes[1].index, 2);
    ASSERT_EQ(wm.carLists[1].count, 3);
    // abcd lies in garage 1, efgh in the game folder (0) and qqqq nowhere. carIndex finds the
    // slots, so the check does not hang on the sorted order.
    EXPECT_EQ(wm.carLists[1].cars[carIndex(wm, 1, "abcd")].location, 1);
    EXPECT_EQ(wm.carLists[1].cars[carIndex(wm, 1, "efgh")].location, 0);
    EXPECT_EQ(wm.carLists[1].cars[carIndex(wm, 1, "qqqq")].location, notFoundLocation);
}

TEST_F(ListFixture, WithoutAListFileThePaneStaysAsItWas) {
    World w;
    Manager& wm = *w.manager;
    wm.configFolder = config.string() + "/";
    writeCar(w.game, "efgh", "Local Echo");
    wm.settings.repositoryCount = 1;
    wm.settings.repositories[1] = Repository{server.url("missing.cri"), "Gone"};
    for (const char* mode : {"never", "yes", "always"}) {
        SCOPED_TRACE(mode);
        wm.settings.autoUpdate = mode;
        loadPane(wm, 0, gameFolderKind, 0);
        loadPane(wm, 0, repositoryKind, 1);
        EXPECT_EQ(wm.panes[0].title, "Stunts");
        EXPECT_EQ(wm.panes[0].kind, gameFolderKind);
        EXPECT_EQ(wm.carLists[0].count, 1);
        // "never" attempts no download and so leaves no message. The loop does not reset
        // messageLine, so "never" has to stay the first mode: after "yes" or "always" the text
        // "Download failed" could still be there.
        EXPECT_EQ(wm.messageLine, std::string(mode) == "never" ? "" : "Download failed");
    }
}
