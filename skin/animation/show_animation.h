#pragma once
// Show animations: played once on a form's first paint, synchronously, before the form is shown
// whole. Styles 1 to 9 stretch one picture of the form into ten frames whose rectangle and
// constant alpha grow towards the window's own (the last frame is always the window's rectangle
// at alpha 255); style 10 is the 3-D flip. A plain form (layered flag 0) is made layered for the
// frames and plain again afterwards, then invalidated so that it paints itself.
//
// A window hidden while the frames play skips to its last frame at once; a destroyed one is left
// alone. A show never starts on a window that plays an animation already.

#include <windows.h>

#include "skin/animation/animation_frame.h"
#include "skin/skin_enums.h"

// A window's memory surface that a show of a window that is no form may take its picture from
// (nothing in the program sets it; the show never deletes it).
inline constexpr const char* kShowPictureProperty = "CK_Ggcj";

// The ten frames of a stretched show (ZoomIn to ExpandFromMiddleColumn) of a window whose
// rectangle is `window` (screen coordinates); any other style gives ten copies of the window's
// rectangle at alpha 255 without sleeps.
FrameSchedule ShowFrames(ShowAnimation style, const RECT& window) noexcept;

// The show routines, each for the window with its form's layered flag and its form's composer.
void ShowZoomIn(HWND window, int layered, WindowComposer compose);
void ShowFadeIn(HWND window, int layered, WindowComposer compose);
// Takes its picture from the form, or, for a window that is no form, from "CK_Ggcj".
void ShowBounceIn(HWND window, int layered, WindowComposer compose);
void ShowExpandFromLeft(HWND window, int layered, WindowComposer compose);
void ShowExpandFromRight(HWND window, int layered, WindowComposer compose);
void ShowExpandFromBottom(HWND window, int layered, WindowComposer compose);
void ShowExpandFromTop(HWND window, int layered, WindowComposer compose);
void ShowExpandFromMiddleRow(HWND window, int layered, WindowComposer compose);
void ShowExpandFromMiddleColumn(HWND window, int layered, WindowComposer compose);
// Plays nothing at all on a window that is no form; a layered form ends showing its picture whole.
void ShowFlip3D(HWND window, int layered, WindowComposer compose);

// Plays show style 1..10 on the window; answers false, having done nothing, for any other style.
bool PlayShowStyle(HWND window, int style, int layered, WindowComposer compose);
