// Keyboard focus among a form's windowless controls: Tab and Shift+Tab order, FocusControl and its
// refusals, the focused id read and written by controls, and a focus given up by a control that
// went away or was disabled (a disabled one is told).

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/recording_control.h"
#include "tests/support/test_support.h"
#include "tests/support/worker_call.h"

namespace {

using namespace form_test;
using namespace input_test;

// A visible form with recording controls; the window goes before the controls.
struct FocusForm {
    // As the first member, the snapshot is taken before the controls and the form exist. The
    // destructor body destroys the window and then runs the check while the member objects still
    // exist.
    LiveResources before;
    std::deque<RecordingControl> controls;
    // Declared after the controls, the form window is destroyed before the recording controls it
    // may still address.
    FormWindow f{FormCreateOptions{.x = 40, .y = 40, .width = 300, .height = 200}};

    FocusForm() {
        PumpFor(50);
        // The sequence starts empty after the form's creation pump, and the KeyUp event is
        // recorded from here on.
        StartSequence();
        f.form.SetKeyUpHandler(AddressOf(&ThreeValueEvent<UserEvent::KeyUp>));
    }
    ~FocusForm() {
        if (IsWindow(f.window)) DestroyWindow(f.window);
        before.ExpectUnchanged();
    }
    // The KeyUp event of a Tab with the modifiers held.
    SequenceEntry TabUp(int modifiers) const {
        return Raised(UserEvent::KeyUp, Source(f.window), Pair(VK_TAB, modifiers));
    }
    // A deque keeps earlier controls at their addresses as more are added. The returned id follows
    // the order of adding, starting at 1, as the expected sequences show.
    int Add(const ControlPlacement& placement) {
        RecordingControl& control = controls.emplace_back();
        return RegisterControl(f.window, control, placement);
    }
    // The held modifiers last only for the sent key-up. Here 2 is Shift, as the Shift+Tab rows use
    // it.
    void Tab(int modifiers = 0) {
        HeldKeys keys(modifiers);
        SendMessageA(f.window, WM_KEYUP, VK_TAB, 0);
    }
    ControlRecord& Slot(int id) { return *formRegistry.Find(f.window)->controls(id); }
};

// Cell n is 50 pixels wide with a 10-pixel gap: Cell(0) spans 10 to 60, and Cell(1) spans 70 to
// 120.
RECT Cell(int n) {
    return RECT{10 + 60 * n, 20, 60 + 60 * n, 60};
}

TEST(SkinFormFocus, TabAndShiftTabWalkTheFocusableVisibleEnabledControlsInIdOrder) {
    FocusForm t;
    t.Add({.rect = Cell(0), .focusable = 1});
    t.Add({.rect = Cell(1), .focusable = 1, .visible = 0});
    t.Add({.rect = Cell(2), .focusable = 1, .disabled = 1});
    t.Add({.rect = Cell(3), .focusable = 1});

    // Each Tab: the KeyUp event, the focus moving, then the key-up to the newly focused control.
    const struct {
        const char* name;
        int modifiers;
        std::vector<SequenceEntry> expected;
    } rows[] = {
        {"nothing focused: the first", 0, {t.TabUp(0), Got(1, WM_SETFOCUS), Got(1, WM_KEYUP)}},
        {"hidden 2 and disabled 3 skipped", 0,
         {t.TabUp(0), Got(1, WM_KILLFOCUS), Got(4, WM_SETFOCUS), Got(4, WM_KEYUP)}},
        {"wraps to the first", 0, {t.TabUp(0), Got(4, WM_KILLFOCUS), Got(1, WM_SETFOCUS), Got(1, WM_KEYUP)}},
        {"Shift+Tab wraps to the last", 2,
         {t.TabUp(2), Got(1, WM_KILLFOCUS), Got(4, WM_SETFOCUS), Got(4, WM_KEYUP)}},
        {"Shift+Tab back to the first", 2,
         {t.TabUp(2), Got(4, WM_KILLFOCUS), Got(1, WM_SETFOCUS), Got(1, WM_KEYUP)}},
    };
    for (const auto& row : rows) {
        recorder.Clear();
        t.Tab(row.modifiers);
        EXPECT_SEQUENCE(recorder, row.expected, row.name);
    }
    // Five Tabs go 1, 4, 1, then Shift+Tab goes 4 and back to 1.
    EXPECT_EQ(t.f.form.GetFocusedId(), 1);

    // Shift+Tab with nothing focused starts from the last.
    SendMessageA(t.f.window, ToMessage(FormMessage::WriteFocusedId), 0, 0);
    t.Tab(2);
    EXPECT_EQ(t.f.form.GetFocusedId(), 4);

    // A KeyUp subroutine answering 0 keeps the focus where it is.
    eventAnswers[static_cast<std::size_t>(UserEvent::KeyUp)] = 0;
    recorder.Clear();
    t.Tab();
    const SequenceEntry consumed[] = {t.TabUp(0)};
    EXPECT_SEQUENCE(recorder, consumed, "a KeyUp subroutine answering 0");
    EXPECT_EQ(t.f.form.GetFocusedId(), 4);
}

TEST(SkinFormFocus, TabSkipsControlsOfADisabledContainerAndControlsThatTakeNoFocus) {
    FocusForm t;
    // The container itself is disabled. Its focusable child is skipped, and so is the last
    // control, which is not focusable.
    const int box = t.Add({.rect = {10, 10, 200, 100}, .disabled = 1});
    t.Add({.rect = {20, 20, 60, 60}, .focusable = 1, .container = box});
    const int free = t.Add({.rect = {10, 120, 60, 160}, .focusable = 1});
    t.Add({.rect = {80, 120, 140, 160}});
    t.Tab();
    EXPECT_EQ(t.f.form.GetFocusedId(), free);
    // The wrap-around target lies in the disabled container: refused, the focus stays.
    recorder.Clear();
    t.Tab();
    EXPECT_EQ(t.f.form.GetFocusedId(), free);
    const SequenceEntry stays[] = {t.TabUp(0), Got(free, WM_KEYUP)};
    EXPECT_SEQUENCE(recorder, stays, "the wrap-around target refused");
}

TEST(SkinFormFocus, AFormWithoutFocusableControlsIgnoresTab) {
    FocusForm t;
    t.Add({.rect = Cell(0)});
    t.Add({.rect = Cell(1), .focusable = 1, .disabled = 1});
    t.Tab();
    t.Tab(2);
    EXPECT_EQ(t.f.form.GetFocusedId(), 0);
    const SequenceEntry keysOnly[] = {t.TabUp(0), t.TabUp(2)};
    EXPECT_SEQUENCE(recorder, keysOnly, "no focusable control");
}

// Ids run 1 to 5: two focusable, one not focusable, one disabled and one hidden.
TEST(SkinFormFocus, FocusControlTakesOnlyControlsThatCanHoldTheFocus) {
    FocusForm t;
    t.Add({.rect = Cell(0), .focusable = 1});
    t.Add({.rect = Cell(1), .focusable = 1});
    t.Add({.rect = Cell(2)});
    t.Add({.rect = Cell(3), .focusable = 1, .disabled = 1});
    t.Add({.rect = Cell(4), .focusable = 1, .visible = 0});
    HWND w = t.f.window;

    EXPECT_EQ(SendMessageA(w, ToMessage(ControlMessage::FocusControl), 1, 0), 1);
    EXPECT_EQ(SendMessageA(w, ToMessage(ControlMessage::FocusControl), 2, 0), 1);
    // Already focused: told again, nobody loses it.
    EXPECT_EQ(t.f.form.FocusControl(2), 1);
    const SequenceEntry notices[] = {Got(1, WM_SETFOCUS), Got(1, WM_KILLFOCUS), Got(2, WM_SETFOCUS),
                                     Got(2, WM_SETFOCUS)};
    EXPECT_SEQUENCE(recorder, notices, "focus moved, then given again");
    EXPECT_EQ(t.f.form.IsFocused(2), 1);
    EXPECT_EQ(t.f.form.IsFocused(1), 0);

    recorder.Clear();
    // 0 names no control, 3 takes no focus, 4 is disabled, 5 is hidden, and 6 and -1 are outside
    // the registered ids.
    for (const int refused : {0, 3, 4, 5, 6, -1}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(SendMessageA(w, ToMessage(ControlMessage::FocusControl), static_cast<WPARAM>(refused), 0), 0);
    }
    EXPECT_EQ(SendMessageA(w, ToMessage(ControlMessage::GetFocusedId), 0, 0), 2);
    EXPECT_SEQUENCE(recorder, kNothing, "refusals");
    // A WM_SETFOCUS from FocusControl carries wParam 0.
    EXPECT_EQ(t.controls[1].received.back().wParam, 0u);
}

TEST(SkinFormFocus, FocusControlTakesTheKeyboardFocusBackFromAChildWindowOnly) {
    FocusForm t;
    t.Add({.rect = Cell(0), .focusable = 1});
    HWND child = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 200, 120, 60, 20, t.f.window, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    EXPECT_EQ(t.f.form.FocusControl(1), 1);
    // The keyboard focus moves from the edit child back to the form window.
    EXPECT_EQ(GetFocus(), t.f.window);

    FormWindow other(FormCreateOptions{.x = 400, .y = 40, .width = 100, .height = 80});
    SetForegroundWindow(other.window);
    SetFocus(other.window);
    HWND before = GetFocus();
    EXPECT_EQ(t.f.form.FocusControl(1), 1);
    // While another top-level window has the keyboard focus, FocusControl still succeeds but
    // leaves that focus where it is.
    EXPECT_EQ(GetFocus(), before);
}

TEST(SkinFormFocus, TheFocusedIdIsReadAndWrittenByMessageAlsoFromAnotherThread) {
    FocusForm t;
    for (int n = 0; n < 4; ++n) t.Add({.rect = Cell(n), .focusable = 1});
    HWND w = t.f.window;
    EXPECT_EQ(SendMessageA(w, ToMessage(FormMessage::ReadFocusedId), 0, 0), 0);
    SendMessageA(w, ToMessage(FormMessage::WriteFocusedId), 3, 0);
    EXPECT_EQ(SendMessageA(w, ToMessage(FormMessage::ReadFocusedId), 0, 0), 3);
    EXPECT_EQ(SendMessageA(w, ToMessage(ControlMessage::GetFocusedId), 0, 0), 3);
    EXPECT_SEQUENCE(recorder, kNothing, "writing the id tells nobody");

    LRESULT readByMessage = -1;
    int readByCall = -1;
    int focusedByCall = -1;
    // The worker makes the calls while this thread pumps, so messages sent to the form window are
    // handled on its own thread.
    ASSERT_TRUE(RunOnWorkerWhilePumping("CallFormProc, GetFocusedId and FocusControl", [&] {
        readByMessage = CallFormProc(w, ToMessage(FormMessage::ReadFocusedId), 0, 0);
        readByCall = t.f.form.GetFocusedId();
        focusedByCall = t.f.form.FocusControl(2);
    }));
    EXPECT_EQ(readByMessage, 3);
    EXPECT_EQ(readByCall, 3);
    EXPECT_EQ(focusedByCall, 1);
    const SequenceEntry moved[] = {Got(3, WM_KILLFOCUS), Got(2, WM_SETFOCUS)};
    EXPECT_SEQUENCE(recorder, moved, "focused from another thread");
    EXPECT_EQ(SendMessageA(w, ToMessage(FormMessage::ReadFocusedId), 0, 0), 2);
}

TEST(SkinFormFocus, AFocusedControlThatGoesAwayOrIsDisabledGivesTheFocusUp) {
    FocusForm t;
    t.Add({.rect = Cell(0), .focusable = 1});
    t.Add({.rect = Cell(1), .focusable = 1});
    HWND w = t.f.window;
    t.f.form.FocusControl(1);
    // The control is disabled directly in its slot, with no notice. The next key finds it disabled
    // and gives its focus up.
    t.Slot(1).disabled = 1;
    recorder.Clear();
    SendMessageA(w, WM_KEYDOWN, 'A', 0);
    // The disabled control hears that it lost the focus; the key reaches nobody.
    const SequenceEntry lostOnly[] = {Got(1, WM_KILLFOCUS)};
    EXPECT_SEQUENCE(recorder, lostOnly, "a key for a disabled control");
    EXPECT_EQ(t.f.form.GetFocusedId(), 0);

    t.f.form.FocusControl(2);
    // The control goes: its slot is freed. Nothing more reaches it.
    t.Slot(2).free = 1;
    t.Slot(2).id = 0;
    t.controls[1].received.clear();
    SendMessageA(w, WM_CHAR, 'x', 0);
    SendMessageA(w, WM_KILLFOCUS, 0, 0);
    // Neither the character nor the form losing the keyboard focus reaches the freed control.
    EXPECT_TRUE(t.controls[1].received.empty());
    EXPECT_EQ(SendMessageA(w, ToMessage(ControlMessage::GetFocusedId), 0, 0), 0);
    // Tab goes on after its place.
    t.Slot(1).disabled = 0;
    // The written id names the freed slot. Tab goes on after it and wraps to id 1.
    SendMessageA(w, ToMessage(FormMessage::WriteFocusedId), 2, 0);
    t.Tab();
    EXPECT_EQ(t.f.form.GetFocusedId(), 1);
}

}  // namespace
