#pragma once
// Memory surfaces and their presentation. A surface is a memory device context compatible with
// the screen with a 32-bit bottom-up DIB section selected into it for its whole life; it is
// handed around as its HDC, and whoever holds the HDC owns it. DeleteSurface releases the DC and
// its bitmap together. Surfaces are made, drawn, presented and deleted on the thread that owns
// the window they belong to.

#include <windows.h>

#include <optional>

// A 32-bit bottom-up DIB section (BI_RGB, all zero); null for a width or height below 1 or when
// GDI refuses. The caller owns it.
HBITMAP CreateDib32(int width, int height);

// A new surface of the rectangle's size. For an empty size the DC keeps its stock bitmap (drawing
// shows nothing, blends from it fail); it is still a surface to delete.
HDC CreateDibDc(const RECT& rect);

// A new empty surface of width x height.
HDC CreateBitmapDC(int width, int height);

// A new surface holding `bitmap` (ownership passes to the surface, also when no DC can be made,
// in which case the bitmap is deleted and null answered). Makers of surfaces from decoded images
// go through here so the live-surface count stays right.
HDC CreateSurfaceFromBitmap(HBITMAP bitmap);

// Deletes the surface's DC and then the bitmap that was selected into it; null is ignored.
void DeleteSurface(HDC surface) noexcept;

// Surfaces made and not yet deleted (Wine's GetGuiResources answers 0, so the layer counts).
int LiveSurfaceCount() noexcept;

// Optional parts of a layered presentation; an omitted position or size keeps the window's own.
struct LayeredUpdate {
    std::optional<int> alpha;    // constant alpha, low byte; default 255
    std::optional<int> x, y;
    std::optional<int> width, height;
    int sourceX = 0;
    int sourceY = 0;
};

// Presents the source surface as the layered window's whole picture (per-pixel alpha).
bool UpdateLayered(HWND window, HDC source, const LayeredUpdate& update = {});

// Presents the source as the layered window's whole picture at the window's own place and size,
// handing over only the dirty rectangle (window coordinates) as changed: outside it the window
// keeps what it showed. So the caller must know the source equals the picture on screen outside
// the rectangle: PresentedSurface tells. An empty rectangle presents nothing.
bool UpdateLayeredArea(HWND window, HDC source, const RECT& dirty);

// The surface whose picture the layered window shows: the source of its last presentation
// through UpdateLayered without optional parts or through UpdateLayeredArea, as long as nothing
// else was presented since and ForgetPresentedSurface was not called; null otherwise. Code that
// changes that surface's pixels without presenting it, or the window's layered style, forgets it.
HDC PresentedSurface(HWND window) noexcept;
void ForgetPresentedSurface(HWND window) noexcept;

// One presentation as UpdateLayered hands it to the system, every optional part resolved.
struct LayeredFrame {
    HWND window = nullptr;
    HDC source = nullptr;
    POINT position{};
    SIZE size{};
    POINT sourceOrigin{};
    int alpha = 255;
};

// Test seam: when set, called with every presentation just before UpdateLayeredWindow, on the
// presenting thread. Answers the previous observer; null clears it.
using LayeredUpdateObserver = void (*)(const LayeredFrame& frame);
LayeredUpdateObserver SetLayeredUpdateObserver(LayeredUpdateObserver observer) noexcept;

// GdiAlphaBlend of a source rectangle onto a destination rectangle (stretched when the sizes
// differ) with per-pixel source alpha (premultiplied) and a constant alpha (low byte).
bool AlphaBlendRect(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, int alpha = 255);

// The same blend with the constant alpha only: the source alpha channel is ignored.
bool BlendRectConstantAlpha(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                            int sourceY, int sourceWidth, int sourceHeight, int alpha = 255);

// Msimg32's AlphaBlend, bound from the system folder on its first call.
bool MsimgAlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
