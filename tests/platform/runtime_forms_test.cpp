#include "platform/runtime_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/loop_bound.h"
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

// The live Journal's entries; the subclass of a followed window writes to them.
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

// The messages of the windows it follows (through a subclass put on in their created event),
// recorded while it lives. Declared before the forms, so it outlives them.
struct Journal {
    std::vector<std::string> entries;
    Journal() { journal = &entries; }
    ~Journal() { journal = nullptr; }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    // What was recorded, in order, for a failure's message.
    std::string Joined() const {
        std::string joined;
        for (const std::string& entry : entries) joined += (joined.empty() ? "" : ", ") + entry;
        return joined;
    }
    void Follow(HWND window) {
        previousProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(JournalProc)));
    }
};

// A form the test loaded: its window goes when the test ends, on every path, unless it went
// first. Declared after what its events use, so it goes before them.
class TestForm {
public:
    TestForm(const char* className, WindowEvents events)
        : form_(LoadWindow(TestLayout(className), std::move(events))) {}
    ~TestForm() { Destroy(); }
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;
    LoadedWindow& operator*() const { return form_; }
    void Destroy() const {
        if (HWND window = WindowHandle(form_)) DestroyWindow(window);
    }

private:
    LoadedWindow& form_;
};

// The program's loop waits for a destruction the test asked for, which comes within moments.
constexpr DWORD kLoopBoundMs = 10000;

// Runs the program's loop, bounded: past kLoopBoundMs the test fails, naming what the loop waited
// for, and the test's form goes (and a quit is posted, should any other form of the runtime be
// left), so the loop returns.
void RunMessageLoopFor(const char* waitedFor, const TestForm* form) {
    const LoopBound bound(waitedFor, kLoopBoundMs, [form] {
        if (form) form->Destroy();
        if (LiveFormCount() > 0) PostQuitMessage(0);
    });
    RunMessageLoop();
}

}  // namespace

TEST(RuntimeForms, CreatedEventRunsHiddenBeforeTheFirstShow) {
    Journal events;
    RECT created{};
    LONG style = 0;
    const TestForm form("RtTestFormA", {.created = [&](LoadedWindow& f) {
        HWND window = WindowHandle(f);
        events.entries.push_back(IsWindowVisible(window) ? "created-visible" : "created-hidden");
        GetWindowRect(window, &created);
        style = GetWindowLongA(window, GWL_STYLE);
        events.Follow(window);
    }});
    HWND window = WindowHandle(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(events.entries.size(), 2u) << "the created event, then the first show; recorded: " << events.Joined();
    EXPECT_EQ(events.entries[0], "created-hidden");
    EXPECT_EQ(events.entries[1], "show");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(ReadUnitProperty(*form, UnitProperty::Visible), 1);
    EXPECT_EQ(created.left, 50);
    EXPECT_EQ(created.top, 60);
    EXPECT_EQ(created.right - created.left, 300);
    EXPECT_EQ(created.bottom - created.top, 200);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(ReadUnitProperty(*form, UnitProperty::Width), 300);

    WriteUnitProperty(*form, UnitProperty::Visible, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    WriteUnitProperty(*form, UnitProperty::Width, 320);
    EXPECT_EQ(ReadUnitProperty(*form, UnitProperty::Width), 320);

    DestroyWindow(window);
    EXPECT_EQ(WindowHandle(*form), nullptr);
    EXPECT_EQ(LiveFormCount(), 0);
}

TEST(RuntimeForms, TimerTicksAtTheSetPeriodAndStopsAtZero) {
    std::vector<DWORD> ticks;
    const TestForm form("RtTestFormB", {.timerTick = [&](LoadedWindow& f) {
        ticks.push_back(GetTickCount());
        if (ticks.size() == 6) WriteUnitProperty(f, UnitProperty::TimerPeriod, 0);
    }});
    EXPECT_EQ(ReadUnitProperty(*form, UnitProperty::TimerPeriod), 0);
    PumpMessagesUntil([] { return false; }, 150);
    EXPECT_TRUE(ticks.empty());   // loaded stopped

    WriteUnitProperty(*form, UnitProperty::TimerPeriod, 50);
    EXPECT_EQ(ReadUnitProperty(*form, UnitProperty::TimerPeriod), 50);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ticks.size() >= 6; }, 10000)) << "waited 10 s for six ticks";
    EXPECT_GE(ticks[5] - ticks[0], 5u * 50u - 30u);   // a lower bound only: runs may be slow
    EXPECT_EQ(ReadUnitProperty(*form, UnitProperty::TimerPeriod), 0);
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(ticks.size(), 6u);
}

TEST(RuntimeForms, DeferredDestroyEndsTheLoopAfterTheHandlerHasReturned) {
    Journal events;
    const TestForm form("RtTestFormC", {.created = [&](LoadedWindow& f) {
        HWND window = WindowHandle(f);
        events.Follow(window);
        DestroyLoadedWindow(f);
        events.entries.push_back(IsWindow(window) ? "handler-done-window-alive" : "handler-done-window-gone");
    }});
    EXPECT_NE(WindowHandle(*form), nullptr);   // still there when loading returns
    EXPECT_EQ(LiveFormCount(), 1);
    RunMessageLoopFor("the deferred destruction of the form", &form);   // returns once it is carried out
    EXPECT_EQ(WindowHandle(*form), nullptr);
    EXPECT_EQ(LiveFormCount(), 0);
    ASSERT_GE(events.entries.size(), 3u)
        << "the handler's end, the show, the destruction; recorded: " << events.Joined();
    EXPECT_EQ(events.entries.front(), "handler-done-window-alive");
    EXPECT_EQ(events.entries.back(), "ncdestroy");
    // No close request: the window never saw WM_CLOSE (DefWindowProc would have destroyed it at once).
    EXPECT_EQ(std::count(events.entries.begin(), events.entries.end(), "close"), 0);
}

TEST(RuntimeForms, LoopCountsOnlyRuntimeForms) {
    // Other top-level windows (tooltips, shadows) do not keep the loop alive.
    std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> other(
        CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                        GetModuleHandleA(nullptr), nullptr),
        &DestroyWindow);
    const TestForm form("RtTestFormD", {.created = [](LoadedWindow& f) { DestroyLoadedWindow(f); }});
    RunMessageLoopFor("the deferred destruction of the only form, beside a window of no form", &form);
    EXPECT_EQ(WindowHandle(*form), nullptr);
    EXPECT_TRUE(IsWindow(other.get()));
    other.reset();
    RunMessageLoopFor("nothing: no form is left", nullptr);   // returns at once
}
