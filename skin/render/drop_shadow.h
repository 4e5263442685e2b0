#pragma once
// Drop-shadow windows: a layered, click-through tool window of the class "FCckyy" owned by a
// plain (not layered) form. It lies around the form, larger by the shadow width on every side,
// and shows the form's shadow image as a nine-slice picture with the form's own area cut out.
//
// The form core creates it with CreateDropShadowWindow, which hands the host, the width, the
// corner size and the image to the window's WM_CREATE through four globals (valid only for that
// one CreateWindowExA call on the user-interface thread). The window keeps its own copy of the
// image in a process-wide table of records; a record is freed when its window is destroyed and
// reused by the next shadow. Everything here runs on the user-interface thread.

#include <windows.h>

#include <memory>

#include "platform/values.h"
#include "skin/render/nine_slice_image.h"

inline constexpr char kShadowWindowClass[] = "FCckyy";

// Window properties of a shadow and its host (0 when absent).
inline constexpr char kHostShadowWindowProperty[] = "Yyck_yyWxck";   // on the host: its shadow window
inline constexpr char kShadowHostProperty[] = "Yyck_yyfck";          // on the shadow: its host
inline constexpr char kShadowBandWidthProperty[] = "Yyck_yykd";      // on the shadow: shadow width
inline constexpr char kShadowCornerProperty[] = "Yyck_yyysd";        // on the shadow: corner size
inline constexpr char kShadowRecordProperty[] = "Yyck_bkID";         // on the shadow: 1-based record

// One shadow window's entry in the table.
struct ShadowRecord {
    HWND shadowWindow = nullptr;   // the window that uses (or last used) the entry
    NineSliceImage image;          // the entry's own copy of the shadow image
    int free = 0;                  // 1: its window is gone and the entry may be reused
};

// The process-wide records, 1-based. Entries are appended when none is free, reused, never
// removed; each lives at a fixed address for the life of the process.
class ShadowRecordTable {
public:
    long Count() const noexcept { return records_.Size(); }
    // The entry at `index`; null outside 1..Count.
    ShadowRecord* Find(long index) noexcept;
    // Appends {no window, empty image, not free}; answers its index.
    long Append();

private:
    Array1<std::unique_ptr<ShadowRecord>> records_;
};

extern ShadowRecordTable shadowRecords;

// Hand-over to the next shadow window's WM_CREATE; they keep the last shadow's values.
extern HWND shadowHost;
extern int shadowWidth;
extern int shadowCornerSize;
extern NineSliceImage shadowImage;

// Sets the hand-over globals from the host and the image (its border width is the shadow width,
// its corner size the rounding of the hole; the image is copied), then creates the shadow window:
// WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, class "FCckyy", empty title,
// WS_POPUP | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, owned
// by the host, not visible. Answers the window, or null when the system refuses.
HWND CreateDropShadowWindow(HWND host, const NineSliceImage& image);

// Window procedure of "FCckyy": WM_CREATE attaches and paints, WM_SIZE paints, WM_DESTROY frees
// the window's record; every message then goes to DefWindowProcA, whose answer is returned.
LRESULT ShadowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// The class's entry point; passes every message to ShadowWindowProc.
LRESULT CALLBACK ShadowWindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// WM_CREATE set-up of a shadow window from the hand-over globals: the properties on host and
// shadow, a record holding a copy of a loaded image (the first free one, else a new one), and the
// shadow placed at the bottom of the z-order around the host's window rectangle.
void AttachShadow(HWND shadow);

// The 1-based index of the first free record; 0 when none is.
long FindFreeShadowRecord() noexcept;

// Draws the shadow window's picture into `surface` (of the shadow's client size, transparent):
// its record's image over the whole area, with the host's client area at (width, width) cut out
// (a rounded rectangle when the corner size is 1 or more). Draws nothing without a record.
void DrawShadowInto(HWND shadow, HDC surface);

// Composes the picture on a new surface of the shadow's client size and presents it as the
// layered window's picture (constant alpha 255, at the window's own place); the surface is then
// deleted.
void PaintShadow(HWND shadow);

// Test seam: when set, called with the shadow and its composed surface just before each
// presentation. Answers the previous observer; null clears it.
using ShadowPresentObserver = void (*)(HWND shadow, HDC surface);
ShadowPresentObserver SetShadowPresentObserver(ShadowPresentObserver observer) noexcept;
