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
#include "skin/form/text_measure.h"
#include "skin/render/geometry.h"
#include "skin/render/surface.h"
#include "skin/render/text_glow.h"

namespace {

constexpr int kTitleAlpha = 254;
constexpr int kIconSize = 17;
constexpr int kTitleRoom = 100;   // the width a title leaves free for the title buttons
const Text& kRaisedFace = kPreferredTitleFace;   // sits low in its box: drawn 3 pixels higher

// The title's format: one line, ellipsis trimming, near alignment. GDI+'s generic typographic
// format is one object shared by the process, so the settings go on a copy of it.
void BuildTitleFormat(GdipStringFormat& format) {
    {
        GdipStringFormat generic;
        generic.CreateGenericTypographic();
        generic.Clone(format);
    }
    format.SetFlags(format.GetFlags() | gdip_mode::kNoWrapFlag);
    format.SetTrimming(gdip_mode::kTrimmingEllipsisCharacter);
    format.SetLineAlignment(0);
    format.SetAlignment(0);
}

}  // namespace

int SkinForm::MeasureTitle() {
    const int i = frameInset_ > 2 ? frameInset_ : 3;
    const int left = iconImage_.empty() ? i + 3 : i + 23;
    const int top = i + 3;
    int right = left + MeasureTextWidth(GetWindowTextAny(window_), titleFace_, titleSize_, titleStyle_);
    const int formWidth = Width();
    if (right - left > formWidth - kTitleRoom && formWidth > kTitleRoom) right = formWidth - kTitleRoom;
    const int bottom = top + titleSize_ + 3;
    captionRect_ = RECT{left, top, right, bottom};
    return bottom;
}

void SkinForm::DrawTitle(GdipGraphics& g, int fromRedraw) {
    if (!showTitle_) return;
    // Without a background layer there is nothing to draw into; the next redraw draws the title.
    if (!fromRedraw && BackgroundSurface() == nullptr) return;
    const Text text = GetCaption();
    GdipStringFormat format;
    BuildTitleFormat(format);

    RECT client{};
    GetClientRect(window_, &client);
    float width = static_cast<float>(MeasureTextWidth(text, titleFace_, titleSize_, titleStyle_));
    if (width > client.right - kTitleRoom && client.right > kTitleRoom)
        width = static_cast<float>(client.right - kTitleRoom);
    RectF box{static_cast<float>(captionRect_.left), static_cast<float>(captionRect_.top), width,
              static_cast<float>(titleSize_ + 6)};
    if (titleFace_ == kRaisedFace) box.y -= 3.0f;

    if (!fromRedraw) {
        // Back to the background without a title, then the new one over it.
        HDC background = BackgroundSurface();
        g.CreateFromHdc(background);
        const int captionWidth = captionRect_.right - captionRect_.left;
        const int captionHeight = captionRect_.bottom - captionRect_.top;
        g.SetClipRectI(captionRect_.left, captionRect_.top, captionWidth, captionHeight, 0);
        g.Clear(0);
        g.ResetClip();
        g.Flush(1);
        GdiFlush();
        AlphaBlendRect(background, captionRect_.left, captionRect_.top, captionWidth, captionHeight,
                       titleSnapshot_.get(), 0, 0, captionWidth, captionHeight, 255);
        GdiFlush();
        g.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
    }

    if (titleShadow_) {
        TextGlowOptions options;
        options.blur = 4;
        options.face = titleFace_;
        options.style = titleStyle_;
        options.size = static_cast<float>(titleSize_);
        options.format = &format;
        DrawTextWithShadow(g, text, box, static_cast<std::uint32_t>(titleColour_),
                           static_cast<std::uint32_t>(titleShadowColour_), options);
    } else {
        GdipFont font;
        font.CreateByName(titleFace_, static_cast<float>(titleSize_), titleStyle_);
        GdipSolidBrush brush;
        brush.Create(RgbToArgb(static_cast<std::uint32_t>(titleColour_), kTitleAlpha));
        g.DrawString(text, font, brush, box, &format);
    }

    if (!fromRedraw) {
        g.Delete();
        GdiFlush();
        ComposeAndPaint(window_);
    }
}

void SkinForm::DrawIcon(GdipGraphics& g) {
    if (iconImage_.empty()) return;
    const int x = frameInset_ + 3;
    const double t = captionRect_.top;
    const double b = captionRect_.bottom;
    const int y = TruncToInt(titleShadow_ ? t + (b - t - kIconSize) / 2.0 : t - 1 + (b - t - kIconSize) / 2.0);

    GdipBitmap icon;
    if (!icon.CreateFromBytes(iconImage_)) return;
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
