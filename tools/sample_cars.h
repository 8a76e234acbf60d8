// Generates invented sample cars (resource file with "gnam", car-like shape,
// dashboard files, optional author file) and whole sample game folders, for
// the demo and as test fixtures. Paths are the system's own (native) paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/scratch_folder.h"

struct SampleCar {
    std::string id;           // up to 4 characters; file names use it in upper case
    std::string name;         // stored in resource "gnam"
    std::string author = "";  // "" writes no author file
    bool withResource = true;
    bool withShape = true;
    bool withDashboards = true;
};

// The resource file's bytes: "gnam" holding name and a zero byte, then a
// small parameter resource.
std::vector<std::uint8_t> sampleResourceBytes(const std::string& name);
// Writes CAR<ID>.RES, ST<ID>.3SH, STDA<ID>.VSH, STDB<ID>.VSH and, with an
// author, CAR<ID>.CCF into folder (which must exist); false on any failure.
bool writeSampleCar(const std::string& folder, const SampleCar& car);
// Writes a text file of lines, each ended by CR LF; false on failure.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);

// count invented cars with distinct ids, the same for the same seed; every
// third one has an author.
std::vector<SampleCar> makeSampleCars(int count, std::uint32_t seed);

// A sample game folder at root (created when missing): the marker files
// "opp3.pre" and "game2.p3s", 12 cars (the default car "coun" among them),
// garages "Garage" (40 cars) and "Junk", one group, author files for some
// cars, and a wrenbay.cfg naming them. false on failure.
bool writeSampleGameFolder(const std::string& root);
