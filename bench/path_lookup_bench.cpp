// Looking up names that do not exist yet in a folder of 3,000 files (what a
// move into a full garage or an icon pass does for every new file): the
// letter-case rule must know that no entry of that name exists in another
// case. Side by side against one status call of each name (all a look-up
// costs where names ignore case) and against listing the folder (what each
// such look-up cost before the folder's names were kept).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "platform/platform.h"
#include "tools/scratch_folder.h"

namespace {

constexpr int fileCount = 3000;
constexpr int lookUpsPerRound = 100;

struct BenchFolder {
    ScratchFolder scratch{"wrenbay-lookup-bench-"};
    std::vector<std::string> newNames;   // program paths of names not in the folder
    std::vector<std::string> newNative;  // the same as system paths
    BenchFolder() {
        for (int i = 0; i < fileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "CAR%05d.RES", i);
            std::ofstream(scratch.root() / name) << "x";
        }
        for (int i = 0; i < lookUpsPerRound; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "new%05d.res", i);
            newNames.push_back(scratch.path() + "\\" + name);
            newNative.push_back(scratch.file(name));
        }
    }
};

// Made at the first use, and gone with the program.
const BenchFolder& folder() {
    static const BenchFolder made;
    return made;
}

bool lookUpNewNames() {
    bool none = true;
    for (const std::string& name : folder().newNames) none = !fileExists(name) && none;
    return none;
}

void BM_LookUpNewNames_VsOneStatusEach(benchmark::State& state) {
    folder();  // made before anything is timed
    bool good = true;
    bench::sideBySide(
        state, [] {}, [&] { good = lookUpNewNames() && good; },
        [&] {
            struct stat status;
            for (const std::string& name : folder().newNative) good = lstat(name.c_str(), &status) != 0 && good;
        });
    if (!good) state.SkipWithError("a new name was found");
}

void BM_LookUpNewNames_VsOneListingEach(benchmark::State& state) {
    folder();
    bool good = true;
    bench::sideBySide(
        state, [] {}, [&] { good = lookUpNewNames() && good; },
        [&] {
            for (std::size_t i = 0; i < folder().newNative.size(); ++i) {
                DIR* listing = opendir(folder().scratch.path().c_str());
                int entries = 0;
                while (readdir(listing)) ++entries;
                closedir(listing);
                good = entries > fileCount && good;
            }
        });
    if (!good) state.SkipWithError("the listing failed");
}

}  // namespace

BENCHMARK(BM_LookUpNewNames_VsOneStatusEach)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpNewNames_VsOneListingEach)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
