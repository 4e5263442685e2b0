/*
 * Plays a window's close animations. Each stretched style takes a picture of the window and gets
 * ten rectangles, alphas and sleeps from CloseFrames. It then plays them on the layered window
 * through PlayFrames, scaling or blending the picture into a fresh frame surface. An AnimationRun
 * claim comes first, so while any animation plays on the window a close plays nothing. Flip3D goes
 * to FlipAnimation3D instead, and only for forms; PlayCloseStyle maps a style number to one of
 * these.
 */
#include "skin/animation/close_animation.h"

#include <cstdint>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "platform/screen.h"
#include "platform/values.h"
#include "resources/embedded.h"
#include "skin/animation/animation_run.h"
#include "skin/animation/flip_animation.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/geometry.h"
#include "skin/render/image_surface.h"
#include "skin/render/layered_style.h"
#include "skin/render/window_property.h"

namespace {

// TvSwitchOff's last frames: the band is overdrawn with faint white and a narrowing line.
constexpr int kSwitchOffFirstFrame = 8;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A window counts as a form only when its form-mark property reads exactly 1.
bool IsForm(HWND window) {
    return ReadWindowProperty(window, kFormMarkProperty) == 1;
}

// The close's picture of the window: the form's composition, or for a window that is no form a
// photograph of it on the screen, taken plain where the style wants it plain.
HDC TakeClosePicture(CloseAnimation style, HWND window, const RECT& client, WindowComposer compose) {
    // A form's picture is its own composition; with no composer it gets a null surface.
    if (IsForm(window)) return compose != nullptr ? compose(window) : nullptr;
    // Before the screenshot, FadeOut keeps the layered style, PulseFadeOut clears it only when
    // set, and every other style clears it.
    if (style == CloseAnimation::PulseFadeOut) {
        if (HasLayeredStyle(window)) ClearLayeredStyle(window);
    } else if (style != CloseAnimation::FadeOut) {
        ClearLayeredStyle(window);
    }
    const Bytes shot = ScreenshotWindow(window);
    return CreateBitmapDC(client.right, client.bottom, shot);
}

// White at the frame's alpha over the whole frame, and the line image across the band's middle,
// narrower each frame.
void DrawSwitchOff(HDC frameSurface, int index, int windowWidth, int bandHeight) {
    GdipGraphics graphics;
    if (!graphics.CreateFromHdc(frameSurface)) return;
    // The white's alpha falls with the index: 50, 30 and 10 for frames 8, 9 and 10.
    graphics.Clear(RgbToArgb(kWhite, TruncToInt(210.0 - 20.0 * index)));
    GdipImage line;
    if (line.LoadFromBytes(embedded::closeLineImage)) {
        // The index is at least 8 here, so the divisor is at least 1: the line is the full width
        // at frame 8, half at 9 and a third at 10, centred, with its top at the band's middle.
        const int lineWidth = TruncToInt(static_cast<double>(windowWidth) / (index - 7));
        graphics.DrawImageRect(line, static_cast<float>(windowWidth - lineWidth) / 2.0f,
                               static_cast<float>(bandHeight) / 2.0f, static_cast<float>(lineWidth),
                               static_cast<float>(line.GetHeight()));
    }
    line.Dispose();
    graphics.Delete();
}

void PlayStretchedClose(CloseAnimation style, HWND window, int layered, WindowComposer compose) {
    // This is checked before claiming, so a destroyed or hidden window gets no picture and no
    // style change.
    if (!CanShowFrames(window)) return;
    AnimationRun run(window, AnimationKind::Close);
    // Another show or close already plays on this window on this thread.
    if (!run.Claimed()) return;

    RECT client{};
    GetClientRect(window, &client);
    Surface picture(TakeClosePicture(style, window, client, compose));
    Surface frameSurface(CreateBitmapDC(client.right, client.bottom));
    RECT start{};
    GetWindowRect(window, &start);
    const int width = start.right - start.left;
    const int height = start.bottom - start.top;
    // The schedule follows the window rectangle in screen coordinates, while both surfaces have
    // the client size.
    const FrameSchedule frames = CloseFrames(style, start);
    // Only a fade whose layered flag is nonzero leaves the style alone; every other case sets the
    // layered style before the first frame.
    if (style != CloseAnimation::FadeOut || layered == 0) SetLayeredStyle(window);

    // These two blend into a frame surface that is never cleared, so the picture's translucent
    // pixels build up frame by frame.
    const bool blended = style == CloseAnimation::CollapseToMiddleRow || style == CloseAnimation::TvSwitchOff;
    PlayFrames(window, frameSurface.get(), frames, [&](int index, const AnimationFrame& frame) {
        if (blended) {
            AlphaBlendRect(frameSurface.get(), 0, 0, frame.width, frame.height, picture.get(), 0, 0, width, height,
                           /*alpha=*/255);
        } else {
            // The other styles copy the picture scaled to the frame's size, replacing the
            // surface's previous contents.
            StretchBlt(frameSurface.get(), 0, 0, frame.width, frame.height, picture.get(), 0, 0, width, height,
                       SRCCOPY);
        }
        // Only TvSwitchOff's frames 8 to 10 also get the white wash and the line.
        if (style == CloseAnimation::TvSwitchOff && index >= kSwitchOffFirstFrame)
            DrawSwitchOff(frameSurface.get(), index, width, frame.height);
    });
}

}  // namespace

// Unless the style overrides them, alpha falls by 25 per frame (230 down to 5) and the sleep is 20
// - i ms (19 down to 10). For example, ShrinkToCentre on a 200x100 window at (0,0) has steps of 20
// and 10: frame 1 is (10,5,180,90) and frame 10 is (100,50,0,0).
FrameSchedule CloseFrames(CloseAnimation style, const RECT& window) noexcept {
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = window.left, y = window.top, w = width, h = height;
    int dx = TruncToInt(width / 10.0);
    int dy = TruncToInt(height / 10.0);
    // The pulse steps are 2% of the size instead of 10%, which is 4 and 2 pixels for a 200x100
    // window.
    if (style == CloseAnimation::PulseFadeOut) {
        dx = TruncToInt(width * 0.02);
        dy = TruncToInt(height * 0.02);
    }

    FrameSchedule frames{};
    int alpha = 255;
    int fadeDelay = 80;
    for (int i = 1; i <= kStretchedFrameCount; ++i) {
        alpha -= 25;
        int delay = 20 - i;
        switch (style) {
        case CloseAnimation::ShrinkToCentre:
            x = TruncToInt(x + dx / 2.0), y = TruncToInt(y + dy / 2.0), w -= dx, h -= dy;
            break;
        case CloseAnimation::PulseFadeOut:
            // The pulse shrinks for frames 1-5 and grows back for 6-10, so a 200x100 window ends
            // at its starting rectangle; its sleeps run from 28 down to 10 ms.
            if (i <= 5) {
                x = TruncToInt(x + dx / 2.0), y = TruncToInt(y + dy / 2.0), w -= dx, h -= dy;
            } else {
                x = TruncToInt(x - dx / 2.0), y = TruncToInt(y - dy / 2.0), w += dx, h += dy;
            }
            delay = TruncToInt(30.0 - 2.0 * i);
            break;
        case CloseAnimation::FadeOut:
            // Only the fade reaches alpha 0 on its last frame, and it keeps the rectangle; its
            // sleeps are 77, 71, 62, 50, 35 and 17 ms, then 1 ms once the falling value is held at
            // 1.
            if (i == kStretchedFrameCount) alpha = 0;
            fadeDelay = TruncToInt(fadeDelay - 3.0 * i);
            if (fadeDelay <= 0) fadeDelay = 1;
            delay = fadeDelay;
            break;
        case CloseAnimation::CollapseToMiddleRow:
            y = TruncToInt(y + dy / 2.0), h -= dy;
            break;
        case CloseAnimation::CollapseUp:
            h -= dy;
            break;
        case CloseAnimation::CollapseDown:
            y += dy, h -= dy;
            break;
        case CloseAnimation::CollapseLeft:
            w -= dx;
            break;
        case CloseAnimation::CollapseRight:
            x += dx, w -= dx;
            break;
        case CloseAnimation::CollapseToMiddleColumn:
            x = TruncToInt(x + dx / 2.0), w -= dx;
            break;
        case CloseAnimation::TvSwitchOff:
            // For a height of 100 the band is 30 high after frame 7; frame 8 makes it 20, then a
            // third less (13), with a 42 ms sleep. Frames 8 to 10 all stay at alpha 255.
            y = TruncToInt(y + dy / 2.0), h -= dy;
            if (i >= kSwitchOffFirstFrame) {
                h = TruncToInt(h - h / 3.0);
                alpha = 255;
                delay = 50 - i;
            }
            break;
        // Any other style keeps the rectangle and the falling alpha but gets no sleep.
        default:
            delay = 0;
            break;
        }
        frames[static_cast<std::size_t>(i - 1)] = {x, y, w, h, alpha, static_cast<DWORD>(delay)};
    }
    return frames;
}

void CloseShrinkToCentre(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::ShrinkToCentre, window, 0, compose);
}
void ClosePulseFadeOut(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::PulseFadeOut, window, 0, compose);
}
void CloseFadeOut(HWND window, int layered, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::FadeOut, window, layered, compose);
}
void CloseCollapseToMiddleRow(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::CollapseToMiddleRow, window, 0, compose);
}
void CloseCollapseUp(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::CollapseUp, window, 0, compose);
}
void CloseCollapseDown(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::CollapseDown, window, 0, compose);
}
void CloseCollapseLeft(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::CollapseLeft, window, 0, compose);
}
void CloseCollapseRight(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::CollapseRight, window, 0, compose);
}
void CloseCollapseToMiddleColumn(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::CollapseToMiddleColumn, window, 0, compose);
}
void CloseTvSwitchOff(HWND window, WindowComposer compose) {
    PlayStretchedClose(CloseAnimation::TvSwitchOff, window, 0, compose);
}

void CloseFlip3D(HWND window, WindowComposer compose) {
    // Unlike the stretched closes, a window that is not a form gets no flip and no screenshot.
    if (!IsForm(window) || !CanShowFrames(window)) return;
    AnimationRun run(window, AnimationKind::Close);
    if (!run.Claimed()) return;
    RECT client{};
    GetClientRect(window, &client);
    SetLayeredStyle(window);
    Surface picture(compose != nullptr ? compose(window) : nullptr);
    FlipAnimation3D(window, client.right, client.bottom, picture.get(), /*closing=*/true);
}

bool PlayCloseStyle(HWND window, int style, int layered, WindowComposer compose) {
    const auto kind = static_cast<CloseAnimation>(style);
    // The answer is true even when the flip plays nothing.
    if (kind == CloseAnimation::Flip3D) {
        CloseFlip3D(window, compose);
        return true;
    }
    // Every other style is a stretched close (the layered flag counts for the fade alone).
    if (style < ToInt(CloseAnimation::ShrinkToCentre) || style > ToInt(CloseAnimation::TvSwitchOff)) return false;
    PlayStretchedClose(kind, window, layered, compose);
    return true;
}
