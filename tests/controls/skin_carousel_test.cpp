/*
 * Tests a slide-show control. The fixture puts a carousel with three one-colour slides on a shown
 * form. Most tests move it on by calling its timer entry point by hand, so the slide timer and the
 * 100 ms fade timer advance one tick at a time without waiting; one test uses real timers instead.
 * The checks read the control's own surface and the form's kept picture: fade alphas, blending,
 * interval limits, pausing while hidden, stopping, clearing slides, background layout and
 * rotation, teardown with the form, and counts of live surfaces and GDI objects.
 * StartedTimerPeriods hooks the global timer observer to record the period of each timer started.
 */
#include "skin/controls/skin_carousel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "skin/render/surface.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/no_leaks.h"
#include "tests/controls/test_control.h"

namespace {

using namespace control_test;
using surface_pixels::Alpha;
using surface_pixels::Near;
using surface_pixels::SolidPng;

// Slide n of the show is kSlideColours[n - 1]: slide 1 is red, 2 green, 3 blue.
constexpr std::uint32_t kSlideColours[] = {kRed, kGreen, kBlue};

// The periods of the timers controls start while it lives, in order.
class StartedTimerPeriods {
public:
    // Installs Note as the timer observer and keeps the one it replaces; periods_ is static and
    // shared, so it is emptied here to drop anything left by an earlier instance.
    StartedTimerPeriods() : previous_(SetControlTimerObserver(&Note)) { periods_.clear(); }
    ~StartedTimerPeriods() { SetControlTimerObserver(previous_); }
    // Not copyable, so only one object restores the saved observer.
    StartedTimerPeriods(const StartedTimerPeriods&) = delete;
    StartedTimerPeriods& operator=(const StartedTimerPeriods&) = delete;
    // The periods noted since the last call.
    std::vector<int> Take() { return std::exchange(periods_, {}); }

private:
    // Static because it is handed over as a plain function pointer, which carries no object; for
    // the same reason the list it fills is static. The window and timer id are ignored.
    static void Note(HWND, int, int period) { periods_.push_back(period); }
    static inline std::vector<int> periods_;
    // Put back by the destructor, so observers set outside this object stay in force afterwards.
    ControlTimerObserver previous_;
};

// A 60 x 40 carousel at (10, 10) of a shown form with three one-colour slides, painted once.
class CarouselOnForm : public testing::Test {
protected:
    // Create answers the control's id, 1 for the first control on the form; ASSERT_EQ ends the
    // test if creation fails. The slides are 60 x 40, the control's size, so each one fills it.
    // Refresh paints once so the surface has content before any test reads it.
    void SetUp() override {
        ASSERT_EQ(carousel.Create(f.window, {.left = 10, .top = 10, .width = 60, .height = 40}), 1);
        for (std::uint32_t colour : kSlideColours) carousel.AddImage(SolidPng(60, 40, colour));
        carousel.Refresh();
    }
    // The drawing surface of control 1 in the form's record; Centre samples (30, 20), the middle
    // of the 60 x 40 control.
    HDC Surface() { return f.Record().controls(1)->surface.get(); }
    std::uint32_t Centre() { return PixelAt(Surface(), 30, 20); }

    // A tick as the timer's message delivers it: through the control's timer entry point.
    void Tick(UINT_PTR timer) {
        // Id 0 means no timer is running, so ASSERT_NE fails the test rather than sending a tick
        // for a timer that does not exist.
        ASSERT_NE(timer, 0u);
        // Passes the same arguments a SetTimer callback receives: a null window, WM_TIMER, the
        // timer id and the current tick count.
        ThunkAs<TIMERPROC>(carousel.GetTimerThunk())(nullptr, WM_TIMER, timer, GetTickCount());
    }
    // The fade timer's ticks until it stops; answers the alpha of every step.
    std::vector<int> RunFade() {
        std::vector<int> alphas;
        // At most 20 ticks, so a fade that never stops still ends the loop; the test's comparison
        // then shows the difference.
        for (int i = 0; i < 20 && carousel.FadeTimer() != 0; ++i) {
            Tick(carousel.FadeTimer());
            // An alpha is kept only if the timer is still running after the tick, so the tick that
            // ends the fade adds nothing. Thirteen ticks give the twelve alphas expected below.
            if (carousel.FadeTimer() != 0) alphas.push_back(carousel.FadeAlpha());
        }
        return alphas;
    }

    // Members are destroyed in reverse order of declaration, which is why noLeaks_ is declared
    // first.
    NoLeaks noLeaks_;   // checked after the form and the control are gone
    ShownForm f;
    SkinCarousel carousel;
};

}  // namespace

TEST_F(CarouselOnForm, ThreeSlidesShowInOrderEachFadingInOverTwelveSteps) {
    // Each step adds 21; the twelfth step is 255 rather than 252, so every slide ends fully
    // opaque.
    const std::vector<int> expected = {21, 42, 63, 84, 105, 126, 147, 168, 189, 210, 231, 255};
    // Start answers nonzero when it started the show. Slide 1 is current straight away, and its
    // fade begins without waiting for a slide tick.
    ASSERT_NE(carousel.Start(1500), 0u);
    EXPECT_EQ(carousel.Interval(), 1500);
    EXPECT_NE(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.SlideIndex(), 1);
    // The first slide fades in at once, without waiting for the slide period.
    EXPECT_EQ(RunFade(), expected);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    EXPECT_EQ(carousel.FadeStep(), 0);
    EXPECT_EQ(Centre(), kRed);
    // (40, 30) on the form is the control's centre (30, 20) moved by its position (10, 10), so the
    // finished fade has reached the form's picture.
    EXPECT_EQ(PixelAt(f.Kept(), 40, 30), kRed);

    // After slide 3 the show wraps back to slide 1.
    for (int slide : {2, 3, 1, 2}) {
        SCOPED_TRACE(slide);
        Tick(carousel.SlideTimer());
        EXPECT_EQ(carousel.SlideIndex(), slide);
        EXPECT_NE(carousel.FadeTimer(), 0u);
        EXPECT_EQ(RunFade(), expected);
        EXPECT_EQ(Centre(), kSlideColours[slide - 1]);
    }
}

TEST_F(CarouselOnForm, EachFadeStepBlendsTheNewSlideOverThePreviousOne) {
    carousel.Start(2000);
    RunFade();
    ASSERT_EQ(Centre(), kRed);
    Tick(carousel.SlideTimer());
    // Models the blend: each step draws green at the step's alpha over whatever the last step
    // left. Step 1, alpha 21: red = 255 * 234 / 255 = 234 and green = 0 + 255 * 21 / 255 = 21.
    // Near allows 4 per channel for rounding.
    std::uint32_t red = 255;
    std::uint32_t green = 0;
    for (int step = 1; step <= 11; ++step) {
        SCOPED_TRACE(step);
        Tick(carousel.FadeTimer());
        const std::uint32_t alpha = static_cast<std::uint32_t>(carousel.FadeAlpha());
        red = red * (255 - alpha) / 255;
        green = green + (255 - green) * alpha / 255;
        EXPECT_TRUE(Near(Centre(), 0xFF000000u | red << 16 | green << 8, 4));
        EXPECT_EQ(PixelAt(f.Kept(), 40, 30), Centre());
    }
    // The twelfth tick brings alpha to 255, so the pixel is exactly green.
    Tick(carousel.FadeTimer());
    EXPECT_EQ(Centre(), kGreen);
}

TEST_F(CarouselOnForm, TheIntervalIsNeverBelowTheMinimumAndDefaultsTo3000) {
    // 500 is below the minimum; the cases of the next test show the minimum is 1000 ms.
    carousel.Start(500);
    EXPECT_EQ(carousel.Interval(), SkinCarousel::kMinimumInterval);
    carousel.Stop();
    // Start with no argument takes the default interval, 3000 ms as the next test shows.
    carousel.Start();
    EXPECT_EQ(carousel.Interval(), SkinCarousel::kDefaultInterval);
}

TEST_F(CarouselOnForm, TheSlideTimerRunsAtTheIntervalAndEveryFadeTimerAt100Ms) {
    const struct {
        std::optional<int> interval;
        int slidePeriod;
    } cases[] = {{1500, 1500}, {500, 1000}, {std::nullopt, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slidePeriod);
        // Made anew for each case, so each case's periods are recorded alone and the observer is
        // put back at the end of every pass.
        StartedTimerPeriods started;
        carousel.Start(c.interval);
        // Start starts two timers in this order: the slide timer at the interval (clamped or
        // defaulted), then a 100 ms fade timer.
        EXPECT_EQ(started.Take(), (std::vector<int>{c.slidePeriod, 100})) << "the slide timer, then the fade timer";
        RunFade();
        Tick(carousel.SlideTimer());
        // A slide tick starts only a new fade timer; the slide timer keeps running and is not
        // started again.
        EXPECT_EQ(started.Take(), std::vector<int>{100}) << "the next slide's fade timer";
        // Stopped so the next case's Start begins from nothing.
        carousel.Stop();
    }
}

TEST_F(CarouselOnForm, StopKillsBothTimersAndShowsThePlainBackgroundAgain) {
    carousel.Start(1000);
    // One fade tick leaves the first slide partly drawn, so Stop has something to clear.
    Tick(carousel.FadeTimer());
    EXPECT_NE(Alpha(Centre()), 0);
    carousel.Stop();
    EXPECT_EQ(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    EXPECT_EQ(carousel.IsRunning(), 0);
    // The control's surface goes back to fully transparent, while the form's picture at that point
    // shows white again.
    EXPECT_EQ(Centre(), 0u);
    EXPECT_EQ(PixelAt(f.Kept(), 40, 30), kWhite);
}

TEST_F(CarouselOnForm, HidingPausesTheShowAndShowingResumesAtTheSameSlide) {
    carousel.Start(1000);
    RunFade();
    // After this slide tick and two fade ticks, slide 2 is at fade step 2.
    Tick(carousel.SlideTimer());
    Tick(carousel.FadeTimer());
    Tick(carousel.FadeTimer());
    // Hiding kills both timers but the show still counts as running, which is what lets Visible(1)
    // resume it.
    carousel.Visible(0);
    EXPECT_EQ(carousel.IsRunning(), 1);
    EXPECT_EQ(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    EXPECT_EQ(PixelAt(f.Kept(), 40, 30), kWhite);

    carousel.Visible(1);
    EXPECT_EQ(carousel.SlideIndex(), 2);
    EXPECT_NE(carousel.SlideTimer(), 0u);
    // The paused fade goes on from its third step.
    Tick(carousel.FadeTimer());
    EXPECT_EQ(carousel.FadeStep(), 3);
    // Step 3 is 3 * 21 = 63, so the fade carries on from where it paused rather than starting
    // over.
    EXPECT_EQ(carousel.FadeAlpha(), 63);
}

// ---- Shows of one slide and shows that start without slides ----

TEST_F(CarouselOnForm, AOneSlideShowFadesItsSlideInAgainAfterARepaintShowedTheBackgroundAlone) {
    carousel.ClearImages();
    carousel.AddImage(SolidPng(60, 40, kBlue));
    ASSERT_NE(carousel.Start(1000), 0u);
    ASSERT_NE(carousel.SlideTimer(), 0u);
    RunFade();
    ASSERT_EQ(Centre(), kBlue);
    // A repaint lays the background down again; the slide is gone until the next slide tick.
    carousel.Refresh();
    // The repaint draws only the background; with a single slide, the next slide tick picks slide
    // 1 again and fades it in fully.
    EXPECT_EQ(Centre(), 0u);
    Tick(carousel.SlideTimer());
    EXPECT_EQ(carousel.SlideIndex(), 1);
    EXPECT_EQ(RunFade().size(), 12u);
    EXPECT_EQ(Centre(), kBlue);
    EXPECT_EQ(PixelAt(f.Kept(), 40, 30), kBlue);
}

TEST_F(CarouselOnForm, AShowStartedWithoutSlidesStartsWithItsFirstSlideUnlessItIsPaused) {
    carousel.ClearImages();
    EXPECT_EQ(carousel.SlideIndex(), 0);
    // With no slides Start answers 0 and starts no timer, yet the show is marked running, so the
    // first AddImage starts it at slide 1.
    EXPECT_EQ(carousel.Start(1000), 0u);
    EXPECT_EQ(carousel.IsRunning(), 1);
    EXPECT_EQ(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.FadeTimer(), 0u);

    carousel.AddImage(SolidPng(60, 40, kGreen));
    EXPECT_NE(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.SlideIndex(), 1);
    RunFade();
    EXPECT_EQ(Centre(), kGreen);

    // Paused while hidden: an added slide waits for the show to be shown again.
    carousel.ClearImages();
    carousel.Start(1000);
    // Hidden, an added slide starts no timer; Visible(1) starts the show.
    carousel.Visible(0);
    carousel.AddImage(SolidPng(60, 40, kBlue));
    EXPECT_EQ(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    carousel.Visible(1);
    EXPECT_NE(carousel.SlideTimer(), 0u);
    RunFade();
    EXPECT_EQ(Centre(), kBlue);
}

TEST_F(CarouselOnForm, ASlideAddedToAShowThatStopTimersPausedLeavesItPaused) {
    carousel.Start(1000);
    RunFade();
    // StopTimers(0) pauses: timers go, the surface falls back to the background, but the show
    // still counts as running.
    carousel.StopTimers(0);
    ASSERT_EQ(carousel.IsRunning(), 1);
    ASSERT_EQ(Centre(), 0u);
    // AddImage answers the new slide count, 3 + 1 = 4.
    EXPECT_EQ(carousel.AddImage(SolidPng(60, 40, kGreen)), 4);
    EXPECT_EQ(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    EXPECT_EQ(Centre(), 0u) << "the plain background stays";
    // StartTimers resumes it at the same slide.
    EXPECT_NE(carousel.StartTimers(), 0u);
    EXPECT_EQ(carousel.SlideIndex(), 1);
}

TEST_F(CarouselOnForm, ClearImagesStopsTheShowAndALaterStartBeginsAtTheFirstSlide) {
    carousel.Start(1000);
    RunFade();
    Tick(carousel.SlideTimer());
    // Clearing sets the index to 0 and stops the show, so the next Start begins at slide 1 of the
    // new list.
    carousel.ClearImages();
    EXPECT_EQ(carousel.SlideIndex(), 0);
    EXPECT_EQ(carousel.IsRunning(), 0);
    carousel.AddImage(SolidPng(60, 40, kGreen));
    carousel.AddImage(SolidPng(60, 40, kBlue));
    carousel.Start(1000);
    EXPECT_EQ(carousel.SlideIndex(), 1);
    RunFade();
    EXPECT_EQ(Centre(), kGreen);
}

TEST_F(CarouselOnForm, TheBackgroundIsLaidOutAndStaysUnderTransparentSlides) {
    // A 20 x 10 picture laid out top-right in the 60 x 40 control covers x 40..59 and y 0..9, so
    // (45, 5) is blue and (35, 5) is uncovered.
    carousel.SetBackground(SolidPng(20, 10, kBlue), ImageLayout::TopRight, /*redraw=*/1);
    EXPECT_EQ(PixelAt(Surface(), 45, 5), kBlue);
    EXPECT_EQ(PixelAt(Surface(), 35, 5), 0u);
    carousel.ClearImages();
    // A 10 x 10 slide covers only (0..9, 0..9): (5, 5) turns red, the background at (45, 5) shows
    // through, and (5, 25) stays empty.
    carousel.AddImage(SolidPng(10, 10, kRed));
    carousel.Start(1000);
    RunFade();
    EXPECT_EQ(PixelAt(Surface(), 5, 5), kRed);
    EXPECT_EQ(PixelAt(Surface(), 45, 5), kBlue);
    EXPECT_EQ(PixelAt(Surface(), 5, 25), 0u);
}

TEST_F(CarouselOnForm, AnotherBackgroundAfterARotationIsDrawnUnturnedWhileTheRotationStaysStored) {
    carousel.SetBackground(SolidPng(60, 40, kBlue), ImageLayout::TopLeft);
    // SetRotation answers the angle it stores; at 45 degrees the turned picture leaves the corner
    // at (1, 1) empty.
    EXPECT_EQ(carousel.SetRotation(45.0f), 45.0f);
    // Turned: the corners of the picture are cut off.
    EXPECT_EQ(PixelAt(Surface(), 1, 1), 0u);
    EXPECT_EQ(PixelAt(Surface(), 30, 20), kBlue);
    const Bytes green = SolidPng(60, 40, kGreen);
    // A null layout and redraw 1 draw the new background at once and unturned; SetRotation() with
    // no argument only reads the stored 45 back.
    carousel.SetBackground(green, std::nullopt, 1);
    EXPECT_EQ(PixelAt(Surface(), 1, 1), kGreen);
    EXPECT_EQ(carousel.SetRotation(), 45.0f);
    EXPECT_EQ(carousel.GetBackground(), green);
}

TEST_F(CarouselOnForm, DestroyingTheFormStopsTheTimersAndReleasesEverything) {
    carousel.Start(1000);
    Tick(carousel.FadeTimer());
    ASSERT_NE(carousel.BasePicture(), nullptr);
    // Destroying the host window resets the control: id 0, no timers, no slides, no base picture.
    DestroyWindow(f.window);
    EXPECT_EQ(carousel.GetId(), 0);
    EXPECT_EQ(carousel.SlideTimer(), 0u);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    EXPECT_EQ(carousel.SlideCount(), 0);
    EXPECT_EQ(carousel.BasePicture(), nullptr);
    EXPECT_EQ(carousel.AnimationTimer(), 0u);
    // No tick of a killed timer may reach a freed entry point.
    PumpFor(150);
}

// The counts are taken after the first fade, so anything that fade made is part of the baseline;
// four more slides with repaints must leave both counts unchanged.
TEST_F(CarouselOnForm, ARunningShowLeaksNoSurfaceAcrossSlidesAndPaints) {
    carousel.Start(1000);
    RunFade();
    const int surfaces = LiveSurfaceCount();
    const int objects = LiveGdiObjectCount();
    for (int i = 0; i < 4; ++i) {
        Tick(carousel.SlideTimer());
        RunFade();
        carousel.Refresh();
    }
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
    EXPECT_EQ(LiveGdiObjectCount(), objects);
}

TEST_F(CarouselOnForm, RealTimersRunTheFirstFadeToItsEnd) {
    // A 60 s interval keeps the slide timer from firing while up to 20 s of real messages let the
    // fade timer run until it stops by itself.
    carousel.Start(60000);
    PumpMessagesUntil([&] { return carousel.FadeTimer() == 0; }, 20000);
    EXPECT_EQ(carousel.FadeTimer(), 0u);
    EXPECT_EQ(Centre(), kRed);
}

TEST(Carousel, CreateOnAWindowThatIsNoFormAnswers0AndStartWithoutAHostDoesNothing) {
    SkinCarousel carousel;
    // Without Create there is no host: Start answers 0 and nothing is running.
    EXPECT_EQ(carousel.Start(1000), 0u);
    EXPECT_EQ(carousel.IsRunning(), 0);
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Create on a window that is not a form answers 0 and keeps none of the options, not even the
    // background.
    EXPECT_EQ(carousel.Create(plain, {.backgroundImage = SolidPng(4, 4, kRed)}), 0);
    EXPECT_TRUE(carousel.GetBackground().empty());
    DestroyWindow(plain);
}
