// Loading car shapes from the game's shape files, and the material table.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/resource_file.h"
#include "platform/common/text_rules.h"
#include "render/pipeline.h"

namespace {

constexpr char carResourceName[4] = {'c', 'a', 'r', '1'};

// Sequential little-endian reads from a resource held in memory; bytes past
// its end read 0, as bytes past the end of the file do.
struct Reader {
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;

    std::uint8_t byte() { return offset < bytes.size() ? bytes[offset++] : (++offset, std::uint8_t{0}); }
    std::int16_t signed16() {
        const unsigned low = byte(), high = byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
};

// The most bytes a shape resource can take: header, vertices, the unread
// block and records of at most 10 vertex numbers each.
std::size_t largestResource(int vertexCount, int recordCount, int paintJobCount) {
    return 4 + 6 * static_cast<std::size_t>(vertexCount) + 8 * static_cast<std::size_t>(recordCount) +
           static_cast<std::size_t>(recordCount) * (2 + static_cast<std::size_t>(paintJobCount) + 10);
}

// A car shape file is read whole with one call when it is no larger than
// this (car shapes are a few KiB); a larger one is read part by part.
constexpr long long wholeFileLimit = 256 * 1024;

// Bytes of an open file at any offset, bytes past its end reading 0: from the
// whole file held in memory, or from the file itself.
class ShapeFileBytes {
public:
    explicit ShapeFileBytes(File& file) : file_(file) {
        const long long size = openFileSize(file);
        if (size <= 0 || size > wholeFileLimit) return;
        bytes_.resize(static_cast<std::size_t>(size));
        whole_ = readBytes(file, 0, bytes_.data(), bytes_.size());
    }
    void read(long long offset, std::uint8_t* destination, std::size_t count) {
        if (!whole_) {
            (void)readBytes(file_, offset, destination,
                            count);  // a read error leaves zeros, read as bytes past the end
            return;
        }
        std::fill(destination, destination + count, std::uint8_t{0});
        if (offset < 0 || static_cast<unsigned long long>(offset) >= bytes_.size()) return;
        const auto start = static_cast<std::size_t>(offset);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), std::min(count, bytes_.size() - start),
                    destination);
    }

private:
    File& file_;
    std::vector<std::uint8_t> bytes_;
    bool whole_ = false;
};

template <typename ReadAt>
bool decodeShapeAt(Renderer& r, ReadAt&& readAt, long long offset, std::int8_t paintJob);

}  // namespace

int vertexNumbersOf(std::uint8_t type) {
    if (type >= primitivePoint && type <= primitivePolygonLast) return type;
    if (type == primitiveSphere) return 2;
    if (type == primitiveWheel) return 6;
    return 0;
}

bool decodeShapeResource(Renderer& r, File& file, long long offset, std::int8_t paintJob) {
    return decodeShapeAt(
        r,
        [&file](long long at, std::uint8_t* destination, std::size_t count) {
            (void)readBytes(file, at, destination, count);  // a read error leaves zeros, read as bytes past the end
        },
        offset, paintJob);
}

namespace {

template <typename ReadAt>
bool decodeShapeAt(Renderer& r, ReadAt&& readAt, long long offset, std::int8_t paintJob) {
    std::uint8_t header[4] = {0, 0, 0, 0};
    readAt(offset, header, 4);
    const int vertexCount = header[0];
    const int recordCount = header[1];
    const int paintJobCount = header[2];
    // One read of all the resource can hold, rather than one per byte.
    Reader in{std::vector<std::uint8_t>(largestResource(vertexCount, recordCount, paintJobCount)), 4};
    readAt(offset, in.bytes.data(), in.bytes.size());
    // A request beyond the shape's paint jobs (or below 1) takes the first.
    const int used = (paintJob >= 1 && paintJob <= paintJobCount) ? paintJob : 1;

    // Decoded apart first, so that a shape that does not fit leaves no trace.
    std::vector<Vertex> vertices(static_cast<std::size_t>(vertexCount));
    double lowest = 10.0, highest = 0.0;
    for (Vertex& v : vertices) {
        const double a = in.signed16(), b = in.signed16(), c = in.signed16();
        v.x = a / 512;
        v.z = b / 512;
        v.y = c / 512;
        if (v.z > highest) highest = v.z;
        if (v.z < lowest) lowest = v.z;
    }
    in.offset += 8 * static_cast<std::size_t>(recordCount);

    std::vector<Primitive> primitives;
    primitives.reserve(static_cast<std::size_t>(recordCount));
    std::uint8_t materials[256];
    for (int p = 0; p < recordCount; ++p) {
        Primitive entry;
        entry.type = in.byte();
        const std::uint8_t flags = in.byte();
        for (int j = 0; j < paintJobCount; ++j) materials[j] = in.byte();
        entry.frontMaterial = paintJobCount == 0 ? 0 : materials[used - 1];
        entry.backMaterial = (flags & 1) ? entry.frontMaterial : std::int16_t{-1};
        entry.layer = static_cast<std::int8_t>(static_cast<std::int8_t>(flags) >> 1);
        if (entry.type >= primitivePolygonFirst && entry.type <= primitivePolygonLast) {
            // A polygon becomes the fan (1, 2, 3), (1, 3, 4), ..., (1, n - 1, n).
            const int first = in.byte() + 1;
            int previous = in.byte() + 1;
            const int corners = entry.type;
            entry.type = primitiveTriangle;
            for (int k = 1; k <= corners - 2; ++k) {
                const int corner = in.byte() + 1;
                Primitive triangle;
                triangle.type = primitiveTriangle;
                triangle.frontMaterial = entry.frontMaterial;
                triangle.backMaterial = entry.backMaterial;
                triangle.layer = entry.layer;
                triangle.vertexIndex[0] = first;
                triangle.vertexIndex[1] = previous;
                triangle.vertexIndex[2] = corner;
                primitives.push_back(triangle);
                previous = corner;
            }
        } else {
            const int n = vertexNumbersOf(entry.type);
            for (int k = 0; k < n; ++k) entry.vertexIndex[k] = in.byte() + 1;
            primitives.push_back(entry);
        }
    }

    const auto primitiveCount = static_cast<int>(primitives.size());
    if (r.shapeCount >= shapeTableCapacity || r.vertexPoolCount + vertexCount > vertexPoolCapacity ||
        r.primitivePoolCount + primitiveCount > primitivePoolCapacity || vertexCount > workCapacity ||
        primitiveCount > workCapacity)
        return false;

    ShapeEntry& shape = r.shapeTable[++r.shapeCount];
    shape.firstVertex = r.vertexPoolCount + 1;
    shape.vertexCount = static_cast<std::int16_t>(vertexCount);
    shape.firstPrimitive = r.primitivePoolCount + 1;
    shape.primitiveCount = static_cast<std::int16_t>(primitiveCount);
    shape.centre = (lowest + highest) / 2;
    for (const Vertex& v : vertices) r.vertexPool[++r.vertexPoolCount] = v;
    for (const Primitive& p : primitives) r.primitivePool[++r.primitivePoolCount] = p;
    return true;
}

}  // namespace

void loadCarShape(Renderer& r, std::string_view path, std::int8_t paintJob) {
    // Only a file that can be read is opened: a named pipe would hold the open.
    if (!fileExists(path)) return;
    File file;
    if (openFile(file, path, FileMode::binaryRead) != 0) return;
    ShapeFileBytes bytes(file);
    // Bytes past the end read 0 and a failed read leaves zeros: every read counts as made.
    auto readAt = [&bytes](long long offset, std::uint8_t* destination, std::size_t count) {
        bytes.read(offset, destination, count);
        return true;
    };
    std::uint8_t countBytes[2] = {0, 0};
    readAt(resourceCountOffset, countBytes, 2);
    // A count of 0x8000 or more is negative and names no resource.
    const ResourceDirectory directory = resourceDirectory(countBytes);
    const int n = static_cast<int>(directory.count);
    if (n <= 0) {
        closeFile(file);
        return;
    }
    std::vector<std::uint8_t> names(resourceNameSize * static_cast<std::size_t>(n));
    readAt(directory.namePosition(0), names.data(), names.size());
    for (int i = 1; i <= n; ++i) {
        const std::uint8_t* name = &names[resourceNameSize * static_cast<std::size_t>(i - 1)];
        bool match = true;
        for (int k = 0; k < resourceNameSize; ++k)
            match = match && name[k] == static_cast<std::uint8_t>(carResourceName[k]);
        if (!match) continue;
        decodeShapeAt(r, readAt, *resourceDataStart(directory, i - 1, readAt), paintJob);
        break;
    }
    closeFile(file);
}

Material materialFromLine(std::string_view line) {
    Material m;
    std::uint32_t value = 0;
    for (const char ch : line) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        if (digit < 0) break;
        value = (value << 4) | static_cast<std::uint32_t>(digit);  // keeps the low 32 bits
    }
    m.colour.fill(value | 0xFF000000u);
    const std::string word = line.size() > 6 ? trimBlanks(lowerCase(line.substr(6))) : std::string();
    static constexpr std::string_view words[] = {"grate", "igrate", "grill", "igrill", "glass", "iglass", "trans"};
    for (std::size_t k = 0; k < std::size(words); ++k)
        if (word == words[k]) m.pattern = static_cast<std::uint8_t>(k + 1);
    return m;
}

void loadMaterials(Renderer& r, std::string_view dataFolder) {
    File file;
    const bool open = openFile(file, std::string(dataFolder) + "defmat.txt", FileMode::textInput) == 0;
    for (int m = 0; m < fileMaterialCount; ++m) r.materialTable[m] = materialFromLine(open ? readLine(file) : "");
    if (open) closeFile(file);
}
