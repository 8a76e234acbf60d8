// Folder listings on Windows: DOS wildcards on the long names, the attribute
// filters 0, 16 and 33, "." and ".." first.
#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/native_path.h"
#include "platform/win32/win32_api.h"
#include "tests/win32/check.h"
#include "tests/win32/temp_folder.h"

namespace {

// The whole listing: "." and ".." in their place, the other names sorted
// (the system gives them in its own order).
std::string listingOf(const std::string& pattern, int filter) {
    std::vector<std::string> names;
    for (std::string name = firstFolderEntry(pattern, filter); !name.empty(); name = nextFolderEntry())
        names.push_back(name);
    const auto firstName = std::find_if(names.begin(), names.end(),
                                        [](const std::string& name) { return name != "." && name != ".."; });
    std::sort(firstName, names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

// Files with every kind of attribute, folders plain and hidden.
void makeFixture(const TempFolder& folder) {
    for (const char* name : {"CARABCD.RES", "carxy.res", "README.TXT", "noext", "ro.res", "hid.res", "sys.res",
                             "bare.dat", "LONGNAME.RESX", "a.b.c"})
        writeRaw(folder.at(name), "x");
    setAttributes(folder.at("ro.res"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    setAttributes(folder.at("hid.res"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    setAttributes(folder.at("sys.res"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    setAttributes(folder.at("bare.dat"), FILE_ATTRIBUTE_NORMAL);  // no attribute at all
    for (const char* name : {"CARABCD.RES", "carxy.res", "README.TXT", "noext", "LONGNAME.RESX", "a.b.c"})
        setAttributes(folder.at(name), FILE_ATTRIBUTE_ARCHIVE);
    makeFolder(folder.at("Sub"));
    makeFolder(folder.at("Hidden"));
    setAttributes(folder.at("Hidden"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

WIN_TEST(listingFiltersByAttributes) {
    TempFolder folder;
    makeFixture(folder);
    struct Case {
        const char* pattern;
        int filter;
        const char* expected;
    };
    // A file without any attribute is listed with the folders; wine keeps
    // the archive attribute on every file, Windows lets it be cleared.
    const DWORD bare = GetFileAttributesW(wideText(folder.at("bare.dat")).c_str());
    const bool bareHasNone = (bare & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM)) == 0;
    const std::vector<Case> cases = {
        {"*.res", 0, "CARABCD.RES carxy.res"},
        {"*.RES", 33, "CARABCD.RES carxy.res ro.res"},
        {"*.*", 0, "CARABCD.RES LONGNAME.RESX README.TXT a.b.c bare.dat carxy.res noext"},
        {"*.*", 16, bareHasNone ? ". .. Sub bare.dat" : ". .. Sub"},
        {"s*.*", 16, "Sub"},
        {"*", 33, "CARABCD.RES LONGNAME.RESX README.TXT a.b.c bare.dat carxy.res noext ro.res"},
    };
    for (const Case& test : cases) {
        const std::string listed = listingOf(folder.at(test.pattern), test.filter);
        if (listed != test.expected)
            recordFailure(__FILE__, __LINE__,
                          std::string(test.pattern) + " filter " + std::to_string(test.filter) + " gave " +
                              describe(listed) + ", expected " + describe(test.expected));
    }
}

WIN_TEST(listingMatchesDosWildcardsOnLongNames) {
    TempFolder folder;
    makeFixture(folder);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"CAR????.RES", "CARABCD.RES carxy.res"},  // "?" also matches nothing before "."
        {"car?.res", ""},
        {"carxy.res", "carxy.res"},
        {"CARXY.RES", "carxy.res"},
        {"noext.*", "noext"},  // a final ".*" matches a name without one
        {"*.RESX", "LONGNAME.RESX"},
        {"LONGNA~1.RES", ""},  // short names play no part
        {"a.*", "a.b.c"},
        {"*.c", "a.b.c"},
        {"?eadme.txt", "README.TXT"},
        {"", ""},
    };
    for (const Case& test : cases) {
        const std::string listed = listingOf(folder.at(test.pattern), 0);
        if (listed != test.expected)
            recordFailure(__FILE__, __LINE__,
                          std::string(test.pattern) + " gave " + describe(listed) + ", expected " +
                              describe(test.expected));
    }
}

WIN_TEST(listingPathsInEveryForm) {
    TempFolder folder;
    makeFixture(folder);
    writeRaw(folder.at("Sub\\inner.res"), "x");
    std::string forward = folder.at("SUB/*.RES");
    CHECK_EQ(listingOf(forward, 0), std::string("inner.res"));
    CHECK_EQ(listingOf(folder.at("missing\\*.*"), 0), std::string());
    CHECK_EQ(listingOf(folder.at("CARXY.RES\\*.*"), 0), std::string());  // below a file

    // Relative to the current folder, and a drive's root.
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    CHECK(SetCurrentDirectoryW(wideText(folder.at("Sub")).c_str()));
    CHECK_EQ(listingOf("*.res", 0), std::string("inner.res"));
    CHECK_EQ(listingOf("..\\car*.res", 0), std::string("CARABCD.RES carxy.res"));
    SetCurrentDirectoryW(previous);
    CHECK(!listingOf("C:\\*.*", 16).empty());

    // One listing at a time: a new one replaces the old, and the end stays "".
    CHECK_EQ(firstFolderEntry(folder.at("carxy.res"), 0), std::string("carxy.res"));
    CHECK_EQ(nextFolderEntry(), std::string());
    CHECK_EQ(nextFolderEntry(), std::string());
    CHECK(!firstFolderEntry(folder.at("*.*"), 16).empty());
    CHECK_EQ(firstFolderEntry(folder.at("nothing.*"), 0), std::string());
    CHECK_EQ(nextFolderEntry(), std::string());
}
