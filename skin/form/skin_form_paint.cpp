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
#include "skin/render/geometry.h"
#include "skin/render/path_builders.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

constexpr int kBorderCorner = 8;
constexpr int kPlainOuterCorner = 7;

// Where a background image that is not nine-slice goes: natural size at the inset corner (0),
// at the top-right (1), centred (2), or stretched inside the inset (3).
struct Placement {
    int x, y, width, height;
};

Placement PlaceImage(int layout, int formWidth, int formHeight, int inset, int imageWidth, int imageHeight) {
    switch (layout) {
    case 1: return {formWidth - imageWidth - inset, inset, imageWidth, imageHeight};
    case 2:
        return {TruncToInt((formWidth - imageWidth) / 2.0), TruncToInt((formHeight - imageHeight) / 2.0), imageWidth,
                imageHeight};
    case 3: return {inset, inset, formWidth - 2 * inset, formHeight - 2 * inset};
    default: return {inset, inset, imageWidth, imageHeight};
    }
}

// GDI+ may hold drawing back; GDI reads and writes the same pixels right after.
void FinishGdipDrawing(GdipGraphics& graphics) {
    graphics.Flush(1);
    GdiFlush();
}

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

std::uint32_t AsColour(std::int32_t colour) {
    return static_cast<std::uint32_t>(colour);
}

}  // namespace

RECT SkinForm::PaintRect() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    // While the window is about to be sized, the client area it is going to have.
    if (comingClientSize_) {
        rect.right = comingClientSize_->cx;
        rect.bottom = comingClientSize_->cy;
    }
    // The size override (the element's spare pair) replaces the client size when both are set.
    const auto [overrideWidth, overrideHeight] = GetSparePair();
    if (overrideWidth != 0 && overrideHeight != 0) {
        rect.right = overrideWidth;
        rect.bottom = overrideHeight;
    }
    return rect;
}

void SkinForm::Redraw(std::optional<int> present, std::optional<int> redrawControls) {
    HWND window = window_;
    if (window == nullptr) return;
    // Rebuilds and compositions of one form never overlap: they all run on the window's thread.
    if (!IsWindowThread(window)) {
        RunOnWindowThread(window, [&] { Redraw(present, redrawControls); });
        return;
    }
    const int index = formRegistry.IndexOfWindow(window);
    if (index == 0) return;

    const RECT rect = PaintRect();
    // The property is what the world sees; the form's field always holds the same surface.
    DeleteDCIfSet(ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty));
    backgroundSurface_ = CreateDibDc(rect);
    WriteWindowProperty(window, kBackgroundLayerProperty, reinterpret_cast<std::intptr_t>(backgroundSurface_));

    if (embedded_ && owner_ != nullptr && ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
        const RECT place = WindowRectRelativeTo(window, owner_);
        BitBlt(backgroundSurface_, 0, 0, rect.right, rect.bottom,
               ReadWindowHandleProperty<HDC>(owner_, kHostBackgroundProperty), place.left, place.top, SRCCOPY);
    }

    {
        GdipGraphics graphics;
        graphics.CreateFromHdc(backgroundSurface_);
        graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
        PaintFrame(graphics);
        DrawIcon(graphics);
        FinishGdipDrawing(graphics);

        // What lies under the caption without a title, so a new title can be drawn over it.
        DeleteDCIfSet(titleSnapshot_);
        const int captionWidth = captionRect_.right - captionRect_.left;
        const int captionHeight = captionRect_.bottom - captionRect_.top;
        titleSnapshot_ = CreateBitmapDC(captionWidth, captionHeight);
        AlphaBlendRect(titleSnapshot_, 0, 0, captionWidth, captionHeight, backgroundSurface_, captionRect_.left,
                       captionRect_.top, captionWidth, captionHeight, 255);

        DrawTitle(graphics, 1);
        graphics.Delete();
    }
    GdiFlush();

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

    if (present.value_or(0) != 0) {
        ComposeRequest request;
        if (ReadWindowProperty(window, kCrossFadeRunningProperty) == 1) {
            request.underlay = previousBackground_;
            request.alpha = static_cast<int>(ReadWindowProperty(window, kFadeAlphaProperty));
        }
        HDC composed = ComposeWindowSurface(window, request);
        if (ReadWindowProperty(window, kLayeredFormProperty) == 1) {
            UpdateLayered(window, composed);
        } else {
            HDC dc = GetClippedWindowDC(window);
            BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, composed, 0, 0, SRCCOPY);
            ReleaseDC(window, dc);
        }
        DeleteSurface(composed);
    } else if (embedded_ && !convertedPopup_ && firstShowPending_ && owner_ != nullptr &&
               ReadWindowProperty(owner_, kLayeredFormProperty) != 1) {
        // Only the kept composed surface is wanted: a plain host copies it on its next paint.
        DeleteSurface(ComposeWindowSurface(window));
    }
    fullPaint_ = 0;
}

void SkinForm::PaintFrame(GdipGraphics& g) {
    HDC background = backgroundSurface_;
    const RECT rect = PaintRect();
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;

    SelectClipRgn(background, nullptr);
    g.ResetClip();

    // The frame shape: the skin's rounded inner edge, the border's shape, or the whole form.
    NineSliceImage skin;
    const bool hasSkin = GetSkinMode() != 0;
    if (hasSkin) GetSkinImage(skin);
    const int k = maximized_ ? 1 : 2;
    GdipPath frame;
    frame.Create();
    if (hasSkin) {
        skin.SetDestRect(0, 0, w, h);
        const int corner = skin.CornerSize();
        const int b = skin.BorderWidth();
        if (layered_) {
            AddRoundRectPathI(frame, static_cast<float>(b - 1), static_cast<float>(b - 1),
                              static_cast<float>(w - 2 * b + 1), static_cast<float>(h - 2 * b + 1), corner);
        } else {
            frame.AddRectangleI(0, 0, w, h);
        }
        g.SetClipPath(frame, gdip_mode::kCombineReplace);
    } else if (border_ && layered_) {
        if (roundCorners_) {
            if (borderOnEdge_) {
                AddRoundRectPath(frame, 0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), kBorderCorner);
            } else {
                AddRoundRectPath(frame, 1, 1, static_cast<float>(w - 1 - k), static_cast<float>(h - 1 - k),
                                 kBorderCorner);
            }
        } else if (borderOnEdge_) {
            frame.AddRectangleI(0, 0, w - 1, h - 1);
        } else {
            frame.AddRectangleI(1, 1, w - 1 - k, h - 1 - k);
        }
    } else {
        frame.AddRectangleI(0, 0, w, h);
    }

    if (backgroundColour_ >= 0) {
        GdipSolidBrush fill;
        fill.Create(RgbToArgb(AsColour(backgroundColour_), (layered_ || embedded_) ? backgroundAlpha_ : 255));
        g.FillPath(fill, frame);
    }

    const bool hasImage = !frameImage_.empty();
    GdipImage decoded;
    int imageWidth = 0, imageHeight = 0;
    if (hasImage) {
        if (frameHasMarkers_) {
            frameSkin_.SetDestRect(0, 0, w, h);
        } else if (decoded.LoadFromBytes(frameImage_)) {
            imageWidth = decoded.GetWidth();
            imageHeight = decoded.GetHeight();
        }
    }
    const int d = (hasSkin && layered_) ? frameInset_ : 0;

    if (layered_ && backgroundAlpha_ > 0) {
        if (hasImage) {
            // The image's own alpha is not used: it is laid down at the background alpha.
            HDC sliced = nullptr;
            HDC source = pictureSurface_;
            int sourceWidth = imageWidth, sourceHeight = imageHeight;
            if (frameHasMarkers_) {
                sliced = CreateBitmapDC(w, h);
                GdipGraphics onSliced;
                onSliced.CreateFromHdc(sliced);
                onSliced.SetClipPath(frame, gdip_mode::kCombineReplace);
                frameSkin_.DrawNormal(onSliced);
                FinishGdipDrawing(onSliced);
                backgroundLayout_ = 0;
                source = sliced;
                sourceWidth = w;
                sourceHeight = h;
            }
            FinishGdipDrawing(g);
            if (source != nullptr && sourceWidth > 0 && sourceHeight > 0) {
                const int layout = (backgroundLayout_ >= 0 && backgroundLayout_ <= 3) ? backgroundLayout_ : 0;
                const Placement p = PlaceImage(layout, w, h, d, sourceWidth, sourceHeight);
                BlendRectConstantAlpha(background, p.x, p.y, p.width, p.height, source, 0, 0, sourceWidth,
                                       sourceHeight, backgroundAlpha_);
            }
            DeleteDCIfSet(sliced);
        }
        // Everything outside the frame shape is clear: the whole surface but the shape.
        g.ResetClip();
        g.SetClipPath(frame, gdip_mode::kCombineExclude);
        g.Clear(0);
        g.ResetClip();
        FinishGdipDrawing(g);

        HDC layered = CreateBitmapDC(w, h);
        BitBlt(layered, 0, 0, w, h, background, 0, 0, SRCCOPY);
        if (hasSkin) {
            // Kept inside the frame shape like the rest, so the corners stay clear.
            GdipGraphics onLayered;
            onLayered.CreateFromHdc(layered);
            onLayered.SetClipPath(frame, gdip_mode::kCombineReplace);
            skin.DrawNormal(onLayered);
            FinishGdipDrawing(onLayered);
        }
        DrawBackgroundLayers(layered, w, h);
        BlendRectConstantAlpha(background, 0, 0, w, h, layered, 0, 0, w, h, backgroundAlpha_);
        DeleteSurface(layered);
    } else if (hasImage) {
        if (frameHasMarkers_) {
            g.SetClipPath(frame, gdip_mode::kCombineReplace);
            frameSkin_.DrawNormal(g);
        } else if (pictureSurface_ != nullptr && backgroundLayout_ >= 0 && backgroundLayout_ <= 3) {
            FinishGdipDrawing(g);
            const Placement p = PlaceImage(backgroundLayout_, w, h, d, pictureWidth_, pictureHeight_);
            AlphaBlendRect(background, p.x, p.y, p.width, p.height, pictureSurface_, 0, 0, pictureWidth_,
                           pictureHeight_, backgroundAlpha_);
        } else if (backgroundLayout_ == 4 && imageWidth > 0 && imageHeight > 0) {
            GdipTextureBrush tiles;
            tiles.Create(decoded, gdip_mode::kWrapTile);
            tiles.TranslateTransform(static_cast<float>(d), static_cast<float>(d));
            g.FillRectangleI(tiles, d, d, w - 2 * d, h - 2 * d);
        }
    }
    decoded.Dispose();
    g.ResetClip();

    if (!layered_) {
        // A plain form shows its skin too, then its layers, straight on the background layer.
        if (hasSkin) {
            g.SetClipPath(frame, gdip_mode::kCombineReplace);
            skin.DrawNormal(g);
            g.ResetClip();
        }
        FinishGdipDrawing(g);
        DrawBackgroundLayers(background, w, h);
    }

    if (border_) DrawBorder(g, w, h);
    FinishGdipDrawing(g);
}

void SkinForm::DrawBackgroundLayers(HDC target, int width, int height) {
    HDC scratch = nullptr;
    GdipGraphics onScratch;
    for (BackgroundLayer& layer : backgroundLayers_) {
        if (layer.kind == 1) {
            // A smaller picture is stretched to the place, a larger one cut.
            AlphaBlendRect(target, layer.x, layer.y, layer.width, layer.height, layer.surface, 0, 0,
                           std::min(layer.surfaceWidth, layer.width), std::min(layer.surfaceHeight, layer.height),
                           layer.alpha);
            continue;
        }
        if (!layer.image.IsLoaded()) continue;
        if (scratch == nullptr) {
            scratch = CreateBitmapDC(width, height);
            onScratch.CreateFromHdc(scratch);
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
        AlphaBlendRect(target, left, top, right - left, bottom - top, scratch, left, top, right - left, bottom - top,
                       layer.alpha);
    }
    onScratch.Delete();
    DeleteDCIfSet(scratch);
}

void SkinForm::DrawBorder(GdipGraphics& g, int w, int h) {
    const bool r = roundCorners_ != 0;
    const std::uint32_t colour = AsColour(borderColour_);
    const int k = maximized_ ? 1 : 2;
    if (layered_) {
        const int m = maximized_ ? 0 : 1;
        const int k2 = maximized_ ? 3 : 4;
        g.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
        g.SetInterpolationMode(gdip_mode::kInterpolationHighQualityBicubic);
        if (!borderOnEdge_) {
            if (r) {
                DrawLineShape(g, RgbToArgb(colour, 50), true, 0, 0, w - m, h - m, kBorderCorner);
            } else {
                DrawLineShape(g, RgbToArgb(colour, 50), false, 0, 0, w - 1, h - 1, 0);
            }
        }
        const int offset = borderOnEdge_ ? 0 : 1;
        const int mainWidth = borderOnEdge_ ? w - 1 : w - 1 - k;
        const int mainHeight = borderOnEdge_ ? h - 1 : h - 1 - k;
        for (const std::uint32_t argb : {RgbToArgb(0, 100), RgbToArgb(colour, 150)}) {
            DrawLineShape(g, argb, r, offset, offset, mainWidth, mainHeight, kBorderCorner);
        }
        g.SetSmoothingMode(0);
        g.SetInterpolationMode(0);
        if (!borderOnEdge_) {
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
    if (!borderOnEdge_) DrawLineShape(g, RgbToArgb(0xFFFFFF, 100), r, 1, 1, w - 3, h - 3, kBorderCorner);
}

void SkinForm::PaintFromSurface(HDC source) {
    if (window_ == nullptr) return;
    const RECT rect = PaintRect();
    composedSurface_ = ReadWindowHandleProperty<HDC>(window_, kComposedSurfaceProperty);
    if (composedSurface_ == nullptr || source == nullptr) return;
    BitBlt(composedSurface_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, rect.left,
           rect.top, SRCCOPY);
}

int SkinForm::ControlAtPoint(int x, int y) {
    const int index = formRegistry.IndexOfWindow(window_);
    if (index == 0) return 0;
    // The bottom corners of a sizable frame belong to the sizing zones, never to a control.
    if (resizable_ && frameInset_ > 0 && y >= height_ - 6 && (x >= width_ - 6 || x <= 6)) return 0;

    FormRecord& record = formRegistry.Record(index);
    const long count = record.controls.Size();
    const int inset = frameInset_;
    const auto within = [x, y](const RECT& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    for (long id = count; id >= 1; --id) {
        const ControlRecord* control = record.controls(id).get();
        if (control == nullptr || control->visible == 0 || control->disabled != 0 || control->free != 0) continue;
        if (!(x > inset + 1 && x < width_ - inset - 1 && y > inset + 1 && y < height_ - inset - 1)) continue;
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
