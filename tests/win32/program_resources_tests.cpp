// The resources of wrenbay.exe as Windows reads them: the version (product
// Wrenbay 1.2), the icon in four sizes, and the manifest that makes the
// program aware of each monitor's DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_api.h"

namespace {

// The empty wide literal in front turns the whole joined literal wide, as the W functions below
// need.
const std::wstring program = L"" WRENBAY_PROGRAM;

// The lookup is fixed to one language and code page block, so a string stored only under another
// block comes back as L"".
std::wstring versionText(const std::vector<char>& version, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(version.data(), key.c_str(), &value, &length) || length == 0) return L"";
    // For a string value the length counts the closing null: "1.2" is reported as 4 and gives 3
    // characters. The zero check above keeps the subtraction from wrapping round.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The program's resources, loaded as data and never run.
struct ProgramImage {
    // This is null when loading fails, and FindResourceW takes a null module to mean the running
    // test program itself. Each test therefore asserts the module before it asks for a resource.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ~ProgramImage() {
        if (module) FreeLibrary(module);
    }
    // The bytes are copied because LockResource points into the loaded module, which goes with
    // this object. FindResourceW wants the name before the type, the reverse of the order here,
    // and the compiler cannot tell the two apart.
    std::string resource(LPCWSTR type, LPCWSTR name) const {
        const HRSRC found = FindResourceW(module, name, type);
        if (!found) return "";
        const HGLOBAL loaded = LoadResource(module, found);
        return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    }
};

}  // namespace

TEST(ProgramResources, TheVersionNamesWrenbay12) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> version(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, version.data()));
    EXPECT_EQ(versionText(version, L"ProductName"), L"Wrenbay");
    EXPECT_EQ(versionText(version, L"ProductVersion"), L"1.2");
    EXPECT_EQ(versionText(version, L"OriginalFilename"), L"wrenbay.exe");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block is binary, not text. The pointer received leads into the version buffer, so
    // the buffer must outlive it.
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high half holds the major number and the low half the minor one, so 1.2 is 0x00010002.
    EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 2u);
}

TEST(ProgramResources, TheIconComesInFourSizes) {
    const ProgramImage image;
    ASSERT_NE(image.module, nullptr);
    const std::string group = image.resource(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(WRENBAY_ICON_ID));  // RT_GROUP_ICON
    // The group opens with three 16-bit words, the last being the image count, so byte 4 may be
    // read only once six bytes are known to be there.
    ASSERT_GE(group.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(group[4]), 4) << "16, 32, 48 and 256 pixels";
    // Windows picks the image it needs from the group.
    for (const int side : {16, 32, 48}) {
        // Loaded without LR_SHARED, the icon belongs to the caller and has to be destroyed. The
        // 256 pixel image is covered by the count alone.
        const HICON icon = static_cast<HICON>(
            LoadImageW(image.module, MAKEINTRESOURCEW(WRENBAY_ICON_ID), IMAGE_ICON, side, side, 0));
        EXPECT_NE(icon, nullptr) << side;
        if (icon) DestroyIcon(icon);
    }
}

TEST(ProgramResources, TheManifestAsksForPerMonitorDpiAwareness) {
    const ProgramImage image;
    ASSERT_NE(image.module, nullptr);
    const std::string manifest = image.resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));  // RT_MANIFEST
    EXPECT_NE(manifest.find("<dpiAwareness"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos) << manifest;
    // The angle brackets tie the match to an element's whole content.
    EXPECT_NE(manifest.find(">true/pm<"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("asInvoker"), std::string::npos) << manifest;
}
