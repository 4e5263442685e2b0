#pragma once
// SkinCarousel: the windowless slide-show control (control type Carousel). A background picture
// is laid out in the control (DrawImageInRect); over it the slides are shown one after the other,
// each new slide fading in over 12 steps of 100 ms, the slides changing every `interval` ms.
//
// Timers. The slide and fade timers are thread timers of the window's thread started through the
// base (StartTimer), so their ticks arrive at OnTick; their ids are 0 while they do not run and
// are set to 0 whenever they are killed. A show without slides runs no timer until a slide is
// added; a show of one slide fades that slide in again at every slide tick. Hiding the control
// pauses a running show (the plain background comes back), showing it resumes at the same slide;
// destruction stops it.
//
// Who owns what. The carousel owns its background and slide bytes, the prepared background
// picture and the base picture (the control's surface without slides); the control's surface
// itself belongs to its record. Everything is made, drawn and deleted on the window's thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "skin/controls/skin_control.h"

// The arguments of SkinCarousel::Create; each value is the default of an omitted argument.
struct CarouselOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 200;
    int height = 160;
    Bytes backgroundImage{};
    ImageLayout backgroundLayout = ImageLayout::TopLeft;
    std::int32_t backgroundColour = kNoBackground;   // a tint over the background picture
    int backgroundAlpha = 0;
    const NineSliceImage* skin = nullptr;            // copied; frames the carousel, clips the slides
};

class SkinCarousel : public SkinControl {
public:
    static constexpr int kDefaultInterval = 3000;
    static constexpr int kMinimumInterval = 1000;
    static constexpr int kFadePeriod = 100;
    static constexpr int kFadeSteps = 12;
    static constexpr int kFadeAlphaStep = 21;

    SkinCarousel();
    ~SkinCarousel() override;

    // The control id; 0 when the parent is no form. A created carousel answers its id unchanged.
    int Create(HWND parent, const CarouselOptions& options = {});
    // Appends a copy of the slide; a running, visible show starts with its first slide. Answers the
    // number of slides.
    int AddImage(ByteView image);
    // Stops the show and drops every slide; a later Start begins at the first.
    void ClearImages();
    // Starts the show (interval raised to the minimum; slides stretched inside the skin border
    // when `stretch` is set); answers StartTimers' result: the fade timer, 0 when the show has no
    // slide yet (it runs, and starts with its first slide) or the control has no host window.
    UINT_PTR Start(std::optional<int> interval = std::nullopt, int stretch = 0);
    // (Re)starts the show from the current slide, which fades in at once; answers the fade timer,
    // 0 without a slide (no timer runs then).
    UINT_PTR StartTimers();
    void Stop();
    // Kills both timers and shows the plain background again; with clearRunning the show ends,
    // without it the show is only paused.
    void StopTimers(int clearRunning);
    // One fade step of the current slide, presented.
    void DrawFrame();
    // The control's colour and alpha setter stays reachable beside this one.
    using SkinControl::SetBackground;
    // A new background picture (a layout when given), drawn unturned; repaints in full with
    // redraw set, else in Normal mode.
    void SetBackground(ByteView image, std::optional<ImageLayout> layout, int redraw = 0);
    // Without a value the stored rotation; with one, the background is drawn turned by it about
    // its centre and the control repaints in full. Answers the rotation.
    float SetRotation(std::optional<float> angle = std::nullopt);
    Bytes GetBackground();
    int IsRunning();
    // Timers stopped, surfaces deleted, every setting but the rotation back to 0, slides dropped.
    void Release();

    // ---- Read access for tests ----
    int SlideIndex() const noexcept { return slideIndex_; }
    int SlideCount() const noexcept { return static_cast<int>(slides_.size()); }
    int Interval() const noexcept { return interval_; }
    int FadeStep() const noexcept { return fadeStep_; }
    int FadeAlpha() const noexcept { return fadeAlpha_; }
    UINT_PTR SlideTimer() const noexcept { return slideTimer_; }
    UINT_PTR FadeTimer() const noexcept { return fadeTimer_; }
    HDC BasePicture() const noexcept { return basePicture_.get(); }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTick(UINT_PTR timerId, DWORD time) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    void Paint(RedrawMode mode);
    void StopTimerId(UINT_PTR& timer);
    // A copy of the control's current surface, or a blank one when it has none.
    Surface CopyOfSurface();
    HDC CurrentSurface() const noexcept;

    Bytes backgroundImage_;
    ImageLayout backgroundLayout_ = ImageLayout::TopLeft;
    UINT_PTR slideTimer_ = 0;
    std::vector<Bytes> slides_;
    int slideIndex_ = 0;
    int interval_ = 0;
    int fadeAlpha_ = 0;
    UINT_PTR fadeTimer_ = 0;
    int fadeStep_ = 0;
    int stretchSlides_ = 0;
    Surface basePicture_;
    int running_ = 0;
    int painting_ = 0;
    Surface preparedBackground_;
    int preparedWidth_ = 0;
    int preparedHeight_ = 0;
    float rotation_ = 0.0f;
};
