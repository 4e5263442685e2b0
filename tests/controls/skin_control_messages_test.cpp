/*
 * Tests how skin controls on a shown form answer window messages. Each test creates controls on
 * the fixture's form and sends messages through ForwardToControl, the way the host delivers them.
 * It then checks the answers, the stages a test control records, the form's focused and hovered
 * ids, the form's window properties and class cursor, and the redraws. Event subroutines are plain
 * functions registered by address; they append their arguments to the shared `calls` vector, which
 * SetUp clears. SetUp's control takes id 1, so controls a test creates get 2, 3 and so on, and the
 * tests expect a freed id to be given out again.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "skin/controls/control_rect_buffers.h"
#include "skin/controls/skin_control.h"
#include "skin/form/form_support.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/test_control.h"
#include "tests/form/cursor_files.h"

namespace {

using namespace control_test;

// What the event subroutines were called with.
std::vector<std::vector<std::int32_t>> calls;
// The answer KeyEvent gives back, so a test can see a handler's answer reach the sender; SetUp
// puts it back to 1.
std::int32_t keyAnswer = 1;

// Records only the id and always answers 1.
std::int32_t __stdcall OneArgument(std::int32_t id) {
    calls.push_back({id});
    return 1;
}
// Records id, key and modifiers as one call and answers whatever keyAnswer holds at that moment.
std::int32_t __stdcall KeyEvent(std::int32_t id, std::int32_t key, std::int32_t modifiers) {
    calls.push_back({id, key, modifiers});
    return keyAnswer;
}

// Turns any function pointer into the CodeAddress the handler setters take; `auto*` lets both
// subroutine signatures pass.
CodeAddress Address(auto* function) {
    return reinterpret_cast<CodeAddress>(function);
}

// Addresses the message by the control's id and host window, as the form would, rather than
// calling the control directly; wParam and lParam default to 0.
LRESULT Send(const SkinControl& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ForwardToControl(control.GetId(), control.GetHostWindow(), message, wParam, lParam);
}

// Gives the window message number of a ControlMessage enumerator.
UINT Msg(ControlMessage message) {
    return ToMessage(message);
}

// Builds a full 256-entry key state with the 0x80 down bit on each listed virtual key and every
// other key up, then installs it for this thread; an empty list releases every key.
void SetKeys(std::initializer_list<int> down) {
    BYTE state[256] = {};
    for (int key : down) state[key] = 0x80;
    SetKeyboardState(state);
}

// A window as a failure names it: the form, the child, none or another one by class and thread.
std::string Named(HWND window, HWND child, HWND form) {
    // Checks run in this order: no window first, then the form, then the child; any other window
    // is described by class name and owning thread so a failure shows whether the focus went to
    // another thread. The class name is cut at 63 characters.
    if (window == nullptr) return "none";
    if (window == form) return "the form";
    if (window == child) return "the child";
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    return std::string("a window of class ") + cls + " on thread " +
           std::to_string(GetWindowThreadProcessId(window, nullptr)) + " (this one is " +
           std::to_string(GetCurrentThreadId()) + ")";
}

// Fixture: one shown form and one test control on it, with the shared event record reset before
// each test.
class ControlMessages : public testing::Test {
protected:
    void SetUp() override {
        // `calls` and `keyAnswer` are globals that outlive each test, so they are reset here, not
        // by the fixture's members.
        calls.clear();
        keyAnswer = 1;
        // Tests rely on this control being id 1: they use it as container 1, hover id 1 and expect
        // it in event records.
        ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 20, .width = 30, .height = 40}), 1);
    }
    // Releases every key so modifiers set by SetKeys do not reach the next test.
    void TearDown() override { SetKeys({}); }

    // Gives the keyboard focus to `child`, a window on the form. The form, a window of this
    // thread, is shown and made the foreground and active window first, as this thread may do
    // for its own windows with no window manager's help; a focus that still goes elsewhere fails,
    // naming where it is.
    testing::AssertionResult FocusChildWindow(HWND child) {
        // The form is shown and activated before SetFocus so the child is inside the active window
        // when it takes the focus.
        ShowWindow(f.window, SW_SHOW);
        SetForegroundWindow(f.window);
        SetActiveWindow(f.window);
        SetFocus(child);
        // Success is read back from GetFocus rather than from SetFocus's own return.
        if (GetFocus() == child) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the child window did not take the focus: the focus is on " << Named(GetFocus(), child, f.window)
               << ", the active window is " << Named(GetActiveWindow(), child, f.window) << ", the foreground window is "
               << Named(GetForegroundWindow(), child, f.window) << "; the form is "
               << (IsWindowVisible(f.window) ? "shown" : "hidden") << (IsWindowEnabled(f.window) ? "" : " and disabled")
               << ", the child " << (IsWindowVisible(child) ? "shown" : "hidden")
               << (IsWindowEnabled(child) ? "" : " and disabled");
    }

    // The fixture's control sits at left 10, top 20, 30 wide and 40 high on this form.
    ShownForm f;
    TestControl control;
};

}  // namespace

// WM_LBUTTONUP through ForwardToControl, the test control: the stages that see it.
constexpr UINT kUp = WM_LBUTTONUP;
// Each entry expects WM_LBUTTONUP at one stage with its wParam checked, in the order filter,
// class, default.
const SequenceEntry kEveryStage[] = {{kUp, kCheckWParam, kFilter}, {kUp, kCheckWParam, kClass}, {kUp, kCheckWParam, kDefault}};
const SequenceEntry kFilterOnly[] = {{kUp, kCheckWParam, kFilter}};
const SequenceEntry kFilterAndClass[] = {{kUp, kCheckWParam, kFilter}, {kUp, kCheckWParam, kClass}};

// A filter that takes the message stops it there and answers 0; a class that takes it stops it
// before the default stage with its own answer, 7 here; if neither takes it, the default answers
// 1. The record is cleared and switched on only around each Send, so each case sees just its own
// stages.
TEST_F(ControlMessages, TheHandlerAsksTheFilterFirstThenTheClassThenTheDefault) {
    struct Case {
        const char* name;
        UINT filterTakes;
        UINT classTakes;
        LRESULT answer;
        std::span<const SequenceEntry> stages;
    };
    const Case cases[] = {
        {"every stage passes it on", 0, 0, 1, kEveryStage},
        {"the filter takes it: answer 0", kUp, 0, 0, kFilterOnly},
        {"the class answers it", 0, kUp, 7, kFilterAndClass},
    };
    for (const Case& c : cases) {
        control.heard.Clear();
        control.filterTakes = c.filterTakes;
        control.classTakes = c.classTakes;
        control.recording = true;
        EXPECT_EQ(Send(control, kUp), c.answer) << c.name;
        control.recording = false;
        EXPECT_SEQUENCE(control.heard, c.stages, c.name);
    }
}

TEST_F(ControlMessages, TheDefaultHandlingAnswersAsItsTableSays) {
    // Distinct colour and alpha values, so the GetBackColor and GetBackAlpha replies can be told
    // apart from the common answer 1.
    control.SetBackground(0x123456, 77);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LRESULT answer;
    };
    // Mouse, key and private messages without handlers answer 1, as does a private number the
    // table does not know. Both rectangle requests answer with the address of the one shared
    // rectReplyBuffer.
    const Case cases[] = {
        {"WM_LBUTTONUP", WM_LBUTTONUP, 0, 1},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, 1},
        {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, 0, 1},
        {"WM_MOUSEWHEEL", WM_MOUSEWHEEL, 0, 1},
        {"ClickReleased", Msg(ControlMessage::ClickReleased), 0, 1},
        {"GetBackColor", Msg(ControlMessage::GetBackColor), 0, 0x123456},
        {"GetBackAlpha", Msg(ControlMessage::GetBackAlpha), 0, 77},
        {"IsVisible", Msg(ControlMessage::IsVisible), 0, 1},
        {"GetRect", Msg(ControlMessage::GetRect), 0, RectAddress(rectReplyBuffer)},
        {"GetWindowRect", Msg(ControlMessage::GetWindowRect), 0, RectAddress(rectReplyBuffer)},
        {"WM_KEYDOWN without a subroutine", WM_KEYDOWN, 'A', 1},
        {"WM_KEYUP without a subroutine", WM_KEYUP, 'A', 1},
        {"an unknown private number", 1170, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(control, c.message, c.wParam), c.answer);
    }
    // SetBackground carries the colour in wParam and the alpha in lParam; it answers 1 and both
    // values change.
    EXPECT_EQ(Send(control, Msg(ControlMessage::SetBackground), 0xABCDEF, 9), 1);
    EXPECT_EQ(control.BackColor(), 0xABCDEF);
    EXPECT_EQ(control.GetBackAlpha(), 9);
}

TEST_F(ControlMessages, RectangleRepliesAreInFormAndContainerCoordinatesInOneSharedBuffer) {
    TestControl child;
    // Inside container 1, the fixture's control at (10, 20), at (3, 4), 5 by 6: the form rectangle
    // is 10+3=13, 20+4=24, 13+5=18, 24+6=30.
    ASSERT_EQ(child.Create(f.window, {.containerId = 1, .left = 3, .top = 4, .width = 5, .height = 6}), 2);
    const LRESULT first = Send(child, Msg(ControlMessage::GetRect));
    // Copied out at once, because the next rectangle request writes into the same buffer.
    const RECT form = *ReadRectReply(first);
    EXPECT_EQ(form.left, 13);
    EXPECT_EQ(form.top, 24);
    EXPECT_EQ(form.right, 18);
    EXPECT_EQ(form.bottom, 30);
    const LRESULT second = Send(child, Msg(ControlMessage::GetWindowRect));
    // Both requests answer with the same address, so a caller must copy a reply before asking
    // again.
    EXPECT_EQ(first, second);
    // The first answer's buffer now holds the second rectangle.
    const RECT* buffer = reinterpret_cast<const RECT*>(first);
    // GetWindowRect gives container coordinates: left 3, bottom 4+6=10.
    EXPECT_EQ(buffer->left, 3);
    EXPECT_EQ(buffer->bottom, 10);
}

TEST_F(ControlMessages, KeyEventsCarryTheIdTheKeyAndTheModifiersAndTheirAnswer) {
    // The same subroutine serves key down and key up, so `calls` shows both in order.
    control.SetKeyDownHandler(Address(&KeyEvent));
    control.SetKeyUpHandler(Address(&KeyEvent));
    SetKeys({VK_CONTROL, VK_SHIFT});
    // With Control and Shift down the handler is expected to get modifiers 3; Alt alone gives 4
    // further on.
    EXPECT_EQ(Send(control, WM_KEYDOWN, 'Q'), 1);
    SetKeys({VK_MENU});
    keyAnswer = 0;
    // WM_SYSKEYUP reaches the key-up handler too, and keyAnswer 0 shows that the handler's answer
    // is what Send returns.
    EXPECT_EQ(Send(control, WM_SYSKEYUP, VK_F4), 0);
    const std::vector<std::vector<std::int32_t>> expected = {{1, 'Q', 3}, {1, VK_F4, 4}};
    EXPECT_EQ(calls, expected);
}

TEST_F(ControlMessages, FocusHoverAndLeaveEventsCarryTheId) {
    // One subroutine for all five events, so `calls` holds one entry per event, each with id 1.
    control.SetGotFocusHandler(Address(&OneArgument));
    control.SetLostFocusHandler(Address(&OneArgument));
    control.SetMouseEnterHandler(Address(&OneArgument));
    control.SetMouseLeaveHandler(Address(&OneArgument));
    control.SetDestroyedHandler(Address(&OneArgument));
    EXPECT_EQ(Send(control, WM_SETFOCUS), 1);
    EXPECT_EQ(Send(control, WM_KILLFOCUS), 1);
    EXPECT_EQ(Send(control, WM_MOUSEHOVER), 1);
    EXPECT_EQ(Send(control, WM_MOUSELEAVE), 1);
    // Destroying the control fires the destroyed handler, the fifth entry.
    control.Destroy();
    EXPECT_EQ(calls, (std::vector<std::vector<std::int32_t>>{{1}, {1}, {1}, {1}, {1}}));
}

TEST_F(ControlMessages, FocusGoesThroughTheFormWhichTellsTheOldAndTheNewControl) {
    TestControl other;
    // Control 2 can take the focus and control 3 cannot.
    ASSERT_EQ(other.Create(f.window, {.focusable = 1}), 2);
    TestControl plain;
    ASSERT_EQ(plain.Create(f.window), 3);
    SetFocus(f.window);   // the form has the keyboard focus already: no WM_SETFOCUS of its own
    other.recording = true;
    // Focus goes through the form: the form records id 2 and control 2 hears WM_SETFOCUS at all
    // three stages.
    EXPECT_TRUE(other.Focus());
    EXPECT_TRUE(other.HasFocus());
    EXPECT_EQ(f.form.FocusedId(), 2);
    // Focused again: WM_SETFOCUS again, no WM_KILLFOCUS.
    EXPECT_TRUE(other.Focus());
    other.recording = false;
    // Focus twice, focus control 2 on the test form: what control 2 hears.
    const SequenceEntry kTwice[] = {{WM_SETFOCUS, kCheckWParam, kFilter}, {WM_SETFOCUS, kCheckWParam, kClass},
                                    {WM_SETFOCUS, kCheckWParam, kDefault}, {WM_SETFOCUS, kCheckWParam, kFilter},
                                    {WM_SETFOCUS, kCheckWParam, kClass},   {WM_SETFOCUS, kCheckWParam, kDefault}};
    EXPECT_SEQUENCE(other.heard, kTwice, "focused twice");

    // A control that cannot take the focus, and ids outside the list, are refused.
    EXPECT_FALSE(plain.Focus());
    // FocusControl with wParam 0 or with 4, an id that is in no slot, answers 0 and leaves the
    // focused id at 2.
    EXPECT_EQ(CallFormProc(f.window, Msg(ControlMessage::FocusControl), 0, 0), 0);
    EXPECT_EQ(CallFormProc(f.window, Msg(ControlMessage::FocusControl), 4, 0), 0);
    EXPECT_EQ(f.form.FocusedId(), 2);

    // Moving on: the old control hears WM_KILLFOCUS.
    control.Destroy();
    TestControl third;
    ASSERT_EQ(third.Create(f.window, {.focusable = 1}), 1);
    // Cleared so that only what the move to control 1 causes is recorded.
    other.heard.Clear();
    other.recording = true;
    EXPECT_TRUE(third.Focus());
    other.recording = false;
    // Focus moves from control 2 to another: what control 2 hears.
    const SequenceEntry kKilled[] = {{WM_KILLFOCUS, kCheckWParam, kFilter}, {WM_KILLFOCUS, kCheckWParam, kClass},
                                     {WM_KILLFOCUS, kCheckWParam, kDefault}};
    EXPECT_SEQUENCE(other.heard, kKilled, "focus moved on");
    EXPECT_FALSE(other.HasFocus());
}

TEST_F(ControlMessages, NeitherAControlInADisabledContainerNorADisabledOneOnTheFormTakesTheFocus) {
    TestControl inner;
    ASSERT_EQ(inner.Create(f.window, {.containerId = 1, .focusable = 1}), 2);
    // Control 1 is inner's container; disabling it refuses inner's focus although inner itself is
    // enabled.
    control.Disabled(1);
    EXPECT_FALSE(inner.Focus());
    TestControl disabled;
    ASSERT_EQ(disabled.Create(f.window, {.focusable = 1, .disabled = 1}), 3);
    EXPECT_FALSE(disabled.Focus());
}

TEST_F(ControlMessages, HidingOrDestroyingTheFocusedControlClearsTheFormsFocus) {
    TestControl other;
    ASSERT_EQ(other.Create(f.window, {.focusable = 1}), 2);
    ASSERT_TRUE(other.Focus());
    // Hiding the focused control clears the form's focused id; it is shown and focused again so
    // destroying it can be checked from the same state.
    other.Visible(0);
    EXPECT_EQ(f.form.FocusedId(), 0);
    other.Visible(1);
    ASSERT_TRUE(other.Focus());
    other.Destroy();
    EXPECT_EQ(f.form.FocusedId(), 0);
}

TEST_F(ControlMessages, TakingTheFocusFromAChildWindowSwapsTheFormsKeyProcedureUntilTheFocusGoes) {
    // A real child window on the form, so that the keyboard focus starts outside any skin control.
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, f.window, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(FocusChildWindow(edit));
    // The form's key procedure property before the control takes the focus, which WM_KILLFOCUS
    // must restore.
    const std::intptr_t saved = ReadWindowProperty(f.window, kFormProcProperty);
    // Taking the focus from the child window puts FocusedKeyProc in the property and moves the
    // keyboard focus to the form.
    Send(control, WM_SETFOCUS);
    EXPECT_EQ(ReadWindowProperty(f.window, kFormProcProperty), reinterpret_cast<std::intptr_t>(&FocusedKeyProc));
    EXPECT_EQ(GetFocus(), f.window);
    Send(control, WM_KILLFOCUS);
    EXPECT_EQ(ReadWindowProperty(f.window, kFormProcProperty), saved);
    DestroyWindow(edit);
}

TEST_F(ControlMessages, AFocusedControlThatIsDisabledHiddenOrDestroyedGivesTheKeyProcedureBackAtOnce) {
    // A disabled or hidden control hears that it lost the focus; a destroyed one drops it unheard.
    const struct {
        const char* name;
        void (*dropFocus)(TestControl&);
        std::vector<std::vector<std::int32_t>> lostFocusEvents;
    } cases[] = {
        {"disabled", [](TestControl& c) { c.Disabled(1); }, {{2}}},
        {"hidden", [](TestControl& c) { c.Visible(0); }, {{2}}},
        {"destroyed", [](TestControl& c) { c.Destroy(); }, {}},
    };
    HWND edit =
        CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, f.window, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // Read once before the loop; each case must end with the property back at this value.
    const std::intptr_t saved = ReadWindowProperty(f.window, kFormProcProperty);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestControl focused;
        // Each case expects id 2 again, so each iteration's control must free its id when it
        // leaves scope; left 50 keeps it clear of control 1.
        ASSERT_EQ(focused.Create(f.window, {.left = 50, .focusable = 1}), 2);
        focused.SetLostFocusHandler(Address(&OneArgument));
        ASSERT_TRUE(FocusChildWindow(edit));
        // A press on the control while the child window had the focus: the form's focus moves to
        // it and it swaps the form's key procedure.
        SendMessageA(f.window, ToMessage(FormMessage::WriteFocusedId), 2, 0);
        Send(focused, WM_SETFOCUS);
        ASSERT_EQ(ReadWindowProperty(f.window, kFormProcProperty), reinterpret_cast<std::intptr_t>(&FocusedKeyProc));
        // Drops any events from setting up the focus, so only what the drop causes is compared.
        calls.clear();
        // Disabling or hiding calls the lost-focus handler with id 2; destroying calls none. In
        // every case the key procedure comes back and the focused id becomes 0.
        c.dropFocus(focused);
        EXPECT_EQ(ReadWindowProperty(f.window, kFormProcProperty), saved);
        EXPECT_EQ(calls, c.lostFocusEvents);
        EXPECT_EQ(f.form.FocusedId(), 0);
    }
    DestroyWindow(edit);
}

TEST_F(ControlMessages, LosingTheFocusRepaintsOnlyCheckBoxesInFull) {
    TestControl box;
    // The base Create makes a CheckBox with id 2.
    ASSERT_EQ(box.SkinControl::Create(f.window, ControlType::CheckBox), 2);
    // Creation may redraw, so both records are cleared and only what WM_KILLFOCUS causes is
    // compared.
    box.redraws.clear();
    control.redraws.clear();
    Send(box, WM_KILLFOCUS);
    Send(control, WM_KILLFOCUS);
    // The check box redraws once, in full; the plain control does not redraw at all.
    EXPECT_EQ(box.redraws, std::vector<RedrawMode>{RedrawMode::Full});
    EXPECT_TRUE(control.redraws.empty());
}

TEST_F(ControlMessages, MoveMessagesMoveRedrawAndPresentByMode) {
    struct Case {
        const char* name;
        MoveMode mode;
        std::vector<RedrawMode> redraws;   // the class's redraws
        bool presents;
    };
    // In this order: the control is first painted by the second case and first shown by the third.
    const Case cases[] = {
        {"MoveOnly", MoveMode::MoveOnly, {}, false},
        {"MoveRedraw", MoveMode::MoveRedraw, {RedrawMode::Normal}, false},
        {"MoveRedrawPresent", MoveMode::MoveRedrawPresent, {RedrawMode::Normal}, true},
        {"4 acts as MoveOnly", static_cast<MoveMode>(4), {}, false},
    };
    // Each case moves 5 further right, so column left+29 lies outside the rectangle of every
    // earlier case and shows only what this case presents.
    int left = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.redraws.clear();
        left += 5;
        RECT moved{left, 7, left + 30, 47};
        // wParam carries the move mode and lParam points at the new rectangle in form coordinates;
        // each mode answers 1. A mode of 4, outside the named modes, acts as MoveOnly.
        EXPECT_EQ(Send(control, WM_MOVE, ToInt(c.mode), reinterpret_cast<LPARAM>(&moved)), 1);
        // The form's record of control 1 and the control itself take the new left in every mode;
        // only redraws and presenting depend on the mode.
        EXPECT_EQ(f.Record().controls(1)->rect.left, left);
        EXPECT_EQ(control.Left(), left);
        EXPECT_EQ(control.redraws, c.redraws);
        // The new rectangle's right column reaches the picture only with a present.
        EXPECT_EQ(PixelAt(f.Kept(), left + 29, 27) == kRed, c.presents);
    }
}

TEST_F(ControlMessages, TheContainerNoticeReachesOnlyAContainerOfTypeContainer) {
    TestControl box;
    // Control 2 has type Container, 100 by 100; control 1 is a plain test control that others can
    // still name as their container.
    ASSERT_EQ(box.SkinControl::Create(f.window, ControlType::Container, {.width = 100, .height = 100}), 2);
    TestControl inBox, inPlain, onForm;
    ASSERT_EQ(inBox.Create(f.window, {.containerId = 2}), 3);
    ASSERT_EQ(inPlain.Create(f.window, {.containerId = 1}), 4);
    ASSERT_EQ(onForm.Create(f.window), 5);
    box.recording = true;
    control.recording = true;
    RECT r{1, 2, 3, 4};
    // Three ContainerNotice moves with the same rectangle, from controls in the Container, in the
    // plain control and on the form.
    Send(inBox, WM_MOVE, ToInt(MoveMode::ContainerNotice), reinterpret_cast<LPARAM>(&r));
    Send(inPlain, WM_MOVE, ToInt(MoveMode::ContainerNotice), reinterpret_cast<LPARAM>(&r));
    Send(onForm, WM_MOVE, ToInt(MoveMode::ContainerNotice), reinterpret_cast<LPARAM>(&r));
    box.recording = false;
    control.recording = false;
    // Container notices from three controls: only the one inside the Container reaches it.
    const UINT moved = Msg(ControlMessage::ChildMoved);
    // Only the filter stage checks lParam: the notice passes on the sender's own rectangle
    // pointer.
    const SequenceEntry kNotice[] = {{moved, kCheckWParam | kCheckLParam, kFilter, reinterpret_cast<LPARAM>(&r)},
                                     {moved, kCheckWParam, kClass},
                                     {moved, kCheckWParam, kDefault}};
    EXPECT_SEQUENCE(box.heard, kNotice, "container notices");
    EXPECT_SEQUENCE(control.heard, std::span<const SequenceEntry>{}, "a plain container hears none");
}

TEST_F(ControlMessages, ChildAddedAndChildRemovedKeepTheListOfContainedIds) {
    TestControl b, c;
    ASSERT_EQ(b.Create(f.window), 2);
    ASSERT_EQ(c.Create(f.window), 3);
    // ChildAdded carries the child's id in wParam. Adding 3, 2, 3 and removing 3 once leaves {2,
    // 3}, so a duplicate add is kept and a remove takes out one entry.
    Send(control, Msg(ControlMessage::ChildAdded), 3);
    Send(control, Msg(ControlMessage::ChildAdded), 2);
    Send(control, Msg(ControlMessage::ChildAdded), 3);
    Send(control, Msg(ControlMessage::ChildRemoved), 3);
    std::vector<std::int32_t> ids;
    control.CopyChildIds(ids);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(ControlMessages, TheCursorIsTheClassCursorOnlyWhileTheMouseIsOverTheControl) {
    // The form's saved cursor, which leaving the control puts back; it may be null.
    const HCURSOR formCursor = ReadWindowHandleProperty<HCURSOR>(f.window, kClassCursorProperty);
    auto classCursor = [&] {
        // GetClassLongA returns a 32-bit value, so it is widened through ULONG_PTR before becoming
        // a handle.
        return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(f.window, GCL_HCURSOR)));
    };
    // Setting the cursor answers 1 and stores it in the control; the class cursor changes only
    // once the mouse hovers.
    EXPECT_EQ(control.SetCursor(ToInt(CursorKind::Hand)), 1);
    EXPECT_EQ(control.Cursor(), LoadCursorA(nullptr, IDC_HAND));
    Send(control, WM_MOUSEHOVER);
    EXPECT_EQ(classCursor(), LoadCursorA(nullptr, IDC_HAND));
    Send(control, WM_MOUSELEAVE);
    // Leaving puts the form's cursor back only when the form saved one, so the check is skipped
    // when there is none.
    if (formCursor != nullptr) {
        EXPECT_EQ(classCursor(), formCursor);
    }

    // Kind 0 and unknown kinds give the arrow; a file that does not load keeps the old cursor.
    EXPECT_EQ(control.SetCursor(0), 1);
    EXPECT_EQ(control.Cursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(control.SetCursor(13), 1);
    EXPECT_EQ(control.Cursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(control.SetCursor(ToInt(CursorKind::Wait)), 1);
    // A path that does not load answers 0 and keeps the Wait cursor set just before it.
    EXPECT_EQ(control.SetCursor(std::nullopt, Text("C:\\no such folder\\missing.cur")), 0);
    EXPECT_EQ(control.Cursor(), LoadCursorA(nullptr, IDC_WAIT));
    control.Destroy();
    // A destroyed control no longer holds a cursor.
    EXPECT_EQ(control.Cursor(), nullptr);
}

TEST_F(ControlMessages, LeavingTheControlPutsTheFormsSavedCursorBackOnlyWhenThereIsOne) {
    using form_test::ClassCursorOf;
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    const struct {
        const char* name;
        HCURSOR saved;        // the form's "Ck_YGbzz"
        HCURSOR afterLeave;   // the class cursor once the mouse has left the control
    } cases[] = {{"the form saved the arrow", arrow, arrow}, {"the form saved none", nullptr, hand}};
    // The form's own value is kept so it can be written back after the cases change it.
    const std::intptr_t kept = ReadWindowProperty(f.window, kClassCursorProperty);
    ASSERT_EQ(control.SetCursor(ToInt(CursorKind::Hand)), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWindowProperty(f.window, kClassCursorProperty, reinterpret_cast<std::intptr_t>(c.saved));
        Send(control, WM_MOUSEHOVER);
        ASSERT_EQ(ClassCursorOf(f.window), hand);
        Send(control, WM_MOUSELEAVE);
        EXPECT_EQ(ClassCursorOf(f.window), c.afterLeave);
    }
    WriteWindowProperty(f.window, kClassCursorProperty, kept);
}

TEST_F(ControlMessages, TheHoveredControlTakesANewCursorAtOnce) {
    auto classCursor = [&] {
        return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(f.window, GCL_HCURSOR)));
    };
    EXPECT_FALSE(control.IsHovered());
    // Marks control 1 as hovered without any mouse message; a cursor set while hovered goes
    // straight to the class.
    f.form.SetHoveredId(1);
    EXPECT_TRUE(control.IsHovered());
    EXPECT_EQ(control.SetCursor(ToInt(CursorKind::IBeam)), 1);
    EXPECT_EQ(classCursor(), LoadCursorA(nullptr, IDC_IBEAM));
    // Destroyed while hovered: the form's own cursor comes back.
    control.Destroy();
    // Destroying the hovered control takes its cursor off the class.
    EXPECT_NE(classCursor(), LoadCursorA(nullptr, IDC_IBEAM));
    // Clears the hovered id so nothing points at the destroyed control.
    f.form.SetHoveredId(0);
}

TEST_F(ControlMessages, ACursorFromAFileBelongsToTheControlUntilReplacedOrDestroyed) {
    using form_test::ClassCursorOf;
    using form_test::CursorAlive;
    ScratchFolder scratch;
    const Text path = form_test::WriteCursorFile(scratch, "control.cur");
    // The screen keeps the arrow, so a cursor the control lets go of can be destroyed.
    ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Control 1 is hovered throughout, so every cursor it takes shows on the class at once.
    f.form.SetHoveredId(1);

    ASSERT_EQ(control.SetCursor(std::nullopt, path), 1);
    const HCURSOR first = control.Cursor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ClassCursorOf(f.window), first) << "the hovered control shows it at once";

    // Replaced by another from the file, then by a system cursor: each file cursor is destroyed.
    ASSERT_EQ(control.SetCursor(std::nullopt, path), 1);
    const HCURSOR second = control.Cursor();
    EXPECT_NE(second, first);
    EXPECT_FALSE(CursorAlive(first));
    EXPECT_TRUE(CursorAlive(second));
    EXPECT_EQ(ClassCursorOf(f.window), second);
    const HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    // Changing to a system cursor destroys the file cursor it replaces.
    ASSERT_EQ(control.SetCursor(ToInt(CursorKind::Hand)), 1);
    EXPECT_FALSE(CursorAlive(second));
    EXPECT_EQ(ClassCursorOf(f.window), hand);

    // A system cursor is shared: replacing it destroys nothing. A file cursor goes with its control.
    ASSERT_EQ(control.SetCursor(std::nullopt, path), 1);
    EXPECT_TRUE(CursorAlive(hand));
    const HCURSOR third = control.Cursor();
    // The file cursor is destroyed with its control, and the class no longer shows it.
    control.Destroy();
    EXPECT_FALSE(CursorAlive(third));
    EXPECT_NE(ClassCursorOf(f.window), third);
    f.form.SetHoveredId(0);
}

TEST_F(ControlMessages, ControlsSharingASystemCursorLeaveTheClassCursorToTheOneUnderTheMouse) {
    auto classCursor = [&] {
        return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(f.window, GCL_HCURSOR)));
    };
    const HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    TestControl hovered;
    ASSERT_EQ(hovered.Create(f.window, {.left = 60}), 2);
    // Both controls hold the same shared system hand cursor; control 2, at left 60, is the hovered
    // one.
    control.SetCursor(ToInt(CursorKind::Hand));
    hovered.SetCursor(ToInt(CursorKind::Hand));
    f.form.SetHoveredId(2);
    Send(hovered, WM_MOUSEHOVER);
    ASSERT_EQ(classCursor(), hand);
    // The other control's cursor is not in use: changing or destroying it leaves the class alone.
    control.SetCursor(ToInt(CursorKind::Wait));
    EXPECT_EQ(classCursor(), hand);
    control.SetCursor(ToInt(CursorKind::Hand));
    control.Destroy();
    EXPECT_EQ(classCursor(), hand);
    // The control under the mouse takes its cursor with it.
    hovered.Destroy();
    EXPECT_NE(classCursor(), hand);
    f.form.SetHoveredId(0);
}

TEST_F(ControlMessages, AnUpdatePendingOnTheFormIsSeen) {
    // Clears the form's update region so the first check starts with nothing pending.
    ValidateRect(f.window, nullptr);
    EXPECT_FALSE(control.IsUpdatePending());
    // Invalidating the whole form makes the control report an update as pending.
    InvalidateRect(f.window, nullptr, FALSE);
    EXPECT_TRUE(control.IsUpdatePending());
    // Validates again so the form has no update region left when the test ends.
    ValidateRect(f.window, nullptr);
}
