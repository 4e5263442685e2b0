/*
 * Drives SkinForm through its present, paint, pixel read-out, snapshot and show-animation paths on
 * real Win32 windows. Results are checked through window properties, the kept composed surface,
 * screen pixels and a frame recorder. Each test either attaches a form to a window from a private
 * class (AttachedForm) or lets the form create its own (ShownForm). It then adds control slots
 * backed by filled surfaces and calls Present or ComposeAndPaint, or sends Refresh followed by
 * WM_PAINT. The first show ends on the first present when no show style is set, and otherwise on
 * the first paint. Several tests compare live surface or GDI counts around a scope to show that
 * destroying the window releases what the form held.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "skin/animation/show_animation.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/frame_recorder.h"
#include "tests/support/test_support.h"
#include "tests/support/worker_call.h"

namespace {

using namespace form_test;
using namespace surface_pixels;

// Premultiplied BGRA words read as 0xAARRGGBB.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

// Returns the surface handle the form stores under kComposedSurfaceProperty, or null when the
// window has no composed picture yet.
HDC KeptPicture(HWND window) {
    return ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window made by someone else, the way the runtime makes its forms.
HWND MakeForeignWindow(int x, int y, int width, int height, bool visible = false) {
    // The function-local static registers the class only on the first call in the process; later
    // windows reuse it.
    static const bool registered = RegisterTestWindowClass("VeroPresentProbe", ProbeProc);
    EXPECT_TRUE(registered);
    // WS_POPUP gives the window no caption or border, so client coordinates equal the window's
    // screen offset. That is why screen pixel (40 + 20, 60 + 20) matches kept pixel (20, 20).
    HWND window = CreateWindowExA(0, "VeroPresentProbe", "", WS_POPUP | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    if (visible) ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

// A form attached to a window of its own, destroyed at the end of the test.
struct AttachedForm {
    // Declared before window, so the destructor body destroys the window while the form is still
    // alive; the form's WM_DESTROY handling therefore runs against a live object.
    SkinForm form;
    HWND window = nullptr;
    AttachedForm(int x, int y, int width, int height, FormAttachOptions options = {}, bool visible = false) {
        HWND w = MakeForeignWindow(x, y, width, height, visible);
        // AttachWindow returns the attached handle; the check confirms it adopted the given window
        // rather than making another.
        window = form.AttachWindow(w, options);
        EXPECT_EQ(window, w);
    }
    ~AttachedForm() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    // Looks the record up by the form's id on each call instead of caching a reference.
    FormRecord& Record() { return formRegistry.Record(form.GetId()); }
    // A control slot with its own surface (released by the form's WM_DESTROY).
    int AddControl(RECT rect, HDC surface) {
        return AppendControl(Record(), rect, surface).id;
    }
    void SetControlSurface(int id, HDC surface) {
        Record().controls(id)->surface = Surface(surface);
    }
    // Refresh comes first, then the whole client area is invalidated without erase so that the
    // directly sent WM_PAINT has an update region. lParam is passed through unchanged to test
    // other paint roads.
    void FullPaint(LPARAM lParam = 0) {
        SendMessageA(window, ToMessage(ControlMessage::Refresh), 0, 0);
        InvalidateRect(window, nullptr, FALSE);
        SendMessageA(window, WM_PAINT, 0, lParam);
    }
};

// Returns a COLORREF (0x00BBGGRR) from the desktop DC, so it compares against RGB(...) rather than
// the 0xAARRGGBB constants.
std::uint32_t ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

TEST(SkinFormPresent, ALayeredPresentComposesThePictureAndPutsItOnScreen) {
    AttachedForm f(40, 60, 120, 80, {}, true);
    f.AddControl({10, 10, 50, 40}, FilledSurface(40, 30, kRed));
    // Before any present, the attached form still reports its first show as pending.
    EXPECT_EQ(f.form.FirstShowPending(), 1);

    f.form.Present();
    HDC kept = KeptPicture(f.window);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(PixelAt(kept, 20, 20), kRed);
    // The point (80, 60) lies outside the only control, so the composed surface is fully
    // transparent zero there.
    EXPECT_EQ(PixelAt(kept, 80, 60), 0u);
    // Without a show animation the first present is the first show.
    EXPECT_EQ(f.form.FirstShowPending(), 0);
    EXPECT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 1);

    // The screen shows the layered window's picture at the window's place.
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(ScreenPixel(40 + 20, 60 + 20), RGB(255, 0, 0));

    f.SetControlSurface(1, FilledSurface(40, 30, kGreen));
    // On a layered form, Present(false) still recomposes and updates the screen. Compare the plain
    // form below, where it only invalidates.
    f.form.Present(false);
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 20, 20), kGreen);
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(ScreenPixel(40 + 20, 60 + 20), RGB(0, 255, 0));
}

TEST(SkinFormPresent, AShowAnimationKeepsTheFirstShowPendingUntilTheFirstPaintWhichPlaysItOnce) {
    AttachedForm f(10, 10, 100, 60, {.showAnimation = 10});
    f.AddControl({0, 0, 100, 60}, FilledSurface(100, 60, kRed));

    // With a show style set, Present composes the picture but leaves the first show, and both show
    // properties, for the first paint.
    f.form.Present();
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 50, 30), kRed);
    EXPECT_EQ(f.form.FirstShowPending(), 1);
    EXPECT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 0);
    EXPECT_EQ(ReadWindowProperty(f.window, kShowPlayedProperty), 0);

    f.FullPaint();
    EXPECT_EQ(ReadWindowProperty(f.window, kShowPlayedProperty), 1);
    EXPECT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 1);
    EXPECT_EQ(f.form.FirstShowPending(), 0);
    // Here f.form.FullPaint() is the form's own getter, not the helper of the same name; it reads
    // 0 once the paint has run.
    EXPECT_EQ(f.form.FullPaint(), 0);

    // A later paint presents the current picture; the first show is not run again.
    f.SetControlSurface(1, FilledSurface(100, 60, kGreen));
    f.FullPaint();
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 50, 30), kGreen);
    EXPECT_EQ(f.form.FirstShowPending(), 0);
    EXPECT_EQ(ReadWindowProperty(f.window, kShowPlayedProperty), 1);
}

TEST(SkinFormPresent, AWindowThatPlayedItsShowOnceShowsAgainWithoutIt) {
    HWND window = MakeForeignWindow(10, 10, 80, 50);
    // Setting the played mark before attaching makes the form treat the show as already played.
    // The first paint then completes the first show without an animation.
    WriteWindowProperty(window, kShowPlayedProperty, 1);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(window, {.showAnimation = 10}), window);
    EXPECT_EQ(form.FirstShowPending(), 1);
    SendMessageA(window, ToMessage(ControlMessage::Refresh), 0, 0);
    SendMessageA(window, WM_PAINT, 0, 0);
    EXPECT_EQ(form.FirstShowPending(), 0);
    EXPECT_EQ(ReadWindowProperty(window, kFirstShowDoneProperty), 1);
    EXPECT_EQ(ReadWindowProperty(window, kShowPlayedProperty), 1);
    DestroyWindow(window);
}

TEST(SkinFormPresent, ComposeAndPaintBeforeTheFirstPresentDoesNothing) {
    AttachedForm f(10, 10, 80, 50, {.showAnimation = 10});
    f.AddControl({0, 0, 80, 50}, FilledSurface(80, 50, kRed));
    // The kept picture may be null here; the test only needs it to remain the same handle.
    HDC before = KeptPicture(f.window);
    f.form.ComposeAndPaint(f.window);
    EXPECT_EQ(KeptPicture(f.window), before);
    // lParam 5 takes the same road.
    f.FullPaint(5);
    EXPECT_EQ(KeptPicture(f.window), before);
    EXPECT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 0);

    // Once shown, it composes and presents.
    f.FullPaint();
    f.form.ComposeAndPaint(f.window);
    ASSERT_NE(KeptPicture(f.window), nullptr);
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 40, 25), kRed);
}

TEST(SkinFormPresent, APlainFormPresentWithoutRedrawOnlyInvalidates) {
    AttachedForm f(10, 10, 80, 50, {.layered = 0}, true);
    PumpMessagesUntil([] { return false; }, 100);
    // The 100 ms pump lets the window's own initial paints finish, and ValidateRect clears any
    // leftover region. Any update rect found afterwards must therefore come from Present(false).
    ValidateRect(f.window, nullptr);
    HDC before = KeptPicture(f.window);
    const int live = LiveSurfaceCount();

    f.form.Present(false);
    EXPECT_EQ(KeptPicture(f.window), before);
    // No surface was created, and the kept picture is unchanged, so Present(false) on a plain form
    // did no composition.
    EXPECT_EQ(LiveSurfaceCount(), live);
    EXPECT_EQ(f.form.FullPaint(), 1);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(f.window, &update, FALSE));
    // A width of 80 is the full client width, so the whole window was invalidated.
    EXPECT_EQ(update.right - update.left, 80);
    // No show animation: this was the first show.
    EXPECT_EQ(f.form.FirstShowPending(), 0);
    EXPECT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 1);

    // With a redraw the form is composed and copied to the window at once.
    f.AddControl({0, 0, 80, 50}, FilledSurface(80, 50, kRed));
    f.form.Present();
    ASSERT_NE(KeptPicture(f.window), before);
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 40, 25), kRed);
    // After a redrawing present the form's FullPaint flag drops back to 0, whereas the
    // invalidating present left it at 1.
    EXPECT_EQ(f.form.FullPaint(), 0);
}

TEST(SkinFormPresent, APlainAttachedWindowIsFirstShownAfterItsFirstSize) {
    AttachedForm f(10, 10, 80, 50, {.layered = 0}, true);
    f.AddControl({0, 0, 80, 50}, FilledSurface(80, 50, kRed));
    // The first size message ends the set-up of a plain attached window.
    SendMessageA(f.window, WM_SIZE, 0, MAKELPARAM(80, 50));
    EXPECT_EQ(f.form.SettingUp(), 0);
    // The first show happens later through the message queue, so the test pumps for up to 2 s
    // until it is done.
    PumpMessagesUntil([&] { return f.form.FirstShowPending() == 0; }, 2000);
    EXPECT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 1);
    f.FullPaint();
    ASSERT_NE(KeptPicture(f.window), nullptr);
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 40, 25), kRed);
}

TEST(SkinFormPresent, DuringACrossFadePaintsShowTheMixAndPresentShowsTheNewBackground) {
    AttachedForm f(10, 10, 60, 40);
    f.form.Present();
    ASSERT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 1);

    // New background green, the old one red beneath it at alpha 128.
    DeleteSurface(ReadWindowHandleProperty<HDC>(f.window, kBackgroundLayerProperty));
    WriteWindowProperty(f.window, kBackgroundLayerProperty, reinterpret_cast<std::intptr_t>(FilledSurface(60, 40, kGreen)));
    HDC previous = FilledSurface(60, 40, kRed);
    WriteWindowProperty(f.window, kCrossFadeRunningProperty, 1);
    WriteWindowProperty(f.window, kPreviousBackgroundProperty, reinterpret_cast<std::intptr_t>(previous));
    WriteWindowProperty(f.window, kFadeAlphaProperty, 128);
    // Derived from the two backgrounds at alpha 128: green 0xFF × 128 / 255 ≈ 0x80 and red 0xFF ×
    // 127 / 255 ≈ 0x7F. Near allows ±3 for rounding.
    const std::uint32_t mix = 0xFF7F8000;

    f.form.ComposeAndPaint(f.window);
    EXPECT_TRUE(Near(PixelAt(KeptPicture(f.window), 30, 20), mix, 3));

    // Present(false) shows only the new background, while ComposeAndPaint and a full paint blend
    // in the previous one.
    f.form.Present(false);
    EXPECT_EQ(PixelAt(KeptPicture(f.window), 30, 20), kGreen);

    f.FullPaint();
    EXPECT_TRUE(Near(PixelAt(KeptPicture(f.window), 30, 20), mix, 3));

    // Both fade properties are cleared before the surface is deleted, so the window no longer
    // holds the handle when it is freed.
    WriteWindowProperty(f.window, kCrossFadeRunningProperty, 0);
    WriteWindowProperty(f.window, kPreviousBackgroundProperty, 0);
    DeleteSurface(previous);
}

TEST(SkinFormPresent, PixelReadOuts) {
    AttachedForm f(10, 10, 100, 60);
    f.AddControl({0, 0, 50, 60}, FilledSurface(50, 60, kRed));
    f.AddControl({50, 0, 100, 60}, FilledSurface(50, 60, kOpaqueBlack));
    f.form.Present();

    // A layered form reads a fresh composition.
    EXPECT_EQ(f.form.GetPixelAt(10, 10), static_cast<std::int32_t>(RGB(255, 0, 0)));
    // The point x = 500 is outside the 100-wide form, so the read-out is CLR_INVALID.
    EXPECT_EQ(f.form.GetPixelAt(500, 10), static_cast<std::int32_t>(CLR_INVALID));
    // GetPixel has no alpha: black reads as transparent.
    EXPECT_EQ(f.form.IsTransparentAt(70, 10), 1);
    EXPECT_EQ(f.form.IsTransparentAt(10, 10), 0);

    SkinForm none;
    // A form with no window returns -1, which is CLR_INVALID (0xFFFFFFFF) read as a signed 32-bit
    // value.
    EXPECT_EQ(none.GetPixelAt(0, 0), -1);
    EXPECT_EQ(none.IsTransparentAt(0, 0), 0);
}

TEST(SkinFormPresent, APlainFormReadsItsKeptPicture) {
    AttachedForm f(10, 10, 60, 40, {.layered = 0});
    f.AddControl({0, 0, 60, 40}, FilledSurface(60, 40, kRed));
    EXPECT_EQ(f.form.GetPixelAt(5, 5), static_cast<std::int32_t>(CLR_INVALID));   // nothing kept yet
    f.form.ComposeAndPaint(f.window);   // before the first show: nothing
    // Marking the first show done by hand lets the next ComposeAndPaint compose and keep a
    // picture, which the plain form then reads.
    WriteWindowProperty(f.window, kFirstShowDoneProperty, 1);
    f.form.ComposeAndPaint(f.window);
    EXPECT_EQ(f.form.GetPixelAt(5, 5), static_cast<std::int32_t>(RGB(255, 0, 0)));
}

// Copies through memcpy, so the offset needs no alignment; the value is read in the machine's
// little-endian order, which is what BMP headers use.
std::int32_t ReadInt32(const Bytes& bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

TEST(SkinFormPresent, SnapshotAtHalfSizeIsABmpOfThatSize) {
    AttachedForm f(10, 10, 120, 80);
    f.AddControl({0, 0, 120, 80}, FilledSurface(120, 80, kRed));
    f.form.Present();

    const Bytes bmp = f.form.SnapshotBmp(std::nullopt, 60, 40);
    // 54 bytes is the 14-byte file header plus the 40-byte info header. Width sits at offset 18,
    // height at 22 and bit count at 28.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(ReadInt32(bmp, 18), 60);
    // The height is compared by absolute value because a negative BMP height only marks top-down
    // row order.
    EXPECT_EQ(std::abs(ReadInt32(bmp, 22)), 40);
    // The picture itself, scaled: the middle pixel is red.
    const int bitCount = bmp[28] | (bmp[29] << 8);
    ASSERT_TRUE(bitCount == 24 || bitCount == 32) << bitCount;
    // Rows are padded to 4 bytes. At 24 bits, 60 × 3 = 180 bytes is already aligned; at 32 bits it
    // is 240.
    const std::size_t rowBytes = ((60 * bitCount / 8) + 3) / 4 * 4;
    // The pixel data starts at the offset stored at byte 10. Row 20 and column 30 is the middle of
    // the 60 × 40 image; since the image is all red, row order does not matter.
    const std::size_t at = static_cast<std::size_t>(ReadInt32(bmp, 10)) + 20 * rowBytes + 30 * (bitCount / 8);
    ASSERT_LT(at + 2, bmp.size());
    EXPECT_EQ(bmp[at + 0], 0);      // blue
    EXPECT_EQ(bmp[at + 1], 0);      // green
    EXPECT_EQ(bmp[at + 2], 255);    // red

    // The default size is the form's.
    const Bytes whole = f.form.SnapshotBmp();
    ASSERT_GT(whole.size(), 54u);
    EXPECT_EQ(ReadInt32(whole, 18), 120);

    SkinForm none;
    // A form with no window yields an empty byte buffer instead of a header.
    EXPECT_TRUE(none.SnapshotBmp().empty());
}

TEST(SkinFormPresent, CopyDcToBitmapCopiesTheTopLeftAndReleasesTheSourceUnlessAsked) {
    const int live = LiveSurfaceCount();
    HDC source = FilledSurface(20, 10, kRed);
    // Passing false keeps the source alive, so the count stays one above the baseline: the source
    // surface itself.
    HBITMAP kept = CopyDCToBitmap(source, 8, 4, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), live + 1);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(kept, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // The first 32-bit word of the DIB section is the source's top-left pixel, copied unchanged.
    EXPECT_EQ(static_cast<std::uint32_t*>(info.bmBits)[0], kRed);
    DeleteObject(kept);

    // With the default argument the source is released, which brings the live count back to the
    // baseline.
    HBITMAP taken = CopyDCToBitmap(source, 8, 4);
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), live);
    DeleteObject(taken);
}

TEST(SkinFormPresent, GetFormWindowDcClipsOutVisibleChildren) {
    HWND parent = MakeForeignWindow(0, 0, 100, 100, true);
    // The visible child covers x 10–40 and y 20–60, so (15, 25) falls inside it and is clipped out
    // of the returned DC.
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, parent, nullptr, nullptr, nullptr);
    // The hidden child is not clipped, so (65, 65) inside it stays visible.
    HWND hidden = CreateWindowExA(0, "STATIC", "", WS_CHILD, 60, 60, 10, 10, parent, nullptr, nullptr, nullptr);
    HDC dc = GetFormWindowDC(parent);
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(PtVisible(dc, 15, 25));
    EXPECT_TRUE(PtVisible(dc, 5, 5));
    EXPECT_TRUE(PtVisible(dc, 65, 65));
    ReleaseDC(parent, dc);
    DestroyWindow(hidden);
    DestroyWindow(child);
    DestroyWindow(parent);
}

TEST(SkinFormPresent, PresentFromAnotherThreadOnAnAttachedFormRunsOnTheWindowsThread) {
    const int baseline = LiveSurfaceCount();
    {
        AttachedForm f(10, 10, 60, 40);
        f.AddControl({0, 0, 60, 40}, FilledSurface(60, 40, kRed));
        // The worker calls Present 50 times while the test thread pumps messages. This lets calls
        // carried to the window's thread complete.
        ASSERT_TRUE(RunOnWorkerWhilePumping("Present", [&] {
            for (int i = 0; i < 50; ++i) f.form.Present();
        }));
        EXPECT_EQ(PixelAt(KeptPicture(f.window), 30, 20), kRed);
    }
    // After the window is destroyed at scope end, every surface created through the repeated
    // presents has been released.
    EXPECT_EQ(LiveSurfaceCount(), baseline);
}

TEST(SkinFormDocking, FirstFreeDockedRecordOfAFormWindow) {
    AttachedForm owner(0, 0, 200, 200);
    // An owner with no docked records answers 0.
    EXPECT_EQ(SkinForm::FirstFreeDockedRecord(owner.window), 0);
    owner.Record().dockedWindows.Append(std::make_unique<DockedWindowRecord>(DockedWindowRecord{nullptr, 0, 0, 0}));
    owner.Record().dockedWindows.Append(std::make_unique<DockedWindowRecord>(DockedWindowRecord{nullptr, 1, 0, 0}));
    owner.Record().dockedWindows.Append(std::make_unique<DockedWindowRecord>(DockedWindowRecord{nullptr, 1, 0, 0}));
    // The records' second field decides the answer; with fields 0, 1 and 1 in that order the
    // result is 2.
    EXPECT_EQ(SkinForm::FirstFreeDockedRecord(owner.window), 2);

    HWND plain = MakeForeignWindow(0, 0, 10, 10);
    EXPECT_EQ(SkinForm::FirstFreeDockedRecord(plain), 0);
    // A form index without the form mark counts as no form.
    WriteWindowProperty(plain, kFormIndexProperty, owner.form.GetId());
    EXPECT_EQ(SkinForm::FirstFreeDockedRecord(plain), 0);
    // The index is reset to 0 before the window is destroyed.
    WriteWindowProperty(plain, kFormIndexProperty, 0);
    DestroyWindow(plain);
}

}  // namespace

namespace {

// ---- Show animations ----

// A visible layered form at 50, 50 of 300 x 200 with the show style, red on its left half and
// blue on its right (a control over each), its first show still to come.
struct ShownForm {
    SkinForm form;
    HWND window = nullptr;
    explicit ShownForm(int showStyle, int layered = 1) {
        // Unlike AttachedForm, the form creates its own window here, at 50, 50 with size 300 ×
        // 200.
        window = form.Create({.x = 50, .y = 50, .width = 300, .height = 200, .layered = layered,
                              .showAnimation = showStyle});
        EXPECT_NE(window, nullptr);
        FormRecord& record = formRegistry.Record(form.GetId());
        AppendControl(record, {0, 0, 150, 200}, FilledSurface(150, 200, kRed));
        // The right-half control is opaque blue in the same 0xAARRGGBB layout as the red one.
        AppendControl(record, {150, 0, 300, 200}, FilledSurface(150, 200, 0xFF0000FF));
    }
    ~ShownForm() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    bool WaitForFirstShow() {
        // Shows can take seconds, so this waits up to 10 s for the first-show-done property.
        return PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000);
    }
};

TEST(SkinFormShow, TheFirstPaintPlaysTheFormsShowStyleAndEndsOnItsComposedPicture) {
    constexpr RECT kRect{50, 50, 350, 250};
    // Every style's frames are the animations' own tests; here the form's road for a stretched
    // show, the one with a margin of its own and the flip. (Each form costs seconds.)
    for (int style : {ToInt(ShowAnimation::ZoomIn), ToInt(ShowAnimation::BounceIn), ToInt(ShowAnimation::Flip3D)}) {
        SCOPED_TRACE(style);
        // Surface and GDI counts are taken before the form is created, so the checks after the
        // inner scope prove the show and the destroy released everything.
        const int surfaces = LiveSurfaceCount();
        const int gdiObjects = LiveGdiObjectCount();
        FrameRecorder recorder;
        {
            ShownForm f(style);
            ASSERT_TRUE(f.WaitForFirstShow());
            const auto frames = recorder.FramesOf(f.window);
            const bool flip = style == ToInt(ShowAnimation::Flip3D);
            // The flip's twenty frames, then the whole picture; the others' ten frames.
            EXPECT_EQ(recorder.Pattern(f.window), flip ? FramesWithSleeps(20) + "F" : FramesWithSleeps(10));
            ASSERT_EQ(frames.size(), flip ? 21u : 10u);
            const FrameSchedule expected = ShowFrames(static_cast<ShowAnimation>(style), kRect);
            const RecordedFrame& first = frames.front();
            // Non-flip styles start at the first entry of ShowFrames for the window rect. The flip
            // starts at the full window rect with a 1 ms sleep.
            EXPECT_EQ(first.position.x, flip ? 50 : expected[0].x);
            EXPECT_EQ(first.position.y, flip ? 50 : expected[0].y);
            EXPECT_EQ(first.size.cx, flip ? 300 : expected[0].width);
            EXPECT_EQ(first.size.cy, flip ? 200 : expected[0].height);
            EXPECT_EQ(recorder.Sleeps().front(), flip ? 1u : expected[0].delay);

            // The last frame is the form's composed picture at the window's place, at full alpha.
            const RecordedFrame& last = frames.back();
            EXPECT_EQ(last.position.x, 50);
            EXPECT_EQ(last.position.y, 50);
            EXPECT_EQ(last.size.cx, 300);
            EXPECT_EQ(last.size.cy, 200);
            EXPECT_EQ(last.alpha, 255);
            HDC kept = KeptPicture(f.window);
            ASSERT_NE(kept, nullptr);
            // Samples a 7 × 9 grid rather than every pixel, and requires each to equal the kept
            // composed picture.
            for (int y = 0; y < 200; y += 9)
                for (int x = 0; x < 300; x += 7) ASSERT_EQ(last.At(x, y), PixelAt(kept, x, y)) << x << "," << y;
            EXPECT_EQ(last.At(10, 10), kRed);
            EXPECT_EQ(ReadWindowProperty(f.window, kShowPlayedProperty), 1);
            EXPECT_EQ(f.form.FirstShowPending(), 0);
        }
        EXPECT_EQ(LiveSurfaceCount(), surfaces);
        EXPECT_EQ(LiveGdiObjectCount(), gdiObjects);
    }
}

TEST(SkinFormShow, PlayShowAnimationPlaysFadeInWhenNoStyleIsGivenAndPresentsOnceForOtherStyles) {
    ShownForm f(0);
    ASSERT_TRUE(f.WaitForFirstShow());
    FrameRecorder recorder;
    // With no argument a fade-in plays: ten frames starting at alpha 25, full width, with 4 ms
    // sleeps.
    f.form.PlayShowAnimation();
    auto frames = recorder.FramesOf(f.window);
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames.front().alpha, 25);
    EXPECT_EQ(frames.front().size.cx, 300);
    EXPECT_EQ(recorder.Sleeps().front(), 4u);

    // An explicit 0 behaves differently from no argument. Style 0, 11 or -3 produces a single
    // full-alpha frame of the composed picture.
    for (int style : {0, 11, -3}) {
        SCOPED_TRACE(style);
        recorder.Clear();
        f.form.PlayShowAnimation(style);
        EXPECT_EQ(recorder.Pattern(f.window), "F");
        frames = recorder.FramesOf(f.window);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].alpha, 255);
        EXPECT_EQ(frames[0].At(10, 10), kRed);
    }
}

TEST(SkinFormShow, APlainFormIsPlainAgainAfterItsShow) {
    FrameRecorder recorder;
    ShownForm f(ToInt(ShowAnimation::ExpandFromTop), 0);
    ASSERT_TRUE(f.WaitForFirstShow());
    EXPECT_EQ(recorder.FramesOf(f.window).size(), 10u);
    // The plain form shows through layered frames, and afterwards its WS_EX_LAYERED bit is cleared
    // again.
    EXPECT_FALSE(GetWindowLongA(f.window, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST(SkinFormShow, AFormDestroyedDuringItsShowStopsItAndIsGoneWithEverythingItHeld) {
    const int surfaces = LiveSurfaceCount();
    FrameRecorder recorder;
    ShownForm f(ToInt(ShowAnimation::Flip3D));
    // The callback destroys the window during the show, on the fourth sleep, which stops further
    // frames.
    recorder.afterSleep = [&](int sleeps) {
        if (sleeps == 4) DestroyWindow(f.window);
    };
    PumpMessagesUntil([&] { return !IsWindow(f.window); }, 10000);
    // The extra 50 ms lets messages queued by the destroy finish before resource counts are read.
    PumpFor(50);
    EXPECT_EQ(recorder.Pattern(f.window), FramesWithSleeps(4));
    // After its window is destroyed, the form no longer reports a window handle.
    EXPECT_EQ(f.form.Window(), nullptr);
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
}

TEST(SkinFormShow, PlayShowAnimationFromAnotherThreadPlaysOnTheWindowsThread) {
    ShownForm f(0);
    ASSERT_TRUE(f.WaitForFirstShow());
    FrameRecorder recorder;
    ASSERT_TRUE(RunCarriedFromWorker("PlayShowAnimation",
                                     [&] { f.form.PlayShowAnimation(ToInt(ShowAnimation::ExpandFromLeft)); }));
    const auto frames = recorder.FramesOf(f.window);
    ASSERT_EQ(frames.size(), 10u);
    // Every frame is recorded on the test thread, which owns the window, even though the call
    // started on a worker.
    for (const RecordedFrame& frame : frames) EXPECT_EQ(frame.thread, GetCurrentThreadId());
}

}  // namespace
