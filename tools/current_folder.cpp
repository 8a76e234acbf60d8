// The current-folder guard of the tests.
#include "tools/current_folder.h"

#include <system_error>

CurrentFolder::CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;  // a destructor must not throw; the folder was current a moment ago
    std::filesystem::current_path(previous_, ignored);
}
