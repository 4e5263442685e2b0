#pragma once
// What the show and close animations share: the frame of a frame-by-frame animation, the way a
// form hands its picture to an animation, and the loop that presents frames on a layered window.
//
// Animations run synchronously on the thread that owns the window (inside WM_PAINT for a show,
// WM_CLOSE for a close) and sleep between frames through the platform's sleep, so no message is
// pumped while they play. A window that is destroyed or hidden while frames play ends the
// animation at once: nothing is drawn into it any more.

#include <windows.h>

#include <array>
#include <span>

#include "platform/threads.h"
#include "skin/render/surface.h"

// One frame of a stretched animation: the window's rectangle in screen coordinates, the
// constant alpha of the frame and the sleep after it.
struct AnimationFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int alpha = 255;
    DWORD delay = 0;   // milliseconds

    friend bool operator==(const AnimationFrame&, const AnimationFrame&) = default;
};

inline constexpr int kStretchedFrameCount = 10;
using FrameSchedule = std::array<AnimationFrame, kStretchedFrameCount>;

// Makes a new surface holding the form's whole composed picture at the window's size; the
// caller owns it. The form layer supplies it, since composing a form is its business.
using WindowComposer = HDC (*)(HWND window);

// True while the window can take frames: it exists and is visible.
bool CanShowFrames(HWND window) noexcept;

// Presents the frame surface as the window's picture at the frame's rectangle and alpha, taking
// it from the surface's top-left corner.
void PresentFrame(HWND window, HDC frameSurface, const AnimationFrame& frame);

// Plays the frames in order: draw(index from 1, frame) paints the frame surface, which is then
// presented (PresentFrame) and followed by the frame's sleep. Stops before the next frame once
// the window can no longer show frames. Answers the number of frames played.
template <class Draw>
int PlayFrames(HWND window, HDC frameSurface, std::span<const AnimationFrame> frames, Draw&& draw) {
    int played = 0;
    for (const AnimationFrame& frame : frames) {
        if (!CanShowFrames(window)) break;
        ++played;
        draw(played, frame);
        PresentFrame(window, frameSurface, frame);
        SleepMs(frame.delay);
    }
    return played;
}
