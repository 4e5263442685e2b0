// The environment the program's texts depend on. Without code page 936 and a "宋体" face,
// text tests would pass while drawing nothing, so these fail loudly first.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/system_library.h"

TEST(Preflight, AnsiAndOemCodePagesAre936) {
    EXPECT_EQ(GetACP(), 936u);
    EXPECT_EQ(GetOEMCP(), 936u);
}

TEST(Preflight, SongTiResolvesAsGdiplusFontFamily) {
    struct StartupInput {
        UINT32 version = 1;
        void* callback = nullptr;
        BOOL suppressThread = FALSE;
        BOOL suppressCodecs = FALSE;
    } input;
    using Startup = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
    using CreateFamily = int(WINAPI*)(const wchar_t*, void*, void**);
    using DeleteFamily = int(WINAPI*)(void*);
    BoundFunction<Startup> startup("gdiplus.dll", "GdiplusStartup");
    BoundFunction<CreateFamily> createFamily("gdiplus.dll", "GdipCreateFontFamilyFromName");
    BoundFunction<DeleteFamily> deleteFamily("gdiplus.dll", "GdipDeleteFontFamily");
    ULONG_PTR token = 0;
    ASSERT_EQ(startup(&token, &input, nullptr), 0);
    void* family = nullptr;
    const int status = createFamily(L"宋体", nullptr, &family);
    EXPECT_EQ(status, 0) << "\"宋体\" is not a font family: check the Wine font replacements";
    if (family) deleteFamily(family);
}
