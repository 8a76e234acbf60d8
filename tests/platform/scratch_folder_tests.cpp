// The tests' scratch folder: fresh and distinct each time, sub-folders and
// file names below it, and everything in it gone when it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The same folder: by identity on POSIX; on Windows by the normal path text,
// as the C++ library there cannot tell identities apart.
bool sameFolder(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
    auto text = [](const fs::path& path) {
        std::string normal = path.lexically_normal().string();
        while (normal.size() > 3 && normal.back() == '\\') normal.pop_back();
        return normal;
    };
    return text(a) == text(b);
#else
    return fs::equivalent(a, b);
#endif
}

}  // namespace

TEST(ScratchFolder, IsAFreshEmptyFolderOfItsOwnBelowTheTemporaryFolder) {
    const ScratchFolder one("wrenbay-scratch-test-");
    const ScratchFolder two("wrenbay-scratch-test-");
    EXPECT_NE(one.path(), two.path());
    for (const ScratchFolder* folder : {&one, &two}) {
        ASSERT_TRUE(fs::is_directory(folder->path())) << folder->path();
        EXPECT_TRUE(fs::is_empty(folder->path())) << folder->path();
        EXPECT_TRUE(sameFolder(folder->root().parent_path(), fs::temp_directory_path())) << folder->path();
        EXPECT_TRUE(folder->root().filename().string().starts_with("wrenbay-scratch-test-")) << folder->path();
        EXPECT_EQ(folder->root(), fs::path(folder->path()));
    }
}

TEST(ScratchFolder, GoesWithEverythingInIt) {
    const ScratchFolder neighbour;
    std::ofstream(neighbour.file("kept.txt")) << "kept";
    auto folder = std::make_unique<ScratchFolder>();
    const std::string path = folder->path();
    std::ofstream(folder->file("top.txt")) << "x";
    std::ofstream(folder->folder("a/b") + "/deep.txt") << "y";
#ifndef _WIN32  // symbolic links need rights on Windows that a user seldom has
    fs::create_directory_symlink(neighbour.path(), folder->file("link"));
#endif
    folder.reset();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(neighbour.file("kept.txt"))) << "a link inside is removed, not followed";
}

TEST(ScratchFolder, FolderMakesTheWayAndFileOnlyNamesIt) {
    const ScratchFolder folder;
    const std::string nested = folder.folder("one/two");
    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(nested, folder.path() + separator + "one/two");
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(folder.folder("one/two"), nested) << "an existing folder is fine";
    const std::string file = folder.file("three.txt");
    EXPECT_EQ(file, folder.path() + "/three.txt");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(folder.file("one/x"), folder.path() + "/one/x");
}
