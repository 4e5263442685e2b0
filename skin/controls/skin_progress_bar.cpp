// The progress bar: its track, fill, outline and percentage through DrawProgressBar, the glow
// picture's sweep on the bar's own thread timers, and the value from any thread.

#include "skin/controls/skin_progress_bar.h"

#include <string>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_string_format.h"
#include "resources/embedded.h"
#include "skin/controls/parent_thread.h"
#include "skin/form/method_table.h"
#include "skin/render/geometry.h"
#include "skin/render/path_builders.h"
#include "skin/render/surface.h"
#include "skin/render/text_glow.h"

namespace {

// Period of the wait timer. Each of its ticks starts a sweep only when none is running, so a sweep
// begins at most every two seconds while the bar is shown.
constexpr int kWaitPeriod = 2000;
// Each sweep tick repaints and then moves the glow 5 pixels right. Example: a 60-pixel glow on a
// 150-pixel bar starts at -60 and stops once it passes 150 (at 155), after 43 ticks, about 0.86 s.
constexpr int kSweepPeriod = 20;
constexpr int kSweepStep = 5;
// Corner size of the default rounded track, passed to AddRoundRectPathI for both the outline and
// the clip.
constexpr int kTrackCorner = 3;
constexpr int kOutlineAlpha = 100;
constexpr int kTextAlpha = 254;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kInterpolationHighQuality = 2;   // InterpolationModeHighQuality

// The values of ProgressBarOptions::barShape. Any other number gets the rounded outline and the
// gradient fill, but no track gradient, because that gradient is drawn only for kRoundedTrack and
// kCapsule.
enum BarShape : int { kRoundedTrack = 0, kRectangle = 1, kCapsule = 2 };

std::uint32_t Colour(std::int32_t bgr, int alpha) {
    return RgbToArgb(static_cast<std::uint32_t>(bgr), alpha);
}

float F(int value) {
    return static_cast<float>(value);
}

// Only styles 1 to 3 have a picture; any other style answers an empty view, and Create never loads
// one for it.
ByteView GlowPicture(int style) {
    switch (style) {
    case 1: return embedded::progressGlow1;
    case 2: return embedded::progressGlow2;
    case 3: return embedded::progressGlow3;
    default: return {};
    }
}

bool HasGlowStyle(int style) {
    return style >= 1 && style <= 3;
}

// A vertical gradient from (x, top) to (x, bottom) filling the path.
void FillGradient(GdipGraphics& g, const GdipPath& path, int x, int top, int bottom, std::uint32_t from,
                  std::uint32_t to) {
    GdipLinearGradientBrush brush;
    brush.Create(PointF{F(x), F(top)}, PointF{F(x), F(bottom)}, from, to);
    g.FillPath(brush, path);
}

// The percentage is rounded half away from zero, then truncated: 1 of 3 gives 33.33 and "33%", 2
// of 3 gives 66.67 and "67%". A value above the maximum shows more than 100%, and callers keep the
// maximum from being 0. With glow on, the text goes through DrawTextWithShadow; without it, it is
// drawn with the text colour at alpha 254.
void DrawPercentage(GdipGraphics& g, const ProgressBarLook& look) {
    const double percent = RoundHalfAway(static_cast<double>(look.value) / look.maximum * 100.0);
    const Text text = std::to_string(TruncToInt(percent)) + "%";
    const RectF box{F(look.x), F(look.y), F(look.width), F(look.height)};
    GdipStringFormat format;
    format.Create(0);
    format.SetAlignment(gdip_mode::kAlignCentre);
    format.SetLineAlignment(gdip_mode::kAlignCentre);
    if (look.glow != 0) {
        TextGlowOptions options;
        options.blur = look.glowSize;
        options.face = look.face;
        options.style = 0;
        options.size = static_cast<float>(look.fontSize);
        options.format = &format;
        DrawTextWithShadow(g, text, box, static_cast<std::uint32_t>(look.textColour),
                           static_cast<std::uint32_t>(look.glowColour), options);
        return;
    }
    GdipFont font;
    font.CreateByName(look.face, static_cast<float>(look.fontSize), 0);
    GdipSolidBrush brush;
    brush.Create(Colour(look.textColour, kTextAlpha));
    g.DrawString(text, font, brush, box, &format);
}

// The bar's graphics settings, the same for every part of it.
void PrepareGraphics(GdipGraphics& graphics, HDC surface, int barShape) {
    // Only the capsule is anti-aliased and high-quality interpolated. The other shapes keep
    // aliased edges, so their 1-pixel outline stays sharp. Every shape gets the same text hint.
    graphics.CreateFromHdc(surface);
    if (barShape == kCapsule) {
        graphics.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
        graphics.SetInterpolationMode(kInterpolationHighQuality);
    }
    graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
}

}  // namespace

// Works through units per pixel. Value 50, maximum 100, width 150 gives 0.6667 units per pixel and
// a fill of 75. Single precision stores that ratio as a float, so a quotient lying near a half can
// round the other way from the double form. A negative value answers a negative width, and a value
// above the maximum answers more than the width.
int ProgressFillWidth(std::int32_t value, std::int32_t maximum, int width, bool singlePrecision) {
    if (maximum == 0 || width == 0) return 0;
    double unitsPerPixel = static_cast<double>(maximum) / width;
    if (singlePrecision) unitsPerPixel = static_cast<float>(unitsPerPixel);
    return TruncToInt(RoundHalfAway(static_cast<double>(value) / unitsPerPixel));
}

void DrawProgressBar(GdipGraphics& g, const ProgressBarLook& look, std::optional<RECT>* clip, ProgressBarParts parts) {
    // Whole sets both flags, Track only the first, and AllButTrack only the second.
    const bool track = parts != ProgressBarParts::AllButTrack;
    const bool rest = parts != ProgressBarParts::Track;
    const int x = look.x, y = look.y, w = look.width, h = look.height;
    // The clip reaches one pixel past the bar's width and height, so the 1-pixel outline along the
    // right and bottom edges is not cut off.
    RECT bounds{x, y, x + w + 1, y + h + 1};
    // A given clip record is used as it stands. An empty one gets the computed bounds written in,
    // so a caller can reuse them on its next draw.
    if (clip != nullptr && clip->has_value()) {
        bounds = **clip;
    } else if (clip != nullptr) {
        *clip = bounds;
    }
    g.SetClipRectI(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                   gdip_mode::kCombineIntersect);
    const int fill = ProgressFillWidth(look.value, look.maximum, w, true);

    GdipPath outline;
    outline.Create();
    // The outline is 1 pixel smaller than the bar in each direction, so a 150×16 bar's outline
    // spans 150×16 pixels including its pen.
    if (look.barShape == kRectangle) {
        outline.AddRectangle(F(x), F(y), F(w - 1), F(h - 1));
    } else if (look.barShape == kCapsule) {
        AddCapsulePath(outline, F(x), F(y), F(w - 1), F(h - 1));
    } else {
        AddRoundRectPathI(outline, F(x), F(y), F(w - 1), F(h - 1), kTrackCorner);
    }
    GdipPen outlinePen;
    outlinePen.Create(Colour(look.outlineColour, kOutlineAlpha), 1.0f);
    // The outline is drawn before the clip narrows to it, so its whole pen width shows.
    if (track && look.noOutline == 0) g.DrawPath(outlinePen, outline);
    // From here on, the track gradient and the fill can only paint inside the outline.
    g.SetClipPath(outline, gdip_mode::kCombineIntersect);

    // The rectangle shape gets no track gradient; its track is only its outline.
    if (track && (look.barShape == kRoundedTrack || look.barShape == kCapsule)) {
        FillGradient(g, outline, x, y, y + h, Colour(look.backgroundColour, look.backgroundAlpha), Colour(kWhite, 80));
    }
    // Track-only drawing stops here with the clip cleared. LayTrack copies exactly this result as
    // the bar's lasting background.
    if (!rest) {
        g.ResetClip();
        return;
    }

    // A negative value or a maximum of 0 leaves the track empty. At 0 a capsule still adds its
    // zero-width fill, whose end cap shows inside the track.
    const bool capsuleAtZero = look.barShape == kCapsule && look.value >= 0 && look.maximum != 0;
    // A positive fill is drawn for every shape; a zero fill is drawn only for a capsule, as the
    // flag above sets out.
    if (fill > 0 || capsuleAtZero) {
        // With an outline, the rectangle fills start one pixel lower and are two pixels shorter,
        // so the 1-pixel outline is not covered. Without one, they start at the top and span h -
        // 1.
        const int fillTop = look.noOutline == 0 ? y + 1 : y;
        const int fillHeight = look.noOutline == 0 ? h - 2 : h - 1;
        if (look.barShape == kCapsule) {
            GdipPath bar;
            bar.Create();
            // The capsule fill uses the full top and height, and the outline clip trims it. Four
            // layers follow: a white gradient, a bar-colour tint at alpha 60, a gradient into the
            // bar colour, then a faint black edge.
            AddCapsulePath(bar, F(x), F(y), F(fill), F(h - 1));
            FillGradient(g, bar, x, y, y + h, Colour(kWhite, 80), Colour(kWhite, 180));
            GdipSolidBrush tint;
            tint.Create(Colour(look.barColour, 60));
            g.FillPath(tint, bar);
            FillGradient(g, bar, x, y, y + h, Colour(kWhite, 20), Colour(look.barColour, look.barAlpha));
            GdipPen edge;
            edge.Create(Colour(kBlack, 40), 1.0f);
            g.DrawPath(edge, bar);
        } else if (look.barShape == kRectangle) {
            GdipSolidBrush brush;
            brush.Create(Colour(look.barColour, look.barAlpha));
            g.FillRectangleI(brush, x, fillTop, fill, fillHeight);
        } else {
            GdipLinearGradientBrush brush;
            brush.Create(PointF{F(x), F(y)}, PointF{F(x), F(y + h)}, Colour(kWhite, 220),
                         Colour(look.barColour, look.barAlpha));
            g.FillRectangleI(brush, x, fillTop, fill, fillHeight);
        }
    }

    // The outline is drawn again over the fill, since the fill would otherwise hide its inner
    // half. This is the only outline the AllButTrack part draws.
    if (look.noOutline == 0) g.DrawPath(outlinePen, outline);
    // Checking the maximum keeps DrawPercentage from dividing by 0.
    if (look.showPercentage != 0 && look.maximum != 0) DrawPercentage(g, look);
    g.ResetClip();
}

SkinProgressBar::~SkinProgressBar() {
    Destroy();
}

int SkinProgressBar::Create(HWND parent, const ProgressBarOptions& options) {
    // Runs on the parent's thread. A bar that already has an id answers it unchanged, and a parent
    // that is no form answers 0 with nothing stored.
    return OnParentThread(parent, 0, [&] {
        if (GetId() >= 1) return GetId();
        if (!IsFormWindow(parent)) return 0;
        minimum_ = options.minimum;
        maximum_ = options.maximum;
        barColour_ = options.barColour;
        barAlpha_ = options.barAlpha;
        showPercentage_ = options.showPercentage;
        barShape_ = options.barShape;
        value_ = options.value;
        outlineColour_ = options.outlineColour;
        const int id = SkinControl::Create(parent, ControlType::ProgressBar,
                                           {.containerId = options.containerId, .left = options.left,
                                            .top = options.top, .width = options.width, .height = options.height,
                                            .backgroundColour = options.backgroundColour,
                                            .backgroundAlpha = options.backgroundAlpha});
        if (id == 0) return 0;
        glowStyle_ = options.glowStyle;
        // Any earlier picture is released before the new style is loaded. A style outside 1 to 3,
        // or a picture that fails to load, leaves the bar with no glow and no timer.
        glowImage_.Dispose();
        if (HasGlowStyle(glowStyle_) && glowImage_.LoadFromBytes(GlowPicture(glowStyle_))) {
            glowWidth_ = glowImage_.GetWidth();
            glowHeight_ = glowImage_.GetHeight();
            // The sweep starts wholly left of the bar, so the glow slides in from its left edge.
            sweepOffset_ = -glowWidth_;
            // A hidden parent starts no timer here; the WM_SHOWWINDOW handling starts it once the
            // bar is shown.
            if (IsWindowVisible(parent)) StartWaitTimer();
        }
        return id;
    });
}

void SkinProgressBar::StartWaitTimer() {
    // One wait timer at most: every show would otherwise leave one more ticking.
    StopWaitTimer();
    waitTimer_ = StartTimer(kWaitPeriod);
}

// Ids go back to 0 after stopping, because the tick handler and StartWaitTimer test the ids
// against 0.
void SkinProgressBar::StopWaitTimer() {
    if (waitTimer_ != 0) StopTimer(waitTimer_);
    waitTimer_ = 0;
}

void SkinProgressBar::StopSweep() {
    if (sweepTimer_ != 0) StopTimer(sweepTimer_);
    sweepTimer_ = 0;
}

// Paints only for Normal and Full. painting_ drops any paint requested while one is in progress,
// such as a Value call made during it. The look is built from the fields and the font settings,
// the track is laid from its copy, then the fill, outline and text and finally the glow are drawn
// over it. Only Full presents the surface.
void SkinProgressBar::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    if (mode != RedrawMode::Normal && mode != RedrawMode::Full) return;
    if (painting_) return;
    painting_ = true;
    const FontSettings font = GetFontSettings();
    HDC surface = BeginPaint(ToInt(mode));
    // A paint that gets no surface must clear the flag, or every later paint would be dropped.
    if (surface == nullptr) {
        painting_ = false;
        return;
    }
    {
        // x and y stay 0 because the bar draws on its own surface, at that surface's origin.
        ProgressBarLook look;
        look.width = SkinElement::Width();
        look.height = SkinElement::Height();
        look.maximum = maximum_;
        look.value = value_;
        look.showPercentage = showPercentage_;
        look.backgroundColour = BackColor();
        look.backgroundAlpha = GetBackAlpha();
        look.barColour = barColour_;
        look.barAlpha = barAlpha_;
        look.textColour = font.colour;
        look.barShape = barShape_;
        look.outlineColour = outlineColour_;
        look.face = font.face;
        look.fontSize = font.size;
        look.glow = font.glow;
        look.glowColour = font.glowColour;
        look.glowSize = font.glowSize;
        // The track goes down before the graphics for the remaining parts exists, so its copy
        // holds only the track.
        LayTrack(surface, look);
        GdipGraphics graphics;
        PrepareGraphics(graphics, surface, barShape_);
        DrawProgressBar(graphics, look, nullptr, ProgressBarParts::AllButTrack);
        DrawGlow(graphics);
    }
    if (mode == RedrawMode::Full) Present();
    painting_ = false;
}

// A key that matches the last drawn look, with a copy present, means the track is copied in.
// Otherwise the track is drawn, GDI+ and GDI are flushed so its pixels are on the surface, and
// then they are copied into a new bitmap DC. The key is stored only when that bitmap was made, so
// a failed copy is retried at the next paint.
void SkinProgressBar::LayTrack(HDC surface, const ProgressBarLook& look) {
    const TrackKey key{look.width,           look.height,          look.barShape, look.outlineColour,
                       look.backgroundColour, look.backgroundAlpha};
    if (track_ && key == trackKey_) {
        BitBlt(surface, 0, 0, look.width, look.height, track_.get(), 0, 0, SRCCOPY);
        return;
    }
    {
        GdipGraphics graphics;
        PrepareGraphics(graphics, surface, look.barShape);
        DrawProgressBar(graphics, look, nullptr, ProgressBarParts::Track);
        graphics.Flush(1);
    }
    GdiFlush();
    track_.reset(CreateBitmapDC(look.width, look.height));
    if (!track_) return;
    BitBlt(track_.get(), 0, 0, look.width, look.height, surface, 0, 0, SRCCOPY);
    trackKey_ = key;
}

void SkinProgressBar::DrawGlow(GdipGraphics& graphics) {
    // The clip replaces any earlier one with the filled width in double precision across the full
    // height. Example: offset -60 with a 60-pixel glow puts the picture wholly left of the fill,
    // so nothing shows. Without a picture, only the clip is set and reset.
    OnWindowThread([&] {
        const int height = SkinElement::Height();
        const int fill = ProgressFillWidth(value_, maximum_, SkinElement::Width(), false);
        graphics.SetClipRectI(0, 0, fill, height, gdip_mode::kCombineReplace);
        if (!glowImage_.IsEmpty()) {
            graphics.DrawImageRect(glowImage_, F(sweepOffset_), 0.0f, F(glowWidth_), F(height));
        }
        graphics.ResetClip();
    });
}

std::int32_t SkinProgressBar::Value(std::optional<std::int32_t> value) {
    return OnWindowThread(std::int32_t{0}, [&] {
        // Only a value that differs is stored, and it is not clamped to the range. The bar is
        // redrawn before the receiver is called, so the receiver runs after the new value is
        // drawn.
        if (value && *value != value_) {
            value_ = *value;
            OnRedraw(RedrawMode::Full, 0, 0);
            if (changeReceiver_ != 0) CallSubroutine(changeReceiver_, {GetId(), value_});
        }
        return value_;
    });
}

std::int32_t SkinProgressBar::Maximum() {
    return OnWindowThread(std::int32_t{0}, [&] { return maximum_; });
}

std::int32_t SkinProgressBar::Minimum() {
    return OnWindowThread(std::int32_t{0}, [&] { return minimum_; });
}

std::int32_t SkinProgressBar::SetMaximum(std::int32_t maximum) {
    return OnWindowThread(std::int32_t{0}, [&] {
        // Only a value above the new maximum is pulled down: value 80 with a new maximum of 50
        // becomes 50, and the change receiver is not called. The bar is always repainted.
        maximum_ = maximum;
        if (value_ > maximum_) value_ = maximum_;
        OnRedraw(RedrawMode::Full, 0, 0);
        return maximum_;
    });
}

void SkinProgressBar::SetChangeReceiver(CodeAddress subroutine) {
    OnWindowThread([&] { changeReceiver_ = subroutine; });
}

void SkinProgressBar::Reset() {
    OnWindowThread([&] { ResetNow(); });
}

void SkinProgressBar::ResetNow() {
    // The timers stop before the fields are cleared, so no tick runs on emptied settings. Dropping
    // the track copy and its key makes the next paint draw the track afresh.
    StopWaitTimer();
    StopSweep();
    maximum_ = minimum_ = 0;
    barColour_ = 0;
    barAlpha_ = 0;
    showPercentage_ = 0;
    barShape_ = 0;
    value_ = 0;
    changeReceiver_ = 0;
    outlineColour_ = 0;
    glowStyle_ = 0;
    sweepOffset_ = 0;
    glowWidth_ = glowHeight_ = 0;
    painting_ = false;
    glowImage_.Dispose();
    track_.reset();
    trackKey_ = {};
}

// A wait tick starts a sweep from the left only when none is running. A sweep tick paints at the
// current offset before advancing it, and stops once the offset passes the bar's width.
void SkinProgressBar::OnTick(UINT_PTR timerId, DWORD) {
    if (timerId == waitTimer_) {
        if (sweepTimer_ == 0) {
            sweepTimer_ = StartTimer(kSweepPeriod);
            sweepOffset_ = -glowWidth_;
        }
    } else if (timerId == sweepTimer_) {
        OnRedraw(RedrawMode::Full, 0, 0);
        sweepOffset_ += kSweepStep;
        if (sweepOffset_ > SkinElement::Width()) StopSweep();
    }
}

std::optional<LRESULT> SkinProgressBar::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_DESTROY:
        ResetNow();
        break;
    case WM_SHOWWINDOW:
        // Showing restarts the wait timer for any glow style, even one whose picture failed to
        // load. Hiding stops both timers and sets the offset back, so the next sweep starts from
        // the left again.
        if (wParam != 0) {
            if (HasGlowStyle(glowStyle_)) StartWaitTimer();
        } else {
            StopWaitTimer();
            StopSweep();
            sweepOffset_ = -glowWidth_;
        }
        break;
    default:
        break;
    }
    // Every message goes on to the base class's handling; the bar only watches these two.
    return std::nullopt;
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry point gets a cell holding the bar's address and forwards to the matching member. The
// value entry turns its flag into an absent or a given value, and the glow entry does nothing when
// no graphics is given.
std::int32_t __stdcall CreateEntry(SkinProgressBar** cell, HWND parent, const ProgressBarOptions* options) noexcept {
    return (*cell)->Create(parent, OptionsArgument(options));
}
void __stdcall DrawGlowEntry(SkinProgressBar** cell, GdipGraphics* graphics) noexcept {
    if (graphics != nullptr) (*cell)->DrawGlow(*graphics);
}
std::int32_t __stdcall ValueEntry(SkinProgressBar** cell, std::int32_t value, std::int32_t valueGiven) noexcept {
    return (*cell)->Value(OptionalArgument(value, valueGiven));
}
std::int32_t __stdcall MaximumEntry(SkinProgressBar** cell) noexcept {
    return (*cell)->Maximum();
}
std::int32_t __stdcall MinimumEntry(SkinProgressBar** cell) noexcept {
    return (*cell)->Minimum();
}
std::int32_t __stdcall SetMaximumEntry(SkinProgressBar** cell, std::int32_t maximum) noexcept {
    return (*cell)->SetMaximum(maximum);
}
void __stdcall SetChangeReceiverEntry(SkinProgressBar** cell, CodeAddress subroutine) noexcept {
    (*cell)->SetChangeReceiver(subroutine);
}
void __stdcall ResetEntry(SkinProgressBar** cell) noexcept {
    (*cell)->Reset();
}

}  // namespace

// The table's order fixes the numbers: 1 Create, 2 DrawGlow, 3 Value, 4 Maximum, 5 Minimum, 6
// SetMaximum, 7 SetChangeReceiver, 8 Reset.
MethodThunk SkinProgressBar::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    static const auto table = MethodTableOf<SkinProgressBar, &CreateEntry, &DrawGlowEntry, &ValueEntry, &MaximumEntry,
                                            &MinimumEntry, &SetMaximumEntry, &SetChangeReceiverEntry, &ResetEntry>();
    return MakeTableThunk(table, this, n, argumentCount);
}
