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

// Takes over a window created elsewhere as this form and returns it, or returns null when the
// handle is dead, the window already belongs to a form or notice host, or this object already
// holds a window. The looks, frame properties, registry record, bounds, region, style and caption
// are all in place before the window procedure is swapped for the form's thunk.
HWND SkinForm::AttachWindow(HWND window, const FormAttachOptions& options) {
    // A handle that names no window would leave a record claimed for nothing.
    if (!IsWindow(window)) return nullptr;
    // A positive index or notice-host property marks a window another form or host already has; a
    // set window_ means this object is already in use.
    if (ReadWindowProperty(window, kNoticeHostProperty) > 0 || ReadWindowProperty(window, kFormIndexProperty) > 0 ||
        window_ != nullptr)
        return nullptr;

    // An attached form has no class of its own; the empty class name also sends the messages the
    // form leaves to the window's own procedure.
    if (!kept_.className.empty()) {
        UnregisterFormClass(kept_.className);
        kept_.className.clear();
    }
    // An attached form is not embedded, so the embedded-only paths elsewhere (repaint on next
    // paint, no cross-fade) stay off.
    embedded_ = 0;

    RECT rect{};
    // A child window's position is taken relative to its parent, a top-level one's in screen
    // coordinates; x and y feed the bounds, the dock notice and the final move.
    if (GetParent(window) != nullptr) {
        rect = WindowRectInParent(window);
    } else {
        GetWindowRect(window, &rect);
    }
    const int x = rect.left;
    const int y = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;

    state_.firstShowPending = 1;
    state_.width = w;
    state_.height = h;
    looks_.showTitle = options.showTitle;
    AuxValue(0);

    looks_.frameImage = options.backgroundImage;
    looks_.frameHasMarkers = 0;
    // One decode serves the marker scan and the picture.
    DecodedBackground decoded;
    // The layout is kept only with an image; without one it is forced to 0. Markers decide whether
    // the image is also loaded as the frame skin.
    if (!looks_.frameImage.empty()) {
        decoded = DecodeBackgroundImage(looks_.frameImage);
        looks_.frameHasMarkers = decoded.hasMarkers;
        if (looks_.frameHasMarkers) looks_.frameSkin.Load(looks_.frameImage);
        looks_.backgroundLayout = options.backgroundLayout;
    } else {
        looks_.backgroundLayout = 0;
    }

    looks_.backgroundColour = options.backgroundColour;
    looks_.backgroundAlpha = options.backgroundAlpha;
    movable_ = options.movable;
    resizable_ = options.resizable;
    looks_.borderColour = options.borderColour;
    looks_.layered = options.layered != 0 ? 1 : 0;
    owner_ = options.owner;
    looks_.closeAnimation = options.closeAnimation;
    looks_.showAnimation = options.showAnimation;
    looks_.border = options.border;
    looks_.borderOnEdge = options.borderOnEdge;
    looks_.iconImage = options.iconImage;
    looks_.titleStrip = options.titleStrip;

    // A plain top-level window paints nothing until its first WM_SIZE. Any other form paints at
    // once, also when this object was left holding the flag by an earlier plain window.
    kept_.settingUp = (!looks_.layered && GetParent(window) == nullptr) ? 1 : 0;

    // A plain picture (no markers) with layout 0 or 1 on a non-layered form is faded into the
    // colour and shown opaque. The decoded surface is dropped so SetBackgroundPicture builds its
    // own from the bytes.
    if (!looks_.frameImage.empty() && looks_.backgroundLayout <= 1 && !looks_.frameHasMarkers && !looks_.layered) {
        looks_.backgroundAlpha = 255;
        FadePlainPicture(looks_.frameImage, looks_.backgroundLayout == 0 ? 1 : 0);
        decoded.picture.reset();   // the faded picture is another image
    }
    SetBackgroundPicture(looks_.frameImage, std::move(decoded.picture));

    // Docking needs an owner; without one it is cleared whatever the options say.
    dock_ = options.owner != nullptr ? options.dock : 0;

    const bool hasSkin = options.skin != nullptr && options.skin->IsLoaded();
    looks_.roundCorners = options.roundCorners;

    // Inset: a loaded skin gives its border width; a border alone gives 2, or 3 on a layered form
    // whose border is not on the edge; otherwise 0.
    if (hasSkin) {
        looks_.frameInset = options.skin->BorderWidth();
    } else if (looks_.border) {
        looks_.frameInset = looks_.borderOnEdge ? 2 : (looks_.layered ? 3 : 2);
    } else {
        looks_.frameInset = 0;
    }
    // With a border the property holds one less than the inset (3 becomes 2) and a corner of 5
    // when rounded; a skin writes its full inset and corner size.
    if (looks_.frameInset > 0) {
        if (looks_.border) {
            WriteWindowProperty(window, kFrameInsetProperty, looks_.frameInset - 1);
            if (looks_.roundCorners) WriteWindowProperty(window, kFrameCornerProperty, 5);
        } else {
            WriteWindowProperty(window, kFrameInsetProperty, looks_.frameInset);
            WriteWindowProperty(window, kFrameCornerProperty, hasSkin ? options.skin->CornerSize() : 0);
        }
    }

    // Only a non-layered skinned form gets a drop-shadow window; a layered one instead gets the
    // layered style and the property that embedded forms read to find a layered host.
    if (!looks_.layered && hasSkin) CreateDropShadowWindow(window, *options.skin);
    if (looks_.layered) {
        SetLayeredStyle(window, options.clickThrough != 0 ? 1 : 0);
        WriteWindowProperty(window, kLayeredFormProperty, 1);
    }

    SetHostWindow(window);
    window_ = window;

    // The index and form properties let formRegistry.Find reach the record from the window handle.
    const int index = formRegistry.Claim();
    FormRecord& record = formRegistry.Record(index);
    WriteWindowProperty(window, kFormIndexProperty, index);
    WriteWindowProperty(window, kIsFormProperty, 1);
    WriteWindowProperty(window, kClassCursorProperty, static_cast<std::intptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    record.window = window;
    record.form = this;
    // The thunk is made here but only installed on the window further down.
    record.windowProc = MakeMessageThunk();
    record.ClearLists();
    SetId(index);

    RECT ownerRect{};
    // A form owner places the window through its record; a notice host gets y in the high word and
    // x in the low 16 bits of wParam, e.g. x 10, y 20 gives 0x0014000A; any other owner loses the
    // dock.
    if (owner_ != nullptr && options.dock != 0) {
        GetWindowRect(owner_, &ownerRect);
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1) {
            if (FormRecord* ownerRecord = formRegistry.Find(owner_)) DockToOwnerForm(*ownerRecord, window, x, y);
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0) {
            SendMessageA(owner_, ToMessage(FormMessage::HostFormCreated), (static_cast<WPARAM>(y) << 16) | (static_cast<WPARAM>(x) & 0xFFFF),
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
    // One pixel larger each way than the window rectangle, matching the size given to MoveWindow
    // below.
    bounds.width = w + 1;
    bounds.height = h + 1;
    bounds.skinMode = hasSkin ? 1 : 0;
    bounds.skinImage = hasSkin ? options.skin : &noSkin;
    SetBounds(bounds);

    // The region follows the window and its skin, so it is cut once both are in place.
    ApplyRoundRegion();

    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // WS_SYSMENU is added and WS_CLIPCHILDREN removed.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>((style | WS_SYSMENU) & ~static_cast<DWORD>(WS_CLIPCHILDREN)));

    SetCaptionText(GetWindowTextAny(window));

    ApplyWindowTitleFont();

    ReleaseBackgroundLayers();
    callbackCache_.Release();

    state_.fullPaint = 1;
    MeasureTitle();

    // Overrides the corner of 5 written above with 8 for a layered, bordered, round form.
    if (looks_.layered && looks_.border && looks_.roundCorners) WriteWindowProperty(window, kFrameCornerProperty, 8);

    // The previous procedure is kept both in the object and on the window.
    const LONG previous = SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(record.windowProc));
    kept_.storedProc = static_cast<CodeAddress>(static_cast<ULONG>(previous));
    WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(kept_.storedProc));

    CreateTitleButtons(index, options.titleButtons);

    // A layered form is drawn now; a plain top-level one waits for WM_SIZE as set above.
    if (looks_.layered) Redraw();

    if (owner_ != nullptr && options.dock != 0) {
        // Offsets from the owner's top-left read earlier: owner at (100, 50) with x 10, y 20 puts
        // the window at (110, 70); FALSE skips the repaint.
        MoveWindow(window, ownerRect.left + x, ownerRect.top + y, w + 1, h + 1, FALSE);
    }
    return window;
}
