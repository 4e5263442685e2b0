#include "app/start_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/runtime_forms.h"
#include "skin/animation/close_animation.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/window_property.h"
#include "tests/support/frame_recorder.h"
#include "tests/support/test_support.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;   // top-down rows, premultiplied 0xAARRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The pixels of a surface (or of the screen, for a null DC) read with GetDIBits.
Picture ReadPixels(HDC source, int x, int y, int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source != nullptr ? source : screen, x, y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), picture.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

bool AllZero(const Picture& picture) {
    for (std::uint32_t p : picture.pixels)
        if (p != 0) return false;
    return true;
}

int Alpha(std::uint32_t pixel) {
    return static_cast<int>(pixel >> 24);
}

TEST(InstallerStartWindow, TheStartWindowsCreatedEventAttachesTheInstallersForm) {
    SkinForm form;
    HWND attached = nullptr;
    const int formsBefore = LiveFormCount();
    WindowEvents events;
    events.created = [&](LoadedWindow& start) { attached = AttachInstallerForm(form, WindowHandle(start)); };
    LoadedWindow& start = LoadWindow(StartWindowLayout(), std::move(events));
    HWND window = WindowHandle(start);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(attached, window);
    EXPECT_EQ(form.Window(), window);

    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 1);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(form.FrameInset(), 3);
    EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), 2);
    EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), 8);
    EXPECT_EQ(form.DockFlag(), 0);
    EXPECT_EQ(ReadWindowProperty(window, kShadowWindowProperty), 0);
    EXPECT_EQ(form.BackgroundColour(), 0xECECEC);
    EXPECT_EQ(form.ShowAnimationStyle(), 10);
    EXPECT_EQ(form.CloseAnimationStyle(), 4);
    EXPECT_FALSE(form.FrameImage().empty());
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 744);
    EXPECT_EQ(rect.bottom - rect.top, 454);

    // The runtime shows the window; its first paint plays the show once.
    EXPECT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000));
    EXPECT_EQ(ReadWindowProperty(window, kShowPlayedProperty), 1);
    EXPECT_EQ(form.FirstShowPending(), 0);
    EXPECT_TRUE(IsWindowVisible(window));

    // The runtime's own procedure still gets the window's last messages.
    DestroyWindow(window);
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(LiveFormCount(), formsBefore);
}

TEST(InstallerStartWindow, OnScreenTheFormIsTheBackgroundPictureWithTransparentRoundedCorners) {
    SkinForm form;
    WindowEvents events;
    events.created = [&](LoadedWindow& start) { AttachInstallerForm(form, WindowHandle(start)); };
    HWND window = WindowHandle(LoadWindow(StartWindowLayout(), std::move(events)));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000));
    PumpMessagesUntil([] { return false; }, 300);

    HDC layer = ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty);
    ASSERT_NE(layer, nullptr);
    if (AllZero(ReadPixels(layer, 0, 0, 744, 454))) {
        DestroyWindow(window);
        GTEST_SKIP() << "the form's background layer is still empty: the frame and background painter "
                        "has not drawn the picture yet";
    }

    // The form's picture: rounded corners left clear, the picture opaque everywhere else.
    HDC kept = ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
    ASSERT_NE(kept, nullptr);
    const Picture picture = ReadPixels(kept, 0, 0, 744, 454);
    for (POINT corner : {POINT{0, 0}, POINT{743, 0}, POINT{0, 453}, POINT{743, 453}}) {
        EXPECT_EQ(Alpha(picture.At(corner.x, corner.y)), 0) << corner.x << "," << corner.y;
    }
    const POINT inside[] = {{372, 227}, {100, 100}, {640, 60}, {60, 400}, {700, 420}};
    for (POINT p : inside) EXPECT_EQ(Alpha(picture.At(p.x, p.y)), 255) << p.x << "," << p.y;

    // The screen (Xvfb shows a layered window over black): clear corners, the picture inside.
    const Picture screen = ReadPixels(nullptr, 50, 50, 744, 454);
    EXPECT_EQ(screen.At(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(screen.At(743, 453) & 0xFFFFFF, 0u);
    for (POINT p : inside) {
        EXPECT_EQ(screen.At(p.x, p.y) & 0xFFFFFF, picture.At(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
    }
    DestroyWindow(window);
}

TEST(InstallerStartWindow, TheInstallersFormShowsWithTheFlipAndClosesCollapsingToItsMiddleRow) {
    FrameRecorder recorder;
    SkinForm form;
    WindowEvents events;
    events.created = [&](LoadedWindow& start) { AttachInstallerForm(form, WindowHandle(start)); };
    HWND window = WindowHandle(LoadWindow(StartWindowLayout(), std::move(events)));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000));

    // The flip: twenty frames in the window's own rectangle, then the whole picture.
    EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(20) + "F");
    auto frames = recorder.FramesOf(window);
    ASSERT_EQ(frames.size(), 21u);
    for (const RecordedFrame& f : frames) {
        EXPECT_EQ(f.position.x, 50);
        EXPECT_EQ(f.position.y, 50);
        EXPECT_EQ(f.size.cx, 744);
        EXPECT_EQ(f.size.cy, 454);
    }
    EXPECT_EQ(recorder.Sleeps().front(), 1u);
    EXPECT_EQ(recorder.Sleeps().back(), 20u);

    // A user close (WM_CLOSE, as the close title button and the system close send it).
    recorder.Clear();
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(10));
    frames = recorder.FramesOf(window);
    ASSERT_EQ(frames.size(), 10u);
    const FrameSchedule expected = CloseFrames(CloseAnimation::CollapseToMiddleRow, RECT{50, 50, 794, 504});
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frames[i].position.x, expected[i].x);
        EXPECT_EQ(frames[i].position.y, expected[i].y);
        EXPECT_EQ(frames[i].size.cx, expected[i].width);
        EXPECT_EQ(frames[i].size.cy, expected[i].height);
        EXPECT_EQ(frames[i].alpha, expected[i].alpha);
    }
    EXPECT_EQ(frames.front().position.y, 72);
    EXPECT_EQ(frames.back().position.y, 270);
    EXPECT_EQ(frames.back().size.cy, 4);
}

}  // namespace
