// The form's caption: title layout, title text and icon drawing. A form has no native caption:
// its title and icon are painted into the background layer inside a caption rectangle the form
// lays out itself.

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_string_format.h"
#include "skin/form/skin_form.h"
#include "skin/form/title_band.h"
#include "skin/form/text_measure.h"
#include "skin/render/geometry.h"
#include "skin/render/surface.h"
#include "skin/render/text_glow.h"

namespace {

constexpr int kTitleAlpha = 254;
constexpr int kIconSize = 17;
constexpr int kTitleRoom = 100;   // the width a title leaves free for the title buttons
const Text& kRaisedFace = kPreferredTitleFace;   // sits low in its box: drawn 3 pixels higher

// The title's format: a copy of the generic typographic format with one line, ellipsis
// trimming and near alignment.
void BuildTitleFormat(GdipStringFormat& format) {
    format.CreateGenericTypographicCopy();
    format.SetFlags(format.GetFlags() | gdip_mode::kNoWrapFlag);
    format.SetTrimming(gdip_mode::kTrimmingEllipsisCharacter);
    format.SetLineAlignment(0);
    format.SetAlignment(0);
}

}  // namespace

int SkinForm::MeasureTitle() {
    const int i = looks_.frameInset > 2 ? looks_.frameInset : 3;
    const int left = looks_.iconImage.empty() ? i + 3 : i + 23;
    const int top = i + 3;
    int right = left + MeasureTextWidth(GetWindowTextAny(window_), title_.face, title_.size, title_.style);
    const int formWidth = Width();
    if (right - left > formWidth - kTitleRoom && formWidth > kTitleRoom) right = formWidth - kTitleRoom;
    const int bottom = top + title_.size + 3;
    looks_.captionRect = RECT{left, top, right, bottom};
    return bottom;
}

void SkinForm::DrawTitle(GdipGraphics& g, int fromRedraw) {
    if (!looks_.showTitle) return;
    // Without a background layer there is nothing to draw into (the next redraw draws the
    // title), but the form is still presented as after any title change.
    if (!fromRedraw && BackgroundSurface() == nullptr) {
        ComposeAndPaint(window_);
        return;
    }
    // Drawn into the layer in place: the layer is no longer what its recipe says.
    if (!fromRedraw) looks_.builtRecipe.reset();
    const Text text = GetCaption();
    GdipStringFormat format;
    BuildTitleFormat(format);

    RECT client{};
    GetClientRect(window_, &client);
    float width = static_cast<float>(MeasureTextWidth(text, title_.face, title_.size, title_.style));
    if (width > client.right - kTitleRoom && client.right > kTitleRoom)
        width = static_cast<float>(client.right - kTitleRoom);
    RectF box{static_cast<float>(looks_.captionRect.left), static_cast<float>(looks_.captionRect.top), width,
              static_cast<float>(title_.size + 6)};
    if (title_.face == kRaisedFace) box.y -= 3.0f;

    if (!fromRedraw) {
        // Back to the background without a title, then the new one over it.
        HDC background = BackgroundSurface();
        g.CreateFromHdc(background);
        const RECT layer = PaintRect();
        const RECT band = TitleBandRect(looks_.captionRect, layer.right, layer.bottom);
        const int bandWidth = band.right - band.left;
        const int bandHeight = band.bottom - band.top;
        g.SetClipRectI(band.left, band.top, bandWidth, bandHeight, 0);
        g.Clear(0);
        g.ResetClip();
        g.Flush(1);
        GdiFlush();
        AlphaBlendRect(background, band.left, band.top, bandWidth, bandHeight, looks_.titleSnapshot.get(), 0, 0,
                       bandWidth, bandHeight, 255);
        GdiFlush();
        g.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
    }

    if (title_.shadow) {
        TextGlowOptions options;
        options.blur = 4;
        options.face = title_.face;
        options.style = title_.style;
        options.size = static_cast<float>(title_.size);
        options.format = &format;
        DrawTextWithShadow(g, text, box, static_cast<std::uint32_t>(title_.colour),
                           static_cast<std::uint32_t>(title_.shadowColour), options);
    } else {
        GdipFont font;
        font.CreateByName(title_.face, static_cast<float>(title_.size), title_.style);
        GdipSolidBrush brush;
        brush.Create(RgbToArgb(static_cast<std::uint32_t>(title_.colour), kTitleAlpha));
        g.DrawString(text, font, brush, box, &format);
    }

    if (!fromRedraw) {
        g.Delete();
        GdiFlush();
        ComposeAndPaint(window_);
    }
}

void SkinForm::DrawIcon(GdipGraphics& g) {
    if (looks_.iconImage.empty()) return;
    const int x = looks_.frameInset + 3;
    const double t = looks_.captionRect.top;
    const double b = looks_.captionRect.bottom;
    const int y = TruncToInt(title_.shadow ? t + (b - t - kIconSize) / 2.0 : t - 1 + (b - t - kIconSize) / 2.0);

    GdipBitmap icon;
    if (!icon.CreateFromBytes(looks_.iconImage)) return;
    if (icon.GetRawFormat() == kImageFormatIcon) {
        HICON handle = icon.GetHicon();
        if (handle != nullptr) {
            g.Flush(1);
            GdiFlush();
            DrawIconEx(BackgroundSurface(), x, y, handle, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
            DestroyIcon(handle);
        }
    } else {
        g.DrawImageRect(icon, static_cast<float>(x), static_cast<float>(y), static_cast<float>(kIconSize),
                        static_cast<float>(kIconSize));
    }
}
