// Writes a zip archive of deflated files, for test fixtures that
// the real unzip then extracts.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One file of the archive: its name inside the archive ("dir/name" for a file
// below a folder, which unzip makes) and its bytes.
using ZipMember = std::pair<std::string, std::string>;

// Writes the members into a new archive at path; false when it cannot be written.
bool writeZip(const std::string& path, const std::vector<ZipMember>& members);
