/*
 * Paints a background picture, tinted, laid out and optionally rotated, and runs a slide show over
 * it with two timers. While the show runs, Paint saves the painted background in basePicture_. The
 * slide timer advances slideIndex_ and restarts the fade timer, whose ticks have DrawFrame blend
 * the current slide over that saved copy at a rising alpha. StartTimers captures the copy and
 * StopTimers puts it back, so stopping or hiding removes the slide. painting_ keeps Paint and
 * DrawFrame from nesting; operations run on the window thread, Create on the parent's.
 */
#include "skin/controls/skin_carousel.h"

#include <algorithm>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "skin/controls/draw_image_in_rect.h"
#include "skin/controls/parent_thread.h"
#include "skin/form/form_registry.h"
#include "skin/form/method_table.h"
#include "skin/render/path_builders.h"
#include "skin/render/surface.h"

namespace {

// Paint and DrawFrame do not nest: a call reached while one runs does nothing.
class PaintingGuard {
public:
    // Only a guard that found the flag at 0 sets and later clears it, so an inner guard that did
    // not enter leaves the outer one's flag set.
    explicit PaintingGuard(int& flag) : flag_(flag), entered_(flag == 0) {
        if (entered_) flag_ = 1;
    }
    ~PaintingGuard() {
        if (entered_) flag_ = 0;
    }
    PaintingGuard(const PaintingGuard&) = delete;
    PaintingGuard& operator=(const PaintingGuard&) = delete;
    bool Entered() const noexcept { return entered_; }

private:
    int& flag_;
    bool entered_;
};

}  // namespace

SkinCarousel::SkinCarousel() {
    // The class initialiser: the text settings every control starts with.
    SetFont(kDefaultControlFace, /*colour=*/0, kDefaultFontSize, /*style=*/0, /*glow=*/0, kDefaultGlowColour,
            kDefaultGlowSize);
}

SkinCarousel::~SkinCarousel() {
    Destroy();
}

HDC SkinCarousel::CurrentSurface() const noexcept {
    const ControlRecord* slot = Slot();
    return slot != nullptr ? slot->surface.get() : nullptr;
}

// A new bitmap DC of the control's size holding the current surface; without a current surface the
// DC is left as created, and the Surface is empty when it cannot be made.
Surface SkinCarousel::CopyOfSurface() {
    const int w = SkinElement::Width();
    const int h = SkinElement::Height();
    Surface copy(CreateBitmapDC(w, h));
    if (HDC surface = CurrentSurface(); copy && surface != nullptr) BitBlt(copy.get(), 0, 0, w, h, surface, 0, 0, SRCCOPY);
    return copy;
}

// The id is zeroed even when no timer ran, so 0 always means no timer, which OnTick ignores.
void SkinCarousel::StopTimerId(UINT_PTR& timer) {
    if (timer != 0) StopTimer(timer);
    timer = 0;
}

// From another thread the whole call repeats on the parent's. A second call answers the existing
// id. The prepared background lasts until SetBackground or SetRotation rebuilds it.
int SkinCarousel::Create(HWND parent, const CarouselOptions& o) {
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return Create(parent, o); });
    if (GetId() >= 1) return GetId();
    if (!IsFormWindow(parent)) return 0;
    SetHostWindow(parent);
    backgroundLayout_ = o.backgroundLayout;
    backgroundImage_ = o.backgroundImage;
    preparedBackground_.reset();
    if (!backgroundImage_.empty()) preparedBackground_ = PrepareBackgroundPicture(backgroundImage_, preparedWidth_, preparedHeight_);
    return SkinControl::Create(parent, ControlType::Carousel,
                               {.containerId = o.containerId,
                                .left = o.left,
                                .top = o.top,
                                .width = o.width,
                                .height = o.height,
                                .backgroundColour = o.backgroundColour,
                                .backgroundAlpha = o.backgroundAlpha,
                                .skin = o.skin});
}

// Copies the bytes and answers the new slide count; 0 is the fallback handed to OnWindowThread.
int SkinCarousel::AddImage(ByteView image) {
    return OnWindowThread(0, [&] {
        slides_.emplace_back(image.begin(), image.end());
        // A show started without slides runs no timer: its first slide starts it, unless the show
        // is paused while hidden (showing it again starts it then). Any later slide only joins the
        // list, also of a show that is paused.
        if (slides_.size() == 1 && running_ != 0 && ApplyVisible(std::nullopt) != 0) StartTimers();
        return static_cast<int>(slides_.size());
    });
}

// Stop runs first so the saved background goes back on the surface; the swap frees the slide
// memory, and slideIndex_ 0 makes the next StartTimers begin at slide 1.
void SkinCarousel::ClearImages() {
    OnWindowThread([&] {
        Stop();
        std::vector<Bytes>().swap(slides_);
        fadeStep_ = 0;
        fadeAlpha_ = 0;
        slideIndex_ = 0;
    });
}

// Needs a host window, else 0. An omitted interval takes kDefaultInterval, and any interval is
// raised to at least kMinimumInterval; the answer is the fade timer id, 0 without slides.
UINT_PTR SkinCarousel::Start(std::optional<int> interval, int stretch) {
    return OnWindowThread(UINT_PTR{0}, [&]() -> UINT_PTR {
        if (HasHostWindow() == 0) return 0;
        interval_ = std::max(interval.value_or(kDefaultInterval), kMinimumInterval);
        stretchSlides_ = stretch;
        running_ = 1;
        return StartTimers();
    });
}

UINT_PTR SkinCarousel::StartTimers() {
    return OnWindowThread(UINT_PTR{0}, [&]() -> UINT_PTR {
        const int count = static_cast<int>(slides_.size());
        // Clamps in this order: 0 becomes 1, and above the count becomes the count, e.g. 5 with 3
        // slides becomes 3; with no slides it ends at 0.
        if (slideIndex_ <= 0) slideIndex_ = 1;
        if (slideIndex_ > count) slideIndex_ = count;
        // The surface as painted now becomes the picture the slides blend over; both timers stop
        // before new ones start, so a repeated call leaves no second pair.
        basePicture_ = CopyOfSurface();
        StopTimerId(slideTimer_);
        StopTimerId(fadeTimer_);
        // Nothing to show without a slide. A single slide fades in again at every slide tick, so
        // it comes back after any repaint that showed the background alone.
        if (count >= 1) {
            slideTimer_ = StartTimer(std::max(interval_, kMinimumInterval));
            fadeTimer_ = StartTimer(kFadePeriod);
        }
        return fadeTimer_;
    });
}

void SkinCarousel::Stop() {
    StopTimers(1);
}

// clearRunning 0 pauses the show for hiding while running_ stays set, so showing again restarts
// it. The saved background is copied back, removing any blended slide, then dropped before the
// present.
void SkinCarousel::StopTimers(int clearRunning) {
    OnWindowThread([&] {
        if (clearRunning != 0) running_ = 0;
        StopTimerId(slideTimer_);
        StopTimerId(fadeTimer_);
        if (HDC surface = CurrentSurface(); surface != nullptr && basePicture_) {
            BitBlt(surface, 0, 0, SkinElement::Width(), SkinElement::Height(), basePicture_.get(), 0, 0, SRCCOPY);
        }
        basePicture_.reset();
        Present();
    });
}

// Fade ticks 1 to kFadeSteps raise the alpha and draw; the next tick stops the fade timer, so each
// slide fades in once and stays. A slide tick wraps, e.g. 3 of 3 goes to 1, and restarts the fade
// from 0.
void SkinCarousel::OnTick(UINT_PTR timerId, DWORD) {
    if (timerId == 0) return;
    if (timerId == fadeTimer_) {
        ++fadeStep_;
        if (fadeStep_ <= kFadeSteps) {
            fadeAlpha_ += kFadeAlphaStep;
            // The last step snaps to 255, so the slide ends fully opaque whatever the product of
            // the two constants.
            if (fadeAlpha_ == kFadeSteps * kFadeAlphaStep) fadeAlpha_ = 255;
            DrawFrame();
        } else {
            StopTimerId(fadeTimer_);
            fadeStep_ = 0;
            fadeAlpha_ = 0;
        }
    } else if (timerId == slideTimer_) {
        ++slideIndex_;
        if (slideIndex_ > static_cast<int>(slides_.size())) slideIndex_ = 1;
        StopTimerId(fadeTimer_);
        fadeStep_ = 0;
        fadeAlpha_ = 0;
        fadeTimer_ = StartTimer(kFadePeriod);
    }
}

// Does nothing while hidden, while Paint or another frame runs, with the index outside 1 to the
// slide count (0 after ClearImages), or with no surface.
void SkinCarousel::DrawFrame() {
    OnWindowThread([&] {
        if (ApplyVisible(std::nullopt) == 0) return;
        const PaintingGuard guard(painting_);
        if (!guard.Entered()) return;
        if (slideIndex_ < 1 || slideIndex_ > static_cast<int>(slides_.size())) return;
        HDC surface = CurrentSurface();
        if (surface == nullptr) return;
        const int w = SkinElement::Width();
        const int h = SkinElement::Height();
        const Surface frame(CreateBitmapDC(w, h));
        if (!frame) return;
        if (basePicture_) BitBlt(frame.get(), 0, 0, w, h, basePicture_.get(), 0, 0, SRCCOPY);
        // b is the skin's border width, 0 without a skin image; with one, the slide is clipped to
        // the skin's rounded inner rectangle.
        int b = 0;
        {
            GdipGraphics graphics;
            graphics.CreateFromHdc(frame.get());
            NineSliceImage skin;
            if (GetSkinImage(skin) != 0) {
                b = skin.BorderWidth();
                GdipPath inner;
                inner.Create();
                AddRoundRectPathI(inner, static_cast<float>(b), static_cast<float>(b), static_cast<float>(w - 2 * b),
                                  static_cast<float>(h - 2 * b), skin.CornerSize());
                graphics.SetClipPath(inner, gdip_mode::kCombineIntersect);
            }
            GdipImage slide;
            slide.LoadFromBytes(slides_[static_cast<std::size_t>(slideIndex_ - 1)]);
            const float fb = static_cast<float>(b);
            if (stretchSlides_ != 0) {
                // Stretched over the inner area plus one pixel each way: w 200 with b 3 draws 195
                // wide from x 3.
                graphics.DrawImageRect(slide, fb, fb, static_cast<float>(w - 2 * b + 1), static_cast<float>(h - 2 * b + 1));
            } else {
                // Natural size in pixels, whatever resolution the picture declares.
                graphics.DrawImageRect(slide, fb, fb, static_cast<float>(slide.GetWidth()),
                                       static_cast<float>(slide.GetHeight()));
            }
        }
        // Each step blends over the last, so the slide builds up and covers the previous one at 255.
        BlendRectConstantAlpha(surface, b, b, w - 2 * b, h - 2 * b, frame.get(), b, b, w - 2 * b, h - 2 * b, fadeAlpha_);
        Present();
    });
}

// An omitted layout keeps the stored one; empty bytes leave no prepared picture. redraw non-zero
// asks for a Full repaint, which Paint also presents.
void SkinCarousel::SetBackground(ByteView image, std::optional<ImageLayout> layout, int redraw) {
    OnWindowThread([&] {
        backgroundImage_.assign(image.begin(), image.end());
        if (layout) backgroundLayout_ = *layout;
        preparedBackground_.reset();
        preparedWidth_ = 0;
        preparedHeight_ = 0;
        if (!backgroundImage_.empty())
            preparedBackground_ = PrepareBackgroundPicture(backgroundImage_, preparedWidth_, preparedHeight_);
        Redraw(ToInt(redraw != 0 ? RedrawMode::Full : RedrawMode::Normal));
    });
}

// Without an angle it only answers the current one; with one it rebuilds the prepared background
// at that rotation and refreshes. 0.0f is the fallback.
float SkinCarousel::SetRotation(std::optional<float> angle) {
    return OnWindowThread(0.0f, [&] {
        if (!angle) return rotation_;
        rotation_ = *angle;
        preparedBackground_.reset();
        preparedWidth_ = 0;
        preparedHeight_ = 0;
        if (!backgroundImage_.empty())
            preparedBackground_ = PrepareBackgroundPicture(backgroundImage_, preparedWidth_, preparedHeight_, rotation_);
        Refresh();
        return rotation_;
    });
}

Bytes SkinCarousel::GetBackground() {
    return OnWindowThread(Bytes{}, [&] { return backgroundImage_; });
}

int SkinCarousel::IsRunning() {
    return OnWindowThread(0, [&] { return running_; });
}

// Resets every field and frees the buffers by swapping; it neither restores the saved background
// nor presents, which is why WM_DESTROY runs Stop first.
void SkinCarousel::Release() {
    OnWindowThread([&] {
        basePicture_.reset();
        preparedBackground_.reset();
        StopTimerId(slideTimer_);
        StopTimerId(fadeTimer_);
        preparedWidth_ = 0;
        preparedHeight_ = 0;
        backgroundLayout_ = ImageLayout::TopLeft;
        slideIndex_ = 0;
        interval_ = 0;
        fadeAlpha_ = 0;
        fadeStep_ = 0;
        stretchSlides_ = 0;
        running_ = 0;
        painting_ = 0;
        Bytes().swap(backgroundImage_);
        std::vector<Bytes>().swap(slides_);
    });
}

// Show and hide matter only while the show runs: hiding pauses it with running_ kept, showing
// restarts the timers over a freshly copied background.
std::optional<LRESULT> SkinCarousel::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_DESTROY) {
        Stop();
        Release();
    } else if (message == WM_SHOWWINDOW && running_ != 0) {
        if (wParam == 0) {
            StopTimers(0);
        } else {
            StartTimers();
        }
    }
    return std::nullopt;
}

void SkinCarousel::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    Paint(mode);
}

void SkinCarousel::Paint(RedrawMode mode) {
    const PaintingGuard guard(painting_);
    if (!guard.Entered()) return;
    const RECT r = Slot() != nullptr ? Slot()->rect : RECT{};
    // One pixel is added where the rectangle does not start at 0: left 10, right 110 gives dw 101;
    // left 0, right 100 gives 100.
    const int dw = (r.right - r.left) + (r.left != 0 ? 1 : 0);
    const int dh = (r.bottom - r.top) + (r.top != 0 ? 1 : 0);
    NineSliceImage skin;
    GetSkinImage(skin);
    HDC surface = BeginPaint(ToInt(mode));
    // With no surface the saved background is dropped too.
    if (surface == nullptr) {
        basePicture_.reset();
        return;
    }
    {
        GdipGraphics graphics;
        graphics.CreateFromHdc(surface);
        DrawImageInRect(graphics, {.width = dw,
                                   .height = dh,
                                   .tintColour = BackColor(),
                                   .tintAlpha = GetBackAlpha(),
                                   .image = backgroundImage_,
                                   .layout = backgroundLayout_,
                                   .skin = &skin,
                                   .prepared = preparedBackground_.get(),
                                   .preparedWidth = preparedWidth_,
                                   .preparedHeight = preparedHeight_,
                                   .target = surface});
    }
    // The show lays its slides over this picture from now on.
    if (running_ != 0) basePicture_ = CopyOfSurface();
    if (mode != RedrawMode::Normal) Present();
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry reaches the object through its cell and unpacks the argument pointers before calling
// the member.
std::int32_t __stdcall CreateEntry(SkinCarousel** cell, HWND parent, const CarouselOptions* options) noexcept {
    return (*cell)->Create(parent, OptionsArgument(options));
}
std::int32_t __stdcall AddImageEntry(SkinCarousel** cell, const Bytes* image) noexcept {
    return (*cell)->AddImage(BytesArgument(image));
}
void __stdcall ClearImagesEntry(SkinCarousel** cell) noexcept {
    (*cell)->ClearImages();
}
UINT_PTR __stdcall StartEntry(SkinCarousel** cell, std::int32_t interval, std::int32_t intervalGiven,
                              std::int32_t stretch) noexcept {
    return (*cell)->Start(OptionalArgument(interval, intervalGiven), stretch);
}
UINT_PTR __stdcall StartTimersEntry(SkinCarousel** cell) noexcept {
    return (*cell)->StartTimers();
}
void __stdcall StopEntry(SkinCarousel** cell) noexcept {
    (*cell)->Stop();
}
void __stdcall StopTimersEntry(SkinCarousel** cell, std::int32_t clearRunning) noexcept {
    (*cell)->StopTimers(clearRunning);
}
void __stdcall DrawFrameEntry(SkinCarousel** cell) noexcept {
    (*cell)->DrawFrame();
}
// The layout counts as given only when layoutGiven is non-zero; otherwise the stored layout stays.
void __stdcall SetBackgroundEntry(SkinCarousel** cell, const Bytes* image, std::int32_t layout,
                                  std::int32_t layoutGiven, std::int32_t redraw) noexcept {
    const std::optional<ImageLayout> given =
        layoutGiven != 0 ? std::optional<ImageLayout>(static_cast<ImageLayout>(layout)) : std::nullopt;
    (*cell)->SetBackground(BytesArgument(image), given, redraw);
}
std::int32_t __stdcall IsRunningEntry(SkinCarousel** cell) noexcept {
    return (*cell)->IsRunning();
}
void __stdcall ReleaseEntry(SkinCarousel** cell) noexcept {
    (*cell)->Release();
}

}  // namespace

// n = 10 and 11 are null slots for SetRotation and GetBackground, so IsRunning is n = 12 and
// Release n = 13.
MethodThunk SkinCarousel::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    // SetRotation answers a real and GetBackground a byte array, no 32-bit value in EAX: they have none.
    static const auto table = MethodTableOf<SkinCarousel, &CreateEntry, &AddImageEntry, &ClearImagesEntry, &StartEntry,
                                            &StartTimersEntry, &StopEntry, &StopTimersEntry, &DrawFrameEntry,
                                            &SetBackgroundEntry, nullptr, nullptr, &IsRunningEntry, &ReleaseEntry>();
    return MakeTableThunk(table, this, n, argumentCount);
}
