/*
 * Creates a layered shadow window around a host form and paints it. CreateDropShadowWindow puts
 * the host, band width, corner size and image in globals and creates the window. Its WM_CREATE
 * runs AttachShadow, which copies those values into window properties and a record in
 * shadowRecords, then places the shadow around the host. After that, painting reads only the
 * shadow's own properties, its record and its host's client rectangle, so a later shadow that
 * overwrites the globals leaves this one unchanged. PaintShadow composes a fresh surface, shows it
 * to an optional observer, then presents it with UpdateLayered.
 */
#include "skin/render/drop_shadow.h"

#include <atomic>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "skin/render/path_builders.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

ShadowRecordTable shadowRecords;
HWND shadowHost = nullptr;
int shadowWidth = 0;
int shadowCornerSize = 0;
NineSliceImage shadowImage;

namespace {

constexpr DWORD kShadowExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
constexpr DWORD kShadowStyle = WS_POPUP | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
static_assert(kShadowStyle == 0x8E0A0000u);

// PaintShadow reads it with acquire ordering and it is swapped with acq_rel ordering, so a setter
// and a painter on different threads each see a whole pointer.
std::atomic<ShadowPresentObserver> presentObserver{nullptr};

// The property value is truncated to int; an absent property reads as 0.
int IntProperty(HWND window, const char* name) noexcept {
    return static_cast<int>(ReadWindowProperty(window, name));
}

// Client rectangle of a window; empty for a missing or destroyed one.
RECT ClientRectOf(HWND window) noexcept {
    RECT rect{};
    // A null window and a failed GetClientRect both give the empty rectangle.
    if (window && !GetClientRect(window, &rect)) rect = RECT{};
    return rect;
}

}  // namespace

ShadowRecord* ShadowRecordTable::Find(long index) noexcept {
    // Indices are 1-based, so 0 (the value of an absent record property) maps to no entry.
    if (index < 1 || index > Count()) return nullptr;
    // Entries are held through unique_ptr, so this address stays valid when Append grows the
    // array.
    return records_(index).get();
}

long ShadowRecordTable::Append() {
    records_.Append(std::make_unique<ShadowRecord>());
    // The new entry is the last one, so its index is the new count: appending to 3 entries answers
    // 4.
    return Count();
}

long FindFreeShadowRecord() noexcept {
    for (long i = 1; i <= shadowRecords.Count(); ++i) {
        // Find cannot answer null here, because i stays within 1..Count.
        if (shadowRecords.Find(i)->free) return i;
    }
    // 0 means no free entry; AttachShadow then appends one.
    return 0;
}

HWND CreateDropShadowWindow(HWND host, const NineSliceImage& image) {
    // These globals must be set before CreateWindowExA, because WM_CREATE runs inside that call
    // and reads them.
    shadowHost = host;
    shadowWidth = image.BorderWidth();
    shadowCornerSize = image.CornerSize();
    shadowImage = image;
    // The position 0,0 and size 100x100 are temporary; AttachShadow's SetWindowPos replaces them
    // during WM_CREATE.
    return CreateWindowExA(kShadowExStyle, kShadowWindowClass, "", kShadowStyle, 0, 0, 100, 100, host, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void AttachShadow(HWND shadow) {
    // The links go both ways: the host can find its shadow, and the shadow can find its host.
    WriteWindowProperty(shadowHost, kHostShadowWindowProperty, reinterpret_cast<std::intptr_t>(shadow));
    WriteWindowProperty(shadow, kShadowHostProperty, reinterpret_cast<std::intptr_t>(shadowHost));
    WriteWindowProperty(shadow, kShadowBandWidthProperty, shadowWidth);
    WriteWindowProperty(shadow, kShadowCornerProperty, shadowCornerSize);

    // Without a loaded image the shadow gets no record; its record property then reads 0, and
    // DrawShadowInto draws no image.
    if (shadowImage.IsLoaded()) {
        long index = FindFreeShadowRecord();
        // A freed entry is reused before the table grows.
        if (index == 0) index = shadowRecords.Append();
        WriteWindowProperty(shadow, kShadowRecordProperty, index);
        // The index is either a free entry or one just appended, so it is always in range.
        ShadowRecord& record = *shadowRecords.Find(index);
        record.image = shadowImage;
        record.free = 0;
        record.shadowWindow = shadow;
    }

    RECT host{};
    // If GetWindowRect fails, the shadow is placed as if the host were an empty rectangle at 0,0.
    if (shadowHost && !GetWindowRect(shadowHost, &host)) host = RECT{};
    // Example: host at (100,100)-(400,300) with w = 10 gives a shadow at (90,90) of size 320x220.
    const int w = shadowWidth;
    // The size change sends WM_SIZE, which paints.
    SetWindowPos(shadow, HWND_BOTTOM, host.left - w, host.top - w, (host.right - host.left) + 2 * w,
                 (host.bottom - host.top) + 2 * w, 0);
}

void DrawShadowInto(HWND shadow, HDC surface) {
    const int w = IntProperty(shadow, kShadowBandWidthProperty);
    const int corner = IntProperty(shadow, kShadowCornerProperty);
    // The hole takes the host's client size, and it is placed at (w, w) in the shadow's
    // coordinates.
    const RECT host = ClientRectOf(ReadWindowHandleProperty<HWND>(shadow, kShadowHostProperty));
    const RECT own = ClientRectOf(shadow);
    // An empty surface still holds the shared stock bitmap: nothing may be drawn into it.
    if (own.right - own.left < 1 || own.bottom - own.top < 1) return;

    GdipGraphics graphics;
    // If the graphics cannot be made, nothing is drawn, but PaintShadow still presents the blank
    // surface.
    if (!graphics.CreateFromHdc(surface)) return;

    // Everything but the host's area stays drawable.
    GdipPath hole;
    hole.Create(0);
    const float at = static_cast<float>(w);
    const float hostWidth = static_cast<float>(host.right - host.left);
    const float hostHeight = static_cast<float>(host.bottom - host.top);
    // Example: w = 10 and a 300x200 host client area give a hole at (10,10) of size 300x200, with
    // rounded corners only when corner is 1 or more.
    if (corner < 1) {
        hole.AddRectangle(at, at, hostWidth, hostHeight);
    } else {
        AddRoundRectPath(hole, at, at, hostWidth, hostHeight, corner);
    }
    // The exclude mode keeps every later draw out of the hole.
    graphics.SetClipPath(hole, gdip_mode::kCombineExclude);

    if (ShadowRecord* record = shadowRecords.Find(IntProperty(shadow, kShadowRecordProperty))) {
        // The destination is set on the record's shared image on every paint, so that the nine
        // slices cover the shadow's current client size.
        record->image.SetDestRect(0, 0, own.right - own.left, own.bottom - own.top);
        record->image.DrawNormal(graphics);
    }
}

void PaintShadow(HWND shadow) {
    // The Surface owner deletes the surface when the function returns, after UpdateLayered has
    // used it.
    const Surface surface(CreateDibDc(ClientRectOf(shadow)));
    if (!surface) return;
    DrawShadowInto(shadow, surface.get());
    // The observer sees the finished picture, before it is presented.
    if (ShadowPresentObserver observer = presentObserver.load(std::memory_order_acquire))
        observer(shadow, surface.get());
    UpdateLayered(shadow, surface.get());
}

ShadowPresentObserver SetShadowPresentObserver(ShadowPresentObserver observer) noexcept {
    // Answers the previous observer, so a caller can restore it later.
    return presentObserver.exchange(observer, std::memory_order_acq_rel);
}

LRESULT ShadowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_CREATE:
        // AttachShadow must run before the first paint, because the paint reads the properties and
        // the record that it writes.
        AttachShadow(window);
        PaintShadow(window);
        break;
    case WM_SIZE:
        PaintShadow(window);
        break;
    case WM_DESTROY:
        // The image and the window handle stay in the entry until it is reused.
        if (ShadowRecord* record = shadowRecords.Find(IntProperty(window, kShadowRecordProperty))) record->free = 1;
        break;
    default:
        break;
    }
    // Handled messages also reach DefWindowProcA.
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ShadowWindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return ShadowWindowProc(window, message, wParam, lParam);
}
