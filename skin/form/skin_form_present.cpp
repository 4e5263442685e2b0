// Putting a form's picture on screen: presenting after a change, the WM_PAINT work with the
// form's first show, and read-outs of the composed picture.
//
// A layered form ("FC_Jytm" 1) reaches the screen through UpdateLayeredWindow; a plain form by a
// copy of its composed picture into the window's own DC (never the BeginPaint DC).

#include <windows.h>

#include <utility>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_image.h"
#include "platform/window_thread.h"
#include "skin/animation/show_animation.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "skin/skin_enums.h"

namespace {

bool IsLayeredForm(HWND window) {
    return ReadWindowProperty(window, kLayeredFormProperty) == 1;
}

// The window's picture for the screen: while its background cross-fade runs, the old background
// lies beneath the new one drawn at the fade's alpha.
ComposeRequest ScreenRequest(HWND window) {
    ComposeRequest request;
    if (ReadWindowProperty(window, kCrossFadeRunningProperty) == 1) {
        request.underlay = ReadWindowHandleProperty<HDC>(window, kPreviousBackgroundProperty);
        request.alpha = static_cast<int>(ReadWindowProperty(window, kFadeAlphaProperty));
    }
    return request;
}

// That picture in a new surface, which the caller deletes.
HDC ComposeForScreen(HWND window) {
    return ComposeWindowSurface(window, ScreenRequest(window));
}

// A host that presents an embedded form itself: a notice host, or a window that is no form.
bool IsForeignHost(HWND host) {
    const std::intptr_t noticeIndex = ReadWindowProperty(host, kNoticeHostProperty);
    return noticeIndex > 0 || (noticeIndex == 0 && ReadWindowProperty(host, kFormIndexProperty) == 0);
}

// Copies a composed picture into a plain window through one of its DCs.
void CopyToWindow(HWND window, HDC composed, int width, int height, PresentTarget target = PresentTarget::WindowDc) {
    const WindowDc dc(window, target == PresentTarget::WindowDc ? GetFormWindowDC(window) : GetClippedWindowDC(window));
    BitBlt(dc.get(), 0, 0, width, height, composed, 0, 0, SRCCOPY);
}

}  // namespace

void PresentComposed(HWND window, Surface composed, int width, int height, PresentTarget target) {
    if (IsLayeredForm(window)) {
        UpdateLayered(window, composed.get());
    } else {
        CopyToWindow(window, composed.get(), width, height, target);
    }
}

void PresentKept(HWND window, const ComposeRequest& request, int width, int height, PresentTarget target) {
    HDC kept = ComposeKeptSurface(window, request);
    if (kept == nullptr) return;
    if (IsLayeredForm(window)) {
        UpdateLayered(window, kept);
    } else {
        CopyToWindow(window, kept, width, height, target);
    }
}

void PresentKeptArea(HWND window, const ComposeRequest& request) {
    const KeptArea kept = ComposeKeptArea(window, request);
    if (kept.surface == nullptr) return;
    // Where the screen shows the kept picture already, only the area rebuilt is handed over.
    if (PresentedSurface(window) == kept.surface) {
        UpdateLayeredArea(window, kept.surface, kept.area);
    } else {
        UpdateLayered(window, kept.surface);
    }
}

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
        const MemoryDc memory(CreateCompatibleDC(nullptr));
        if (memory) {
            const SelectedObject selected(memory.get(), bitmap);
            BitBlt(memory.get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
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
        if (!embedded_) {
            PresentKept(window, {}, state_.width, state_.height);
        } else if (Surface composed{ComposeWindowSurface(window)}) {
            PresentComposed(window, std::move(composed), state_.width, state_.height);
        }
        // With a show animation the first paint still has to play it.
        if (state_.firstShowPending && looks_.showAnimation == 0) {
            WriteWindowProperty(window, kFirstShowDoneProperty, 1);
            state_.firstShowPending = 0;
        }
        return;
    }
    if (redraw) {
        // An embedded form's controls live on its own surfaces, so they repaint with it.
        Redraw(1, embedded_ ? 1 : 0);
    } else {
        state_.fullPaint = 1;
        InvalidateRect(window, nullptr, FALSE);
    }
    if (state_.firstShowPending && looks_.showAnimation == 0) {
        WriteWindowProperty(window, kFirstShowDoneProperty, 1);
        state_.firstShowPending = 0;
        state_.fullPaint = 1;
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
    if (!PlayShowStyle(window, style.value_or(ToInt(ShowAnimation::FadeIn)), looks_.layered, compose)) Present(false);
}

void SkinForm::Paint(HWND window) {
    if (state_.firstShowPending) {
        if (embedded_) {
            // A form host presents its embedded forms with its own picture.
            Redraw(IsForeignHost(owner_) ? 1 : 0, 1);
        } else {
            if (looks_.showAnimation >= 1 && ReadWindowProperty(window, kShowPlayedProperty) == 0) {
                // Once per window, even when a form is attached to it again.
                WriteWindowProperty(window, kShowPlayedProperty, 1);
                Redraw(0, 1);
                PlayShowAnimation(looks_.showAnimation);
            } else {
                Redraw(1, 1);
            }
            FollowDropShadow(window, true);
        }
        state_.firstShowPending = 0;
        WriteWindowProperty(window, kFirstShowDoneProperty, 1);
        return;
    }
    if (embedded_) {
        if (IsForeignHost(owner_)) {
            Redraw(1, 0);
            return;
        }
        if (ReadWindowProperty(owner_, kFirstShowDoneProperty) == 0) return;
        if (Surface composed{ComposeForScreen(window)}) PresentComposed(window, std::move(composed), state_.width, state_.height);
        return;
    }
    PresentKept(window, ScreenRequest(window), state_.width, state_.height);
}

void SkinForm::ComposeAndPaint(HWND window) {
    if (window == nullptr) return;
    if (embedded_) {
        HWND host = owner_;
        if (IsLayeredForm(host)) {
            // The host's picture holds its visible embedded forms.
            if (Surface composed{ComposeForScreen(host)}) PresentComposed(host, std::move(composed), state_.width, state_.height);
            return;
        }
        if (const Surface composed{ComposeForScreen(window)}) CopyToWindow(window, composed.get(), state_.width, state_.height);
        return;
    }
    if (ReadWindowProperty(window, kFirstShowDoneProperty) == 0) return;
    PresentKept(window, ScreenRequest(window), state_.width, state_.height);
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
    const Surface composed(ComposeWindowSurface(composedWindow));
    if (!composed) return static_cast<std::int32_t>(CLR_INVALID);
    return static_cast<std::int32_t>(GetPixel(composed.get(), x, y));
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
    const int w = width.value_or(state_.width);
    const int h = height.value_or(state_.height);

    const Bitmap bitmap = [&] {
        const Surface composed(ComposeWindowSurface(window));
        const Surface scaled(CreateBitmapDC(w, h));
        // Halftone keeps a scaled-down picture faithful (the default mode would AND the pixels).
        SetStretchBltMode(scaled.get(), HALFTONE);
        SetBrushOrgEx(scaled.get(), 0, 0, nullptr);
        StretchBlt(scaled.get(), 0, 0, w, h, composed.get(), 0, 0, state_.width, state_.height, SRCCOPY);
        return Bitmap(CopyDCToBitmap(scaled.get(), w, h, false));
    }();
    if (!bitmap) return {};
    GdipBitmap image;
    Bytes bytes;
    if (image.CreateFromHbitmap(bitmap.get(), nullptr)) bytes = image.SaveToBytes(encoding);
    image.Dispose();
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
