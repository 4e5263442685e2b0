/*
 * Draws a windowless shape control (rectangle, rounded rectangle, horizontal or vertical line,
 * ellipse) with a background picture, a solid or gradient fill, and a border that is plain,
 * dashed, etched as two offset outlines, or a blurred inner or outer shadow. Create stores the
 * settings on the parent window's thread, and OnRedraw goes through Paint to PaintShape.
 * PaintShape builds one outline path, fills inside it, then draws the border over the fill;
 * DrawShapeShadow makes the soft band by shrinking and re-enlarging a drawn outline. WM_DESTROY
 * empties every setting through Reset, and the class's operations are exposed as numbered callback
 * entry points.
 */
#include "skin/controls/skin_shape.h"

#include <cmath>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "skin/controls/draw_image_in_rect.h"
#include "skin/controls/parent_thread.h"
#include "skin/form/method_table.h"
#include "skin/render/geometry.h"
#include "skin/render/path_builders.h"

namespace {

// Every plain or dashed border is drawn at this alpha, whatever the shape's own fill alpha is.
constexpr int kBorderAlpha = 250;
constexpr int kShadowPenAlpha = 254;
constexpr int kInterpolationHighQuality = 2;   // InterpolationModeHighQuality
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Alphas of the two etched outlines: the black one stays fainter than the white one in both etched
// styles, which only swap which of them is outer.
constexpr int kEtchedBlackAlpha = 80;
constexpr int kEtchedWhiteAlpha = 150;

std::uint32_t Colour(std::int32_t bgr, int alpha) {
    return RgbToArgb(static_cast<std::uint32_t>(bgr), alpha);
}

bool IsLine(ShapeKind kind) {
    return kind == ShapeKind::HorizontalLine || kind == ShapeKind::VerticalLine;
}

bool IsEtched(ShapeBorderStyle style) {
    return style == ShapeBorderStyle::EtchedDarkOuter || style == ShapeBorderStyle::EtchedLightOuter;
}

// GDI+ dash style of a border style: solid for every style that is no dash pattern.
int DashStyleOf(ShapeBorderStyle style) {
    switch (style) {
    case ShapeBorderStyle::Dash: return 1;
    case ShapeBorderStyle::Dot: return 2;
    case ShapeBorderStyle::DashDot: return 3;
    case ShapeBorderStyle::DashDotDot: return 4;
    default: return 0;
    }
}

// The shape's outline (the outer one of the etched styles) for its border style.
void BuildOutline(GdipPath& path, ShapeKind kind, ShapeBorderStyle style, float w, float h, float t, int c) {
    const bool inner = style == ShapeBorderStyle::InnerShadow;
    const bool outer = style == ShapeBorderStyle::OuterShadow;
    const bool etched = IsEtched(style);
    switch (kind) {
    case ShapeKind::Rectangle:
        if (inner) {
            path.AddRectangle(0, 0, w - t, h - t);
        } else if (outer) {
            path.AddRectangle(t, t, w - 2 * t, h - 2 * t);
        } else {
            path.AddRectangle(0, 0, w - 1, h - 1);
        }
        break;
    case ShapeKind::RoundedRectangle:
        if (inner) {
            AddRoundRectPath(path, 0, 0, w - t, h - t, c);
        } else if (outer) {
            AddRoundRectPath(path, t, t, w - 1 - 2 * t, h - 1 - 2 * t, c);
        } else {
            AddRoundRectPath(path, 0, 0, w - 1, h - 1, c);
        }
        break;
    case ShapeKind::HorizontalLine: {
        const float at = inner || outer ? t : 0.0f;
        path.AddLine(0, at, w, at);
        break;
    }
    case ShapeKind::VerticalLine: {
        const float at = inner || outer ? t : 0.0f;
        path.AddLine(at, 0, at, h);
        break;
    }
    case ShapeKind::Ellipse:
        if (etched) {
            // The etched ellipse is 2 pixels smaller so the 2-pixel outer pen is not cut off at
            // right and bottom.
            path.AddEllipse(0, 0, w - 2, h - 2);
        } else if (inner) {
            path.AddEllipse(0, 0, w - t, h - t);
        } else if (outer) {
            path.AddEllipse(t, t, w - 1 - 2 * t, h - 1 - 2 * t);
        } else {
            path.AddEllipse(0, 0, w - 1, h - 1);
        }
        break;
    }
}

// The inner outline of the etched styles; c is the rounded rectangle's corner.
void BuildEtchedInner(GdipPath& path, ShapeKind kind, float w, float h, int c) {
    switch (kind) {
    case ShapeKind::Rectangle: path.AddRectangle(1, 1, w - 3, h - 3); break;
    case ShapeKind::RoundedRectangle: AddRoundRectPath(path, 1, 1, w - 3, h - 3, c); break;
    case ShapeKind::HorizontalLine: path.AddLine(0, 1, w, 1); break;
    case ShapeKind::VerticalLine: path.AddLine(1, 0, 1, h); break;
    case ShapeKind::Ellipse: path.AddEllipse(1, 1, w - 4, h - 4); break;
    }
}

// The gradient of a direction; false (no brush) for a direction outside the six.
bool MakeGradient(GdipLinearGradientBrush& brush, GradientDirection direction, float w, float h, std::uint32_t c1,
                  std::uint32_t c2) {
    const PointF origin{0, 0};
    const PointF down{0, h};
    const PointF across{w, 0};
    switch (direction) {
    case GradientDirection::TopToBottom: return brush.Create(origin, down, c1, c2);
    case GradientDirection::BottomToTop: return brush.Create(origin, down, c2, c1);
    case GradientDirection::LeftToRight: return brush.Create(origin, across, c1, c2);
    case GradientDirection::RightToLeft: return brush.Create(origin, across, c2, c1);
    case GradientDirection::LeftRightCentre:
        if (!brush.Create(origin, across, c1, c2)) return false;
        brush.SetLinearBlend(0.5f, 0.5f);
        return true;
    case GradientDirection::TopBottomCentre:
        if (!brush.Create(origin, down, c1, c2)) return false;
        brush.SetLinearBlend(0.5f, 0.5f);
        return true;
    default: return false;
    }
}

// Applied to every graphics the shape draws with, so paths and scaled bitmaps are anti-aliased
// alike.
void SetQuality(GdipGraphics& graphics, int interpolation) {
    graphics.SetInterpolationMode(interpolation);
    graphics.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
}

}  // namespace

// Blurs by scaling. The path is stroked with a 1-pixel pen into a full-size bitmap, shrunk to
// width/t × height/t, and enlarged back, which smears the line into a soft band. Example: 100×40
// with t = 5 gives a 20×8 bitmap. The result is clipped to inside the path (replacing any clip) or
// outside it (excluded from the current clip), and the clip is reset afterwards. Any bitmap that
// cannot be made ends the call with nothing drawn.
void DrawShapeShadow(GdipGraphics& graphics, const GdipPath& path, int t, std::int32_t colour, int width, int height,
                     bool inside) {
    if (t < 1 || width < 1 || height < 1) return;
    const int smallWidth = width / t;
    const int smallHeight = height / t;
    GdipBitmap outline;
    if (!outline.CreateBlank(width, height)) return;
    {
        GdipGraphics g;
        g.CreateFromImage(outline);
        SetQuality(g, gdip_mode::kInterpolationHighQualityBicubic);
        GdipPen pen;
        pen.Create(Colour(colour, kShadowPenAlpha), 1.0f);
        g.DrawPath(pen, path);
    }
    GdipBitmap reduced;
    if (!reduced.CreateBlank(smallWidth, smallHeight)) return;
    {
        GdipGraphics g;
        g.CreateFromImage(reduced);
        SetQuality(g, gdip_mode::kInterpolationHighQualityBicubic);
        // Twice: one pass alone leaves the band too faint.
        g.DrawImageRect(outline, 0, 0, static_cast<float>(smallWidth), static_cast<float>(smallHeight));
        g.DrawImageRect(outline, 0, 0, static_cast<float>(smallWidth), static_cast<float>(smallHeight));
    }
    // Freed as soon as it has been shrunk, so at most two of the three bitmaps are held at once.
    outline.Dispose();
    GdipBitmap blurred;
    if (!blurred.CreateBlank(width, height)) return;
    {
        GdipGraphics g;
        g.CreateFromImage(blurred);
        g.SetInterpolationMode(kInterpolationHighQuality);
        g.SetCompositingQuality(gdip_mode::kCompositingGammaCorrected);
        g.DrawImageRect(reduced, 0, 0, static_cast<float>(width), static_cast<float>(height));
    }
    reduced.Dispose();
    graphics.SetClipPath(path, inside ? gdip_mode::kCombineReplace : gdip_mode::kCombineExclude);
    graphics.DrawImageRect(blurred, 0, 0, static_cast<float>(width), static_cast<float>(height));
    graphics.ResetClip();
}

SkinShape::SkinShape() {
    // The class initialiser: the text settings every control starts with.
    SetFont(kDefaultControlFace, /*colour=*/0, kDefaultFontSize, /*style=*/0, /*glow=*/0, kDefaultGlowColour,
            kDefaultGlowSize);
}

SkinShape::~SkinShape() {
    Destroy();
}

int SkinShape::Create(HWND parent, const ShapeOptions& o) {
    // A parent owned by another thread makes Create re-run itself on that thread, and the result
    // is carried back. An already created shape answers its id without taking the new options.
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return Create(parent, o); });
    if (GetId() >= 1) return GetId();
    if (!IsFormWindow(parent)) return 0;
    imageLayout_ = o.imageLayout;
    image_ = o.image;
    kind_ = o.kind;
    borderStyle_ = o.borderStyle;
    borderColour_ = o.borderColour;
    borderWidth_ = o.borderWidth;
    cornerSize_ = o.cornerSize;
    fillColour_ = o.fillColour;
    fillAlpha_ = o.fillAlpha;
    shadowColour_ = o.shadowColour;
    // Only the two shadow styles get a shadow size; every other style keeps 0, so BuildOutline and
    // PaintShape use t = 0 for them.
    shadowSize_ = borderStyle_ == ShapeBorderStyle::InnerShadow || borderStyle_ == ShapeBorderStyle::OuterShadow
                      ? kShadowSize
                      : 0;
    return SkinControl::Create(parent, ControlType::Shape,
                               {.containerId = o.containerId,
                                .left = o.left,
                                .top = o.top,
                                .width = o.width,
                                .height = o.height,
                                .backgroundColour = o.backgroundColour,
                                .backgroundAlpha = o.backgroundAlpha,
                                .skin = o.skin});
}

// Turns the gradient on for good, since only Reset turns it off. While it is on, it takes the
// place of the solid fill for every non-line shape. The shape repaints only when redraw is
// non-zero; otherwise the new colours show at the next paint.
void SkinShape::SetGradient(GradientDirection direction, std::int32_t colour1, int alpha1, std::int32_t colour2,
                            int alpha2, int redraw) {
    OnWindowThread([&] {
        gradientOn_ = 1;
        gradientDirection_ = direction;
        gradientColour1_ = colour1;
        gradientAlpha1_ = alpha1;
        gradientColour2_ = colour2;
        gradientAlpha2_ = alpha2;
        if (redraw != 0) Refresh();
    });
}

void SkinShape::Reset() {
    OnWindowThread([&] {
        kind_ = ShapeKind::Rectangle;
        borderColour_ = 0;
        borderStyle_ = ShapeBorderStyle::None;
        borderWidth_ = 0;
        // Swapped with a fresh empty value rather than assigned, so the old picture's bytes leave
        // the control here.
        Bytes().swap(image_);
        imageLayout_ = ImageLayout::TopLeft;
        cornerSize_ = 0;
        fillColour_ = 0;
        fillAlpha_ = 0;
        shadowColour_ = 0;
        shadowSize_ = 0;
        gradientOn_ = 0;
        gradientColour1_ = 0;
        gradientAlpha1_ = 0;
        gradientColour2_ = 0;
        gradientAlpha2_ = 0;
        gradientDirection_ = GradientDirection::None;
    });
}

std::optional<LRESULT> SkinShape::OnMessage(HWND, UINT message, WPARAM, LPARAM) {
    // The settings are emptied when the window goes. std::nullopt leaves the message to the base
    // class's own handling.
    if (message == WM_DESTROY) Reset();
    return std::nullopt;
}

void SkinShape::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    Paint(mode);
}

// The graphics object lives in its own block so it is released before Present. Every mode but
// Normal presents the surface, and no surface means no paint.
void SkinShape::Paint(RedrawMode mode) {
    HDC surface = BeginPaint(ToInt(mode));
    if (surface == nullptr) return;
    {
        GdipGraphics graphics;
        graphics.CreateFromHdc(surface);
        graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
        PaintShape(graphics);
    }
    if (mode != RedrawMode::Normal) Present();
}

// Order of work: build the outline path, fill inside it (background and picture, then gradient or
// solid colour), reset the clip, then draw either the two etched outlines or the shadow followed
// by the border. Each later layer lands on top of the earlier ones.
void SkinShape::PaintShape(GdipGraphics& graphics) {
    OnWindowThread([&] {
        const float w = static_cast<float>(SkinElement::Width());
        const float h = static_cast<float>(SkinElement::Height());
        const float t = static_cast<float>(shadowSize_);
        SetQuality(graphics, gdip_mode::kInterpolationHighQualityBicubic);
        NineSliceImage skin;
        GetSkinImage(skin);
        const bool etched = IsEtched(borderStyle_);
        const bool line = IsLine(kind_);

        GdipPen outlinePen;
        // The etched styles make their own pens further down, so the outline pen is only set up
        // for the other styles.
        if (!etched) {
            outlinePen.Create(Colour(borderColour_, kBorderAlpha), static_cast<float>(borderWidth_));
            outlinePen.SetDashStyle(DashStyleOf(borderStyle_));
        }
        GdipPath path;
        path.Create();
        BuildOutline(path, kind_, borderStyle_, w, h, t, cornerSize_);

        // The fill: the background and picture inside the path, then the gradient or solid colour.
        const ImageInRect background{.width = SkinElement::Width(),
                                     .height = SkinElement::Height(),
                                     .tintColour = BackColor(),
                                     .tintAlpha = GetBackAlpha(),
                                     .image = image_,
                                     .layout = imageLayout_,
                                     .skin = &skin};
        // Lines take no gradient and go to the other branch. A direction outside the six still
        // lays the background and picture but adds no fill.
        if (gradientOn_ != 0 && !line) {
            GdipLinearGradientBrush gradient;
            const bool made = MakeGradient(gradient, gradientDirection_, w, h, Colour(gradientColour1_, gradientAlpha1_),
                                           Colour(gradientColour2_, gradientAlpha2_));
            graphics.SetClipPath(path, gdip_mode::kCombineReplace);
            DrawImageInRect(graphics, background);
            if (made) graphics.FillPath(gradient, path);
        } else {
            graphics.SetClipPath(path, gdip_mode::kCombineReplace);
            DrawImageInRect(graphics, background);
            // A negative fill colour or an alpha below 1 means no solid fill. Lines are never
            // filled, only their background is laid.
            if (fillColour_ >= 0 && fillAlpha_ >= 1 && !line) {
                graphics.SetClipPath(path, gdip_mode::kCombineReplace);
                GdipSolidBrush fill;
                fill.Create(Colour(fillColour_, fillAlpha_));
                graphics.FillPath(fill, path);
            }
        }
        // Cleared so that the borders below can draw on and outside the path's edge.
        graphics.ResetClip();

        if (etched) {
            const bool darkOuter = borderStyle_ == ShapeBorderStyle::EtchedDarkOuter;
            const std::uint32_t black = Colour(kBlack, kEtchedBlackAlpha);
            const std::uint32_t white = Colour(kWhite, kEtchedWhiteAlpha);
            GdipPen outer;
            outer.Create(darkOuter ? black : white, 2.0f);
            graphics.DrawPath(outer, path);
            path.Reset();
            // The inner etched outline gets a corner 3 smaller than the outer one, truncated: a
            // corner size of 10 gives 7.
            BuildEtchedInner(path, kind_, w, h, TruncToInt(cornerSize_ - 3.0));
            GdipPen inner;
            inner.Create(darkOuter ? white : black, 1.0f);
            graphics.DrawPath(inner, path);
            // Etched shapes stop here, with no shadow and no dash-pen border.
            return;
        }
        // The shadow comes before the border, so the border line lies over the band's inner edge.
        if (borderStyle_ == ShapeBorderStyle::InnerShadow || borderStyle_ == ShapeBorderStyle::OuterShadow) {
            DrawShapeShadow(graphics, path, shadowSize_, shadowColour_, SkinElement::Width(), SkinElement::Height(),
                            borderStyle_ == ShapeBorderStyle::InnerShadow);
            graphics.ResetClip();
        }
        // None draws no border. Each remaining style strokes the path with the pen built above, in
        // its colour, width and dash.
        if (borderStyle_ != ShapeBorderStyle::None) graphics.DrawPath(outlinePen, path);
    });
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry point gets a cell holding the shape's address and forwards to the matching member.
// The paint entry does nothing when no graphics is given.
std::int32_t __stdcall CreateEntry(SkinShape** cell, HWND parent, const ShapeOptions* options) noexcept {
    return (*cell)->Create(parent, OptionsArgument(options));
}
void __stdcall PaintShapeEntry(SkinShape** cell, GdipGraphics* graphics) noexcept {
    if (graphics != nullptr) (*cell)->PaintShape(*graphics);
}
void __stdcall SetGradientEntry(SkinShape** cell, std::int32_t direction, std::int32_t colour1, std::int32_t alpha1,
                                std::int32_t colour2, std::int32_t alpha2, std::int32_t redraw) noexcept {
    (*cell)->SetGradient(static_cast<GradientDirection>(direction), colour1, alpha1, colour2, alpha2, redraw);
}
void __stdcall ResetEntry(SkinShape** cell) noexcept {
    (*cell)->Reset();
}

}  // namespace

// The table's order fixes the numbers: 1 Create, 2 PaintShape, 3 SetGradient, 4 Reset. Adding an
// entry anywhere but the end renumbers every callback after it.
MethodThunk SkinShape::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    static const auto table = MethodTableOf<SkinShape, &CreateEntry, &PaintShapeEntry, &SetGradientEntry,
                                            &ResetEntry>();
    return MakeTableThunk(table, this, n, argumentCount);
}
