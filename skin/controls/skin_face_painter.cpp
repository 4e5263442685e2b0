/*
 * Paints a skinned button face with GDI+ from a SkinFace description. DrawSkinFace clips to the
 * face box, one pixel larger at right and bottom unless noClip is set, then chooses by kind. The
 * Images kind draws a skin state or one of four stored images. The Colour and IconText kinds draw
 * a resting face, then a pressed or hover overlay, then the caption and icon. Stage keeps one
 * reusable path, and each recipe function is a fixed chain of rounded-rectangle fills, gradients
 * and outlines. Colours are 0x00BBGGRR values joined with an alpha.
 */
#include "skin/controls/skin_face_painter.h"

#include <algorithm>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_string_format.h"
#include "skin/form/text_measure.h"
#include "skin/render/geometry.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/path_builders.h"
#include "skin/render/text_glow.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLinkBlue = 0xFF0000;   // 0x00BBGGRR: blue
// An accent equal to this white value means no accent ring is drawn.
constexpr std::uint32_t kNoAccent = 0xFFFFFF;
constexpr int kTextAlpha = 254;
// A size exceeds a limit only by more than this.
constexpr double kEpsilon = 1e-7;

// Joins a BGR colour with an alpha of 0 to 255; for example, Colour(kBlack, 100) is black at alpha
// 100.
std::uint32_t Colour(std::int32_t bgr, int alpha) {
    return RgbToArgb(static_cast<std::uint32_t>(bgr), alpha);
}

float F(double value) {
    return static_cast<float>(value);
}

// One stage's working path and the drawing steps of the recipes.
class Stage {
public:
    // The path is created once. Each RoundRect resets and refills it, so Pen, Fill and Gradient
    // act on the most recent rectangle. Pens and brushes live only for one call.
    explicit Stage(GdipGraphics& graphics) : graphics_(graphics) { path_.Create(); }

    // RR(a, b, c, d, k): the path holds one rounded rectangle.
    Stage& RoundRect(double a, double b, double c, double d, int corner) {
        path_.Reset();
        AddRoundRectPath(path_, F(a), F(b), F(c), F(d), corner);
        return *this;
    }
    // Outlines the current path with a 1-pixel pen.
    Stage& Pen(std::uint32_t argb) {
        GdipPen pen;
        pen.Create(argb, 1.0f);
        graphics_.DrawPath(pen, path_);
        return *this;
    }
    Stage& Fill(std::uint32_t argb) {
        GdipSolidBrush brush;
        brush.Create(argb);
        graphics_.FillPath(brush, path_);
        return *this;
    }
    // A vertical gradient from (u, top) to (u, bottom).
    Stage& Gradient(std::uint32_t from, std::uint32_t to, double u, double top, double bottom) {
        GdipLinearGradientBrush brush;
        brush.Create(PointF{F(u), F(top)}, PointF{F(u), F(bottom)}, from, to);
        graphics_.FillPath(brush, path_);
        return *this;
    }

private:
    GdipGraphics& graphics_;
    GdipPath path_;
};

struct Box {
    double x, y, w, h;
};

// Builds an inner fill inset by 1: a white base, a face tint at alpha 50, and a gloss gradient
// that ends grey when disabled. An outer black outline, an optional face-colour ring and an inner
// white highlight follow. For example, box 0,0,80,24 fills (1,1,78,22), outlines (0,0,79,23) and
// highlights (1,1,77,21).
void ColourResting(GdipGraphics& g, const SkinFace& s, const Box& b, std::int32_t f) {
    Stage stage(g);
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, 3)
        .Fill(Colour(kWhite, 200))
        .Fill(Colour(f, 50))
        .Gradient(Colour(kWhite, 80), s.disabled ? Colour(0x606060, 60) : Colour(kBlack, 20), b.x, b.y - 1, b.y + b.h);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 5).Pen(Colour(kBlack, 100));
    // No new RoundRect comes before this Pen, so the face-coloured ring lies exactly on the black
    // outline.
    if (s.hovered || s.checked) stage.Pen(Colour(f, 100));
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 3).Pen(Colour(kWhite, 120));
}

// The gradient runs dark at the top to white at the bottom, the reverse of the resting gloss. The
// accent ring follows only when p is not white.
void ColourPressed(GdipGraphics& g, const Box& b, std::int32_t f, std::int32_t p) {
    Stage stage(g);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 5)
        .Fill(Colour(kWhite, 100))
        .Fill(Colour(f, 60))
        .Gradient(Colour(kBlack, 30), Colour(kWhite, 100), b.x, b.y, b.y + b.h);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 5).Pen(Colour(kBlack, 100));
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 4).Pen(Colour(kBlack, 30));
    if (static_cast<std::uint32_t>(p) != kNoAccent) stage.Pen(Colour(p, 30));
}

// The fill is inset by 2 and tinted with the accent. The outer outline uses corner 8, and the
// accent ring reuses that path.
void ColourHover(GdipGraphics& g, const Box& b, std::int32_t p) {
    Stage stage(g);
    stage.RoundRect(b.x + 2, b.y + 2, b.w - 4, b.h - 4, 2)
        .Fill(Colour(kWhite, 200))
        .Fill(Colour(p, 60))
        .Gradient(Colour(kWhite, 100), Colour(kBlack, 40), b.x, b.y, b.y + b.h - 1);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 8).Pen(Colour(kBlack, 20));
    if (static_cast<std::uint32_t>(p) != kNoAccent) stage.Pen(Colour(p, 20));
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 5).Pen(Colour(kBlack, 120));
    stage.RoundRect(b.x + 2, b.y + 2, b.w - 5, b.h - 5, 6).Pen(Colour(kWhite, 100));
}

// The outline comes first and the fill second. When enabled, the gradient has equal ends, giving a
// flat face tint at alpha 60.
void IconTextResting(GdipGraphics& g, const SkinFace& s, const Box& b, std::int32_t f) {
    Stage stage(g);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 5).Pen(Colour(kBlack, 80));
    if (s.hovered || s.checked) stage.Pen(Colour(f, 100));
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 3).Fill(Colour(kWhite, 100));
    if (s.disabled) {
        stage.Gradient(Colour(0x808080, 80), Colour(0x606060, 60), b.x, b.y - 1, b.y + b.h);
    } else {
        stage.Gradient(Colour(f, 60), Colour(f, 60), b.x, b.y - 1, b.y + b.h);
    }
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 3).Pen(Colour(kWhite, 100));
}

// One path takes the fill, a black-to-clear gradient and the outline before the inner white
// highlight is drawn.
void IconTextPressed(GdipGraphics& g, const Box& b) {
    Stage stage(g);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 5)
        .Fill(Colour(kWhite, 100))
        .Gradient(Colour(kBlack, 50), Colour(kWhite, 0), b.x, b.y, b.y + b.h)
        .Pen(Colour(kBlack, 60));
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 3).Pen(Colour(kWhite, 100));
}

void IconTextHover(GdipGraphics& g, const Box& b, std::int32_t f) {
    Stage stage(g);
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, 3)
        .Fill(Colour(kWhite, 100))
        .Gradient(Colour(f, 30), Colour(f, 60), b.x, b.y, b.y + b.h);
    stage.RoundRect(b.x, b.y, b.w - 1, b.h - 1, 5).Pen(Colour(kBlack, 80));
    stage.RoundRect(b.x + 1, b.y + 1, b.w - 3, b.h - 3, 3).Pen(Colour(kWhite, 120));
}

// 1 centre, 2 far, anything else near.
int TextAlignment(int alignment) {
    if (alignment == 1) return gdip_mode::kAlignCentre;
    if (alignment == 2) return gdip_mode::kAlignFar;
    return gdip_mode::kAlignNear;
}

// Trimming shows an ellipsis. Hotkey prefixes are shown, so an ampersand in the caption underlines
// the next character.
void MakeFormat(GdipStringFormat& format, int flags, int alignment, int lineAlignment) {
    format.Create(flags);
    format.SetAlignment(alignment);
    format.SetLineAlignment(lineAlignment);
    format.SetTrimming(gdip_mode::kTrimmingEllipsisCharacter);
    format.SetHotkeyPrefix(gdip_mode::kHotkeyPrefixShow);
}

// The caption in the box: with a glow always in the text colour and the given style.
void DrawCaption(GdipGraphics& g, const SkinFace& s, const RectF& box, const GdipStringFormat& format,
                 std::int32_t colour, int style) {
    // The glow path ignores the colour and style arguments and uses s.textColour and s.fontStyle.
    if (s.glow != 0) {
        TextGlowOptions options;
        options.blur = s.glowSize;
        options.face = s.fontFace;
        options.style = s.fontStyle;
        options.size = static_cast<float>(s.fontSize);
        options.format = &format;
        DrawTextWithShadow(g, s.caption, box, static_cast<std::uint32_t>(s.textColour),
                           static_cast<std::uint32_t>(s.glowColour), options);
        return;
    }
    GdipFont font;
    font.CreateByName(s.fontFace, static_cast<float>(s.fontSize), style);
    GdipSolidBrush brush;
    // The plain path uses the given colour and style at alpha kTextAlpha.
    brush.Create(Colour(colour, kTextAlpha));
    g.DrawString(s.caption, font, brush, box, &format);
}

// The skin's state for the Images look and the resting skin of the drawn looks.
bool UsesSkin(const SkinFace& s) {
    return s.skinMode != 0 && s.skin != nullptr;
}

// The state order is disabled, then pressed, then hover, then normal. Checked counts as hover, and
// as pressed when checkedShowsPressed is set. A square image shrinks to the smallest of its side,
// the box height and the box width. Other images clamp each side on its own. For example, a 48x48
// image in a 100x32 box draws 32x32, and a 64x20 image in a 50x32 box draws 50x20.
void DrawImagesLook(GdipGraphics& g, const SkinFace& s) {
    const bool showsPressed = s.pressed != 0 || (s.checked != 0 && s.checkedShowsPressed != 0);
    const bool showsHover = s.hovered != 0 || s.checked != 0;
    if (UsesSkin(s)) {
        s.skin->SetDestRect(s.x, s.y, s.width, s.height);
        if (s.disabled) {
            s.skin->DrawDisabled(g);
        } else if (showsPressed) {
            s.skin->DrawPressed(g);
        } else if (showsHover) {
            s.skin->DrawHover(g);
        } else {
            s.skin->DrawNormal(g);
        }
    } else {
        const ByteView bytes = s.disabled  ? s.disabledImage
                               : showsPressed ? s.pressedImage
                               : showsHover   ? s.hoverImage
                                              : s.normalImage;
        GdipImage image;
        image.LoadFromBytes(bytes);
        int iw = image.GetWidth();
        int ih = image.GetHeight();
        if (iw == ih) {
            iw = ih = std::min(std::min(ih, s.height), s.width);
        } else {
            iw = std::min(iw, s.width);
            ih = std::min(ih, s.height);
        }
        // Top-left aligned, the whole picture scaled into the box.
        g.DrawImageRect(image, F(s.x), F(s.y), F(iw), F(ih));
    }
    if (s.captionOnImages != 0) {
        GdipStringFormat format;
        MakeFormat(format, 0, TextAlignment(s.textAlignment), gdip_mode::kAlignCentre);
        // The caption is inset 3 on each side, centred vertically, and may wrap because the flags
        // are 0.
        const RectF box{F(s.x + 3), F(s.y), F(s.width - 6), F(s.height)};
        DrawCaption(g, s, box, format, s.textColour, s.fontStyle);
    }
}

// There are three layouts: no icon shows the caption alone, an icon with no caption is centred
// alone, and both place the icon above (multiLine) or beside the caption.
void DrawCaptionAndIcon(GdipGraphics& g, const SkinFace& s) {
    const double x = s.x, y = s.y, width = s.width, height = s.height;
    if (s.icon.empty()) {
        const bool iconText = s.kind == FaceKind::IconText;
        int alignment = TextAlignment(s.textAlignment);
        std::int32_t colour = s.textColour;
        int style = s.fontStyle;
        // The disabled colour wins over the IconText highlight. For IconText, an iconTextAlignment
        // other than 1 or 2 centres the caption, unlike TextAlignment's default of near. Hovered
        // or checked IconText text turns blue, and its style becomes underline with highlight set
        // or 0 otherwise.
        if (s.disabled != 0) {
            colour = s.disabledTextColour;
        } else if (iconText) {
            alignment = s.iconTextAlignment == 1   ? gdip_mode::kAlignNear
                        : s.iconTextAlignment == 2 ? gdip_mode::kAlignFar
                                                   : gdip_mode::kAlignCentre;
            if (s.hovered != 0 || s.checked != 0) {
                colour = static_cast<std::int32_t>(kLinkBlue);
                style = s.highlight != 0 ? gdip_mode::kFontStyleUnderline : 0;
            }
        }
        GdipStringFormat format;
        MakeFormat(format, gdip_mode::kNoWrapFlag, alignment, gdip_mode::kAlignCentre);
        // The text box reaches 1 pixel above and 3 below the face.
        const RectF box{F(x + 2), F(y - 1), F(width - 4), F(height + 4)};
        DrawCaption(g, s, box, format, colour, style);
        return;
    }

    GdipImage image;
    image.LoadFromBytes(s.disabled != 0 ? s.disabledIcon : s.icon);
    double iw = image.GetWidth();
    double ih = image.GetHeight();
    if (s.caption.empty()) {
        // The icon alone, centred, one pixel larger than its fitted size.
        if (iw == ih) {
            if (ih >= height) iw = ih = TruncToInt(height - 4);
            if (iw >= width) iw = ih = TruncToInt(width - 4);
        } else {
            if (ih >= height) ih = TruncToInt(height - 4);
            if (iw >= width) iw = TruncToInt(width - 4);
        }
        const int left = TruncToInt(x + (width - iw) / 2);
        const int top = TruncToInt(y + (height - ih) / 2);
        g.DrawImageRect(image, F(left), F(top), F(iw + 1), F(ih + 1));
        return;
    }

    int left = 0;
    int top = 0;
    GdipStringFormat format;
    RectF box{};
    // The measured text height th limits the icon to height - 12 - th and then to width - 8.
    // Either cap makes the icon square. The icon, a 4-pixel gap and the text are centred as one
    // block. For example, with height 60, th 16 and a 48 icon, the icon drops to 32, top is y+4,
    // and the caption box starts at y+40 with height 20.
    if (s.multiLine != 0) {
        const double th =
            MeasureTextSize(s.caption, s.fontFace, s.fontSize, s.fontStyle, s.width, s.height).height;
        if (ih - (height - 12 - th) > kEpsilon) iw = ih = TruncToInt(height - 12 - th);
        if (iw >= width) iw = ih = TruncToInt(width - 8);
        left = TruncToInt(x + (width - iw) / 2);
        top = TruncToInt(y + (height - ih - th - 4) / 2);
        box = RectF{F(x + 2), F(top + ih + 4), F(width - 4), F(height - ih - 8)};
        MakeFormat(format, 0, gdip_mode::kAlignCentre, gdip_mode::kAlignNear);
    } else {
        // The icon is capped at height - 8 and then width - 8. If icon plus text plus 2 exceeds
        // width - 4, the pair starts at x+3; otherwise it is centred. For example, with width 120,
        // tw 60 and iw 16, left is x + 20, and the caption starts 2 pixels after the icon.
        if (ih - (height - 8) > kEpsilon) iw = ih = TruncToInt(height - 8);
        if (iw >= width) iw = ih = TruncToInt(width - 8);
        const double tw = MeasureTextWidth(s.caption, s.fontFace, s.fontSize, s.fontStyle);
        if ((tw + iw + 2) - (width - 4) > kEpsilon) {
            left = TruncToInt(x + 3);
        } else {
            left = TruncToInt(x + (width - (tw + iw + 3)) / 2);
        }
        top = TruncToInt(y + (height - ih) / 2);
        box = RectF{F(left + iw + 2), F(y), F(width - iw - 4), F(height + 4)};
        MakeFormat(format, gdip_mode::kNoWrapFlag, gdip_mode::kAlignNear, gdip_mode::kAlignCentre);
    }
    // The caption first, the icon over it.
    DrawCaption(g, s, box, format, s.textColour, s.fontStyle);
    g.DrawImageRect(image, F(left), F(top), F(iw), F(ih));
}

// The accent p defaults to the face colour. Antialiasing and high-quality pixel offset are set
// only for skin drawing. The final lines always leave antialiasing on with the default pixel
// offset.
void DrawDrawnLook(GdipGraphics& g, const SkinFace& s) {
    const bool colourLook = s.kind == FaceKind::Colour;
    const bool skin = UsesSkin(s);
    const Box b{static_cast<double>(s.x), static_cast<double>(s.y), static_cast<double>(s.width),
                static_cast<double>(s.height)};
    const std::int32_t f = s.faceColour;
    const std::int32_t p = s.accentColour.value_or(s.faceColour);
    const bool hasIcon = !s.icon.empty();
    if (skin) {
        g.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
        g.SetPixelOffsetMode(gdip_mode::kPixelOffsetHighQuality);
    }

    // Stage A: the face at rest.
    auto restingSkin = [&] {
        s.skin->SetDestRect(s.x, s.y, s.width, s.height);
        if (s.disabled != 0) {
            s.skin->DrawDisabled(g);
        } else if (s.hovered == 0 && s.pressed == 0) {
            s.skin->DrawNormal(g);
        }
    };
    if (colourLook) {
        if (skin) {
            restingSkin();
        } else if (!(s.hovered != 0 && s.disabled == 0)) {
            // A hovered face is drawn whole by the hover overlay.
            ColourResting(g, s, b, f);
        }
    } else if (s.restingFrame != 0 && hasIcon) {
        if (skin) {
            restingSkin();
        } else {
            IconTextResting(g, s, b, f);
        }
    }

    // Stage B, pressed overlay, or else stage C, hover overlay.
    const bool pressedLook = (s.pressed != 0 && s.disabled == 0) || (s.checked != 0 && s.checkedShowsPressed != 0);
    const bool hoverLook = !pressedLook && (s.hovered != 0 || s.checked != 0) && s.disabled == 0;
    const bool overlays = colourLook || (s.highlight != 0 && hasIcon);
    if (overlays && (pressedLook || hoverLook)) {
        if (skin) {
            s.skin->SetDestRect(s.x, s.y, s.width, s.height);
            if (pressedLook) {
                s.skin->DrawPressed(g);
            } else {
                s.skin->DrawHover(g);
            }
        } else if (colourLook) {
            if (pressedLook) {
                ColourPressed(g, b, f, p);
            } else {
                ColourHover(g, b, p);
            }
        } else if (pressedLook) {
            IconTextPressed(g, b);
        } else {
            IconTextHover(g, b, f);
        }
    }

    DrawCaptionAndIcon(g, s);
    g.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
    g.SetPixelOffsetMode(gdip_mode::kPixelOffsetDefault);
}

}  // namespace

// With no noClip, the clip rectangle is the one in *clip if set. Otherwise it is computed, and
// stored into *clip when a pointer is given. For example, face 10,10,80,24 gives
// RECT{10,10,91,35}, intersected with the current clip. ResetClip afterwards removes all clipping,
// not only this rectangle. Kinds other than the three listed draw nothing.
void DrawSkinFace(GdipGraphics& graphics, const SkinFace& face, std::optional<RECT>* clip) {
    if (face.noClip == 0) {
        std::optional<RECT> local;
        std::optional<RECT>& record = clip != nullptr ? *clip : local;
        if (!record) record = RECT{face.x, face.y, face.x + face.width + 1, face.y + face.height + 1};
        graphics.SetClipRect(F(record->left), F(record->top), F(record->right - record->left),
                             F(record->bottom - record->top), gdip_mode::kCombineIntersect);
    }
    if (face.kind == FaceKind::Images) {
        DrawImagesLook(graphics, face);
    } else if (face.kind == FaceKind::Colour || face.kind == FaceKind::IconText) {
        DrawDrawnLook(graphics, face);
    }
    if (face.noClip == 0) graphics.ResetClip();
}

PointRecord MakePointRecord(std::uint32_t x, std::uint32_t y) noexcept {
    return PointRecord{x, y};
}
