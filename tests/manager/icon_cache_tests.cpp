// The icon cache: cached icons win without force, fresh renders are stored,
// packed shapes go through the configured unpacker, and what has no icon.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/win32/argument_recorder.h"
#include "image/tga.h"
#include "manager/icon_cache.h"
#include "manager/load_pane.h"
#include "manager/manager.h"
#include "platform/common/text_rules.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tools/current_folder.h"
#include "tools/resource_writer.h"
#include "tools/sample_cars.h"
#include "tools/scoped_variable.h"
#include "tools/shape_writer.h"

namespace fs = std::filesystem;

namespace {

// True when there is no icon; an icon that came is destroyed.
bool noIcon(ImageBuffer* icon) {
    destroyImage(icon);
    return icon == nullptr;
}

int opaquePixels(const ImageBuffer* icon) {
    const ImageInfo info = imageInfo(icon);
    int count = 0;
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) count += (getPixel(icon, x, y) >> 24) != 0;
    return count;
}

class IconCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(openScreen(1024, 768));
        data = scratch.folder("data");
        garage = scratch.folder("garage");
        fs::copy_file(fs::path(WRENBAY_SOURCE_DIR) / "data" / "defmat.txt", data + "/defmat.txt");
        fs::create_directory(data + "/icons");
        manager.dataFolder = data + "/";
        manager.settings.gameFolder = scratch.folder("game");
        manager.settings.garageCount = 1;
        manager.settings.garages[1] = {garage, "Garage"};
        car.id = "abcd";
        car.location = 1;
        car.shapeFile = "STABCD.3SH";
        ASSERT_FALSE(writeCarShapeFile(garage, "ABCD", makeCarShape(7)).empty());
    }
    void TearDown() override { headlessReset(); }

    std::string iconPath() const { return data + "/icons/abcd.tga"; }
    // A cached icon of one solid colour.
    void writeCachedIcon(Argb32 colour) {
        ImageBuffer* icon = createImage(60, 40, colour, 32);
        saveTga(iconPath(), icon);
        destroyImage(icon);
        ASSERT_EQ(tgaErrorCode(), 0);
    }

    ScratchFolder scratch;
    std::string data, garage;
    Manager manager;
    CarEntry car;
};

TEST_F(IconCacheTest, RendersAndStoresAnIconWhenNoneIsCached) {
    EXPECT_EQ(iconFilePath(manager, "ABCD"), manager.dataFolder + "icons\\abcd.tga");
    ImageBuffer* icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(imageInfo(icon).width, 60);
    EXPECT_EQ(imageInfo(icon).height, 40);
    EXPECT_GT(opaquePixels(icon), 100);
    ASSERT_TRUE(fs::exists(iconPath()));
    ImageBuffer* cached = loadTga(iconPath());
    ASSERT_NE(cached, nullptr);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(getPixel(cached, x, y), getPixel(icon, x, y)) << x << "," << y;
    destroyImage(cached);
    destroyImage(icon);
}

TEST_F(IconCacheTest, CachedIconIsUsedEvenWhenTheShapeIsGone) {
    writeCachedIcon(0xFF123456);
    fs::remove(garage + "/STABCD.3SH");
    ImageBuffer* icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(getPixel(icon, 30, 20), 0xFF123456u);
    destroyImage(icon);
    // A repository car shows the icon cached for its id, too.
    car.location = -2;
    icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    destroyImage(icon);
}

TEST_F(IconCacheTest, ForceRendersAfreshAndReplacesTheCachedFile) {
    writeCachedIcon(0xFF123456);
    ImageBuffer* icon = carIcon(manager, car, 0xFF, 3);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(getPixel(icon, 0, 0), 0xFF123456u);
    destroyImage(icon);
    ImageBuffer* cached = loadTga(iconPath());
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(getPixel(cached, 0, 0), 0xFF123456u);  // the corner is background now
    destroyImage(cached);
}

TEST_F(IconCacheTest, AnIconThatCannotBeStoredLeavesTheCachedOneOrNone) {
    // Ctrl+F whose icon cannot be stored: the cached icon stays whole.
    writeCachedIcon(0xFF123456);
    const std::uintmax_t cachedSize = fs::file_size(iconPath());
    failCreationBelow(data + "/icons");
    ImageBuffer* icon = carIcon(manager, car, 0xFF, 3);
    failCreationBelow("");
    ASSERT_NE(icon, nullptr);  // shown this time all the same
    destroyImage(icon);
    ImageBuffer* cached = loadTga(iconPath());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(getPixel(cached, 30, 20), 0xFF123456u);
    EXPECT_EQ(fs::file_size(iconPath()), cachedSize);
    destroyImage(cached);

    // A first render whose write stops part-way leaves no icon file at all,
    // so the next repaint renders it again instead of showing a broken one.
    fs::remove(iconPath());
    failWriteNumber(1);
    icon = carIcon(manager, car, 0, 1);
    failWriteNumber(0);
    ASSERT_NE(icon, nullptr);
    destroyImage(icon);
    EXPECT_TRUE(fs::is_empty(data + "/icons"));
    icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    destroyImage(icon);
    EXPECT_TRUE(fs::exists(iconPath()));
}

TEST_F(IconCacheTest, WithoutTheIconFolderIconsAreRenderedAndNothingIsStored) {
    fs::remove_all(data + "/icons");
    EXPECT_FALSE(iconFolderExists(manager));
    ImageBuffer* icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(opaquePixels(icon), 100);
    destroyImage(icon);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1) << "only defmat.txt";

    // A repaint's one answer counts for its rows: told that the folder is
    // missing, a row neither reads nor replaces the icon that is there.
    fs::create_directory(data + "/ICONS");
    EXPECT_TRUE(iconFolderExists(manager));
    writeCachedIcon(0xFF123456);
    for (const std::uint8_t force : {0, 0xFF}) {
        icon = carIcon(manager, car, force, 1, false);
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(getPixel(icon, 30, 20), 0xFF123456u);
        destroyImage(icon);
    }
    icon = carIcon(manager, car, 0, 1, true);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(getPixel(icon, 30, 20), 0xFF123456u) << "the cached file is still the old one";
    destroyImage(icon);
}

TEST_F(IconCacheTest, UnreadableCachedIconGivesNoIconAndNoRender) {
    std::ofstream(iconPath(), std::ios::binary) << "not a picture";
    EXPECT_EQ(carIcon(manager, car, 0, 1), nullptr);
    EXPECT_EQ(fs::file_size(iconPath()), 13u);
}

TEST_F(IconCacheTest, CarsWithoutAShapeToRenderGetNone) {
    struct Row {
        std::int16_t location;
        const char* shapeFile;
    };
    const Row rows[] = {
        {-1, "STABCD.3SH"}, {notFoundLocation, "STABCD.3SH"}, {1, ""}, {1, "STMISS.3SH"}, {1, "STABCD.3SX"},
        {5, "STABCD.3SH"}};
    fs::copy_file(garage + "/STABCD.3SH", garage + "/STABCD.3SX");
    for (const Row& row : rows) {
        car.location = row.location;
        car.shapeFile = row.shapeFile;
        EXPECT_EQ(carIcon(manager, car, 0, 1), nullptr) << row.location << " " << row.shapeFile;
        EXPECT_FALSE(fs::exists(iconPath())) << row.location << " " << row.shapeFile;
    }
}

// A stand-in unpacker: copies a copy of the car's shape to the output path it
// is given, after writing its argument number `recorded` to "args.txt" beside it.
std::string standInUnpacker(const ScratchFolder& scratch, const std::string& shape, char recorded) {
    const std::string prepared = scratch.folder("prepared") + "/shape.3sh";
    fs::copy_file(shape, prepared, fs::copy_options::overwrite_existing);
#ifdef _WIN32
    const std::string unpacker = fs::path(scratch.path() + "/unpack.cmd").make_preferred().string();
    std::ofstream(unpacker) << "@echo off\r\necho %~" << recorded << ">\"%~dp2args.txt\"\r\ncopy \""
                            << fs::path(prepared).make_preferred().string() << "\" \"%~2\" >nul\r\necho unpacked\r\n";
#else
    const std::string unpacker = scratch.path() + "/unpack.sh";
    std::ofstream(unpacker) << "#!/bin/sh\necho \"$" << recorded << "\" > \"$(dirname \"$2\")/args.txt\"\ncp '"
                            << prepared << "' \"$2\"\necho unpacked\n";
    fs::permissions(unpacker, fs::perms::owner_all);
#endif
    return unpacker;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST_F(IconCacheTest, PackedShapeGoesThroughTheUnpacker) {
    const std::string unpacker = standInUnpacker(scratch, garage + "/STABCD.3SH", '1');
    fs::rename(garage + "/STABCD.3SH", garage + "/STABCD.P3S");
    car.shapeFile = "STABCD.P3S";
    const std::string work = scratch.folder("work");
    CurrentFolder here(work);

    manager.settings.stunpackCommand = "";
    EXPECT_EQ(carIcon(manager, car, 0, 1), nullptr);
    EXPECT_FALSE(fs::exists(iconPath()));

    manager.settings.stunpackCommand = unpacker;
    ImageBuffer* icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(opaquePixels(icon), 100);
    destroyImage(icon);
    EXPECT_TRUE(fs::exists(iconPath()));
    EXPECT_FALSE(fs::exists(work + "/temp.3sh"));
    EXPECT_EQ(firstLine(work + "/args.txt"), fs::path(garage + "/STABCD.P3S").make_preferred().string());
}

// The unpacked shape lies in the configuration folder under a name of this
// program's own: two configurations, or two programs running at once (each
// with its own process number), never unpack into one file.
TEST_F(IconCacheTest, TheUnpackedShapeIsTheConfigurationFoldersAndThisProgramsOwn) {
    manager.settings.stunpackCommand = standInUnpacker(scratch, garage + "/STABCD.3SH", '2');
    fs::rename(garage + "/STABCD.3SH", garage + "/STABCD.P3S");
    car.shapeFile = "STABCD.P3S";
    const std::string own = "temp" + std::to_string(processId()) + ".3sh";
    for (const std::string& name : {std::string("config-a"), std::string("config-b")}) {
        const std::string config = scratch.folder(name);
        manager.configFolder = config + "\\";
        // The shared name of old, where another program's shape could lie.
        ASSERT_FALSE(writeCarShapeFile(config, "ZZZZ", makeCarShape(3)).empty());
        fs::rename(config + "/STZZZZ.3SH", config + "/temp.3sh");

        EXPECT_EQ(unpackedShapePath(manager), config + "\\" + own);
        ImageBuffer* icon = carIcon(manager, car, 1, 1);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_GT(opaquePixels(icon), 100) << name;
        destroyImage(icon);
        EXPECT_EQ(fs::path(firstLine(config + "/args.txt")), fs::path(config) / own) << name;
        EXPECT_FALSE(fs::exists(fs::path(config) / own)) << name << ": removed once drawn";
        EXPECT_TRUE(fs::exists(config + "/temp.3sh")) << name << ": another program's file is left alone";
    }
}

// A packed shape of a car named with cmd.exe's characters in a garage named
// with more of them, and an unpacker set by a path with blanks and no quotes:
// the unpacker gets both paths unchanged, and the icon comes.
TEST_F(IconCacheTest, AwkwardNamesReachAnUnpackerSetByAnUnquotedPathWithBlanks) {
    const std::string awkward = scratch.folder("tom & jerry 100% (x) ^!");
    manager.settings.garages[1] = {awkward, "Awkward"};
    car.id = "A&B1";
    ASSERT_FALSE(writeCarShapeFile(awkward, "A&B1", makeCarShape(7)).empty());
    const std::string prepared = fs::path(scratch.folder("prepared") + "/shape.3sh").make_preferred().string();
    fs::rename(awkward + "/STA&B1.3SH", prepared);
    std::ofstream(awkward + "/STA&B1.P3S") << "packed";
    car.shapeFile = "STA&B1.P3S";
    const std::string record = scratch.file("record");
    const std::string unpackFolder = scratch.folder("Program Files/Unpack");
#ifdef _WIN32
    const std::string unpacker = fs::path(unpackFolder + "/unpack.exe").make_preferred().string();
    copyRecorderTo(unpacker);
    const ScopedVariable recording("WRENBAY_RECORD", record);
    const ScopedVariable output("WRENBAY_RECORD_COPY", prepared);
#else
    const std::string unpacker = unpackFolder + "/unpack";
    std::ofstream(unpacker) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << record << "'\ncp '" << prepared
                            << "' \"$2\"\n";
    fs::permissions(unpacker, fs::perms::owner_all);
#endif
    ASSERT_NE(unpacker.find(' '), std::string::npos);
    const std::string work = scratch.folder("work");
    CurrentFolder here(work);
    manager.settings.stunpackCommand = unpacker;

    ImageBuffer* icon = carIcon(manager, car, 0, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(opaquePixels(icon), 100);
    destroyImage(icon);
    EXPECT_TRUE(fs::exists(data + "/icons/a&b1.tga"));
    std::ifstream in(record, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string shape = fs::path(awkward + "/STA&B1.P3S").make_preferred().string();
    const std::string unpacked = fs::path(unpackedShapePath(manager)).make_preferred().string();
    EXPECT_EQ(recorded, shape + '\0' + unpacked + '\0');
}

TEST_F(IconCacheTest, UnpackerThatWritesNothingGivesNoIcon) {
    fs::rename(garage + "/STABCD.3SH", garage + "/STABCD.P3S");
    car.shapeFile = "STABCD.P3S";
    const std::string work = scratch.folder("work");
    CurrentFolder here(work);
    // A stale unpacked file of another car must not be taken for this one.
    ASSERT_FALSE(writeCarShapeFile(work, "ZZZZ", makeCarShape(3)).empty());
    fs::rename(work + "/STZZZZ.3SH", work + "/temp.3sh");
#ifdef _WIN32
    manager.settings.stunpackCommand = "rem";
#else
    manager.settings.stunpackCommand = "true";
#endif
    EXPECT_EQ(carIcon(manager, car, 0, 1), nullptr);
    EXPECT_FALSE(fs::exists(iconPath()));
}

// An unpacked shape of an earlier run that cannot be deleted must not pass
// for this car's.
TEST_F(IconCacheTest, AnUnpackedShapeLeftBehindThatCannotBeDeletedGivesNoIcon) {
    fs::rename(garage + "/STABCD.3SH", garage + "/STABCD.P3S");
    car.shapeFile = "STABCD.P3S";
    const std::string config = scratch.folder("config");
    manager.configFolder = config + "\\";
    ASSERT_FALSE(writeCarShapeFile(config, "ZZZZ", makeCarShape(3)).empty());
    fs::rename(config + "/STZZZZ.3SH", fs::path(config) / ("temp" + std::to_string(processId()) + ".3sh"));
#ifdef _WIN32
    manager.settings.stunpackCommand = "rem";
#else
    manager.settings.stunpackCommand = "true";
#endif
    failDeletionBelow(config);
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
    failDeletionBelow("");
    EXPECT_FALSE(fs::exists(iconPath()));
}

TEST_F(IconCacheTest, ACarWithBothShapesIsDrawnFromTheUnpackedOneWithoutAnUnpacker) {
    // Several cars, so that some list the packed shape after the unpacked one
    // whatever order the folder gives.
    const char* const ids[] = {"ABCD", "KLMN", "QRST", "WXYZ", "EFGH", "IJKL"};
    for (const char* id : ids) {
        if (std::string(id) != "ABCD") {
            ASSERT_FALSE(writeCarShapeFile(garage, id, makeCarShape(9)).empty());
        }
        std::ofstream(garage + "/ST" + id + ".P3S", std::ios::binary) << "packed";
    }
    manager.settings.stunpackCommand = "";
    loadPane(manager, 1, garageKind, 1);
    ASSERT_EQ(manager.carLists[1].count, 6);
    for (int i = 1; i <= 6; ++i) {
        const CarEntry& listed = manager.carLists[1].cars[i];
        EXPECT_EQ(lowerCase(listed.shapeFile), "st" + listed.id + ".3sh");
        ImageBuffer* icon = carIcon(manager, listed, 0xFF, 1);
        ASSERT_NE(icon, nullptr) << listed.id;
        EXPECT_GT(opaquePixels(icon), 100) << listed.id;
        destroyImage(icon);
    }
}

// A stand-in unpacker that counts its runs in runs.txt beside it and, when
// asked to, leaves the packed file unchanged as the unpacked one.
std::string countingUnpacker(const ScratchFolder& scratch, bool copiesPackedFile) {
#ifdef _WIN32
    const std::string unpacker = fs::path(scratch.path() + "/count.cmd").make_preferred().string();
    std::ofstream(unpacker) << "@echo off\r\necho run>>\""
                            << fs::path(scratch.path() + "/runs.txt").make_preferred().string() << "\"\r\n"
                            << (copiesPackedFile ? "copy \"%~1\" \"%~2\" >nul\r\n" : "");
#else
    const std::string unpacker = scratch.path() + "/count.sh";
    std::ofstream(unpacker) << "#!/bin/sh\necho run >> '" << scratch.path() << "/runs.txt'\n"
                            << (copiesPackedFile ? "cp \"$1\" \"$2\"\n" : "");
    fs::permissions(unpacker, fs::perms::owner_all);
#endif
    return unpacker;
}

int unpackerRuns(const ScratchFolder& scratch) {
    std::ifstream runs(scratch.path() + "/runs.txt");
    int count = 0;
    for (std::string line; std::getline(runs, line);) ++count;
    return count;
}

TEST_F(IconCacheTest, AShapeThatCannotBeLoadedIsNotCachedAsAnEmptyIcon) {
    // No "car1" in an unpacked shape, and an unpacker that copies the packed
    // file unchanged: neither is a shape, so neither becomes a transparent icon.
    ASSERT_TRUE(writeResourceFile(garage + "/STABCD.3SH", {{"car0", {1, 2, 3, 4}}}));
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0xFF, 1)));
    EXPECT_FALSE(fs::exists(iconPath()));

    std::ofstream(garage + "/STABCD.P3S", std::ios::binary) << "\x10\x27packed bytes";
    car.shapeFile = "STABCD.P3S";
    const std::string work = scratch.folder("work");
    CurrentFolder here(work);
    manager.settings.stunpackCommand = countingUnpacker(scratch, true);
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
    EXPECT_FALSE(fs::exists(iconPath()));
    EXPECT_FALSE(fs::exists(work + "/temp.3sh"));
    EXPECT_EQ(unpackerRuns(scratch), 1);
}

TEST_F(IconCacheTest, AFailedUnpackerRunsOncePerCarUntilForced) {
    fs::rename(garage + "/STABCD.3SH", garage + "/STABCD.P3S");
    car.shapeFile = "STABCD.P3S";
    CarEntry other = car;
    other.id = "wxyz";
    other.shapeFile = "STWXYZ.P3S";
    fs::copy_file(garage + "/STABCD.P3S", garage + "/STWXYZ.P3S");
    CurrentFolder here(scratch.folder("work"));
    manager.settings.stunpackCommand = countingUnpacker(scratch, false);
    for (int repaint = 0; repaint < 3; ++repaint) {
        EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
        EXPECT_TRUE(noIcon(carIcon(manager, other, 0, 1)));
    }
    EXPECT_EQ(unpackerRuns(scratch), 2) << "once for each car";
    // Ctrl+F asks for this car on purpose: the unpacker gets another try.
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0xFF, 2)));
    EXPECT_EQ(unpackerRuns(scratch), 3);
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
    EXPECT_EQ(unpackerRuns(scratch), 3);
    EXPECT_FALSE(fs::exists(iconPath()));
}

#ifdef _WIN32  // Windows backend only: an unpacker that cmd.exe runs
// A batch file cannot take a shape path holding cmd.exe's own characters: the
// message says which, once, and the unpacker does not run.
TEST_F(IconCacheTest, AShapePathTheUnpackerCannotTakeIsNamedOnce) {
    const std::string awkward = scratch.folder("tom & jerry");
    manager.settings.garages[1] = {awkward, "Awkward"};
    fs::rename(garage + "/STABCD.3SH", awkward + "/STABCD.P3S");
    car.shapeFile = "STABCD.P3S";
    CurrentFolder here(scratch.folder("work"));
    manager.settings.stunpackCommand = countingUnpacker(scratch, true);
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
    EXPECT_EQ(manager.messageLine, "Cannot pass " + fs::path(awkward + "/STABCD.P3S").make_preferred().string() +
                                       " to the stunpack command");
    manager.messageLine = "later";
    EXPECT_TRUE(noIcon(carIcon(manager, car, 0, 1)));
    EXPECT_EQ(manager.messageLine, "later");
    EXPECT_EQ(unpackerRuns(scratch), 0);
    EXPECT_FALSE(fs::exists(iconPath()));
}
#endif

}  // namespace
