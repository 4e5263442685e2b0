// Putting a form's picture on screen: presenting after a change, the WM_PAINT work with the
// form's first show, and read-outs of the composed picture.
//
// A layered form ("FC_Jytm" 1) reaches the screen through UpdateLayeredWindow; a plain form by a
// copy of its composed picture into the window's own DC (never the BeginPaint DC).

#include <windows.h>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_image.h"
#include "platform/window_thread.h"
#include "skin/animation/show_animation.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "skin/skin_enums.h"

namespace {

bool IsLayeredForm(HWND window) {
    return ReadWindowProperty(window, kLayeredFormProperty) == 1;
}

// The window's picture for the screen: while its background cross-fade runs, the old background
// lies beneath the new one drawn at the fade's alpha. The caller deletes the surface.
HDC ComposeForScreen(HWND window) {
    ComposeRequest request;
    if (ReadWindowProperty(window, kCrossFadeRunningProperty) == 1) {
        request.underlay = ReadWindowHandleProperty<HDC>(window, kPreviousBackgroundProperty);
        request.alpha = static_cast<int>(ReadWindowProperty(window, kFadeAlphaProperty));
    }
    return ComposeWindowSurface(window, request);
}

// A host that presents an embedded form itself: a notice host, or a window that is no form.
bool IsForeignHost(HWND host) {
    const std::intptr_t noticeIndex = ReadWindowProperty(host, kNoticeHostProperty);
    return noticeIndex > 0 || (noticeIndex == 0 && ReadWindowProperty(host, kFormIndexProperty) == 0);
}

// Copies a composed picture into a plain window through its own DC.
void CopyToWindow(HWND window, HDC composed, int width, int height) {
    HDC dc = GetFormWindowDC(window);
    BitBlt(dc, 0, 0, width, height, composed, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
}

// Puts a composed picture on screen the way the window shows pictures, then releases it.
void ShowComposed(HWND window, HDC composed, int width, int height) {
    if (IsLayeredForm(window)) {
        UpdateLayered(window, composed);
    } else {
        CopyToWindow(window, composed, width, height);
    }
    DeleteSurface(composed);
}

}  // namespace

HDC GetFormWindowDC(HWND window) noexcept {
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) return nullptr;
    for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child != nullptr;
         child = FindWindowExA(window, child, nullptr, nullptr)) {
        if (!IsWindowVisible(child)) continue;
        const RECT r = WindowRectInParent(child);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    return dc;
}

HBITMAP CopyDCToBitmap(HDC source, int width, int height, bool deleteSource) noexcept {
    HBITMAP bitmap = CreateDib32(width, height);
    if (bitmap != nullptr) {
        HDC memory = CreateCompatibleDC(nullptr);
        if (memory != nullptr) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        }
    }
    if (deleteSource) DeleteDCIfSet(source);
    return bitmap;
}

void SkinForm::Present(bool redraw) {
    HWND window = window_;
    if (window == nullptr) return;
    // Surfaces belong to the window's thread: a call from elsewhere runs there, or not at all
    // once the window is gone.
    if (!IsWindowThread(window)) {
        RunOnWindowThread(window, [this, redraw] { Present(redraw); });
        return;
    }
    if (IsLayeredForm(window)) {
        if (redraw) Redraw(0, 1);
        if (HDC composed = ComposeWindowSurface(window)) {
            UpdateLayered(window, composed);
            DeleteSurface(composed);
        }
        // With a show animation the first paint still has to play it.
        if (firstShowPending_ && showAnimation_ == 0) {
            WriteWindowProperty(window, kFirstShowDoneProperty, 1);
            firstShowPending_ = 0;
        }
        return;
    }
    if (redraw) {
        // An embedded form's controls live on its own surfaces, so they repaint with it.
        Redraw(1, embedded_ ? 1 : 0);
    } else {
        fullPaint_ = 1;
        InvalidateRect(window, nullptr, FALSE);
    }
    if (firstShowPending_ && showAnimation_ == 0) {
        WriteWindowProperty(window, kFirstShowDoneProperty, 1);
        firstShowPending_ = 0;
        fullPaint_ = 1;
        InvalidateRect(window, nullptr, FALSE);
    }
}

void SkinForm::PlayShowAnimation(std::optional<int> style) {
    HWND window = window_;
    if (window == nullptr) return;
    if (!IsWindowThread(window)) {
        RunOnWindowThread(window, [this, style] { PlayShowAnimation(style); });
        return;
    }
    // A style without animation shows the picture at once, the background layer as it is.
    const auto compose = [](HWND w) { return ComposeWindowSurface(w); };
    if (!PlayShowStyle(window, style.value_or(ToInt(ShowAnimation::FadeIn)), layered_, compose)) Present(false);
}

void SkinForm::Paint(HWND window) {
    if (firstShowPending_) {
        if (embedded_) {
            // A form host presents its embedded forms with its own picture.
            Redraw(IsForeignHost(owner_) ? 1 : 0, 1);
        } else {
            if (showAnimation_ >= 1 && ReadWindowProperty(window, kShowPlayedProperty) == 0) {
                // Once per window, even when a form is attached to it again.
                WriteWindowProperty(window, kShowPlayedProperty, 1);
                Redraw(0, 1);
                PlayShowAnimation(showAnimation_);
            } else {
                Redraw(1, 1);
            }
            FollowDropShadow(window, true);
        }
        firstShowPending_ = 0;
        WriteWindowProperty(window, kFirstShowDoneProperty, 1);
        return;
    }
    if (embedded_) {
        if (IsForeignHost(owner_)) {
            Redraw(1, 0);
            return;
        }
        if (ReadWindowProperty(owner_, kFirstShowDoneProperty) == 0) return;
    }
    if (HDC composed = ComposeForScreen(window)) ShowComposed(window, composed, width_, height_);
}

void SkinForm::ComposeAndPaint(HWND window) {
    if (window == nullptr) return;
    if (embedded_) {
        HWND host = owner_;
        if (IsLayeredForm(host)) {
            // The host's picture holds its visible embedded forms.
            if (HDC composed = ComposeForScreen(host)) {
                UpdateLayered(host, composed);
                DeleteSurface(composed);
            }
            return;
        }
        if (HDC composed = ComposeForScreen(window)) {
            CopyToWindow(window, composed, width_, height_);
            DeleteSurface(composed);
        }
        return;
    }
    if (ReadWindowProperty(window, kFirstShowDoneProperty) == 0) return;
    if (HDC composed = ComposeForScreen(window)) ShowComposed(window, composed, width_, height_);
}

std::int32_t SkinForm::GetPixelAt(int x, int y) {
    HWND window = window_;
    if (formRegistry.IndexOfWindow(window) == 0) return -1;
    HWND composedWindow = nullptr;
    if (embedded_ && IsLayeredForm(owner_)) {
        // The host's picture, read at the point as given (not moved by the form's place in it).
        composedWindow = owner_;
    } else if (!embedded_ && IsLayeredForm(window)) {
        composedWindow = window;
    }
    if (composedWindow == nullptr) {
        return static_cast<std::int32_t>(GetPixel(ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty), x, y));
    }
    HDC composed = ComposeWindowSurface(composedWindow);
    if (composed == nullptr) return static_cast<std::int32_t>(CLR_INVALID);
    const COLORREF pixel = GetPixel(composed, x, y);
    DeleteSurface(composed);
    return static_cast<std::int32_t>(pixel);
}

int SkinForm::IsTransparentAt(int x, int y) {
    HDC kept = ReadWindowHandleProperty<HDC>(window_, kComposedSurfaceProperty);
    if (kept == nullptr) return 0;
    return GetPixel(kept, x, y) == 0 ? 1 : 0;
}

Bytes SkinForm::SnapshotBmp(std::optional<Text> format, std::optional<int> width, std::optional<int> height) {
    HWND window = GetHostWindow();
    if (window == nullptr) return {};
    const Text encoding = format.value_or(kImageFormatBmp);
    const int w = width.value_or(width_);
    const int h = height.value_or(height_);

    HDC composed = ComposeWindowSurface(window);
    HDC scaled = CreateBitmapDC(w, h);
    // Halftone keeps a scaled-down picture faithful (the default mode would AND the pixels).
    SetStretchBltMode(scaled, HALFTONE);
    SetBrushOrgEx(scaled, 0, 0, nullptr);
    StretchBlt(scaled, 0, 0, w, h, composed, 0, 0, width_, height_, SRCCOPY);
    DeleteDCIfSet(composed);

    HBITMAP bitmap = CopyDCToBitmap(scaled, w, h);
    if (bitmap == nullptr) return {};
    GdipBitmap image;
    Bytes bytes;
    if (image.CreateFromHbitmap(bitmap, nullptr)) bytes = image.SaveToBytes(encoding);
    image.Dispose();
    DeleteObject(bitmap);
    return bytes;
}

int SkinForm::FirstFreeDockedRecord(HWND window) {
    if (ReadWindowProperty(window, kIsFormProperty) != 1) return 0;
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return 0;
    for (long i = 1; i <= record->dockedWindows.Size(); ++i) {
        if (record->dockedWindows(i)->free != 0) return static_cast<int>(i);
    }
    return 0;
}
