#include "skin/form/text_measure.h"

#include <windows.h>

#include <cmath>

#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "skin/render/gdi_handles.h"

namespace {

// The bounding box of the text; all zero when the font (or anything else) cannot be made, since
// GDI+ then writes nothing into it.
RectF MeasureBox(const Text& text, const Text& face, int size, int style, const RectF& layout,
                 const GdipObject* format, bool gridFitHint) {
    RectF box{};
    // A memory DC compatible with the screen for the life of one measurement.
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    GdipGraphics graphics;
    graphics.CreateFromHdc(dc.get());
    if (gridFitHint) graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
    GdipFont font;
    font.CreateByName(face, static_cast<float>(size), style);
    graphics.MeasureString(text, font, layout, format, box);
    // The font and the graphics go before the DC they were made on.
    font.Delete();
    graphics.Delete();
    return box;
}

}  // namespace

int MeasuredWidthOfBox(float boxWidth) noexcept {
    return TruncToInt(std::floor(static_cast<double>(boxWidth))) + 1;
}

int MeasuredSideOfBox(float boxSide) noexcept {
    return TruncToInt(boxSide);
}

int MeasureTextWidth(const Text& text, const Text& face, int size, int style, const GdipObject* format) {
    const RectF box = MeasureBox(text, face, size, style, RectF{}, format, true);
    return MeasuredWidthOfBox(box.width);
}

TextSize MeasureTextSize(const Text& text, const Text& face, int size, int style, int layoutWidth, int layoutHeight,
                         const GdipObject* format) {
    const RectF layout{0, 0, static_cast<float>(layoutWidth), static_cast<float>(layoutHeight)};
    const RectF box = MeasureBox(text, face, size, style, layout, format, false);
    return TextSize{MeasuredSideOfBox(box.width), MeasuredSideOfBox(box.height)};
}

int FontExists(const Text& face) {
    if (face.empty()) return 0;
    GdipFont font;
    return font.CreateByName(face, 12.0f, 0) ? 1 : 0;
}

int WorkAreaWidth() noexcept {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area.right - area.left;
}

int WorkAreaHeight() noexcept {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area.bottom - area.top;
}
