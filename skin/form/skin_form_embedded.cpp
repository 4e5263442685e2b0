// Forms embedded in another window: a child window (or a pop-up made a child of a host) becomes a
// form of the layer living inside its top-level window. It is never layered, has no show or close
// animation and no drop shadow, and its top-level form lists it, draws it into its own picture
// when layered and refreshes it when it changes.
//
// The top-level window is the window's root (GA_ROOT), never its root owner: an owned host would
// otherwise list the form in its owner's record. The form leaves that list again at its teardown.

#include <windows.h>

#include <algorithm>

#include "skin/form/background_image.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/private_messages.h"
#include "skin/render/window_property.h"

namespace {

// Removes every mask whose bits are all set in the value as read.
DWORD WithoutWholeMasks(DWORD value, std::initializer_list<DWORD> masks) {
    DWORD result = value;
    for (DWORD mask : masks) {
        if ((value & mask) == mask) result &= ~mask;
    }
    return result;
}

bool IsLayeredHost(HWND host) {
    return ReadWindowProperty(host, kLayeredFormProperty) == 1;
}

}  // namespace

void RemoveFrameStyles(HWND window) noexcept {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    const DWORD newStyle = WithoutWholeMasks(style, {WS_BORDER, WS_CAPTION});
    const DWORD newExStyle = WithoutWholeMasks(exStyle, {WS_EX_WINDOWEDGE, WS_EX_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE,
                                                         WS_EX_DLGMODALFRAME, WS_EX_PALETTEWINDOW});
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(newStyle));
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(newExStyle));
}

void MakeChildWindow(HWND window, HWND parent) noexcept {
    DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    if ((style & WS_POPUP) != 0) style &= ~static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN);
    style |= WS_CHILD;
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
    SetParent(window, parent);
}

HWND SkinForm::AttachEmbeddedWindow(HWND window, const FormEmbedOptions& options) {
    if (!IsWindow(window)) return nullptr;
    if (ReadWindowProperty(window, kNoticeHostProperty) > 0 || ReadWindowProperty(window, kFormIndexProperty) > 0 ||
        window_ != nullptr)
        return nullptr;

    if (!kept_.className.empty()) {
        UnregisterFormClass(kept_.className);
        kept_.className.clear();
    }
    RemoveFrameStyles(window);

    HWND owner = nullptr;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    if ((style & WS_POPUP) != 0) {
        if (options.host == nullptr || !IsWindow(options.host)) return nullptr;
        MakeChildWindow(window, options.host);
        owner = GetAncestor(window, GA_ROOT);
        convertedPopup_ = 1;
    } else {
        owner = GetAncestor(window, GA_ROOT);
        convertedPopup_ = 0;
        // A window that is its own top-level window has nothing to live in.
        if (owner == nullptr || owner == window) return nullptr;
        if ((style & WS_CLIPCHILDREN) != 0)
            SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style & ~static_cast<DWORD>(WS_CLIPCHILDREN)));
    }
    owner_ = owner;

    WriteWindowProperty(window, kHostWindowProperty, reinterpret_cast<std::intptr_t>(owner));
    state_.firstShowPending = 1;
    if (FormRecord* ownerRecord = formRegistry.Find(owner)) ownerRecord->embeddedForms.Append(window);

    const RECT rect = WindowRectInParent(window);
    const int x = rect.left;
    const int y = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    state_.width = w;
    state_.height = h;

    AuxValue(0);
    embedded_ = 1;
    // An object left holding the set-up flag by an earlier plain window would never paint.
    kept_.settingUp = 0;

    looks_.frameImage = options.backgroundImage;
    looks_.frameHasMarkers = 0;
    if (!looks_.frameImage.empty()) {
        looks_.frameHasMarkers = HasSliceMarkers(looks_.frameImage);
        if (looks_.frameHasMarkers) looks_.frameSkin.Load(looks_.frameImage);
    }

    looks_.backgroundLayout = options.backgroundLayout;
    looks_.backgroundColour = options.backgroundColour;
    looks_.backgroundAlpha = options.backgroundAlpha;
    looks_.layered = 0;
    movable_ = options.movable;
    resizable_ = options.resizable;
    looks_.borderColour = options.borderColour;
    const bool hasSkin = options.skin != nullptr && options.skin->IsLoaded();
    looks_.border = options.border;
    looks_.borderOnEdge = options.borderOnEdge;
    looks_.roundCorners = options.roundCorners;
    looks_.titleStrip = options.titleStrip;

    // The picture keeps the image as given; only the frame image fades into its own colour.
    SetBackgroundPicture(looks_.frameImage);

    looks_.frameInset = hasSkin ? options.skin->BorderWidth() : (looks_.border ? 2 : 0);
    if (looks_.frameInset > 0) {
        if (looks_.border) {
            WriteWindowProperty(window, kFrameInsetProperty, looks_.frameInset - 1);
            if (looks_.roundCorners) WriteWindowProperty(window, kFrameCornerProperty, 5);
        } else {
            WriteWindowProperty(window, kFrameInsetProperty, looks_.frameInset);
            WriteWindowProperty(window, kFrameCornerProperty, hasSkin ? options.skin->CornerSize() : 0);
        }
    }

    if (!looks_.frameImage.empty() && looks_.backgroundLayout <= 1 && !looks_.frameHasMarkers) {
        looks_.backgroundAlpha = 255;
        FadePlainPicture(looks_.frameImage);
    }

    SetHostWindow(window);
    SetCaptionText(GetWindowTextAny(window));
    window_ = window;
    WriteWindowProperty(window, kEmbeddedFormProperty, 1);

    ApplyWindowTitleFont();
    ReleaseBackgroundLayers();
    callbackCache_.Release();

    const int index = formRegistry.Claim();
    FormRecord& record = formRegistry.Record(index);
    WriteWindowProperty(window, kFormIndexProperty, index);
    WriteWindowProperty(window, kIsFormProperty, 1);
    WriteWindowProperty(window, kClassCursorProperty, static_cast<std::intptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    record.window = window;
    record.form = this;
    record.windowProc = MakeMessageThunk();
    record.ClearLists();
    SetId(index);

    NineSliceImage noSkin;
    ElementBounds bounds;
    bounds.formX = x;
    bounds.formY = y;
    bounds.left = x;
    bounds.top = y;
    bounds.width = w + 1;
    bounds.height = h + 1;
    bounds.skinMode = hasSkin ? 1 : 0;
    bounds.skinImage = hasSkin ? options.skin : &noSkin;
    SetBounds(bounds);

    ApplyRoundRegion();

    if (ReadWindowProperty(owner, kNoticeHostProperty) > 0) {
        SendMessageA(owner, ToMessage(FormMessage::HostEmbeddedFormCreated),
                     (static_cast<WPARAM>(y) << 16) | (static_cast<WPARAM>(x) & 0xFFFF),
                     reinterpret_cast<LPARAM>(window));
    }

    const LONG previous = SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(record.windowProc));
    kept_.storedProc = static_cast<CodeAddress>(static_cast<ULONG>(previous));
    WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(kept_.storedProc));

    CreateTitleButtons(index, options.titleButtons);
    return window;
}

void SkinForm::LeaveHostList(HWND window) {
    // The host's record is only touched while it still belongs to the host's window.
    FormRecord* hostRecord = formRegistry.Find(owner_);
    if (hostRecord == nullptr || hostRecord->free != 0 || hostRecord->window != owner_) return;
    Array1<HWND> kept;
    for (HWND listed : hostRecord->embeddedForms) {
        if (listed != window) kept.Append(listed);
    }
    hostRecord->embeddedForms = std::move(kept);
}

void SkinForm::OnEmbeddedShow(HWND window) {
    if (IsLayeredHost(owner_)) {
        if (ReadWindowProperty(owner_, kFirstShowDoneProperty) == 1) {
            CallFormProc(owner_, ToMessage(ControlMessage::Refresh), 0, 0);
            PostMessageA(owner_, WM_PAINT, 0, 5);
        }
        return;
    }
    state_.fullPaint = 1;
    PostMessageA(window, WM_PAINT, 0, state_.firstShowPending ? 0 : 5);
}

bool SkinForm::RebuildsOnSizeChange() const {
    if (!embedded_) return true;
    // An embedded form rebuilds only inside a form of this layer; a notice host draws it itself.
    return ReadWindowProperty(owner_, kNoticeHostProperty) <= 0 &&
           ReadWindowProperty(owner_, kFormIndexProperty) != 0 && IsWindowVisible(window_) != 0;
}
