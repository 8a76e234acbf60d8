// Zip archives as zip itself writes small files: each file deflated (here in
// one block of fixed codes, literals only) after its local header, then the
// central directory and its end record, all little-endian.
#include "tools/zip_writer.h"

#include <cstdint>
#include <fstream>

namespace {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Deflate's bits go out from the lowest bit of each byte up; Huffman codes
// are sent from their highest bit down.
struct BitWriter {
    std::string bytes;
    unsigned pending = 0;
    int count = 0;
    void bits(unsigned value, int width) {
        for (int i = 0; i < width; ++i) push((value >> i) & 1u);
    }
    void code(unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i) push((value >> i) & 1u);
    }
    void push(unsigned bit) {
        pending |= bit << count;
        if (++count == 8) {
            bytes += static_cast<char>(pending);
            pending = 0;
            count = 0;
        }
    }
    std::string finish() {
        if (count > 0) bytes += static_cast<char>(pending);
        return bytes;
    }
};

std::string deflated(const std::string& data) {
    BitWriter out;
    out.bits(1, 1);  // the last block
    out.bits(1, 2);  // fixed Huffman codes
    for (const unsigned char byte : data) {
        if (byte < 144) out.code(0x30 + byte, 8);
        else out.code(0x190 + byte - 144, 9);
    }
    out.code(0, 7);  // end of block
    return out.finish();
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields that the local header and the central directory entry share:
// version needed, flags, method 8 (deflate), time and date, CRC and sizes, name length.
void putCommon(std::string& out, const ZipMember& member, std::uint32_t crc, std::size_t packedSize) {
    put16(out, 20);
    put16(out, 0);
    put16(out, 8);
    put16(out, 0);
    put16(out, 0x21);  // 1980-01-01
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(packedSize));
    put32(out, static_cast<std::uint32_t>(member.second.size()));
    put16(out, static_cast<std::uint32_t>(member.first.size()));
}

}  // namespace

bool writeZip(const std::string& path, const std::vector<ZipMember>& members) {
    std::string archive, directory;
    for (const ZipMember& member : members) {
        const std::uint32_t crc = crc32(member.second);
        const std::string packed = deflated(member.second);
        const auto offset = static_cast<std::uint32_t>(archive.size());
        put32(archive, 0x04034B50);
        putCommon(archive, member, crc, packed.size());
        put16(archive, 0);  // extra field length
        archive += member.first + packed;

        put32(directory, 0x02014B50);
        put16(directory, 20);  // made by
        putCommon(directory, member, crc, packed.size());
        put16(directory, 0);  // extra field length
        put16(directory, 0);  // comment length
        put16(directory, 0);  // disk number
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += member.first;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054B50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(members.size()));
    put16(archive, static_cast<std::uint32_t>(members.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);  // comment length
    std::ofstream out(path, std::ios::binary);
    out << archive;
    return static_cast<bool>(out.flush());
}
