/*
 * Tests the TooltipWindow wrapper against a real tooltip control over a visible popup owner, which
 * the fixture creates and destroys around each test. Tools are read back with ReadTool, which
 * queries the tooltip window itself, so the checks see what the control holds rather than what the
 * wrapper remembers. The tests cover the window's styles and width, tools with and without a given
 * rectangle, copies sharing one window, and that only Destroy ends the window.
 */
#include "skin/controls/tooltip_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "tests/controls/tool_info.h"

namespace {

using control_test::ReadTool;
using control_test::ToolInfo;

class TooltipTest : public testing::Test {
protected:
    void SetUp() override {
        // A 320x200 popup gives a known client area, which the whole-area tool in the rectangle
        // test expects back.
        owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 320, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override { DestroyWindow(owner_); }

    HWND owner_ = nullptr;
};

}  // namespace

TEST_F(TooltipTest, CreateMakesATopmostTooltipOfMaximumWidth600) {
    TooltipWindow tip;
    EXPECT_EQ(tip.Handle(), nullptr);
    HWND window = tip.Create(owner_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(tip.Handle(), window);
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    EXPECT_EQ(lstrcmpiA(cls, "ToolTips_class32"), 0) << cls;
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & TTS_ALWAYSTIP);
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON);
    EXPECT_EQ(SendMessageA(window, TTM_GETMAXTIPWIDTH, 0, 0), 600);
    EXPECT_EQ(tip.SetMaxWidth(250), 600);   // answers the previous width
    tip.Destroy();

    TooltipWindow balloon;
    balloon.Create(owner_, true);
    EXPECT_TRUE(GetWindowLongA(balloon.Handle(), GWL_STYLE) & TTS_BALLOON);
    balloon.Destroy();
}

TEST_F(TooltipTest, ToolsWithAndWithoutRectangle) {
    TooltipWindow tip;
    tip.Create(owner_);
    RECT given{10, 20, 110, 60};
    tip.AddTool(given, true, "安装", 3);
    RECT whole{1, 2, 3, 4};
    // With false, the {1, 2, 3, 4} passed in is overwritten rather than used, and empty text is
    // accepted as well.
    tip.AddTool(whole, false, "", 4);
    EXPECT_EQ(whole.left, 0);   // the owner's client area, handed back
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.right, 320);
    EXPECT_EQ(whole.bottom, 200);
    EXPECT_EQ(tip.ToolCount(), 2);

    // The tooltip keys each tool by owner window and id, so this reads back the tool that AddTool
    // gave id 3.
    ToolInfo tool = ReadTool(tip.Handle(), owner_, 3);
    ASSERT_TRUE(tool.found);
    EXPECT_TRUE(tool.flags & TTF_SUBCLASS);
    EXPECT_EQ(tool.rect.left, 10);
    EXPECT_EQ(tool.rect.bottom, 60);
    EXPECT_EQ(tool.text, "安装");

    tip.SetToolRect(3, RECT{0, 0, 5, 5});
    tip.UpdateText(3, "完成");
    tool = ReadTool(tip.Handle(), owner_, 3);
    ASSERT_TRUE(tool.found);
    EXPECT_EQ(tool.rect.right, 5);
    EXPECT_EQ(tool.text, "完成");

    tip.DeleteTool(3);
    EXPECT_EQ(tip.ToolCount(), 1);
    tip.Destroy();
}

TEST_F(TooltipTest, CopiesShareOneWindowAndDestroyLeavesNoStaleHandle) {
    TooltipWindow tip;
    HWND window = tip.Create(owner_);
    // The copy holds the same handle, so a tool added through it shows up in the original's count.
    TooltipWindow copy = tip;
    EXPECT_EQ(copy.Handle(), window);
    RECT rect{0, 0, 10, 10};
    copy.AddTool(rect, true, "x", 9);
    EXPECT_EQ(tip.ToolCount(), 1);

    // Destroying through the copy also clears the original's handle, so both objects see one
    // shared handle state.
    copy.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(tip.Handle(), nullptr);
    EXPECT_EQ(copy.Handle(), nullptr);
    // Every later operation is a no-op.
    tip.Destroy();
    tip.AddTool(rect, true, "y", 1);
    EXPECT_EQ(tip.ToolCount(), 0);
    EXPECT_EQ(tip.SetMaxWidth(100), 0);
}

TEST_F(TooltipTest, ReleasingTheObjectKeepsTheWindow) {
    HWND window = nullptr;
    {
        // Leaving scope without Destroy must keep the window, so the test destroys it itself at
        // the end.
        TooltipWindow tip;
        window = tip.Create(owner_);
    }
    EXPECT_TRUE(IsWindow(window));   // only Destroy ends the window
    DestroyWindow(window);
}
