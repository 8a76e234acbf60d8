// DOS path forms, long-name detection and canonical paths.
#include "platform/dos/dos_path.h"

#include <cstring>

#include "platform/common/attribute_filter.h"

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters no name may hold, and those only long names may.
bool forbiddenAnywhere(unsigned char c) { return c < 32 || std::strchr("*?<>|\"", c) != nullptr; }
// strchr also finds the NUL that ends the list, but dosPath tests forbiddenAnywhere first, which
// has turned a NUL away by then.
bool forbiddenInShortNames(unsigned char c) { return std::strchr("+,;=[] ", c) != nullptr; }

// A component DOS keeps as it is: "." and "..", else at most 8 characters, a
// dot and at most 3 more.
bool fitsShortName(std::string_view name) {
    if (name == "." || name == "..") return true;
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return !name.empty() && name.size() <= 8;
    // "README.TXT" passes with its dot at 6 and three bytes after it; a leading dot, as in ".cfg",
    // fails.
    if (dot == 0 || dot > 8 || name.size() - dot - 1 > 3) return false;
    return name.find('.', dot + 1) == std::string_view::npos;
}

int longNameState = -1;  // -1 not yet asked, 0 no, 1 yes

}  // namespace

bool longNames() {
    // DOS is asked only until an answer is kept; the asking overwrites the start of the transfer
    // buffer.
    if (longNameState < 0) {
        // Get volume information of C:\; DOS without long names leaves AX 7100h.
        RealModeRegisters r{};
        if (!putName("C:\\")) return false;
        r.eax = 0x71A0;
        r.ds = transferSegment();
        r.edx = 0;
        r.es = transferSegment();
        // The file system's name is answered here, at most 32 bytes (CX), clear of the four bytes
        // of the root's name at offset 0.
        r.edi = 64;
        r.ecx = 32;
        r = realInterrupt(0x21, r);
        longNameState = !(r.flags & carryFlag) && (r.eax & 0xFFFF) != dosFunctionUnsupported ? 1 : 0;
    }
    return longNameState == 1;
}

std::uint32_t nameFunction(std::uint8_t shortFunction, std::uint8_t longFunction) {
    // With 39h for both arguments the result is 7139h with long names and 3900h without.
    return longNames() ? 0x7100u | longFunction : static_cast<std::uint32_t>(shortFunction) << 8;
}

std::optional<std::string> dosPath(std::string_view path) {
    if (path.empty() || path.size() > maxNameBytes) return std::nullopt;
    std::string text(path);
    for (char& c : text)
        if (c == '/') c = '\\';
    const bool drive = text.size() >= 2 && text[1] == ':' && isDriveLetter(text[0]);
    // To DOS "C:" alone means the drive's current folder; the backslash makes it the root.
    if (text.size() == 2 && drive) text += '\\';
    const bool shortOnly = !longNames();
    // The scan starts after the drive, so a colon anywhere else is refused. "C:\A\B" gives the
    // components "", "A" and "B"; empty ones pass, which lets a root and a trailing backslash
    // through.
    std::size_t start = drive ? 2 : 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view component = std::string_view(text).substr(start, end - start);
        for (const char c : component) {
            const auto byte = static_cast<unsigned char>(c);
            if (forbiddenAnywhere(byte) || c == ':' || (shortOnly && forbiddenInShortNames(byte))) return std::nullopt;
        }
        if (shortOnly && !component.empty() && !fitsShortName(component)) return std::nullopt;
        start = end + 1;
    }
    return text;
}

std::string parentFolder(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]);
    const std::size_t rootEnd = drive ? 2 : 0;
    std::size_t end = path.size();
    while (end > rootEnd + 1 && path[end - 1] == '\\') --end;
    // "C:\A\B" has its last backslash at 4 and gives "C:\A"; "C:\A" has it at 2, the root's place,
    // and gives "C:\"; "C:A" has none and gives "C:". A root comes out as its own parent.
    const std::size_t slash = end == 0 ? std::string::npos : path.rfind('\\', end - 1);
    if (slash == std::string::npos || slash < rootEnd) return drive ? path.substr(0, 2) : "";
    if (slash == rootEnd) return path.substr(0, rootEnd + 1);
    return path.substr(0, slash);
}

std::string inFolder(const std::string& folder, std::string_view name) {
    // After "X:" a backslash would turn a name relative to the drive's current folder into one in
    // the root.
    if (folder.empty() || folder.back() == '\\' || folder.back() == ':') return folder + std::string(name);
    return folder + "\\" + std::string(name);
}

std::optional<std::string> canonicalPath(const std::string& path) {
    // DS:SI the name, ES:DI the answer, both in the transfer buffer.
    if (!putName(path)) return std::nullopt;
    RealModeRegisters r{};
    r.eax = longNames() ? 0x7160 : 0x6000;
    r.ecx = longNames() ? 0x8002 : 0;  // the long form, SUBST resolved
    r.ds = transferSegment();
    r.esi = 0;
    r.es = transferSegment();
    r.edi = secondNameOffset;
    if (!dosCall(r)) return std::nullopt;
    const char* answer = transferBuffer() + secondNameOffset;
    std::string full(answer, boundedLength(answer, 300));
    // Only a-z change, so two spellings that differ in ASCII case compare equal while bytes above
    // 127 stay as DOS gave them.
    for (char& c : full)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    if (full.empty()) return std::nullopt;
    return full;
}

std::optional<int> entryAttributes(const std::string& path) {
    RealModeRegisters r{};
    r.ebx = 0;  // 7143h BL 0: get
    if (!dosNameCall(longNames() ? 0x7143 : 0x4300, path, r)) return std::nullopt;
    return static_cast<int>(r.ecx & dosAttributes);
}

bool setEntryAttributes(const std::string& path, int attributes) {
    RealModeRegisters r{};
    r.ebx = 1;  // 7143h BL 1: set
    // Bits outside these four, such as the folder bit, are dropped before the call.
    r.ecx = static_cast<std::uint32_t>(attributes &
                                       (readOnlyAttribute | hiddenAttribute | systemAttribute | archiveAttribute));
    // The plain function picks get or set by AL (4300h, 4301h), the long-name one by BL, so BX is
    // filled in for both.
    return dosNameCall(longNames() ? 0x7143 : 0x4301, path, r);
}
