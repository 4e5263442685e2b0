// A control's messages: the handler's order (filter, class, default), the shared default handling,
// the control's side of keyboard focus, hover and focus queries, and its own cursor.

#include "skin/controls/skin_control.h"

#include "skin/controls/control_rect_buffers.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/window_property.h"

namespace {

// A control of this old type code repaints on focus loss like a check box.
constexpr int kOldCheckBoxType = 3;

// Ctrl 1 | Shift 2 | Alt 4, as pressed now.
std::int32_t KeyModifiers() {
    // GetKeyState reports a held key with its high bit set, so a negative value means down. For
    // example, Ctrl and Alt held together give 1 | 4 = 5.
    return (GetKeyState(VK_CONTROL) < 0 ? 1 : 0) | (GetKeyState(VK_SHIFT) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// The cursor is set on the window class, so it changes for every window of the host's class. This
// is why a hover change is undone from kClassCursorProperty or by ReleaseCursor.
void SetClassCursor(HWND window, HCURSOR cursor) {
    SetClassLongA(window, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<ULONG_PTR>(cursor)));
}

// ReleaseCursor compares this value with cursor_ to tell whether this control's cursor is still
// the one the class shows.
HCURSOR ClassCursorOf(HWND window) {
    return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(window, GCL_HCURSOR)));
}

// Maps a CursorKind to a system cursor id for LoadCursorA. Any kind not listed here falls back to
// the arrow.
LPCSTR StandardCursor(int kind) {
    switch (static_cast<CursorKind>(kind)) {
    case CursorKind::Cross: return IDC_CROSS;
    case CursorKind::Help: return IDC_HELP;
    case CursorKind::IBeam: return IDC_IBEAM;
    case CursorKind::No: return IDC_NO;
    case CursorKind::SizeAll: return IDC_SIZEALL;
    case CursorKind::SizeNeSw: return IDC_SIZENESW;
    case CursorKind::SizeNs: return IDC_SIZENS;
    case CursorKind::SizeNwSe: return IDC_SIZENWSE;
    case CursorKind::SizeWe: return IDC_SIZEWE;
    case CursorKind::UpArrow: return IDC_UPARROW;
    case CursorKind::Wait: return IDC_WAIT;
    case CursorKind::Hand: return IDC_HAND;
    default: return IDC_ARROW;
    }
}

}  // namespace

// Hands every message to DefWindowProcA unchanged. WM_SETFOCUS writes this address into
// kFormProcProperty, so that whatever reads the property gets only default handling while the swap
// lasts.
LRESULT CALLBACK FocusedKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The filter runs first, and a result of exactly 1 consumes the message with 0 returned. Next, the
// class's OnMessage may answer. Only when it returns no value does CallDefaultMessage run. The
// window handle and 32-bit narrowed wParam and lParam go to the filter.
LRESULT SkinControl::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MethodThunk filter = GetMessageFilter()) {
        if (CallSubroutine(filter, {SubroutineArgument(window), static_cast<std::int32_t>(message),
                                    static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam)}) == 1)
            return 0;
    }
    // Any value from the override ends handling here, even 0.
    if (std::optional<LRESULT> answer = OnMessage(window, message, wParam, lParam)) return *answer;
    return CallDefaultMessage(window, message, wParam, lParam);
}

LRESULT SkinControl::CallDefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A class's own default handling runs where the base's does: on the window's thread.
    return OnWindowThread(LRESULT{0}, [&] { return DefaultMessage(window, message, wParam, lParam); });
}

// Routes HandleDefault through OnWindowThread, giving 0 as the value for OnWindowThread's fallback
// argument.
LRESULT SkinControl::DefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnWindowThread(LRESULT{0}, [&] { return HandleDefault(window, message, wParam, lParam); });
}

// Standard window messages are checked first, then the control's own ControlMessage codes.
// Messages it does not recognise also come back as 1, and nothing here passes them on to
// DefWindowProc.
LRESULT SkinControl::HandleDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::int32_t id = GetId();
    switch (message) {
    case WM_DESTROY:
        RaiseEvent(UserEvent::Destroyed, {id});
        OnDestroy();
        return 1;
    case WM_MOVE:
        return OnWindowMove(window, wParam, lParam);
    case WM_SIZE:
        // The new size in lParam is not read; Redraw works from the control's own bounds.
        Redraw(ToInt(RedrawMode::Normal));
        return 1;
    case WM_SETFOCUS: {
        HWND focus = GetFocus();
        const CodeAddress keyProc = reinterpret_cast<CodeAddress>(&FocusedKeyProc);
        // A child window of the form had the focus: its procedure must not get the form's keys.
        if (savedFormProc_ != keyProc && focus != window && focus != nullptr && GetParent(focus) == window) {
            // The property now names FocusedKeyProc until WM_KILLFOCUS writes savedFormProc_ back.
            // The swap is skipped when savedFormProc_ already equals FocusedKeyProc.
            WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(keyProc));
        }
        ::SetFocus(window);
        RaiseEvent(UserEvent::GotFocus, {id});
        return 1;
    }
    case WM_KILLFOCUS: {
        // A savedFormProc_ of 0 means nothing was saved, so the property is left alone.
        if (savedFormProc_ != 0) WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(savedFormProc_));
        RaiseEvent(UserEvent::LostFocus, {id});
        const ControlRecord* slot = Slot();
        // Only check boxes get a full redraw on focus loss, whether by the current type or the old
        // code 3. A control with no record (null Slot) skips this.
        if (slot != nullptr && (slot->type == ToInt(ControlType::CheckBox) || slot->type == kOldCheckBoxType))
            Redraw(ToInt(RedrawMode::Full));
        return 1;
    }
    case WM_SHOWWINDOW:
        // Each argument is reduced to 0 or 1, and any value other than exactly 1 counts as 0.
        ApplyVisible(wParam == 1 ? 1 : 0, LOWORD(lParam) == 1 ? 1 : 0, HIWORD(lParam) == 1 ? 1 : 0);
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The handler's value becomes the message result, or 1 when it gives none. The system key
        // variants raise the same event. For example, Shift+A down raises {id, 0x41, 2}.
        return RaiseEvent(UserEvent::KeyDown, {id, static_cast<std::int32_t>(wParam), KeyModifiers()}).value_or(1);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return RaiseEvent(UserEvent::KeyUp, {id, static_cast<std::int32_t>(wParam), KeyModifiers()}).value_or(1);
    case WM_MOUSEHOVER:
        // The control's own cursor replaces the class cursor only while hovered. WM_MOUSELEAVE
        // puts back the one saved in kClassCursorProperty.
        if (cursor_ != nullptr) SetClassCursor(window, cursor_);
        RaiseEvent(UserEvent::MouseEnter, {id});
        return 1;
    case WM_MOUSELEAVE:
        // With no saved cursor the class cursor stays as it is.
        if (HCURSOR saved = ReadWindowHandleProperty<HCURSOR>(window, kClassCursorProperty)) SetClassCursor(window, saved);
        RaiseEvent(UserEvent::MouseLeave, {id});
        return 1;
    default:
        break;
    }
    // ControlMessage codes share the message number space and are reached only after the standard
    // cases above found no match.
    switch (static_cast<ControlMessage>(message)) {
    case ControlMessage::SetBackground:
        SetBackground(static_cast<std::int32_t>(wParam), static_cast<int>(lParam));
        return 1;
    case ControlMessage::GetBackColor:
        return backgroundColour_;
    case ControlMessage::GetBackAlpha:
        return backgroundAlpha_;
    case ControlMessage::ChildAdded:
        AddChildId(static_cast<std::int32_t>(wParam));
        return 1;
    case ControlMessage::GetRect:
        // GetRect answers with GetFormRect and GetWindowRect with GetRect. Both fill the shared
        // rectReplyBuffer and return whatever PutRect returns.
        return PutRect(rectReplyBuffer, GetFormRect());
    case ControlMessage::IsVisible:
        return GetVisibleFlag() != 0 ? 1 : 0;
    case ControlMessage::ChildRemoved:
        RemoveChildId(static_cast<std::int32_t>(wParam));
        return 1;
    case ControlMessage::GetWindowRect:
        return PutRect(rectReplyBuffer, GetRect());
    case ControlMessage::Present:
        Present();
        return 1;
    case ControlMessage::StopAnimations:
        StopAnimation();
        return 1;
    default:
        return 1;
    }
}

// A ContainerNotice move is forwarded to the container as ChildMoved, carrying this id and the
// same rect address. Any other mode applies bounds with present set only for MoveRedrawPresent.
// Every path returns 1.
LRESULT SkinControl::OnWindowMove(HWND window, WPARAM mode, LPARAM rectAddress) {
    if (static_cast<MoveMode>(mode) == MoveMode::ContainerNotice) {
        const std::int32_t container = GetContainerId();
        FormRecord* form = Form();
        // Container ids are 1-based: they must lie in 1..controls.Size() and name a Container
        // record, or nothing is forwarded.
        if (container > 0 && form != nullptr && container <= form->controls.Size() &&
            form->controls(container)->type == ToInt(ControlType::Container)) {
            ForwardToControl(container, window, ToMessage(ControlMessage::ChildMoved), static_cast<WPARAM>(GetId()),
                             rectAddress);
        }
        return 1;
    }
    const MoveMode how = static_cast<MoveMode>(mode);
    const int present = how == MoveMode::MoveRedrawPresent ? 1 : 0;
    // Mode 4 acts as MoveOnly.
    const int redraw = how != MoveMode::MoveOnly && mode != 4 ? 1 : 0;
    if (rectAddress != 0) {
        // For example, RECT{10, 20, 110, 70} becomes ApplyBounds(10, 20, 100, 50, ...).
        const RECT r = *reinterpret_cast<const RECT*>(rectAddress);
        ApplyBounds(r.left, r.top, r.right - r.left, r.bottom - r.top, present, redraw);
    } else {
        // With no rectangle the bounds are unchanged, but the present and redraw flags still take
        // effect.
        ApplyBounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt, present, redraw);
    }
    return 1;
}

// Asks the form for its focused id and compares it with this control's id. Ids below 1 are never
// reported as focused.
bool SkinControl::HasFocus() {
    return OnWindowThread(false, [&] {
        return GetId() >= 1 && CallFormProc(GetHostWindow(), ToMessage(ControlMessage::GetFocusedId), 0, 0) == GetId();
    });
}

// Succeeds only when the form's procedure answers exactly 1.
bool SkinControl::Focus() {
    return OnWindowThread(false, [&] {
        return GetId() >= 1 && CallFormProc(GetHostWindow(), ToMessage(ControlMessage::FocusControl),
                                            static_cast<WPARAM>(GetId()), 0) == 1;
    });
}

bool SkinControl::IsHovered() {
    return OnWindowThread(false, [&] {
        return GetId() >= 1 && CallFormProc(GetHostWindow(), ToMessage(ControlMessage::GetHoveredId), 0, 0) == GetId();
    });
}

// A file takes precedence over kind. If the file fails to load, 0 is returned and the current
// cursor is kept. The new cursor enters the class at once only when the control is hovered;
// otherwise it waits for WM_MOUSEHOVER.
int SkinControl::SetCursor(std::optional<int> kind, const std::optional<Text>& file) {
    return OnWindowThread(0, [&] {
        HCURSOR cursor = nullptr;
        bool fromFile = false;
        if (file) {
            cursor = LoadCursorFromFileA(file->c_str());
            if (cursor == nullptr) return 0;
            fromFile = true;
        } else {
            cursor = LoadCursorA(nullptr, StandardCursor(kind.value_or(0)));
        }
        HWND host = GetHostWindow();
        // The old cursor leaves the class before it may be destroyed.
        ReleaseCursor();
        if (host != nullptr && IsHovered()) SetClassCursor(host, cursor);
        cursor_ = cursor;
        cursorFromFile_ = fromFile;
        return 1;
    });
}

// Returns at once when no cursor is set. Afterwards cursor_ is null and cursorFromFile_ is false,
// so a second call does nothing.
void SkinControl::ReleaseCursor() noexcept {
    if (cursor_ == nullptr) return;
    HWND host = GetHostWindow();
    // The form's cursor comes back only while this control's cursor is the one in use: a system
    // cursor is shared, so the class may hold it for another control under the mouse. A cursor
    // from a file is this control's alone and leaves the class before it is destroyed.
    if (host != nullptr && IsWindow(host) && ClassCursorOf(host) == cursor_ && (cursorFromFile_ || IsHovered())) {
        HCURSOR saved = ReadWindowHandleProperty<HCURSOR>(host, kClassCursorProperty);
        // Falls back to the arrow when no class cursor was saved.
        SetClassCursor(host, saved != nullptr ? saved : LoadCursorA(nullptr, IDC_ARROW));
    }
    // System cursors are shared and never destroyed.
    if (cursorFromFile_) DestroyCursor(cursor_);
    cursor_ = nullptr;
    cursorFromFile_ = false;
}

// True only when the host has a non-empty update region. The FALSE argument asks GetUpdateRect not
// to erase, and a missing host gives false.
bool SkinControl::IsUpdatePending() {
    return OnWindowThread(false, [&] {
        HWND host = GetHostWindow();
        if (host == nullptr) return false;
        RECT update{};
        GetUpdateRect(host, &update, FALSE);
        return IsRectEmpty(&update) == FALSE;
    });
}
