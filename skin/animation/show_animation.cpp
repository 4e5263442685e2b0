/*
 * Builds and plays the show animations. ShowFrames turns a style and the window's screen rectangle
 * into ten frame rectangles with rising alpha. PlayStretchedShow claims the window through
 * AnimationRun, takes one picture, makes a plain window layered, stretches the picture to each
 * frame's size on a memory surface and hands the frames to PlayFrames, then returns a plain window
 * to plain painting. ShowFlip3D wraps FlipAnimation3D the same way, and PlayShowStyle maps a style
 * number onto one of the two.
 */
#include "skin/animation/show_animation.h"

#include <iterator>

#include "platform/values.h"
#include "skin/animation/animation_run.h"
#include "skin/animation/flip_animation.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/layered_style.h"
#include "skin/render/window_property.h"

namespace {

// BounceIn's frames overshoot the client area, so its frame surface has room to spare.
constexpr int kBounceMargin = 24;

bool IsForm(HWND window) {
    return ReadWindowProperty(window, kFormMarkProperty) == 1;
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A plain form shows itself again once the frames are done.
void EndPlain(HWND window) {
    // Clearing the layered style and invalidating without erasing lets the form's own paint
    // replace the last frame.
    ClearLayeredStyle(window);
    InvalidateRect(window, nullptr, FALSE);
}

void PlayStretchedShow(ShowAnimation style, HWND window, int layered, WindowComposer compose) {
    AnimationRun run(window, AnimationKind::Show);
    // An unclaimed run means the window plays an animation already; nothing is touched then.
    if (!run.Claimed()) return;

    const RECT client = ClientRect(window);
    // Only a form's picture is ours to delete.
    Surface ownPicture;
    HDC picture = nullptr;
    // Every style but BounceIn composes the picture even for a window that is no form; with no
    // composer the picture stays null.
    if (style != ShowAnimation::BounceIn || IsForm(window)) {
        ownPicture.reset(compose != nullptr ? compose(window) : nullptr);
        picture = ownPicture.get();
    } else {
        // Borrowed: ownPicture stays empty, so this surface is not deleted here.
        picture = ReadWindowHandleProperty<HDC>(window, kShowPictureProperty);
    }
    const int margin = style == ShowAnimation::BounceIn ? kBounceMargin : 0;
    // The surface is the client area's size plus BounceIn's margin, while the frames are sized
    // from the window rectangle.
    Surface frameSurface(CreateBitmapDC(client.right + margin, client.bottom + margin));

    const RECT start = WindowRect(window);
    const int width = start.right - start.left;
    const int height = start.bottom - start.top;
    const FrameSchedule frames = ShowFrames(style, start);
    if (layered == 0) SetLayeredStyle(window);

    auto draw = [&](int, const AnimationFrame& frame) {
        StretchBlt(frameSurface.get(), 0, 0, frame.width, frame.height, picture, 0, 0, width, height, SRCCOPY);
    };
    // The count of frames played decides below whether the last frame still has to be drawn.
    const int played = PlayFrames(window, frameSurface.get(), frames, draw);
    // A destroyed window is left as it is, layered or not.
    if (!IsWindow(window)) return;
    if (played < kStretchedFrameCount) {
        // Hidden on the way: the window still ends whole, at its own place.
        draw(kStretchedFrameCount, frames.back());
        PresentFrame(window, frameSurface.get(), frames.back());
    }
    if (layered == 0) EndPlain(window);
}

}  // namespace

FrameSchedule ShowFrames(ShowAnimation style, const RECT& window) noexcept {
    const int left = window.left;
    const int top = window.top;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;

    // Each style starts from the full rectangle and changes only the axis it animates; delayStep
    // makes frame i's delay i × step (2 by default, 4 for FadeIn, 5 for BounceIn, 0 for any other
    // style).
    int x = left, y = top, w = width, h = height;
    int dx = 0, dy = 0;
    int delayStep = 2;
    switch (style) {
    case ShowAnimation::ZoomIn:
    case ShowAnimation::BounceIn: {
        // For a 400 × 200 window at (100, 100): w 120, h 60, x 240, y 170; ZoomIn's dx 28 and dy
        // 14 reach 400 × 200 at (100, 100) in ten steps, BounceIn's dx 46 in six.
        w = TruncToInt(width * 0.3);
        h = TruncToInt(height * 0.3);
        x = TruncToInt(left + (width - w) / 2.0);
        y = TruncToInt(top + (height - h) / 2.0);
        const double steps = style == ShowAnimation::ZoomIn ? 10.0 : 6.0;
        dx = TruncToInt((width - w) / steps);
        dy = TruncToInt((height - h) / steps);
        if (style == ShowAnimation::BounceIn) delayStep = 5;
        break;
    }
    case ShowAnimation::FadeIn:
        delayStep = 4;
        break;
    case ShowAnimation::ExpandFromLeft:
        w = 0;
        dx = TruncToInt(width / 10.0);
        break;
    case ShowAnimation::ExpandFromRight:
        x = window.right;
        w = 0;
        dx = TruncToInt(width / 10.0);
        break;
    case ShowAnimation::ExpandFromBottom:
        y = window.bottom;
        h = 0;
        dy = TruncToInt(height / 10.0);
        break;
    case ShowAnimation::ExpandFromTop:
        h = 0;
        dy = TruncToInt(height / 10.0);
        break;
    case ShowAnimation::ExpandFromMiddleRow:
        y = TruncToInt(top + height / 2.0);
        h = 0;
        dy = TruncToInt(height / 10.0);
        break;
    case ShowAnimation::ExpandFromMiddleColumn:
        x = TruncToInt(left + width / 2.0);
        w = 0;
        dx = TruncToInt(width / 10.0);
        break;
    default:
        delayStep = 0;
        break;
    }

    FrameSchedule frames{};
    // Alpha climbs 25 a frame, 25 … 250, until the last frame is forced to 255.
    int alpha = 0;
    for (int i = 1; i <= kStretchedFrameCount; ++i) {
        alpha += 25;
        switch (style) {
        case ShowAnimation::ZoomIn:
            // Moving half a step left and up per whole step of growth keeps the rectangle centred,
            // up to truncation.
            x = TruncToInt(x - dx / 2.0), y = TruncToInt(y - dy / 2.0), w += dx, h += dy;
            break;
        case ShowAnimation::BounceIn:
            if (i <= 6) {
                x = TruncToInt(x - dx / 2.0), y = TruncToInt(y - dy / 2.0), w += dx, h += dy;
                // Frame 6 stops one pixel short of the window's size; frames 7 to 9 then shrink 3
                // pixels on each side (393, 387, 381 wide for 399), and frame 10 snaps back to the
                // full rectangle.
                if (i == 6) w = width - 1, h = height - 1;
            } else {
                x += 3, y += 3, w -= 6, h -= 6;
            }
            break;
        case ShowAnimation::ExpandFromLeft:
            w += dx;
            break;
        case ShowAnimation::ExpandFromRight:
            x -= dx, w += dx;
            break;
        case ShowAnimation::ExpandFromBottom:
            y -= dy, h += dy;
            break;
        case ShowAnimation::ExpandFromTop:
            h += dy;
            break;
        case ShowAnimation::ExpandFromMiddleRow:
            y = TruncToInt(y - dy / 2.0), h += dy;
            break;
        case ShowAnimation::ExpandFromMiddleColumn:
            x = TruncToInt(x - dx / 2.0), w += dx;
            break;
        default:
            break;
        }
        AnimationFrame& frame = frames[static_cast<std::size_t>(i - 1)];
        frame = {x, y, w, h, alpha, static_cast<DWORD>(i * delayStep)};
        // The last frame, and every frame of an unknown style, is exactly the window's own
        // rectangle at alpha 255, whatever truncation left the steps short of.
        if (i == kStretchedFrameCount || delayStep == 0) {
            frame.x = left, frame.y = top, frame.width = width, frame.height = height, frame.alpha = 255;
        }
    }
    return frames;
}

void ShowZoomIn(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ZoomIn, window, layered, compose);
}
void ShowFadeIn(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::FadeIn, window, layered, compose);
}
void ShowBounceIn(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::BounceIn, window, layered, compose);
}
void ShowExpandFromLeft(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ExpandFromLeft, window, layered, compose);
}
void ShowExpandFromRight(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ExpandFromRight, window, layered, compose);
}
void ShowExpandFromBottom(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ExpandFromBottom, window, layered, compose);
}
void ShowExpandFromTop(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ExpandFromTop, window, layered, compose);
}
void ShowExpandFromMiddleRow(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ExpandFromMiddleRow, window, layered, compose);
}
void ShowExpandFromMiddleColumn(HWND window, int layered, WindowComposer compose) {
    PlayStretchedShow(ShowAnimation::ExpandFromMiddleColumn, window, layered, compose);
}

void ShowFlip3D(HWND window, int layered, WindowComposer compose) {
    // Checked before claiming, so a window that is no form is neither claimed nor altered.
    if (!IsForm(window)) return;
    AnimationRun run(window, AnimationKind::Show);
    if (!run.Claimed()) return;
    const RECT client = ClientRect(window);
    if (layered == 0) SetLayeredStyle(window);
    Surface picture(compose != nullptr ? compose(window) : nullptr);
    // The flip is sized by the client area, unlike the stretched shows.
    FlipAnimation3D(window, client.right, client.bottom, picture.get(), /*closing=*/false);
    if (!IsWindow(window)) return;
    // A layered form is left showing its composed picture whole; a plain one goes back to painting
    // itself.
    if (layered != 0) {
        UpdateLayered(window, picture.get());
    } else {
        EndPlain(window);
    }
}

bool PlayShowStyle(HWND window, int style, int layered, WindowComposer compose) {
    if (style == ToInt(ShowAnimation::Flip3D)) {
        ShowFlip3D(window, layered, compose);
        return true;
    }
    // The styles before the flip are the stretched shows.
    if (style < ToInt(ShowAnimation::ZoomIn) || style > ToInt(ShowAnimation::ExpandFromMiddleColumn)) return false;
    PlayStretchedShow(static_cast<ShowAnimation>(style), window, layered, compose);
    return true;
}
