// The form's window procedure: Win32 messages and the layer's private messages turned into the
// form's own operations.

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/window_property.h"

namespace {

// Once the hover notice has come, only the pending leave notice is still wanted. Asking for it
// alone (at the system's hover time) keeps the pointer watch slow: Wine polls the pointer at the
// hover time for as long as a leave notice is pending, and the 1 ms of the hover request would
// keep the idle form waking a hundred times a second while the pointer rests on it. Without a
// pending watch of this window (a hover notice sent by hand) nothing is asked.
void WatchForLeaveOnly(HWND window) noexcept {
    // TME_QUERY fills current with the watch now pending. The three checks return early when the
    // query fails, when the watch belongs to another window, or when it includes no leave notice.
    TRACKMOUSEEVENT current{sizeof current, TME_QUERY, nullptr, 0};
    if (!TrackMouseEvent(&current) || current.hwndTrack != window || (current.dwFlags & TME_LEAVE) == 0) return;
    // TME_LEAVE alone drops the hover part of the watch. HOVER_DEFAULT stands for the system's
    // hover time.
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window, HOVER_DEFAULT};
    TrackMouseEvent(&leave);
}

}  // namespace

LRESULT SkinForm::DefaultPath(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // ForwardDefault sees each message that comes down this path before any procedure answers it.
    ForwardDefault(window, message, wParam, lParam);
    // An attached window's own procedure, as it stands in "Fc_hProc" right now.
    if (kept_.className.empty()) {
        // The procedure is read afresh on each call. WM_CLOSE writes the stored procedure into the
        // property just before it comes here, so the close message itself already reaches that
        // procedure.
        auto proc = reinterpret_cast<WNDPROC>(ReadWindowProperty(window, kFormProcProperty));
        if (proc != nullptr) return CallWindowProcA(proc, window, message, wParam, lParam);
    }
    // Forms with a class name of their own, and attached windows with no procedure stored, get the
    // system's default handling.
    return DefWindowProcA(window, message, wParam, lParam);
}

void SkinForm::OnPaintMessage(HWND window, LPARAM lParam) {
    // A full paint composes the picture anew. Otherwise the kept composed surface is copied as it
    // stands.
    if (state_.fullPaint) {
        {
            // Validates the window; the picture goes on screen through the window's own DC.
            const PaintDc paint(window);
            // During setup the paint only validates the window, and fullPaint is still cleared.
            // OnSizeMessage ends the setup and posts WM_PAINT again with fullPaint set, so the
            // skipped picture comes later.
            if (!kept_.settingUp) {
                // A WM_PAINT posted with lParam 5 takes ComposeAndPaint. The WM_PAINT posts in
                // this file pass 0 and so take Paint.
                if (lParam == 5) {
                    ComposeAndPaint(window);
                } else {
                    Paint(window);
                }
            }
        }
        // Cleared only after the paint's scope has closed. A later WM_PAINT with no new request
        // copies the kept surface instead of composing.
        state_.fullPaint = 0;
        return;
    }
    const PaintDc paint(window);
    RECT client{};
    GetClientRect(window, &client);
    GetClippedWindowDC(window, paint.get());
    // The kept surface is copied over the client area at 0,0. With none kept, the paint validates
    // the window and draws nothing.
    HDC composed = ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
    if (composed != nullptr) BitBlt(paint.get(), 0, 0, client.right, client.bottom, composed, 0, 0, SRCCOPY);
}

void SkinForm::OnCrossFadeTick(HWND window) {
    // Steps 25, 50, ... 225 blend the new background over the old; the step at 250 shows the new
    // one plainly and ends the fade, so nothing of it outlives it.
    StepCrossFade(fade_.alpha);
    // The end clears the three properties ScreenRequest reads, so Paint and ComposeAndPaint
    // compose without the underlay from then on.
    if (fade_.alpha >= 250) {
        WriteWindowProperty(window, kCrossFadeRunningProperty, 0);
        WriteWindowProperty(window, kPreviousBackgroundProperty, 0);
        WriteWindowProperty(window, kFadeAlphaProperty, 0);
        // With fade_.timer back at 0, WM_TIMER ignores any tick still queued, because it requires
        // a nonzero timer that equals wParam.
        KillTimer(window, fade_.timer);
        fade_.timer = 0;
        fade_.previous.reset();
    }
    // The step is added after the end check too, so after the last tick alpha stands at 275.
    fade_.alpha += 25;
}

void SkinForm::OnPositionChanging(HWND window, WINDOWPOS* pos) {
    // A zero or negative size stops here, before the stored size or any subroutine sees it.
    if (pos == nullptr || pos->cx <= 0 || pos->cy <= 0) return;
    // Compared before the stored size is overwritten below, so this shows whether the request
    // differs from the last size seen.
    const bool sizeChanged = pos->cx != state_.width || pos->cy != state_.height;
    // During a caption drag that takes the top above the screen, the requested height is replaced
    // with the current client bottom.
    if (pos->y < 0 && state_.captionDrag) {
        RECT client{};
        GetClientRect(window, &client);
        pos->cy = client.bottom;
    }
    // The stored size follows every request, shown or not, so the next comparison is made against
    // it.
    state_.width = pos->cx;
    state_.height = pos->cy;
    // Only a size change of a shown window reaches the size subroutine and the rebuild. Every
    // other case, a pure move included, calls the position subroutine with the new left and top.
    if (sizeChanged && IsWindowShown(window)) {
        if (sizeChanging_ != 0) CallSubroutine(sizeChanging_, {SubroutineArgument(window), pos->cx, pos->cy});
        if (RebuildsOnSizeChange()) {
            // The window still has its old size here: the background is built for the coming one.
            RECT windowRect{};
            RECT client{};
            GetWindowRect(window, &windowRect);
            GetClientRect(window, &client);
            // The frame is the current window size less the current client size. For example, a
            // window 816 wide with an 800-wide client, asked to become 1016, gives a coming client
            // width of 1000.
            state_.comingClientSize = SIZE{pos->cx - (windowRect.right - windowRect.left - client.right),
                                     pos->cy - (windowRect.bottom - windowRect.top - client.bottom)};
            Redraw(0, 0);
            // comingClientSize holds a value only around this one Redraw.
            state_.comingClientSize.reset();
        }
    } else if (positionChanging_ != 0) {
        CallSubroutine(positionChanging_, {SubroutineArgument(window), pos->x, pos->y});
    }
}

void SkinForm::OnPositionChanged(HWND window, const WINDOWPOS* pos) {
    if (pos == nullptr) return;
    // Without a docking owner the origin stays 0,0, so left and top below equal pos->x and pos->y.
    int originLeft = 0, originTop = 0;
    if (owner_ != nullptr && dock_) {
        RECT ownerRect{};
        GetWindowRect(owner_, &ownerRect);
        originLeft = ownerRect.left;
        originTop = ownerRect.top;
        const int ownerIndex = formRegistry.IndexOfWindow(owner_);
        // The owner's docked entry keeps the offset from the owner's top-left corner. A form at
        // 1100,300 docked to an owner at 1000,200 stores 100,100.
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1 && ownerIndex >= 1 && dockIndex_ >= 1) {
            FormRecord& ownerRecord = formRegistry.Record(ownerIndex);
            // dockIndex_ counts from 1 and is checked against the list size before anything is
            // written.
            if (dockIndex_ <= ownerRecord.dockedWindows.Size()) {
                ownerRecord.dockedWindows(dockIndex_)->xOffset = pos->x - originLeft;
                ownerRecord.dockedWindows(dockIndex_)->yOffset = pos->y - originTop;
            }
        } else if (ReadWindowProperty(owner_, kNoticeHostProperty) > 0 && state_.backgroundPress) {
            // A notice host hears of the move only during a background press. The offset is packed
            // with y in the high 16 bits and x masked into the low 16, so 100,100 is sent as
            // 0x00640064.
            SendMessageA(owner_, ToMessage(FormMessage::HostFormPositionChanged),
                         static_cast<WPARAM>(((pos->y - originTop) << 16) | ((pos->x - originLeft) & 0xFFFF)),
                         reinterpret_cast<LPARAM>(window));
        }
    }
    ElementBounds bounds;
    // formX and formY keep the position as given. left and top hold the offset from the docking
    // owner.
    bounds.formX = pos->x;
    bounds.formY = pos->y;
    bounds.left = pos->x - originLeft;
    bounds.top = pos->y - originTop;
    bounds.width = pos->cx;
    bounds.height = pos->cy;
    SetBounds(bounds);
    // An embedded form of a notice host composes fully on its next paint.
    if (embedded_ && ReadWindowProperty(owner_, kNoticeHostProperty) > 0) state_.fullPaint = 1;
    MoveDockedWindows(window, 0);
    FollowDropShadow(window);
}

void SkinForm::OnSizeMessage(HWND window, WPARAM wParam, LPARAM lParam) {
    MeasureTitle();
    ApplyRoundRegion();
    // LOWORD of lParam is the new client width, read as a signed 16-bit value.
    MoveTitleBar(static_cast<std::int16_t>(LOWORD(lParam)));
    OnSize(window, WM_SIZE, wParam, lParam);
    // A layered form is shown only by a posted WM_PAINT with fullPaint set. OnPaintMessage routes
    // it to Paint because lParam is 0. Nothing after this block runs for a layered form.
    if (ReadWindowProperty(window, kLayeredFormProperty) == 1) {
        if (IsWindowShown(window)) {
            state_.fullPaint = 1;
            PostMessageA(window, WM_PAINT, 0, 0);
        }
        return;
    }
    if (!embedded_ && IsWindowShown(window)) {
        state_.fullPaint = 1;
        if (FormRecord* record = formRegistry.Find(window)) {
            // After a restore, embedded forms that are direct children repaint their child
            // windows. Otherwise each visible embedded form gets Refresh, which this procedure
            // answers by setting fullPaint, and an invalidation that makes it paint.
            for (HWND e : record->embeddedForms) {
                if (!IsWindowVisible(e)) continue;
                if (state_.restoreRepaint) {
                    if (GetParent(e) == window) RepaintChildWindows(e, true);
                } else {
                    SendMessageA(e, ToMessage(ControlMessage::Refresh), 0, 0);
                    InvalidateRect(e, nullptr, FALSE);
                }
            }
        }
        // restoreRepaint is used up by the first size message after the restore.
        state_.restoreRepaint = 0;
        // Asks once more for the paint that was skipped during setup.
        if (kept_.settingUp) {
            kept_.settingUp = 0;
            PostMessageA(window, WM_PAINT, 0, 0);
        }
        return;
    }
    if (embedded_ && IsWindowVisible(window)) {
        state_.fullPaint = 1;
        // An embedded form of a layered host that has already shown itself makes the host compose
        // and paint again.
        if (ReadWindowProperty(owner_, kLayeredFormProperty) == 1 &&
            ReadWindowProperty(owner_, kFirstShowDoneProperty) == 1) {
            SendMessageA(owner_, ToMessage(ControlMessage::Refresh), 0, 0);
            PostMessageA(owner_, WM_PAINT, 0, 0);
        }
    }
}

void SkinForm::OnMinMaxInfo(MINMAXINFO* info) {
    if (info == nullptr) return;
    // A maximized form fills the work area, which leaves out the taskbar, and can't be dragged
    // larger than that area.
    if (state_.maximized) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        const LONG w = work.right - work.left;
        const LONG h = work.bottom - work.top;
        info->ptMaxPosition = {work.left, work.top};
        info->ptMaxSize = {w, h};
        info->ptMinTrackSize = {minWidth_, minHeight_};
        info->ptMaxTrackSize = {w, h};
    } else if (sizeLimits_) {
        info->ptMinTrackSize = {minWidth_, minHeight_};
        info->ptMaxTrackSize = {maxWidth_, maxHeight_};
        info->ptMaxSize = {maxWidth_, maxHeight_};
    }
}

LRESULT SkinForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // toFocused forwards the current message to the focused control and returns its answer. With
    // no focused control it returns 1; a 0 answer means the control consumed the message.
    auto toFocused = [&] {
        if (const int focused = FocusedControl(window))
            return ForwardToControl(focused, window, message, wParam, lParam);
        return LRESULT{1};
    };
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        // The created subroutine runs after OnCreate has finished.
        if (createdSubroutine_ != 0) CallSubroutine(createdSubroutine_, {SubroutineArgument(window)});
        break;
    case WM_DESTROY: {
        if (CodeAddress destroyed = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::Destroyed)))
            CallSubroutine(destroyed, {SubroutineArgument(window)});
        // The window is going: its controls leave without putting its picture on screen again.
        WriteWindowProperty(window, kFirstShowDoneProperty, 0);
        if (FormRecord* record = formRegistry.Find(window)) {
            // Only controls outside any container and with an id of 1 or more get WM_DESTROY. Each
            // of those loses its surface.
            for (long i = 1; i <= record->controls.Size(); ++i) {
                ControlRecord& control = *record->controls(i);
                if (control.containerId != 0 || control.id < 1) continue;
                ForwardToControl(control.id, window, WM_DESTROY, 0, 0);
                control.surface.reset();
            }
        }
        // A modal form that goes without WM_CLOSE still gives its owner windows back.
        if (modal_) ReenableDisabledWindows();
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CHAR:
    case WM_IME_COMPOSITION:
    case WM_HOTKEY:
    case WM_SETCURSOR:
        // These messages still go on to DefaultPath after the focused control has seen them.
        toFocused();
        break;
    case WM_SETTEXT: {
        // The caption is drawn anew into the background layer and the form presented.
        GdipGraphics graphics;
        DrawTitle(graphics, 0);
        break;
    }
    case WM_PAINT:
        // WM_PAINT returns without DefaultPath, so the default handling never sees it.
        OnPaintMessage(window, lParam);
        return 0;
    case WM_CLOSE:
        // OnClose returning 0 cancels the close. DefaultPath is skipped, so DefWindowProcA never
        // destroys the window.
        if (OnClose(window, message, wParam, lParam) == 0) return 0;
        if (kept_.className.empty() && kept_.storedProc != 0)
            WriteWindowProperty(window, kFormProcProperty, static_cast<std::intptr_t>(kept_.storedProc));
        if (modal_) ReenableDisabledWindows();
        break;
    case WM_ERASEBKGND: {
        // Returning 1 reports the background as erased, so the class brush never paints over the
        // picture. After a restore, a plain form puts its kept surface into the erase DC at once.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        if (ReadWindowProperty(window, kLayeredFormProperty) != 1 && state_.restoreRepaint) {
            GetClippedWindowDC(window, dc);
            HDC composed = ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty);
            if (composed != nullptr) BitBlt(dc, 0, 0, state_.width, state_.height, composed, 0, 0, SRCCOPY);
        }
        return 1;
    }
    case WM_SHOWWINDOW:
        MoveDockedWindows(window, 1);
        OnShowWindow(window, wParam, lParam);
        // On show, the shadow follows only once the owner has shown itself. On hide,
        // FollowDropShadow is told false.
        if (wParam != 0) {
            if (owner_ != nullptr && ReadWindowProperty(owner_, kFirstShowDoneProperty) == 1)
                FollowDropShadow(window, true);
        } else {
            FollowDropShadow(window, false);
        }
        if (embedded_) OnEmbeddedShow(window);
        break;
    case WM_WINDOWPOSCHANGING:
        OnPositionChanging(window, reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_WINDOWPOSCHANGED:
        OnPositionChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
        break;
    case WM_SIZE:
        OnSizeMessage(window, wParam, lParam);
        break;
    case WM_ACTIVATE:
        // A low word of 0 is WA_INACTIVE: the focused control loses focus before the lost-focus
        // subroutine runs.
        if (LOWORD(wParam) == 0) {
            if (const int focused = FocusedControl(window))
                ForwardToControl(focused, window, WM_KILLFOCUS, wParam, lParam);
            if (CodeAddress lost = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::LostFocus)))
                CallSubroutine(lost, {SubroutineArgument(window)});
        } else {
            // On activation the window takes keyboard focus before its focused control is told it
            // has it.
            if (const int focused = FocusedControl(window)) {
                SetFocus(window);
                ForwardToControl(focused, window, WM_SETFOCUS, wParam, lParam);
            }
            if (CodeAddress got = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::GotFocus)))
                CallSubroutine(got, {SubroutineArgument(window)});
        }
        break;
    case WM_QUERYOPEN:
        // WM_QUERYOPEN comes as a minimized window restores. The maximized flag saved at
        // SC_MINIMIZE returns here, and the next size and erase messages repaint from the kept
        // picture.
        state_.minimized = 0;
        state_.maximized = state_.maximizedBeforeMinimize;
        if (!embedded_) {
            state_.restoreRepaint = 1;
            if (FormRecord* record = formRegistry.Find(window)) {
                for (HWND embeddedForm : record->embeddedForms)
                    if (IsWindowVisible(embeddedForm)) PostMessageA(embeddedForm, WM_PAINT, 0, 0);
            }
        }
        FollowDropShadow(window, true);
        break;
    case WM_GETMINMAXINFO:
        OnMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_MAXIMIZE) {
            state_.minimized = 0;
            state_.maximized = 1;
            ShowMaximizeItemAs(true);
            FollowDropShadow(window, false);
        } else if (wParam == SC_RESTORE) {
            state_.minimized = 0;
            state_.maximized = state_.maximizedBeforeMinimize;
            ShowMaximizeItemAs(false);
            FollowDropShadow(window, true);
        } else if (wParam == SC_MINIMIZE) {
            // The maximized flag is saved before being cleared, so SC_RESTORE and WM_QUERYOPEN can
            // give it back.
            state_.maximizedBeforeMinimize = state_.maximized;
            state_.minimized = 1;
            state_.maximized = 0;
            FollowDropShadow(window, false);
        }
        break;
    case WM_NCDESTROY:
        // A departing embedded form makes its layered host compose and paint again.
        if (embedded_ && owner_ != nullptr && ReadWindowProperty(owner_, kLayeredFormProperty) == 1) {
            SendMessageA(owner_, ToMessage(ControlMessage::Refresh), 0, 0);
            PostMessageA(owner_, WM_PAINT, 0, 0);
        }
        OnNcDestroy();
        break;
    case WM_MOVE:
        OnMove(window, message, wParam, lParam);
        // A moved embedded form counts only once its host has shown itself. A layered host
        // recomposes; otherwise the form repaints itself fully and notifies its embedded forms.
        if (embedded_ && owner_ != nullptr && ReadWindowProperty(owner_, kFirstShowDoneProperty) == 1) {
            if (ReadWindowProperty(owner_, kLayeredFormProperty) == 1) {
                SendMessageA(owner_, ToMessage(ControlMessage::Refresh), 0, 0);
                PostMessageA(owner_, WM_PAINT, 0, 0);
            } else {
                state_.fullPaint = 1;
                InvalidateRect(window, nullptr, FALSE);
                NotifyEmbeddedForms(window);
            }
        }
        break;
    case WM_MOUSEMOVE:
        OnMouseMoveMessage(window, lParam);
        break;
    case WM_LBUTTONDOWN:
        return OnLeftButtonDownMessage(window, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLeftButtonUpMessage(window, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        if (OnLeftDoubleClick(window, message, wParam, lParam) == 0) return 0;
        break;
    case WM_RBUTTONDOWN:
        if (OnRightButtonDown(window, message, wParam, lParam) == 0) return 0;
        break;
    case WM_RBUTTONUP:
        if (OnRightButtonUp(window, message, wParam, lParam) == 0) return 0;
        break;
    case WM_RBUTTONDBLCLK:
        if (OnRightDoubleClick(window, message, wParam, lParam) == 0) return 0;
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(window, message, wParam, lParam);
        break;
    case WM_CANCELMODE:
        state_.backgroundPress = 0;
        // Capture is released only when this form took it for a press and still holds it.
        if (state_.pressCapture) {
            state_.pressCapture = 0;
            if (GetCapture() == window) ReleaseCapture();
        }
        break;
    case WM_CAPTURECHANGED:
        if (state_.pressCapture) OnCaptureLost(window, reinterpret_cast<HWND>(lParam));
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        const UserEvent event = down ? UserEvent::KeyDown : UserEvent::KeyUp;
        if (CodeAddress subroutine = GetEventSubroutine(static_cast<std::int32_t>(event))) {
            // A key subroutine returning 0 consumes the key: no focus move, no forwarding and no
            // default handling follow.
            if (CallSubroutine(subroutine, {SubroutineArgument(window), static_cast<std::int32_t>(wParam),
                                            HeldModifierKeys()}) == 0)
                return 0;
        }
        // Tab moves focus on key-up, backwards while Shift is down. The key is still forwarded to
        // the newly focused control afterwards.
        if (!down && wParam == VK_TAB) {
            if (GetKeyState(VK_SHIFT) < 0) {
                FocusPreviousControl();
            } else {
                FocusNextControl();
            }
        }
        if (toFocused() == 0) return 0;
        break;
    }
    case WM_TIMER:
        if (fade_.timer != 0 && wParam == fade_.timer) OnCrossFadeTick(window);
        break;
    case WM_MOUSEHOVER:
        state_.mouseTracking = 1;
        WatchForLeaveOnly(window);
        // The class cursor is shared by every window of the class, so it is put back on each hover
        // whenever it differs from classCursor_.
        if (classCursor_ != nullptr &&
            reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(window, GCL_HCURSOR))) != classCursor_)
            SetClassLongA(window, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<ULONG_PTR>(classCursor_)));
        OnMouseHover(window, message, wParam, lParam);
        break;
    case WM_MOUSELEAVE:
        state_.mouseTracking = 0;
        state_.backgroundPress = 0;
        if (FormRecord* record = formRegistry.Find(window)) {
            // The control holding the mouse hears of the leave before the form releases it and
            // clears the hovered id.
            if (const int holder = MouseHolder(*record)) ForwardToControl(holder, window, message, wParam, lParam);
        }
        ReleaseMouseControl(window);
        OnMouseLeave(window, message, wParam, lParam);
        state_.hoveredId = 0;
        UpdateHoveredControl(window, lParam);
        break;
    case WM_EXITSIZEMOVE:
        state_.backgroundPress = 0;
        break;
    case WM_IME_CHAR:
        // With a focused control, IME characters go only to that control. Returning 1 keeps them
        // from DefaultPath.
        if (FocusedControl(window) > 0) {
            toFocused();
            return 1;
        }
        break;
    case ToMessage(ControlMessage::FocusControl):
        return FocusControl(static_cast<int>(wParam)) != 0 ? 1 : 0;
    case ToMessage(FormMessage::GetFormBackColor):
        return looks_.backgroundColour;
    case ToMessage(FormMessage::GetFormBackAlpha):
        return looks_.backgroundAlpha;
    case ToMessage(ControlMessage::GetFocusedId):
        return GetFocusedId();
    case ToMessage(ControlMessage::Refresh):
        // Refresh only marks the next paint as full. Each sender in this file then invalidates the
        // window or posts WM_PAINT itself.
        state_.fullPaint = 1;
        return 0;
    case ToMessage(ControlMessage::GetHoveredId):
        return state_.hoveredId;
    case ToMessage(FormMessage::ReadFocusedId):
        return state_.focusedId;
    case ToMessage(FormMessage::WriteFocusedId):
        // WriteFocusedId stores wParam and then still goes on to DefaultPath.
        state_.focusedId = static_cast<int>(wParam);
        break;
    default:
        break;
    }
    return DefaultPath(window, message, wParam, lParam);
}
