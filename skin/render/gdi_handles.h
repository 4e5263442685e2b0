#pragma once
// Owners for GDI resources: surfaces, GDI objects, window and paint DCs, saved DC states and
// selected objects. Each owner holds one handle, is move-only, and gives it back exactly once
// (on reset, on destruction, or never after release). Routines whose names the layer publishes
// keep returning raw handles (HDC); callers wrap the result where they receive it, so a
// function's signature says who owns what. Owners are used on the thread that owns the window
// the resource belongs to, like the resources themselves.

#include <windows.h>

#include <utility>

#include "skin/render/surface.h"

// GDI objects (bitmaps, brushes, pens, regions, fonts) held by owners and not yet deleted.
// Wine's GetGuiResources answers 0, so the owners count what they hold, as surfaces are counted.
int LiveGdiObjectCount() noexcept;
namespace gdi_handles_detail {
void CountGdiObject(int delta) noexcept;
}

// One handle with its release. `Traits` gives: `using Handle`, `static Handle Invalid()`,
// `static void Close(Handle)`; optionally `Counted(Handle)` hooks for the live counters.
template <typename Traits>
class UniqueGdi {
public:
    using Handle = typename Traits::Handle;

    UniqueGdi() noexcept = default;
    explicit UniqueGdi(Handle handle) noexcept : handle_(handle) { Traits::Adopted(handle_); }
    UniqueGdi(UniqueGdi&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    UniqueGdi& operator=(UniqueGdi&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Traits::Invalid());
        }
        return *this;
    }
    UniqueGdi(const UniqueGdi&) = delete;
    UniqueGdi& operator=(const UniqueGdi&) = delete;
    ~UniqueGdi() { reset(); }

    Handle get() const noexcept { return handle_; }
    // Gives the handle up without releasing it; the caller owns it now.
    Handle release() noexcept {
        Traits::Disowned(handle_);
        return std::exchange(handle_, Traits::Invalid());
    }
    void reset(Handle handle = Traits::Invalid()) noexcept {
        if (handle == handle_) return;
        if (handle_ != Traits::Invalid()) Traits::Close(handle_);
        handle_ = handle;
        Traits::Adopted(handle_);
    }
    explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

private:
    Handle handle_ = Traits::Invalid();
};

struct SurfaceTraits {
    using Handle = HDC;
    static HDC Invalid() noexcept { return nullptr; }
    static void Close(HDC dc) noexcept { DeleteSurface(dc); }
    static void Adopted(HDC) noexcept {}
    static void Disowned(HDC) noexcept {}
};

struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static HGDIOBJ Invalid() noexcept { return nullptr; }
    static void Close(HGDIOBJ object) noexcept {
        if (DeleteObject(object)) gdi_handles_detail::CountGdiObject(-1);
    }
    static void Adopted(HGDIOBJ object) noexcept {
        if (object) gdi_handles_detail::CountGdiObject(+1);
    }
    static void Disowned(HGDIOBJ object) noexcept {
        if (object) gdi_handles_detail::CountGdiObject(-1);
    }
};

// A memory surface (surface.h), deleted with its bitmap.
using Surface = UniqueGdi<SurfaceTraits>;

struct MemoryDcTraits {
    using Handle = HDC;
    static HDC Invalid() noexcept { return nullptr; }
    static void Close(HDC dc) noexcept { DeleteDC(dc); }
    static void Adopted(HDC) noexcept {}
    static void Disowned(HDC) noexcept {}
};

// A memory DC from CreateCompatibleDC that is no surface (it borrows the bitmaps selected into
// it), deleted with DeleteDC.
using MemoryDc = UniqueGdi<MemoryDcTraits>;

// A GDI object of a given handle type, deleted with DeleteObject.
template <typename H>
class GdiObject {
public:
    GdiObject() noexcept = default;
    explicit GdiObject(H object) noexcept : object_(object) {}
    H get() const noexcept { return static_cast<H>(object_.get()); }
    H release() noexcept { return static_cast<H>(object_.release()); }
    void reset(H object = nullptr) noexcept { object_.reset(object); }
    explicit operator bool() const noexcept { return static_cast<bool>(object_); }

private:
    UniqueGdi<GdiObjectTraits> object_;
};
using Region = GdiObject<HRGN>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;

// A window's DC from GetDC/GetWindowDC/GetDCEx, given back with ReleaseDC to its window.
class WindowDc {
public:
    WindowDc() noexcept = default;
    WindowDc(HWND window, HDC dc) noexcept : window_(window), dc_(dc) {}
    WindowDc(WindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() { reset(); }

    // GetDC of the window (null: the screen).
    static WindowDc Get(HWND window) noexcept { return WindowDc(window, ::GetDC(window)); }

    HDC get() const noexcept { return dc_; }
    HWND window() const noexcept { return window_; }
    HDC release() noexcept {
        window_ = nullptr;
        return std::exchange(dc_, nullptr);
    }
    void reset() noexcept {
        if (dc_) ::ReleaseDC(window_, dc_);
        dc_ = nullptr;
        window_ = nullptr;
    }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// BeginPaint ... EndPaint for one WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND window) noexcept : window_(window) { dc_ = ::BeginPaint(window, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() {
        if (window_) ::EndPaint(window_, &paint_);
    }
    HDC get() const noexcept { return dc_; }
    const PAINTSTRUCT& paint() const noexcept { return paint_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    PAINTSTRUCT paint_{};
};

// SaveDC now, RestoreDC on scope exit.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) noexcept : dc_(dc), saved_(dc ? ::SaveDC(dc) : 0) {}
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;
    ~SavedDcState() {
        if (saved_) ::RestoreDC(dc_, saved_);
    }

private:
    HDC dc_;
    int saved_;
};

// SelectObject now, the previous object selected back on scope exit. The selected object stays
// owned by whoever owned it; declare its owner before this guard so it outlives the selection.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};
