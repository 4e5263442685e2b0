#pragma once
// SkinProgressBar: a windowless horizontal progress bar: a track with an outline, a fill whose
// width is value / maximum of the bar's width (truncated toward zero), an optional centred
// percentage text, and an optional glow picture that sweeps across the filled part every two
// seconds while the bar is shown. Not focusable. A maximum of 0 draws no fill and no percentage.
//
// Ownership: the glow picture is decoded when the bar is created with a glow style (1..3) and kept
// until Reset, which WM_DESTROY runs (so also when its form goes). A copy of the drawn track is
// kept from the first paint until Reset, so a new value repaints only what it changes. The bar
// keeps at most one wait timer (2000 ms) and one sweep timer (20 ms); a timer id is 0 whenever its
// timer is not running.
//
// Threads: every operation runs on the form window's thread, carried there from the installer's
// workers; a value set from another thread is drawn before the call returns.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "gdip/gdip_image.h"
#include "platform/values.h"
#include "skin/render/gdi_handles.h"
#include "skin/controls/skin_control.h"

class GdipGraphics;

// The arguments of SkinProgressBar::Create after the parent; each value is the default an
// omitted argument takes.
struct ProgressBarOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 150;
    int height = 16;
    std::int32_t minimum = 0;               // stored and answered only; drawing scales from 0
    std::int32_t maximum = 100;
    std::int32_t value = 0;
    std::int32_t backgroundColour = 0xFFFFFF;   // top colour of the track gradient
    int backgroundAlpha = 50;
    std::int32_t barColour = 0xDDCA22;
    int barAlpha = 150;
    std::int32_t outlineColour = 0;
    int showPercentage = 0;
    int barShape = 0;                        // 0 rounded track, 1 rectangle, 2 capsule
    int glowStyle = 0;                       // 0 none, 1..3 one of the glow pictures
};

// Everything DrawProgressBar draws; each value is the default of an omitted argument.
struct ProgressBarLook {
    int x = 0, y = 0, width = 0, height = 0;
    std::int32_t maximum = 0;
    std::int32_t value = 0;
    int showPercentage = 0;
    std::int32_t backgroundColour = 0;
    int backgroundAlpha = 0;
    std::int32_t barColour = 0;
    int barAlpha = 0;
    std::int32_t textColour = 0;
    int barShape = 0;
    int noOutline = 0;
    std::int32_t outlineColour = 0;
    Text face = "宋体";
    int fontSize = 12;
    int glow = 0;
    std::int32_t glowColour = 0xFFFFFF;
    int glowSize = 4;
};

// The fill width of a bar: value / (maximum / width) rounded half away from zero and truncated;
// 0 when the maximum or the width is 0. `singlePrecision` keeps maximum / width as a 32-bit float,
// as the bar's drawing does (its glow clip uses double precision).
int ProgressFillWidth(std::int32_t value, std::int32_t maximum, int width, bool singlePrecision);

// What DrawProgressBar draws: the whole bar, or it split in two so a bar can keep its track (the
// first outline and the track's gradient, which no value changes) and lay the rest over a copy of
// it. The track, then the rest over it, gives the same pixels as the whole bar.
enum class ProgressBarParts { Whole, Track, AllButTrack };

// Draws a whole bar into the graphics, clipped to (x, y, width + 1, height + 1) intersected with
// the graphics' clip (or to the given clip record, used unchanged; an omitted one is written
// back). Every GDI+ object it makes is released before it returns; the clip is reset.
void DrawProgressBar(GdipGraphics& graphics, const ProgressBarLook& look, std::optional<RECT>* clip = nullptr,
                     ProgressBarParts parts = ProgressBarParts::Whole);

class SkinProgressBar : public SkinControl {
public:
    SkinProgressBar() = default;
    ~SkinProgressBar() override;

    // The control id, 0 when the parent is no form; a created bar answers its id unchanged.
    int Create(HWND parent, const ProgressBarOptions& options = {});
    // Draws the glow picture at the sweep offset, clipped to the filled part.
    void DrawGlow(GdipGraphics& graphics);
    // Getter without a value. Setter: a different value is stored unclamped, drawn in full and
    // then handed to the change receiver with [bar id, value]; an equal value does nothing.
    std::int32_t Value(std::optional<std::int32_t> value = std::nullopt);
    std::int32_t Maximum();
    std::int32_t Minimum();
    // Stores the maximum; a value above it becomes the maximum (the receiver is not called);
    // repaints in full. Answers the maximum.
    std::int32_t SetMaximum(std::int32_t maximum);
    void SetChangeReceiver(CodeAddress subroutine);
    // Stops both timers, empties every setting and releases the glow picture.
    void Reset();

    // ---- Read access for the layer and tests ----
    UINT_PTR WaitTimer() const noexcept { return waitTimer_; }
    UINT_PTR SweepTimer() const noexcept { return sweepTimer_; }
    int SweepOffset() const noexcept { return sweepOffset_; }
    int GlowStyle() const noexcept { return glowStyle_; }
    int GlowWidth() const noexcept { return glowWidth_; }
    int GlowHeight() const noexcept { return glowHeight_; }
    bool HasGlowImage() const noexcept { return !glowImage_.IsEmpty(); }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTick(UINT_PTR timerId, DWORD time) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    // Everything the track's pixels depend on.
    struct TrackKey {
        int width = 0, height = 0, barShape = 0;
        std::int32_t outlineColour = 0, backgroundColour = 0;
        int backgroundAlpha = 0;
        bool operator==(const TrackKey&) const = default;
    };

    // Draws the track onto the fresh surface, from the kept copy when its look is unchanged.
    void LayTrack(HDC surface, const ProgressBarLook& look);
    void ResetNow();
    void StartWaitTimer();
    void StopSweep();
    void StopWaitTimer();

    std::int32_t maximum_ = 0;
    std::int32_t minimum_ = 0;
    std::int32_t barColour_ = 0;
    int barAlpha_ = 0;
    int showPercentage_ = 0;
    int barShape_ = 0;
    std::int32_t value_ = 0;
    CodeAddress changeReceiver_ = 0;
    std::int32_t outlineColour_ = 0;
    int glowStyle_ = 0;
    UINT_PTR waitTimer_ = 0;
    UINT_PTR sweepTimer_ = 0;
    int sweepOffset_ = 0;
    int glowWidth_ = 0;
    int glowHeight_ = 0;
    bool painting_ = false;
    GdipImage glowImage_;
    // The track as last drawn onto a clear surface, and the look it was drawn for.
    Surface track_;
    TrackKey trackKey_;
};
