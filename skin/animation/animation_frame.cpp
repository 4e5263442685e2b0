/*
 * Checks whether a window can still take animation frames and presents one frame through
 * UpdateLayered.
 */
#include "skin/animation/animation_frame.h"

bool CanShowFrames(HWND window) noexcept {
    return IsWindow(window) && IsWindowVisible(window);
}

void PresentFrame(HWND window, HDC frameSurface, const AnimationFrame& frame) {
    // The source offset is always 0,0, so draw callbacks paint each frame at the surface's
    // top-left.
    UpdateLayered(window, frameSurface,
                  {.alpha = frame.alpha, .x = frame.x, .y = frame.y, .width = frame.width, .height = frame.height,
                   .sourceX = 0, .sourceY = 0});
}
