#include "skin/form/skin_form.h"

#include <string>

#include "platform/values.h"
#include "skin/form/background_image.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/text_measure.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/window_class.h"
#include "skin/render/window_property.h"

void UnregisterFormClass(const Text& className) noexcept {
    UnregisterClassA(className.c_str(), GetModuleHandleA(nullptr));
}

int ListThreadWindows(std::vector<HWND>& list) {
    const DWORD thread = GetCurrentThreadId();
    int count = 0;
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
    DeleteDCIfSet(pictureSurface_);
    DeleteDCIfSet(previousBackground_);
}

void SkinForm::Init() {
    callbackCache_.Release();
    backgroundLayers_.clear();
    titleFace_ = kFallbackTitleFace;
    titleColour_ = 0xFFFFFF;
    titleSize_ = 14;
    titleStyle_ = 0;
    titleShadow_ = 1;
}

HWND SkinForm::Create(const FormCreateOptions& options) {
    if (window_ != nullptr) return nullptr;
    if (!className_.empty()) UnregisterFormClass(className_);

    HWND owner = IsWindow(options.owner) ? options.owner : nullptr;
    owner_ = owner;
    embedded_ = 0;

    const int width = options.width;
    const int height = options.height;
    int x = 0, y = 0;
    if (owner == nullptr) {
        x = TruncToInt((WorkAreaWidth() - width) / 2.0);
        y = TruncToInt((WorkAreaHeight() - height) / 2.0);
    } else {
        RECT rect{};
        GetWindowRect(owner, &rect);
        x = TruncToInt(rect.left + (rect.right - rect.left - width) / 2.0);
        y = TruncToInt(rect.top + (rect.bottom - rect.top - height) / 2.0);
    }
    if (options.x) x = *options.x;
    if (options.y) y = *options.y;

    frameImage_ = options.frameImage;
    backgroundLayout_ = frameImage_.empty() ? 0 : options.backgroundLayout;
    backgroundColour_ = options.backgroundColour;
    backgroundAlpha_ = options.backgroundAlpha;
    movable_ = options.movable;
    resizable_ = options.resizable;
    layered_ = options.layered != 0 ? 1 : 0;
    modal_ = options.modal != 0 ? 1 : 0;
    createdSubroutine_ = options.createdSubroutine;
    border_ = options.border;
    borderColour_ = options.borderColour;
    roundCorners_ = options.roundCorners;
    showAnimation_ = options.showAnimation;
    closeAnimation_ = options.closeAnimation;
    showTitle_ = options.showTitle;
    iconImage_ = options.iconImage;
    titleStrip_ = options.titleStrip;
    borderOnEdge_ = options.borderOnEdge;
    width_ = width;
    height_ = height;
    firstShowPending_ = 1;
    windowsReenabled_ = 0;
    settingUp_ = layered_ ? 0 : 1;

    frameHasMarkers_ = frameImage_.empty() ? 0 : HasSliceMarkers(frameImage_);
    if (frameHasMarkers_) {
        frameSkin_.Load(frameImage_);
    } else if (!frameImage_.empty() && backgroundLayout_ <= 1 && !layered_) {
        backgroundAlpha_ = 255;
        FadePlainPicture(frameImage_);
    }
    SetBackgroundPicture(frameImage_);
    if (owner != nullptr) dock_ = options.dock;

    const bool skinLoaded = options.skin != nullptr && options.skin->IsLoaded();
    frameInset_ = skinLoaded ? options.skin->BorderWidth() : (border_ ? 2 : 0);

    DWORD exStyle = 0;
    if (layered_) exStyle |= WS_EX_LAYERED;
    if (options.clickThrough) exStyle |= WS_EX_TRANSPARENT;
    exStyle |= options.taskbarButton != 0 ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (options.topmost) exStyle |= WS_EX_TOPMOST;

    const int index = formRegistry.Claim();
    FormRecord& record = formRegistry.Record(index);
    record.windowProc = MakeMessageThunk();

    className_ = "hbfcWindow_" + std::to_string(index);
    UnregisterFormClass(className_);
    RegisterWindowClass(className_, ThunkAs<WNDPROC>(record.windowProc));
    storedProc_ = record.windowProc;

    SetId(index);
    record.ClearLists();

    ElementBounds bounds;
    bounds.left = x;
    bounds.top = y;
    bounds.width = width;
    bounds.height = height;
    bounds.skinMode = skinLoaded ? 1 : 0;
    NineSliceImage noSkin;
    bounds.skinImage = skinLoaded ? options.skin : &noSkin;
    SetBounds(bounds);
    SetCaptionText(options.title);

    DWORD style = options.visible != 0 ? kFormStyleVisible : kFormStyleHidden;
    if (modal_) {
        std::vector<HWND> threadWindows;
        ListThreadWindows(threadWindows);
        for (HWND w : threadWindows) {
            if (IsWindowDisabledStyle(w)) continue;
            disabledWindows_.push_back(w);
            EnableWindow(w, FALSE);
        }
        style = kFormStyleModal;
    }

    HWND window = CreateWindowExA(exStyle, className_.c_str(), options.title.c_str(), style, x, y, width, height,
                                  owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        // Nothing will ever tear this form down: give back what it took.
        ReenableDisabledWindows();
        if (formRegistry.Record(index).free == 0) {
            formRegistry.Release(index);
            SetId(0);
        }
        storedProc_ = 0;
        UnregisterFormClass(className_);
        className_.clear();
        return nullptr;
    }

    CreateTitleButtons(index, options.titleButtons);
    formRegistry.Record(index).modal = 0;
    if (modal_) {
        formRegistry.Record(index).modal = 1;
        RunModal();
    }
    return window;
}

void SkinForm::FadePlainPicture(Bytes& picture, int mode) {
    // A plain picture on a plain form continues into its own colour beyond its edges; the
    // picture stays as it is when the faded one cannot be made.
    backgroundColour_ = static_cast<std::int32_t>(SampleImageColour(picture));
    Bytes faded = ComposeGradientImage(picture, std::nullopt, static_cast<std::uint32_t>(backgroundColour_), mode);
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
    SetHostWindow(window);
    window_ = window;
    NineSliceImage skin;
    GetSkinImage(skin);

    WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(storedProc_));
    WriteWindowProperty(window, kFormIndexProperty, n);
    WriteWindowProperty(window, kIsFormProperty, 1);
    WriteWindowProperty(window, kClassCursorProperty, static_cast<std::intptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    if (layered_) WriteWindowProperty(window, kLayeredFormProperty, 1);

    FormRecord& record = formRegistry.Record(n);
    record.window = window;
    record.form = this;

    if (frameInset_ > 0) {
        WriteWindowProperty(window, kFrameInsetProperty, border_ ? TruncToInt(frameInset_ - 1.0) : frameInset_);
        if (border_) {
            if (roundCorners_) WriteWindowProperty(window, kFrameCornerProperty, 5);
        } else {
            WriteWindowProperty(window, kFrameCornerProperty, skin.CornerSize());
        }
    }
    if (layered_ && border_ && roundCorners_) WriteWindowProperty(window, kFrameCornerProperty, 8);

    ApplyRoundRegion();
    if (!layered_ && skin.IsLoaded()) CreateDropShadowWindow(window, skin);

    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = Width();
    const int h = Height();

    if (owner_ != nullptr && dock_) {
        RECT ownerRect{};
        GetWindowRect(owner_, &ownerRect);
        const int x = rect.left;
        const int y = rect.top;
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1 && formRegistry.IndexOfWindow(owner_) > 0) {
            DockToOwnerForm(formRegistry.Record(formRegistry.IndexOfWindow(owner_)), window, x, y);
            MoveWindow(window, ownerRect.left + x, ownerRect.top + y, w, h, FALSE);
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
            SendMessageA(owner_, kHostFormCreatedMessage, static_cast<WPARAM>((y << 16) | (x & 0xFFFF)),
                         reinterpret_cast<LPARAM>(window));
        } else {
            dock_ = 0;
        }
        rect = ownerRect;
    }

    ElementBounds bounds;
    bounds.formX = static_cast<int>(rect.left);
    bounds.formY = static_cast<int>(rect.top);
    SetBounds(bounds);

    ApplyWindowTitleFont();

    ReleaseBackgroundLayers();
    callbackCache_.Release();

    MeasureTitle();
    fullPaint_ = 1;
    if (!layered_) settingUp_ = 0;
    Redraw();
}

void SkinForm::RunModal() {
    MSG message{};
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            if (message.message == WM_NULL) PostMessageA(message.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (window_ == nullptr) return;
        WaitMessage();
    }
}

void SkinForm::OnShowWindow(HWND window, WPARAM shown, LPARAM) {
    FormRecord* record = formRegistry.Find(window);
    if (shown == 0) {
        if (record != nullptr) {
            for (long i = 1; i <= record->controls.Size(); ++i) {
                const ControlRecord& control = *record->controls(i);
                if (control.containerId != 0) continue;
                ForwardToControl(control.id, window, WM_SHOWWINDOW, 0, control.hiddenByOwnProperty ? 0 : 0x10000);
            }
        }
        for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child != nullptr;
             child = FindWindowExA(window, child, nullptr, nullptr)) {
            if (ReadWindowProperty(child, kEmbeddedFormProperty) == 1) ShowWindow(child, SW_HIDE);
        }
        // Delete through the property and zero both, so no later redraw deletes it again.
        backgroundSurface_ = ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty);
        DeleteDCIfSet(backgroundSurface_);
        backgroundSurface_ = nullptr;
        WriteWindowProperty(window, kBackgroundLayerProperty, 0);
        return;
    }
    if (record != nullptr) {
        for (long i = 1; i <= record->controls.Size(); ++i) {
            const ControlRecord& control = *record->controls(i);
            if (control.containerId != 0 || control.hiddenByOwnProperty) continue;
            ForwardToControl(control.id, window, WM_SHOWWINDOW, 1, 0);
        }
    }
    if (embedded_) {
        for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child != nullptr;
             child = FindWindowExA(window, child, nullptr, nullptr)) {
            if (ReadWindowProperty(child, kEmbeddedFormProperty) == 1 &&
                ReadWindowProperty(child, kEmbeddedHiddenProperty) == 0)
                ShowWindow(child, SW_SHOWNA);
        }
    }
    if (embedded_ && firstShowPending_) {
        firstShowPending_ = 0;
        WriteWindowProperty(window, kFirstShowDoneProperty, 1);
        Redraw(0, 1);
    } else {
        Redraw(0, 0);
    }
    fullPaint_ = 1;
    if (ReadWindowProperty(window, kLayeredFormProperty) == 1) PostMessageA(window, WM_PAINT, 0, 0);
}

void SkinForm::ReenableDisabledWindows() noexcept {
    if (windowsReenabled_) return;
    windowsReenabled_ = 1;
    for (HWND w : disabledWindows_) EnableWindow(w, TRUE);
    disabledWindows_.clear();
}


int SkinForm::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    if (closeQuery_ != 0 && CallSubroutine(closeQuery_, {SubroutineArgument(window)}) != 1)
        return 0;
    FollowDropShadow(window, false);
    // Close animations are not part of the form yet: the form closes at once.
    return 1;
}

void SkinForm::OnNcDestroy() {
    HWND w = window_;

    KillTimer(w, fadeTimer_);
    DeleteDCIfSet(previousBackground_);
    DeleteDCIfSet(pictureSurface_);
    pictureSurface_ = nullptr;
    pictureWidth_ = 0;
    pictureHeight_ = 0;
    KillTimer(nullptr, fadeTimer_);
    fadeTimer_ = 0;

    if (owner_ != nullptr) {
        const int ownerIndex = formRegistry.IndexOfWindow(owner_);
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1 && ownerIndex > 0) {
            FormRecord& ownerRecord = formRegistry.Record(ownerIndex);
            for (long i = 1; i <= ownerRecord.dockedWindows.Size(); ++i) {
                if (ownerRecord.dockedWindows(i)->window == w) {
                    ownerRecord.dockedWindows(i)->free = 1;
                    break;
                }
            }
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
            SendMessageA(owner_, kHostFormDestroyedMessage, 0, reinterpret_cast<LPARAM>(w));
        }
    }

    DeleteDCIfSet(ReadWindowHandleProperty<HDC>(w, kBackgroundLayerProperty));
    DeleteDCIfSet(ReadWindowHandleProperty<HDC>(w, kComposedSurfaceProperty));
    DeleteDCIfSet(titleSnapshot_);

    SetWindowLongA(w, GWL_WNDPROC, static_cast<LONG>(ReadWindowProperty(w, kFormProcProperty)));

    const int index = formRegistry.IndexOfWindow(w);
    if (index > 0) formRegistry.Release(index);

    ResetFields();
}

void SkinForm::ResetFields() {
    // Every field back to 0 but those a later Create or attach still needs: the class name (so
    // it can be unregistered), the title toolbar, the stored window procedure, the windows a
    // modal form disabled, the set-up flag and the maximize item.
    owner_ = nullptr;
    window_ = nullptr;
    maximizedBeforeMinimize_ = maximized_ = minimized_ = 0;
    frameImage_.clear();
    backgroundLayout_ = 0;
    frameHasMarkers_ = 0;
    frameSkin_.Clear();
    backgroundColour_ = 0;
    backgroundAlpha_ = 0;
    backgroundSurface_ = nullptr;
    composedSurface_ = nullptr;
    previousHoveredId_ = hoveredId_ = focusedId_ = 0;
    mouseTracking_ = 0;
    resizable_ = 0;
    borderColour_ = 0;
    movable_ = 0;
    frameInset_ = 0;
    dock_ = 0;
    dockIndex_ = 0;
    SetTitleFont(kFallbackTitleFace, 0xFFFFFF, 14, 0, 1, 0);
    fullPaint_ = embedded_ = convertedPopup_ = modal_ = 0;
    createdSubroutine_ = closeQuery_ = sizeChanging_ = positionChanging_ = skinButton_ = menuButton_ = 0;
    showAnimation_ = closeAnimation_ = 0;
    layered_ = border_ = roundCorners_ = borderOnEdge_ = 0;
    sizeLimits_ = minWidth_ = minHeight_ = maxWidth_ = maxHeight_ = 0;
    width_ = height_ = 0;
    growing_ = 0;
    fadeAlpha_ = 0;
    previousBackground_ = nullptr;
    captionDrag_ = 0;
    firstShowPending_ = 0;
    showTitle_ = 0;
    titleSnapshot_ = nullptr;
    SetRectEmpty(&captionRect_);
    iconImage_.clear();
    classCursor_ = nullptr;
    restoreRepaint_ = 0;
    windowsReenabled_ = 0;
    backgroundPress_ = 0;
    spare_ = 0;
    titleStrip_ = 0;
    pictureSurface_ = nullptr;
    pictureWidth_ = pictureHeight_ = 0;
    pressedZone_ = 0;
    ReleaseBackgroundLayers();
    callbackCache_.Release();
    Reset();
}
