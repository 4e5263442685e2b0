// Making a window that someone else created into a form of the layer.

#include <windows.h>

#include <memory>

#include "skin/form/background_image.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/form/text_measure.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/window_property.h"

HWND SkinForm::AttachWindow(HWND window, const FormAttachOptions& options) {
    // A handle that names no window would leave a record claimed for nothing.
    if (!IsWindow(window)) return nullptr;
    if (ReadWindowProperty(window, kNoticeHostProperty) > 0 || ReadWindowProperty(window, kFormIndexProperty) > 0 ||
        window_ != nullptr)
        return nullptr;

    // An attached form has no class of its own; the empty class name also sends the messages the
    // form leaves to the window's own procedure.
    if (!className_.empty()) {
        UnregisterFormClass(className_);
        className_.clear();
    }
    embedded_ = 0;

    RECT rect{};
    if (GetParent(window) != nullptr) {
        rect = WindowRectInParent(window);
    } else {
        GetWindowRect(window, &rect);
    }
    const int x = rect.left;
    const int y = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;

    firstShowPending_ = 1;
    width_ = w;
    height_ = h;
    showTitle_ = options.showTitle;
    AuxValue(0);

    frameImage_ = options.backgroundImage;
    frameHasMarkers_ = 0;
    if (!frameImage_.empty()) {
        frameHasMarkers_ = HasSliceMarkers(frameImage_);
        if (frameHasMarkers_) frameSkin_.Load(frameImage_);
        backgroundLayout_ = options.backgroundLayout;
    } else {
        backgroundLayout_ = 0;
    }

    backgroundColour_ = options.backgroundColour;
    backgroundAlpha_ = options.backgroundAlpha;
    movable_ = options.movable;
    resizable_ = options.resizable;
    borderColour_ = options.borderColour;
    layered_ = options.layered != 0 ? 1 : 0;
    owner_ = options.owner;
    closeAnimation_ = options.closeAnimation;
    showAnimation_ = options.showAnimation;
    border_ = options.border;
    borderOnEdge_ = options.borderOnEdge;
    iconImage_ = options.iconImage;
    titleStrip_ = options.titleStrip;

    // A plain top-level window paints nothing until its first WM_SIZE. Any other form paints at
    // once, also when this object was left holding the flag by an earlier plain window.
    settingUp_ = (!layered_ && GetParent(window) == nullptr) ? 1 : 0;

    if (!frameImage_.empty() && backgroundLayout_ <= 1 && !frameHasMarkers_ && !layered_) {
        backgroundAlpha_ = 255;
        FadePlainPicture(frameImage_, backgroundLayout_ == 0 ? 1 : 0);
    }
    SetBackgroundPicture(frameImage_);

    dock_ = options.owner != nullptr ? options.dock : 0;

    const bool hasSkin = options.skin != nullptr && options.skin->IsLoaded();
    roundCorners_ = options.roundCorners;

    if (hasSkin) {
        frameInset_ = options.skin->BorderWidth();
    } else if (border_) {
        frameInset_ = borderOnEdge_ ? 2 : (layered_ ? 3 : 2);
    } else {
        frameInset_ = 0;
    }
    if (frameInset_ > 0) {
        if (border_) {
            WriteWindowProperty(window, kFrameInsetProperty, frameInset_ - 1);
            if (roundCorners_) WriteWindowProperty(window, kFrameCornerProperty, 5);
        } else {
            WriteWindowProperty(window, kFrameInsetProperty, frameInset_);
            WriteWindowProperty(window, kFrameCornerProperty, hasSkin ? options.skin->CornerSize() : 0);
        }
    }

    if (!layered_ && hasSkin) CreateDropShadowWindow(window, *options.skin);
    if (layered_) {
        SetLayeredStyle(window, options.clickThrough != 0 ? 1 : 0);
        WriteWindowProperty(window, kLayeredFormProperty, 1);
    }

    SetHostWindow(window);
    window_ = window;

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

    RECT ownerRect{};
    if (owner_ != nullptr && options.dock != 0) {
        GetWindowRect(owner_, &ownerRect);
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1) {
            if (FormRecord* ownerRecord = formRegistry.Find(owner_)) DockToOwnerForm(*ownerRecord, window, x, y);
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
            SendMessageA(owner_, kHostFormCreatedMessage, (static_cast<WPARAM>(y) << 16) | (static_cast<WPARAM>(x) & 0xFFFF),
                         reinterpret_cast<LPARAM>(window));
        } else {
            dock_ = 0;
        }
    }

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

    // The region follows the window and its skin, so it is cut once both are in place.
    ApplyRoundRegion();

    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>((style | WS_SYSMENU) & ~static_cast<DWORD>(WS_CLIPCHILDREN)));

    SetCaptionText(GetWindowTextAny(window));

    ApplyWindowTitleFont();

    ReleaseBackgroundLayers();
    callbackCache_.Release();

    fullPaint_ = 1;
    MeasureTitle();

    if (layered_ && border_ && roundCorners_) WriteWindowProperty(window, kFrameCornerProperty, 8);

    const LONG previous = SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(record.windowProc));
    storedProc_ = static_cast<CodeAddress>(static_cast<ULONG>(previous));
    WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(storedProc_));

    CreateTitleButtons(index, options.titleButtons);

    if (layered_) Redraw();

    if (owner_ != nullptr && options.dock != 0) {
        MoveWindow(window, ownerRect.left + x, ownerRect.top + y, w + 1, h + 1, FALSE);
    }
    return window;
}
