// The replay viewer: the players of a folder's replays with their car objects,
// each frame's positions from the frame files, and the panel with the time bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "render/renderer.h"

constexpr int playerTableCapacity = 50;
constexpr int markerCapacity = 100;
constexpr int frameRecordSize = 1120;
constexpr long long firstFrameOffset = 2;
constexpr int framesPerSecond = 20;
constexpr std::int16_t playerTagBase = 1000;  // player k owns the viewer object tagged k + 1000

// Panel and time bar, in screen pixels.
constexpr int panelLeft = 8, panelTop = 8, panelRight = renderWidth - 8, panelBottom = 128;
constexpr int timeBarLeft = 24, timeBarRight = 456, timeBarY = 24, timeBarTop = 20, timeBarBottom = 28;

struct PlayerEntry {
    std::string displayName;  // replay name without its extension, or the "name" of "players.cfg"
    std::string replayFile;   // as listed, extension included
    std::string frameFile;    // paired frame file as listed; empty when none
    std::string carId;        // 4 bytes from the replay file
    std::int8_t paintJob = 0;
    std::string frameFilePath;  // replayFolder + "\" + frameFile
};

// The players and the viewer state; the loop that drives the viewer sets
// replayFolder, firstCarShape, viewMode, followedPlayer and the markers.
struct ReplayViewer {
    std::array<PlayerEntry, playerTableCapacity + 1> playerTable{};  // from 1
    std::int8_t playerCount = 0;
    std::string replayFolder;
    std::int16_t firstCarShape = 0;
    std::int32_t currentFrame = 0;
    std::int32_t frameCount = 0;  // the last frame number; only ever raised
    std::int8_t viewMode = 0;
    std::int16_t followedPlayer = 1;
    std::array<std::int32_t, markerCapacity + 1> markerFrames{};  // from 1
    std::int16_t markerCount = 0;
};

// Reads replayFolder: loads its first ".trk" through loadTrack, adds a player
// for every ".rpl" (at most 50 in all), pairs each ".bin" with the player of
// the same name (letter case aside) and raises frameCount to its last frame,
// loads each player's "ST<id>.3SH" of the current folder with its paint job,
// gives each player a viewer object of shape firstCarShape + k - 1 (while
// viewerObjects has room), then runs loadPlayers. A car id holding a byte
// that would change the path ("\", "/", ":" or NUL) loads no shape.
void openReplayViewer(Renderer& r, ReplayViewer& viewer);

// Moves every player's viewer object to currentFrame of its frame file (the
// file's last record beyond its end). A player without a frame file, or
// without an object, moves nothing.
void readReplayFrame(Renderer& r, ReplayViewer& viewer);

// Takes a left click on the time bar as the new currentFrame (at most
// frameCount), then draws the panel on the screen; no lock of its own.
// With frameCount 0 every frame lies at the bar's left end.
void drawReplayPanel(ReplayViewer& viewer);

// Reads replayFolder + "\players.cfg": a line ending in ":" selects the player
// of that replay file (letter case kept), "name = ..." renames the selected
// one; a name before any selection does nothing. A missing file changes nothing.
void loadPlayers(ReplayViewer& viewer);

// "m:ss.hh" of a frame number at 20 frames a second.
std::string timeText(std::int32_t frame);
// The panel's line naming the view and the followed player.
std::string viewLine(const ReplayViewer& viewer);

// One entry emptied (every string empty, paintJob 0); every field copied;
// the strings released, frameFilePath first and displayName last.
void initPlayerEntry(PlayerEntry& entry);
void copyPlayerEntry(PlayerEntry& target, const PlayerEntry& source);
void destroyPlayerEntry(PlayerEntry& entry);
// Entries 1 to 50 emptied in that order; released from 50 down to 1.
void constructPlayerTable(ReplayViewer& viewer);
void destroyPlayerTable(ReplayViewer& viewer);
