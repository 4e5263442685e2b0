/*
 * Creates and deletes memory surfaces and presents them to layered windows. Every surface goes
 * through MakeSurface, which counts it, and DeleteSurface takes the count back down, so
 * LiveSurfaceCount follows the surfaces still alive. Each presentation first hands its resolved
 * parameters to the optional observer, then calls the system. Finally it stores on the window
 * either the surface that now matches its whole picture or null, and PresentedSurface reads that
 * record.
 */
#include "skin/render/surface.h"

#include <atomic>

#include "platform/system_library.h"
#include "skin/render/geometry.h"
#include "skin/render/window_property.h"

namespace {

// Relaxed order is enough because this tally orders no other memory.
std::atomic<int> liveSurfaces{0};
// It is loaded with acquire and swapped with acq_rel, so whatever a thread wrote before setting an
// observer is visible to the thread that calls it.
std::atomic<LayeredUpdateObserver> layeredUpdateObserver{nullptr};

BoundFunction<decltype(&GdiAlphaBlend)> gdiAlphaBlend("gdi32.dll", "GdiAlphaBlend");
BoundFunction<decltype(&AlphaBlend)> msimgAlphaBlend("msimg32.dll", "AlphaBlend");

// On a layered window: the surface whose picture it shows (see PresentedSurface).
constexpr const char* kPresentedSurfaceProperty = "Fcsx_pmcj";

// The property is written only when the stored handle differs, so repeated presentations of the
// same surface do not rewrite it.
void RecordPresentedSurface(HWND window, HDC surface) noexcept {
    if (ReadWindowHandleProperty<HDC>(window, kPresentedSurfaceProperty) != surface) {
        WriteWindowProperty(window, kPresentedSurfaceProperty, reinterpret_cast<std::intptr_t>(surface));
    }
}

// Takes ownership of the bitmap: when no DC can be made, the bitmap is deleted here, so a null
// answer leaves the caller nothing to free. A null bitmap still yields a counted surface that
// holds the stock bitmap.
HDC MakeSurface(HBITMAP bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    if (bitmap) SelectObject(dc, bitmap);   // the stock bitmap it replaces needs no keeping
    liveSurfaces.fetch_add(1, std::memory_order_relaxed);
    return dc;
}

}  // namespace

HBITMAP CreateDib32(int width, int height) {
    // A negative height would make GDI build a top-down bitmap; a surface is always bottom-up.
    if (width < 1 || height < 1) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The bits pointer is not kept; the pixels are reached through the DC the bitmap is selected
    // into.
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

HDC CreateSurfaceFromBitmap(HBITMAP bitmap) {
    return MakeSurface(bitmap);
}

HDC CreateDibDc(const RECT& rect) {
    return MakeSurface(CreateDib32(rect.right - rect.left, rect.bottom - rect.top));
}

HDC CreateBitmapDC(int width, int height) {
    return MakeSurface(CreateDib32(width, height));
}

void DeleteSurface(HDC surface) noexcept {
    if (!surface) return;
    // The bitmap is fetched before DeleteDC because it can no longer be asked for once the DC is
    // gone.
    HGDIOBJ bitmap = GetCurrentObject(surface, OBJ_BITMAP);
    if (!DeleteDC(surface)) return;   // not a DC (already deleted): nothing of ours to count
    liveSurfaces.fetch_sub(1, std::memory_order_relaxed);
    if (bitmap) DeleteObject(bitmap);   // the stock bitmap of an empty surface ignores this
}

int LiveSurfaceCount() noexcept {
    return liveSurfaces.load(std::memory_order_relaxed);
}

bool UpdateLayered(HWND window, HDC source, const LayeredUpdate& update) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Omitted parts fall back to the window rectangle in screen coordinates; for example, a window
    // at (100,200) sized 300x150 is presented there at 300x150.
    POINT destination{update.x.value_or(rect.left), update.y.value_or(rect.top)};
    SIZE size{update.width.value_or(rect.right - rect.left), update.height.value_or(rect.bottom - rect.top)};
    POINT sourcePoint{update.sourceX, update.sourceY};
    const int alpha = update.alpha.value_or(255);
    if (LayeredUpdateObserver observer = layeredUpdateObserver.load(std::memory_order_acquire))
        observer(LayeredFrame{window, source, destination, size, sourcePoint, alpha});
    BLENDFUNCTION blend = MakeBlendFunction(alpha);
    const bool done =
        UpdateLayeredWindow(window, nullptr, &destination, &size, source, &sourcePoint, 0, &blend, ULW_ALPHA) != FALSE;
    // Only a successful call with no optional part and source origin 0,0 shows the source
    // unchanged as the whole picture. Any other call clears the record, and so does a failure, so
    // UpdateLayeredArea callers do not rely on a surface the screen no longer matches.
    const bool wholeAsItIs = !update.alpha && !update.x && !update.y && !update.width && !update.height &&
                             update.sourceX == 0 && update.sourceY == 0;
    RecordPresentedSurface(window, done && wholeAsItIs ? source : nullptr);
    return done;
}

bool UpdateLayeredArea(HWND window, HDC source, const RECT& dirty) {
    // An empty or inverted rectangle changes nothing, so it answers true without presenting
    // anything or touching the record.
    if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) return true;
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT destination{rect.left, rect.top};
    SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    POINT sourcePoint{0, 0};
    if (LayeredUpdateObserver observer = layeredUpdateObserver.load(std::memory_order_acquire))
        observer(LayeredFrame{window, source, destination, size, sourcePoint, 255});
    BLENDFUNCTION blend = MakeBlendFunction(255);
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof info;
    info.pptDst = &destination;
    info.psize = &size;
    info.hdcSrc = source;
    info.pptSrc = &sourcePoint;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    // The dirty rectangle limits what the system takes from the source; the size still spans the
    // whole window.
    info.prcDirty = &dirty;
    const bool done = UpdateLayeredWindowIndirect(window, &info) != FALSE;
    // On success the source is recorded as the presented surface; this rests on the caller's
    // guarantee that the source matches the screen outside the dirty rectangle.
    RecordPresentedSurface(window, done ? source : nullptr);
    return done;
}

HDC PresentedSurface(HWND window) noexcept {
    return ReadWindowHandleProperty<HDC>(window, kPresentedSurfaceProperty);
}

void ForgetPresentedSurface(HWND window) noexcept {
    RecordPresentedSurface(window, nullptr);
}

LayeredUpdateObserver SetLayeredUpdateObserver(LayeredUpdateObserver observer) noexcept {
    // Answering the previous observer lets a test put it back afterwards.
    return layeredUpdateObserver.exchange(observer, std::memory_order_acq_rel);
}

bool AlphaBlendRect(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, int alpha) {
    return gdiAlphaBlend(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                         MakeBlendFunction(alpha)) != FALSE;
}

bool BlendRectConstantAlpha(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                            int sourceY, int sourceWidth, int sourceHeight, int alpha) {
    // The second MakeBlendFunction argument, 0, is the only difference from AlphaBlendRect.
    return gdiAlphaBlend(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                         MakeBlendFunction(alpha, 0)) != FALSE;
}

bool MsimgAlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    return msimgAlphaBlend(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                           blend) != FALSE;
}
