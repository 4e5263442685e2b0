#pragma once
// The layer's private window messages, one list for forms and controls. Controls receive the
// ControlMessage numbers through ForwardToControl; forms answer the numbers a control or a host
// sends through CallFormProc. The program's own private messages stay out of 1077-1080 and
// 1150-1187 and never use WM_NULL.

#include <windows.h>

// Sent to an owner or host window that carries "Hw_lbID" (lParam = the form window); the form's
// procedure answers the rest.
enum class FormMessage : UINT {
    HostFormCreated = 1077,          // wParam = the form's position, x | y << 16
    HostFormDestroyed = 1078,        // wParam 0
    HostEmbeddedFormCreated = 1079,  // wParam = the form's position, x | y << 16
    HostFormPositionChanged = 1080,
    GetFormBackColor = 1163,
    GetFormBackAlpha = 1164,
    ReadFocusedId = 1186,
    WriteFocusedId = 1187,
};

// The control model's messages: to a control through ForwardToControl, or to its form through
// CallFormProc.
enum class ControlMessage : UINT {
    SetBackground = 1150,
    GetBackColor = 1151,
    GetBackAlpha = 1152,
    ChildAdded = 1153,
    GetRect = 1154,
    IsVisible = 1155,
    ClickReleased = 1156,
    ChildRemoved = 1157,
    GetWindowRect = 1158,
    FormResized = 1159,
    FocusControl = 1160,
    FormMoved = 1161,
    Present = 1162,
    GetFocusedId = 1165,
    Refresh = 1166,
    ChildMoved = 1181,
    ChildDestroyed = 1182,
    StopAnimations = 1183,
    GetHoveredId = 1184,
    ChildVisibility = 1185,
};

constexpr UINT ToMessage(FormMessage message) noexcept { return static_cast<UINT>(message); }
constexpr UINT ToMessage(ControlMessage message) noexcept { return static_cast<UINT>(message); }
