// The form's caption redrawn by WM_SETTEXT over its background layer: the new caption replaces
// the old one with its glow, as a fresh redraw of the whole layer would draw it.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/form/skin_form.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"

namespace {

// The top rows of the background layer, down to well below the caption and its glow.
std::vector<std::uint32_t> TitleRows(SkinForm& form) {
    const surface_pixels::SurfaceBits layer = surface_pixels::BitsOf(form.BackgroundSurface());
    std::vector<std::uint32_t> rows;
    if (layer.bits == nullptr) return rows;
    const int bottom = std::min(layer.height, static_cast<int>(form.CaptionRect().bottom) + 14);
    for (int y = 0; y < bottom; ++y) {
        const std::uint32_t* row = layer.bits + (layer.height - 1 - y) * layer.width;
        rows.insert(rows.end(), row, row + layer.width);
    }
    return rows;
}

}  // namespace

TEST(SkinFormTitle, ACaptionSetAgainAndAgainLeavesNoGlowOfTheEarlierOnesBehind) {
    SkinForm form;
    HWND window = form.Create({.x = 30, .y = 30, .width = 400, .height = 150, .title = "倒计时：10",
                               .backgroundColour = 0xFFFFFF, .backgroundAlpha = 250});
    ASSERT_NE(window, nullptr);
    form.SetTitleFont(std::nullopt, 0, 13, std::nullopt, 1, 0xFFFFFF);
    form.Redraw();
    for (int n = 9; n >= 0; --n) {
        SCOPED_TRACE(n);
        form.Caption("倒计时：" + std::to_string(n));
        const std::vector<std::uint32_t> redrawn = TitleRows(form);
        form.Redraw();
        ASSERT_FALSE(redrawn.empty());
        EXPECT_TRUE(redrawn == TitleRows(form));
    }
    DestroyWindow(window);
}
