#pragma once
// Reading a tool back from a tooltip window itself (its rectangle, flags and text), and the check
// that a control's tool follows the control: empty while it is hidden, its rectangle in the form
// once shown again, the new rectangle after a move.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "skin/controls/skin_control.h"

namespace control_test {

struct ToolInfo {
    bool found = false;
    RECT rect{};
    UINT flags = 0;
    std::string text;
};

inline ToolInfo ReadTool(HWND tooltip, HWND owner, UINT_PTR id) {
    char text[256] = {};
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = owner;
    info.uId = id;
    info.lpszText = text;
    ToolInfo tool;
    tool.found = SendMessageA(tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    tool.rect = info.rect;
    tool.flags = info.uFlags;
    tool.text = text;
    return tool;
}

// The control is shown; its tool is its id on its form window. It ends shown, moved by 40 pixels.
inline void ExpectToolFollowsControl(SkinControl& control, HWND tooltip) {
    const auto rect = [&] {
        const ToolInfo tool = ReadTool(tooltip, control.GetHostWindow(), static_cast<UINT_PTR>(control.GetId()));
        EXPECT_TRUE(tool.found);
        return tool.rect;
    };
    const RECT at = control.GetFormRect();
    control.Visible(0);
    RECT r = rect();
    EXPECT_TRUE(IsRectEmpty(&r)) << "hidden";
    control.Visible(1);
    r = rect();
    EXPECT_TRUE(EqualRect(&r, &at)) << "shown again";
    control.Left(control.Left() + 40);
    const RECT moved{at.left + 40, at.top, at.right + 40, at.bottom};
    r = rect();
    EXPECT_TRUE(EqualRect(&r, &moved)) << "moved";
}

}  // namespace control_test
