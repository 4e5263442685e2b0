/*
 * Samples nine screen pixels on a grid inside a rectangle. TakeReference must run before Changed
 * or either wait, since reference_ starts zeroed. The two waits poll Changed in opposite
 * directions, and each gives up after its time bound.
 */
#include "bench/screen_probe.h"

#include "bench/stopwatch.h"

namespace {

// GetPixel on the screen DC reads the X screen under Wine: what Xvfb shows there now.
COLORREF ScreenPixel(HDC screen, POINT point) noexcept {
    return GetPixel(screen, point.x, point.y);
}

}  // namespace

ScreenProbe::ScreenProbe(const RECT& area) noexcept {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    int i = 0;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // For the rectangle 0,0,800,600 the columns are 200, 400 and 600 and the rows are 150,
            // 300 and 450.
            points_[static_cast<std::size_t>(i++)] = POINT{area.left + width * column / 4, area.top + height * row / 4};
        }
    }
    centre_ = POINT{area.left + width / 2, area.top + height / 2};
}

void ScreenProbe::TakeReference() noexcept {
    HDC screen = GetDC(nullptr);
    for (std::size_t i = 0; i < points_.size(); ++i) reference_[i] = ScreenPixel(screen, points_[i]);
    ReleaseDC(nullptr, screen);
}

bool ScreenProbe::Changed() const noexcept {
    HDC screen = GetDC(nullptr);
    bool changed = false;
    // Stops reading pixels at the first point that differs.
    for (std::size_t i = 0; i < points_.size() && !changed; ++i) changed = ScreenPixel(screen, points_[i]) != reference_[i];
    ReleaseDC(nullptr, screen);
    return changed;
}

bool ScreenProbe::WaitForChange(DWORD timeoutMs) const noexcept {
    const Stopwatch watch;
    while (!Changed()) {
        // The time is checked only after a failed poll, so a change already present answers true
        // even with a zero bound.
        if (watch.ElapsedMs() > timeoutMs) return false;
        Sleep(1);
    }
    return true;
}

bool ScreenProbe::WaitForReference(DWORD timeoutMs) const noexcept {
    const Stopwatch watch;
    while (Changed()) {
        if (watch.ElapsedMs() > timeoutMs) return false;
        Sleep(5);
    }
    return true;
}

POINT ScreenProbe::Centre() const noexcept {
    return centre_;
}
