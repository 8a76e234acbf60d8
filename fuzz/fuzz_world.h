// The fixed files that fuzz targets find beside their inputs (cars in a game
// folder and garages, car shapes, a translation table), and the names that
// the seed writer (fuzz_seeds) puts into the seeds so that they reach them.
#pragma once

#include <cstdint>

namespace fuzzworld {

// A car of the id-list target: its folder (0 the game folder, 1 and 2 the
// garages) and whether it has an author file.
struct PlacedCar {
    int folder;
    const char* id;
    const char* name;
    const char* author;  // "" writes no author file
};

inline constexpr int garageCount = 3;  // garage 3 has no folder set
inline constexpr PlacedCar placedCars[] = {
    {0, "coun", "Countach", "Finn Ardle"}, {0, "abcd", "Alpha", ""},        {0, "pk3s", "Packed Only", ""},
    {1, "efgh", "Echo", "Ada Quill"},      {1, "abcd", "Alpha Two", ""},    {1, "ijkl", "India", ""},
    {2, "efgh", "Echo Two", ""},           {2, "mnop", "Mike", "Bram Osk"}, {2, "qrst", "Quebec", ""},
};
// The car of the game folder whose files pass the 8 a car can list.
inline constexpr const char* crowdedCarId = "abcd";
// The car of the game folder whose only shape is packed.
inline constexpr const char* packedCarId = "pk3s";

// The cars whose ST<id>.3SH the replay target writes into its folder.
inline constexpr const char* replayCarIds[] = {"ZAPX", "QUIL", "ROVA", "TEAL", "BRIX", "MOTH"};
inline constexpr int replayCarCount = 6;
// The replay target's further replay files: "P00.RPL" to "P63.RPL".
inline constexpr int maxReplayCopies = 64;
// Copies below this number also get a frame file of their own.
inline constexpr int copiesWithFrames = 4;

}  // namespace fuzzworld
