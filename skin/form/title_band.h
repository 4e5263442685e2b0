#pragma once
// The band of the background layer a caption redraw restores before it draws the new caption:
// the caption rectangle grown by the room the title's glow and its taller text box reach past it,
// cut to the layer. A redraw that restored only the caption rectangle would leave the old glow
// beside it, and the glow of every later caption would pile up there.

#include <windows.h>

#include <algorithm>

// Glow reach of the title (twice its blur) and the text box's extra height below the rectangle.
inline constexpr int kTitleGlowReach = 8;
inline constexpr int kTitleBoxExtra = 3;

inline RECT TitleBandRect(const RECT& caption, int layerWidth, int layerHeight) noexcept {
    RECT band{std::max(0L, caption.left - kTitleGlowReach), std::max(0L, caption.top - kTitleGlowReach),
              std::min(static_cast<LONG>(layerWidth), caption.right + kTitleGlowReach),
              std::min(static_cast<LONG>(layerHeight), caption.bottom + kTitleBoxExtra + kTitleGlowReach)};
    if (band.right < band.left) band.right = band.left;
    if (band.bottom < band.top) band.bottom = band.top;
    return band;
}
