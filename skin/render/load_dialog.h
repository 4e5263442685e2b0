#pragma once
// The loading-dialog window class "TesselLoadDialog": a small window meant to show an animated
// GDI+ image, draggable by a click anywhere in it, owning an animation thread. The layer
// registers the class at start-up; the program itself never creates such a window.
//
// Window properties its procedure reads (set by whoever creates the window; 0 when absent):
//   "Tessel_Thread"  animation thread handle, ended and closed on WM_DESTROY
//   "Tessel_Image"   GDI+ image handle, disposed of on WM_DESTROY
//   "Tessel_Stream"  global memory block with the image's bytes, freed on WM_DESTROY
//   "TesselHitMove"  1 = a left click anywhere drags the window

#include <windows.h>

inline constexpr char kLoadDialogClass[] = "TesselLoadDialog";

// Runs RegisterLoadDialogClass once; answers 0.
int InitLoadDialogModule();
// Starts GDI+ (version 1) for the module, then registers the class; a failed registration is ignored.
void RegisterLoadDialogClass();
LRESULT CALLBACK LoadDialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
