// A car's display name: the text of resource "gnam" of its resource file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/common/resource_file.h"

// The text of resource "gnam" (the first resource when none of the first 8
// names is "gnam") of the resource file at path; "" when it cannot be read or
// the 40 bytes read hold no zero byte.
std::string readCarName(std::string_view path);

// The name by readCarName's rule, its bytes read with `readAt(offset,
// destination, count)`, which reads bytes past the end as zeros, fails before
// the start and returns whether it could read.
template <typename ReadAt>
std::string carNameFrom(ReadAt&& readAt) {
    constexpr int searchedNameCount = 8;  // only the first 8 names are searched for "gnam"
    constexpr std::size_t nameFieldSize = 40;
    // The count and the first 8 names after it, in one read.
    std::uint8_t header[2 + resourceNameSize * searchedNameCount] = {};
    std::uint8_t data[nameFieldSize] = {};
    if (!readAt(resourceCountOffset, header, sizeof header)) return "";
    const ResourceDirectory directory = resourceDirectory(header);
    const std::string_view nameBytes(reinterpret_cast<const char*>(header + 2), sizeof header - 2);
    const std::size_t found = nameBytes.find("gnam");
    // A byte search: a "gnam" straddling two names counts in the slot it starts in.
    const long long slot = found == std::string_view::npos ? 0 : static_cast<long long>(found / resourceNameSize);
    const std::optional<long long> start = resourceDataStart(directory, slot, readAt);
    if (!start || !readAt(*start, data, sizeof data)) return "";
    const void* zero = std::memchr(data, 0, sizeof data);
    if (!zero) return "";
    return std::string(reinterpret_cast<const char*>(data),
                       static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data));
}
