/*
 * Runs a form's window from start to end. Create registers a window class of the form's own, bound
 * to the form's registry entry point, claims a registry record and makes the window. OnCreate
 * (WM_CREATE) marks the window with properties, fills the record, docks the form and draws it for
 * the first time. OnShowWindow, OnClose and OnNcDestroy handle the later life, and OnNcDestroy
 * gives every resource back so Create can run again. A modal form disables the thread's other
 * enabled windows and keeps a list of them; ReenableDisabledWindows enables them again once.
 */
#include "skin/form/skin_form.h"

#include <string>

#include "platform/values.h"
#include "skin/animation/animation_run.h"
#include "skin/animation/close_animation.h"
#include "skin/form/background_image.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/text_measure.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/window_class.h"
#include "skin/render/window_property.h"

void UnregisterFormClass(const Text& className) noexcept {
    UnregisterClassA(className.c_str(), GetModuleHandleA(nullptr));
}

// Appends to the list without clearing it, so the answer counts only this call's windows and can
// differ from the list's size.
int ListThreadWindows(std::vector<HWND>& list) {
    const DWORD thread = GetCurrentThreadId();
    int count = 0;
    // With no parent, FindWindowExA walks the top-level windows; each one is kept only when the
    // calling thread owns it.
    for (HWND window = FindWindowExA(nullptr, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExA(nullptr, window, nullptr, nullptr)) {
        if (GetWindowThreadProcessId(window, nullptr) == thread) {
            list.push_back(window);
            ++count;
        }
    }
    return count;
}

int IsWindowDisabledStyle(HWND window) noexcept {
    return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_DISABLED) != 0 ? 1 : 0;
}

SkinForm::~SkinForm() {
    // A form object dies with its window gone in a working program; should one die with a window
    // still up, the window must not call into a freed object.
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

HDC SkinForm::BackgroundSurface() const noexcept {
    return ReadWindowHandleProperty<HDC>(window_, kBackgroundLayerProperty);
}

void SkinForm::Init() {
    // Every other field stays 0: creating or attaching a window gives the title its font.
    callbackCache_.Release();
    backgroundLayers_.clear();
}

HWND SkinForm::Create(const FormCreateOptions& options) {
    if (window_ != nullptr) return nullptr;
    // kept_ survives ResetFields, so the class of an earlier window is still registered under its
    // old name until this point.
    if (!kept_.className.empty()) UnregisterFormClass(kept_.className);

    // An owner that is not a window counts as none, both for centring and for docking (see 328).
    HWND owner = IsWindow(options.owner) ? options.owner : nullptr;
    owner_ = owner;
    embedded_ = 0;

    const int width = options.width;
    const int height = options.height;
    int x = 0, y = 0;
    // Centred on the work area: a work-area width of 1920 and a width of 420 give x = (1920 - 420)
    // / 2 = 750. Centred on the owner: an owner spanning left 100 to right 700 gives x = 100 +
    // (600 - 420) / 2 = 190.
    if (owner == nullptr) {
        x = TruncToInt((WorkAreaWidth() - width) / 2.0);
        y = TruncToInt((WorkAreaHeight() - height) / 2.0);
    } else {
        RECT rect{};
        GetWindowRect(owner, &rect);
        x = TruncToInt(rect.left + (rect.right - rect.left - width) / 2.0);
        y = TruncToInt(rect.top + (rect.bottom - rect.top - height) / 2.0);
    }
    // An explicit x or y replaces the centred value, which is still computed.
    if (options.x) x = *options.x;
    if (options.y) y = *options.y;

    looks_.frameImage = options.frameImage;
    // A layout without a frame image is meaningless, so it is forced to 0.
    looks_.backgroundLayout = looks_.frameImage.empty() ? 0 : options.backgroundLayout;
    looks_.backgroundColour = options.backgroundColour;
    looks_.backgroundAlpha = options.backgroundAlpha;
    movable_ = options.movable;
    resizable_ = options.resizable;
    looks_.layered = options.layered != 0 ? 1 : 0;
    modal_ = options.modal != 0 ? 1 : 0;
    createdSubroutine_ = options.createdSubroutine;
    looks_.border = options.border;
    looks_.borderColour = options.borderColour;
    looks_.roundCorners = options.roundCorners;
    looks_.showAnimation = options.showAnimation;
    looks_.closeAnimation = options.closeAnimation;
    looks_.showTitle = options.showTitle;
    looks_.iconImage = options.iconImage;
    looks_.titleStrip = options.titleStrip;
    looks_.borderOnEdge = options.borderOnEdge;
    state_.width = width;
    state_.height = height;
    state_.firstShowPending = 1;
    AuxValue(0);
    state_.windowsReenabled = 0;
    // A plain form is in set-up from here until OnCreate clears the flag, just before its first
    // Redraw; a layered form never is.
    kept_.settingUp = looks_.layered ? 0 : 1;

    // One decode serves the marker scan and the picture.
    DecodedBackground decoded = DecodeBackgroundImage(looks_.frameImage);
    looks_.frameHasMarkers = decoded.hasMarkers;
    if (looks_.frameHasMarkers) {
        looks_.frameSkin.Load(looks_.frameImage);
    } else if (!looks_.frameImage.empty() && looks_.backgroundLayout <= 1 && !looks_.layered) {
        looks_.backgroundAlpha = 255;
        FadePlainPicture(looks_.frameImage);
        decoded.picture.reset();   // the faded picture is another image
    }
    SetBackgroundPicture(looks_.frameImage, std::move(decoded.picture));
    if (owner != nullptr) dock_ = options.dock;

    const bool skinLoaded = options.skin != nullptr && options.skin->IsLoaded();
    // The frame inset is the skin's border width; without a loaded skin it is 2 with a border and
    // 0 without one.
    looks_.frameInset = skinLoaded ? options.skin->BorderWidth() : (looks_.border ? 2 : 0);

    DWORD exStyle = 0;
    if (looks_.layered) exStyle |= WS_EX_LAYERED;
    if (options.clickThrough) exStyle |= WS_EX_TRANSPARENT;
    // taskbarButton decides between a taskbar button (APPWINDOW) and a tool window.
    exStyle |= options.taskbarButton != 0 ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (options.topmost) exStyle |= WS_EX_TOPMOST;

    // The class name is built from the registry index, so each form's class carries its own entry
    // point as its window procedure.
    const int index = formRegistry.Claim();
    FormRecord& record = formRegistry.Record(index);
    record.windowProc = MakeMessageThunk();

    kept_.className = "hbfcWindow_" + std::to_string(index);
    // The name is freed first so that it is registered with this form's entry point.
    UnregisterFormClass(kept_.className);
    RegisterWindowClass(kept_.className, ThunkAs<WNDPROC>(record.windowProc));
    // OnCreate copies this into the form-proc property, and OnNcDestroy writes it back as the
    // window procedure.
    kept_.storedProc = record.windowProc;

    // The id must be set before CreateWindowExA, because OnCreate finds the record through GetId.
    SetId(index);
    record.ClearLists();

    ElementBounds bounds;
    bounds.left = x;
    bounds.top = y;
    bounds.width = width;
    bounds.height = height;
    // formX and formY are left out here; OnCreate sets them from the window rectangle.
    bounds.skinMode = skinLoaded ? 1 : 0;
    NineSliceImage noSkin;
    // A null pointer would keep the element's old image, so an empty image is passed to clear it.
    bounds.skinImage = skinLoaded ? options.skin : &noSkin;
    SetBounds(bounds);
    SetCaptionText(options.title);

    DWORD style = options.visible != 0 ? kFormStyleVisible : kFormStyleHidden;
    if (modal_) {
        std::vector<HWND> threadWindows;
        ListThreadWindows(threadWindows);
        for (HWND w : threadWindows) {
            // Windows that are already disabled are skipped, so closing the modal form does not
            // enable windows it never disabled.
            if (IsWindowDisabledStyle(w)) continue;
            kept_.disabledWindows.push_back(w);
            EnableWindow(w, FALSE);
        }
        // The modal style replaces the visible or hidden one, so a modal form always shows.
        style = kFormStyleModal;
    }

    HWND window = CreateWindowExA(exStyle, kept_.className.c_str(), options.title.c_str(), style, x, y, width, height,
                                  owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        // Nothing will ever tear this form down: give back what it took.
        ReenableDisabledWindows();
        // The record is released only while it is still claimed, and the id goes back to 0.
        if (formRegistry.Record(index).free == 0) {
            formRegistry.Release(index);
            SetId(0);
        }
        kept_.storedProc = 0;
        UnregisterFormClass(kept_.className);
        kept_.className.clear();
        return nullptr;
    }

    CreateTitleButtons(index, options.titleButtons);
    formRegistry.Record(index).modal = 0;
    // RunModal returns only once the window is gone, so a modal form answers a handle whose window
    // no longer exists.
    if (modal_) {
        formRegistry.Record(index).modal = 1;
        RunModal();
    }
    return window;
}

void SkinForm::FadePlainPicture(Bytes& picture, int mode) {
    // A plain picture on a plain form continues into its own colour beyond its edges; the
    // picture stays as it is when the faded one cannot be made.
    looks_.backgroundColour = static_cast<std::int32_t>(SampleImageColour(picture));
    Bytes faded = ComposeGradientImage(picture, std::nullopt, static_cast<std::uint32_t>(looks_.backgroundColour), mode);
    // When fading fails the picture is kept, but the background colour has already become the
    // sampled one.
    if (!faded.empty()) picture = std::move(faded);
}

void SkinForm::DockToOwnerForm(FormRecord& ownerRecord, HWND window, int x, int y) {
    // A record left by a docked window that is gone is taken again before the list grows.
    long r = FirstFreeDockedRecord(owner_);
    if (r == 0) {
        ownerRecord.dockedWindows.Append(std::make_unique<DockedWindowRecord>());
        r = ownerRecord.dockedWindows.Size();
    }
    *ownerRecord.dockedWindows(r) = DockedWindowRecord{window, 0, x, y};
    dockIndex_ = static_cast<int>(r);
}

void SkinForm::ApplyWindowTitleFont() {
    if (FontExists(kPreferredTitleFace)) {
        SetTitleFont(kPreferredTitleFace, 0xFFFFFF, 13, 0, 1, 0x808080);
    } else {
        SetTitleFont(kFallbackTitleFace, 0xFFFFFF, 13, 1, 1, 0x808080);
    }
}

void SkinForm::OnCreate(HWND window) {
    const int n = GetId();
    // Both window fields are set first, so the property operations and Redraw below see the
    // window.
    SetHostWindow(window);
    window_ = window;
    NineSliceImage skin;
    GetSkinImage(skin);

    WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(kept_.storedProc));
    WriteWindowProperty(window, kFormIndexProperty, n);
    WriteWindowProperty(window, kIsFormProperty, 1);
    WriteWindowProperty(window, kClassCursorProperty, static_cast<std::intptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    if (looks_.layered) WriteWindowProperty(window, kLayeredFormProperty, 1);

    // Lookups by window, such as formRegistry.Find, depend on the record holding the window and
    // the form.
    FormRecord& record = formRegistry.Record(n);
    record.window = window;
    record.form = this;

    if (looks_.frameInset > 0) {
        // With a border the property is one less than the inset (2 becomes 1). The corner is 5 for
        // a rounded border, or the skin's own corner size.
        WriteWindowProperty(window, kFrameInsetProperty, looks_.border ? TruncToInt(looks_.frameInset - 1.0) : looks_.frameInset);
        if (looks_.border) {
            if (looks_.roundCorners) WriteWindowProperty(window, kFrameCornerProperty, 5);
        } else {
            WriteWindowProperty(window, kFrameCornerProperty, skin.CornerSize());
        }
    }
    // Written even when the inset is 0, and it replaces any corner value written above.
    if (looks_.layered && looks_.border && looks_.roundCorners) WriteWindowProperty(window, kFrameCornerProperty, 8);

    ApplyRoundRegion();
    if (!looks_.layered && skin.IsLoaded()) CreateDropShadowWindow(window, skin);

    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = Width();
    const int h = Height();

    // The window's created position becomes its offset from the owner. Created at (30, 40) with
    // the owner at (500, 300), the window moves to (530, 340).
    if (owner_ != nullptr && dock_) {
        RECT ownerRect{};
        GetWindowRect(owner_, &ownerRect);
        const int x = rect.left;
        const int y = rect.top;
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1 && formRegistry.IndexOfWindow(owner_) > 0) {
            DockToOwnerForm(formRegistry.Record(formRegistry.IndexOfWindow(owner_)), window, x, y);
            MoveWindow(window, ownerRect.left + x, ownerRect.top + y, w, h, FALSE);
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
            // x goes in the low word and y in the high word: x = 30, y = 40 give 0x0028001E.
            SendMessageA(owner_, ToMessage(FormMessage::HostFormCreated), static_cast<WPARAM>((y << 16) | (x & 0xFFFF)),
                         reinterpret_cast<LPARAM>(window));
        } else {
            // An owner that is neither a form nor a notice host cannot hold a docked window, so
            // docking is dropped.
            dock_ = 0;
        }
        // A docked form's formX and formY become the owner's top-left corner.
        rect = ownerRect;
    }

    ElementBounds bounds;
    bounds.formX = static_cast<int>(rect.left);
    bounds.formY = static_cast<int>(rect.top);
    SetBounds(bounds);

    ApplyWindowTitleFont();

    // Layers and cached entry points from an earlier window are dropped before the first draw.
    ReleaseBackgroundLayers();
    callbackCache_.Release();

    MeasureTitle();
    state_.fullPaint = 1;
    if (!looks_.layered) kept_.settingUp = 0;
    Redraw();
}

void SkinForm::RunModal() {
    MSG message{};
    for (;;) {
        // Messages for every window of the thread are taken and dispatched here; WM_QUIT ends the
        // loop and is not posted again.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            // A WM_NULL becomes a close posted to the window it was addressed to, which is how
            // Close ends a modal form.
            if (message.message == WM_NULL) PostMessageA(message.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // The window is checked only when the queue is empty, so queued messages are still
        // dispatched after it goes.
        if (window_ == nullptr) return;
        WaitMessage();
    }
}

void SkinForm::OnShowWindow(HWND window, WPARAM shown, LPARAM) {
    FormRecord* record = formRegistry.Find(window);
    if (shown == 0) {
        if (record != nullptr) {
            // Controls are numbered from 1. Only top-level controls (container 0) are told;
            // contained controls are left to their containers.
            for (long i = 1; i <= record->controls.Size(); ++i) {
                const ControlRecord& control = *record->controls(i);
                if (control.containerId != 0) continue;
                // A control hidden by its own property gets lParam 0; every other control gets
                // 0x10000.
                ForwardToControl(control.id, window, WM_SHOWWINDOW, 0, control.hiddenByOwnProperty ? 0 : 0x10000);
            }
        }
        for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child != nullptr;
             child = FindWindowExA(window, child, nullptr, nullptr)) {
            if (ReadWindowProperty(child, kEmbeddedFormProperty) == 1) ShowWindow(child, SW_HIDE);
        }
        // The property reads 0 afterwards, so no later redraw deletes it again.
        TakeSurfaceProperty(window, kBackgroundLayerProperty);
        return;
    }
    if (record != nullptr) {
        for (long i = 1; i <= record->controls.Size(); ++i) {
            const ControlRecord& control = *record->controls(i);
            if (control.containerId != 0 || control.hiddenByOwnProperty) continue;
            ForwardToControl(control.id, window, WM_SHOWWINDOW, 1, 0);
        }
    }
    // Hidden embedded children are shown again, without activation, only when this form is
    // embedded itself.
    if (embedded_) {
        for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child != nullptr;
             child = FindWindowExA(window, child, nullptr, nullptr)) {
            if (ReadWindowProperty(child, kEmbeddedFormProperty) == 1 &&
                ReadWindowProperty(child, kEmbeddedHiddenProperty) == 0)
                ShowWindow(child, SW_SHOWNA);
        }
    }
    // The first show of an embedded form redraws with the second argument 1 and sets the
    // first-show property; every other show passes 0.
    if (embedded_ && state_.firstShowPending) {
        state_.firstShowPending = 0;
        WriteWindowProperty(window, kFirstShowDoneProperty, 1);
        Redraw(0, 1);
    } else {
        Redraw(0, 0);
    }
    state_.fullPaint = 1;
    // A layered form gets a posted WM_PAINT so its picture is put on screen again.
    if (ReadWindowProperty(window, kLayeredFormProperty) == 1) PostMessageA(window, WM_PAINT, 0, 0);
}

void SkinForm::ReenableDisabledWindows() noexcept {
    // The once-only flag makes repeated calls harmless; Create sets it back to 0 for each new
    // window.
    if (state_.windowsReenabled) return;
    state_.windowsReenabled = 1;
    for (HWND w : kept_.disabledWindows) EnableWindow(w, TRUE);
    kept_.disabledWindows.clear();
}


int SkinForm::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    // A close whose animation is playing destroys the window itself when it ends.
    if (AnimationRun::IsPlaying(window, AnimationKind::Close)) return 0;
    // A close query that answers anything other than 1 refuses the close.
    if (closeQuery_ != 0 && CallSubroutine(closeQuery_, {SubroutineArgument(window)}) != 1)
        return 0;
    FollowDropShadow(window, false);
    PlayCloseStyle(window, looks_.closeAnimation, looks_.layered, [](HWND w) { return ComposeWindowSurface(w); });
    // Destroyed while the frames played: there is nothing left to close.
    return IsWindow(window) ? 1 : 0;
}

void SkinForm::OnNcDestroy() {
    HWND w = window_;

    // The timer is killed both as a window timer and as a thread timer, so it stops either way it
    // was set.
    KillTimer(w, fade_.timer);
    fade_.previous.reset();
    looks_.pictureSurface.reset();
    looks_.pictureWidth = 0;
    looks_.pictureHeight = 0;
    KillTimer(nullptr, fade_.timer);
    fade_.timer = 0;

    if (owner_ != nullptr) {
        const int ownerIndex = formRegistry.IndexOfWindow(owner_);
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1 && ownerIndex > 0) {
            FormRecord& ownerRecord = formRegistry.Record(ownerIndex);
            // The owner form's docked record is only marked free, so a later DockToOwnerForm can
            // take it again.
            for (long i = 1; i <= ownerRecord.dockedWindows.Size(); ++i) {
                if (ownerRecord.dockedWindows(i)->window == w) {
                    ownerRecord.dockedWindows(i)->free = 1;
                    break;
                }
            }
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
            SendMessageA(owner_, ToMessage(FormMessage::HostFormDestroyed), 0, reinterpret_cast<LPARAM>(w));
        }
    }

    TakeSurfaceProperty(w, kBackgroundLayerProperty);
    TakeSurfaceProperty(w, kComposedSurfaceProperty);
    looks_.titleSnapshot.reset();

    // The procedure kept in the form-proc property goes back to the window; for a window made by
    // Create this is the entry point itself.
    SetWindowLongA(w, GWL_WNDPROC, static_cast<LONG>(ReadWindowProperty(w, kFormProcProperty)));
    if (embedded_) LeaveHostList(w);

    // The index is found by window before ResetFields clears the fields.
    const int index = formRegistry.IndexOfWindow(w);
    if (index > 0) formRegistry.Release(index);

    ResetFields();
}

void SkinForm::ResetFields() {
    // Every field back to 0 but what a later Create or attach still needs (kept_) and the title
    // toolbar. The cross-fade's timer is killed before this.
    owner_ = nullptr;
    window_ = nullptr;
    SetTitleFont(kFallbackTitleFace, 0xFFFFFF, 14, 0, 1, 0);
    fade_ = CrossFade{};
    state_ = WindowState{};
    looks_ = Looks{};
    resizable_ = movable_ = 0;
    dock_ = dockIndex_ = 0;
    embedded_ = convertedPopup_ = modal_ = 0;
    createdSubroutine_ = closeQuery_ = sizeChanging_ = positionChanging_ = skinButton_ = menuButton_ = 0;
    sizeLimits_ = minWidth_ = minHeight_ = maxWidth_ = maxHeight_ = 0;
    classCursor_ = nullptr;
    maximizeItem_ = 0;
    ReleaseBackgroundLayers();
    callbackCache_.Release();
    // The element's reset runs last and clears the id and the skin image.
    Reset();
}
