// The replay viewer: set-up from a folder, frame positions and angles, the
// players' names, the panel's time bar, texts and drawing.
#include <filesystem>
#include <tuple>

#include "platform/headless/headless.h"
#include "render/replay.h"
#include "render/track.h"
#include "render_test_helpers.h"
#include "tools/current_folder.h"
#include "tools/track_writer.h"

using namespace rendertest;
namespace fs = std::filesystem;

namespace {

// A replay folder and, beside it, the current folder with the car shapes and "stxlat.cfg".
struct ViewerFixture {
    // The two folders are kept apart because set-up looks in two places: replays, frame files, the
    // track and "players.cfg" come from replayFolder, while car shapes and "stxlat.cfg" come from
    // the current folder.
    TempFolder replays;
    TempFolder cars;
    std::unique_ptr<Renderer> r = freshRenderer();
    ReplayViewer viewer;

    ViewerFixture() {
        viewer.replayFolder = replays.file("");
        // file("") ends in a separator, which is removed here because set-up puts its own
        // backslash between folder and file name.
        viewer.replayFolder.pop_back();
    }

    void replay(const std::string& name, const std::string& carId, int paintJob) {
        writeFileBytes(replays.file(name), encodeReplay(carId, paintJob));
    }
    void frames(const std::string& name, const std::vector<FrameFields>& records) {
        writeFileBytes(replays.file(name), encodeFrameFile(records));
    }
    void open() {
        // The object needs a name: a temporary would end with this line, before set-up looks for
        // the car shapes. Later frame reads run outside this scope and rely on the paths stored in
        // the player table.
        CurrentFolder here(cars.folder());
        openReplayViewer(*r, viewer);
    }
    // The player of a replay file, 0 when none.
    int player(const std::string& replayFile) const {
        // Replays are numbered in the order in which the folder lists them, which is not fixed, so
        // tests find a player by file name. The comparison is exact, including letter case.
        for (int k = 1; k <= viewer.playerCount; ++k)
            if (viewer.playerTable[k].replayFile == replayFile) return k;
        return 0;
    }
    const ViewerObject& objectOf(int k) const {
        // The tag is the player's number plus 1000. Looking for it, rather than using k as an
        // index, still works after sortObjects has moved the records.
        for (int j = 1; j <= r->viewerObjectCount; ++j)
            if (r->viewerObjects[j].playerTag == k + 1000) return r->viewerObjects[j];
        static const ViewerObject none;
        // ADD_FAILURE does not end the test, so a reference must still be returned. The static
        // object outlives the call.
        ADD_FAILURE() << "no object for player " << k;
        return none;
    }
};

std::vector<FrameFields> numberedFrames(int count) {
    std::vector<FrameFields> frames(static_cast<std::size_t>(count));
    // A stored x becomes x / 32768 - 1, so frame 9 holds 327680 and reads back as 10 - 1 = 9. The
    // position thus tells which record was read.
    for (int f = 0; f < count; ++f) frames[static_cast<std::size_t>(f)].x = 32768 * (f + 1);  // x = f
    return frames;
}

}  // namespace

// ---------------------------------------------------------------- set-up

TEST(OpenReplayViewer, PairsReplaysWithFrameFilesRegardlessOfLetterCase) {
    ViewerFixture f;
    f.replay("RACE1.RPL", "abcd", 3);
    f.replay("race2.rpl", "zx12", 1);
    f.frames("RACE1.BIN", numberedFrames(2));
    f.frames("RACE2.bin", numberedFrames(10));
    // Counting this file would raise frameCount to 39.
    f.frames("other.bin", numberedFrames(40));  // matches no player
    writeText(f.replays.file("notes.txt"), "x");
    // The players get consecutive shape numbers from here on: player 1 gets 7 and player 2 gets 8.
    f.viewer.firstCarShape = 7;
    f.open();

    ASSERT_EQ(f.viewer.playerCount, 2);
    const int one = f.player("RACE1.RPL"), two = f.player("race2.rpl");
    ASSERT_NE(one, 0);
    ASSERT_NE(two, 0);
    const PlayerEntry& a = f.viewer.playerTable[one];
    EXPECT_EQ(a.displayName, "RACE1");
    EXPECT_EQ(a.frameFile, "RACE1.BIN");
    // The path keeps the file's own spelling and is joined with a backslash.
    EXPECT_EQ(a.frameFilePath, f.viewer.replayFolder + "\\RACE1.BIN");
    EXPECT_EQ(a.carId, "abcd");
    EXPECT_EQ(a.paintJob, 3);
    const PlayerEntry& b = f.viewer.playerTable[two];
    EXPECT_EQ(b.displayName, "race2");
    EXPECT_EQ(b.frameFile, "RACE2.bin");
    EXPECT_EQ(b.carId, "zx12");
    EXPECT_EQ(b.paintJob, 1);
    EXPECT_EQ(f.viewer.frameCount, 9);  // the longest paired file: frames 0 to 9

    ASSERT_EQ(f.r->viewerObjectCount, 2);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(f.r->viewerObjects[k].playerTag, 1000 + k);
        EXPECT_EQ(f.r->viewerObjects[k].shape, 7 + k - 1);
    }
}

TEST(OpenReplayViewer, LoadsEachCarShapeOfTheCurrentFolderWithItsPaintJob) {
    ViewerFixture f;
    ShapeModel car;
    car.paintJobCount = 3;
    car.vertices = {{0, 0, 0}, {512, 0, 0}};
    // A primitive carries one material per paint job. Job 2 selects the second of 10, 20 and 30,
    // which is the 20 expected below.
    car.primitives = {{2, 0, {10, 20, 30}, {0, 1}}};
    // The file is called "ST", the car id and ".3SH", in the folder that open() makes current.
    ASSERT_FALSE(writeCarShapeFile(f.cars.file(""), "abcd", car).empty());
    f.replay("a.rpl", "abcd", 2);
    f.open();
    ASSERT_EQ(f.r->shapeCount, 1);
    EXPECT_EQ(f.r->primitivePool[f.r->shapeTable[1].firstPrimitive].frontMaterial, 20);
}

// A missing shape appends nothing, and the next player's shape takes its number.
TEST(OpenReplayViewer, AMissingCarShapeLeavesTheObjectNamingItsNumber) {
    ViewerFixture f;
    f.replay("only.rpl", "none", 1);
    f.viewer.firstCarShape = 3;
    f.open();
    EXPECT_EQ(f.r->shapeCount, 0);
    ASSERT_EQ(f.r->viewerObjectCount, 1);
    // The object gets shape 3 although no shape was loaded. That is harmless in drawing, since
    // renderScene skips numbers outside the shape table.
    EXPECT_EQ(f.r->viewerObjects[1].shape, 3);
}

// Four bytes from a file must not lead the shape's name into another folder.
TEST(OpenReplayViewer, ACarIdHoldingASeparatorLoadsNoShape) {
    ViewerFixture f;
    ShapeModel car;
    car.vertices = {{0, 0, 0}};
    car.primitives = {{1, 0, {1}, {0}}};
    fs::create_directory(f.cars.file("ST"));
    ASSERT_FALSE(writeCarShapeFile(f.cars.file("ST"), "abc", car).empty());  // ST/STabc.3SH
    // The id "/abc" would turn the name into "ST/abc.3SH". The file is renamed to exactly that
    // path, so that it would be found if the id were used as it stands.
    fs::rename(f.cars.file("ST/STabc.3SH"), f.cars.file("ST/abc.3SH"));
    {
        CurrentFolder here(f.cars.folder());
        auto control = freshRenderer();
        // The control loads the file by its direct path. Without it, a count of 0 below could
        // simply mean that the file was in the wrong place.
        loadCarShape(*control, "ST/abc.3SH", 1);
        ASSERT_EQ(control->shapeCount, 1);  // the file is there to be found
    }
    f.replay("a.rpl", "/abc", 1);
    // The backslash is tried as well, since it also separates folders on Windows.
    f.replay("b.rpl", "\\abc", 1);
    f.open();
    // Only the shape is refused; both players and their objects are still created.
    EXPECT_EQ(f.viewer.playerCount, 2);
    EXPECT_EQ(f.r->shapeCount, 0);
    EXPECT_EQ(f.r->viewerObjectCount, 2);
}

TEST(OpenReplayViewer, ShortReplaysAndThePaintJobByte) {
    ViewerFixture f;
    // The car id is the first four bytes and the paint job the fifth, plus 1. Bytes that the file
    // lacks count as zero, so an empty file gives four zero bytes and job 1.
    writeFileBytes(f.replays.file("empty.rpl"), {});
    writeFileBytes(f.replays.file("three.rpl"), {'a', 'b', 'c'});
    writeFileBytes(f.replays.file("wrap.rpl"), {'w', 'x', 'y', 'z', 255});
    f.open();
    ASSERT_EQ(f.viewer.playerCount, 3);
    EXPECT_EQ(f.viewer.playerTable[f.player("empty.rpl")].carId, std::string(4, '\0'));
    EXPECT_EQ(f.viewer.playerTable[f.player("empty.rpl")].paintJob, 1);
    // The length 4 is passed on purpose: without it the string would stop at the zero byte and
    // hold only "abc".
    EXPECT_EQ(f.viewer.playerTable[f.player("three.rpl")].carId, std::string("abc\0", 4));
    EXPECT_EQ(f.viewer.playerTable[f.player("wrap.rpl")].carId, "wxyz");
    EXPECT_EQ(f.viewer.playerTable[f.player("wrap.rpl")].paintJob, 0);  // 255 + 1 in 8 bits
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.viewer.playerTable[k].frameFile, "");
}

TEST(OpenReplayViewer, LoadsTheFolderTrackWithStxlatCfgOfTheCurrentFolder) {
    ViewerFixture f;
    TrackLayout layout;
    // Cell (2, 3) appears at x = 4, y = 6: positions are twice the cell numbers. Terrain 1 becomes
    // shape 82 and comes before the pieces in the object list.
    layout.setTerrain(2, 3, 1);
    layout.setPiece(4, 5, 12);
    writeFileBytes(f.replays.file("MY.TRK"), encodeTrack(layout));
    // The line maps piece 12 to shape 40, which is the shape expected for the piece at cell (4,
    // 5).
    writeText(f.cars.file("stxlat.cfg"), "12: 40\n");
    f.open();
    ASSERT_EQ(f.r->objectCount, 2);
    EXPECT_EQ(std::tuple(f.r->objectList[1].shape, f.r->objectList[1].x, f.r->objectList[1].y),
              std::tuple(82, 4.0, 6.0));
    EXPECT_EQ(std::tuple(f.r->objectList[2].shape, f.r->objectList[2].x, f.r->objectList[2].y),
              std::tuple(40, 8.0, 10.0));
    EXPECT_EQ(f.viewer.playerCount, 0);

    // With the table but no track in the folder, no object is made.
    ViewerFixture noTrack;
    writeText(noTrack.cars.file("stxlat.cfg"), "12: 40\n");
    noTrack.open();
    EXPECT_EQ(noTrack.r->objectCount, 0);
}

// Nothing is reset: a second set-up appends players and objects, and frameCount only grows.
TEST(OpenReplayViewer, ASecondSetUpAppends) {
    ViewerFixture f;
    f.replay("a.rpl", "aaaa", 1);
    f.frames("a.bin", numberedFrames(5));
    f.open();
    ASSERT_EQ(f.viewer.frameCount, 4);
    fs::remove(f.replays.file("a.bin"));
    f.frames("a.bin", numberedFrames(2));
    // The same replay is listed again and becomes player 2. Objects are then added for both
    // players, 1 + 2 = 3, and the shorter file's last frame 1 does not lower frameCount from 4.
    f.open();
    EXPECT_EQ(f.viewer.playerCount, 2);
    EXPECT_EQ(f.viewer.frameCount, 4);
    EXPECT_EQ(f.r->viewerObjectCount, 3);  // every player's object is added again
}

TEST(OpenReplayViewer, KeepsWithinThePlayerTableAndTheViewerObjects) {
    ViewerFixture f;
    // 52 replays are two more than the player table takes; the extra ones are dropped. The object
    // list is smaller still and ends at 30.
    for (int k = 1; k <= 52; ++k) f.replay("p" + std::to_string(k) + ".rpl", "none", 1);
    f.frames("p1.bin", numberedFrames(3));
    f.open();
    EXPECT_EQ(f.viewer.playerCount, playerTableCapacity);
    EXPECT_EQ(f.r->viewerObjectCount, viewerObjectCapacity);
    for (int j = 1; j <= viewerObjectCapacity; ++j) EXPECT_EQ(f.r->viewerObjects[j].playerTag, 1000 + j);
    f.viewer.currentFrame = 1;
    readReplayFrame(*f.r, f.viewer);    // players beyond 30 have no object to move
    const int p1 = f.player("p1.rpl");  // listing order decides which 50 are taken
    // p1 may be among the dropped replays, where player() gives 0, or among the players without an
    // object. Its position can be checked only in the remaining case.
    if (p1 != 0 && p1 <= viewerObjectCapacity) {
        EXPECT_DOUBLE_EQ(f.objectOf(p1).x, 1.0);
    }
}

// ---------------------------------------------------------------- frames

TEST(ReadReplayFrame, SetsPositionAndAnglesFromTheRecord) {
    ViewerFixture f;
    f.replay("a.rpl", "aaaa", 1);
    FrameFields record;
    // Height and ground positions use different formulas: x = 49152 / 32768 - 1 = 0.5, but z =
    // 16384 / 32768 = 0.5 without the - 1. y follows the rule for x, so 32768 gives 0.
    record.x = 49152;
    record.z = 16384;
    record.y = 32768;
    // 1024 steps make a full turn of 6.28318, from which yaw then subtracts 6.283, leaving
    // 0.00018. Pitch and roll have no such offset: 256 steps are a quarter turn, 1.570795.
    record.yaw = 1024;
    record.pitch = 256;
    record.roll = -256;
    FrameFields far;
    far.x = -32768;
    far.z = 65536 * 3;
    // The largest 32-bit value checks that the conversion keeps full double precision at about
    // 65535.
    far.y = 0x7FFFFFFF;
    // The first record is a default one, so reading frame 1 at the wrong offset would not give the
    // expected values.
    f.frames("a.bin", {FrameFields{}, record, far});
    f.open();
    f.viewer.currentFrame = 1;
    readReplayFrame(*f.r, f.viewer);
    // The reference stays valid for the second read below, because readReplayFrame changes the
    // record in place.
    const ViewerObject& o = f.objectOf(1);
    EXPECT_DOUBLE_EQ(o.x, 0.5);
    EXPECT_DOUBLE_EQ(o.z, 0.5);
    EXPECT_DOUBLE_EQ(o.y, 0.0);
    // Subtracting two nearly equal numbers loses digits, so this check needs a tolerance.
    EXPECT_NEAR(o.yaw, 0.00018, 1e-12);
    EXPECT_DOUBLE_EQ(o.pitch, 1.570795);
    EXPECT_DOUBLE_EQ(o.roll, -1.570795);

    f.viewer.currentFrame = 2;
    readReplayFrame(*f.r, f.viewer);
    EXPECT_DOUBLE_EQ(o.x, -2.0);
    EXPECT_DOUBLE_EQ(o.z, 6.0);
    EXPECT_DOUBLE_EQ(o.y, 0x7FFFFFFF / 32768.0 - 1);
    // The second record leaves yaw at 0, so only the offset remains.
    EXPECT_DOUBLE_EQ(o.yaw, -6.283);
}

// Beyond the file's last frame the last 1120 bytes are read.
TEST(ReadReplayFrame, FramesBeyondTheEndReadTheLastRecord) {
    ViewerFixture f;
    f.replay("a.rpl", "aaaa", 1);
    f.frames("a.bin", numberedFrames(10));
    f.open();
    ASSERT_EQ(f.viewer.frameCount, 9);
    // Frames 10 and 12 lie past the last one and repeat frame 9. A player whose recording is
    // shorter than the longest file thus stops at its final position.
    for (const auto& [frame, x] : {std::pair{0, 0.0}, {4, 4.0}, {9, 9.0}, {10, 9.0}, {12, 9.0}}) {
        f.viewer.currentFrame = frame;
        readReplayFrame(*f.r, f.viewer);
        EXPECT_DOUBLE_EQ(f.objectOf(1).x, x) << frame;
    }
}

// Each player reads its own file; one without a frame file stays where it is.
TEST(ReadReplayFrame, MovesEachPlayerFromItsOwnFile) {
    ViewerFixture f;
    f.replay("a.rpl", "aaaa", 1);
    f.replay("b.rpl", "bbbb", 1);
    f.replay("c.rpl", "cccc", 1);
    f.frames("a.bin", numberedFrames(3));
    std::vector<FrameFields> others = numberedFrames(3);
    // Adding 100 to each x makes the two files distinguishable: frame 2 reads 2 in one and 102 in
    // the other.
    for (FrameFields& fr : others) fr.x += 32768 * 100;
    f.frames("c.bin", others);
    f.open();
    const int a = f.player("a.rpl"), b = f.player("b.rpl"), c = f.player("c.rpl");
    // The accessor returns a const reference, but the record belongs to a renderer that is not
    // const, so the cast is valid. The value 42 is still there below only if the read leaves this
    // player alone.
    const_cast<ViewerObject&>(f.objectOf(b)).x = 42;
    f.viewer.currentFrame = 2;
    readReplayFrame(*f.r, f.viewer);
    EXPECT_DOUBLE_EQ(f.objectOf(a).x, 2.0);
    EXPECT_DOUBLE_EQ(f.objectOf(b).x, 42.0);
    EXPECT_DOUBLE_EQ(f.objectOf(c).x, 102.0);
}

// A file shorter than one record: its bytes from offset 0, the rest zero.
TEST(ReadReplayFrame, AFrameFileShorterThanARecordReadsWithinItself) {
    ViewerFixture f;
    f.replay("a.rpl", "aaaa", 1);
    // A record takes 1120 bytes, so 400 bytes hold no complete one.
    Bytes bytes(400, 0);
    // The value is stored low byte first: 00 80 01 00 is 0x18000 = 98304, and 98304 / 32768 - 1 =
    // 2.
    bytes[338] = 0x00;
    bytes[339] = 0x80;
    bytes[340] = 0x01;  // 0x18000 at 338: x = 2
    writeFileBytes(f.replays.file("a.bin"), bytes);
    f.open();
    // The count stays at 0 and does not become negative when a file has no whole record.
    EXPECT_EQ(f.viewer.frameCount, 0);
    // Frame 3 would start at 2 + 3 * 1120 = 3362, past the end. Going back 1120 bytes from the end
    // would pass the file's start, so the read begins at 0.
    f.viewer.currentFrame = 3;
    readReplayFrame(*f.r, f.viewer);
    EXPECT_DOUBLE_EQ(f.objectOf(1).x, 2.0);
    f.viewer.currentFrame = 0;  // offset 2: the value sits two bytes lower in the record
    readReplayFrame(*f.r, f.viewer);
    // Read from offset 2, x comes from bytes 340 to 343, which hold only the 0x01: the stored
    // value is 1.
    EXPECT_DOUBLE_EQ(f.objectOf(1).x, 1 / 32768.0 - 1);
}

// ---------------------------------------------------------------- players.cfg

TEST(LoadPlayers, SectionsSelectByReplayFileAndNameLinesRename) {
    ViewerFixture f;
    f.replay("RACE1.RPL", "aaaa", 1);
    f.replay("RACE2.RPL", "bbbb", 1);
    f.replay("RACE3.RPL", "cccc", 1);
    // The text mixes both kinds of line end and puts blanks around names and keys, which must be
    // trimmed. A line with "=" is a setting even if its value contains a colon, as in "Ann (lap:
    // 1)".
    writeText(f.replays.file("players.cfg"),
              "name = Nobody\r\n"  // before any selection: nothing
              "RACE1.RPL:\r\n"
              "name = Ann (lap: 1)\r\n"
              "colour = red\r\n"
              "just text\r\n"
              "  RACE2.RPL  :\n"
              "  NAME  =  Bob Smith  \n"
              "RACE3.rpl:\n"  // letter case kept: no match, Bob stays selected
              "Name=Bobby\n");
    f.open();
    EXPECT_EQ(f.viewer.playerTable[f.player("RACE1.RPL")].displayName, "Ann (lap: 1)");
    // The key is accepted as "name", "NAME" or "Name", while section names must match the replay
    // file exactly. Since "RACE3.rpl:" matches nothing, the last line renames the player of RACE2
    // a second time.
    EXPECT_EQ(f.viewer.playerTable[f.player("RACE2.RPL")].displayName, "Bobby");
    EXPECT_EQ(f.viewer.playerTable[f.player("RACE3.RPL")].displayName, "RACE3");
}

// Frame files pair by the replay's own name: the names of "players.cfg" come after.
TEST(LoadPlayers, RenamesAfterTheFrameFilesArePaired) {
    ViewerFixture f;
    f.replay("RACE1.RPL", "aaaa", 1);
    f.frames("race1.bin", numberedFrames(4));
    // If renaming came first, the player would be called Ann, pair with this file and raise
    // frameCount to 7 instead of 3.
    f.frames("ann.bin", numberedFrames(8));
    writeText(f.replays.file("players.cfg"), "RACE1.RPL:\nname = Ann\n");
    f.open();
    const PlayerEntry& player = f.viewer.playerTable[1];
    EXPECT_EQ(player.displayName, "Ann");
    EXPECT_EQ(player.frameFile, "race1.bin");
    EXPECT_EQ(f.viewer.frameCount, 3);
}

TEST(LoadPlayers, AMissingFileKeepsTheReplayNames) {
    ViewerFixture f;
    f.replay("Lap.rpl", "aaaa", 1);
    f.open();
    EXPECT_EQ(f.viewer.playerTable[1].displayName, "Lap");
    // A direct second call must leave the name as it is, without the extension and with its letter
    // case kept.
    loadPlayers(f.viewer);
    EXPECT_EQ(f.viewer.playerTable[1].displayName, "Lap");
}

// ---------------------------------------------------------------- panel texts

TEST(ReplayPanel, TimeText) {
    // Twenty frames make one second: 1234 / 20 = 61.7 seconds, written as 1:01.70. Frame 1199 must
    // stay at 0:59.95 and may not be rounded up to a minute.
    for (const auto& [frame, text] : {std::pair<int, std::string>{1234, "1:01.70"},
                                      {0, "0:00.00"},
                                      {24000, "20:00.00"},
                                      {19, "0:00.95"},
                                      {1199, "0:59.95"},
                                      {1200, "1:00.00"},
                                      {200, "0:10.00"}})
        EXPECT_EQ(timeText(frame), text) << frame;
}

TEST(ReplayPanel, ViewLine) {
    ReplayViewer viewer;
    viewer.playerCount = 2;
    viewer.playerTable[1].displayName = "Ann";
    viewer.playerTable[2].displayName = "Bob";
    struct Case {
        int mode, followed;
        std::string line;
    };
    // Modes 1 and 3 name the followed player, 0 and 5 give the free view, and the other values
    // tested give an empty line. A followed number of 0 or 999 names no player, and the line ends
    // after "Following ".
    for (const Case& c : std::vector<Case>{{0, 1, "Free View"},
                                           {5, 2, "Free View"},
                                           {1, 1, "F1 view. Following Ann"},
                                           {3, 2, "F3 view. Following Bob"},
                                           {2, 1, ""},
                                           {4, 1, ""},
                                           {-1, 1, ""},
                                           {1, 0, "F1 view. Following "},
                                           {1, 999, "F1 view. Following "}}) {
        viewer.viewMode = static_cast<std::int8_t>(c.mode);
        viewer.followedPlayer = static_cast<std::int16_t>(c.followed);
        EXPECT_EQ(viewLine(viewer), c.line) << c.mode << "/" << c.followed;
    }
}

// ---------------------------------------------------------------- panel

class ReplayPanelDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        ASSERT_TRUE(openScreen(640, 480));
        // A null image means the screen itself. It gets a colour that the panel does not use, so
        // pixels outside the panel can be told apart.
        fillBox(nullptr, 0, 0, 639, 479, background);
    }
    static constexpr Argb32 background = 0xFF102030;
    ReplayViewer viewer;
};

TEST_F(ReplayPanelDrawing, ALeftClickOnTheTimeBarSetsTheFrame) {
    struct Case {
        int frameCount, x, y, buttons, expected;
    };
    // The bar takes clicks for x from 24 to 456 and y from 20 to 28, edges included, with the left
    // button alone. The frame is (x - 24) * frameCount / 432: x = 46 of 10 frames gives 0.51, so
    // 1. Halves go to the even number: with 216 frames, x = 27 gives 1.5 and x = 29 gives 2.5,
    // both 2.
    const std::vector<Case> cases = {
        {432, 124, 24, 1, 100}, {432, 124, 29, 1, 7},   {432, 124, 19, 1, 7}, {432, 124, 24, 3, 7},
        {432, 124, 24, 2, 7},   {432, 124, 24, 0, 7},   {432, 23, 24, 1, 7},  {432, 457, 24, 1, 7},
        {432, 24, 20, 1, 0},    {432, 456, 28, 1, 432}, {10, 456, 24, 1, 10}, {10, 46, 24, 1, 1},
        {216, 25, 24, 1, 0},    {216, 27, 24, 1, 2},    {216, 29, 24, 1, 2},  {0, 300, 24, 1, 0},
    };
    for (const Case& c : cases) {
        viewer.frameCount = c.frameCount;
        // The value 7 marks a click that was ignored, so it shows that currentFrame was left
        // alone.
        viewer.currentFrame = 7;
        headlessQueueMouse({c.x, c.y, 0, c.buttons});
        drawReplayPanel(viewer);
        EXPECT_EQ(viewer.currentFrame, c.expected) << c.frameCount << " " << c.x << "," << c.y << " " << c.buttons;
    }
}

TEST_F(ReplayPanelDrawing, DrawsThePanelBarMarkersAndKnob) {
    // With 432 frames on a bar 432 pixels wide, frame f sits at x = 24 + f. The markers are
    // therefore expected at 240 and 324 and the knob at 124.
    viewer.frameCount = 432;
    viewer.currentFrame = 100;
    viewer.markerCount = 2;
    viewer.markerFrames[1] = 216;
    viewer.markerFrames[2] = 300;
    viewer.markerFrames[3] = 400;  // beyond markerCount
    const int presents = headlessPresentCount();
    drawReplayPanel(viewer);
    // The panel is drawn as part of a picture that its caller presents; a present of its own would
    // show a half-finished frame.
    EXPECT_EQ(headlessPresentCount(), presents);  // no lock and unlock of its own

    struct Pixel {
        int x, y;
        Argb32 colour;
    };
    // dark has alpha 0, unlike the opaque black used for the texts. Pixels are compared as whole
    // values, so the two are not interchangeable.
    constexpr Argb32 panel = 0xFF646464, dark = 0x00000000, light = 0xFFC8C8C8, marker = 0xFF0000C8, knob = 0xFFC8C800;
    // The points lie in pairs just inside and just outside each edge. The panel runs from (8, 8)
    // to (472, 128), and the light frame is the dark one moved by one pixel right and down. Column
    // 424 must stay panel colour, because the third marker is beyond markerCount.
    const std::vector<Pixel> pixels = {
        {8, 8, panel},    {472, 128, panel}, {7, 8, background}, {473, 60, background}, {60, 129, background},
        {12, 12, dark},   {467, 123, dark},  {12, 100, dark},    {13, 13, light},       {468, 124, light},
        {468, 60, light}, {200, 14, panel},  {240, 21, marker},  {324, 28, marker},     {240, 24, dark},
        {240, 19, panel}, {424, 21, panel},  {24, 20, dark},     {24, 28, dark},        {456, 20, dark},
        {456, 28, dark},  {300, 24, dark},   {124, 21, knob},    {124, 24, knob},       {121, 24, knob},
        {127, 24, knob},  {124, 27, knob},   {124, 20, panel},   {128, 24, dark},       {130, 22, panel},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(getPixel(nullptr, p.x, p.y), p.colour) << p.x << "," << p.y;
}

// The three texts, compared pixel by pixel with the same texts drawn on the panel colour.
TEST_F(ReplayPanelDrawing, DrawsTheTimesAndTheViewLine) {
    viewer.frameCount = 24000;
    viewer.currentFrame = 1234;
    viewer.playerCount = 1;
    viewer.playerTable[1].displayName = "Ann";
    viewer.viewMode = 3;
    drawReplayPanel(viewer);

    // The comparison image is the panel colour throughout, so the checked regions must hold
    // nothing of the bar or the frame lines.
    ImagePtr expected(createImage(640, 480, 0xFF646464u, 32));
    const std::vector<std::tuple<int, int, std::string>> texts = {{24, 32, "1:01.70"},
                                                                  {400, 32, "20:00.00"},
                                                                  {24, 48, "F3 view. Following Ann"}};
    for (const auto& [x, y, text] : texts) drawText(expected.get(), x, y, text, 0xFF000000);
    int inked = 0;
    for (const auto& [x, y, text] : texts)
        for (int py = y; py < y + 16; ++py)
            for (int px = x - 2; px < x + 8 * static_cast<int>(text.size()) + 2; ++px) {
                const Argb32 want = getPixel(expected.get(), px, py);
                inked += want == 0xFF000000 ? 1 : 0;
                ASSERT_EQ(getPixel(nullptr, px, py), want) << text << " at " << px << "," << py;
            }
    // Two blank areas would also match, so some text pixels must have been found.
    EXPECT_GT(inked, 100);
}

TEST_F(ReplayPanelDrawing, WithNoFramesEverythingSitsAtTheBarsStart) {
    // With a frame count of 0 the position cannot be found by dividing. Knob and marker both fall
    // back to x = 24, even though the marker's frame 50 is beyond the count.
    viewer.frameCount = 0;
    viewer.markerCount = 1;
    viewer.markerFrames[1] = 50;
    viewer.currentFrame = 0;
    drawReplayPanel(viewer);
    EXPECT_EQ(getPixel(nullptr, 24, 21), 0xFFC8C800u);  // the knob covers the marker at the start
    EXPECT_EQ(getPixel(nullptr, 24, 17), 0xFF646464u);
    // The bar keeps its full width without any frames.
    EXPECT_EQ(getPixel(nullptr, 240, 24), 0x00000000u);
}
