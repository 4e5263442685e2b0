#pragma once
// Close animations: played when a form's window accepts WM_CLOSE, synchronously, just before
// the window is destroyed. Ten styles stretch (or blend) one picture of the window into ten
// frames that shrink, collapse or fade out, with a constant alpha falling by 25 a frame; style
// 10 is the 3-D flip turning away. Nothing is restored afterwards: the window stays layered at
// its last frame until it is destroyed.
//
// The picture is the form's composed picture; a window that is no form of the layer is
// photographed as it shows on the screen instead. A window hidden or destroyed while the frames
// play ends the animation at once; a close never starts on a window that plays an animation
// already, nor on one that is not shown.

#include <windows.h>

#include "skin/animation/animation_frame.h"
#include "skin/skin_enums.h"

// The ten frames of a close (ShrinkToCentre to CollapseToMiddleColumn, and TvSwitchOff) of a
// window whose rectangle is `window` (screen coordinates); Flip3D and other styles give ten
// copies of the window's rectangle with falling alpha and no sleeps.
FrameSchedule CloseFrames(CloseAnimation style, const RECT& window) noexcept;

// The close routines, each for the window with its form's composer.
void CloseShrinkToCentre(HWND window, WindowComposer compose);
void ClosePulseFadeOut(HWND window, WindowComposer compose);
// A layered form (layered flag 1) keeps its style throughout, also when photographed.
void CloseFadeOut(HWND window, int layered, WindowComposer compose);
void CloseCollapseToMiddleRow(HWND window, WindowComposer compose);
void CloseCollapseUp(HWND window, WindowComposer compose);
void CloseCollapseDown(HWND window, WindowComposer compose);
void CloseCollapseLeft(HWND window, WindowComposer compose);
void CloseCollapseRight(HWND window, WindowComposer compose);
void CloseCollapseToMiddleColumn(HWND window, WindowComposer compose);
// Plays nothing on a window that is no form.
void CloseFlip3D(HWND window, WindowComposer compose);
// Collapses to the middle row, then narrows a white line across it in the last three frames.
void CloseTvSwitchOff(HWND window, WindowComposer compose);

// Plays close style 1..11 on the window (the layered flag serves FadeOut); answers false, having
// done nothing, for any other style.
bool PlayCloseStyle(HWND window, int style, int layered, WindowComposer compose);
