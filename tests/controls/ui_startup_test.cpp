/*
 * Tests InitUiLayer by observing the globals it sets: the GDI+ start marker and token, the
 * forwarded-message list, the working-set trim flag, the class icon, the check-box glyph strip and
 * the registered shadow window class. GDI+ start-ups are counted by swapping in a call recorder
 * that passes each call through. A second call must neither restart GDI+ nor reload the icon, yet
 * it still clears the message list and cuts the strip anew. A last test creates a drop-shadow
 * window after start-up and checks that its record is freed when its host goes away.
 */
#include "skin/controls/ui_startup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <span>

#include "gdip/gdip_base.h"
#include "skin/controls/check_box_glyph_strip.h"
#include "skin/form/forwarded_messages.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/gdiplus_startup.h"
#include "skin/render/window_class.h"
#include "skin/render/working_set_trim.h"

namespace {

std::atomic<int> startups{0};
// Counts only calls named GdiplusStartup and answers kGdipCallThrough, so the real call still
// runs.
int CountStartups(const char* name, std::span<const GdipArg>) {
    if (std::strcmp(name, "GdiplusStartup") == 0) ++startups;
    return kGdipCallThrough;
}

// Counts GDI+ start-ups for the life of the object.
class StartupCounter {
public:
    // The recorder is installed in the initializer so previous_ keeps whatever was there before;
    // the destructor puts it back, so a count holds only within the object's scope.
    StartupCounter() : previous_(SetGdipCallRecorder(CountStartups)) { startups = 0; }
    ~StartupCounter() { SetGdipCallRecorder(previous_); }
    int Count() const { return startups.load(); }

private:
    GdipCallRecorder previous_;
};

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    // Without icon info there is no bitmap to measure, so an empty size is answered.
    if (!GetIconInfo(icon, &info)) return SIZE{};
    BITMAP bitmap{};
    // A colour icon is measured by its colour bitmap; one without a colour bitmap has only its
    // mask.
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // GetIconInfo hands out bitmaps that the caller must delete.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

}  // namespace

TEST(InitUiLayer, StartsTheLayer) {
    // A stale entry and a zeroed marker let the test see that start-up clears the list and starts
    // GDI+ itself.
    forwardedMessages.push_back(WM_USER + 5);
    gdiplusStarted = 0;   // as at program start (the test environment started GDI+ on its own)
    {
        StartupCounter counter;
        EXPECT_EQ(InitUiLayer(), 0);
        EXPECT_EQ(counter.Count(), 1);
    }
    EXPECT_NE(gdiplusStarted, 0u);
    EXPECT_EQ(gdiplusStarted, gdiplusToken);
    EXPECT_TRUE(forwardedMessages.empty());
    EXPECT_EQ(skipWorkingSetTrim, 1);

    // The program names its icon "DEFAULT_ICON"; there is no icon 129, so the name is what loads.
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(129), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */), nullptr);
    ASSERT_NE(uiClassIcon, nullptr);
    const SIZE size = IconSize(uiClassIcon);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 16);

    // The check-box glyphs: six 21x16 images cut at magenta columns.
    EXPECT_EQ(checkBoxGlyphStrip.SeparatorColour(), 0xFF00FFu);
    ASSERT_EQ(checkBoxGlyphStrip.Count(), 6);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(checkBoxGlyphStrip.ImageWidth(i), 21) << i;
        EXPECT_EQ(checkBoxGlyphStrip.ImageHeight(i), 16) << i;
        EXPECT_FALSE(checkBoxGlyphStrip.ImageBytes(i).empty()) << i;
    }
}

TEST(InitUiLayer, RegistersTheShadowClass) {
    InitUiLayer();
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "FCckyy", &cls));
    EXPECT_EQ(cls.cbSize, 48u);
    EXPECT_EQ(cls.style, 0xBu) << "double clicks, redraw on every size change";
    EXPECT_EQ(cls.lpfnWndProc, &ShadowWindowProcEntry);
    EXPECT_EQ(cls.cbClsExtra, 0);
    EXPECT_EQ(cls.cbWndExtra, 0);
    EXPECT_EQ(cls.hIcon, uiClassIcon);
    EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(cls.hbrBackground), static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
    ASSERT_NE(cls.lpszMenuName, nullptr);
    EXPECT_STREQ(cls.lpszMenuName, "");
}

TEST(InitUiLayer, ASecondCallIsHarmless) {
    InitUiLayer();
    const ULONG_PTR started = gdiplusStarted;
    const ULONG_PTR token = gdiplusToken;
    const HICON icon = uiClassIcon;
    forwardedMessages.push_back(WM_USER + 9);
    skipWorkingSetTrim = 0;
    {
        StartupCounter counter;
        EXPECT_EQ(InitUiLayer(), 0);
        EXPECT_EQ(counter.Count(), 0) << "GDI+ is not started again";
    }
    EXPECT_EQ(gdiplusStarted, started);
    EXPECT_EQ(gdiplusToken, token);
    EXPECT_EQ(uiClassIcon, icon) << "classes registered with the icon keep a live handle";
    EXPECT_TRUE(forwardedMessages.empty());
    EXPECT_EQ(skipWorkingSetTrim, 1);
    EXPECT_EQ(checkBoxGlyphStrip.Count(), 6) << "cut anew, not appended";

    // "FCckyy" is registered already: the registration the start-up repeats is refused.
    EXPECT_EQ(RegisterWindowClass(kShadowWindowClass, ShadowWindowProcEntry), 0);
    // The refused registration leaves the first one in place, still with the same window
    // procedure.
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "FCckyy", &cls));
    EXPECT_EQ(cls.lpfnWndProc, &ShadowWindowProcEntry);
}

TEST(InitUiLayer, ShadowWindowsWorkAfterStartUp) {
    InitUiLayer();
    // The host stays hidden; the shadow is placed from the host's window rectangle.
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 20, 20, 90, 60, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    NineSliceImage skin;
    // The first glyph image serves as the skin, so no file has to be loaded.
    ASSERT_TRUE(skin.Load(checkBoxGlyphStrip.ImageBytes(1), std::nullopt, std::nullopt, std::nullopt, 4, 5));
    HWND shadow = CreateDropShadowWindow(host, skin);
    ASSERT_NE(shadow, nullptr);
    RECT rect{};
    GetWindowRect(shadow, &rect);
    // The host is at x 20 and 90 wide, so a left of 15 and a width of 100 mean the shadow reaches
    // 5 pixels past each side.
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.right - rect.left, 100);
    // The shadow keeps its record index as a window property; after the host is destroyed the
    // record is still found but is marked free.
    const long index = reinterpret_cast<INT_PTR>(GetPropA(shadow, kShadowRecordProperty));
    ASSERT_NE(shadowRecords.Find(index), nullptr);
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(shadow));
    EXPECT_EQ(shadowRecords.Find(index)->free, 1);
}
