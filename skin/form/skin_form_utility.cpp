// Small utilities of a form: callback entry points of its own operations, the default forwarding
// of messages to a control, size limits, the title-bar rectangle, form variables and the count of
// open modal forms.

#include <algorithm>
#include <array>

#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/forwarded_messages.h"
#include "skin/form/method_table.h"
#include "skin/form/skin_form.h"

namespace {

// Optional arguments and byte arrays as an entry point receives them (method_table.h).
constexpr auto Opt = &OptionalArgument;
// Both are used as plain function pointers, so each entry converts a value and its given flag, or
// a byte-array address, in one call.
constexpr auto BytesOf = &BytesArgument;

// The functions the entry points call: the form's cell first, then the callback's arguments, in
// the order of the form's operations.
std::int32_t __stdcall OnTitleButtonEntry(SkinForm** cell, std::int32_t controlId, std::int32_t item) noexcept {
    // Every entry dereferences cell without a check, so the cell must hold a live form whenever
    // its thunk is called.
    return (*cell)->OnTitleButton(controlId, item);
}
// The shown flag arrives as the message's WPARAM and is passed on unchanged together with lParam.
void __stdcall OnShowWindowEntry(SkinForm** cell, HWND window, WPARAM shown, LPARAM lParam) noexcept {
    (*cell)->OnShowWindow(window, shown, lParam);
}
// A null options address selects the overload without options.
HWND __stdcall CreateEntry(SkinForm** cell, const FormCreateOptions* options) noexcept {
    return options != nullptr ? (*cell)->Create(*options) : (*cell)->Create();
}
void __stdcall RunModalEntry(SkinForm** cell) noexcept {
    (*cell)->RunModal();
}
void __stdcall OnCreateEntry(SkinForm** cell, HWND window) noexcept {
    (*cell)->OnCreate(window);
}
// Each value comes with a given flag; Opt turns a zero flag into an omitted argument, so the
// method applies its own default.
void __stdcall RedrawEntry(SkinForm** cell, std::int32_t present, std::int32_t presentGiven,
                           std::int32_t controls, std::int32_t controlsGiven) noexcept {
    (*cell)->Redraw(Opt(present, presentGiven), Opt(controls, controlsGiven));
}
std::int32_t __stdcall MeasureTitleEntry(SkinForm** cell) noexcept {
    return (*cell)->MeasureTitle();
}
// With no graphics an empty one is passed; DrawTitle creates it on the background surface itself
// when not called from a redraw.
void __stdcall DrawTitleEntry(SkinForm** cell, GdipGraphics* graphics, std::int32_t fromRedraw) noexcept {
    if (graphics != nullptr) {
        (*cell)->DrawTitle(*graphics, fromRedraw);
    } else {
        GdipGraphics empty;
        (*cell)->DrawTitle(empty, fromRedraw);
    }
}
std::int32_t __stdcall ControlAtPointEntry(SkinForm** cell, std::int32_t x, std::int32_t y) noexcept {
    return (*cell)->ControlAtPoint(x, y);
}
// A null graphics paints nothing, and DrawIconEntry below behaves the same.
void __stdcall PaintFrameEntry(SkinForm** cell, GdipGraphics* graphics) noexcept {
    if (graphics != nullptr) (*cell)->PaintFrame(*graphics);
}
void __stdcall DrawIconEntry(SkinForm** cell, GdipGraphics* graphics) noexcept {
    if (graphics != nullptr) (*cell)->DrawIcon(*graphics);
}
void __stdcall PaintFromSurfaceEntry(SkinForm** cell, HDC source) noexcept {
    (*cell)->PaintFromSurface(source);
}
// crossFade has no given flag and is always passed; the image address and its flag become an
// optional byte array.
void __stdcall SetBackgroundImageEntry(SkinForm** cell, std::int32_t colour, std::int32_t colourGiven,
                                       std::int32_t alpha, std::int32_t alphaGiven, const Bytes* image,
                                       std::int32_t imageGiven, std::int32_t layout, std::int32_t layoutGiven,
                                       std::int32_t crossFade, std::int32_t period, std::int32_t periodGiven) noexcept {
    (*cell)->SetBackgroundImage(Opt(colour, colourGiven), Opt(alpha, alphaGiven),
                                OptionalBytesArgument(image, imageGiven),
                                Opt(layout, layoutGiven), crossFade, Opt(period, periodGiven));
}
void __stdcall StartCrossFadeEntry(SkinForm** cell, std::int32_t period) noexcept {
    (*cell)->StartCrossFade(period);
}
void __stdcall StepCrossFadeEntry(SkinForm** cell, std::int32_t alpha) noexcept {
    (*cell)->StepCrossFade(alpha);
}
// The image comes by address because a byte array is no 32-bit value. Width, height and alpha may
// be omitted; redraw may not.
std::int32_t __stdcall AddBackgroundLayerEntry(SkinForm** cell, const Bytes* image, std::int32_t x, std::int32_t y,
                                               std::int32_t width, std::int32_t widthGiven, std::int32_t height,
                                               std::int32_t heightGiven, std::int32_t alpha, std::int32_t alphaGiven,
                                               std::int32_t redraw) noexcept {
    return (*cell)->AddBackgroundLayer(BytesOf(image), x, y, Opt(width, widthGiven), Opt(height, heightGiven),
                                       Opt(alpha, alphaGiven), redraw);
}
// The same as AddBackgroundLayerEntry, but the source is a device context together with its width
// and height.
std::int32_t __stdcall AddBackgroundLayerImageEntry(SkinForm** cell, HDC surface, std::int32_t surfaceWidth,
                                                    std::int32_t surfaceHeight, std::int32_t x, std::int32_t y,
                                                    std::int32_t width, std::int32_t widthGiven, std::int32_t height,
                                                    std::int32_t heightGiven, std::int32_t alpha,
                                                    std::int32_t alphaGiven, std::int32_t redraw) noexcept {
    return (*cell)->AddBackgroundLayerImage(surface, surfaceWidth, surfaceHeight, x, y, Opt(width, widthGiven),
                                            Opt(height, heightGiven), Opt(alpha, alphaGiven), redraw);
}
// Every argument may be omitted, the layer index included.
std::int32_t __stdcall SetBackgroundLayerEntry(SkinForm** cell, std::int32_t index, std::int32_t indexGiven,
                                               std::int32_t x, std::int32_t xGiven, std::int32_t y, std::int32_t yGiven,
                                               std::int32_t width, std::int32_t widthGiven, std::int32_t height,
                                               std::int32_t heightGiven, std::int32_t redraw,
                                               std::int32_t redrawGiven) noexcept {
    return (*cell)->SetBackgroundLayer(Opt(index, indexGiven), Opt(x, xGiven), Opt(y, yGiven), Opt(width, widthGiven),
                                       Opt(height, heightGiven), Opt(redraw, redrawGiven));
}
void __stdcall SetBackgroundPictureEntry(SkinForm** cell, const Bytes* image) noexcept {
    (*cell)->SetBackgroundPicture(BytesOf(image));
}
// A null options address selects the overload without options; AttachEmbeddedWindowEntry follows
// the same rule.
HWND __stdcall AttachWindowEntry(SkinForm** cell, HWND window, const FormAttachOptions* options) noexcept {
    return options != nullptr ? (*cell)->AttachWindow(window, *options) : (*cell)->AttachWindow(window);
}
HWND __stdcall AttachEmbeddedWindowEntry(SkinForm** cell, HWND window, const FormEmbedOptions* options) noexcept {
    return options != nullptr ? (*cell)->AttachEmbeddedWindow(window, *options) : (*cell)->AttachEmbeddedWindow(window);
}
std::int32_t __stdcall HitTestBorderEntry(SkinForm** cell, HWND window, LPARAM lParam) noexcept {
    return (*cell)->HitTestBorder(window, lParam);
}
void __stdcall BeginDragOrResizeEntry(SkinForm** cell, HWND window, LPARAM lParam) noexcept {
    (*cell)->BeginDragOrResize(window, lParam);
}
void __stdcall UpdateSizingCursorEntry(SkinForm** cell, HWND window, LPARAM lParam) noexcept {
    (*cell)->UpdateSizingCursor(window, lParam);
}
void __stdcall UpdateHoveredControlEntry(SkinForm** cell, HWND window, LPARAM lParam) noexcept {
    (*cell)->UpdateHoveredControl(window, lParam);
}
void __stdcall OnMouseWheelEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    (*cell)->OnMouseWheel(window, message, wParam, lParam);
}
std::int32_t __stdcall OnLeftButtonDownEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) noexcept {
    return (*cell)->OnLeftButtonDown(window, message, wParam, lParam);
}
std::int32_t __stdcall OnLeftButtonUpEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) noexcept {
    return (*cell)->OnLeftButtonUp(window, message, wParam, lParam);
}
CodeAddress __stdcall GetControlEventSubroutineEntry(SkinForm** cell, std::int32_t controlId,
                                                     std::int32_t event) noexcept {
    return (*cell)->GetControlEventSubroutine(controlId, event);
}
std::int32_t __stdcall OnLeftDoubleClickEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) noexcept {
    return (*cell)->OnLeftDoubleClick(window, message, wParam, lParam);
}
std::int32_t __stdcall OnRightButtonDownEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) noexcept {
    return (*cell)->OnRightButtonDown(window, message, wParam, lParam);
}
std::int32_t __stdcall OnRightButtonUpEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept {
    return (*cell)->OnRightButtonUp(window, message, wParam, lParam);
}
std::int32_t __stdcall OnRightDoubleClickEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) noexcept {
    return (*cell)->OnRightDoubleClick(window, message, wParam, lParam);
}
void __stdcall OnSizeEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    (*cell)->OnSize(window, message, wParam, lParam);
}
void __stdcall OnMoveEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    (*cell)->OnMove(window, message, wParam, lParam);
}
std::int32_t __stdcall FocusControlEntry(SkinForm** cell, std::int32_t controlId) noexcept {
    return (*cell)->FocusControl(controlId);
}
std::int32_t __stdcall GetFocusedIdEntry(SkinForm** cell) noexcept {
    return (*cell)->GetFocusedId();
}
std::int32_t __stdcall IsFocusedEntry(SkinForm** cell, std::int32_t controlId) noexcept {
    return (*cell)->IsFocused(controlId);
}
void __stdcall FocusNextControlEntry(SkinForm** cell) noexcept {
    (*cell)->FocusNextControl();
}
// An omitted style lets PlayShowAnimation use its own default.
void __stdcall PlayShowAnimationEntry(SkinForm** cell, std::int32_t style, std::int32_t styleGiven) noexcept {
    (*cell)->PlayShowAnimation(Opt(style, styleGiven));
}
// The device context from the call is ignored; Paint works from the window alone.
void __stdcall PaintEntry(SkinForm** cell, HWND window, HDC) noexcept {
    (*cell)->Paint(window);
}
// The cell is unused here, as in IsWindowVisibleEntry and CountOpenModalFormsEntry, because the
// methods they call are static.
std::int32_t __stdcall FirstFreeDockedRecordEntry(SkinForm**, HWND window) noexcept {
    return SkinForm::FirstFreeDockedRecord(window);
}
std::int32_t __stdcall IsTransparentAtEntry(SkinForm** cell, std::int32_t x, std::int32_t y) noexcept {
    return (*cell)->IsTransparentAt(x, y);
}
std::int32_t __stdcall GetPixelAtEntry(SkinForm** cell, std::int32_t x, std::int32_t y) noexcept {
    return (*cell)->GetPixelAt(x, y);
}
// Any nonzero redraw becomes true.
void __stdcall PresentEntry(SkinForm** cell, std::int32_t redraw) noexcept {
    (*cell)->Present(redraw != 0);
}
void __stdcall OnNcDestroyEntry(SkinForm** cell) noexcept {
    (*cell)->OnNcDestroy();
}
// This and the registration entries up to SetCloseQueryEntry pass the subroutine address straight
// through.
void __stdcall SetSizeChangingEntry(SkinForm** cell, CodeAddress subroutine) noexcept {
    (*cell)->SetSizeChangingHandler(subroutine);
}
void __stdcall SetPositionChangingEntry(SkinForm** cell, CodeAddress subroutine) noexcept {
    (*cell)->SetPositionChangingHandler(subroutine);
}
// The flags separate an omitted handler from a passed value, but SetTitleButtonHandlers stores an
// omitted one as 0 either way.
void __stdcall SetTitleButtonHandlersEntry(SkinForm** cell, CodeAddress menu, std::int32_t menuGiven,
                                           CodeAddress skin, std::int32_t skinGiven) noexcept {
    (*cell)->SetTitleButtonHandlers(menuGiven != 0 ? std::optional<CodeAddress>(menu) : std::nullopt,
                                    skinGiven != 0 ? std::optional<CodeAddress>(skin) : std::nullopt);
}
void __stdcall SetResizedEntry(SkinForm** cell, CodeAddress subroutine) noexcept {
    (*cell)->SetResizedHandler(subroutine);
}
void __stdcall SetMovedEntry(SkinForm** cell, CodeAddress subroutine) noexcept {
    (*cell)->SetMovedHandler(subroutine);
}
void __stdcall SetCloseQueryEntry(SkinForm** cell, CodeAddress subroutine) noexcept {
    (*cell)->SetCloseQueryHandler(subroutine);
}
// Each omitted coordinate or size keeps the window's current value inside MoveResize.
std::int32_t __stdcall MoveResizeEntry(SkinForm** cell, std::int32_t x, std::int32_t xGiven, std::int32_t y,
                                       std::int32_t yGiven, std::int32_t width, std::int32_t widthGiven,
                                       std::int32_t height, std::int32_t heightGiven) noexcept {
    return (*cell)->MoveResize(Opt(x, xGiven), Opt(y, yGiven), Opt(width, widthGiven), Opt(height, heightGiven));
}
// The face comes by address, because text is no 32-bit value; every other argument comes as a
// value with its given flag.
void __stdcall SetTitleFontEntry(SkinForm** cell, const Text* face, std::int32_t faceGiven, std::int32_t colour,
                                 std::int32_t colourGiven, std::int32_t size, std::int32_t sizeGiven,
                                 std::int32_t style, std::int32_t styleGiven, std::int32_t shadow,
                                 std::int32_t shadowGiven, std::int32_t shadowColour, std::int32_t shadowColourGiven,
                                 std::int32_t redraw, std::int32_t redrawGiven) noexcept {
    (*cell)->SetTitleFont(OptionalTextArgument(face, faceGiven), Opt(colour, colourGiven), Opt(size, sizeGiven),
                          Opt(style, styleGiven), Opt(shadow, shadowGiven), Opt(shadowColour, shadowColourGiven),
                          Opt(redraw, redrawGiven));
}
void __stdcall SetBackgroundLayoutEntry(SkinForm** cell, std::int32_t layout, std::int32_t layoutGiven,
                                        std::int32_t present, std::int32_t presentGiven) noexcept {
    (*cell)->SetBackgroundLayout(Opt(layout, layoutGiven), Opt(present, presentGiven));
}
// An omitted flag reaches SetLayered as nullopt, which it treats as off.
void __stdcall SetLayeredEntry(SkinForm** cell, std::int32_t on, std::int32_t onGiven) noexcept {
    (*cell)->SetLayered(Opt(on, onGiven));
}
void __stdcall CloseIfOpenEntry(SkinForm** cell) noexcept {
    (*cell)->CloseIfOpen();
}
void __stdcall OnMouseHoverEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    (*cell)->OnMouseHover(window, message, wParam, lParam);
}
void __stdcall OnMouseLeaveEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    (*cell)->OnMouseLeave(window, message, wParam, lParam);
}
std::int32_t __stdcall OnCloseEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
    return (*cell)->OnClose(window, message, wParam, lParam);
}
void __stdcall CloseEntry(SkinForm** cell) noexcept {
    (*cell)->Close();
}
void __stdcall MaximizeEntry(SkinForm** cell) noexcept {
    (*cell)->Maximize();
}
void __stdcall MinimizeEntry(SkinForm** cell) noexcept {
    (*cell)->Minimize();
}
void __stdcall RestoreEntry(SkinForm** cell) noexcept {
    (*cell)->Restore();
}
std::int32_t __stdcall IsMaximizedEntry(SkinForm** cell) noexcept {
    return (*cell)->IsMaximized();
}
std::int32_t __stdcall IsMinimizedEntry(SkinForm** cell) noexcept {
    return (*cell)->IsMinimized();
}
// The device context is passed through, and the method's result becomes the entry's 32-bit result;
// IntersectControlsEntry does the same.
std::int32_t __stdcall ExcludeControlsEntry(SkinForm** cell, HDC dc) noexcept {
    return (*cell)->ExcludeControlsFromClip(dc);
}
std::int32_t __stdcall IntersectControlsEntry(SkinForm** cell, HDC dc) noexcept {
    return (*cell)->IntersectControlClip(dc);
}
HDC __stdcall GetBackgroundDCEntry(SkinForm** cell) noexcept {
    return (*cell)->GetBackgroundDC();
}
void __stdcall ComposeAndPaintEntry(SkinForm** cell, HWND window) noexcept {
    (*cell)->ComposeAndPaint(window);
}
void __stdcall ApplyRoundRegionEntry(SkinForm** cell) noexcept {
    (*cell)->ApplyRoundRegion();
}
std::int32_t __stdcall IsWindowVisibleEntry(SkinForm**, HWND window) noexcept {
    return SkinForm::IsWindowVisible(window);
}
// A path that is given but null becomes a default-constructed Text, while an omitted path stays
// nullopt.
std::int32_t __stdcall SetCursorKindEntry(SkinForm** cell, std::int32_t kind, std::int32_t kindGiven,
                                          const char* path, std::int32_t pathGiven) noexcept {
    std::optional<Text> pathArgument;
    if (pathGiven != 0) pathArgument = path != nullptr ? Text(path) : Text{};
    return (*cell)->SetCursorKind(Opt(kind, kindGiven), pathArgument);
}
std::int32_t __stdcall SetTopmostEntry(SkinForm** cell, std::int32_t on, std::int32_t onGiven) noexcept {
    return (*cell)->SetTopmost(Opt(on, onGiven));
}
// Lets a caller obtain a thunk for any slot number n with count arguments; GetMethodCallback
// caches it per number.
MethodThunk __stdcall GetMethodCallbackEntry(SkinForm** cell, std::int32_t n, std::int32_t count) noexcept {
    return (*cell)->GetMethodCallback(n, count);
}
void __stdcall ForwardDefaultEntry(SkinForm** cell, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) noexcept {
    (*cell)->ForwardDefault(window, message, wParam, lParam);
}
// The minima must always be given; only the maxima may be omitted, and SetSizeLimits then uses the
// work area.
void __stdcall SetSizeLimitsEntry(SkinForm** cell, std::int32_t minWidth, std::int32_t minHeight,
                                  std::int32_t maxWidth, std::int32_t maxWidthGiven, std::int32_t maxHeight,
                                  std::int32_t maxHeightGiven) noexcept {
    (*cell)->SetSizeLimits(minWidth, minHeight, Opt(maxWidth, maxWidthGiven), Opt(maxHeight, maxHeightGiven));
}
// The cell itself is passed as the variable, so a successful lookup rewrites the cell to the found
// form and returns the form it held before.
SkinForm* __stdcall FromWindowEntry(SkinForm** cell, HWND window) noexcept {
    return SkinForm::FromWindow(*cell, window);
}
// Likewise rewrites the cell to object, unless object is null.
std::int32_t __stdcall AssignEntry(SkinForm** cell, SkinForm* object) noexcept {
    return SkinForm::Assign(*cell, object);
}
std::int32_t __stdcall CountOpenModalFormsEntry(SkinForm**) noexcept {
    return SkinForm::CountOpenModalForms();
}
// index reaches CreateTitleButtons, which ignores its first argument.
void __stdcall CreateTitleButtonsEntry(SkinForm** cell, std::int32_t index, std::int32_t buttons) noexcept {
    (*cell)->CreateTitleButtons(index, buttons);
}
std::int32_t __stdcall MouseXEntry(SkinForm** cell) noexcept {
    return (*cell)->MouseX();
}
std::int32_t __stdcall MouseYEntry(SkinForm** cell) noexcept {
    return (*cell)->MouseY();
}

// Wraps TableEntry so that each slot assignment names only the entry function.
template <auto Entry>
constexpr MethodTableEntry<SkinForm> EntryOf() {
    return TableEntry<Entry>();
}

// The form's operations after the element's, numbered from 1 in their class order. An operation
// whose result is no 32-bit value returned in EAX has no entry point (0): GetClientArea and
// GetTitleBarRect (a rectangle), SnapshotBmp (a byte array). Arguments that are no 32-bit values
// travel by address.
constexpr int kFormMethodCount = 86;

// Slots follow method numbers, so slot 0 and the unassigned slots 71, 78 and 86 stay
// value-initialized. A callback's n is the slot index, so kOnTitleButtonMethod = 1 selects
// OnTitleButtonEntry.
std::array<MethodTableEntry<SkinForm>, kFormMethodCount + 1> BuildMethodTable() {
    std::array<MethodTableEntry<SkinForm>, kFormMethodCount + 1> table{};
    // Moving an entry to another slot changes which operation a number calls, including the
    // title-toolbar callback, which is built with number 1.
    table[1] = EntryOf<&OnTitleButtonEntry>();
    table[2] = EntryOf<&OnShowWindowEntry>();
    table[3] = EntryOf<&CreateEntry>();
    table[4] = EntryOf<&RunModalEntry>();
    table[5] = EntryOf<&OnCreateEntry>();
    table[6] = EntryOf<&AttachWindowEntry>();
    table[7] = EntryOf<&AttachEmbeddedWindowEntry>();
    table[8] = EntryOf<&ControlAtPointEntry>();
    table[9] = EntryOf<&RedrawEntry>();
    table[10] = EntryOf<&PaintFrameEntry>();
    table[11] = EntryOf<&MeasureTitleEntry>();
    table[12] = EntryOf<&DrawTitleEntry>();
    table[13] = EntryOf<&DrawIconEntry>();
    table[14] = EntryOf<&PaintFromSurfaceEntry>();
    table[15] = EntryOf<&PlayShowAnimationEntry>();
    table[16] = EntryOf<&PresentEntry>();
    table[17] = EntryOf<&HitTestBorderEntry>();
    table[18] = EntryOf<&BeginDragOrResizeEntry>();
    table[19] = EntryOf<&UpdateSizingCursorEntry>();
    table[20] = EntryOf<&OnNcDestroyEntry>();
    table[21] = EntryOf<&UpdateHoveredControlEntry>();
    table[22] = EntryOf<&OnMouseWheelEntry>();
    table[23] = EntryOf<&OnLeftButtonDownEntry>();
    table[24] = EntryOf<&OnLeftButtonUpEntry>();
    table[25] = EntryOf<&GetControlEventSubroutineEntry>();
    table[26] = EntryOf<&OnLeftDoubleClickEntry>();
    table[27] = EntryOf<&OnRightButtonDownEntry>();
    table[28] = EntryOf<&OnRightButtonUpEntry>();
    table[29] = EntryOf<&OnRightDoubleClickEntry>();
    table[30] = EntryOf<&OnSizeEntry>();
    table[31] = EntryOf<&OnMoveEntry>();
    table[32] = EntryOf<&SetSizeChangingEntry>();
    table[33] = EntryOf<&SetPositionChangingEntry>();
    table[34] = EntryOf<&SetTitleButtonHandlersEntry>();
    table[35] = EntryOf<&SetResizedEntry>();
    table[36] = EntryOf<&SetMovedEntry>();
    table[37] = EntryOf<&SetCloseQueryEntry>();
    table[38] = EntryOf<&MoveResizeEntry>();
    table[39] = EntryOf<&SetTitleFontEntry>();
    table[40] = EntryOf<&SetBackgroundLayoutEntry>();
    table[41] = EntryOf<&SetLayeredEntry>();
    table[42] = EntryOf<&CloseIfOpenEntry>();
    table[43] = EntryOf<&OnMouseHoverEntry>();
    table[44] = EntryOf<&OnMouseLeaveEntry>();
    table[45] = EntryOf<&OnCloseEntry>();
    table[46] = EntryOf<&CloseEntry>();
    table[47] = EntryOf<&MaximizeEntry>();
    table[48] = EntryOf<&MinimizeEntry>();
    table[49] = EntryOf<&RestoreEntry>();
    table[50] = EntryOf<&IsMaximizedEntry>();
    table[51] = EntryOf<&IsMinimizedEntry>();
    table[52] = EntryOf<&ExcludeControlsEntry>();
    table[53] = EntryOf<&IntersectControlsEntry>();
    table[54] = EntryOf<&GetBackgroundDCEntry>();
    table[55] = EntryOf<&SetBackgroundImageEntry>();
    table[56] = EntryOf<&FocusControlEntry>();
    table[57] = EntryOf<&GetFocusedIdEntry>();
    table[58] = EntryOf<&IsFocusedEntry>();
    table[59] = EntryOf<&FocusNextControlEntry>();
    table[60] = EntryOf<&StartCrossFadeEntry>();
    table[61] = EntryOf<&StepCrossFadeEntry>();
    table[62] = EntryOf<&ComposeAndPaintEntry>();
    table[63] = EntryOf<&PaintEntry>();
    table[64] = EntryOf<&FirstFreeDockedRecordEntry>();
    table[65] = EntryOf<&IsTransparentAtEntry>();
    table[66] = EntryOf<&AddBackgroundLayerEntry>();
    table[67] = EntryOf<&AddBackgroundLayerImageEntry>();
    table[68] = EntryOf<&SetBackgroundLayerEntry>();
    table[69] = EntryOf<&ApplyRoundRegionEntry>();
    table[70] = EntryOf<&IsWindowVisibleEntry>();
    table[72] = EntryOf<&SetCursorKindEntry>();
    table[73] = EntryOf<&SetTopmostEntry>();
    table[74] = EntryOf<&CreateTitleButtonsEntry>();
    table[75] = EntryOf<&GetMethodCallbackEntry>();
    table[76] = EntryOf<&ForwardDefaultEntry>();
    table[77] = EntryOf<&SetSizeLimitsEntry>();
    table[79] = EntryOf<&FromWindowEntry>();
    table[80] = EntryOf<&AssignEntry>();
    table[81] = EntryOf<&CountOpenModalFormsEntry>();
    table[82] = EntryOf<&GetPixelAtEntry>();
    table[83] = EntryOf<&MouseXEntry>();
    table[84] = EntryOf<&MouseYEntry>();
    table[85] = EntryOf<&SetBackgroundPictureEntry>();
    return table;
}

// Built once, on the first call, through static local initialization, which C++ makes thread-safe;
// every later call returns the same table.
const std::array<MethodTableEntry<SkinForm>, kFormMethodCount + 1>& MethodTable() {
    static const std::array<MethodTableEntry<SkinForm>, kFormMethodCount + 1> table = BuildMethodTable();
    return table;
}

}  // namespace

// The cache is keyed by n alone. The factory binds this form to slot n of the method table with
// argumentCount arguments.
MethodThunk SkinForm::GetMethodCallback(std::int32_t n, std::int32_t argumentCount) {
    return callbackCache_.Get(n, [&] { return MakeTableThunk(MethodTable(), this, n, argumentCount); });
}

// Does nothing unless the window has a registry record and the message is listed in
// forwardedMessages. The target is the control holding the mouse, else the focused control, else
// the hovered control if it is still live; 0 from the first two means none.
void SkinForm::ForwardDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return;
    if (std::find(forwardedMessages.begin(), forwardedMessages.end(), message) == forwardedMessages.end()) return;
    int target = 0;
    if (const int holder = MouseHolder(*record)) {
        target = holder;
    } else if (const int focused = FocusedControl(window)) {
        target = focused;
    } else if (record->LiveControl(state_.hoveredId) != nullptr) {
        target = state_.hoveredId;
    }
    // Control ids are positive; 0 means no target was found.
    if (target > 0) ForwardToControl(target, window, message, wParam, lParam);
}

// Omitted maxima default to the work area: with a 1920 by 1040 work area, SetSizeLimits(108, 30)
// gives a maximum of 1920 by 1040. The minima are stored as given.
void SkinForm::SetSizeLimits(int minWidth, int minHeight, std::optional<int> maxWidth,
                             std::optional<int> maxHeight) noexcept {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Setting sizeLimits_ to 1 marks the limits as in effect.
    sizeLimits_ = 1;
    minWidth_ = minWidth;
    minHeight_ = minHeight;
    maxWidth_ = maxWidth.value_or(static_cast<int>(work.right - work.left));
    maxHeight_ = maxHeight.value_or(static_cast<int>(work.bottom - work.top));
}

// Sets the variable to the window's form and returns the value it held before. When the window has
// no live form the variable is left alone and null is returned, which is also the result when the
// variable held null before.
SkinForm* SkinForm::FromWindow(SkinForm*& variable, HWND window) noexcept {
    const int index = formRegistry.IndexOfWindow(window);
    if (index == 0) return nullptr;
    // A window whose form is gone keeps its index; its freed record names no live form.
    const FormRecord& record = formRegistry.Record(index);
    if (record.free != 0 || record.form == nullptr || record.window != window) return nullptr;
    SkinForm* previous = variable;
    variable = record.form;
    return previous;
}

// A null object leaves the variable unchanged and returns 0.
int SkinForm::Assign(SkinForm*& variable, SkinForm* object) noexcept {
    if (object == nullptr) return 0;
    variable = object;
    return 1;
}

// Walks the registry from index 1 and counts records that are in use and marked modal. Returns -1
// instead of 0 when none are open.
int SkinForm::CountOpenModalForms() noexcept {
    int count = 0;
    for (long i = 1; i <= formRegistry.Size(); ++i) {
        const FormRecord& record = formRegistry.Record(i);
        if (record.free == 0 && record.modal != 0) ++count;
    }
    return count > 0 ? count : -1;
}
