// Changing a form's background: image, colour and alpha, the picture surface, and the cross-fade
// from the old background to the new one, also when driven from another thread.

#include "skin/form/skin_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "skin/form/background_image.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/worker_call.h"

using namespace surface_pixels;

namespace {

using namespace form_test;

// The Bgr values are colours in the Windows colour-value order, with red in the low byte, and this
// is the form the form's colour arguments and BackgroundColour use.
constexpr std::int32_t kRedBgr = 0x0000FF;
constexpr std::int32_t kBlueBgr = 0xFF0000;
constexpr std::int32_t kGreenBgr = 0x00FF00;
// The same three colours as 32-bit ARGB pixels with full alpha, which is the form in which surface
// pixels are compared.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// The surface the window stores under the composed-surface property, which is the picture last put
// together for the screen.
HDC Composed(HWND window) {
    return ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
}

// The raw integer stored under a window property; the fade tests read the running flag, the alpha
// being shown and the snapshot handle this way.
std::intptr_t Property(HWND window, const char* name) {
    return ReadWindowProperty(window, name);
}

// The new colour at constant alpha a over the old one, both opaque.
std::uint32_t Mix(std::uint32_t newColour, std::uint32_t oldColour, int a) {
    // Alpha stays opaque while the loop blends blue, green and red at shifts 0, 8 and 16, and
    // adding 127 before dividing by 255 rounds to nearest. Example: Mix(kBlue, kRed, 25) gives
    // blue (255*25+127)/255 = 25 and red (255*230+127)/255 = 230, so 0xFFE60019.
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int n = Channel(newColour, shift);
        const int o = Channel(oldColour, shift);
        out |= static_cast<std::uint32_t>((n * a + o * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Sends the fade timer's tick as Windows would deliver it.
void Tick(HWND window) {
    // SendMessageA runs the form's handler before it returns, so the fade's state can be checked
    // right after each tick without pumping.
    SendMessageA(window, WM_TIMER, kCrossFadeTimer, 0);
}

// With only a colour given, the layer is recomposed at once: outside the 100 x 50 picture the new
// green shows, at (10, 10) the picture stays red, and no fade starts.
TEST(SkinFormSetBackgroundImage, AColourAloneRepaintsAtOnceAndKeepsTheImage) {
    const Bytes picture = SolidPng(100, 50, kRed);
    FormWindow f({.width = 300, .height = 200, .visible = 0, .frameImage = picture, .backgroundColour = kBlueBgr});
    f.form.SetBackgroundImage(kGreenBgr);
    EXPECT_EQ(f.form.BackgroundColour(), kGreenBgr);
    EXPECT_EQ(f.form.FrameImage(), picture);
    HDC composed = Composed(f.window);
    ASSERT_NE(composed, nullptr);
    EXPECT_PIXEL(composed, 150, 150, kGreen);
    EXPECT_PIXEL(composed, 10, 10, kRed);
    EXPECT_EQ(Property(f.window, kCrossFadeRunningProperty), 0);
    EXPECT_EQ(f.form.FadeTimer(), 0u);
}

// Left half one colour, right half another: fading into its mean colour changes its pixels.
Bytes TwoColourPng(int width, int height) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    GdipBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBlank(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, x < width / 2 ? 0xFF3366CC : 0xFFCC6633);
    return bitmap.SaveToBytes(Text(kImageFormatPng));
}

// A layered form stores the image as given, keeps its colour and decodes a 60 x 40 picture. A
// plain form takes the image's sampled colour and alters the stored image bytes.
TEST(SkinFormSetBackgroundImage, ALayeredFormKeepsAPlainPicturesPixelsAPlainFormContinuesItsColour) {
    const Bytes picture = TwoColourPng(60, 40);
    FormWindow layered({.width = 200, .height = 100, .visible = 0, .backgroundColour = kBlueBgr});
    layered.form.SetBackgroundImage(std::nullopt, std::nullopt, picture);
    EXPECT_EQ(layered.form.FrameImage(), picture);
    EXPECT_EQ(layered.form.BackgroundColour(), kBlueBgr);
    EXPECT_NE(layered.form.PictureSurface(), nullptr);
    EXPECT_EQ(layered.form.PictureWidth(), 60);
    EXPECT_EQ(layered.form.PictureHeight(), 40);

    FormWindow plain({.width = 200, .height = 100, .visible = 0, .backgroundColour = kBlueBgr, .layered = 0});
    plain.form.SetBackgroundImage(std::nullopt, std::nullopt, picture);
    Bytes copy = picture;
    EXPECT_EQ(static_cast<std::uint32_t>(plain.form.BackgroundColour()), SampleImageColour(copy));
    EXPECT_NE(plain.form.FrameImage(), picture) << "faded into its colour at the edges";
    EXPECT_EQ(plain.form.PictureWidth(), 60);
}

TEST(SkinFormSetBackgroundImage, ANineSliceImageFillsTheFormAndLeavesTheLayoutAtZero) {
    // Grey with magenta markers in the second row and column: a nine-slice skin.
    GdipBitmap marked;
    ASSERT_TRUE(marked.CreateBlank(30, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) marked.SetPixel(x, y, 0xFF808080);
    // Two markers on row 1 and two on column 1; the assert below confirms the helper reads them as
    // slice markers before the form gets the bytes.
    for (const int i : {10, 20}) {
        marked.SetPixel(i, 1, 0xFFFF00FF);
        marked.SetPixel(1, i, 0xFFFF00FF);
    }
    const Bytes png = marked.SaveToBytes(Text(kImageFormatPng));
    ASSERT_EQ(HasSliceMarkers(png), 1);
    FormWindow f({.width = 160, .height = 90, .visible = 0});
    // The fourth argument asks for layout 3, yet with a nine-slice image the layout reads 0 and
    // the grey fills the whole 160 x 90 layer, far beyond the 30 x 30 source.
    f.form.SetBackgroundImage(std::nullopt, std::nullopt, png, 3);
    EXPECT_EQ(f.form.BackgroundLayout(), 0);
    HDC layer = f.form.BackgroundSurface();
    EXPECT_PIXEL(layer, 80, 45, 0xFF808080);
    EXPECT_PIXEL(layer, 150, 80, 0xFF808080);
}

TEST(SkinFormSetBackgroundImage, TheSameBytesAgainKeepTheDecodedPictureAndTheLayer) {
    const Bytes red = SolidPng(60, 40, kRed);
    FormWindow f({.width = 60, .height = 40, .visible = 0, .frameImage = red});
    // Redraw builds the layer from the decoded picture, so both surfaces exist before they are
    // marked.
    f.form.Redraw();
    // Marks in the picture and the layer show whether either is made again.
    SetPixel(f.form.PictureSurface(), 1, 1, RGB(0, 255, 0));
    SetPixel(f.form.BackgroundSurface(), 30, 20, RGB(0, 255, 0));
    // Identical bytes rebuild neither surface, so both green marks survive; PixelAt gives the raw
    // surface value, hence 0x0000FF00 and not an ARGB constant.
    f.form.SetBackgroundImage(std::nullopt, std::nullopt, red);
    EXPECT_EQ(PixelAt(f.form.PictureSurface(), 1, 1), 0x0000FF00u);
    EXPECT_EQ(PixelAt(f.form.BackgroundSurface(), 30, 20), 0x0000FF00u);

    // Different bytes of the same size redo both surfaces, and blue paints over the marks.
    f.form.SetBackgroundImage(std::nullopt, std::nullopt, SolidPng(60, 40, kBlue));
    EXPECT_PIXEL(f.form.PictureSurface(), 1, 1, kBlue);
    EXPECT_PIXEL(f.form.BackgroundSurface(), 30, 20, kBlue);
}

TEST(SkinFormSetBackgroundImage, AFormWithoutWindowIsLeftAlone) {
    // The form was never created, so even a call asking for colour, image and fade starts no
    // timer, takes no snapshot and adds no surface.
    SkinForm form;
    const int live = LiveSurfaceCount();
    form.SetBackgroundImage(kRedBgr, 100, SolidPng(8, 8, kRed), 0, 1);
    EXPECT_EQ(form.FadeTimer(), 0u);
    EXPECT_EQ(form.PreviousBackground(), nullptr);
    EXPECT_EQ(LiveSurfaceCount(), live);
}

TEST(SkinFormSetBackgroundPicture, EmptyOrUndecodableBytesLeaveNoPicture) {
    // The count is taken after the first empty call, so the later steps are measured against it.
    SkinForm form;
    form.SetBackgroundPicture(Bytes{});
    EXPECT_EQ(form.PictureSurface(), nullptr);
    const int live = LiveSurfaceCount();
    // Undecodable bytes leave no picture, a zero width and no extra surface.
    form.SetBackgroundPicture(Bytes{1, 2, 3});
    EXPECT_EQ(form.PictureSurface(), nullptr);
    EXPECT_EQ(form.PictureWidth(), 0);
    EXPECT_EQ(LiveSurfaceCount(), live);
    form.SetBackgroundPicture(SolidPng(12, 7, kRed));
    ASSERT_NE(form.PictureSurface(), nullptr);
    EXPECT_EQ(form.PictureWidth(), 12);
    EXPECT_EQ(form.PictureHeight(), 7);
    EXPECT_PIXEL(form.PictureSurface(), 6, 3, kRed);
    // Empty bytes after a valid picture release it, bringing the count back to where it was.
    form.SetBackgroundPicture(Bytes{});
    EXPECT_EQ(form.PictureSurface(), nullptr);
    EXPECT_EQ(LiveSurfaceCount(), live);
}

// ---- Cross-fade ----

class SkinFormCrossFade : public ::testing::TestWithParam<int> {};

TEST_P(SkinFormCrossFade, StepsFrom25To225OverTheOldBackgroundThenShowsTheNewOnePlainly) {
    FormWindow f({.width = 120, .height = 80, .visible = 0, .backgroundColour = kRedBgr, .layered = GetParam()});
    // A long period: the test delivers the ticks itself.
    f.form.SetBackgroundImage(kBlueBgr, std::nullopt, std::nullopt, std::nullopt, 1, 100000);
    EXPECT_EQ(Property(f.window, kCrossFadeRunningProperty), 1);
    HDC previous = f.form.PreviousBackground();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(Property(f.window, kPreviousBackgroundProperty), reinterpret_cast<std::intptr_t>(previous));
    EXPECT_EQ(Property(f.window, kFadeAlphaProperty), 25);
    EXPECT_EQ(f.form.FadeAlpha(), 25);
    EXPECT_EQ(f.form.FadeTimer(), kCrossFadeTimer);
    EXPECT_PIXEL(previous, 60, 40, kRed) << "the old background";
    EXPECT_PIXEL(f.form.BackgroundSurface(), 60, 40, kBlue) << "the new one, not shown yet";

    // Another timer's tick changes nothing.
    SendMessageA(f.window, WM_TIMER, kCrossFadeTimer + 1, 0);
    EXPECT_EQ(f.form.FadeAlpha(), 25);

    // Each tick publishes the form's pending alpha and then raises it by 25. So the tick that
    // shows 25 leaves the form at 50, and nine ticks show 25 to 225 blended over red.
    for (int alpha = 25; alpha <= 225; alpha += 25) {
        SCOPED_TRACE(alpha);
        Tick(f.window);
        EXPECT_EQ(Property(f.window, kCrossFadeRunningProperty), 1);
        EXPECT_EQ(Property(f.window, kFadeAlphaProperty), alpha);
        EXPECT_EQ(f.form.FadeAlpha(), alpha + 25);
        EXPECT_PIXEL(Composed(f.window), 60, 40, Mix(kBlue, kRed, alpha));
    }
    // Counted before the last tick, so releasing the snapshot shows up as one surface fewer.
    const int live = LiveSurfaceCount();
    // The tenth tick, with 250 pending, ends the fade: blue is shown unblended, the properties and
    // timer are cleared, and FadeAlpha is left one step on, at 275.
    Tick(f.window);   // 250
    EXPECT_PIXEL(Composed(f.window), 60, 40, kBlue);
    EXPECT_EQ(Property(f.window, kCrossFadeRunningProperty), 0);
    EXPECT_EQ(Property(f.window, kPreviousBackgroundProperty), 0);
    EXPECT_EQ(Property(f.window, kFadeAlphaProperty), 0);
    EXPECT_EQ(f.form.PreviousBackground(), nullptr);
    EXPECT_EQ(f.form.FadeAlpha(), 275);
    EXPECT_EQ(f.form.FadeTimer(), 0u);
    // KillTimer fails for an id that is not set, which shows the form removed it.
    EXPECT_FALSE(KillTimer(f.window, kCrossFadeTimer)) << "the fade timer is gone";
    EXPECT_EQ(LiveSurfaceCount(), live - 1) << "the old background released";
}

// The parameter is the layered flag: 1 runs the fade on a layered form, 0 on a plain one.
INSTANTIATE_TEST_SUITE_P(LayeredAndPlain, SkinFormCrossFade, ::testing::Values(1, 0));

TEST(SkinFormCrossFadeRestart, RestartingWhileItRunsFadesFromTheCurrentBackgroundLayer) {
    FormWindow f({.width = 120, .height = 80, .visible = 0, .backgroundColour = kRedBgr});
    f.form.SetBackgroundImage(kBlueBgr, std::nullopt, std::nullopt, std::nullopt, 1, 100000);
    Tick(f.window);
    Tick(f.window);
    Tick(f.window);
    // After three ticks, 75 is shown and 100 is pending.
    ASSERT_EQ(f.form.FadeAlpha(), 100);
    const int live = LiveSurfaceCount();

    // Restarting mid-fade releases the old snapshot and takes a new one, so the count is
    // unchanged. The new snapshot copies the layer's pure blue, not the mix on screen, and alpha
    // starts over at 25.
    f.form.SetBackgroundImage(kGreenBgr, std::nullopt, std::nullopt, std::nullopt, 1, 100000);
    EXPECT_EQ(LiveSurfaceCount(), live) << "the earlier snapshot released";
    HDC previous = f.form.PreviousBackground();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(Property(f.window, kPreviousBackgroundProperty), reinterpret_cast<std::intptr_t>(previous));
    EXPECT_PIXEL(previous, 60, 40, kBlue) << "what the background layer held, not the mix on screen";
    EXPECT_EQ(f.form.FadeAlpha(), 25);
    EXPECT_EQ(Property(f.window, kFadeAlphaProperty), 25);
    Tick(f.window);
    // The first tick of the new fade blends green over the blue snapshot.
    EXPECT_PIXEL(Composed(f.window), 60, 40, Mix(kGreen, kBlue, 25));
}

TEST(SkinFormCrossFadeTimer, ATimerOfPeriodZeroStillStepsTenTimes) {
    FormWindow f({.width = 60, .height = 40, .visible = 0, .backgroundColour = kRedBgr});
    // With period 0 the timer still fires, and pumping until the running flag clears ends with 275
    // pending, as with ticks sent by hand.
    f.form.SetBackgroundImage(kBlueBgr, std::nullopt, std::nullopt, std::nullopt, 1, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return Property(f.window, kCrossFadeRunningProperty) == 0; }, 10000));
    EXPECT_EQ(f.form.FadeAlpha(), 275);
    EXPECT_EQ(f.form.PreviousBackground(), nullptr);
    EXPECT_PIXEL(Composed(f.window), 30, 20, kBlue);
}

TEST(SkinFormCrossFadeTimer, AFormDestroyedDuringAFadeLeavesNoTimerOrSurface) {
    const int baseline = LiveSurfaceCount();
    HWND window = nullptr;
    {
        FormWindow f({.width = 60, .height = 40, .visible = 0, .backgroundColour = kRedBgr});
        // No period is given here; one tick is sent by hand, then the window is destroyed
        // mid-fade.
        f.form.SetBackgroundImage(kBlueBgr, std::nullopt, std::nullopt, std::nullopt, 1);
        Tick(f.window);
        window = f.window;
        // Destroying the window releases the snapshot and stops the timer while the SkinForm
        // object still exists.
        DestroyWindow(window);
        EXPECT_EQ(f.form.PreviousBackground(), nullptr);
        EXPECT_EQ(f.form.FadeTimer(), 0u);
    }
    // Once the FormWindow leaves its scope, the surface count is back at the baseline.
    EXPECT_EQ(LiveSurfaceCount(), baseline);
    PumpFor(100);   // no tick reaches a form that is gone
}

// ---- Threads ----

TEST(SkinFormBackgroundThreads, PresentsAndCrossFadesFromAnotherThreadWhileTheWindowsThreadComposes) {
    // The baseline is taken outside the scope, so surfaces made by either thread must be gone by
    // the end.
    const int baseline = LiveSurfaceCount();
    {
        FormWindow f({.width = 240, .height = 160, .backgroundColour = 0xECECEC, .border = 1, .roundCorners = 1});
        // A visible window with border and round corners, pumped briefly before the worker starts.
        PumpFor(150);
        const Bytes first = SolidPng(64, 48, 0xFF2080C0);
        const Bytes second = SolidPng(64, 48, 0xFFC08020);
        // Between the worker's calls this thread composes the picture of its own, as often as
        // they come.
        int compositions = 0;
        ASSERT_TRUE(RunOnWorkerWhilePumping(
            "Present and SetBackgroundImage",
            [&] {
                // 300 rounds alternate the images, and the last round, 299, is odd and gives
                // first. Every third round asks for period 0, mixing both periods with restarts of
                // a running fade.
                for (int i = 0; i < 300; ++i) {
                    f.form.Present();
                    f.form.SetBackgroundImage(std::nullopt, std::nullopt, (i % 2) != 0 ? first : second,
                                              std::nullopt, 1, (i % 3) == 0 ? std::optional<int>(0) : std::nullopt);
                }
            },
            [&] {
                // The pumping thread composes as the compositor would: while a fade runs it passes
                // the published snapshot and alpha as the underlay, otherwise an empty request.
                ComposeRequest request;
                if (Property(f.window, kCrossFadeRunningProperty) == 1) {
                    request.underlay = ReadWindowHandleProperty<HDC>(f.window, kPreviousBackgroundProperty);
                    request.alpha = static_cast<int>(Property(f.window, kFadeAlphaProperty));
                }
                // Each composed surface is deleted at once, so compositions leave the surface
                // count unchanged.
                DeleteSurface(ComposeWindowSurface(f.window, request));
                ++compositions;
            }));
        // More than 100 compositions shows the composing callback really ran between the worker's
        // calls.
        EXPECT_GT(compositions, 100);

        // Pumping lets the last fade finish; both the published flag and the form's own snapshot
        // must clear.
        EXPECT_TRUE(PumpMessagesUntil(
            [&] { return Property(f.window, kCrossFadeRunningProperty) == 0 && f.form.PreviousBackground() == nullptr; },
            10000));
        EXPECT_EQ(Property(f.window, kPreviousBackgroundProperty), 0);
        EXPECT_EQ(Property(f.window, kFadeAlphaProperty), 0);
        EXPECT_EQ(f.form.FadeTimer(), 0u);
        EXPECT_FALSE(KillTimer(f.window, kCrossFadeTimer)) << "the fade timer is gone";
        EXPECT_EQ(f.form.FrameImage(), first) << "the last image given";

        DestroyWindow(f.window);
        // With the window gone a call from another thread does nothing.
        ASSERT_TRUE(RunOnWorkerWithoutPumping("SetBackgroundImage on a window that is gone", [&] {
            f.form.SetBackgroundImage(kRedBgr, std::nullopt, first, std::nullopt, 1);
        }));
        EXPECT_EQ(f.form.FadeTimer(), 0u);
    }
    EXPECT_EQ(LiveSurfaceCount(), baseline);
}

}  // namespace
