#include "platform/runtime_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

WindowLayout TestLayout(const char* className) {
    WindowLayout layout;
    layout.name = "窗口";
    layout.className = className;
    layout.left = 50;
    layout.top = 60;
    layout.width = 300;
    layout.height = 200;
    return layout;
}

// Records the messages a loaded window gets, through a subclass put on in the created event.
std::vector<std::string>* journal = nullptr;
WNDPROC previousProc = nullptr;
LRESULT CALLBACK JournalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (journal) {
        if (message == WM_SHOWWINDOW) journal->push_back(wParam ? "show" : "hide");
        if (message == WM_CLOSE) journal->push_back("close");
        if (message == WM_NCDESTROY) journal->push_back("ncdestroy");
    }
    return CallWindowProcA(previousProc, window, message, wParam, lParam);
}

}  // namespace

TEST(RuntimeForms, CreatedEventRunsHiddenBeforeTheFirstShow) {
    std::vector<std::string> events;
    journal = &events;
    RECT created{};
    LONG style = 0;
    LoadedWindow& form = LoadWindow(TestLayout("RtTestFormA"), {.created = [&](LoadedWindow& f) {
        HWND window = WindowHandle(f);
        events.push_back(IsWindowVisible(window) ? "created-visible" : "created-hidden");
        GetWindowRect(window, &created);
        style = GetWindowLongA(window, GWL_STYLE);
        previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(JournalProc)));
    }});
    HWND window = WindowHandle(form);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "created-hidden");
    EXPECT_EQ(events[1], "show");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(ReadUnitProperty(form, UnitProperty::Visible), 1);
    EXPECT_EQ(created.left, 50);
    EXPECT_EQ(created.top, 60);
    EXPECT_EQ(created.right - created.left, 300);
    EXPECT_EQ(created.bottom - created.top, 200);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(ReadUnitProperty(form, UnitProperty::Width), 300);

    WriteUnitProperty(form, UnitProperty::Visible, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    WriteUnitProperty(form, UnitProperty::Width, 320);
    EXPECT_EQ(ReadUnitProperty(form, UnitProperty::Width), 320);

    DestroyWindow(window);
    journal = nullptr;
    EXPECT_EQ(WindowHandle(form), nullptr);
    EXPECT_EQ(LiveFormCount(), 0);
}

TEST(RuntimeForms, TimerTicksAtTheSetPeriodAndStopsAtZero) {
    std::vector<DWORD> ticks;
    LoadedWindow* loaded = nullptr;
    LoadedWindow& form = LoadWindow(TestLayout("RtTestFormB"), {.timerTick = [&](LoadedWindow& f) {
        ticks.push_back(GetTickCount());
        if (ticks.size() == 6) WriteUnitProperty(f, UnitProperty::TimerPeriod, 0);
    }});
    loaded = &form;
    EXPECT_EQ(ReadUnitProperty(form, UnitProperty::TimerPeriod), 0);
    PumpMessagesUntil([] { return false; }, 150);
    EXPECT_TRUE(ticks.empty());   // loaded stopped

    WriteUnitProperty(form, UnitProperty::TimerPeriod, 50);
    EXPECT_EQ(ReadUnitProperty(form, UnitProperty::TimerPeriod), 50);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ticks.size() >= 6; }, 10000));
    EXPECT_GE(ticks[5] - ticks[0], 5u * 50u - 30u);   // a lower bound only: runs may be slow
    EXPECT_EQ(ReadUnitProperty(*loaded, UnitProperty::TimerPeriod), 0);
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(ticks.size(), 6u);
    DestroyWindow(WindowHandle(form));
}

TEST(RuntimeForms, DeferredDestroyEndsTheLoopAfterTheHandlerHasReturned) {
    std::vector<std::string> events;
    journal = &events;
    LoadedWindow& form = LoadWindow(TestLayout("RtTestFormC"), {.created = [&](LoadedWindow& f) {
        HWND window = WindowHandle(f);
        previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(JournalProc)));
        DestroyLoadedWindow(f);
        events.push_back(IsWindow(window) ? "handler-done-window-alive" : "handler-done-window-gone");
    }});
    EXPECT_NE(WindowHandle(form), nullptr);   // still there when loading returns
    EXPECT_EQ(LiveFormCount(), 1);
    RunMessageLoop();                         // returns once the destruction is carried out
    journal = nullptr;
    EXPECT_EQ(WindowHandle(form), nullptr);
    EXPECT_EQ(LiveFormCount(), 0);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "handler-done-window-alive");
    EXPECT_EQ(events.back(), "ncdestroy");
    // No close request: the window never saw WM_CLOSE (DefWindowProc would have destroyed it at once).
    EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 0);
}

TEST(RuntimeForms, LoopCountsOnlyRuntimeForms) {
    // Other top-level windows (tooltips, shadows) do not keep the loop alive.
    HWND other = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    LoadedWindow& form = LoadWindow(TestLayout("RtTestFormD"), {.created = [](LoadedWindow& f) { DestroyLoadedWindow(f); }});
    RunMessageLoop();
    EXPECT_EQ(WindowHandle(form), nullptr);
    EXPECT_TRUE(IsWindow(other));
    DestroyWindow(other);
    RunMessageLoop();   // nothing left: returns at once
}
