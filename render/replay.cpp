// The replay viewer: set-up from a folder of a track, replays and frame files,
// the players' names, each frame's car positions and the time-bar panel.
#include "render/replay.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "platform/common/resource_file.h"
#include "platform/common/text_rules.h"
#include "render/pipeline.h"
#include "render/track.h"

namespace {

// Drives a replay viewer from one folder. Opening it loads the track, fills playerTable from the
// replays, pairs frame files with the players and gives them viewer objects. From then on a frame
// number, currentFrame, is the link between the parts: the panel sets it from the mouse, and
// readReplayFrame turns it into a record offset and writes that record's position and angles into
// the objects. A player and its object are tied by a tag and not by index, because the renderer
// reorders the objects. Players, markers and objects are all counted from 1.
constexpr std::size_t extensionLength = 4;
constexpr std::size_t carIdLength = 4;
constexpr double frameUnit = 32768;
constexpr double angleFactor = 3.14159 / 512;  // 1024 units make one turn
constexpr double yawOffset = 6.283;

constexpr Argb32 panelColour = 0xFF646464, outlineDark = 0x00000000, outlineLight = 0xFFC8C8C8;
constexpr Argb32 markerColour = 0xFF0000C8, barColour = 0x00000000, knobColour = 0xFFC8C800;
constexpr Argb32 textColour = 0xFF000000;
constexpr double knobRadius = 3;

// Offsets within a frame record.
constexpr std::size_t recordX = 338, recordZ = 342, recordY = 346;
constexpr std::size_t recordYaw = 362, recordPitch = 364, recordRoll = 366;

std::string inFolder(const ReplayViewer& viewer, std::string_view name) {
    return viewer.replayFolder + "\\" + std::string(name);
}

// Takes the last four characters without looking for a dot, so "Race.RPL" gives ".rpl". A name of
// four characters or fewer comes back whole.
std::string extensionOf(std::string_view name) {
    return lowerCase(name.size() > extensionLength ? name.substr(name.size() - extensionLength) : name);
}

std::string withoutExtension(std::string_view name) {
    return std::string(name.substr(0, name.size() > extensionLength ? name.size() - extensionLength : 0));
}

// Loops over playerTable take their limit from here, so a playerCount outside 0 to 50 cannot lead
// them past the array.
int playersInTable(const ReplayViewer& viewer) { return std::clamp<int>(viewer.playerCount, 0, playerTableCapacity); }

// A car id taken from a file must not turn the shape's name into another path.
bool safeCarId(std::string_view id) {
    // The length 4 is spelled out because a view built from the plain literal would end at the NUL
    // and leave it out of the set.
    return id.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

// The last frame of a frame file of the given size, (size - 3) div 1120.
long long lastFrameOf(long long size) { return (size - 3) / frameRecordSize; }

std::string twoDigits(std::int32_t value) { return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value); }

void findTrack(Renderer& r, const ReplayViewer& viewer) {
    std::string track;
    // nextFolderEntry takes no argument, so the position in the listing is kept outside the loop;
    // the body must not start another listing.
    for (std::string name = firstFolderEntry(inFolder(viewer, "*"), listPlainAndReadOnly); !name.empty();
         name = nextFolderEntry())
        if (extensionOf(name) == ".trk") {
            track = name;
            break;
        }
    loadTrack(r, inFolder(viewer, track));
}

void addReplays(ReplayViewer& viewer) {
    for (std::string name = firstFolderEntry(inFolder(viewer, "*.*"), listPlainAndReadOnly); !name.empty();
         name = nextFolderEntry()) {
        // A full table skips the remaining replays but still walks the listing to its end.
        if (extensionOf(name) != ".rpl" || viewer.playerCount >= playerTableCapacity) continue;
        PlayerEntry& player = viewer.playerTable[++viewer.playerCount];
        player.displayName = withoutExtension(name);
        player.replayFile = name;
        // Zeroed first: a replay that cannot be opened gets a car id of four NULs, which safeCarId
        // refuses in loadCars, so no shape is loaded for it.
        std::uint8_t head[carIdLength + 1] = {};
        File file;
        if (openFile(file, inFolder(viewer, name), FileMode::binaryRead) == 0) {
            (void)readBytes(file, 0, head, sizeof head);  // a read error leaves no car id, as a short file
            closeFile(file);
        }
        player.carId.assign(reinterpret_cast<const char*>(head), carIdLength);
        // The stored byte counts paint jobs from 0 and the shape decoder from 1, so 0 becomes 1.
        // The sum wraps in 8 bits: 255 becomes 0, which the decoder replaces with the first paint
        // job.
        player.paintJob = static_cast<std::int8_t>(static_cast<std::uint8_t>(head[carIdLength] + 1));
    }
}

void pairFrameFiles(ReplayViewer& viewer) {
    const int players = playersInTable(viewer);
    for (std::string name = firstFolderEntry(inFolder(viewer, "*.*"), listPlainAndReadOnly); !name.empty();
         name = nextFolderEntry()) {
        if (extensionOf(name) != ".bin") continue;
        const std::string base = lowerCase(withoutExtension(name));
        for (int k = 1; k <= players; ++k) {
            PlayerEntry& player = viewer.playerTable[k];
            if (lowerCase(player.displayName) != base) continue;
            player.frameFile = name;
            player.frameFilePath = inFolder(viewer, name);
            File file;
            if (openFile(file, player.frameFilePath, FileMode::binaryRead) == 0) {
                // A file of 3362 bytes is 2 bytes and three records: (3362 - 3) / 1120 = 2, the
                // last of frames 0 to 2. The limit is applied in 64 bits, before the value is
                // narrowed.
                const long long last = std::min<long long>(lastFrameOf(openFileSize(file)),
                                                           std::numeric_limits<std::int32_t>::max());
                // The longest frame file decides the length of the time bar; players with shorter
                // files rest on their last record.
                if (last > viewer.frameCount) viewer.frameCount = static_cast<std::int32_t>(last);
                closeFile(file);
            }
            break;
        }
    }
}

void loadCars(Renderer& r, const ReplayViewer& viewer) {
    const int players = playersInTable(viewer);
    for (int k = 1; k <= players; ++k) {
        const PlayerEntry& player = viewer.playerTable[k];
        if (safeCarId(player.carId)) loadCarShape(r, "ST" + player.carId + ".3SH", player.paintJob);
        // Goes on to the next player and does not leave the loop, so the remaining car shapes are
        // still loaded when there is no room for their objects.
        if (r.viewerObjectCount >= viewerObjectCapacity) continue;
        ViewerObject& object = r.viewerObjects[++r.viewerObjectCount];
        object.shape = static_cast<std::int16_t>(viewer.firstCarShape + k - 1);
        object.playerTag = static_cast<std::int16_t>(k + playerTagBase);
    }
}

// Searches by tag because sortObjects swaps the entries of viewerObjects by distance; player 3 is
// the object tagged 1003, wherever it now stands.
ViewerObject* objectOf(Renderer& r, int player) {
    const int count = std::clamp<int>(r.viewerObjectCount, 0, viewerObjectCapacity);
    for (int j = 1; j <= count; ++j)
        if (r.viewerObjects[j].playerTag == player + playerTagBase) return &r.viewerObjects[j];
    return nullptr;
}

// The frame's record of the player's frame file; false when it cannot be read.
bool readFrameRecord(const PlayerEntry& player, std::int32_t frame, std::uint8_t* record) {
    if (player.frameFilePath.empty()) return false;
    File file;
    if (openFile(file, player.frameFilePath, FileMode::binaryRead) != 0) return false;
    const long long size = openFileSize(file);
    const long long wanted = std::max<std::int32_t>(frame, 0);
    // Frame 2 starts at 2 + 2 * 1120 = 2242. In a file of 3362 bytes, frame 9 lies past the last
    // one and reads from 3362 - 1120, again 2242. A negative frame counts as 0.
    const long long offset = wanted > lastFrameOf(size) ? std::max(size - frameRecordSize, 0LL)
                                                        : firstFrameOffset + frameRecordSize * wanted;
    const bool read = readBytes(file, offset, record, frameRecordSize);
    closeFile(file);
    return read;
}

}  // namespace

// The order of the steps matters. pairFrameFiles compares file names with displayName, which must
// still be the replay's own name, so loadPlayers, which may rename players, comes last. loadCars
// needs the car ids and paint jobs that addReplays has read.
void openReplayViewer(Renderer& r, ReplayViewer& viewer) {
    findTrack(r, viewer);
    addReplays(viewer);
    pairFrameFiles(viewer);
    loadCars(r, viewer);
    loadPlayers(viewer);
}

void readReplayFrame(Renderer& r, ReplayViewer& viewer) {
    const int players = playersInTable(viewer);
    for (int k = 1; k <= players; ++k) {
        ViewerObject* object = objectOf(r, k);
        if (!object) continue;
        std::uint8_t record[frameRecordSize] = {};
        // When the record cannot be read, the object keeps the place and angles it had before.
        if (!readFrameRecord(viewer.playerTable[k], viewer.currentFrame, record)) continue;
        // A stored 0 lands on -1, the edge of the base from buildTrackBase. A stored 98304 is 3
        // units and becomes 2, the centre of column 1. Height has no such shift.
        object->x = readSigned32(record + recordX) / frameUnit - 1;
        object->z = readSigned32(record + recordZ) / frameUnit;
        object->y = readSigned32(record + recordY) / frameUnit - 1;
        // A stored 256 is a quarter turn, about 1.5708, and becomes about -4.7122, which points
        // the same way.
        object->yaw = readSigned16(record + recordYaw) * angleFactor - yawOffset;
        object->pitch = readSigned16(record + recordPitch) * angleFactor;
        object->roll = readSigned16(record + recordRoll) * angleFactor;
    }
}

void drawReplayPanel(ReplayViewer& viewer) {
    // With no frames the scale would be infinite; everything then sits at the bar's start.
    const double scale = viewer.frameCount > 0 ? static_cast<double>(panelRight - panelLeft - 32) / viewer.frameCount
                                               : 0.0;
    const MouseReading mouse = pollMouse();
    if (mouse.buttons == 1 && mouse.y >= timeBarTop && mouse.y <= timeBarBottom && mouse.x >= timeBarLeft &&
        mouse.x <= timeBarRight) {
        // The scale is in pixels per frame: at 0.5, a click 100 pixels from the bar's start gives
        // frame 200. Rounding or a click near the end can pass the last frame, hence the limit on
        // the next line.
        const long long frame = scale > 0 ? roundToInt((mouse.x - timeBarLeft) / scale) : 0;
        viewer.currentFrame = static_cast<std::int32_t>(std::min<long long>(frame, viewer.frameCount));
    }

    // Later drawing covers earlier drawing: the fill wipes the old panel, and the knob follows the
    // markers and the bar so that they do not hide it.
    fillBox(nullptr, panelLeft, panelTop, panelRight, panelBottom, panelColour);
    drawBox(nullptr, 12, 12, 467, 123, outlineDark);
    drawBox(nullptr, 13, 13, 468, 124, outlineLight);
    const int markers = std::clamp<int>(viewer.markerCount, 0, markerCapacity);
    for (int m = 1; m <= markers; ++m) {
        const double x = timeBarLeft + scale * viewer.markerFrames[m];
        drawLine(nullptr, x, timeBarTop, x, timeBarBottom, markerColour);
    }
    drawLine(nullptr, timeBarLeft, timeBarY, timeBarRight, timeBarY, barColour);
    drawLine(nullptr, timeBarLeft, timeBarTop, timeBarLeft, timeBarBottom, barColour);
    drawLine(nullptr, timeBarRight, timeBarTop, timeBarRight, timeBarBottom, barColour);
    fillCircle(nullptr, timeBarLeft + scale * viewer.currentFrame, timeBarY, knobRadius, knobColour);
    drawText(nullptr, 24, 32, timeText(viewer.currentFrame), textColour);
    drawText(nullptr, 400, 32, timeText(viewer.frameCount), textColour);
    drawText(nullptr, 24, 48, viewLine(viewer), textColour);
}

void loadPlayers(ReplayViewer& viewer) {
    File file;
    if (openFile(file, inFolder(viewer, "players.cfg"), FileMode::textInput) != 0) return;
    const int players = playersInTable(viewer);
    int current = 0;  // none selected yet
    while (!endOfFile(file)) {
        const std::string line = readLine(file);
        // This test comes before the search for "=", so a line such as "name = A:" is taken as a
        // selection. A blank after the colon makes the line no selection.
        if (!line.empty() && line.back() == ':') {
            const std::string replay = trimBlanks(std::string_view(line).substr(0, line.size() - 1));
            for (int k = 1; k <= players; ++k)
                if (viewer.playerTable[k].replayFile == replay) {
                    current = k;
                    break;
                }
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = lowerCase(trimBlanks(std::string_view(line).substr(0, equals)));
        // The key was put in lower case, so "Name" works as well. Entry 0 belongs to no player and
        // stands for no selection.
        if (key == "name" && current != 0)
            viewer.playerTable[current].displayName = trimBlanks(std::string_view(line).substr(equals + 1));
    }
    closeFile(file);
}

// Frame 1234 gives 1234 / 1200 = 1 minute, 34 / 20 = 1 second and 14 * 5 = 70 hundredths, so
// "1:01.70".
std::string timeText(std::int32_t frame) {
    const std::int32_t minutes = frame / (60 * framesPerSecond);
    const std::int32_t seconds = frame % (60 * framesPerSecond) / framesPerSecond;
    const std::int32_t hundredths = frame % framesPerSecond * (100 / framesPerSecond);
    return std::to_string(minutes) + ":" + twoDigits(seconds) + "." + twoDigits(hundredths);
}

std::string viewLine(const ReplayViewer& viewer) {
    const int k = viewer.followedPlayer;
    // followedPlayer is set by the caller, so a number outside the table gives an empty name
    // instead of a read past the array.
    const std::string name = k >= 1 && k <= playerTableCapacity ? viewer.playerTable[k].displayName : "";
    switch (viewer.viewMode) {
        case 0:
        case 5: return "Free View";
        case 1: return "F1 view. Following " + name;
        case 3: return "F3 view. Following " + name;
        default: return "";
    }
}

void initPlayerEntry(PlayerEntry& entry) { entry = PlayerEntry{}; }

void copyPlayerEntry(PlayerEntry& target, const PlayerEntry& source) { target = source; }

void destroyPlayerEntry(PlayerEntry& entry) {
    // Swapping with a temporary hands it the string's buffer, which is released with it; clear()
    // could keep the memory. paintJob keeps its value.
    for (std::string* s : {&entry.frameFilePath, &entry.carId, &entry.frameFile, &entry.replayFile, &entry.displayName})
        std::string().swap(*s);
}

void constructPlayerTable(ReplayViewer& viewer) {
    for (int k = 1; k <= playerTableCapacity; ++k) initPlayerEntry(viewer.playerTable[k]);
}

// Only the entries are released; playerCount stays as it was, as it does in constructPlayerTable.
void destroyPlayerTable(ReplayViewer& viewer) {
    for (int k = playerTableCapacity; k >= 1; --k) destroyPlayerEntry(viewer.playerTable[k]);
}
