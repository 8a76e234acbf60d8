// Invented sample cars and sample game folders, written with the standard
// library so that fixtures do not depend on the code they test.
#include "tools/sample_cars.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "tools/resource_writer.h"
#include "tools/shape_writer.h"

namespace {

// A car's name is one start and one end, 16 * 12 = 192 combinations, so names can repeat among the
// cars; only ids are kept distinct.
const char* const nameStarts[] = {"Amber", "Brisk",   "Cobalt",  "Dune",  "Ember",  "Flint",  "Gale", "Harrow",
                                  "Iris",  "Juniper", "Kestrel", "Lumen", "Marrow", "Nimbus", "Onyx", "Pike"};
const char* const nameEnds[] = {"Runner", "Comet",  "Dart",  "Sprite", "Vane",  "Bolt",
                                "Drift",  "Glider", "Arrow", "Rover",  "Skiff", "Spur"};
const char* const authors[] = {"Ada Quill", "Bram Osk", "Cleo Varn", "Dov Tern", "Esa Moor", "Finn Ardle"};

// Changes ASCII letters only and does not depend on the locale; digits and other bytes stay as
// they are.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A linear congruential generator; the unsigned arithmetic wraps modulo 2^32 by definition, so the
// sequence is the same on every platform. The low 8 bits are dropped because they repeat after
// short periods: the lowest one merely alternates.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// Joins the ids with commas and no blanks, as in "coun,abcd"; no cars give an empty string.
std::string idList(const std::vector<SampleCar>& cars) {
    std::string text;
    for (const SampleCar& car : cars) text += (text.empty() ? "" : ",") + car.id;
    return text;
}

}  // namespace

std::vector<std::uint8_t> sampleResourceBytes(const std::string& name) {
    std::vector<std::uint8_t> gnam(name.begin(), name.end());
    gnam.push_back(0);
    std::vector<std::uint8_t> parameters(48);
    // Filler that varies with the length of the name, cut to a byte: for a name of 10 characters,
    // byte 1 is 17 and byte 36 is 262 - 256 = 6.
    for (std::size_t i = 0; i < parameters.size(); ++i) parameters[i] = static_cast<std::uint8_t>(i * 7 + name.size());
    return encodeResourceFile({{"gnam", gnam}, {"simd", parameters}});
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
    // Binary mode matters on Windows, where text mode would turn the "\n" of each "\r\n" into
    // another "\r\n".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    return static_cast<bool>(out);
}

bool writeSampleCar(const std::string& folder, const SampleCar& car) {
    const std::string id = upper(car.id);
    bool good = true;
    // The write stands before "&& good" here and below, so that it still runs after an earlier
    // failure; the other way round, the first failure would skip all later files.
    if (car.withResource) good = writeBytes(join(folder, "CAR" + id + ".RES"), sampleResourceBytes(car.name)) && good;
    if (car.withShape) {
        std::uint32_t seed = 0;
        // Derives the shape's seed from the id alone, so a car gets the same seed whenever it is
        // written: "ab" gives 97 * 31 + 98 = 3105. The id is taken as given, not in upper case, so
        // changing its case changes the seed.
        for (char c : car.id) seed = seed * 31 + static_cast<unsigned char>(c);
        good = !writeCarShapeFile(folder, id, makeCarShape(seed)).empty() && good;
    }
    if (car.withDashboards) {
        // The manager only lists dashboard files; a few bytes stand in for them.
        for (const char* kind : {"STDA", "STDB"})
            good = writeBytes(join(folder, kind + id + ".VSH"), {0x10, 0x00, 0x01, 0x00, 'v', 's', 'h', 0}) && good;
    }
    if (!car.author.empty())
        good = writeTextLines(join(folder, "CAR" + id + ".CCF"), {"# car information", "author=" + car.author}) && good;
    return good;
}

std::vector<SampleCar> makeSampleCars(int count, std::uint32_t seed) {
    std::vector<SampleCar> cars;
    std::set<std::string> used;
    // The multiplication moves neighbouring seeds such as 1 and 2 far apart, so that their
    // sequences do not start alike.
    std::uint32_t state = seed * 2654435761u + 7;
    while (static_cast<int>(cars.size()) < count) {
        std::string id;
        for (int i = 0; i < 4; ++i) id += static_cast<char>('a' + nextRandom(state) % 26);
        // "coun" is kept for the default car that writeSampleGameFolder adds itself. A reserved or
        // repeated id is skipped before anything is added, so the loop draws again until count
        // cars exist.
        if (id == "coun" || !used.insert(id).second) continue;
        SampleCar car;
        car.id = id;
        car.name = std::string(nameStarts[nextRandom(state) % std::size(nameStarts)]) + " " +
                   nameEnds[nextRandom(state) % std::size(nameEnds)];
        // The size is taken before the car is added, so the cars at index 0, 3, 6 and so on get an
        // author. Only they draw a number for it, so changing this condition also changes the cars
        // that follow.
        if (cars.size() % 3 == 0) car.author = authors[nextRandom(state) % std::size(authors)];
        cars.push_back(car);
    }
    return cars;
}

bool writeSampleGameFolder(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The configuration file stores these paths, so they are made absolute to hold from any
    // working directory.
    const std::string base = fs::absolute(root, error).lexically_normal().string();
    if (error) return false;
    const std::string garage = join(base, "Garage");
    const std::string junk = join(base, "Junk");
    fs::create_directories(garage, error);
    fs::create_directories(junk, error);
    // Decides by the result rather than by the error codes above: folders that already exist are
    // fine, so the function can write over an earlier sample.
    if (!fs::is_directory(garage) || !fs::is_directory(junk)) return false;

    bool good = writeTextLines(join(base, "opp3.pre"), {"sample opponent"}) &&
                writeBytes(join(base, "game2.p3s"), {'s', 'a', 'm', 'p', 'l', 'e', 0});

    std::vector<SampleCar> gameCars = makeSampleCars(11, 1);
    // The default car goes to the front, making 12 cars and moving the generated ones up by one:
    // gameCars[3] below is the third generated car.
    gameCars.insert(gameCars.begin(), SampleCar{"coun", "Coulee Runner", "Ada Quill"});
    for (const SampleCar& car : gameCars) good = writeSampleCar(base, car) && good;

    const std::vector<SampleCar> garageCars = makeSampleCars(40, 2);
    for (const SampleCar& car : garageCars) good = writeSampleCar(garage, car) && good;

    // The group mixes cars of the main folder with cars of a garage. The fixed indices need at
    // least 4 game cars and 18 garage cars, so keep the counts above them.
    const std::vector<SampleCar> groupCars = {gameCars[0], gameCars[3], garageCars[5], garageCars[17]};
    good = writeTextLines(join(base, "wrenbay.cfg"),
                          {"# Wrenbay sample configuration", "stunts=" + base, "garage=Garage|" + garage,
                           "garage=Junk|" + junk, "group=Favourites|" + idList(groupCars), "defaultcar=coun",
                           "autoupdate=never", "unzip=unzip -o $zipfile -d $targetdir"}) &&
           good;
    return good;
}
