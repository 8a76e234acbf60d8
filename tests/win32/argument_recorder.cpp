// A stand-in for an outside program in the tests under wine: writes the
// arguments it was started with, as the C runtime split them, to the file
// that WRENBAY_RECORD names (each in UTF-8, ended by a NUL). With
// WRENBAY_RECORD_COPY set it then copies that file to its last argument, as an
// unpacker writes its output.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* record = _wgetenv(L"WRENBAY_RECORD");
    if (!record) return 2;
    FILE* out = _wfopen(record, L"wb");
    if (!out) return 2;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = utf8(argv[i]);
        std::fwrite(argument.data(), 1, argument.size(), out);
        std::fputc('\0', out);
    }
    std::fclose(out);
    const wchar_t* copy = _wgetenv(L"WRENBAY_RECORD_COPY");
    if (copy && argc > 1 && !CopyFileW(copy, argv[argc - 1], FALSE)) return 1;
    std::puts("recorded");
    return 0;
}
