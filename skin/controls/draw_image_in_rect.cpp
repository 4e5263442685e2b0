/*
 * Paints an image into a rectangle. DrawImageInRect first clips to a loaded skin's inner area.
 * DrawImage then either blends a prepared surface with GDI or decodes the bytes and draws them
 * through GDI+. After that the tint is laid on and the skin frame goes over everything. Placement
 * turns the layout into a destination rectangle, while Tile bypasses it with a texture brush.
 * PrepareBackgroundPicture makes the prepared surface that later calls blend.
 */
#include "skin/controls/draw_image_in_rect.h"

#include <cmath>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "skin/render/geometry.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/path_builders.h"
#include "skin/render/surface.h"

namespace {

// An angle counts only when it is further than this from 0.
constexpr double kAngleEpsilon = 1e-7;

// An absent angle, or one within 1e-7 of zero, means no rotation, so the turned drawing is
// skipped.
bool Turns(std::optional<float> angle) {
    return angle && std::fabs(*angle) > kAngleEpsilon;
}

float F(double value) {
    return static_cast<float>(value);
}

// Where a picture of iw x ih goes in the rectangle; false for a layout that draws nothing here.
bool Placement(const ImageInRect& r, int iw, int ih, RectF& out) {
    // Example: Centre with a 100x50 rectangle at (10,20) and a 40x30 picture gives x = 10 + 30 =
    // 40, y = 20 + 10 = 30, size 40x30. Layouts other than these four return false.
    const double x = r.x, y = r.y, w = r.width, h = r.height;
    switch (r.layout) {
    case ImageLayout::TopLeft: out = {F(x), F(y), F(iw), F(ih)}; return true;
    case ImageLayout::TopRight: out = {F(x + w - iw), F(y), F(iw), F(ih)}; return true;
    case ImageLayout::Centre: out = {F(x + (w - iw) / 2), F(y + (h - ih) / 2), F(iw), F(ih)}; return true;
    case ImageLayout::Stretch: out = {F(x), F(y), F(w), F(h)}; return true;
    default: return false;
    }
}

// The skin's inner area, where the image may show.
struct InnerArea {
    float x, y, width, height;
    int corner;
};

InnerArea InnerAreaOf(const ImageInRect& r, const NineSliceImage& skin) {
    const int b = skin.BorderWidth();
    // The border width b shrinks every side by b: a 100x60 rectangle at (0,0) with b = 4 gives an
    // inner area at (4,4) of 92x52.
    return {F(r.x + b), F(r.y + b), F(r.width - 2 * b), F(r.height - 2 * b), skin.CornerSize()};
}

// The prepared picture blended onto the target surface. GDI does not see the graphics' clip, so
// the skin's inner area is clipped here too and the picture stays inside the skin's border.
void BlendPrepared(const ImageInRect& r, const RectF& place, const NineSliceImage* skin) {
    const SavedDcState saved(r.target);
    if (skin != nullptr) {
        const InnerArea a = InnerAreaOf(r, *skin);
        const int left = TruncToInt(a.x);
        const int top = TruncToInt(a.y);
        const int right = left + TruncToInt(a.width);
        const int bottom = top + TruncToInt(a.height);
        // With a corner size of 1 or more, a rounded region with corners of that size is used, its
        // right and bottom edges one pixel further out than the square one.
        const Region clip(a.corner < 1 ? CreateRectRgn(left, top, right, bottom)
                                       : CreateRoundRectRgn(left, top, right + 1, bottom + 1, a.corner, a.corner));
        // RGN_AND only narrows whatever clip the target already has.
        ExtSelectClipRgn(r.target, clip.get(), RGN_AND);
    }
    // The whole prepared surface is stretched onto the placement rectangle at constant alpha 255;
    // the float coordinates are truncated.
    AlphaBlendRect(r.target, TruncToInt(place.x), TruncToInt(place.y), TruncToInt(place.width),
                   TruncToInt(place.height), r.prepared, 0, 0, r.preparedWidth, r.preparedHeight, 255);
}

void DrawImage(GdipGraphics& graphics, const ImageInRect& r, const NineSliceImage* skin) {
    // With a prepared surface the size comes from its stored dimensions, and the bytes are decoded
    // only for turning or tiling.
    const bool usePrepared = r.prepared != nullptr;
    GdipImage image;
    int iw = 0;
    int ih = 0;
    if (usePrepared) {
        iw = r.preparedWidth;
        ih = r.preparedHeight;
        // Turning redraws the decoded image into the prepared surface itself about r.centre, so
        // the surface keeps the turned picture after this call.
        if (Turns(r.angle)) {
            image.LoadFromBytes(r.image);
            GdipGraphics turned;
            turned.CreateFromHdc(r.prepared);
            turned.RotateAt(*r.angle, r.centre);
            turned.DrawImageRect(image, 0.0f, 0.0f, F(iw), F(ih));
        }
    } else {
        image.LoadFromBytes(r.image);
        iw = image.GetWidth();
        ih = image.GetHeight();
    }

    if (r.layout == ImageLayout::Tile) {
        // Tiling always works from the decoded image.
        if (image.IsEmpty()) image.LoadFromBytes(r.image);
        GdipTextureBrush brush;
        if (!brush.Create(image, gdip_mode::kWrapTile)) return;
        // Translating the brush to (x, y) starts the first tile at the rectangle's corner instead
        // of the graphics origin.
        brush.TranslateTransform(F(r.x), F(r.y));
        graphics.FillRectangle(brush, F(r.x), F(r.y), F(r.width), F(r.height));
        return;
    }
    RectF place{};
    if (!Placement(r, iw, ih, place)) return;
    if (usePrepared) {
        // GDI+ may still hold drawing for the surface; it must land before GDI blends.
        graphics.Flush();
        BlendPrepared(r, place, skin);
    } else {
        graphics.DrawImageRect(image, place.x, place.y, place.width, place.height);
    }
}

}  // namespace

void DrawImageInRect(GdipGraphics& graphics, const ImageInRect& r) {
    // A skin that is not loaded counts as none: no clip and no frame.
    NineSliceImage* skin = r.skin != nullptr && r.skin->IsLoaded() ? r.skin : nullptr;
    if (skin != nullptr) {
        skin->SetDestRect(r.x, r.y, r.width - 1, r.height - 1);
        const InnerArea a = InnerAreaOf(r, *skin);
        GdipPath inner;
        inner.Create();
        if (a.corner < 1) {
            inner.AddRectangle(a.x, a.y, a.width, a.height);
        } else {
            AddRoundRectPath(inner, a.x, a.y, a.width, a.height, a.corner);
        }
        // The intersection keeps both the image and the tint below inside the skin's border.
        graphics.SetClipPath(inner, gdip_mode::kCombineIntersect);
    }
    // Empty bytes skip only the image; the tint and the skin still draw.
    if (!r.image.empty()) DrawImage(graphics, r, skin);
    // A negative colour or an alpha below 1 skips the tint. Otherwise the Windows colour is turned
    // into ARGB with tintAlpha as its alpha.
    if (r.tintColour >= 0 && r.tintAlpha >= 1) {
        GdipSolidBrush tint;
        tint.Create(RgbToArgb(static_cast<std::uint32_t>(r.tintColour), r.tintAlpha));
        graphics.FillRectangle(tint, F(r.x), F(r.y), F(r.width), F(r.height));
    }
    if (skin != nullptr) {
        // The clip is dropped first so the skin's border, which lies outside the inner area, can
        // be painted.
        graphics.ResetClip();
        skin->DrawNormal(graphics);
    }
    // Reset again so the caller never keeps a clip from this call, whether or not a skin was
    // drawn.
    graphics.ResetClip();
}

// Width and height are zeroed first so that the early returns report 0 x 0.
Surface PrepareBackgroundPicture(ByteView bytes, int& width, int& height, std::optional<float> angle) {
    width = 0;
    height = 0;
    if (bytes.empty()) return Surface();
    GdipImage image;
    image.LoadFromBytes(bytes);
    width = image.GetWidth();
    height = image.GetHeight();
    // Bytes that do not decode give a size below 1 and an empty surface.
    if (width < 1 || height < 1) return Surface();
    Surface surface(CreateBitmapDC(width, height));
    // When the bitmap DC cannot be made, the empty surface is returned, but width and height keep
    // the decoded size.
    if (!surface) return surface;
    GdipGraphics graphics;
    graphics.CreateFromHdc(surface.get());
    // The picture turns within its own size, so the turned corners fall outside the surface.
    if (Turns(angle)) graphics.RotateAt(*angle, PointF{F(width / 2.0), F(height / 2.0)});
    graphics.DrawImageRect(image, 0.0f, 0.0f, F(width), F(height));
    return surface;
}
