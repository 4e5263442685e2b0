#pragma once
// One common-controls tooltip window serving the windowless controls of a form. Every tool is
// registered on the form window that hosts the control (the owner), with the control id as tool
// id and the control's rectangle in the owner's client coordinates; the tooltip subclasses the
// owner and shows the tip by itself.
//
// Copies refer to the same tooltip window. Once any copy has destroyed it, every copy holds
// handle 0 and every operation is a no-op, so no window is ever reached through a stale handle.

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "platform/values.h"

class TooltipWindow {
public:
    TooltipWindow();

    HWND Create(HWND owner, bool balloon = false);
    void Destroy();

    // Without a rectangle the tool covers the owner's whole client area, which is written back.
    void AddTool(RECT& rect, bool rectGiven, const Text& text, UINT_PTR toolId);
    void AddCallbackTool(const RECT& rect, UINT_PTR toolId);
    LRESULT SetBackColor(COLORREF colour);
    LRESULT SetTextColor(COLORREF colour);
    LRESULT SetMaxWidth(int width);   // answers the previous maximum width
    void DeleteTool(UINT_PTR toolId);
    int ToolCount() const;
    void SetToolRect(UINT_PTR toolId, const RECT& rect);
    void UpdateText(UINT_PTR toolId, const Text& text);
    HWND Handle() const;

    static constexpr int kDefaultMaxWidth = 600;

private:
    struct Shared {
        HWND tooltip = nullptr;
        HWND owner = nullptr;
    };
    TOOLINFOA Describe(UINT_PTR toolId) const;
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

    std::shared_ptr<Shared> shared_;
};
