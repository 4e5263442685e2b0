// Mouse input of a form: the form window receives every mouse message for its windowless
// controls and decides who gets it. Hover tracking with move, hover and leave notices; button,
// double-click and wheel messages to the control under the mouse or the one holding it; the user
// events of the form and its controls; focus taken by a press and Click on the release over the
// same control; the sizing zones of a resizable form; dragging and sizing through the system's
// own move and size loops; the Resized and Moved events.
//
// Everything here runs on the form window's thread inside its window procedure. A control id
// kept by the form (hovered, previous hovered, holding the mouse) may name a control that has
// gone since: such an id is dropped before anything is delivered to it, so no message reaches a
// control that no longer exists.

#include <windows.h>
#include <windowsx.h>

#include <cstdint>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/private_messages.h"
#include "skin/render/window_property.h"

namespace {

// How far the corner zones reach along each edge, in pixels.
constexpr int kCornerReach = 10;
// The band of a plain form drawn with a skin image.
constexpr int kSkinnedPlainBand = 5;
// The bottom band is this much wider than the others.
constexpr int kExtraBottomBand = 2;

struct ZoneAction {
    int cursor;       // system cursor resource
    WPARAM command;   // WM_SYSCOMMAND: SC_SIZE + the WMSZ edge
};

// Indexed by BorderZone 1..8.
constexpr ZoneAction kZoneActions[] = {
    {0, 0},
    {32644 /* IDC_SIZEWE */, SC_SIZE + WMSZ_LEFT},
    {32645 /* IDC_SIZENS */, SC_SIZE + WMSZ_TOP},
    {32644 /* IDC_SIZEWE */, SC_SIZE + WMSZ_RIGHT},
    {32645 /* IDC_SIZENS */, SC_SIZE + WMSZ_BOTTOM},
    {32642 /* IDC_SIZENWSE */, SC_SIZE + WMSZ_TOPLEFT},
    {32643 /* IDC_SIZENESW */, SC_SIZE + WMSZ_TOPRIGHT},
    {32642 /* IDC_SIZENWSE */, SC_SIZE + WMSZ_BOTTOMRIGHT},
    {32643 /* IDC_SIZENESW */, SC_SIZE + WMSZ_BOTTOMLEFT},
};

bool IsSizingZone(BorderZone zone) {
    return zone >= BorderZone::Left && zone <= BorderZone::BottomLeft;
}

void SetZoneCursor(BorderZone zone) {
    const ZoneAction& action = kZoneActions[static_cast<int>(zone)];
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(action.cursor)));
}

// The zone of a client point, by the first test that holds.
BorderZone ZoneAt(HWND window, LPARAM lParam, int band) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right;
    const int h = client.bottom;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const bool alongSide = kCornerReach < y && y < h - kCornerReach;
    const bool alongTopOrBottom = kCornerReach < x && x < w - kCornerReach;
    if (x <= band && alongSide) return BorderZone::Left;
    if (x >= w - band && alongSide) return BorderZone::Right;
    if (alongTopOrBottom && y <= band) return BorderZone::Top;
    if (alongTopOrBottom && y >= h - band - kExtraBottomBand) return BorderZone::Bottom;
    if (x <= kCornerReach && y <= kCornerReach) return BorderZone::TopLeft;
    if (x >= w - kCornerReach && y <= kCornerReach) return BorderZone::TopRight;
    if (x <= kCornerReach && y >= h - kCornerReach) return BorderZone::BottomLeft;
    if (x >= w - kCornerReach && y >= h - kCornerReach) return BorderZone::BottomRight;
    return BorderZone::None;
}

// True when the message's point lies in the window's client area.
bool IsInClientArea(HWND window, LPARAM lParam) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

}  // namespace

int SkinForm::MouseHolder(FormRecord& record) {
    if (record.mouseHolder > 0 && record.LiveControl(record.mouseHolder) == nullptr) record.mouseHolder = 0;
    return record.mouseHolder;
}

int SkinForm::HitTestBorder(HWND window, LPARAM lParam) {
    if (state_.hoveredId > 0) return static_cast<int>(BorderZone::OverControl);
    const int band = (!looks_.layered && GetSkinMode() != 0) ? kSkinnedPlainBand : looks_.frameInset;
    return static_cast<int>(ZoneAt(window, lParam, band));
}

void SkinForm::UpdateSizingCursor(HWND window, LPARAM lParam) {
    if (!resizable_ || state_.maximized) return;
    const int band = (!looks_.layered && GetSkinMode() != 0) ? kSkinnedPlainBand : looks_.frameInset;
    const BorderZone zone = ZoneAt(window, lParam, band);
    if (IsSizingZone(zone)) SetZoneCursor(zone);
}

void SkinForm::BeginDragOrResize(HWND window, LPARAM lParam) {
    state_.captionDrag = 0;
    FormRecord* record = formRegistry.Find(window);
    const ControlRecord* hovered = record != nullptr ? record->LiveControl(state_.hoveredId) : nullptr;
    // Dragging needs the movable flag and a window that is not maximized; over a control only a
    // control that cannot take the focus (a label) lets the window be dragged.
    const bool draggable = movable_ && !state_.maximized && (hovered == nullptr || hovered->focusable == 0);
    const auto startDrag = [&] {
        state_.captionDrag = 1;
        SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    };

    // A form that cannot be sized drags at once; so does a press on a control of any form.
    if (draggable && (hovered != nullptr || !resizable_)) {
        startDrag();
        return;
    }
    if (!resizable_ || state_.maximized) return;
    const int band = (!looks_.layered && GetSkinMode() != 0) ? kSkinnedPlainBand : looks_.frameInset;
    const BorderZone zone = ZoneAt(window, lParam, band);
    if (state_.pressedZone >= 1 && IsSizingZone(zone)) {
        SetZoneCursor(zone);
        SendMessageA(window, WM_SYSCOMMAND, kZoneActions[static_cast<int>(zone)].command, 0);
        return;
    }
    if (draggable) startDrag();
}

void SkinForm::UpdateHoveredControl(HWND window, LPARAM lParam) {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return;
    if (const int holder = MouseHolder(*record)) {
        ForwardToControl(holder, window, WM_MOUSEMOVE, 0, lParam);
        return;
    }
    if (state_.hoveredId > 0 && record->LiveControl(state_.hoveredId) == nullptr) state_.hoveredId = 0;
    if (state_.previousHoveredId > 0 && record->LiveControl(state_.previousHoveredId) == nullptr)
        state_.previousHoveredId = 0;
    if (state_.hoveredId > 0 && record->controls(state_.hoveredId)->visible == 1)
        ForwardToControl(state_.hoveredId, window, WM_MOUSEMOVE, 0, lParam);
    if (state_.previousHoveredId != state_.hoveredId) {
        if (state_.previousHoveredId > 0) ForwardToControl(state_.previousHoveredId, window, WM_MOUSELEAVE, 0, lParam);
        if (state_.hoveredId > 0) ForwardToControl(state_.hoveredId, window, WM_MOUSEHOVER, 0, lParam);
        state_.previousHoveredId = state_.hoveredId;
    }
}

void SkinForm::OnMouseWheel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return;
    int target = MouseHolder(*record);
    if (target == 0 && record->LiveControl(state_.hoveredId) != nullptr) target = state_.hoveredId;
    if (target > 0) ForwardToControl(target, window, message, wParam, lParam);
}

CodeAddress SkinForm::GetControlEventSubroutine(int controlId, std::int32_t event) {
    FormRecord* record = formRegistry.Find(window_);
    if (record == nullptr) return 0;
    const Array1<MethodThunk>& lookups = record->Entries(ControlEntry::EventLookup);
    if (controlId < 1 || controlId > lookups.Size() || lookups(controlId) == 0) return 0;
    // The lookup entry is bound to the control object, which a freed slot no longer has.
    if (record->LiveControl(controlId) == nullptr) return 0;
    return static_cast<CodeAddress>(static_cast<std::uint32_t>(CallSubroutine(lookups(controlId), {event})));
}

int SkinForm::OnLeftButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return 1;
    const std::int32_t x = GET_X_LPARAM(lParam);
    const std::int32_t y = GET_Y_LPARAM(lParam);
    const std::int32_t leftDown = static_cast<std::int32_t>(UserEvent::LeftDown);

    if (const int holder = MouseHolder(*record)) {
        if (CodeAddress subroutine = GetControlEventSubroutine(holder, leftDown)) {
            if (CallSubroutine(subroutine, {holder, x, y, HeldModifierKeys()}) == 0) return 0;
        }
        return static_cast<int>(ForwardToControl(holder, window, message, wParam, lParam));
    }

    state_.pressedZone = HitTestBorder(window, lParam);
    if (state_.hoveredId > 0 && record->LiveControl(state_.hoveredId) == nullptr) state_.hoveredId = 0;
    CodeAddress subroutine = 0;
    if (state_.hoveredId > 0) {
        // A press that activates the form starts without a focused control.
        if (GetFocus() != window) state_.focusedId = 0;
        subroutine = GetControlEventSubroutine(state_.hoveredId, leftDown);
        const bool focusable = record->controls(state_.hoveredId)->focusable != 0;
        if (focusable) {
            SetFocus(window);
            if (state_.focusedId != state_.hoveredId) {
                const int old = state_.focusedId;
                state_.focusedId = state_.hoveredId;
                const ControlRecord* oldControl = record->LiveControl(old);
                if (oldControl != nullptr && oldControl->focusable != 0)
                    ForwardToControl(old, window, WM_KILLFOCUS, wParam, lParam);
                ForwardToControl(state_.hoveredId, window, WM_SETFOCUS, 1, lParam);
            }
        }
        state_.backgroundPress = focusable ? 0 : 1;
        if (ForwardToControl(state_.hoveredId, window, message, wParam, lParam) == 0) return 0;
    } else {
        subroutine = GetEventSubroutine(leftDown);
        state_.backgroundPress = 1;
    }
    if (subroutine == 0) return 1;
    const std::int32_t source = state_.hoveredId > 0 ? state_.hoveredId : SubroutineArgument(window);
    return CallSubroutine(subroutine, {source, x, y, HeldModifierKeys()}) == 0 ? 0 : 1;
}

int SkinForm::OnLeftButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return 1;
    const std::int32_t click = static_cast<std::int32_t>(UserEvent::Click);
    const std::int32_t leftUp = static_cast<std::int32_t>(UserEvent::LeftUp);

    if (const int holder = MouseHolder(*record)) {
        ForwardToControl(holder, window, message, wParam, lParam);
        if (CodeAddress clicked = GetControlEventSubroutine(holder, click)) CallSubroutine(clicked, {holder});
        return 1;
    }

    if (state_.hoveredId > 0 && record->LiveControl(state_.hoveredId) == nullptr) state_.hoveredId = 0;
    CodeAddress subroutine = 0;
    if (state_.hoveredId > 0) {
        subroutine = GetControlEventSubroutine(state_.hoveredId, leftUp);
        if (ForwardToControl(state_.hoveredId, window, message, wParam, lParam) == 0) return 0;
        // A release over the control that took the focus on the press completes a click.
        if (state_.hoveredId == state_.focusedId && subroutine == 0) {
            ForwardToControl(state_.hoveredId, window, ToMessage(ControlMessage::ClickReleased), wParam, lParam);
            if (CodeAddress clicked = GetControlEventSubroutine(state_.focusedId, click)) {
                CallSubroutine(clicked, {state_.focusedId});
                state_.focusedId = 0;
                return 1;
            }
            state_.focusedId = 0;
        }
    } else {
        subroutine = GetEventSubroutine(leftUp);
        if (state_.focusedId == 0 && subroutine == 0) {
            // The capture brings a release off the window here too; only one over the form clicks it.
            if (CodeAddress clicked = GetEventSubroutine(click); clicked != 0 && IsInClientArea(window, lParam))
                CallSubroutine(clicked, {SubroutineArgument(window)});
            return 1;
        }
    }
    if (subroutine == 0) return 1;
    const std::int32_t source = state_.hoveredId > 0 ? state_.hoveredId : SubroutineArgument(window);
    return CallSubroutine(subroutine, {source, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), HeldModifierKeys()});
}

int SkinForm::OnButtonEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::int32_t event) {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return 1;
    if (state_.hoveredId > 0 && record->LiveControl(state_.hoveredId) == nullptr) state_.hoveredId = 0;
    CodeAddress subroutine = 0;
    if (state_.hoveredId > 0) {
        if (ForwardToControl(state_.hoveredId, window, message, wParam, lParam) == 0) return 0;
        subroutine = GetControlEventSubroutine(state_.hoveredId, event);
    } else {
        subroutine = GetEventSubroutine(event);
    }
    if (subroutine == 0) return 1;
    const std::int32_t source = state_.hoveredId > 0 ? state_.hoveredId : SubroutineArgument(window);
    return CallSubroutine(subroutine, {source, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), HeldModifierKeys()}) == 0
               ? 0
               : 1;
}

int SkinForm::OnLeftDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnButtonEvent(window, message, wParam, lParam, static_cast<std::int32_t>(UserEvent::LeftDoubleClick));
}

int SkinForm::OnRightButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnButtonEvent(window, message, wParam, lParam, static_cast<std::int32_t>(UserEvent::RightDown));
}

int SkinForm::OnRightButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnButtonEvent(window, message, wParam, lParam, static_cast<std::int32_t>(UserEvent::RightUp));
}

int SkinForm::OnRightDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnButtonEvent(window, message, wParam, lParam, static_cast<std::int32_t>(UserEvent::RightDoubleClick));
}

void SkinForm::OnSize(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    const CodeAddress resized = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::Resized));
    FormRecord* record = formRegistry.Find(window);
    if (record != nullptr && ReadWindowProperty(window, kNoticeControlsProperty) > 0) {
        for (long i = 1; i <= record->controls.Size(); ++i)
            ForwardToControl(record->controls(i)->id, window, ToMessage(ControlMessage::FormResized), wParam, lParam);
    }
    if (resized != 0)
        CallSubroutine(resized, {SubroutineArgument(window), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void SkinForm::OnMove(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    const CodeAddress moved = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::Moved));
    FormRecord* record = formRegistry.Find(window);
    if (record != nullptr && ReadWindowProperty(window, kNoticeControlsProperty) > 0) {
        for (long i = 1; i <= record->controls.Size(); ++i)
            ForwardToControl(record->controls(i)->id, window, ToMessage(ControlMessage::FormMoved), wParam, lParam);
    }
    if (moved != 0) CallSubroutine(moved, {SubroutineArgument(window), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// ---- Rows of the window procedure ----

void SkinForm::OnMouseMoveMessage(HWND window, LPARAM lParam) {
    // Hover and leave notices are asked for on every move until the hover notice arrives.
    if (!state_.mouseTracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, window, 1};
        TrackMouseEvent(&track);
    }
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr || MouseHolder(*record) == 0) {
        const int under = ControlAtPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (under != state_.hoveredId) state_.hoveredId = under;
        UpdateSizingCursor(window, lParam);
    }
    UpdateHoveredControl(window, lParam);
    if (record != nullptr && MouseHolder(*record) == 0 && state_.backgroundPress) BeginDragOrResize(window, lParam);
}

LRESULT SkinForm::OnLeftButtonDownMessage(HWND window, WPARAM wParam, LPARAM lParam) {
    state_.hoveredId = ControlAtPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (OnLeftButtonDown(window, WM_LBUTTONDOWN, wParam, lParam) == 0) return 0;
    // The release comes back to the form even off the window, so the form always hears the end of
    // a press; the capture goes on release, cancel mode or when another window takes it. A handler
    // that ran a modal loop may have seen the release already: the capture is taken only while
    // the thread still sees the button down, or nothing would ever let it go.
    if (!state_.pressCapture && window_ == window && IsWindow(window) && GetKeyState(VK_LBUTTON) < 0) {
        SetCapture(window);
        state_.pressCapture = GetCapture() == window ? 1 : 0;
    }
    return DefaultPath(window, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT SkinForm::OnLeftButtonUpMessage(HWND window, WPARAM wParam, LPARAM lParam) {
    if (kept_.storedProc != 0 &&
        kept_.storedProc != static_cast<CodeAddress>(ReadWindowProperty(window, kFormProcProperty)))
        WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(kept_.storedProc));
    state_.backgroundPress = 0;
    // Let go of the capture before any subroutine runs: a Click may open a modal window.
    if (state_.pressCapture) {
        state_.pressCapture = 0;
        if (GetCapture() == window) ReleaseCapture();
    }
    if (OnLeftButtonUp(window, WM_LBUTTONUP, wParam, lParam) == 0) return 0;
    return DefaultPath(window, WM_LBUTTONUP, wParam, lParam);
}

void SkinForm::OnCaptureLost(HWND window, HWND newCapture) {
    if (newCapture == window) return;
    // The press is over for this form: no drag may start from it any more.
    state_.pressCapture = 0;
    state_.backgroundPress = 0;
}
