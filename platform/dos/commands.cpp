// Outside commands on DOS: COMMAND.COM /C runs the command line to its end
// with its standard output in a temporary file, which is then read as
// lines; and the one quoting helper for values put into a command line.
#include <cstring>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/open_files.h"
#include "platform/platform.h"

namespace {

// A command tail holds at most 126 characters before its CR.
constexpr std::size_t maxTail = 126;
constexpr std::size_t tailOffset = 256, blockOffset = 512, fcbOffset = 544;

// The folder for the captured output: TMPDIR, TEMP or TMP, else C:\.
std::string outputFolder() {
    for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
        const std::string value = environmentVariable(name);
        if (!value.empty() && folderExists(value)) return nativePath(value);
    }
    return "C:\\";
}

std::string interpreter() {
    const std::string comspec = environmentVariable("COMSPEC");
    return comspec.empty() ? std::string("C:\\COMMAND.COM") : comspec;
}

// int 21h 45h: a second handle on what `handle` reaches, -1 on failure.
int duplicate(int handle) {
    RealModeRegisters r{};
    r.eax = 0x4500;
    r.ebx = static_cast<std::uint32_t>(handle);
    return dosCall(r) ? static_cast<int>(r.eax & 0xFFFF) : -1;
}

// int 21h 46h: `target` reaches what `source` does.
bool forceDuplicate(int source, int target) {
    RealModeRegisters r{};
    r.eax = 0x4600;
    r.ebx = static_cast<std::uint32_t>(source);
    r.ecx = static_cast<std::uint32_t>(target);
    return dosCall(r);
}

// The NUL device, which openHandle refuses as no file.
int openNullDevice() {
    RealModeRegisters r{};
    return dosNameCall(0x3D42, "NUL", r) ? static_cast<int>(r.eax & 0xFFFF) : -1;
}

// Runs COMMAND.COM /C with standard input and error on NUL and standard
// output on `output`; false when it could not be started.
bool runInterpreter(std::string_view commandLine, int output) {
    const std::string tail = " /C " + std::string(commandLine);
    const std::string program = interpreter();
    if (tail.size() > maxTail || program.size() >= tailOffset) return false;
    const int nul = openNullDevice();
    int saved[3] = {duplicate(0), duplicate(1), duplicate(2)};
    bool redirected = nul >= 0 && saved[0] >= 0 && saved[1] >= 0 && saved[2] >= 0 && forceDuplicate(nul, 0) &&
                      forceDuplicate(output, 1) && forceDuplicate(nul, 2);
    bool started = false;
    if (redirected) {
        // The name goes in last: the calls above use the buffer too.
        putName(program);
        char* buffer = transferBuffer();
        buffer[tailOffset] = static_cast<char>(tail.size());
        std::memcpy(buffer + tailOffset + 1, tail.data(), tail.size());
        buffer[tailOffset + 1 + tail.size()] = '\r';
        // Two empty FCBs: drive 0, blank name.
        for (std::size_t fcb = 0; fcb < 2; ++fcb) {
            char* at = buffer + fcbOffset + fcb * 37;
            std::memset(at, 0, 37);
            std::memset(at + 1, ' ', 11);
        }
        const std::uint16_t segment = transferSegment();
        const std::uint16_t block[7] = {0,       static_cast<std::uint16_t>(tailOffset),
                                        segment, static_cast<std::uint16_t>(fcbOffset),
                                        segment, static_cast<std::uint16_t>(fcbOffset + 37),
                                        segment};
        std::memcpy(buffer + blockOffset, block, sizeof block);
        RealModeRegisters r{};
        r.eax = 0x4B00;
        r.ds = segment;
        r.edx = 0;
        r.es = segment;
        r.ebx = blockOffset;
        started = dosCall(r);
    }
    for (int handle = 0; handle < 3; ++handle) {
        if (saved[handle] < 0) continue;
        forceDuplicate(saved[handle], handle);
        closeHandle(saved[handle]);
    }
    closeHandle(nul);
    return started;
}

// Characters COMMAND.COM reads as its own (redirections, pipes, variables)
// wherever they stand, quotes included, and those that end the line.
bool unsafeForCommandCom(char c) { return static_cast<unsigned char>(c) < 32 || std::strchr("<>|\"%", c) != nullptr; }

// Characters that separate arguments for COMMAND.COM and DOS programs.
bool separatesArguments(char c) { return std::strchr(" ,;=+\t", c) != nullptr; }

}  // namespace

int openCommand(File& file, std::string_view commandLine) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    if (commandLine.find('\0') != std::string_view::npos || openFilesFull()) return 2;
    std::string outputPath;
    const int output = createTemporaryIn(outputFolder(), outputPath);
    if (output < 0) return 2;
    const bool started = runInterpreter(commandLine, output);
    closeHandle(output);
    int error = 0;
    const int reader = started ? openHandle(outputPath, OpenAction::existing, accessRead, error) : -1;
    if (reader < 0) {
        (void)deleteFile(outputPath);  // a failed start leaves nothing else to undo
        return 2;
    }
    OpenFileEntry entry;
    entry.handle = reader;
    entry.command = true;
    entry.outputPath = outputPath;
    if (addOpenFile(file, entry)) return 0;
    (void)deleteFile(outputPath);
    return 2;
}

bool commandArgument(std::string_view value, bool isPath, std::string& argument) {
    argument.clear();
    const std::string text = isPath ? nativePath(value) : std::string(value);
    if (text.empty()) return false;
    // "-" and "/" begin options for DOS programs.
    if (text.front() == '-' || text.front() == '/' ||
        (!value.empty() && (value.front() == '-' || value.front() == '/')))
        return false;
    bool quoted = false;
    for (const char c : text) {
        if (unsafeForCommandCom(c)) return false;
        quoted = quoted || separatesArguments(c);
    }
    // DOS programs take a bare word as one argument; quotes only where a
    // separator would split it (older programs would keep the quotes).
    argument = quoted ? "\"" + text + "\"" : text;
    return true;
}

// commandArgument already refuses every value that COMMAND.COM cannot take.
std::string valueNotCarried(std::string_view) { return ""; }
