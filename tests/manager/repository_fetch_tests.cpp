// Fetching repository lists with real curl against a server on 127.0.0.1:
// cache names, the quoting of every value, tempcri, the single, all and
// start-up modes, and curl's protocol, time and size limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "car_operations_fixture.h"
#include "manager/main_loop.h"
#include "manager/repository_fetch.h"
#include "manager/settings.h"
#include "tools/current_folder.h"
#include "tools/local_http_server.h"
#include "tools/sample_cars.h"
#include "tools/scoped_variable.h"

namespace {

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A manager whose configuration folder is a fresh folder (it may hold
// blanks, ampersands and bars) and a folder of published lists.
struct FetchFixture : ::testing::Test {
    TempFolder temp;
    std::unique_ptr<Manager> owner = std::make_unique<Manager>();
    Manager& m = *owner;
    fs::path config = temp.folder("config");
    fs::path remote = temp.folder("remote");
    LocalHttpServer server{temp.root()};

    void SetUp() override {
        ASSERT_TRUE(server.ready());
        resetInput();
        m.configFolder = config.string() + "/";
    }
    void TearDown() override { resetInput(); }

    // The URL under which the server offers a file of the temporary folder.
    std::string served(const fs::path& path) const {
        return server.url(fs::relative(path, temp.root()).generic_string());
    }
    int addRepository(const std::string& name, const std::string& url) {
        const int n = ++m.settings.repositoryCount;
        m.settings.repositories[n] = Repository{url, name};
        return n;
    }
    // A published list and a repository pointing at it.
    int publish(const std::string& name, const std::string& file, const std::string& text) {
        writeText(remote / file, text);
        return addRepository(name, served(remote / file));
    }
    fs::path cache(const std::string& cacheName) const { return config / (cacheName + ".cri"); }
};

}  // namespace

TEST(RepositoryCacheName, KeepsTheFirstEightLettersAndDigits) {
    for (const auto& [name, expected] : {std::pair{"Stunts Cars #1", "stuntsca"},
                                         {"My-Repo 2", "myrepo2"},
                                         {"ABCDEFGHIJ", "abcdefgh"},
                                         {"a b c d e f g h i", "abcdefgh"},
                                         {"1234567890", "12345678"},
                                         {"\xC4\xE9z-9", "z9"},
                                         {"#!? -", ""},
                                         {"", ""}}) {
        EXPECT_EQ(repositoryCacheName(name), expected) << name;
    }
}

TEST_F(FetchFixture, CacheNamesOfTheTable) {
    addRepository("Stunts Cars #1", "x");
    addRepository("#!?", "y");
    EXPECT_EQ(repositoryCacheName(m, 1), "stuntsca");
    EXPECT_EQ(repositoryListPath(m, 1), m.configFolder + "stuntsca.cri");
    // A name without letters or digits caches as ".cri".
    EXPECT_EQ(repositoryListPath(m, 2), m.configFolder + ".cri");
    EXPECT_EQ(repositoryCacheName(m, 0), "");
    EXPECT_EQ(repositoryCacheName(m, maxRepositories + 1), "");
}

// A name already taken by an earlier repository's cache file gets the
// repository's number in place of its last characters (after a shorter one).
TEST_F(FetchFixture, ALaterRepositoryNeverTakesAnEarlierOnesCacheName) {
    using Names = std::vector<std::string>;
    const std::vector<std::pair<Names, Names>> cases = {
        {{"Stunts Cars 1", "Stunts Cars 2"}, {"stuntsca", "stuntsc2"}},
        {{"Mine", "mine", "Other", "MINE"}, {"mine", "mine2", "other", "mine4"}},
        {Names(10, "Stunts Cars"),
         {"stuntsca", "stuntsc2", "stuntsc3", "stuntsc4", "stuntsc5", "stuntsc6", "stuntsc7", "stuntsc8", "stuntsc9",
          "stunts10"}},
        // The numbered name is itself an earlier repository's name: one
        // character more gives way.
        {{"Stuntsc3", "Stunts Cars", "Stunts Cars"}, {"stuntsc3", "stuntsca", "stunts3"}},
        // A later name equal to an earlier numbered one is numbered in turn.
        {{"x", "x", "x2"}, {"x", "x2", "x23"}},
        {{"#", "!?"}, {"", "2"}},
    };
    for (const auto& [names, expected] : cases) {
        m.settings.repositoryCount = 0;
        for (const std::string& name : names) addRepository(name, "http://127.0.0.1/" + name);
        Names got;
        for (int r = 1; r <= m.settings.repositoryCount; ++r) got.push_back(repositoryCacheName(m, r));
        EXPECT_EQ(got, expected) << names.front();
        EXPECT_EQ(repositoryListPath(m, m.settings.repositoryCount), m.configFolder + expected.back() + ".cri");
    }
}

TEST_F(FetchFixture, FetchUrlCopiesOneUrlIntoOneFile) {
    writeText(remote / "list.cri", "[abcd]\r\nname=A\r\n");
    fetchUrl(served(remote / "list.cri"), (config / "out").string());
    EXPECT_EQ(readWhole(config / "out"), "[abcd]\r\nname=A\r\n");
}

// A query and percent escapes in the URL, and an output folder named with
// cmd.exe's own characters: each reaches curl as it is.
TEST_F(FetchFixture, UrlsWithQueriesAndEscapesReachCurlUnchanged) {
    const fs::path awkward = temp.folder("tom & jerry 100% ^x! (1)");
    writeText(remote / "my list.cri", "abcd,efgh");
    const std::string url = served(remote / "my list.cri");
    ASSERT_NE(url.find("my%20list.cri"), std::string::npos);
    for (const std::string query : {"", "?a=1&b=2", "?q=%41%25&x=^!&y=%PATH%"}) {
        fs::remove(awkward / "got.cri");
        EXPECT_EQ(fetchUrl(url + query, (awkward / "got.cri").string()), "") << query;
        EXPECT_EQ(readWhole(awkward / "got.cri"), "abcd,efgh") << query;
    }
    // And through a refresh into a configuration folder of the same kind.
    m.configFolder = awkward.string() + "/";
    const int r = addRepository("Query", url + "?a=1&b=2");
    refreshRepositoryLists(m, r);
    EXPECT_EQ(m.messageLine, "Download successful");
    EXPECT_EQ(readWhole(awkward / "query.cri"), "abcd,efgh");
}

#ifndef _WIN32  // POSIX backend only: quotes and bars inside file names, which Windows does not allow
TEST_F(FetchFixture, AwkwardUrlAndOutputPathEachReachCurlAsOneArgument) {
    // Blanks, ampersands, bars, quotes and $ in the output folder; ampersands
    // and bars in the URL (curl itself refuses a URL with a blank).
    const fs::path awkward = temp.folder("out dir & 'q' | $(x) \"d\"");
    const fs::path source = temp.folder("src&a|b;c");
    writeText(source / "l&i|st.cri", "abcd,efgh");
    fetchUrl(served(source / "l&i|st.cri"), (awkward / "got it.cri").string());
    EXPECT_EQ(readWhole(awkward / "got it.cri"), "abcd,efgh");
    // A backslash in a configured path is the system's separator.
    fetchUrl(served(source / "l&i|st.cri"), config.string() + "\\back.cri");
    EXPECT_EQ(readWhole(config / "back.cri"), "abcd,efgh");
}
#endif

TEST_F(FetchFixture, HostileUrlsNeverRunASecondCommandOrWriteElsewhere) {
    const fs::path marker = temp.root() / "marker";
    writeText(remote / "list.cri", "abcd");
    const std::string out = (config / "out").string();
    for (const std::string& url : {
             "-o" + marker.string() + " " + served(remote / "list.cri"),
             "--output=" + marker.string(),
             served(remote / "list.cri") + "' -o '" + marker.string(),
             served(remote / "list.cri") + "\" -o \"" + marker.string(),
             "$(touch " + marker.string() + ")",
             "`touch " + marker.string() + "`",
             "x; touch " + marker.string(),
             "x && touch " + marker.string(),
             "x | touch " + marker.string(),
             "x\ntouch " + marker.string(),
         }) {
        fetchUrl(url, out);
        EXPECT_FALSE(fs::exists(marker)) << url;
        EXPECT_FALSE(fs::exists(out)) << url;
    }
    // An output path that begins with "-" goes behind "./": no option.
    fetchUrl(served(remote / "list.cri"), "-o" + marker.string());
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(FetchFixture, SingleModeSuccessReplacesTheCachedList) {
    const int r = publish("Stunts Cars #1", "list.cri", "[abcd]\r\nname=New\r\n");
    writeText(cache("stuntsca"), "old list");
    const int presents = headlessPresentCount();
    refreshRepositoryLists(m, r);
    EXPECT_EQ(m.messageLine, "Download successful");
    EXPECT_EQ(readWhole(cache("stuntsca")), "[abcd]\r\nname=New\r\n");
    EXPECT_FALSE(fs::exists(config / "tempcri"));
    // "Retrieving list for ..." first, the result last.
    EXPECT_EQ(headlessPresentCount() - presents, 2);
}

TEST_F(FetchFixture, SingleModeFailuresKeepTheCachedList) {
    struct Case {
        const char* what;
        bool publishEmpty;
        bool staleTemp;
        bool tempAfter;  // an empty download stays as tempcri until the next fetch
    };
    for (const Case& c : {Case{"unreachable", false, false, false}, Case{"empty answer", true, false, true},
                          Case{"unreachable, stale tempcri", false, true, false},
                          Case{"empty answer, stale tempcri", true, true, true}}) {
        SCOPED_TRACE(c.what);
        m.settings.repositoryCount = 0;
        fs::remove(remote / "list.cri");
        if (c.publishEmpty) writeText(remote / "list.cri", "");
        const int r = addRepository("Repo", served(remote / "list.cri"));
        writeText(cache("repo"), "cached");
        fs::remove(config / "tempcri");
        if (c.staleTemp) writeText(config / "tempcri", "[left]\r\nname=From an earlier fetch\r\n");
        refreshRepositoryLists(m, r);
        EXPECT_EQ(m.messageLine, "Download failed");
        EXPECT_EQ(readWhole(cache("repo")), "cached");
        EXPECT_EQ(fs::exists(config / "tempcri"), c.tempAfter);
        if (c.tempAfter) {
            EXPECT_EQ(fs::file_size(config / "tempcri"), 0u);
        }
    }
}

// A list left by an earlier fetch that cannot be deleted must not pass for
// this fetch's when the server cannot answer.
TEST_F(FetchFixture, AStaleListThatCannotBeDeletedFailsTheFetch) {
    const int r = addRepository("Repo", served(remote / "missing.cri"));
    writeText(cache("repo"), "cached");
    writeText(config / "tempcri", "[left]\r\nname=From an earlier fetch\r\n");
    failDeletionBelow(config.string());
    refreshRepositoryLists(m, r);
    failDeletionBelow("");
    EXPECT_EQ(m.messageLine, "Download failed");
    EXPECT_EQ(readWhole(cache("repo")), "cached");
}

TEST_F(FetchFixture, AnyNonEmptyAnswerIsASuccessAndAMissingCacheIsMade) {
    const int r = publish("Web", "page.html", "<html>not a list</html>");
    refreshRepositoryLists(m, r);
    EXPECT_EQ(m.messageLine, "Download successful");
    EXPECT_EQ(readWhole(cache("web")), "<html>not a list</html>");
}

TEST_F(FetchFixture, AllModeGoesOnAfterAFailureAndEndsWithAnEmptyMessage) {
    publish("First", "one.cri", "[aaaa]");
    addRepository("Second", served(remote / "missing.cri"));
    publish("Third", "three.cri", "[cccc]");
    writeText(cache("second"), "kept");
    const double start = clockSeconds();
    const int presents = headlessPresentCount();
    refreshRepositoryLists(m, 0);
    const double elapsed = clockSeconds() - start;
    EXPECT_EQ(m.messageLine, "");
    EXPECT_EQ(readWhole(cache("first")), "[aaaa]");
    EXPECT_EQ(readWhole(cache("second")), "kept");
    EXPECT_EQ(readWhole(cache("third")), "[cccc]");
    // One half-second pause, for the one failure.
    EXPECT_GE(elapsed, 0.5);
    EXPECT_LT(elapsed, 1.0);
    // Three "Retrieving" messages, "Download failed", and the empty message last.
    EXPECT_EQ(headlessPresentCount() - presents, 5);
}

TEST_F(FetchFixture, AllModeWithoutFailuresDoesNotPause) {
    publish("First", "one.cri", "[aaaa]");
    publish("Second", "two.cri", "[bbbb]");
    const double start = clockSeconds();
    refreshRepositoryLists(m, 0);
    EXPECT_LT(clockSeconds() - start, 0.5);
    EXPECT_EQ(m.messageLine, "");
    EXPECT_TRUE(fs::exists(cache("first")));
    EXPECT_TRUE(fs::exists(cache("second")));
}

TEST_F(FetchFixture, AHostileConfiguredUrlCountsAsAFailedFetch) {
    const fs::path marker = temp.root() / "marker";
    const int r = addRepository("Evil", "-o" + marker.string());
    addRepository("Evil too", "'; touch " + marker.string() + "; '");
    writeText(cache("evil"), "cached");
    refreshRepositoryLists(m, r);
    // The URL cannot be passed: the message names it.
    EXPECT_EQ(m.messageLine, "Download failed. Cannot pass -o" + marker.string() + " to curl");
    refreshRepositoryLists(m, 2);
    EXPECT_EQ(m.messageLine, "Download failed");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(readWhole(cache("evil")), "cached");
}

TEST_F(FetchFixture, StartUpUpdateFollowsTheMode) {
    struct Case {
        const char* mode;
        bool updatedToday;
        bool fetches;
    };
    for (const Case& c : {Case{"always", true, true}, Case{"always", false, true}, Case{"yes", false, true},
                          Case{"yes", true, false}, Case{"never", false, false}, Case{"", false, false},
                          Case{"Yes", false, false}, Case{"sometimes", false, false}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.updatedToday ? ", updated today" : ""));
        m.settings.repositoryCount = 0;
        publish("Repo", "list.cri", "[abcd]");
        fs::remove(cache("repo"));
        m.settings.autoUpdate = c.mode;
        m.settings.lastUpdate = c.updatedToday ? todayIso() : "2001-01-01";
        m.messageLine = "welcome";
        updateListsAtStart(m);
        EXPECT_EQ(fs::exists(cache("repo")), c.fetches);
        EXPECT_EQ(m.messageLine, c.fetches ? "" : "welcome");
    }
}

TEST(StartUpUpdate, StartingTheProgramFetchesEveryListWhenTheModeSaysSo) {
    for (const auto& [mode, lastUpdate, fetches] : {std::tuple{"always", "today", true},
                                                    {"yes", "2001-01-01", true},
                                                    {"yes", "today", false},
                                                    {"never", "2001-01-01", false}}) {
        SCOPED_TRACE(std::string(mode) + " " + lastUpdate);
        headlessReset();
        TempFolder temp;
        // The sample game folder is the data and configuration folder while
        // the program starts in it; the current folder is restored.
        const fs::path root = temp.root() / "demo";
        ASSERT_TRUE(writeSampleGameFolder(root.string()));
        ASSERT_TRUE(writeTextLines((root / "defmat.txt").string(), {"0"}));
        writeText(temp.root() / "one.cri", "[abcd]");
        writeText(temp.root() / "two.cri", "abcd,efgh");
        const LocalHttpServer server(temp.root());
        std::string config = readWhole(root / "wrenbay.cfg");
        const std::size_t at = config.find("autoupdate=never");
        ASSERT_NE(at, std::string::npos);
        config.replace(at, 16, std::string("autoupdate=") + mode);
        config += "lastupdate=" + (std::string(lastUpdate) == "today" ? todayIso() : std::string(lastUpdate)) +
                  "\r\nrepo=One|" + server.url("one.cri") + "\r\nrepo=Two|" + server.url("two.cri") + "\r\n";
        writeText(root / "wrenbay.cfg", config);

        auto manager = std::make_unique<Manager>();
        const bool started = [&] {
            const CurrentFolder here(root);
            return startManager(*manager);
        }();
        ASSERT_TRUE(started);
        EXPECT_EQ(fs::exists(root / "one.cri"), fetches);
        EXPECT_EQ(fs::exists(root / "two.cri"), fetches);
        // The fetches' messages replace the welcome text, and end empty.
        EXPECT_EQ(manager->messageLine.empty(), fetches) << manager->messageLine;
    }
    headlessReset();
}

TEST_F(FetchFixture, AnHttpErrorAnswerIsAFailedFetchAndKeepsTheCachedList) {
    // The server answers "404 Not Found" with a page.
    const int r = addRepository("Web", served(remote / "cars" / "list.cri"));
    writeText(cache("web"), "cached");
    refreshRepositoryLists(m, r);
    EXPECT_EQ(m.messageLine, "Download failed");
    EXPECT_EQ(readWhole(cache("web")), "cached");
}

TEST_F(FetchFixture, AListServedOverHttpReplacesTheCachedList) {
    fs::create_directories(remote / "cars");
    const int r = publish("Web", "cars/list.cri", "[abcd]\r\nname=Served car\r\n");
    writeText(cache("web"), "cached");
    refreshRepositoryLists(m, r);
    EXPECT_EQ(m.messageLine, "Download successful");
    EXPECT_EQ(readWhole(cache("web")), "[abcd]\r\nname=Served car\r\n");
}

TEST_F(FetchFixture, RepositoriesWhoseNamesGiveOneCacheNameKeepTheirOwnLists) {
    publish("Stunts Cars 1", "one.cri", "[abcd]\r\nname=From one\r\n");
    publish("Stunts Cars 2", "two.cri", "[efgh]\r\nname=From two\r\n");
    refreshRepositoryLists(m, 0);
    EXPECT_EQ(readWhole(cache("stuntsca")), "[abcd]\r\nname=From one\r\n");
    EXPECT_EQ(readWhole(cache("stuntsc2")), "[efgh]\r\nname=From two\r\n");

    m.settings.autoUpdate = "never";
    loadPane(m, 0, repositoryKind, 1);
    loadPane(m, 1, repositoryKind, 2);
    ASSERT_EQ(m.carLists[0].count, 1);
    ASSERT_EQ(m.carLists[1].count, 1);
    EXPECT_EQ(m.carLists[0].cars[1].name, "From one");
    EXPECT_EQ(m.carLists[1].cars[1].name, "From two");
}

// A list's zip= or a configured URL that names a local file (file:///dev/zero
// would fill the disk) or another protocol is never fetched.
TEST_F(FetchFixture, OnlyHttpAndHttpsAreFetched) {
    writeText(remote / "list.cri", "[abcd]");
    const std::string local = fileUrl(remote / "list.cri");
    for (const std::string& url :
         std::vector<std::string>{local, "FILE" + local.substr(4), "ftp://127.0.0.1:1/list.cri",
                                  "dict://127.0.0.1:1/list.cri"}) {
        SCOPED_TRACE(url);
        fetchUrl(url, (config / "out").string());
        EXPECT_FALSE(fs::exists(config / "out"));
    }
    fetchUrl(served(remote / "list.cri"), (config / "out").string());
    EXPECT_EQ(readWhole(config / "out"), "[abcd]");
}

TEST_F(FetchFixture, AnAnswerBeyondTheSizeLimitIsAFailedFetch) {
    for (const auto& [size, fits] : {std::pair{fetchMaxBytes, true}, {fetchMaxBytes + 1, false}}) {
        SCOPED_TRACE(size);
        m.settings.repositoryCount = 0;
        const int r = publish("Big", "big.cri", std::string(static_cast<std::size_t>(size), 'x'));
        writeText(cache("big"), "cached");
        refreshRepositoryLists(m, r);
        EXPECT_EQ(m.messageLine, fits ? "Download successful" : "Download failed");
        EXPECT_EQ(fs::file_size(cache("big")), fits ? static_cast<std::uintmax_t>(size) : 6u);
    }
}

// The time-outs cannot be waited for in a test: a curl that goes first on PATH
// records what it is given and hands it to the real one.
TEST_F(FetchFixture, CurlIsGivenItsTimeOutsAndSizeLimit) {
    const fs::path shim = temp.folder("shim");
    const fs::path arguments = temp.root() / "arguments";
    const std::string path = environmentVariable("PATH");
    writeText(remote / "list.cri", "[abcd]");
    {
#ifdef _WIN32
        // cmd.exe takes curl.bat from the first folder of PATH; curl.exe is further on.
        writeText(shim / "curl.bat", "@echo %*> \"" + arguments.string() + "\"\r\n@curl.exe %*\r\n");
        const ScopedVariable searched("PATH", shim.string() + ";" + path);
#else
        writeText(shim / "curl", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + arguments.string() + "'\nPATH='" + path +
                                     "' exec curl \"$@\"\n");
        fs::permissions(shim / "curl", fs::perms::owner_all);
        const ScopedVariable searched("PATH", shim.string() + ":" + path);
#endif
        fetchUrl(served(remote / "list.cri"), (config / "out").string());
    }

    EXPECT_EQ(readWhole(config / "out"), "[abcd]");
    // The options and their values hold no blanks.
    std::vector<std::string> given;
    std::istringstream words(readWhole(arguments));
    for (std::string word; words >> word;) given.push_back(word);
    const auto follows = [&](const std::string& option, const std::string& value) {
        const auto at = std::find(given.begin(), given.end(), option);
        return at != given.end() && at + 1 != given.end() && *(at + 1) == value;
    };
    EXPECT_TRUE(follows("--proto", "=http,https"));
    EXPECT_TRUE(follows("--connect-timeout", std::to_string(fetchConnectTimeoutSeconds)));
    EXPECT_TRUE(follows("--max-time", std::to_string(fetchTimeoutSeconds)));
    EXPECT_TRUE(follows("--max-filesize", std::to_string(fetchMaxBytes)));
}

TEST_F(FetchFixture, AFetchedListThatCannotTakeItsPlaceKeepsTheCachedList) {
    fs::create_directories(remote / "cars");
    const int r = publish("Web", "cars/list.cri", "[abcd]\r\nname=Served car\r\n");
    writeText(cache("web"), "cached");
    failCreationBelow(config.string());  // curl still writes tempcri; the replace cannot follow
    refreshRepositoryLists(m, r);
    failCreationBelow("");
    EXPECT_EQ(m.messageLine, "Download failed");
    EXPECT_EQ(readWhole(cache("web")), "cached");
    EXPECT_EQ(readWhole(config / "tempcri"), "[abcd]\r\nname=Served car\r\n");
}
