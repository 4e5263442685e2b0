// Window commands of a form, its clipping aids and the queries and settings of its window.

#include <algorithm>
#include <array>

#include "platform/screen.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "skin/render/window_property.h"

namespace {

// System cursors by kind; any other kind is the arrow.
const std::array<LPCSTR, 13> kCursorOfKind = {
    IDC_ARROW,    IDC_CROSS,    IDC_HELP,     IDC_IBEAM,  IDC_NO,       IDC_SIZEALL, IDC_SIZENESW,
    IDC_SIZENS,   IDC_SIZENWSE, IDC_SIZEWE,   IDC_UPARROW, IDC_WAIT,    IDC_HAND,
};

// The class slot holds the cursor handle as an integer; it is widened through ULONG_PTR before
// becoming a handle.
HCURSOR WindowClassCursor(HWND window) noexcept {
    return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(window, GCL_HCURSOR)));
}

}  // namespace

void SkinForm::Close() {
    // Posted, so the close runs from the message loop; a modal loop turns WM_NULL into SC_CLOSE.
    if (modal_) {
        PostMessageA(window_, WM_NULL, 0, 0);
    } else {
        PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

// SendMessageA runs the command before returning, so the flag is set after the window has acted.
void SkinForm::Maximize() {
    SendMessageA(window_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    state_.maximized = 1;
}

void SkinForm::Minimize() {
    SendMessageA(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    state_.minimized = 1;
}

// The maximized flag is cleared only when the form was not minimized: a form maximized then
// minimized keeps it.
void SkinForm::Restore() {
    state_.maximizedBeforeMinimize = 0;
    SendMessageA(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (state_.minimized == 0) state_.maximized = 0;
    state_.minimized = 0;
    // A form minimized from maximized comes back maximized: the flag follows the window, so the
    // maximized size limits keep applying.
    if (window_ != nullptr && IsZoomed(window_)) state_.maximized = 1;
}

// Each record in use, visible and not inside a container is cut out of the clip; records are
// 1-based. The return is the count of all records, not of those excluded.
int SkinForm::ExcludeControlsFromClip(HDC dc) {
    FormRecord* record = formRegistry.Find(window_);
    if (record == nullptr) return 0;
    for (long i = 1; i <= record->controls.Size(); ++i) {
        const ControlRecord& control = *record->controls(i);
        if (control.free != 0 || control.visible == 0 || control.containerId != 0) continue;
        ExcludeClipRect(dc, control.rect.left, control.rect.top, control.rect.right, control.rect.bottom);
    }
    return static_cast<int>(record->controls.Size());
}

// Every top-level control narrows the clip, whatever its visibility or free flag, so the result is
// the overlap of all their rectangles.
int SkinForm::IntersectControlClip(HDC dc) {
    FormRecord* record = formRegistry.Find(window_);
    if (record == nullptr) return 0;
    for (long i = 1; i <= record->controls.Size(); ++i) {
        const ControlRecord& control = *record->controls(i);
        if (control.containerId != 0) continue;
        IntersectClipRect(dc, control.rect.left, control.rect.top, control.rect.right, control.rect.bottom);
    }
    return static_cast<int>(record->controls.Size());
}

HDC SkinForm::GetBackgroundDC() const noexcept {
    return ReadWindowHandleProperty<HDC>(window_, kBackgroundLayerProperty);
}

// A skin uses its corner size minus one as the ellipse size, a rounded border 5; w+1 and h+1
// because the region leaves out its right and bottom edges.
void SkinForm::ApplyRoundRegion() {
    if (looks_.layered || window_ == nullptr) return;
    RECT client{};
    GetClientRect(window_, &client);
    const int w = static_cast<int>(client.right - client.left);
    const int h = static_cast<int>(client.bottom - client.top);
    Region region;
    if (GetSkinMode() != 0) {
        const int corner = SkinImage().CornerSize() - 1;
        region.reset(CreateRoundRectRgn(0, 0, w + 1, h + 1, corner, corner));
    } else if (looks_.border && looks_.roundCorners) {
        region.reset(CreateRoundRectRgn(0, 0, w + 1, h + 1, 5, 5));
    }
    // Once SetWindowRgn takes it, the window owns the region.
    if (region && SetWindowRgn(window_, region.get(), TRUE) != 0) region.release();
}

int SkinForm::IsWindowVisible(HWND window) noexcept {
    return ::IsWindowVisible(window) ? 1 : 0;
}

// The client rectangle shrunk by the frame inset on each side: a 300 by 200 client with inset 2
// gives (2, 2, 298, 198).
RECT SkinForm::GetClientArea() const noexcept {
    RECT client{};
    GetClientRect(window_, &client);
    return RECT{looks_.frameInset, looks_.frameInset, client.right - looks_.frameInset, client.bottom - looks_.frameInset};
}

// A path wins over a kind, and its cursor is kept for later destruction; kinds 1 to 12 index the
// table, anything else is the arrow. On a failed load 0 is returned and nothing changes.
int SkinForm::SetCursorKind(std::optional<int> kind, const std::optional<Text>& path) {
    HCURSOR cursor = nullptr;
    if (path) {
        cursor = LoadCursorFromFileA(path->c_str());
        if (cursor == nullptr) return 0;
        kept_.fileCursors.push_back(cursor);
    } else {
        const int k = kind.value_or(0);
        const LPCSTR name = k >= 1 && k < static_cast<int>(kCursorOfKind.size())
                                ? kCursorOfKind[static_cast<std::size_t>(k)]
                                : IDC_ARROW;
        cursor = LoadCursorA(nullptr, name);
        if (cursor == nullptr) return 0;
    }

    classCursor_ = cursor;
    // The class cursor is changed only while hoveredId is 0.
    if (state_.hoveredId == 0 && window_ != nullptr)
        SetClassLongA(window_, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<ULONG_PTR>(cursor)));

    // File cursors that nothing uses any more go; one the class or the screen still shows waits
    // for a later change.
    const HCURSOR inClass = window_ != nullptr ? WindowClassCursor(window_) : nullptr;
    const HCURSOR shown = GetCursor();
    std::erase_if(kept_.fileCursors, [&](HCURSOR c) {
        if (c == classCursor_ || c == inClass || c == shown) return false;
        DestroyCursor(c);
        return true;
    });

    // The property follows the newest cursor even when the class was left unchanged.
    WriteWindowProperty(window_, kClassCursorProperty, reinterpret_cast<std::intptr_t>(cursor));
    return 1;
}

// Without a value it only reports the topmost bit; an embedded form always answers 0. Otherwise it
// returns the value as given, so 2 returns 2.
int SkinForm::SetTopmost(std::optional<int> on) {
    if (embedded_) return 0;
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE));
    if (!on) return (exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0;
    const DWORD wanted = *on != 0 ? (exStyle | WS_EX_TOPMOST) : (exStyle & ~static_cast<DWORD>(WS_EX_TOPMOST));
    SetWindowLongA(window_, GWL_EXSTYLE, static_cast<LONG>(wanted));
    // The style bit alone does not move a window between the z-order bands.
    SetWindowPos(window_, *on != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return *on;
}

// Relative to the window's outer top-left, frame included, not the client area.
int SkinForm::MouseX() const noexcept {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return static_cast<int>(CursorPosition().x - rect.left);
}

int SkinForm::MouseY() const noexcept {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return static_cast<int>(CursorPosition().y - rect.top);
}
