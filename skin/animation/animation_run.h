#pragma once
// Keeps an animation from re-entering for the same window: while one plays (its frames sleep
// without pumping, but a frame's presentation can still deliver sent messages, and a close query
// can do anything), the window is marked, and a second show or close of it plays nothing.
// Animations run on the thread that owns their window, so the marks are kept per thread.

#include <windows.h>

enum class AnimationKind { Show, Close };

class AnimationRun {
public:
    // Marks the window unless an animation plays on it already; Claimed() tells which.
    AnimationRun(HWND window, AnimationKind kind);
    ~AnimationRun();
    AnimationRun(const AnimationRun&) = delete;
    AnimationRun& operator=(const AnimationRun&) = delete;

    bool Claimed() const noexcept { return claimed_; }

    // True while an animation (of that kind) plays on the window on the calling thread.
    static bool IsPlaying(HWND window) noexcept;
    static bool IsPlaying(HWND window, AnimationKind kind) noexcept;

private:
    HWND window_;
    bool claimed_ = false;
};
