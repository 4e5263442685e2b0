#pragma once
// The form's title toolbar as the form core sees it: one windowless toolbar control, made on the
// form window from a strip of button frames, whose items are the title-bar buttons. The controls
// layer supplies the toolbar (SetTitleBarMaker, done by the layer's start-up); until a maker is
// set, forms have no title buttons.
//
// Who owns what. The form owns its TitleBar object for the object's whole life and makes it on
// the first CreateTitleButtons; the control it creates lives in the form window's control list
// and goes with the window (the form sends every control WM_DESTROY), after which the same object
// can be created again on the form's next window.
//
// Threads: the form calls it on the form window's thread only. Frame numbers are 1-based indices
// into the strip; an item's text is its tooltip text (title buttons draw no caption).

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/values.h"
#include "skin/form/method_thunk.h"

class TitleBar {
public:
    virtual ~TitleBar() = default;

    // Creates the toolbar control on the form window at (left, top) in the client area with the
    // strip cut at its separator colour (0x00BBGGRR); answers the control id, 0 on failure.
    virtual int Create(HWND form, int left, int top, int width, int height, ByteView strip,
                       std::uint32_t separatorColour) = 0;
    // Appends an item of those frames (an absent disabled frame: the normal one) with its tooltip
    // text; answers its 1-based index, 0 when none was added.
    virtual int AddItem(int normal, int hover, int pressed, std::optional<int> disabled, const Text& tooltip) = 0;
    // Gives item `index` new frames and tooltip text (an absent disabled frame keeps the item's);
    // 1, or 0 for an index outside the items.
    virtual int SetItemImages(int index, int normal, int hover, int pressed, std::optional<int> disabled,
                              const Text& tooltip) = 0;
    // The subroutine called with [control id, item index] on every left-button release over the
    // toolbar; 0 removes it.
    virtual void SetItemCallback(CodeAddress callback) = 0;
    // A copy of item `index`'s tooltip text; empty for an index outside the items.
    virtual Text ItemText(int index) = 0;
    // The control's id, 0 while it is not created.
    virtual int ControlId() const = 0;
    // 1 while the control lives on a window.
    virtual int HasHostWindow() const = 0;
    virtual int ControlWidth() = 0;
    // Moves the control to (left, top) of the client area without repainting it.
    virtual void MoveTo(int left, int top) = 0;
};

using TitleBarMaker = std::unique_ptr<TitleBar> (*)();

// Sets the maker of forms' title toolbars (null: forms get none); answers the previous one.
TitleBarMaker SetTitleBarMaker(TitleBarMaker maker) noexcept;
// A new title toolbar from the maker; null when none is set.
std::unique_ptr<TitleBar> MakeTitleBar();
