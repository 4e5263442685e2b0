// A form's title buttons as the controls layer makes them: the installer's close and minimize
// buttons at the top right of its frame band, drawn exactly as their strip frames, clicks that
// close (through the close query) and minimize, maximize and restore swapping the maximize item,
// and the toolbar following the window's width.

#include "skin/controls/title_toolbar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/embedded.h"
#include "skin/controls/image_strip.h"
#include "skin/controls/skin_button.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/window_property.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/face_pixels.h"

namespace {

using namespace control_test;

constexpr int kClose = 1;
constexpr int kMaximize = 2;
constexpr int kMinimize = 4;
constexpr int kMenu = 8;
constexpr int kSkin = 16;

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window made the way the runtime makes the start-up window.
HWND MakeStartWindow(int width = 744, int height = 454) {
    static const bool registered = [] {
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = PlainProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        cls.lpszClassName = "VeroTitleButtonsProbe";
        return RegisterClassExA(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, "VeroTitleButtonsProbe", "", WS_POPUP | WS_CLIPCHILDREN, 50, 50, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The title toolbar of a form that has one.
SkinToolbar& TitleToolbarOf(SkinForm& form) {
    return static_cast<TitleToolbar*>(form.GetTitleBar())->Toolbar();
}

// The installer's form: the start-up window attached layered with its background, a black
// rounded border and the close and minimize buttons (no show or close animation). The window is
// not shown: under Wine without a window manager a shown window takes seconds to go, and the
// buttons are drawn into the toolbar's surface and the form's picture all the same.
struct InstallerForm {
    SkinForm form;
    HWND window = nullptr;
    explicit InstallerForm(int buttons = kClose | kMinimize, int titleStrip = 0, int layered = 1) {
        UseSkinToolbarTitleBars();
        window = MakeStartWindow();
        FormAttachOptions options;
        options.backgroundImage = Bytes(embedded::windowBackground.begin(), embedded::windowBackground.end());
        options.backgroundColour = 0xECECEC;
        options.dock = 1;
        options.layered = layered;
        options.border = 1;
        options.roundCorners = 1;
        options.titleButtons = buttons;
        options.titleStrip = titleStrip;
        EXPECT_EQ(form.AttachWindow(window, options), window);
    }
    ~InstallerForm() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    SkinToolbar& Toolbar() { return TitleToolbarOf(form); }
    HDC ToolbarSurface() { return formRegistry.Find(window)->controls(Toolbar().GetId())->surface.get(); }
    // A left click at the centre of item `index`, delivered to the toolbar as the form delivers it.
    void Click(int index) {
        const RECT bar = form.GetTitleBarRect();
        const RECT item = Toolbar().ItemRect(index);
        const int x = bar.left + (item.left + item.right) / 2;
        const int y = bar.top + (item.top + item.bottom) / 2;
        const LPARAM at = MAKELPARAM(x, y);
        ForwardToControl(Toolbar().GetId(), window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ForwardToControl(Toolbar().GetId(), window, WM_LBUTTONUP, 0, at);
    }
};

std::vector<HWND> closeQueries;
std::int32_t closeAnswer = 0;
std::int32_t __stdcall CloseQuery(HWND window) {
    closeQueries.push_back(window);
    return closeAnswer;
}

face_pixels::Picture Frame(int strip, int index) {
    ImageStrip images;
    if (strip == 0) {
        images.Load(embedded::titleButtonStrip0, 0x7F007F);
    } else {
        images.Load(embedded::titleButtonStrip1);
    }
    return face_pixels::Decode(images.ImageBytes(index));
}

// A created form with the maximize and close buttons: its maximize item is the first.
HWND CreateWithMaximizeButton(SkinForm& form) {
    UseSkinToolbarTitleBars();
    HWND window = form.Create({.width = 300, .height = 200, .titleButtons = kMaximize | kClose});
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(form.MaximizeItem(), 1);
    return window;
}

}  // namespace

TEST(TitleButtons, TheInstallersFormShowsMinimizeAndCloseAtTheTitleBarsRight) {
    InstallerForm f;
    ASSERT_NE(f.form.GetTitleBar(), nullptr);
    // A layered bordered form without a skin has a frame band of 3.
    EXPECT_EQ(f.form.FrameInset(), 3);
    // 28 + 42 pixels wide, 21 high, its right edge one pixel inside the 744-pixel client area.
    const RECT bar = f.form.GetTitleBarRect();
    EXPECT_EQ(bar.left, 744 - 70 - 3 + 2);
    EXPECT_EQ(bar.top, 1);
    EXPECT_EQ(bar.right, bar.left + 70);
    EXPECT_EQ(bar.bottom, 22);
    SkinToolbar& toolbar = f.Toolbar();
    ASSERT_EQ(toolbar.ItemCount(), 2);
    EXPECT_EQ(toolbar.ItemText(1), "最小化");
    EXPECT_EQ(toolbar.ItemText(2), "关闭");
    // The texts are tooltips: no caption is drawn over the frames.
    EXPECT_EQ(toolbar.Item(1).caption, "");
    EXPECT_EQ(toolbar.Item(2).caption, "");
    // The window is at least as wide as its buttons and the frame.
    MINMAXINFO limits{};
    SendMessageA(f.window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 70 + 2 * 3);
    EXPECT_EQ(limits.ptMinTrackSize.y, 30);
}

TEST(TitleButtons, TheButtonsPixelsAreExactlyTheirStripFrames) {
    InstallerForm f;
    HDC surface = f.ToolbarSurface();
    ASSERT_NE(surface, nullptr);
    // Minimize is frame 15 (28 x 20) at the left, close frame 27 (42 x 20) after it, both at top 0.
    EXPECT_EQ(face_pixels::Mismatches(surface, 0, 0, Frame(0, 15), 0), 0);
    EXPECT_EQ(face_pixels::Mismatches(surface, 28, 0, Frame(0, 27), 0), 0);
    // The form's picture shows them at the toolbar's place, blended over the background layer:
    // every pixel, the translucent edges included.
    const RECT bar = f.form.GetTitleBarRect();
    const Surface composed = ComposeNow(f.window);
    HDC background = f.form.BackgroundSurface();
    int mismatches = 0;
    for (const auto& [left, frame] : {std::pair{0, Frame(0, 15)}, std::pair{28, Frame(0, 27)}}) {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int fx = bar.left + left + x, fy = bar.top + y;
                const std::uint32_t expected = face_pixels::OverPremultiplied(PixelAt(background, fx, fy), frame.At(x, y));
                if (!surface_pixels::Near(PixelAt(composed.get(), fx, fy), expected)) ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TitleButtons, HoverAndPressShowTheItemsHoverAndPressedFrames) {
    InstallerForm f;
    SkinToolbar& toolbar = f.Toolbar();
    const RECT bar = f.form.GetTitleBarRect();
    const LPARAM overClose = MAKELPARAM(bar.left + 28 + 20, bar.top + 10);
    ForwardToControl(toolbar.GetId(), f.window, WM_MOUSEHOVER, 0, 0);
    ForwardToControl(toolbar.GetId(), f.window, WM_MOUSEMOVE, 0, overClose);
    EXPECT_EQ(toolbar.HotItem(), 2);
    // The hover fade ends on the hover frame.
    PumpMessagesUntil([&] { return toolbar.AnimationTimer() == 0; }, 3000);
    EXPECT_EQ(face_pixels::Mismatches(f.ToolbarSurface(), 28, 0, Frame(0, 28), 0), 0);
    ForwardToControl(toolbar.GetId(), f.window, WM_LBUTTONDOWN, MK_LBUTTON, overClose);
    EXPECT_EQ(face_pixels::Mismatches(f.ToolbarSurface(), 28, 0, Frame(0, 29), 0), 0);
    // Leaving fades back to the normal frame.
    ForwardToControl(toolbar.GetId(), f.window, WM_MOUSELEAVE, 0, 0);
    PumpMessagesUntil([&] { return toolbar.AnimationTimer() == 0; }, 3000);
    EXPECT_EQ(face_pixels::Mismatches(f.ToolbarSurface(), 28, 0, Frame(0, 27), 0), 0);
    EXPECT_EQ(toolbar.HotItem(), 0);
}

TEST(TitleButtons, AClickOnCloseRunsTheFormsCloseQueryAndCloses) {
    InstallerForm f;
    f.form.SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&CloseQuery));
    closeQueries.clear();
    closeAnswer = 0;
    f.Click(2);
    PumpFor(100);
    ASSERT_EQ(closeQueries.size(), 1u);
    EXPECT_EQ(closeQueries[0], f.window);
    // Refused: the window stays.
    EXPECT_TRUE(IsWindow(f.window));
    closeAnswer = 1;
    f.Click(2);
    PumpMessagesUntil([&] { return !IsWindow(f.window); }, 2000);
    EXPECT_EQ(closeQueries.size(), 2u);
    EXPECT_FALSE(IsWindow(f.window));
}

TEST(TitleButtons, AClickOnMinimizeMinimizesTheForm) {
    InstallerForm f(kClose | kMinimize, 0, /*layered=*/0);
    f.Click(1);
    EXPECT_TRUE(IsIconic(f.window));
    EXPECT_EQ(f.form.IsMinimized(), 1);
}

TEST(TitleButtons, MaximizeAndRestoreSwapTheMaximizeItemsFramesAndText) {
    // Title strip, maximize frames, restore frames (normal, hover, pressed; strip 1 has no disabled).
    struct Case {
        int strip;
        int maximize[3];
        int restore[3];
    };
    const Case cases[] = {{0, {19, 20, 21}, {23, 24, 25}}, {1, {4, 5, 6}, {7, 8, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip);
        InstallerForm f(kClose | kMaximize, c.strip, /*layered=*/0);
        SkinToolbar& toolbar = f.Toolbar();
        ASSERT_EQ(f.form.MaximizeItem(), 1);
        EXPECT_EQ(toolbar.ItemText(1), "最大化");
        EXPECT_EQ(toolbar.Item(1).normalImage, c.maximize[0]);
        f.Click(1);
        EXPECT_EQ(f.form.IsMaximized(), 1);
        EXPECT_EQ(toolbar.ItemText(1), "还原");
        EXPECT_EQ(toolbar.Item(1).normalImage, c.restore[0]);
        EXPECT_EQ(toolbar.Item(1).hoverImage, c.restore[1]);
        EXPECT_EQ(toolbar.Item(1).pressedImage, c.restore[2]);
        // Strip 1 gives no disabled frame: the item keeps its own.
        EXPECT_EQ(toolbar.Item(1).disabledImage, c.strip == 0 ? 26 : c.maximize[0]);
        f.Click(1);
        EXPECT_EQ(f.form.IsMaximized(), 0);
        EXPECT_EQ(toolbar.ItemText(1), "最大化");
        EXPECT_EQ(toolbar.Item(1).normalImage, c.maximize[0]);
        EXPECT_EQ(toolbar.Item(1).pressedImage, c.maximize[2]);
    }
}

TEST(TitleButtons, TheToolbarFollowsTheWindowsWidth) {
    InstallerForm f(kClose | kMinimize, 0, /*layered=*/0);
    SetWindowPos(f.window, nullptr, 0, 0, 600, 454, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT bar = f.form.GetTitleBarRect();
    // A plain bordered form has a frame band of 2.
    ASSERT_EQ(f.form.FrameInset(), 2);
    EXPECT_EQ(bar.left, 600 - 70 - 2 + 2);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right - bar.left, 70);
    // The item under a point follows the toolbar.
    EXPECT_EQ(f.Toolbar().HitTest(600 - 10, 10), 2);
}

TEST(TitleButtons, TheFlagsChooseTheButtonsTheirOrderAndTheToolbarsWidth) {
    struct Case {
        int buttons;
        int strip;
        int width;
        std::vector<Text> texts;
    };
    const std::vector<Case> cases = {
        {kClose, 0, 42, {"关闭"}},
        {31, 0, 154, {"换肤", "菜单", "最小化", "最大化", "关闭"}},
        {31, 1, 151, {"换肤", "菜单", "最小化", "最大化", "关闭"}},
        {kSkin | kMenu, 1, 56, {"换肤", "菜单"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons * 10 + c.strip);
        InstallerForm f(c.buttons, c.strip, /*layered=*/0);
        const RECT bar = f.form.GetTitleBarRect();
        const int inset = f.form.FrameInset();
        EXPECT_EQ(bar.right - bar.left, c.width);
        EXPECT_EQ(bar.left, 744 - c.width - inset + 2);
        EXPECT_EQ(bar.top, inset - (c.strip == 0 ? 2 : 3));
        ASSERT_EQ(f.Toolbar().ItemCount(), static_cast<int>(c.texts.size()));
        for (int i = 1; i <= f.Toolbar().ItemCount(); ++i) EXPECT_EQ(f.Toolbar().ItemText(i), c.texts[i - 1]);
    }
}

TEST(TitleButtons, AFormWithoutButtonsHasNoTitleToolbar) {
    InstallerForm f(0);
    const RECT bar = f.form.GetTitleBarRect();
    EXPECT_TRUE(IsRectEmpty(&bar));
    EXPECT_EQ(formRegistry.Find(f.window)->controls.Size(), 0);
}

TEST(TitleButtons, ACreatedFormGetsItsButtonsToo) {
    UseSkinToolbarTitleBars();
    SkinForm form;
    HWND window = form.Create({.x = 30, .y = 30, .width = 300, .height = 200, .backgroundColour = 0xFFFFFF,
                               .titleButtons = kClose});
    ASSERT_NE(window, nullptr);
    const RECT bar = form.GetTitleBarRect();
    EXPECT_EQ(bar.right - bar.left, 42);
    EXPECT_EQ(bar.left, 300 - 42 - 0 + 2);
    EXPECT_EQ(bar.top, -2);
    DestroyWindow(window);
    // The control went with the window; the form object can have buttons again.
    EXPECT_EQ(form.GetTitleBar()->HasHostWindow(), 0);
    window = form.Create({.width = 200, .height = 100, .titleButtons = kClose | kMinimize});
    EXPECT_EQ(form.GetTitleBar()->ControlId(), 1);
    EXPECT_EQ(TitleToolbarOf(form).ItemCount(), 2);
    DestroyWindow(window);
}

TEST(TitleButtons, AFormMadeAgainWithoutAMaximizeButtonGivesNoItemTheRestoreLookOnMaximize) {
    SkinForm form;
    HWND window = CreateWithMaximizeButton(form);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);

    window = form.Create({.width = 300, .height = 200, .titleButtons = kMinimize | kClose});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(form.MaximizeItem(), 0);
    SkinToolbar& toolbar = TitleToolbarOf(form);
    SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(form.IsMaximized(), 1);
    // The minimize item keeps its own frames and text.
    EXPECT_EQ(toolbar.ItemText(1), "最小化");
    EXPECT_EQ(toolbar.Item(1).normalImage, 15);
    EXPECT_EQ(toolbar.ItemText(2), "关闭");
    DestroyWindow(window);
}

TEST(TitleButtons, ASecondCallForTheButtonsOfALiveFormAddsNoItemAndKeepsTheMaximizeItem) {
    SkinForm form;
    HWND window = CreateWithMaximizeButton(form);
    ASSERT_NE(window, nullptr);
    SkinToolbar& toolbar = TitleToolbarOf(form);
    // The same buttons asked for again, as a program reaches the operation: through the table.
    CallSubroutine(form.GetMethodCallback(74, 2), {formRegistry.IndexOfWindow(window), kMaximize | kClose});
    EXPECT_EQ(toolbar.ItemCount(), 2);
    EXPECT_EQ(form.MaximizeItem(), 1);
    SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(toolbar.ItemText(1), "还原");
    EXPECT_EQ(toolbar.Item(1).normalImage, 23);
    DestroyWindow(window);
    EXPECT_EQ(form.MaximizeItem(), 0) << "the item goes with the window";
}

TEST(TitleButtons, TheFormsCallbackTableReachesTheTitleButtonOperations) {
    UseSkinToolbarTitleBars();
    SkinForm form;
    HWND window = form.Create({.width = 300, .height = 200});
    ASSERT_NE(window, nullptr);
    const RECT none = form.GetTitleBarRect();
    EXPECT_TRUE(IsRectEmpty(&none));
    // Operation 74 builds the buttons; operation 1 is the item callback.
    const MethodThunk create = form.GetMethodCallback(74, 2);
    ASSERT_NE(create, 0u);
    CallSubroutine(create, {formRegistry.IndexOfWindow(window), kClose});
    ASSERT_NE(form.GetTitleBar(), nullptr);
    EXPECT_EQ(form.GetTitleBarRect().right - form.GetTitleBarRect().left, 42);
    const MethodThunk onButton = form.GetMethodCallback(1, 2);
    ASSERT_NE(onButton, 0u);
    // An item that is no button does nothing and answers 1.
    EXPECT_EQ(CallSubroutine(onButton, {form.GetTitleBar()->ControlId(), 5}), 1);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
    // Without a window the callback answers 0.
    EXPECT_EQ(form.OnTitleButton(1, 1), 0);
}

TEST(TitleButtons, TheSkinAndMenuButtonsCallTheirSubroutinesWithTheWindow) {
    static std::vector<std::pair<char, HWND>> calls;
    calls.clear();
    struct Handlers {
        static std::int32_t __stdcall Skin(HWND w) {
            calls.emplace_back('S', w);
            return 0;
        }
        static std::int32_t __stdcall Menu(HWND w) {
            calls.emplace_back('M', w);
            return 0;
        }
    };
    InstallerForm f(kSkin | kMenu | kClose, 0, /*layered=*/0);
    f.Click(1);   // skin without a subroutine: nothing
    EXPECT_TRUE(calls.empty());
    f.form.SetTitleButtonHandlers(reinterpret_cast<CodeAddress>(&Handlers::Menu),
                                  reinterpret_cast<CodeAddress>(&Handlers::Skin));
    f.Click(1);
    f.Click(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair('S', f.window));
    EXPECT_EQ(calls[1], std::make_pair('M', f.window));
    EXPECT_TRUE(IsWindow(f.window));
}

TEST(TitleButtons, TheToolbarLeavesWithTheWindowWithoutPresentingItsPictureAgain) {
    static int presents = 0;
    struct Observer {
        static void Count(HWND, int) { ++presents; }
    };
    InstallerForm f;
    ShowWindow(f.window, SW_SHOWNOACTIVATE);
    f.form.Present();
    ASSERT_EQ(ReadWindowProperty(f.window, kFirstShowDoneProperty), 1);
    SkinButton button;
    ASSERT_NE(button.CreateImageButton(f.window, embedded::installFaceNormal, {.left = 246, .top = 320}), 0);
    presents = 0;
    const ControlPresentObserver previous = SetControlPresentObserver(&Observer::Count);
    button.Refresh();
    EXPECT_EQ(presents, 1);
    presents = 0;
    DestroyWindow(f.window);
    SetControlPresentObserver(previous);
    EXPECT_EQ(presents, 0);
    EXPECT_EQ(f.Toolbar().GetId(), 0);
    EXPECT_EQ(button.GetId(), 0);
}

TEST(TitleButtons, AClickPostedToTheFormOnCloseRunsTheCloseQuery) {
    InstallerForm f;
    f.form.SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&CloseQuery));
    closeQueries.clear();
    closeAnswer = 1;
    const RECT bar = f.form.GetTitleBarRect();
    const LPARAM overClose = MAKELPARAM(bar.left + 28 + 21, bar.top + 10);
    PostMessageA(f.window, WM_MOUSEMOVE, 0, overClose);
    PostMessageA(f.window, WM_LBUTTONDOWN, MK_LBUTTON, overClose);
    PostMessageA(f.window, WM_LBUTTONUP, 0, overClose);
    PumpMessagesUntil([&] { return !IsWindow(f.window); }, 3000);
    ASSERT_EQ(closeQueries.size(), 1u);
    EXPECT_EQ(closeQueries[0], f.window);
    EXPECT_FALSE(IsWindow(f.window));
}
