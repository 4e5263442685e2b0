// The form's background layer ("Fcsx_bjcj"): everything of the form beneath its controls (fill,
// background image, skin, background layers, border, icon and title), painted once per change of
// looks and blended under the controls by every composition. Also the form's hit test of its
// controls.

#include <algorithm>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "platform/window_thread.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/form/title_band.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/geometry.h"
#include "skin/render/path_builders.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

// The corner of every rounded border path of a layered form, of its inset frame shape, and of the
// inner highlight line of a plain form's border.
constexpr int kBorderCorner = 8;
// The corner of the two outer lines of a plain form's rounded border.
constexpr int kPlainOuterCorner = 7;

// Where a background image that is not nine-slice goes: natural size at the inset corner (0),
// at the top-right (1), centred (2), or stretched inside the inset (3).
struct Placement {
    int x, y, width, height;
};

// The Centre case ignores the inset, and any unknown layout falls to natural size at the inset
// corner. For a 400x300 form, an inset of 5 and a 100x50 image: TopRight gives (295,5,100,50),
// Centre gives (150,125,100,50), Stretch gives (5,5,390,290), and the default gives (5,5,100,50).
// An odd difference is truncated: a width of 401 centres at 150.
Placement PlaceImage(int layout, int formWidth, int formHeight, int inset, int imageWidth, int imageHeight) {
    switch (layout) {
    case ToInt(ImageLayout::TopRight): return {formWidth - imageWidth - inset, inset, imageWidth, imageHeight};
    case ToInt(ImageLayout::Centre):
        return {TruncToInt((formWidth - imageWidth) / 2.0), TruncToInt((formHeight - imageHeight) / 2.0), imageWidth,
                imageHeight};
    case ToInt(ImageLayout::Stretch): return {inset, inset, formWidth - 2 * inset, formHeight - 2 * inset};
    default: return {inset, inset, imageWidth, imageHeight};
    }
}

// GDI+ may hold drawing back; GDI reads and writes the same pixels right after.
void FinishGdipDrawing(GdipGraphics& graphics) {
    // The GDI+ queue is flushed first and GDI's own batch after it. GDI calls that follow, such as
    // BitBlt or AlphaBlend on the same DC, then see every pixel GDI+ drew.
    graphics.Flush(1);
    GdiFlush();
}

// The pen is one pixel wide. A GDI+ rectangle outline spans x..x+width, so callers pass w-1 to
// keep the line on the last column.
void DrawLineShape(GdipGraphics& graphics, std::uint32_t argb, bool rounded, int x, int y, int width, int height,
                   int corner) {
    GdipPen pen;
    pen.Create(argb, 1.0f);
    if (rounded) {
        GdipPath path;
        path.Create();
        AddRoundRectPathI(path, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height), corner);
        graphics.DrawPath(pen, path);
    } else {
        graphics.DrawRectangleI(pen, x, y, width, height);
    }
}

// The bits are kept as they are, so a negative colour becomes a large ARGB value. Fills test the
// signed value first and treat a negative one as no colour.
std::uint32_t AsColour(std::int32_t colour) {
    return static_cast<std::uint32_t>(colour);
}

// The pixel memory of a surface's DIB section; null for none.
const void* SurfaceBits(HDC surface) noexcept {
    // GetObject reports the full DIBSECTION size only for a DIB section; a plain bitmap reports
    // less and yields null. The pointer tells whether a layer DC still holds the same pixel memory
    // after its bitmap has been swapped.
    DIBSECTION section{};
    if (surface == nullptr ||
        GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof section, &section) != sizeof section) {
        return nullptr;
    }
    return section.dsBm.bmBits;
}

// RECT has no equality operator of its own.
bool SameRect(const RECT& a, const RECT& b) noexcept {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Left and top are always 0, so right and bottom are the width and height. The override pair is
// applied last and beats the coming size. With a client of 300x200, a coming size of 320x240 and a
// pair of (0,500), the result is 320x240, because a pair with a zero is ignored.
RECT SkinForm::PaintRect() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    // While the window is about to be sized, the client area it is going to have.
    if (state_.comingClientSize) {
        rect.right = state_.comingClientSize->cx;
        rect.bottom = state_.comingClientSize->cy;
    }
    // The size override (the element's spare pair) replaces the client size when both are set.
    const auto [overrideWidth, overrideHeight] = GetSparePair();
    if (overrideWidth != 0 && overrideHeight != 0) {
        rect.right = overrideWidth;
        rect.bottom = overrideHeight;
    }
    return rect;
}

// The layer places are compared one by one with SameRect, since their RECTs hold x, y, width and
// height rather than edges. Any differing field or layer count means the background layer must be
// rebuilt.
bool SkinForm::BackgroundRecipe::operator==(const BackgroundRecipe& o) const {
    if (!SameRect(rect, o.rect) || !SameRect(captionRect, o.captionRect)) return false;
    if (layerPlaces.size() != o.layerPlaces.size()) return false;
    for (std::size_t i = 0; i < layerPlaces.size(); ++i) {
        if (!SameRect(layerPlaces[i], o.layerPlaces[i])) return false;
    }
    return maximized == o.maximized && embedded == o.embedded && frameHasMarkers == o.frameHasMarkers &&
           backgroundColour == o.backgroundColour && backgroundAlpha == o.backgroundAlpha &&
           backgroundLayout == o.backgroundLayout && pictureWidth == o.pictureWidth &&
           pictureHeight == o.pictureHeight && borderColour == o.borderColour && border == o.border &&
           roundCorners == o.roundCorners && borderOnEdge == o.borderOnEdge && frameInset == o.frameInset &&
           layered == o.layered && showTitle == o.showTitle && title == o.title && layerAlphas == o.layerAlphas &&
           caption == o.caption && frameImage == o.frameImage && pictureSource == o.pictureSource &&
           iconImage == o.iconImage;
}

// Null means the layer cannot be described by settings alone: a skin, a host that paints beneath
// an embedded form, or a Surface layer whose pixels may change. The layer is then rebuilt on every
// Redraw, because builtRecipe is also stored as null and BackgroundLayerIsCurrent refuses it.
std::optional<SkinForm::BackgroundRecipe> SkinForm::CurrentBackgroundRecipe(const RECT& rect) const {
    if (GetSkinMode() != 0) return std::nullopt;
    if (embedded_ && owner_ != nullptr && ReadWindowProperty(owner_, kNoticeHostProperty) > 0) return std::nullopt;
    BackgroundRecipe recipe;
    for (const BackgroundLayer& layer : backgroundLayers_) {
        if (layer.kind == BackgroundLayerKind::Surface) return std::nullopt;
        // The RECT fields hold x, y, width and height here, not edges.
        recipe.layerPlaces.push_back(RECT{layer.x, layer.y, layer.width, layer.height});
        recipe.layerAlphas.push_back(layer.alpha);
    }
    recipe.rect = rect;
    recipe.maximized = state_.maximized;
    recipe.embedded = embedded_;
    recipe.frameImage = looks_.frameImage;
    recipe.frameHasMarkers = looks_.frameHasMarkers;
    recipe.backgroundColour = looks_.backgroundColour;
    recipe.backgroundAlpha = looks_.backgroundAlpha;
    recipe.backgroundLayout = looks_.backgroundLayout;
    recipe.pictureSource = looks_.pictureSource;
    recipe.pictureWidth = looks_.pictureWidth;
    recipe.pictureHeight = looks_.pictureHeight;
    recipe.borderColour = looks_.borderColour;
    recipe.border = looks_.border;
    recipe.roundCorners = looks_.roundCorners;
    recipe.borderOnEdge = looks_.borderOnEdge;
    recipe.frameInset = looks_.frameInset;
    recipe.layered = looks_.layered;
    recipe.showTitle = looks_.showTitle;
    recipe.captionRect = looks_.captionRect;
    recipe.iconImage = looks_.iconImage;
    recipe.caption = GetCaption();
    recipe.title = title_;
    return recipe;
}

// All four checks must hold. A recipe was recorded, the window property still names the DC that
// was built, that DC still has the same pixel memory, and the current settings equal the recorded
// ones.
bool SkinForm::BackgroundLayerIsCurrent(HWND window, const RECT& rect) const {
    if (!looks_.builtRecipe) return false;
    HDC layer = ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty);
    if (layer == nullptr || layer != looks_.builtLayer || SurfaceBits(layer) != looks_.builtLayerBits) return false;
    const std::optional<BackgroundRecipe> now = CurrentBackgroundRecipe(rect);
    return now && *now == *looks_.builtRecipe;
}

// The order matters. The host's pixels go down first, then the frame and icon. The title band is
// saved before the title is drawn, and the recipe is recorded last.
void SkinForm::RebuildBackgroundLayer(HWND window, const RECT& rect) {
    StoreSurfaceProperty(window, kBackgroundLayerProperty, Surface(CreateDibDc(rect)));
    HDC background = BackgroundSurface();

    // An embedded form whose host paints beneath it starts from the host background at the form's
    // own position within the owner, so translucent parts show the host.
    if (embedded_ && owner_ != nullptr && ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
        const RECT place = WindowRectRelativeTo(window, owner_);
        BitBlt(background, 0, 0, rect.right, rect.bottom,
               ReadWindowHandleProperty<HDC>(owner_, kHostBackgroundProperty), place.left, place.top, SRCCOPY);
    }

    {
        GdipGraphics graphics;
        graphics.CreateFromHdc(background);
        graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
        PaintFrame(graphics);
        DrawIcon(graphics);
        FinishGdipDrawing(graphics);

        // What lies under the caption and its glow without a title, so a new title can be drawn
        // over it.
        const RECT band = TitleBandRect(looks_.captionRect, rect.right, rect.bottom);
        const int bandWidth = band.right - band.left;
        const int bandHeight = band.bottom - band.top;
        // The snapshot is replaced on every rebuild and sized to the band. A blend at 255 is a
        // plain copy of the band's pixels.
        looks_.titleSnapshot.reset(CreateBitmapDC(bandWidth, bandHeight));
        AlphaBlendRect(looks_.titleSnapshot.get(), 0, 0, bandWidth, bandHeight, background, band.left, band.top,
                       bandWidth, bandHeight, 255);

        DrawTitle(graphics, 1);
        graphics.Delete();
    }
    GdiFlush();

    // Taken after the build: painting may settle a setting (a sliced frame's layout).
    looks_.builtRecipe = CurrentBackgroundRecipe(rect);
    // Both are kept so that BackgroundLayerIsCurrent can tell when the layer property was replaced
    // behind this form.
    looks_.builtLayer = background;
    looks_.builtLayerBits = SurfaceBits(background);
}

// An absent argument counts as 0. With neither argument set, only a stale background layer is
// rebuilt and the full-paint flag is cleared.
void SkinForm::Redraw(std::optional<int> present, std::optional<int> redrawControls) {
    HWND window = window_;
    if (window == nullptr) return;
    // Rebuilds and compositions of one form never overlap: they all run on the window's thread.
    if (!IsWindowThread(window)) {
        RunOnWindowThread(window, [&] { Redraw(present, redrawControls); });
        return;
    }
    // Index 0 means the window is not registered as a form.
    const int index = formRegistry.IndexOfWindow(window);
    if (index == 0) return;

    const RECT rect = PaintRect();
    if (!BackgroundLayerIsCurrent(window, rect)) RebuildBackgroundLayer(window, rect);

    // Redraw entries past the end of the control list are not called, nor are those of empty,
    // freed or hidden slots or slots with no entry.
    if (redrawControls.value_or(0) != 0) {
        FormRecord& record = formRegistry.Record(index);
        const Array1<MethodThunk>& redraws = record.Entries(ControlEntry::Redraw);
        for (long n = 1; n <= redraws.Size(); ++n) {
            if (n > record.controls.Size()) break;
            const ControlRecord* control = record.controls(n).get();
            if (control == nullptr || control->free != 0 || control->visible == 0 || redraws(n) == 0) continue;
            CallSubroutine(redraws(n), {0, 0, 0});
        }
    }

    // A running cross-fade puts the previous picture under the new one at the alpha stored on the
    // window. A standalone form presents its kept surface; an embedded one is composed afresh and
    // then presented.
    if (present.value_or(0) != 0) {
        ComposeRequest request;
        if (ReadWindowProperty(window, kCrossFadeRunningProperty) == 1) {
            request.underlay = fade_.previous.get();
            request.alpha = static_cast<int>(ReadWindowProperty(window, kFadeAlphaProperty));
        }
        if (!embedded_) {
            PresentKept(window, request, rect.right - rect.left, rect.bottom - rect.top, PresentTarget::ClientDc);
        } else {
            PresentComposed(window, Surface(ComposeWindowSurface(window, request)), rect.right - rect.left,
                            rect.bottom - rect.top, PresentTarget::ClientDc);
        }
    } else if (embedded_ && !convertedPopup_ && state_.firstShowPending && owner_ != nullptr &&
               ReadWindowProperty(owner_, kLayeredFormProperty) != 1) {
        // Only the kept composed surface is wanted: a plain host copies it on its next paint.
        DeleteSurface(ComposeWindowSurface(window));
    }
    // The flag is cleared after each Redraw, whether or not anything was presented.
    state_.fullPaint = 0;
}

// Clipping is reset on both the DC and the graphics first, so a clip left by an earlier pass
// cannot cut this one. The frame shape built next limits every fill and picture that follows.
void SkinForm::PaintFrame(GdipGraphics& g) {
    HDC background = BackgroundSurface();
    const RECT rect = PaintRect();
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;

    SelectClipRgn(background, nullptr);
    g.ResetClip();

    // The frame shape: the skin's rounded inner edge, the border's shape, or the whole form.
    NineSliceImage skin;
    const bool hasSkin = GetSkinMode() != 0;
    if (hasSkin) GetSkinImage(skin);
    // The inset outline shrinks by 2, or by 1 when maximized. At w=400 it spans 1..398, and 1..399
    // when maximized.
    const int k = state_.maximized ? 1 : 2;
    GdipPath frame;
    frame.Create();
    if (hasSkin) {
        skin.SetDestRect(0, 0, w, h);
        const int corner = skin.CornerSize();
        const int b = skin.BorderWidth();
        // For w=400 and a skin border of 6, the rounded inner edge runs from 5 to 394.
        if (looks_.layered) {
            AddRoundRectPathI(frame, static_cast<float>(b - 1), static_cast<float>(b - 1),
                              static_cast<float>(w - 2 * b + 1), static_cast<float>(h - 2 * b + 1), corner);
        } else {
            frame.AddRectangleI(0, 0, w, h);
        }
        g.SetClipPath(frame, gdip_mode::kCombineReplace);
    } else if (looks_.border && looks_.layered) {
        if (looks_.roundCorners) {
            if (looks_.borderOnEdge) {
                AddRoundRectPath(frame, 0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), kBorderCorner);
            } else {
                AddRoundRectPath(frame, 1, 1, static_cast<float>(w - 1 - k), static_cast<float>(h - 1 - k),
                                 kBorderCorner);
            }
        } else if (looks_.borderOnEdge) {
            frame.AddRectangleI(0, 0, w - 1, h - 1);
        } else {
            frame.AddRectangleI(1, 1, w - 1 - k, h - 1 - k);
        }
    } else {
        frame.AddRectangleI(0, 0, w, h);
    }

    // A negative colour means no fill. Only layered or embedded forms fill at the background
    // alpha; a plain one fills opaque.
    if (looks_.backgroundColour >= 0) {
        GdipSolidBrush fill;
        fill.Create(RgbToArgb(AsColour(looks_.backgroundColour), (looks_.layered || embedded_) ? looks_.backgroundAlpha : 255));
        g.FillPath(fill, frame);
    }

    const bool hasImage = !looks_.frameImage.empty();
    // The picture surface holds the decoded image; only tiling draws from the image itself.
    const bool tiles = hasImage && !looks_.frameHasMarkers && !looks_.layered &&
                       looks_.backgroundLayout == ToInt(ImageLayout::Tile);
    GdipImage decoded;
    int imageWidth = 0, imageHeight = 0;
    // Whenever the image has slice markers, the nine-slice image is fitted to the full form size
    // before any branch draws it.
    if (hasImage && looks_.frameHasMarkers) looks_.frameSkin.SetDestRect(0, 0, w, h);
    if (tiles && decoded.LoadFromBytes(looks_.frameImage)) {
        imageWidth = decoded.GetWidth();
        imageHeight = decoded.GetHeight();
    }
    // The inset counts only for a skinned layered form. Every other placement starts at the form's
    // corner.
    const int d = (hasSkin && looks_.layered) ? looks_.frameInset : 0;

    // Entered only for a layered form with a visible alpha. A layered form whose alpha is 0 takes
    // the plain image branch further down.
    if (looks_.layered && looks_.backgroundAlpha > 0) {
        if (hasImage) {
            // The image's own alpha is not used: it is laid down at the background alpha.
            Surface sliced;
            HDC source = looks_.pictureSurface.get();
            int sourceWidth = looks_.pictureWidth, sourceHeight = looks_.pictureHeight;
            if (looks_.frameHasMarkers) {
                sliced.reset(CreateBitmapDC(w, h));
                GdipGraphics onSliced;
                onSliced.CreateFromHdc(sliced.get());
                onSliced.SetClipPath(frame, gdip_mode::kCombineReplace);
                looks_.frameSkin.DrawNormal(onSliced);
                FinishGdipDrawing(onSliced);
                // A sliced picture already fills the form, so its layout is forced to natural size
                // at the inset corner. This setting changes in looks_ itself, which is why the
                // recipe is taken after the build.
                looks_.backgroundLayout = 0;
                source = sliced.get();
                sourceWidth = w;
                sourceHeight = h;
            }
            FinishGdipDrawing(g);
            if (source != nullptr && sourceWidth > 0 && sourceHeight > 0) {
                // A layout outside 0..3 is placed as natural size at the inset corner.
                const int layout = (looks_.backgroundLayout >= 0 && looks_.backgroundLayout <= 3) ? looks_.backgroundLayout : 0;
                const Placement p = PlaceImage(layout, w, h, d, sourceWidth, sourceHeight);
                BlendRectConstantAlpha(background, p.x, p.y, p.width, p.height, source, 0, 0, sourceWidth,
                                       sourceHeight, looks_.backgroundAlpha);
            }
        }
        // Everything outside the frame shape is clear: the whole surface but the shape.
        g.ResetClip();
        // Clearing with the frame shape excluded makes every pixel outside the shape transparent,
        // including rounded corners.
        g.SetClipPath(frame, gdip_mode::kCombineExclude);
        g.Clear(0);
        g.ResetClip();
        FinishGdipDrawing(g);

        // The skin and layers are drawn on a copy, and the copy is laid back over the background
        // at the background alpha. In this way they share the form's translucency.
        const Surface layered(CreateBitmapDC(w, h));
        BitBlt(layered.get(), 0, 0, w, h, background, 0, 0, SRCCOPY);
        if (hasSkin) {
            // Kept inside the frame shape like the rest, so the corners stay clear.
            GdipGraphics onLayered;
            onLayered.CreateFromHdc(layered.get());
            onLayered.SetClipPath(frame, gdip_mode::kCombineReplace);
            skin.DrawNormal(onLayered);
            FinishGdipDrawing(onLayered);
        }
        DrawBackgroundLayers(layered.get(), w, h);
        BlendRectConstantAlpha(background, 0, 0, w, h, layered.get(), 0, 0, w, h, looks_.backgroundAlpha);
    } else if (hasImage) {
        if (looks_.frameHasMarkers) {
            g.SetClipPath(frame, gdip_mode::kCombineReplace);
            looks_.frameSkin.DrawNormal(g);
        } else if (looks_.pictureSurface && looks_.backgroundLayout >= 0 && looks_.backgroundLayout <= 3) {
            FinishGdipDrawing(g);
            const Placement p = PlaceImage(looks_.backgroundLayout, w, h, d, looks_.pictureWidth, looks_.pictureHeight);
            AlphaBlendRect(background, p.x, p.y, p.width, p.height, looks_.pictureSurface.get(), 0, 0, looks_.pictureWidth,
                           looks_.pictureHeight, looks_.backgroundAlpha);
        } else if (looks_.backgroundLayout == ToInt(ImageLayout::Tile) && imageWidth > 0 && imageHeight > 0) {
            GdipTextureBrush tiles;
            tiles.Create(decoded, gdip_mode::kWrapTile);
            // The brush is shifted by the inset so that the first tile starts at the inset corner
            // and not at the form's origin.
            tiles.TranslateTransform(static_cast<float>(d), static_cast<float>(d));
            g.FillRectangleI(tiles, d, d, w - 2 * d, h - 2 * d);
        }
    }
    decoded.Dispose();
    g.ResetClip();

    // A plain form's skin and layers land directly on the background layer, after any image, so
    // they cover it.
    if (!looks_.layered) {
        // A plain form shows its skin too, then its layers, straight on the background layer.
        if (hasSkin) {
            g.SetClipPath(frame, gdip_mode::kCombineReplace);
            skin.DrawNormal(g);
            g.ResetClip();
        }
        FinishGdipDrawing(g);
        DrawBackgroundLayers(background, w, h);
    }

    // The border comes last so that it lies over the fill, the image, the skin and the layers.
    if (looks_.border) DrawBorder(g, w, h);
    FinishGdipDrawing(g);
}

// Surface layers are blended straight onto the target. Image layers share one full-size scratch
// surface, made only when the first loaded image layer needs it.
void SkinForm::DrawBackgroundLayers(HDC target, int width, int height) {
    Surface scratch;
    GdipGraphics onScratch;
    for (BackgroundLayer& layer : backgroundLayers_) {
        // With a place of 200x100 and a picture of 150x120, the source is 150x100: stretched
        // across to 200 and cut at 100 down.
        if (layer.kind == BackgroundLayerKind::Surface) {
            // A smaller picture is stretched to the place, a larger one cut.
            AlphaBlendRect(target, layer.x, layer.y, layer.width, layer.height, layer.surface, 0, 0,
                           std::min(layer.surfaceWidth, layer.width), std::min(layer.surfaceHeight, layer.height),
                           layer.alpha);
            continue;
        }
        if (!layer.image.IsLoaded()) continue;
        if (!scratch) {
            scratch.reset(CreateBitmapDC(width, height));
            onScratch.CreateFromHdc(scratch.get());
        }
        // Each layer starts from a clear rectangle, so an earlier one beneath it is not blended twice.
        onScratch.SetClipRectI(layer.x, layer.y, layer.width, layer.height, gdip_mode::kCombineReplace);
        onScratch.Clear(0);
        onScratch.ResetClip();
        layer.image.SetDestRect(layer.x, layer.y, layer.width, layer.height);
        layer.image.DrawNormal(onScratch);
        FinishGdipDrawing(onScratch);
        // Only the part on the form: a blend whose source reaches past the scratch surface is
        // refused whole, and a layer running off the form would show nothing at all.
        const int left = std::max(layer.x, 0);
        const int top = std::max(layer.y, 0);
        const int right = std::min(layer.x + layer.width, width);
        const int bottom = std::min(layer.y + layer.height, height);
        if (right <= left || bottom <= top) continue;
        AlphaBlendRect(target, left, top, right - left, bottom - top, scratch.get(), left, top, right - left, bottom - top,
                       layer.alpha);
    }
    onScratch.Delete();
}

// A layered form gets nested rings. When not maximized and not on the edge at w=400, these are a
// faint outline at 0..399, the shadow and colour lines at 1..398 and a white highlight at 2..397.
// A plain form draws its shadow and colour lines at the outer edge, with the highlight one pixel
// inside.
void SkinForm::DrawBorder(GdipGraphics& g, int w, int h) {
    const bool r = looks_.roundCorners != 0;
    const std::uint32_t colour = AsColour(looks_.borderColour);
    const int k = state_.maximized ? 1 : 2;
    if (looks_.layered) {
        const int m = state_.maximized ? 0 : 1;
        const int k2 = state_.maximized ? 3 : 4;
        g.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
        g.SetInterpolationMode(gdip_mode::kInterpolationHighQualityBicubic);
        if (!looks_.borderOnEdge) {
            if (r) {
                DrawLineShape(g, RgbToArgb(colour, 50), true, 0, 0, w - m, h - m, kBorderCorner);
            } else {
                DrawLineShape(g, RgbToArgb(colour, 50), false, 0, 0, w - 1, h - 1, 0);
            }
        }
        const int offset = looks_.borderOnEdge ? 0 : 1;
        const int mainWidth = looks_.borderOnEdge ? w - 1 : w - 1 - k;
        const int mainHeight = looks_.borderOnEdge ? h - 1 : h - 1 - k;
        // A dark line at alpha 100 goes first and the border colour at alpha 150 is drawn over it,
        // both along the same shape.
        for (const std::uint32_t argb : {RgbToArgb(0, 100), RgbToArgb(colour, 150)}) {
            DrawLineShape(g, argb, r, offset, offset, mainWidth, mainHeight, kBorderCorner);
        }
        g.SetSmoothingMode(0);
        g.SetInterpolationMode(0);
        if (!looks_.borderOnEdge) {
            if (r) {
                DrawLineShape(g, RgbToArgb(0xFFFFFF, 100), true, 2, 2, w - 1 - k2, h - 1 - k2, kBorderCorner);
            } else {
                DrawLineShape(g, RgbToArgb(0xFFFFFF, 100), false, 2, 2, w - 5, h - 5, 0);
            }
        }
        return;
    }
    for (const std::uint32_t argb : {RgbToArgb(0, 80), RgbToArgb(colour, 220)}) {
        DrawLineShape(g, argb, r, 0, 0, w - 1, h - 1, kPlainOuterCorner);
    }
    if (!looks_.borderOnEdge) DrawLineShape(g, RgbToArgb(0xFFFFFF, 100), r, 1, 1, w - 3, h - 3, kBorderCorner);
}

// The paint rectangle is copied from the source into the composed surface at the same coordinates.
// Nothing happens without a window, a composed surface or a source.
void SkinForm::PaintFromSurface(HDC source) {
    if (window_ == nullptr) return;
    const RECT rect = PaintRect();
    HDC composed = ReadWindowHandleProperty<HDC>(window_, kComposedSurfaceProperty);
    if (composed == nullptr || source == nullptr) return;
    BitBlt(composed, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, rect.left,
           rect.top, SRCCOPY);
}

// Returns the topmost control under the point, where a higher id means a control painted later.
// Hidden, disabled and freed controls are passed over, so the control beneath one of them can be
// hit.
int SkinForm::ControlAtPoint(int x, int y) {
    const int index = formRegistry.IndexOfWindow(window_);
    if (index == 0) return 0;
    // The bottom corners of a sizable frame belong to the sizing zones, never to a control.
    if (resizable_ && looks_.frameInset > 0 && y >= state_.height - 6 && (x >= state_.width - 6 || x <= 6)) return 0;

    FormRecord& record = formRegistry.Record(index);
    const long count = record.controls.Size();
    const int inset = looks_.frameInset;
    const auto within = [x, y](const RECT& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    for (long id = count; id >= 1; --id) {
        const ControlRecord* control = record.controls(id).get();
        if (control == nullptr || control->visible == 0 || control->disabled != 0 || control->free != 0) continue;
        // The point must lie strictly inside the frame inset plus one pixel. With an inset of 3 on
        // a 300-wide form, x must be 5..294.
        if (!(x > inset + 1 && x < state_.width - inset - 1 && y > inset + 1 && y < state_.height - inset - 1)) continue;
        if (!within(control->rect)) continue;
        bool reachable = true;
        long container = control->containerId;
        // A container chain has fewer links than the list has slots; a broken one that loops stops.
        for (long steps = count; container >= 1 && steps > 0; --steps) {
            if (container > count) break;
            const ControlRecord* c = record.controls(container).get();
            if (c == nullptr) break;
            if (!within(c->rect) || c->disabled != 0) {
                reachable = false;
                break;
            }
            container = c->containerId;
        }
        if (reachable) return static_cast<int>(id);
    }
    return 0;
}
