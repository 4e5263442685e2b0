#pragma once
// Watches a few points of the screen inside a rectangle, to tell from outside a program when
// its first picture reaches the screen. Xvfb shows what a window shows, so a change of any
// point from the picture taken beforehand means the window is on screen with something drawn.

#include <windows.h>

#include <array>

class ScreenProbe {
public:
    explicit ScreenProbe(const RECT& area) noexcept;

    // Takes the points as they are now as the "nothing shown" reference.
    void TakeReference() noexcept;
    // True when any point differs from the reference.
    bool Changed() const noexcept;
    // Polls every millisecond until Changed() (true) or the time runs out (false).
    bool WaitForChange(DWORD timeoutMs) const noexcept;
    // Polls until every point is back at the reference (true) or the time runs out (false).
    bool WaitForReference(DWORD timeoutMs) const noexcept;
    // The middle of the watched rectangle, in screen coordinates.
    POINT Centre() const noexcept;

private:
    static constexpr int kPoints = 9;   // a 3 x 3 grid at a quarter, a half and three quarters
    std::array<POINT, kPoints> points_{};
    std::array<COLORREF, kPoints> reference_{};
    POINT centre_{};
};
