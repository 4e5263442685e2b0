#pragma once
// The common base of every object of the user-interface layer that lives on a window: forms
// (one real window each) and the windowless controls. It holds what both share: the window the
// element lives in, its ids, position and size, disabled and visible flags, caption, the ids of
// the controls it contains, and the user event subroutines addressed by UserEvent number.
//
// The property operations Left, Top, Width, Height, Disabled, Visible and Caption act for forms
// here; the control base overrides them. The virtual operations are what the entry points made by
// the Make...Thunk operations call, so a derived class's override is reached through them.
//
// The element owns its skin, a nine-slice image, together with the skin mode that tells the
// derived class how to use it; the image is copied in and handed out as deep copies.
//
// Building an element starts GDI+ when the layer has not started it yet (Init), so every element
// can draw from the moment it exists.

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/values.h"
#include "skin/form/form_properties.h"
#include "skin/form/method_thunk.h"
#include "skin/skin_enums.h"
#include "skin/render/nine_slice_image.h"

// UserEvent numbers run 0..16 (7 is never raised).
inline constexpr int kUserEventCount = 17;

// The values SetBounds may change; an omitted one keeps the element's current value.
struct ElementBounds {
    std::optional<int> formX, formY;
    std::optional<int> left, top;
    std::optional<int> width, height;
    std::optional<int> skinMode;
    // Given: deep-copied into the element (its own image replaced); not given: the image is kept.
    const NineSliceImage* skinImage = nullptr;
    std::optional<int> visible, disabled;
    std::optional<int> spareFirst, spareSecond;
};

class SkinElement {
public:
    SkinElement() { Init(); }
    // Copies every field; the caption, the child ids and the skin image are the copy's own.
    SkinElement(const SkinElement&) = default;
    SkinElement& operator=(const SkinElement&) = default;
    virtual ~SkinElement() = default;

    // The initialiser every element runs when it is built, before the derived classes' own:
    // starts GDI+ (version 1) when the layer has not started it. Every field keeps its zero
    // value; calling it again changes nothing.
    void Init();

    // ---- Operations reached through entry points (each class overrides what it handles) ----
    // Per class: the form's window procedure or a control's handler. The base answers 1, the
    // answer of a message nobody took.
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Repaints the element in the given RedrawMode; empty here.
    virtual void Redraw(std::int32_t mode, std::int32_t second = 0, std::int32_t third = 0);
    // Timer hooks and the one-integer hook: empty here.
    virtual void OnTimer(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    virtual void OnAnimationTimer(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    virtual void OnHook(std::int32_t value);
    // 1 when the element takes the message before its handler sees it; 0 here.
    virtual std::int32_t FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The subroutine stored for a UserEvent number; 0 for a number outside 0..16 and for 7.
    CodeAddress GetEventSubroutine(std::int32_t event) const noexcept;

    void SetState(std::int32_t value) noexcept { state_ = value; }
    std::int32_t GetState() const noexcept { return state_; }

    // ---- Property operations (form versions): with no value the getter, else the setter ----
    // Get: from GetRect. Set: stores the value and has the form's window follow (MoveResizeForm).
    virtual int Left(std::optional<int> value = std::nullopt);
    virtual int Top(std::optional<int> value = std::nullopt);
    virtual int Width(std::optional<int> value = std::nullopt);
    virtual int Height(std::optional<int> value = std::nullopt);
    // 0 while the form has no window; set stores the flag and enables or disables the window.
    virtual int Disabled(std::optional<int> value = std::nullopt);
    // 0 while the form has no window; set stores the flag, marks a hidden embedded form, and
    // shows the window without activating it or hides it. The second value is not used.
    virtual int Visible(std::optional<int> value = std::nullopt, std::optional<int> unused = std::nullopt);
    // Set stores a copy and, unless windowText is given as 0, sets the window's text too; answers
    // a copy of the caption.
    virtual Text Caption(std::optional<Text> caption = std::nullopt, std::optional<int> windowText = std::nullopt);

    // A registered control's visibility: stores it, keeps the control's record in step, passes it
    // down to the contained controls, clears the form's focus from a control being hidden and
    // redraws (Full unless redraw is given other than 1). With fromContainer set, a control
    // hidden by its own setting stays hidden and answers 0. Without a value: the visible flag.
    int ApplyVisible(std::optional<int> visibility, std::optional<int> redraw = std::nullopt,
                     std::optional<int> fromContainer = std::nullopt);

    // {form x, form y, form x + width, form y + height} and {left, top, left + width, top + height}.
    RECT GetFormRect() const noexcept;
    RECT GetRect() const noexcept;

    void SetHostWindow(HWND window) noexcept { host_ = window; }
    HWND GetHostWindow() const noexcept { return host_; }
    int HasHostWindow() const noexcept { return host_ != nullptr ? 1 : 0; }

    void SetBounds(const ElementBounds& bounds);

    std::int32_t GetContainerId() const noexcept { return containerId_; }
    void SetContainerId(std::int32_t id) noexcept { containerId_ = id; }
    std::int32_t SetId(std::int32_t id) noexcept { return id_ = id; }
    std::int32_t GetId() const noexcept { return id_; }

    // Stores a copy of the text as the caption (no window text).
    void SetCaptionText(const Text& text) { caption_ = text; }
    Text GetCaption() const { return caption_; }

    int GetSkinMode() const noexcept { return skinMode_; }
    // Replaces `out` by a deep copy of the skin image; answers the skin mode.
    int GetSkinImage(NineSliceImage& out) const;
    // Clears the skin image (not loaded, no states); the skin mode stays.
    void ClearSkinImage() { skin_.Clear(); }

    // ---- User event subroutines (0 = none) ----
    void SetLeftDownHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::LeftDown, subroutine); }
    void SetLeftUpHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::LeftUp, subroutine); }
    void SetRightDownHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::RightDown, subroutine); }
    void SetRightUpHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::RightUp, subroutine); }
    void SetLeftDoubleClickHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::LeftDoubleClick, subroutine); }
    void SetClickHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::Click, subroutine); }
    void SetRightDoubleClickHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::RightDoubleClick, subroutine); }
    void SetDestroyedHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::Destroyed, subroutine); }
    void SetMouseEnterHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::MouseEnter, subroutine); }
    void SetMouseLeaveHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::MouseLeave, subroutine); }
    void SetGotFocusHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::GotFocus, subroutine); }
    void SetLostFocusHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::LostFocus, subroutine); }
    void SetKeyDownHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::KeyDown, subroutine); }
    void SetKeyUpHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::KeyUp, subroutine); }
    void SetMovedHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::Moved, subroutine); }
    void SetResizedHandler(CodeAddress subroutine) noexcept { SetEvent(UserEvent::Resized, subroutine); }

    // ---- Entry points bound to this element; the caller owns each (FreeThunk) ----
    MethodThunk MakeFilterThunk();           // FilterMessage, 4 arguments
    MethodThunk MakeMessageThunk();          // HandleMessage, 4 arguments
    MethodThunk MakeTimerThunk();            // OnTimer, 4 arguments
    MethodThunk MakeAnimationTimerThunk();   // OnAnimationTimer, 4 arguments
    MethodThunk MakeHookThunk();             // OnHook, 1 argument
    MethodThunk MakeRedrawThunk();           // Redraw, 3 arguments
    MethodThunk MakeEventThunk();            // GetEventSubroutine, 1 argument

    // ---- Contained controls ----
    // Replaces `out` by the child ids in order; answers their number.
    int CopyChildIds(std::vector<std::int32_t>& out) const;
    void AddChildId(std::int32_t id) { childIds_.push_back(id); }
    // Removes the first occurrence only; nothing when absent.
    void RemoveChildId(std::int32_t id);

    // The ids of the form's other effectively visible controls in control n's container whose
    // rectangles meet n's, highest id first; answers their number. Out is untouched when the host
    // window is no form.
    int FindOverlappingControls(std::int32_t n, std::vector<std::int32_t>& out) const;

    int GetFormX() const noexcept { return formX_; }
    int GetFormY() const noexcept { return formY_; }

    // Back to the unregistered state, the skin image cleared. Kept: the second spare value, the
    // disabled flag, the auxiliary value and pair, and the Destroyed subroutine.
    void Reset();

    int GetVisibleFlag() const noexcept { return visible_; }
    void SetVisibleFlag(int flag) noexcept { visible_ = flag; }
    int GetDisabledFlag() const noexcept { return disabled_; }
    void SetDisabledFlag(int flag) noexcept { disabled_ = flag; }

    std::int32_t AuxValue(std::optional<std::int32_t> value = std::nullopt) noexcept;
    void SetAuxPair(std::int32_t first, std::int32_t second) noexcept { auxPair_ = {first, second}; }
    std::pair<std::int32_t, std::int32_t> GetAuxPair() const noexcept { return auxPair_; }
    std::pair<std::int32_t, std::int32_t> GetSparePair() const noexcept { return spare_; }

protected:
    // A form's window follows its stored position and size; nothing for the base. The form
    // overrides it with its move-and-resize operation.
    virtual void MoveResizeForm() {}

    // The skin image itself, for derived classes that draw it without taking a copy.
    const NineSliceImage& SkinImage() const noexcept { return skin_; }

private:
    void SetEvent(UserEvent event, CodeAddress subroutine) noexcept;

    std::vector<std::int32_t> childIds_;
    HWND host_ = nullptr;
    std::pair<std::int32_t, std::int32_t> auxPair_{0, 0};
    std::int32_t state_ = 0;
    std::int32_t containerId_ = 0;
    std::int32_t id_ = 0;
    std::int32_t formX_ = 0, formY_ = 0;
    std::int32_t left_ = 0, top_ = 0;
    std::int32_t width_ = 0, height_ = 0;
    std::pair<std::int32_t, std::int32_t> spare_{0, 0};
    std::int32_t disabled_ = 0;
    std::int32_t visible_ = 0;
    Text caption_;
    std::int32_t skinMode_ = 0;
    NineSliceImage skin_;
    std::int32_t auxValue_ = 0;
    // Stored in this order: LeftDown, LeftUp, RightDown, RightUp, LeftDoubleClick,
    // RightDoubleClick, event 7, MouseEnter, MouseLeave, GotFocus, LostFocus, KeyDown, KeyUp,
    // Click, Resized, Moved, Destroyed.
    std::array<CodeAddress, kUserEventCount> events_{};
};
