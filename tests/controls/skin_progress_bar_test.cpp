// The progress bar on a real form: the installer's bar at the values the install passes through
// with its fill width read back from the pixels, a hidden bar, values set from a worker thread,
// the glow's sweep on the bar's own timers, and a paint that keeps no GDI+ object.

#include "skin/controls/skin_progress_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_string_format.h"
#include "skin/render/geometry.h"
#include "skin/form/form_support.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/gdip_call_watch.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;

// The installer's bar: (10, 350), 722 x 17 on the 744 x 454 window, range 0..100, black
// background at the default alpha, the default bar colour and alpha.
struct InstallerBar {
    ShownForm& f = SharedForm();
    SkinProgressBar bar;
    InstallerBar() {
        EXPECT_EQ(bar.Create(f.window, {.left = 10, .top = 350, .width = 722, .height = 17, .maximum = 100,
                                        .value = 0, .backgroundColour = 0}),
                  1);
    }
    HDC Surface() { return f.Record().controls(bar.GetId())->surface.get(); }
};

// The middle pixel row of a surface.
std::vector<std::uint32_t> MiddleRow(HDC surface, int width, int height) {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < width; ++x) row.push_back(PixelAt(surface, x, height / 2));
    return row;
}

// The filled width: one past the last column that differs from the empty bar's.
int FilledWidth(const std::vector<std::uint32_t>& row, const std::vector<std::uint32_t>& empty) {
    int width = 0;
    for (std::size_t x = 0; x < row.size(); ++x)
        if (row[x] != empty[x]) width = static_cast<int>(x) + 1;
    return width;
}

std::atomic<int> presentsOffThread{0};
DWORD uiThread = 0;
void CountPresent(HWND, int) {
    if (GetCurrentThreadId() != uiThread) ++presentsOffThread;
}

// Sends one tick of the bar's timer as the system would.
void Tick(SkinProgressBar& bar, UINT_PTR timer) {
    CallSubroutine(bar.GetTimerThunk(), {0, WM_TIMER, static_cast<std::int32_t>(timer), 0});
}

}  // namespace

TEST(ProgressFillWidth, ScalesTheValueToTheBarAndTruncates) {
    const struct {
        int value, maximum, width, fill;
    } cases[] = {
        {37, 100, 200, 74}, {1, 3, 100, 33}, {0, 100, 722, 0},   {1, 100, 722, 7},   {80, 100, 722, 578},
        {98, 100, 722, 708}, {100, 100, 722, 722}, {150, 100, 100, 150}, {-5, 100, 100, -5}, {50, 0, 100, 0},
        {50, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.maximum) + " on " + std::to_string(c.width));
        EXPECT_EQ(ProgressFillWidth(c.value, c.maximum, c.width, true), c.fill);
        EXPECT_EQ(ProgressFillWidth(c.value, c.maximum, c.width, false), c.fill);
    }
}

TEST(SkinProgressBar, TheInstallersBarFillsAsItsValueGrows) {
    InstallerBar b;
    EXPECT_EQ(b.f.Record().controls(1)->type, ToInt(ControlType::ProgressBar));
    EXPECT_EQ(b.f.Record().controls(1)->focusable, 0);
    b.bar.Refresh();
    const std::vector<std::uint32_t> empty = MiddleRow(b.Surface(), 722, 17);
    // The track: the black background at alpha 50 running into white; no pixel is left empty.
    EXPECT_NE(surface_pixels::Alpha(empty[300]), 0);
    // A full bar's fill is 722 pixels wide; the outline keeps its last column.
    const struct {
        int value, fill;
    } steps[] = {{1, 7}, {80, 578}, {98, 708}, {100, 721}, {0, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.value);
        EXPECT_EQ(b.bar.Value(s.value), s.value);
        EXPECT_EQ(FilledWidth(MiddleRow(b.Surface(), 722, 17), empty), s.fill);
    }
    // The fill reaches the form's picture.
    b.bar.Value(80);
    const std::uint32_t filled = PixelAt(b.Surface(), 300, 8);
    EXPECT_NE(filled, empty[300]);
    EXPECT_EQ(PixelAt(b.f.Kept(), 10 + 300, 350 + 8), PixelAt(ComposeNow(b.f.window).get(), 10 + 300, 350 + 8));
}

TEST(SkinProgressBar, ThePercentageIsTheShareOfTheMaximumRoundedHalfAwayInRegularType) {
    ShownForm& f = SharedForm();
    const struct {
        int value, maximum;
        const char* text;
        int style;   // the control's font style, which the percentage ignores
    } cases[] = {{1, 3, "33%", 0}, {150, 100, "150%", 0}, {1, 8, "13%", 0}, {5, 8, "63%", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SkinProgressBar withText, without;
        const ProgressBarOptions options{.width = 120, .height = 20, .maximum = c.maximum, .value = c.value};
        ProgressBarOptions shown = options;
        shown.showPercentage = 1;
        ASSERT_EQ(withText.Create(f.window, shown), 1);
        ASSERT_EQ(without.Create(f.window, options), 2);
        for (SkinProgressBar* bar : {&withText, &without}) {
            bar->SetFont(std::nullopt, 0x0000FF, std::nullopt, c.style);
            bar->Refresh();
        }
        // The bar without its text, with the text drawn on it: centred, regular, in the text
        // colour at alpha 254.
        const Surface expected(CreateBitmapDC(120, 20));
        BitBlt(expected.get(), 0, 0, 120, 20, f.Record().controls(2)->surface.get(), 0, 0, SRCCOPY);
        {
            GdipGraphics graphics;
            ASSERT_TRUE(graphics.CreateFromHdc(expected.get()));
            graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
            GdipFont font;
            ASSERT_TRUE(font.CreateByName("宋体", 12, 0));
            GdipSolidBrush brush;
            brush.Create(RgbToArgb(0x0000FF, 254));
            GdipStringFormat format;
            format.Create(0);
            format.SetAlignment(gdip_mode::kAlignCentre);
            format.SetLineAlignment(gdip_mode::kAlignCentre);
            ASSERT_TRUE(graphics.DrawString(c.text, font, brush, RectF{0, 0, 120, 20}, &format));
        }
        const std::vector<std::uint32_t> drawn = surface_pixels::AllPixels(f.Record().controls(1)->surface.get());
        EXPECT_NE(drawn, surface_pixels::AllPixels(f.Record().controls(2)->surface.get()));
        EXPECT_TRUE(drawn == surface_pixels::AllPixels(expected));
    }
}

TEST(SkinProgressBar, EachShapeDrawsItsOwnOutlineTrackAndFill) {
    ShownForm& f = SharedForm();
    using face_pixels::Argb;
    using face_pixels::Over;
    // Half full on 100 x 20: the fill ends at x 50. The default colours: the bar 0xDDCA22 at 150,
    // the outline black at 100 (drawn twice, before and after the fill).
    const std::uint32_t fill = face_pixels::Premultiplied(Argb(150, 0x22CADD));
    const std::uint32_t outline = Over(Argb(100, 0), Argb(100, 0));
    constexpr std::uint32_t kAny = 1;   // some ink, whatever its colour
    const struct {
        const char* name;
        int shape;
        std::uint32_t corner, filled, track;   // at (0, 0), (25, 10) and (75, 10)
    } cases[] = {
        {"rounded track", 0, 0, kAny, kAny},
        {"rectangle: square corner, solid fill, no track", 1, outline, fill, 0},
        {"capsule", 2, 0, kAny, kAny},
        {"any other shape: rounded, no track", 5, 0, kAny, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinProgressBar bar;
        ASSERT_EQ(bar.Create(f.window, {.width = 100, .height = 20, .value = 50, .barShape = c.shape}), 1);
        bar.Refresh();
        HDC surface = f.Record().controls(1)->surface.get();
        const auto expect = [&](int x, int y, std::uint32_t pixel) {
            SCOPED_TRACE(x);
            if (pixel == kAny) {
                EXPECT_NE(surface_pixels::Alpha(PixelAt(surface, x, y)), 0);
            } else {
                EXPECT_TRUE(surface_pixels::Near(PixelAt(surface, x, y), pixel));
            }
        };
        expect(0, 0, c.corner);
        expect(25, 10, c.filled);
        expect(75, 10, c.track);
        // The fill stops at its width.
        EXPECT_NE(PixelAt(surface, 45, 10), PixelAt(surface, 55, 10));
    }
}

TEST(SkinProgressBar, AMaximumOfZeroDrawsNoFillAndNoPercentage) {
    ShownForm& f = SharedForm();
    SkinProgressBar empty, zero;
    ASSERT_EQ(empty.Create(f.window, {.left = 0, .top = 0, .width = 100, .height = 16, .value = 0}), 1);
    ASSERT_EQ(zero.Create(f.window, {.left = 0, .top = 50, .width = 100, .height = 16, .maximum = 0, .value = 50,
                                     .showPercentage = 1}),
              2);
    empty.Refresh();
    zero.Refresh();
    EXPECT_EQ(MiddleRow(f.Record().controls(2)->surface.get(), 100, 16), MiddleRow(f.Record().controls(1)->surface.get(), 100, 16));
    EXPECT_EQ(surface_pixels::AllPixels(f.Record().controls(2)->surface.get()),
              surface_pixels::AllPixels(f.Record().controls(1)->surface.get()));
}

TEST(SkinProgressBar, AtZeroACapsuleShowsItsFillsEndCapWhileANegativeValueDrawsNoFill) {
    // Shape, and whether value 0 looks different from value -5 (no fill at all).
    const struct {
        int shape;
        bool capAtZero;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    ShownForm& f = SharedForm();
    constexpr int kWidth = 120;
    constexpr int kHeight = 18;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        SkinProgressBar zero, negative;
        ASSERT_GE(zero.Create(f.window, {.width = kWidth, .height = kHeight, .value = 0, .barShape = c.shape}), 1);
        ASSERT_GE(negative.Create(f.window, {.top = 40, .width = kWidth, .height = kHeight, .value = -5,
                                             .barShape = c.shape}),
                  1);
        zero.Refresh();
        negative.Refresh();
        HDC atZero = f.Record().controls(zero.GetId())->surface.get();
        HDC belowZero = f.Record().controls(negative.GetId())->surface.get();
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (PixelAt(atZero, x, y) == PixelAt(belowZero, x, y)) continue;
                ++differing;
                // Only the cap at the track's left end differs: it is as wide as the bar is high.
                EXPECT_LE(x, kHeight + 1) << "at " << x << "," << y;
            }
        }
        EXPECT_EQ(differing > 0, c.capAtZero) << differing << " pixels differ";
    }
}

TEST(SkinProgressBar, TheSameValueTwiceRepaintsAndNotifiesOnce) {
    static std::vector<std::pair<int, int>> changes;
    changes.clear();
    struct Receiver {
        static std::int32_t __stdcall Changed(std::int32_t id, std::int32_t value) {
            changes.emplace_back(id, value);
            return 0;
        }
    };
    InstallerBar b;
    b.bar.SetChangeReceiver(reinterpret_cast<CodeAddress>(&Receiver::Changed));
    b.bar.Value(40);
    b.bar.Value(40);
    b.bar.Value(60);
    const std::vector<std::pair<int, int>> expected = {{1, 40}, {1, 60}};
    EXPECT_EQ(changes, expected);
    // A lower maximum pulls the value down without notifying.
    EXPECT_EQ(b.bar.SetMaximum(50), 50);
    EXPECT_EQ(b.bar.Value(), 50);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(b.bar.Maximum(), 50);
    EXPECT_EQ(b.bar.Minimum(), 0);
}

TEST(SkinProgressBar, AHiddenBarLeavesTheFormsBackground) {
    InstallerBar b;
    b.bar.Value(80);
    const Surface before = ComposeNow(b.f.window);
    ASSERT_NE(PixelAt(before.get(), 10 + 300, 350 + 8), kWhite);
    b.bar.Visible(0);
    EXPECT_EQ(b.Surface(), nullptr);
    for (int x : {10, 300, 731}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PixelAt(b.f.Kept(), x, 350 + 8), kWhite);
    }
    // A hidden bar takes values without drawing; shown again it draws the last one.
    b.bar.Value(98);
    EXPECT_EQ(b.Surface(), nullptr);
    b.bar.Visible(1);
    b.bar.Refresh();
    EXPECT_NE(PixelAt(b.Surface(), 700, 8), PixelAt(b.Surface(), 712, 8));
}

TEST(SkinProgressBar, ValuesSetFromAWorkerThreadEndWithTheLastOneDrawnOnTheFormsThread) {
    InstallerBar b;
    b.bar.Refresh();
    const std::vector<std::uint32_t> empty = MiddleRow(b.Surface(), 722, 17);
    uiThread = GetCurrentThreadId();
    presentsOffThread = 0;
    const ControlPresentObserver previous = SetControlPresentObserver(&CountPresent);
    const testing::AssertionResult valuesSet = RunOnWorkerWhilePumping("Value", [&] {
        for (int i = 1; i <= 200; ++i) b.bar.Value(i % 100 + 1);
        b.bar.Value(98);
    });
    SetControlPresentObserver(previous);
    ASSERT_TRUE(valuesSet);
    EXPECT_EQ(presentsOffThread, 0);
    EXPECT_EQ(b.bar.Value(), 98);
    EXPECT_EQ(FilledWidth(MiddleRow(b.Surface(), 722, 17), empty), 708);
}

TEST(SkinProgressBar, AGlowStyleLoadsItsPictureAndRunsOneWaitTimerWhileShown) {
    const struct {
        int style, width, height;
    } styles[] = {{1, 90, 24}, {2, 161, 28}, {3, 126, 23}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        ShownForm& f = SharedForm();
        SkinProgressBar bar;
        ASSERT_EQ(bar.Create(f.window, {.width = 150, .glowStyle = s.style}), 1);
        EXPECT_TRUE(bar.HasGlowImage());
        EXPECT_EQ(bar.GlowWidth(), s.width);
        EXPECT_EQ(bar.GlowHeight(), s.height);
        EXPECT_EQ(bar.SweepOffset(), -s.width);
        EXPECT_NE(bar.WaitTimer(), 0u);
        // A second show replaces the wait timer rather than adding one.
        const UINT_PTR first = bar.WaitTimer();
        ForwardToControl(1, f.window, WM_SHOWWINDOW, 1, 0);
        ASSERT_NE(bar.WaitTimer(), 0u);
        if (bar.WaitTimer() != first) {
            EXPECT_FALSE(KillTimer(nullptr, first));
        }
        // Hidden: no timer runs and both ids are 0.
        bar.Visible(0);
        EXPECT_EQ(bar.WaitTimer(), 0u);
        EXPECT_EQ(bar.SweepTimer(), 0u);
        bar.Visible(1);
        EXPECT_NE(bar.WaitTimer(), 0u);
        // Destruction stops the timers and releases the picture.
        bar.Destroy();
        EXPECT_FALSE(bar.HasGlowImage());
        EXPECT_EQ(bar.WaitTimer(), 0u);
        EXPECT_EQ(bar.GlowStyle(), 0);
    }
}

TEST(SkinProgressBar, WithoutAGlowStyleNoTimerRunsAndOnAHiddenFormTheWaitStartsAtTheShow) {
    ShownForm& f = SharedForm();
    SkinProgressBar plain;
    ASSERT_EQ(plain.Create(f.window, {.width = 150}), 1);
    EXPECT_FALSE(plain.HasGlowImage());
    plain.Visible(0);
    plain.Visible(1);
    EXPECT_EQ(plain.WaitTimer(), 0u);

    SkinForm hidden;
    HWND window = hidden.Create({.width = 200, .height = 100, .visible = 0});
    ASSERT_NE(window, nullptr);
    SkinProgressBar glowing;
    ASSERT_EQ(glowing.Create(window, {.width = 150, .glowStyle = 1}), 1);
    EXPECT_TRUE(glowing.HasGlowImage());
    EXPECT_EQ(glowing.WaitTimer(), 0u);
    ForwardToControl(1, window, WM_SHOWWINDOW, 1, 0);
    EXPECT_NE(glowing.WaitTimer(), 0u);
    // The form's destruction releases the picture and the timers.
    DestroyWindow(window);
    EXPECT_FALSE(glowing.HasGlowImage());
    EXPECT_EQ(glowing.WaitTimer(), 0u);
}

TEST(SkinProgressBar, TheGlowSweepsOverTheFilledPartOnly) {
    ShownForm& f = SharedForm();
    SkinProgressBar glowing, plain;
    ASSERT_EQ(glowing.Create(f.window, {.left = 0, .top = 0, .width = 200, .height = 16, .value = 50, .glowStyle = 1}),
              1);
    ASSERT_EQ(plain.Create(f.window, {.left = 0, .top = 40, .width = 200, .height = 16, .value = 50}), 2);
    // The wait tick starts the sweep just left of the bar.
    Tick(glowing, glowing.WaitTimer());
    ASSERT_NE(glowing.SweepTimer(), 0u);
    EXPECT_EQ(glowing.SweepOffset(), -90);
    // A wait tick during a sweep changes nothing.
    const UINT_PTR sweep = glowing.SweepTimer();
    Tick(glowing, glowing.WaitTimer());
    EXPECT_EQ(glowing.SweepTimer(), sweep);
    plain.Refresh();
    const std::vector<std::uint32_t> without = MiddleRow(f.Record().controls(2)->surface.get(), 200, 16);
    // Where the last sweep tick drew the 90-pixel picture over the 100 filled pixels: wholly
    // inside them (5..95), then across their end (60..150).
    const struct {
        const char* where;
        int drawnAt;
    } steps[] = {{"inside the fill", 5}, {"across the end of the fill", 60}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.where);
        for (int i = 0; i < 100 && glowing.SweepOffset() <= s.drawnAt; ++i) Tick(glowing, glowing.SweepTimer());
        ASSERT_EQ(glowing.SweepOffset(), s.drawnAt + 5);
        const std::vector<std::uint32_t> withGlow = MiddleRow(f.Record().controls(1)->surface.get(), 200, 16);
        int glowingPixels = 0;
        for (int x = s.drawnAt; x < std::min(s.drawnAt + 90, 100); ++x)
            if (withGlow[static_cast<std::size_t>(x)] != without[static_cast<std::size_t>(x)]) ++glowingPixels;
        EXPECT_GT(glowingPixels, 20) << "pixels of the filled part under the glow that it changed";
        int changedPastTheFill = 0;
        for (int x = 100; x < 200; ++x)
            if (withGlow[static_cast<std::size_t>(x)] != without[static_cast<std::size_t>(x)]) ++changedPastTheFill;
        EXPECT_EQ(changedPastTheFill, 0) << "pixels past the fill that are not the plain bar's";
    }
}

TEST(SkinProgressBar, ASweepOverTheInstallersBarTakes163Ticks) {
    // On a form not shown yet the ticks paint the bar without putting the form on screen.
    SkinForm form;
    HWND window = form.Create({.width = 744, .height = 100, .visible = 0});
    ASSERT_NE(window, nullptr);
    SkinProgressBar bar;
    ASSERT_EQ(bar.Create(window, {.left = 10, .top = 10, .width = 722, .height = 17, .value = 50, .glowStyle = 1}),
              1);
    ForwardToControl(1, window, WM_SHOWWINDOW, 1, 0);
    Tick(bar, bar.WaitTimer());
    int ticks = 0;
    while (bar.SweepTimer() != 0 && ticks < 1000) {
        Tick(bar, bar.SweepTimer());
        ++ticks;
    }
    EXPECT_EQ(ticks, 163);
    EXPECT_NE(bar.WaitTimer(), 0u);
    DestroyWindow(window);
}

TEST(SkinProgressBar, ARepaintAfterManyValuesMatchesAFreshPaintPixelForPixel) {
    // The bar keeps its drawn track between values: what it lays over the kept copy must come out
    // as a bar painted whole from nothing, for every shape, and again after its look changed.
    const struct {
        const char* name;
        ProgressBarOptions options;
    } cases[] = {
        {"the installer's bar", {.width = 722, .height = 17, .maximum = 100, .backgroundColour = 0}},
        {"a rectangle", {.width = 200, .height = 20, .maximum = 100, .barShape = 1}},
        {"a capsule with its percentage",
         {.width = 180, .height = 18, .maximum = 100, .outlineColour = 0x3366CC, .showPercentage = 1, .barShape = 2}},
        {"a maximum of 250", {.width = 300, .height = 16, .maximum = 250, .backgroundColour = 0x20A040}},
    };
    ShownForm& f = SharedForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinProgressBar stepped;
        ASSERT_GE(stepped.Create(f.window, c.options), 1);
        // The stepped bar shows what a bar made with these options and painted whole shows.
        const auto expectPaintedWhole = [&](const ProgressBarOptions& options) {
            SkinProgressBar fresh;
            ASSERT_GE(fresh.Create(f.window, options), 1);
            fresh.Refresh();
            EXPECT_EQ(surface_pixels::AllPixels(f.Record().controls(stepped.GetId())->surface),
                      surface_pixels::AllPixels(f.Record().controls(fresh.GetId())->surface));
        };
        stepped.Refresh();
        for (int value = 1; value <= 64; ++value) stepped.Value(value);
        ProgressBarOptions settled = c.options;
        settled.value = 64;
        expectPaintedWhole(settled);

        // A new track colour is drawn, not the kept track.
        stepped.BackColor(0xC08040, 1);
        stepped.Value(37);
        ProgressBarOptions recoloured = c.options;
        recoloured.value = 37;
        recoloured.backgroundColour = 0xC08040;
        expectPaintedWhole(recoloured);
    }
}

TEST(SkinProgressBar, APaintReleasesEveryPathBrushPenAndSurfaceItMakes) {
    ShownForm& f = SharedForm();
    SkinProgressBar bar;
    ASSERT_EQ(bar.Create(f.window, {.width = 150, .value = 30, .showPercentage = 1, .barShape = 2, .glowStyle = 1}), 1);
    bar.Refresh();
    const int surfaces = LiveSurfaceCount();
    const int gdiObjects = LiveGdiObjectCount();
    GdipCallWatch objects;
    for (int i = 0; i < 20; ++i) bar.Value(i * 5);
    EXPECT_EQ(objects.Unreleased(), (std::map<std::string, int>{}));
    EXPECT_GT(objects.Made("path"), 0);
    EXPECT_GT(objects.Made("font"), 0);
    EXPECT_TRUE(objects.UnknownMakers().empty());
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
    EXPECT_EQ(LiveGdiObjectCount(), gdiObjects);
}

TEST(SkinProgressBar, CreateOnAWindowThatIsNoFormAnswersZeroAndStoresNothing) {
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SkinProgressBar bar;
    EXPECT_EQ(bar.Create(plain, {.maximum = 7, .value = 3, .glowStyle = 1}), 0);
    EXPECT_EQ(bar.Maximum(), 0);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_FALSE(bar.HasGlowImage());
    DestroyWindow(plain);
}
