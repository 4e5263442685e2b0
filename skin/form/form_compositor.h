#pragma once
// The form compositor: builds a form's whole picture off-screen from its background layer
// ("Fcsx_bjcj"), the surfaces of its windowless controls and, on a layered form, the pictures of
// the forms embedded in it; keeps a copy of the result on the window ("Fcsx_gycj") and hands the
// new surface to the caller, who presents it and deletes it (DeleteSurface).
//
// Layer order, bottom to top: the host's background (an embedded form in a plain host) or the
// underlay; the background layer at the given alpha; the controls in list order (id 1 first);
// the visible embedded forms in list order. A partial build redraws one rectangle and takes
// everything else over from the kept copy.
//
// Compositions replace the kept copy, so two of one form must never run at once: callers run
// them on the form window's thread. Everything here works in window coordinates (the window
// rectangle moved to 0, 0), which for the layer's borderless forms are the client coordinates
// the control rectangles are kept in.

#include <windows.h>

#include <optional>

// What to rebuild and what lies beneath.
struct ComposeRequest {
    HDC underlay = nullptr;   // drawn beneath the background layer (a cross-fade's old background)
    int alpha = 255;          // constant alpha of the background layer
    int controlId = 0;        // rebuild only this control's rectangle (1-based; 0 = not given)
    std::optional<RECT> update;   // rebuild only this rectangle; wins over the control id
};

// A new surface of the window's size with the form's picture; the caller owns it. A window that
// carries no form index composes as a form without controls or embedded forms. A control id
// outside the form's control list is fatal.
HDC ComposeWindowSurface(HWND window, const ComposeRequest& request = {});

// The same whole picture (control id and update rectangle are not used), composed in place into
// the window's kept picture ("Fcsx_gycj"), which is answered and stays the window's: presenting
// it needs no new surface and no second copy. A kept picture of another size is replaced first.
HDC ComposeKeptSurface(HWND window, const ComposeRequest& request = {});

// The window's kept picture after an in-place build, and the rectangle of it that was rebuilt.
struct KeptArea {
    HDC surface = nullptr;   // the window's, not the caller's
    RECT area{};             // in window coordinates; the whole window when built whole
};

// Rebuilds only the control's or the update rectangle's area (clamped to the window) of the
// window's kept picture ("Fcsx_gycj") in place: the layers beneath, then the controls and
// embedded forms that overlap it, in their order, clipped to it. Everything outside stays as it
// was, so the result equals a whole composition as long as the kept picture was one. A window
// without a kept picture of its size gets one built whole (the area answered is then the whole
// window). No surface of the window's size is made for the area's build.
KeptArea ComposeKeptArea(HWND window, const ComposeRequest& request);

// Intersects the surface's clip with the inner area of every container of the control (rounded
// by the container's corner size) and with the form's frame shape ("CK_bkdkd", "Ck_tmyjd").
void ComposeControlClip(HWND window, int controlId, HDC surface);

// Draws the background layers of every ancestor of the embedded form that lies under it into the
// embedded form's surface, outermost first; the host's running cross-fade is drawn as the old
// background with the new one over it at the fade alpha.
void ComposeHostBackground(HWND embedded, HDC surface);

// The part of the window's rectangle inside the ancestor's window rectangle (the parent's when
// none is given), in the ancestor's window coordinates.
RECT VisibleRectInParent(HWND window, HWND ancestor = nullptr);

// The window's rectangle less the top-left corner of its parent's window rectangle.
RECT WindowRectInParent(HWND window);
