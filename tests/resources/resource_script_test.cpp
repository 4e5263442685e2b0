// The resource script: the group icon "DEFAULT_ICON" with 16, 32 and 48 pixel images and a
// manifest asking for Common Controls 6.0 without elevation, in this test program and in the
// installer itself, which also carries both payloads.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/files.h"
#include "resources/embedded.h"
#include "tests/support/test_support.h"

namespace {

#pragma pack(push, 2)
// Packed to 2 so the layout is the 14-byte group icon directory entry (four bytes, two words, a
// dword, a word id) with no padding before the trailing id; the header that precedes the entries
// is 6 bytes.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Copies the resource's raw bytes, with the length taken from SizeofResource so embedded zeros are
// kept; a missing resource or a failed lock gives an empty string.
std::string ResourceText(HMODULE module, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// Reads the header, then entry i at offset 6 + 14 * i (the third entry starts at 34 and needs 48
// bytes), stopping early rather than reading past a short resource; a width byte of 0 stands for
// 256 pixels.
std::set<int> GroupIconSizes(HMODULE module) {
    const std::string group = ResourceText(module, "DEFAULT_ICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    std::set<int> sizes;
    if (group.size() < sizeof(GroupIconHeader)) return sizes;
    GroupIconHeader header;
    std::memcpy(&header, group.data(), sizeof header);
    for (WORD i = 0; i < header.count; ++i) {
        const std::size_t at = sizeof header + i * sizeof(GroupIconEntry);
        if (at + sizeof(GroupIconEntry) > group.size()) break;
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + at, sizeof entry);
        sizes.insert(entry.width == 0 ? 256 : entry.width);
    }
    return sizes;
}

// ASSERT_FALSE only returns from this helper, so an empty manifest skips the three searches below
// while the calling test goes on.
void ExpectManifest(HMODULE module) {
    const std::string manifest = ResourceText(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("uiAccess=\"false\""), std::string::npos);
}

TEST(ResourceScript, RunningProgramFindsDefaultIcon) {
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(self, "DEFAULT_ICON", MAKEINTRESOURCEA(14)), nullptr);
    EXPECT_EQ(GroupIconSizes(self), (std::set<int>{16, 32, 48}));
    // The user-interface layer loads the 16-pixel image by name.
    HICON icon = static_cast<HICON>(LoadImageA(self, "DEFAULT_ICON", IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo hands back two new bitmaps that the caller owns, hence the DeleteObject calls
    // before the icon is destroyed.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST(ResourceScript, ManifestAsksForCommonControls6AsInvoker) {
    ExpectManifest(GetModuleHandleA(nullptr));
}

// The functions are looked up at run time from whichever comctl32 the loader resolves, which is
// where the manifest's dependency shows. DllVersion has DLLVERSIONINFO's layout, and its size
// field must be filled in before the call.
TEST(ResourceScript, CommonControlsLoadedAreVersion6) {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    struct DllVersion {
        DWORD size, major, minor, build, platform;
    };
    using VersionFn = HRESULT(CALLBACK*)(DllVersion*);
    HMODULE comctl = LoadLibraryA("comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
    auto version = reinterpret_cast<VersionFn>(reinterpret_cast<void*>(GetProcAddress(comctl, "DllGetVersion")));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(version, nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    EXPECT_TRUE(init(&controls));
    DllVersion v{sizeof(DllVersion), 0, 0, 0, 0};
    ASSERT_EQ(version(&v), S_OK);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(comctl, path, MAX_PATH);
    Text loaded = path;
    // Lowered in place so the search below can use an all-lowercase folder pattern whatever case
    // the loader reports.
    CharLowerA(loaded.data());
    if (RunningUnderWine()) {
        // Wine's comctl32 reports 5.81 whichever assembly it serves; that the manifest took
        // effect shows in the library coming from the side-by-side 6.0 assembly folder.
        EXPECT_NE(loaded.find("\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0."), Text::npos)
            << loaded;
    } else {
        EXPECT_EQ(v.major, 6u) << loaded;
    }
    FreeLibrary(comctl);
}

Text InstallerPath() {
    // Goes up two folders from the test program's folder into the app folder.
    return TestExeFolder() + "..\\..\\app\\VeroInstaller.exe";
}

TEST(InstallerExecutable, CarriesIconAndManifest) {
    ASSERT_TRUE(FileExists(InstallerPath())) << InstallerPath();
    // Loaded as data and as an image resource, so no code of the installer runs while its
    // resources are read.
    HMODULE installer = LoadLibraryExA(InstallerPath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(installer, nullptr);
    EXPECT_EQ(GroupIconSizes(installer), (std::set<int>{16, 32, 48}));
    ExpectManifest(installer);
    FreeLibrary(installer);
}

TEST(InstallerExecutable, CarriesBothPayloads) {
    const Bytes file = ReadFileBytes(InstallerPath());
    ASSERT_FALSE(file.empty());
    // Each payload must be over 1 KiB, start with the executable signature "MZ", and appear byte
    // for byte somewhere inside the installer file.
    for (const ByteView payload : {embedded::driverSetupProgram, embedded::runtimeRedistributable}) {
        ASSERT_GT(payload.size(), 1024u);
        EXPECT_EQ(payload[0], 'M');
        EXPECT_EQ(payload[1], 'Z');
        EXPECT_NE(std::search(file.begin(), file.end(), payload.begin(), payload.end()), file.end());
    }
}

}  // namespace
