// A control's place and picture: position and size kept in the element and in the control's
// record, visibility, disabled state and caption, the repaint entries, and the present that
// rebuilds only the control's rectangle of the form's kept picture and puts it on screen.

#include "skin/controls/skin_control.h"

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "skin/controls/control_rect_buffers.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/geometry.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

// 1 on a form window while one of its controls presents.
constexpr const char* kControlPresentingProperty = "Fc_Gxzy";

// Sets and reads a control's bounds, visibility, disabled state and caption on its window thread,
// and puts its picture on screen. Setters forward messages to the control through its host form;
// ApplyBounds and Resize also update the element and the control record, and then have either the
// container present or the form refresh and repaint. PresentNow rebuilds only the control's area
// of the form's kept picture and copies it out by one of three routes, guarded against re-entry by
// a per-form window property. presentObserver hears each present that gets that far.
ControlPresentObserver presentObserver = nullptr;

// The composition of a form for the screen: a running background cross-fade lies beneath.
ComposeRequest ScreenRequest(HWND window) {
    ComposeRequest request;
    if (ReadWindowProperty(window, kCrossFadeRunningProperty) == 1) {
        request.underlay = ReadWindowHandleProperty<HDC>(window, kPreviousBackgroundProperty);
        request.alpha = static_cast<int>(ReadWindowProperty(window, kFadeAlphaProperty));
    }
    return request;
}

bool IsLayeredForm(HWND window) {
    return ReadWindowProperty(window, kLayeredFormProperty) == 1;
}

// Moving contained controls recurses down the container chain; it never goes deeper than the
// form has slots, whatever the child lists say.
thread_local int boundsDepth = 0;
// Keeps boundsDepth raised for the lifetime of one ApplyBounds call, exceptions included.
struct DepthGuard {
    DepthGuard() { ++boundsDepth; }
    ~DepthGuard() { --boundsDepth; }
};

}  // namespace

// Returns the callback it replaces so a caller can restore it; nullptr turns the notice off.
ControlPresentObserver SetControlPresentObserver(ControlPresentObserver observer) noexcept {
    const ControlPresentObserver previous = presentObserver;
    presentObserver = observer;
    return previous;
}

// The setter keeps top and width: rect {10,20,110,60} with Left(30) sends {30,20,130,60} in
// WM_MOVE. It returns the requested value, not a re-read one, and 0 for an unregistered control.
int SkinControl::Left(std::optional<int> value) {
    return OnWindowThread(0, [&] {
        if (GetId() < 1) return 0;
        const RECT r = GetRect();
        if (!value) return static_cast<int>(r.left);
        const RECT moved{*value, r.top, *value + (r.right - r.left), r.bottom};
        ForwardToControl(GetId(), GetHostWindow(), WM_MOVE, ToInt(MoveMode::MoveRedraw), PutRect(leftRectBuffer, moved));
        return *value;
    });
}

int SkinControl::Top(std::optional<int> value) {
    return OnWindowThread(0, [&] {
        if (GetId() < 1) return 0;
        const RECT r = GetRect();
        if (!value) return static_cast<int>(r.top);
        const RECT moved{r.left, *value, r.right, *value + (r.bottom - r.top)};
        ForwardToControl(GetId(), GetHostWindow(), WM_MOVE, ToInt(MoveMode::MoveRedraw), PutRect(topRectBuffer, moved));
        return *value;
    });
}

// An unchanged width returns with no message; otherwise only the width goes to Resize, and 0 comes
// back when there is no record.
int SkinControl::Width(std::optional<int> value) {
    return OnWindowThread(0, [&] {
        if (GetId() < 1) return 0;
        const RECT r = GetRect();
        const int width = r.right - r.left;
        if (!value || *value == width) return width;
        ElementBounds bounds;
        bounds.width = *value;
        return Resize(bounds, *value, r.bottom - r.top) ? *value : 0;
    });
}

int SkinControl::Height(std::optional<int> value) {
    return OnWindowThread(0, [&] {
        if (GetId() < 1) return 0;
        const RECT r = GetRect();
        const int height = r.bottom - r.top;
        if (!value || *value == height) return height;
        ElementBounds bounds;
        bounds.height = *value;
        return Resize(bounds, r.right - r.left, *value) ? *value : 0;
    });
}

// The record's right and bottom edges move from its current left and top; the control hears
// WM_SIZE with wParam 1, and the container, or else the whole form, refreshes the picture.
bool SkinControl::Resize(const ElementBounds& bounds, int width, int height) {
    ControlRecord* slot = Slot();
    if (slot == nullptr) return false;
    SkinElement::SetBounds(bounds);
    if (bounds.width) slot->rect.right = slot->rect.left + *bounds.width;
    if (bounds.height) slot->rect.bottom = slot->rect.top + *bounds.height;
    HWND host = GetHostWindow();
    ForwardToControl(GetId(), host, WM_SIZE, 1, MAKELPARAM(width, height));
    if (GetContainerId() < 1) {
        CallFormProc(host, ToMessage(ControlMessage::Refresh), 0, 0);
        SendMessageA(host, WM_PAINT, 0, 5);
    } else {
        ForwardToControl(GetContainerId(), host, ToMessage(ControlMessage::Present), 0, 0);
    }
    return true;
}

// The getter reads the element's flag; a set changes both the element and, when present, the
// record before redrawing.
int SkinControl::Disabled(std::optional<int> value) {
    return OnWindowThread(0, [&] {
        if (GetId() < 1) return 0;
        if (value) {
            SetDisabledFlag(*value);
            if (ControlRecord* slot = Slot()) slot->disabled = *value;
            // Asking the form for its focus makes it give up a focus this control held, now and
            // before the repaint: the control hears WM_KILLFOCUS at once.
            if (*value != 0) CallFormProc(GetHostWindow(), ToMessage(ControlMessage::GetFocusedId), 0, 0);
            Redraw(ToInt(RedrawMode::Full));
        }
        return GetDisabledFlag();
    });
}

// Hiding sends WM_SHOWWINDOW 0 and returns 0. Showing walks up the container chain for at most as
// many steps as the form has slots, so a cycle cannot loop forever; an out-of-range id ends the
// walk.
int SkinControl::Visible(std::optional<int> value, std::optional<int> repaint) {
    return OnWindowThread(0, [&] {
        if (GetId() < 1) return 0;
        if (!value) return GetVisibleFlag();
        HWND host = GetHostWindow();
        const int paint = repaint.value_or(1) != 0 ? 1 : 0;
        if (*value == 0) {
            ForwardToControl(GetId(), host, WM_SHOWWINDOW, 0, paint);
            return 0;
        }
        int show = 1;
        LPARAM lParam = paint;
        FormRecord* form = Form();
        ControlRecord* own = Slot();
        if (form != nullptr && own != nullptr) {
            std::int32_t container = GetContainerId();
            for (long steps = form->controls.Size(); container >= 1 && container <= form->controls.Size() && steps > 0;
                 --steps) {
                const ControlRecord& c = *form->controls(container);
                if (c.visible != 0) {
                    container = c.containerId;
                    continue;
                }
                // Hidden by a container: it shows together with the container.
                own->hiddenByOwnProperty = 0;
                // Bit 16 tells the control it waits on a hidden container: with repaint on, lParam
                // is 0x10001, wParam 0, and the caller gets 0.
                lParam = paint | (1 << 16);
                show = 0;
                break;
            }
        }
        ForwardToControl(GetId(), host, WM_SHOWWINDOW, static_cast<WPARAM>(show), lParam);
        return show;
    });
}

// A repainting set on a registered control ends its fades before a full redraw; the current
// caption is returned in every case.
Text SkinControl::Caption(std::optional<Text> caption, std::optional<int> repaint) {
    return OnWindowThread(Text{}, [&] {
        if (caption) {
            SetCaptionText(*caption);
            if (repaint.value_or(1) != 0 && GetId() >= 1) {
                ForwardToControl(GetId(), GetHostWindow(), ToMessage(ControlMessage::StopAnimations), 0, 0);
                Redraw(ToInt(RedrawMode::Full));
            }
        }
        return GetCaption();
    });
}

// Missing values come from the current rect, and present forces redraw. The id is checked again
// because ApplyBounds sends messages to the control; the final WM_MOVE carries the
// container-relative rect.
void SkinControl::Move(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                       std::optional<int> height, int present, int redraw) {
    OnWindowThread([&] {
        if (GetId() < 1) return;
        const RECT r = GetRect();
        const int l = left.value_or(r.left);
        const int t = top.value_or(r.top);
        const int w = width.value_or(r.right - r.left);
        const int h = height.value_or(r.bottom - r.top);
        if (present != 0) redraw = 1;
        ApplyBounds(l, t, w, h, present, redraw);
        if (GetId() < 1) return;
        ForwardToControl(GetId(), GetHostWindow(), WM_MOVE, ToInt(MoveMode::ContainerNotice),
                         PutRect(moveRectBuffer, RECT{l, t, l + w, t + h}));
    });
}

void SkinControl::SetBounds(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                            std::optional<int> height, std::optional<int> present, std::optional<int> redraw) {
    OnWindowThread([&] { ApplyBounds(left, top, width, height, present, redraw); });
}

// nullopt for a control with no container; otherwise the container's reply to GetRect.
std::optional<RECT> SkinControl::ContainerFormRect() {
    if (GetContainerId() < 1) return std::nullopt;
    return ReadRectReply(ForwardToControl(GetContainerId(), GetHostWindow(), ToMessage(ControlMessage::GetRect), 0, 0));
}

void SkinControl::ApplyBounds(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                              std::optional<int> height, std::optional<int> present, std::optional<int> redraw) {
    if (GetId() < 1) return;
    FormRecord* form = Form();
    ControlRecord* slot = Slot();
    if (form == nullptr || slot == nullptr) return;
    // present defaults to 1 and forces a redraw; redraw alone defaults to 1.
    const bool doPresent = present.value_or(1) != 0;
    const bool doRedraw = redraw.value_or(1) != 0 || doPresent;
    const RECT old = GetRect();
    const int l = left.value_or(old.left);
    const int t = top.value_or(old.top);
    const int w = width.value_or(old.right - old.left);
    const int h = height.value_or(old.bottom - old.top);
    int x = l;
    int y = t;
    // l and t are container-relative; the container's position makes them form coordinates. For a
    // container at (100,50), l=10, t=5, w=40 and h=20 give {110,55,150,75}.
    if (std::optional<RECT> container = ContainerFormRect()) {
        x += container->left;
        y += container->top;
    }
    slot->rect = RECT{x, y, x + w, y + h};
    ElementBounds bounds;
    bounds.formX = x;
    bounds.formY = y;
    bounds.left = l;
    bounds.top = t;
    bounds.width = w;
    bounds.height = h;
    SkinElement::SetBounds(bounds);
    HWND host = GetHostWindow();
    // WM_SIZE, with wParam 0, goes out only when the size changed.
    if (w != old.right - old.left || h != old.bottom - old.top) ForwardToControl(GetId(), host, WM_SIZE, 0, MAKELPARAM(w, h));

    // Contained controls follow without repainting.
    const DepthGuard depth;
    // Past the form's slot count the children stay put, which ends a cyclic chain.
    if (boundsDepth <= form->controls.Size()) {
        std::vector<std::int32_t> children;
        CopyChildIds(children);
        for (std::int32_t child : children) {
            std::optional<RECT> rect =
                ReadRectReply(ForwardToControl(child, host, ToMessage(ControlMessage::GetWindowRect), 0, 0));
            if (!rect) continue;
            RECT copy = *rect;
            ForwardToControl(child, host, WM_MOVE, ToInt(MoveMode::MoveOnly), reinterpret_cast<LPARAM>(&copy));
        }
    }

    // A hidden control keeps its new bounds, but nothing is redrawn or presented.
    if (GetVisibleFlag() == 0) return;
    if (doRedraw) Redraw(ToInt(RedrawMode::Normal));
    if (!doPresent) return;
    if (GetContainerId() >= 1) {
        ForwardToControl(GetContainerId(), host, ToMessage(ControlMessage::Present), 0, 0);
    } else {
        CallFormProc(host, ToMessage(ControlMessage::Refresh), 0, 0);
        SendMessageA(host, WM_PAINT, 0, 5);
    }
}

// Refresh redraws in Full mode and Redraw in Normal mode, both through OnRedraw on the window
// thread.
void SkinControl::Refresh() {
    Redraw(ToInt(RedrawMode::Full));
}

void SkinControl::Redraw() {
    Redraw(ToInt(RedrawMode::Normal));
}

void SkinControl::Redraw(std::int32_t mode, std::int32_t second, std::int32_t third) {
    OnWindowThread([&] { OnRedraw(static_cast<RedrawMode>(mode), second, third); });
}

void SkinControl::SetSkinImage(const NineSliceImage& image, int full) {
    OnWindowThread([&] {
        ClearSkinImage();
        ElementBounds bounds;
        bounds.skinImage = &image;
        // skinMode is 1 only for a loaded image.
        bounds.skinMode = image.IsLoaded() ? 1 : 0;
        SkinElement::SetBounds(bounds);
        Redraw(ToInt(full != 0 ? RedrawMode::Full : RedrawMode::Normal));
    });
}

// Each call puts a new surface in the record in place of the previous one. A visible control gets
// it to paint on; a hidden one may present first, then loses the surface and gets nullptr.
HDC SkinControl::BeginPaint(int presentIfHidden) {
    return OnWindowThread(static_cast<HDC>(nullptr), [&]() -> HDC {
        ControlRecord* slot = Slot();
        if (slot == nullptr) return nullptr;
        slot->surface = Surface(CreateSurfaceDC());
        if (GetVisibleFlag() != 0) return slot->surface.get();
        if (presentIfHidden != 0) PresentNow();
        slot->surface.reset();
        return nullptr;
    });
}

void SkinControl::Present() {
    OnWindowThread([&] { PresentNow(); });
}

void SkinControl::PresentNow() {
    HWND form = GetHostWindow();
    if (form == nullptr || Slot() == nullptr) return;
    // A present reached while one runs on this form (an event raised during composition) ends here.
    if (ReadWindowProperty(form, kControlPresentingProperty) == 1) return;
    // The flag is cleared on every way out, but the observer runs while it is still set, so any
    // present the observer causes is dropped.
    WriteWindowProperty(form, kControlPresentingProperty, 1);
    // Before its first present the form shows every control itself.
    if (ReadWindowProperty(form, kFirstShowDoneProperty) == 0) {
        WriteWindowProperty(form, kControlPresentingProperty, 0);
        return;
    }
    HWND host = ReadWindowHandleProperty<HWND>(form, kHostWindowProperty);
    // A layered form presents its kept area for this control. A plain form embedded in a layered
    // host shifts the control's rect by its offset in the host, so a form at (20,30) moves
    // {10,10,50,30} to {30,40,70,60}, and the host presents that area. Any other form copies
    // straight to its window.
    if (IsLayeredForm(form)) {
        ComposeRequest request = ScreenRequest(form);
        request.controlId = GetId();
        PresentKeptArea(form, request);
    } else if (ReadWindowProperty(form, kEmbeddedFormProperty) == 1 && host != nullptr && IsLayeredForm(host)) {
        // A plain form inside a layered host: the host's picture holds it.
        const RECT offset = WindowRectRelativeTo(form, host);
        RECT update = Slot()->rect;
        OffsetRect(&update, offset.left, offset.top);
        ComposeRequest request = ScreenRequest(host);
        request.update = update;
        PresentKeptArea(host, request);
    } else {
        PresentToPlainForm(form, GetId());
    }
    if (presentObserver != nullptr) presentObserver(form, GetId());
    WriteWindowProperty(form, kControlPresentingProperty, 0);
}

// Unknown windows and ids outside 1 to the slot count do nothing. The copy reads the kept picture
// at the same coordinates it writes, since both are form coordinates.
void PresentToPlainForm(HWND window, int controlId) {
    FormRecord* form = formRegistry.Find(window);
    if (form == nullptr || controlId < 1 || controlId > form->controls.Size()) return;
    const RECT r = form->controls(controlId)->rect;
    ComposeRequest request = ScreenRequest(window);
    request.controlId = controlId;
    // Rebuilt in the kept picture itself, which then holds the whole picture to copy from.
    HDC kept = ComposeKeptArea(window, request).surface;
    if (kept == nullptr) return;
    const WindowDc dc = WindowDc::Get(window);
    if (!dc) return;
    // For rect {10,10,50,30} the copy covers 41 by 21 pixels, of which the clip lets 40 by 20
    // through.
    IntersectClipRect(dc.get(), r.left, r.top, r.right, r.bottom);
    GetClippedWindowDC(window, dc.get());
    // One pixel more each way; the clip keeps the copy inside the rectangle.
    BitBlt(dc.get(), r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, kept, r.left, r.top, SRCCOPY);
}

// Subtracts the control's form position: form X 120 and x 150 give 30.
int SkinControl::FormToClientX(int x) {
    return OnWindowThread(0, [&] { return x - GetFormX(); });
}

int SkinControl::FormToClientY(int y) {
    return OnWindowThread(0, [&] { return y - GetFormY(); });
}

// The excluded rects are form coordinates, so dc must use them too; freed, hidden and out-of-range
// children are skipped.
void SkinControl::ExcludeChildrenFromClip(HDC dc) {
    OnWindowThread([&] {
        FormRecord* form = Form();
        if (form == nullptr) return;
        std::vector<std::int32_t> children;
        CopyChildIds(children);
        for (std::int32_t child : children) {
            if (child < 1 || child > form->controls.Size()) continue;
            const ControlRecord& c = *form->controls(child);
            if (c.free != 0 || c.visible == 0) continue;
            ExcludeClipRect(dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        }
    });
}

// Same rules as ExcludeChildrenFromClip, combining each child rect into the GDI+ clip with exclude
// mode.
void SkinControl::ExcludeChildrenFromGraphicsClip(GdipGraphics& graphics) {
    OnWindowThread([&] {
        FormRecord* form = Form();
        if (form == nullptr) return;
        std::vector<std::int32_t> children;
        CopyChildIds(children);
        for (std::int32_t child : children) {
            if (child < 1 || child > form->controls.Size()) continue;
            const ControlRecord& c = *form->controls(child);
            if (c.free != 0 || c.visible == 0) continue;
            graphics.SetClipRect(static_cast<float>(c.rect.left), static_cast<float>(c.rect.top),
                                 static_cast<float>(c.rect.right - c.rect.left),
                                 static_cast<float>(c.rect.bottom - c.rect.top), gdip_mode::kCombineExclude);
        }
    });
}

// Stretches the control's area, read at its form position and own size, into a w by h bitmap: 100
// by 40 with width 200 doubles horizontally. Empty bytes come back when there is no form or record
// or a bitmap step fails; the encoder defaults to BMP.
Bytes SkinControl::SnapshotBmp(std::optional<Text> encoder, std::optional<int> width, std::optional<int> height) {
    return OnWindowThread(Bytes{}, [&]() -> Bytes {
        HWND form = GetHostWindow();
        if (form == nullptr || Slot() == nullptr) return {};
        const RECT own = GetRect();
        const int controlWidth = own.right - own.left;
        const int controlHeight = own.bottom - own.top;
        const int w = width.value_or(controlWidth);
        const int h = height.value_or(controlHeight);
        ComposeRequest request;
        request.controlId = GetId();
        const Surface composed(ComposeWindowSurface(form, request));
        HDC target = CreateBitmapDC(w, h);
        if (target == nullptr) return {};
        // Halftone keeps a scaled picture faithful.
        SetStretchBltMode(target, HALFTONE);
        // HALFTONE needs the brush origin set after it so the pattern lines up.
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, 0, 0, w, h, composed.get(), GetFormX(), GetFormY(), controlWidth, controlHeight, SRCCOPY);
        const Bitmap bitmap(CopyDCToBitmap(target, w, h));   // deletes the target surface
        if (!bitmap) return {};
        GdipBitmap image;
        Bytes bytes;
        if (image.CreateFromHbitmap(bitmap.get(), nullptr)) bytes = image.SaveToBytes(encoder.value_or(kImageFormatBmp));
        // Dispose runs whether or not the save worked.
        image.Dispose();
        return bytes;
    });
}
