/*
 * Loads the start window from its layout and checks that its created event attaches the
 * installer's skinned form. It then checks the window's layered style, its properties, its place
 * on screen, the pictures it paints and its show and close animations. Each test pumps messages
 * until the first-show property reads 1 before it looks at pixels, because the show plays during
 * the first paint. ReadPixels copies a surface or the screen into a top-down Picture.
 * MostOpaquePixel, Over and Near give the colours the button and close frame should leave on the
 * form, and compare them with a tolerance of 3 per channel.
 */
#include "app/start_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "platform/runtime_forms.h"
#include "resources/embedded.h"
#include "skin/animation/close_animation.h"
#include "skin/controls/image_strip.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/title_toolbar.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/window_property.h"
#include "tests/support/frame_recorder.h"
#include "tests/support/test_support.h"

namespace {

// Row-major pixel grid: At(x, y) reads index y * width + x, so (2, 1) in a 744-wide picture is
// index 746.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;   // top-down rows, premultiplied 0xAARRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The pixels of a surface (or of the screen, for a null DC) read with GetDIBits.
Picture ReadPixels(HDC source, int x, int y, int width, int height) {
    // Picture sized first, so At is valid even if a GDI call below fails.
    Picture picture;
    picture.width = width;
    picture.height = height;
    // Zero-filled, so a read that copies nothing gives a picture that AllZero reports as empty.
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A null source reads the screen DC, so x and y are then screen coordinates.
    BitBlt(memory, 0, 0, width, height, source != nullptr ? source : screen, x, y, SRCCOPY);
    // The bitmap is taken back out of the memory DC before GetDIBits, which requires that the
    // bitmap is not selected into a device context.
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, matching the row order that Picture::At indexes.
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

// The "nothing painted yet" test; a picture with no pixels also counts as all zero.
bool AllZero(const Picture& picture) {
    for (std::uint32_t p : picture.pixels)
        if (p != 0) return false;
    return true;
}

// Top byte of an 0xAARRGGBB pixel: 0x80FF0000 gives 128.
int Alpha(std::uint32_t pixel) {
    return static_cast<int>(pixel >> 24);
}

// Verifies the form attached in the created event: the window is layered, the form and window
// properties hold its skin settings, and destroying the window detaches the form.
TEST(InstallerStartWindow, TheStartWindowsCreatedEventAttachesTheInstallersForm) {
    SkinForm form;
    HWND attached = nullptr;
    const int formsBefore = LiveFormCount();
    WindowEvents events;
    events.created = [&](LoadedWindow& start) { attached = AttachInstallerForm(form, WindowHandle(start)); };
    // The created handler runs inside LoadWindow, so attached must already equal the window when
    // the next checks run.
    LoadedWindow& start = LoadWindow(StartWindowLayout(), std::move(events));
    HWND window = WindowHandle(start);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(attached, window);
    EXPECT_EQ(form.Window(), window);

    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 1);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(form.FrameInset(), 3);
    // The form's own FrameInset and the window's inset property are read separately and are
    // expected to differ, 3 against 2.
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
    // Origin (50, 50) and size 744 x 454; the later tests read the screen at (50, 50) and pass
    // RECT{50, 50, 794, 504}, which is 50 + 744 by 50 + 454.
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

// Checks the painted result at three levels: the background layer is non-empty, the composed
// surface has clear corners and an opaque inside, and the screen matches it.
TEST(InstallerStartWindow, OnScreenTheFormIsTheBackgroundPictureWithTransparentRoundedCorners) {
    SkinForm form;
    WindowEvents events;
    events.created = [&](LoadedWindow& start) { AttachInstallerForm(form, WindowHandle(start)); };
    HWND window = WindowHandle(LoadWindow(StartWindowLayout(), std::move(events)));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000));

    // The shown form's background layer holds the picture.
    HDC layer = ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty);
    ASSERT_NE(layer, nullptr);
    // The background may be painted after the first show, so this polls it for up to 10000 ms
    // instead of reading it once.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !AllZero(ReadPixels(layer, 0, 0, 744, 454)); }, 10000))
        << "the frame and background painter left the form's background layer empty";

    // The form's picture: rounded corners left clear, the picture opaque everywhere else.
    HDC kept = ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
    ASSERT_NE(kept, nullptr);
    const Picture picture = ReadPixels(kept, 0, 0, 744, 454);
    // 743 and 453 are the last column and row of the 744 x 454 picture, so these are its four
    // corner pixels.
    for (POINT corner : {POINT{0, 0}, POINT{743, 0}, POINT{0, 453}, POINT{743, 453}}) {
        EXPECT_EQ(Alpha(picture.At(corner.x, corner.y)), 0) << corner.x << "," << corner.y;
    }
    const POINT inside[] = {{372, 227}, {100, 100}, {640, 60}, {60, 400}, {700, 420}};
    for (POINT p : inside) EXPECT_EQ(Alpha(picture.At(p.x, p.y)), 255) << p.x << "," << p.y;

    // The screen (Xvfb shows a layered window over black): clear corners, the picture inside.
    const auto screenShowsPicture = [&] {
        const Picture screen = ReadPixels(nullptr, 50, 50, 744, 454);
        bool same = (screen.At(0, 0) & 0xFFFFFF) == 0 && (screen.At(743, 453) & 0xFFFFFF) == 0;
        for (POINT p : inside) same = same && (screen.At(p.x, p.y) & 0xFFFFFF) == (picture.At(p.x, p.y) & 0xFFFFFF);
        return same;
    };
    EXPECT_TRUE(PumpMessagesUntil(screenShowsPicture, 10000));
    DestroyWindow(window);
}

// The most opaque pixel of an encoded image (the first of them, row by row) and its colour
// 0xAARRGGBB as decoded.
std::pair<POINT, std::uint32_t> MostOpaquePixel(ByteView image) {
    GdipBitmap bitmap;
    // A decode failure is recorded as a test failure, but the scan still runs.
    EXPECT_TRUE(bitmap.CreateFromBytes(image));
    std::pair<POINT, std::uint32_t> best{POINT{0, 0}, bitmap.GetPixel(0, 0)};
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const std::uint32_t pixel = bitmap.GetPixel(x, y);
            if (Alpha(pixel) > Alpha(best.second)) best = {POINT{x, y}, pixel};
        }
    }
    return best;
}

// The colour 0x00RRGGBB of a straight-alpha pixel laid over an opaque one.
std::uint32_t Over(std::uint32_t top, std::uint32_t under) {
    const std::uint32_t a = top >> 24;
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const std::uint32_t t = (top >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= ((t * a + u * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Same colour within 3 per RGB channel, alpha ignored: 0x102030 is near 0x132233 but not near
// 0x142030.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3) return false;
    return true;
}

// Finds the install button at its laid-out rectangle and the title buttons at the title bar's
// right. It then checks that the face and close pixels appear both on the composed surface and on
// the screen.
TEST(InstallerStartWindow, TheWindowShowsTheInstallButtonAndTheMinimizeAndCloseButtons) {
    UseSkinToolbarTitleBars();
    // The pointer off the window, so the button shows its resting face.
    SetCursorPos(5, 5);
    SkinForm form;
    SkinButton installButton;
    int buttonId = 0;
    WindowEvents events;
    events.created = [&](LoadedWindow& start) {
        AttachInstallerForm(form, WindowHandle(start));
        // The button is created from the window's width property; its id is 0 when creation fails,
        // which the assertion below rejects.
        buttonId = CreateInstallButton(installButton, WindowHandle(start), ReadUnitProperty(start, UnitProperty::Width));
    };
    HWND window = WindowHandle(LoadWindow(StartWindowLayout(), std::move(events)));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(buttonId, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000));
    // The predicate never turns true, so this is a fixed 300 ms of message pumping to let painting
    // settle.
    PumpMessagesUntil([] { return false; }, 300);

    // The install button: 253 x 62 at (246, 320) of the 744-pixel window.
    const RECT button = formRegistry.Find(window)->controls(buttonId)->rect;
    EXPECT_EQ(button.left, 246);
    EXPECT_EQ(button.top, 320);
    EXPECT_EQ(button.right - button.left, 253);
    EXPECT_EQ(button.bottom - button.top, 62);
    // Minimize and close at the title bar's right.
    const RECT bar = form.GetTitleBarRect();
    // The title bar runs from x 673 to 743, 70 pixels wide, ending at the window's last column.
    EXPECT_EQ(bar.left, 673);
    EXPECT_EQ(bar.top, 1);
    EXPECT_EQ(bar.right, 743);

    // The form's picture and the screen show the button's normal face and the close frame.
    ImageStrip strip;
    strip.Load(embedded::titleButtonStrip0, 0x7F007F);
    const Bytes close = strip.ImageBytes(27);
    const auto [inFace, faceColour] = MostOpaquePixel(embedded::installFaceNormal);
    const auto [inClose, closeColour] = MostOpaquePixel(close);
    // The face pixel must be fully opaque so it can be compared directly; the close pixel only
    // needs some alpha, so it is compared after blending.
    ASSERT_EQ(Alpha(faceColour), 255);
    ASSERT_GT(Alpha(closeColour), 0);
    // Image coordinates become window coordinates: a face pixel at (10, 5) lands at (256, 325).
    const POINT onFace{246 + inFace.x, 320 + inFace.y};
    const POINT onClose{bar.left + 28 + inClose.x, bar.top + inClose.y};
    HDC kept = ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
    HDC layer = ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(layer, nullptr);
    const Picture picture = ReadPixels(kept, 0, 0, 744, 454);
    const Picture background = ReadPixels(layer, 0, 0, 744, 454);
    const Picture screen = ReadPixels(nullptr, 50, 50, 744, 454);
    // The face is opaque there; the close frame lies over the background.
    const std::uint32_t face = faceColour & 0xFFFFFF;
    // The close frame is only partly opaque, so its expected colour is the blend over the
    // background pixel beneath it.
    const std::uint32_t closeOnBackground = Over(closeColour, background.At(onClose.x, onClose.y));
    EXPECT_TRUE(Near(picture.At(onFace.x, onFace.y), face));
    EXPECT_TRUE(Near(screen.At(onFace.x, onFace.y), face));
    EXPECT_TRUE(Near(picture.At(onClose.x, onClose.y), closeOnBackground));
    EXPECT_TRUE(Near(screen.At(onClose.x, onClose.y), closeOnBackground));
    // If the close frame were not drawn, the composed pixel would equal the bare background; this
    // rules that out.
    EXPECT_FALSE(Near(picture.At(onClose.x, onClose.y), background.At(onClose.x, onClose.y)));
    DestroyWindow(window);
}

// Records the layered-window updates: the show plays 20 frames at the window's own rectangle, then
// one full frame, and the close plays 10 frames that must match CloseFrames for the same
// rectangle.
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
    // 20 animation frames plus the final full-picture frame marked "F".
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
    // SendMessageA returns only after the close handler has run, so the close animation has played
    // and the window is gone when the checks below run.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(10));
    frames = recorder.FramesOf(window);
    ASSERT_EQ(frames.size(), 10u);
    // The window rectangle from the first test, as left, top, right, bottom.
    const FrameSchedule expected = CloseFrames(CloseAnimation::CollapseToMiddleRow, RECT{50, 50, 794, 504});
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frames[i].position.x, expected[i].x);
        EXPECT_EQ(frames[i].position.y, expected[i].y);
        EXPECT_EQ(frames[i].size.cx, expected[i].width);
        EXPECT_EQ(frames[i].size.cy, expected[i].height);
        EXPECT_EQ(frames[i].alpha, expected[i].alpha);
    }
    // The collapse moves the top from 50 down to 72 on the first frame and 270 on the last, where
    // the frame is 4 rows high.
    EXPECT_EQ(frames.front().position.y, 72);
    EXPECT_EQ(frames.back().position.y, 270);
    EXPECT_EQ(frames.back().size.cy, 4);
}

}  // namespace
