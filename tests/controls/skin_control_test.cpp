/*
 * Tests the skin control base class and the numbered method table of each control class, using
 * forms, test controls and pixel helpers from the test support headers. The first group creates
 * test controls on a fresh shown form and checks the form record: the control slot, the seven
 * entry-point lists, id reuse, containers, visibility and teardown. Some of these tests also
 * snapshot live resources and check that nothing stays behind, and one runs Create and Destroy on
 * a worker while a pair of message hooks watches what the form's thread handles. The second group
 * lists, for each control class, which operation numbers have entry points and with how many
 * arguments. It then calls every entry in order on one control on a shared form, and a failing
 * call stops the rest of that class's calls.
 */
#include "skin/controls/skin_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gdip/gdip_graphics.h"
#include "skin/controls/control_rect_buffers.h"
#include "skin/controls/image_strip.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_carousel.h"
#include "skin/controls/skin_check_box.h"
#include "skin/controls/skin_label.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/controls/skin_shape.h"
#include "skin/controls/skin_toolbar.h"
#include "skin/form/form_support.h"
#include "tests/controls/check_box_pixels.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;

// Looks up the entry list of the given kind and returns the thunk stored in slot id; the tests
// read 0 as "no entry point" or "released".
MethodThunk Entry(FormRecord& record, ControlEntry kind, int id) {
    return record.Entries(kind)(id);
}

// The order matters: the destruction test gathers thunks in this order and checks each one against
// kAllEntries at the same index.
constexpr ControlEntry kAllEntries[] = {ControlEntry::Redraw, ControlEntry::EventLookup, ControlEntry::Message,
                                        ControlEntry::Timer,  ControlEntry::AnimationTimer, ControlEntry::Hook,
                                        ControlEntry::Filter};

// Set by OnDestroyed; the destruction test resets it to 0 first, so a value of 1 afterwards shows
// the handler got the control's id.
std::atomic<int> destroyedWith{0};
// Declared __stdcall with one 32-bit argument so its address can be handed to SetDestroyedHandler
// as a CodeAddress; it stores the id it gets and returns 0.
std::int32_t __stdcall OnDestroyed(std::int32_t id) {
    destroyedWith = id;
    return 0;
}

// Watches the calling (user-interface) thread handle what other threads send it: for each such
// message, what `probe` answers just before and just after the thread handles it. One at a time.
class CallsFromOtherThreads {
public:
    // The hook procedures are static and get no user data, so active_ is their only way to reach
    // this object; it is set before the hooks go in. Both hooks are limited to the current thread,
    // and a failed install is only reported, not fatal.
    explicit CallsFromOtherThreads(std::function<int()> probe) : probe_(std::move(probe)) {
        active_ = this;
        // WH_CALLWNDPROC runs before a window procedure receives a sent message, and
        // WH_CALLWNDPROCRET runs after it returns, so each message that is handled is seen at both
        // ends.
        before_ = SetWindowsHookExA(WH_CALLWNDPROC, &Before, nullptr, GetCurrentThreadId());
        after_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &After, nullptr, GetCurrentThreadId());
        EXPECT_NE(before_, nullptr);
        EXPECT_NE(after_, nullptr);
    }
    // Unhooks before clearing active_, so no hook call can arrive once the pointer is null.
    ~CallsFromOtherThreads() {
        UnhookWindowsHookEx(before_);
        UnhookWindowsHookEx(after_);
        active_ = nullptr;
    }
    // Copies are deleted because active_ and the two hook handles belong to this one object; a
    // copy would unhook them a second time.
    CallsFromOtherThreads(const CallsFromOtherThreads&) = delete;
    CallsFromOtherThreads& operator=(const CallsFromOtherThreads&) = delete;

    // {before, after} of each message another thread sent, in the order they ended.
    std::vector<std::pair<int, int>> spans;

    // Exact match on both values, searched over every span recorded since spans was last cleared.
    bool Saw(std::pair<int, int> span) const { return std::find(spans.begin(), spans.end(), span) != spans.end(); }

private:
    // Pushed for a message this thread sent to itself, so After still pops one entry per message
    // but records no span for it.
    static constexpr int kSameThread = -1;
    // Sends can nest while a window procedure runs, so open values are kept on a stack and After
    // pairs each return with the latest open entry. The probe runs only when InSendMessage says
    // another thread sent the message; otherwise the marker is pushed.
    static LRESULT CALLBACK Before(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && active_ != nullptr)
            active_->open_.push_back(InSendMessage() ? active_->probe_() : kSameThread);
        // Passes the message on so other hooks and the normal handling go ahead as usual.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // The empty check covers a message whose start came before the hooks went in: it has no open
    // entry, so nothing is popped for it. A popped marker means the message came from this thread
    // and is dropped.
    static LRESULT CALLBACK After(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && active_ != nullptr && !active_->open_.empty()) {
            const int start = active_->open_.back();
            active_->open_.pop_back();
            // Records {count before, count after}; the worker test looks for {0, 1} after Create
            // and {1, 0} after Destroy.
            if (start != kSameThread) active_->spans.emplace_back(start, active_->probe_());
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Only one watcher can be active: a second construction would take over the pointer, and the
    // first one's destructor would then clear it.
    static inline CallsFromOtherThreads* active_ = nullptr;
    // Called inside both hooks for each message from another thread; here it counts the controls
    // in use.
    std::function<int()> probe_;
    // Stack of open values, one per message whose handling has begun and not yet returned.
    std::vector<int> open_;
    HHOOK before_ = nullptr;
    HHOOK after_ = nullptr;
};

// Holds the id of the thread that ran OnDestroyedNoteThread. It is atomic because Destroy is
// called from a worker while the test thread reads the value.
std::atomic<DWORD> destroyedOnThread{0};
// Ignores the control id and notes only the calling thread, so the test can check which thread
// raised the destroyed event.
std::int32_t __stdcall OnDestroyedNoteThread(std::int32_t) {
    destroyedOnThread = GetCurrentThreadId();
    return 0;
}

}  // namespace

TEST(SkinControl, CreationFillsTheRecordAndTheSevenEntryPoints) {
    ShownForm f;
    TestControl control;
    // The record keeps a right/bottom rectangle: 10 + 30 = 40 and 20 + 40 = 60, as checked below.
    const int id = control.Create(f.window, {.left = 10, .top = 20, .width = 30, .height = 40, .focusable = 1});
    ASSERT_EQ(id, 1);
    EXPECT_EQ(control.GetId(), 1);
    EXPECT_EQ(control.GetHostWindow(), f.window);

    FormRecord& record = f.Record();
    ASSERT_EQ(record.controls.Size(), 1);
    // Control slots are indexed from 1; the first control created on a form gets id 1.
    const ControlRecord& slot = *record.controls(1);
    EXPECT_EQ(slot.free, 0);
    EXPECT_EQ(slot.id, 1);
    // TestControl registers itself with the Label type, so that is the type the slot holds.
    EXPECT_EQ(slot.type, ToInt(ControlType::Label));
    EXPECT_EQ(slot.containerId, 0);
    EXPECT_EQ(slot.focusable, 1);
    EXPECT_EQ(slot.visible, 1);
    EXPECT_EQ(slot.hiddenByOwnProperty, 0);
    EXPECT_EQ(slot.control, &control);
    EXPECT_EQ(slot.rect.left, 10);
    EXPECT_EQ(slot.rect.top, 20);
    EXPECT_EQ(slot.rect.right, 40);
    EXPECT_EQ(slot.rect.bottom, 60);
    EXPECT_EQ(control.IsFocusable(), 1);
    // The control keeps the form procedure that the form stored in its window property.
    EXPECT_EQ(control.SavedFormProc(), static_cast<CodeAddress>(ReadWindowProperty(f.window, kFormProcProperty)));

    // Each of the seven lists gets exactly one slot for this control, and each slot holds a
    // non-zero thunk.
    for (ControlEntry kind : kAllEntries) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_EQ(record.Entries(kind).Size(), 1);
        EXPECT_NE(Entry(record, kind, 1), 0u);
    }
    // The control's own getters must return the same thunks that the form's lists hold at id 1.
    EXPECT_EQ(control.GetMessageThunk(), Entry(record, ControlEntry::Message, 1));
    EXPECT_EQ(control.GetMessageFilter(), Entry(record, ControlEntry::Filter, 1));
    EXPECT_EQ(control.GetTimerThunk(), Entry(record, ControlEntry::Timer, 1));
    EXPECT_EQ(control.GetAnimationTimerThunk(), Entry(record, ControlEntry::AnimationTimer, 1));
    EXPECT_EQ(control.GetHookThunk(), Entry(record, ControlEntry::Hook, 1));
    EXPECT_EQ(control.GetRedrawThunk(), Entry(record, ControlEntry::Redraw, 1));
    // The message entry reaches the control's handler.
    EXPECT_EQ(ForwardToControl(1, f.window, ToMessage(ControlMessage::IsVisible), 0, 0), 1);
}

// With only left and top given, the control defaults to 100 by 60: right = 5 + 100 = 105 and
// bottom = 6 + 60 = 66.
TEST(SkinControl, CreatingWithEverySizeOmittedGivesA100By60Control) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.left = 5, .top = 6}), 1);
    const RECT r = f.Record().controls(1)->rect;
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 105);
    EXPECT_EQ(r.bottom, 66);
    EXPECT_EQ(control.Width(), 100);
    EXPECT_EQ(control.Height(), 60);
    // No background colour was given, so the control keeps the kNoBackground marker.
    EXPECT_EQ(control.BackColor(), kNoBackground);
}

TEST(SkinControl, ACreatedControlIsCreatedOnceAndAWindowThatIsNoFormStoresNothing) {
    ShownForm f;
    TestControl control;
    // A second Create on a control that already exists returns its id, 1, and changes nothing:
    // left stays 1 and the form still has one slot.
    ASSERT_EQ(control.Create(f.window, {.left = 1}), 1);
    EXPECT_EQ(control.Create(f.window, {.left = 50}), 1);
    EXPECT_EQ(control.Left(), 1);
    EXPECT_EQ(f.Record().controls.Size(), 1);

    // A plain popup STATIC window is never registered as a form, so creating a control on it must
    // fail.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    TestControl other;
    EXPECT_EQ(other.Create(plain, {.caption = "x"}), 0);
    // The base itself refuses too, and stores no setting.
    EXPECT_EQ(other.SkinControl::Create(plain, ControlType::Label, {.caption = "x", .backgroundColour = 5}), 0);
    // After the refused Create, none of the given settings are stored: no id, no host window, no
    // caption, and a background colour of 0 rather than 5.
    EXPECT_EQ(other.GetId(), 0);
    EXPECT_EQ(other.GetHostWindow(), nullptr);
    EXPECT_EQ(other.GetCaption(), "");
    EXPECT_EQ(other.BackColor(), 0);
    DestroyWindow(plain);
}

// Ids come from the lowest free slot, and the slot lists never shrink.
TEST(SkinControl, IdsOfDestroyedControlsAreReusedAndTheListKeepsItsSlots) {
    ShownForm f;
    TestControl a, b, c, d;
    ASSERT_EQ(a.Create(f.window), 1);
    ASSERT_EQ(b.Create(f.window), 2);
    ASSERT_EQ(c.Create(f.window), 3);
    // Kept so the test can check that the destroyed control's message thunk was released.
    const MethodThunk oldMessage = b.GetMessageThunk();
    b.Destroy();
    EXPECT_EQ(b.GetId(), 0);
    // Forwarding IsVisible to the freed id 2 still returns 1, the same answer the live control
    // gave in the creation test.
    EXPECT_EQ(ForwardToControl(2, f.window, ToMessage(ControlMessage::IsVisible), 0, 0), 1);
    EXPECT_TRUE(form_test::IsThunkReleased(oldMessage));
    // d takes the freed slot 2 instead of adding a slot, so the control list and all seven entry
    // lists stay at three.
    ASSERT_EQ(d.Create(f.window), 2);
    EXPECT_EQ(f.Record().controls.Size(), 3);
    for (const auto& list : f.Record().entryPoints) EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(f.Record().controls(2)->control, &d);
    // The destroyed object can be created again.
    EXPECT_EQ(b.Create(f.window), 4);
}

// Destruction must bring the form's slot, the thunks and the live resource counts back to how they
// were before creation.
TEST(SkinControl, DestructionFreesTheSlotReleasesEverythingAndRaisesDestroyed) {
    ShownForm f;
    const form_test::LiveResources before;
    auto control = std::make_unique<TestControl>();
    control->SetDestroyedHandler(reinterpret_cast<CodeAddress>(&OnDestroyed));
    ASSERT_EQ(control->Create(f.window, {.caption = "abc", .focusable = 1}), 1);
    // A font and a refresh give the control a font and a drawing surface, so the check after
    // Destroy can show that both were released.
    control->SetFont("宋体", 0x123456, 20);
    control->Refresh();
    EXPECT_NE(f.Record().controls(1)->surface.get(), nullptr);
    std::vector<MethodThunk> entries;
    for (ControlEntry kind : kAllEntries) entries.push_back(Entry(f.Record(), kind, 1));

    // Reset so that the check below shows the handler ran during this Destroy and got id 1.
    destroyedWith = 0;
    control->Destroy();
    EXPECT_EQ(destroyedWith, 1);
    const ControlRecord& slot = *f.Record().controls(1);
    EXPECT_EQ(slot.free, 1);
    EXPECT_EQ(slot.id, 0);
    EXPECT_FALSE(slot.surface);
    EXPECT_EQ(slot.control, nullptr);
    // entries was filled in kAllEntries order, so index i names the same kind in both arrays.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(form_test::IsThunkReleased(entries[i]));
        EXPECT_EQ(Entry(f.Record(), kAllEntries[i], 1), 0u);
    }
    // The LiveResources snapshot was taken before creation, so unchanged counts mean the font, the
    // surface and the thunks were all freed.
    before.ExpectUnchanged();
    // Back to a freshly initialised control, but the background colour is 0.
    TestControl fresh;
    EXPECT_EQ(control->GetId(), 0);
    EXPECT_EQ(control->GetHostWindow(), nullptr);
    EXPECT_EQ(control->GetCaption(), "");
    EXPECT_EQ(control->GetFontSettings().face, fresh.GetFontSettings().face);
    EXPECT_EQ(control->GetFontSettings().colour, 0);
    EXPECT_EQ(control->GetFontSettings().size, 12);
    EXPECT_EQ(control->BackColor(), 0);
    EXPECT_EQ(control->IsFocusable(), 0);
    // Operations on it answer 0 and change nothing.
    EXPECT_EQ(control->Left(5), 0);
    EXPECT_EQ(control->Visible(1), 0);
    EXPECT_EQ(f.Record().controls(1)->free, 1);
}

TEST(SkinControl, CreateAndDestroyCalledFromAWorkerRunOnTheFormsThread) {
    ShownForm f;
    const form_test::LiveResources before;
    // The control is built with kGreen, which the pixel check below expects at its position after
    // Refresh.
    TestControl control(kGreen);
    control.SetDestroyedHandler(reinterpret_cast<CodeAddress>(&OnDestroyedNoteThread));
    // Counts the slots in use; the hooks call it before and after each message another thread
    // sends.
    const auto controlsInUse = [&] {
        int n = 0;
        for (const auto& slot : f.Record().controls) n += slot->free == 0 ? 1 : 0;
        return n;
    };
    // Must exist before the worker starts, so the hooks see the messages the worker's Create
    // sends.
    CallsFromOtherThreads calls(controlsInUse);

    int created = 0;
    // The spans checked below can only appear if this thread handles the worker's sent messages
    // while the worker runs.
    ASSERT_TRUE(RunOnWorkerWhilePumping(
        "Create", [&] { created = control.Create(f.window, {.left = 10, .top = 10, .width = 20, .height = 20}); }));
    ASSERT_EQ(created, 1);
    EXPECT_EQ(f.Record().controls(1)->control, &control);
    EXPECT_NE(control.GetMessageThunk(), 0u);
    // The control joined its form while the form's thread handled the worker's call.
    EXPECT_TRUE(calls.Saw({0, 1}));
    control.Refresh();
    // (15, 15) lies inside the control's rectangle, 10..30 on both axes, so the form's kept
    // picture shows the control's colour there.
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kGreen);

    // Cleared so that only the spans from Destroy are checked below.
    calls.spans.clear();
    destroyedOnThread = 0;
    ASSERT_TRUE(RunOnWorkerWhilePumping("Destroy", [&] { control.Destroy(); }));
    EXPECT_EQ(control.GetId(), 0);
    EXPECT_EQ(f.Record().controls(1)->free, 1);
    // {1, 0}: the slot was freed while a message from the worker was being handled.
    EXPECT_TRUE(calls.Saw({1, 0}));
    // The destroyed handler ran on this thread, the form's, not on the worker that called Destroy.
    EXPECT_EQ(destroyedOnThread.load(), GetCurrentThreadId());
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kWhite) << "the form's picture lost the control";
    before.ExpectUnchanged();
}

// Each pass makes a surface, a timer, an animation and a cursor, and then destroys the control.
TEST(SkinControl, CreatingAndDestroyingInOneSlotAgainAndAgainLeaksNothing) {
    ShownForm f;
    TestControl control;
    const form_test::LiveResources before;
    for (int i = 0; i < 20; ++i) {
        // Each pass gets id 1 again because Destroy frees the only slot.
        ASSERT_EQ(control.Create(f.window, {.width = 10, .height = 10}), 1);
        control.Refresh();
        control.StartTimer(1000);
        control.StartAnimation(Surface(control.CreateSurfaceDC()));
        control.SetCursor(ToInt(CursorKind::Hand));
        control.Destroy();
    }
    // Nothing made in the twenty passes stays alive, and slot 1 was reused each time, so the list
    // holds one slot.
    before.ExpectUnchanged();
    EXPECT_EQ(f.Record().controls.Size(), 1);
}

// Destroying the form window must tear down every control on it, including one inside a container.
TEST(SkinControl, AControlWhoseFormWindowIsDestroyedIsTornDownWithIt) {
    const form_test::LiveResources before;
    auto f = std::make_unique<ShownForm>();
    TestControl outer, inner;
    ASSERT_EQ(outer.Create(f->window, {.width = 80, .height = 80}), 1);
    // Inner sits in outer, since containerId 1 names outer's slot.
    ASSERT_EQ(inner.Create(f->window, {.containerId = 1, .width = 20, .height = 20}), 2);
    inner.StartTimer(1000);
    Surface snapshot(outer.CreateSurfaceDC());
    outer.StartAnimation(std::move(snapshot));
    const MethodThunk innerMessage = inner.GetMessageThunk();
    // Resetting the ShownForm destroys the form window, which should take both controls down with
    // it.
    f.reset();
    EXPECT_EQ(outer.GetId(), 0);
    EXPECT_EQ(inner.GetId(), 0);
    // The animation timer and the animation list are cleared as part of the teardown.
    EXPECT_EQ(outer.AnimationTimer(), 0u);
    EXPECT_TRUE(outer.Animations().empty());
    EXPECT_TRUE(form_test::IsThunkReleased(innerMessage));
    before.ExpectUnchanged();
    // Afterwards an operation answers 0.
    EXPECT_EQ(inner.Width(50), 0);
    EXPECT_EQ(outer.StartTimer(10), 0u);
}

TEST(SkinControl, AContainerIdCountsOnlyWhenItNamesAControlInUse) {
    ShownForm f;
    TestControl a, b;
    // Control a sits at (30, 30) in slot 1, the only slot that can serve as a container in the
    // table below.
    ASSERT_EQ(a.Create(f.window, {.left = 30, .top = 30}), 1);
    struct Case {
        std::int32_t containerId;
        std::int32_t expected;
        int formLeft;
    };
    // Table: a given container id, the container the control gets, and its form left for left 5.
    const Case cases[] = {{1, 1, 35}, {0, 0, 5}, {-3, 0, 5}, {2, 0, 5}, {99, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.containerId);
        TestControl control;
        const int id = control.Create(f.window, {.containerId = c.containerId, .left = 5});
        ASSERT_EQ(id, 2);   // slot 2 is free again after each case
        EXPECT_EQ(control.ContainerId(), c.expected);
        EXPECT_EQ(f.Record().controls(id)->containerId, c.expected);
        EXPECT_EQ(f.Record().controls(id)->rect.left, c.formLeft);
        control.Destroy();
    }
    // Destroying a control hands its slot to the next control; a freed slot is no container.
    ASSERT_EQ(b.Create(f.window), 2);
    b.Destroy();
    TestControl child;
    // The freed slot 2 is taken by the child itself, so the container id 2 it gives is not a
    // control in use at the time of the check.
    EXPECT_EQ(child.Create(f.window, {.containerId = 2}), 2);
    EXPECT_EQ(child.ContainerId(), 0);
}

TEST(SkinControl, AChildTellsItsContainerAndIsDestroyedWithIt) {
    ShownForm f;
    TestControl container, child;
    ASSERT_EQ(container.Create(f.window, {.left = 20, .top = 10, .width = 100, .height = 80}), 1);
    ASSERT_EQ(child.Create(f.window, {.containerId = 1, .left = 5, .top = 6, .width = 10, .height = 10}), 2);
    std::vector<std::int32_t> ids;
    // CopyChildIds fills the vector with the ids of the children and returns how many it found.
    EXPECT_EQ(container.CopyChildIds(ids), 1);
    EXPECT_EQ(ids[0], 2);
    // Form coordinates add the container's origin: 20 + 5 = 25 and 10 + 6 = 16.
    EXPECT_EQ(child.GetFormX(), 25);
    EXPECT_EQ(child.GetFormY(), 16);

    // Destroying the container destroys the child too, and the child's slot is freed.
    container.Destroy();
    EXPECT_EQ(child.GetId(), 0);
    EXPECT_EQ(f.Record().controls(2)->free, 1);
}

TEST(SkinControl, AControlCreatedHiddenOrInsideAHiddenContainerIsRegisteredHidden) {
    ShownForm f;
    TestControl hidden, container, child;
    ASSERT_EQ(hidden.Create(f.window, {.visible = 0}), 1);
    // A control created with visible 0 is marked hidden by its own property.
    EXPECT_EQ(f.Record().controls(1)->hiddenByOwnProperty, 1);
    EXPECT_EQ(f.Record().controls(1)->visible, 0);

    ASSERT_EQ(container.Create(f.window, {.visible = 0}), 2);
    // The child of a hidden container is registered not visible, but without the own-property
    // flag; the next lines rely on that difference.
    ASSERT_EQ(child.Create(f.window, {.containerId = 2}), 3);
    EXPECT_EQ(f.Record().controls(3)->visible, 0);
    EXPECT_EQ(f.Record().controls(3)->hiddenByOwnProperty, 0);
    EXPECT_EQ(child.Visible(), 0);
    // It shows with its container.
    container.Visible(1);
    // Since the child never hid itself, showing the container makes it visible in both its getter
    // and its slot.
    EXPECT_EQ(child.Visible(), 1);
    EXPECT_EQ(f.Record().controls(3)->visible, 1);
}

TEST(SkinControl, FromIdPointsAVariableAtTheLiveControl) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window), 1);
    TestControl other;
    SkinControl* variable = &other;
    // FromId points the variable at the live control with that id and returns what the variable
    // held before, here &other.
    EXPECT_EQ(SkinControl::FromId(variable, f.window, 1), &other);
    EXPECT_EQ(variable, &control);
    SkinControl* untouched = &other;
    // With no form window, FromId returns null and leaves the variable as it was.
    EXPECT_EQ(SkinControl::FromId(untouched, nullptr, 1), nullptr);
    EXPECT_EQ(untouched, &other);
    // Assign returns 0 for a null control and leaves the variable alone; for a control it sets the
    // variable and returns 1.
    EXPECT_EQ(SkinControl::Assign(untouched, nullptr), 0);
    EXPECT_EQ(untouched, &other);
    EXPECT_EQ(SkinControl::Assign(untouched, &control), 1);
    EXPECT_EQ(untouched, &control);
}

TEST(SkinControl, TheSurfaceHasTheControlsSizeAndStartsTransparent) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.width = 7, .height = 5}), 1);
    // The surface bitmap has the control's own size, 7 by 5, and every pixel starts at 0, which is
    // fully transparent.
    const Surface surface(control.CreateSurfaceDC());
    const auto bits = surface_pixels::BitsOf(surface.get());
    EXPECT_EQ(bits.width, 7);
    EXPECT_EQ(bits.height, 5);
    EXPECT_EQ(PixelAt(surface.get(), 3, 2), 0u);
}

TEST(ControlRectBuffers, AReplyIsReadOnlyFromTheReplyBuffer) {
    // PutRect copies the rectangle into rectReplyBuffer and returns that buffer's address as an
    // LPARAM.
    const LPARAM address = PutRect(rectReplyBuffer, RECT{1, 2, 3, 4});
    ASSERT_TRUE(ReadRectReply(address).has_value());
    EXPECT_EQ(ReadRectReply(address)->bottom, 4);
    // Any other address, such as 1 or the address of leftRectBuffer, reads as no reply.
    EXPECT_FALSE(ReadRectReply(1).has_value());
    EXPECT_FALSE(ReadRectReply(RectAddress(leftRectBuffer)).has_value());
}

// ---- Every control class's operations as callback entry points ----

namespace {

using face_pixels::Decode;
using face_pixels::Mismatches;
using surface_pixels::Alpha;
using surface_pixels::SolidPng;

using IdAndValue = std::pair<std::int32_t, std::int32_t>;

// (control id, value) of each call a control made to the subroutine below.
std::vector<IdAndValue> handedOver;
// A __stdcall receiver with the (id, value) shape that the progress bar and toolbar callbacks are
// given; it logs each call into handedOver.
std::int32_t __stdcall NoteHandedOver(std::int32_t id, std::int32_t value) {
    handedOver.emplace_back(id, value);
    return 0;
}

// Looks the form up in the registry; the control must be live, because a destroyed control's id 0
// would not name its slot.
int TypeOf(HWND form, const SkinControl& control) {
    return formRegistry.Find(form)->controls(control.GetId())->type;
}

// The control's drawing surface as the form record holds it; may be null before the control is
// first drawn.
HDC SurfaceOf(HWND form, const SkinControl& control) {
    return formRegistry.Find(form)->controls(control.GetId())->surface.get();
}

// One tick of the control's timer, as the timer's message delivers it.
void Tick(SkinControl& control, UINT_PTR timer) {
    // Passes four arguments in the order of a window message: no window, WM_TIMER, the timer id
    // and 0.
    CallSubroutine(control.GetTimerThunk(), {0, WM_TIMER, static_cast<std::int32_t>(timer), 0});
}

// Calls operation n of the control through the entry point its class's method table makes for it.
// It first writes which call it makes, flushed: an entry point bound to another operation may
// take an integer or an options struct for something else and end the program, and this line is
// then the last one it wrote.
struct EntryCall {
    // The control whose table supplies the entry, plus the class name, operation number and
    // operation name used in the log line.
    SkinControl& control;
    const char* className;
    std::int32_t n;
    const char* operation;

    // The entry is looked up by operation number and argument count, so a list of the wrong length
    // gets no entry point. A missing entry is reported and the call returns 0 instead of jumping
    // to address 0.
    std::int32_t operator()(std::initializer_list<std::int32_t> arguments = {}) const {
        // Flushed before the call, so that if the program ends inside the call this line is the
        // last one written.
        std::fprintf(stderr, "[ CALL     ] %s entry %d (%s)\n", className, static_cast<int>(n), operation);
        std::fflush(stderr);
        const MethodThunk entry = control.GetMethodCallback(n, static_cast<std::int32_t>(arguments.size()));
        EXPECT_NE(entry, 0u) << "no entry point with " << arguments.size() << " arguments";
        return entry != 0 ? CallSubroutine(entry, arguments) : 0;
    }
};

// One call through a class's table: the operation's number and name, and the call with the effect
// it must have. The calls of a class run in order on one control on the shared form.
template <class Control>
struct EntryCase {
    // The operation number, the operation name used in the trace, and a function that makes the
    // call and checks its effect on the control and the form.
    std::int32_t n;
    const char* operation;
    void (*run)(Control& control, HWND form, const EntryCall& call);
};

// What one class's method table must hold: for each of its operations after the base's, its
// number and argument count; the numbers that have no entry point; and a call of every entry.
struct MethodTableCase {
    // className is used in traces; make returns a fresh, never-created control of the class.
    const char* className;
    std::function<std::unique_ptr<SkinControl>()> make;
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;   // {number, argument count}
    // Numbers below the class's last operation that have no entry point; the test adds 0 to them.
    std::vector<std::int32_t> empty;
    std::vector<std::int32_t> called;                              // the numbers of the calls
    // Runs every case in order on one control on the given form.
    std::function<void(HWND form)> callEveryEntry;
};

// The failures the running test has reported so far.
int FailuresSoFar() {
    // Counts the failed parts of the current test, so a caller can tell whether its last step
    // added a failure.
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i) failed += result.GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

// Builds a class's table case: make creates a default control, called lists the case numbers in
// run order, and callEveryEntry runs the cases.
template <class Control>
MethodTableCase TableOf(const char* className, std::vector<std::pair<std::int32_t, std::int32_t>> entries,
                        std::vector<std::int32_t> empty, std::vector<EntryCase<Control>> calls) {
    // make returns the control through a SkinControl pointer, so the test can ask any class's
    // table through the base.
    MethodTableCase table{className, [] { return std::unique_ptr<SkinControl>(std::make_unique<Control>()); },
                          std::move(entries), std::move(empty), {}, {}};
    for (const EntryCase<Control>& c : calls) table.called.push_back(c.n);
    // Captures the case list by value, because the lambda is kept in a static table and runs
    // later.
    table.callEveryEntry = [className, calls](HWND form) {
        Control control;
        const int failedBefore = FailuresSoFar();
        for (const EntryCase<Control>& c : calls) {
            SCOPED_TRACE(testing::Message() << className << " entry " << c.n << " (" << c.operation << ")");
            // The same control is passed to every case, so each case starts from the state the one
            // before left behind.
            c.run(control, form, EntryCall{control, className, c.n, c.operation});
            // Each call builds on those before it: after a wrong one the rest would report only its
            // consequences, or take what it left behind for an address.
            if (FailuresSoFar() > failedBefore) break;
        }
        // Destroying the control frees its slot on the shared form, so the next class's Create
        // finds the form as it was.
        control.Destroy();
        EXPECT_EQ(control.GetId(), 0);
    };
    return table;
}

// A 40 by 30 picture, built once and kept, so several carousel cases can pass its address and
// compare what the control stores against the same bytes.
const Bytes& CarouselBackground() {
    static const Bytes background = SolidPng(40, 30, kBlue);
    return background;
}

// One table case per control class. The lists give each operation as {number, argument count},
// then the numbers with no entry point, then the calls in the order they must run.
const MethodTableCase kMethodTables[] = {
    TableOf<SkinButton>(
        "SkinButton", {{1, 2}, {2, 2}, {3, 3}, {4, 1}, {5, 8}, {6, 3}, {7, 0}, {8, 0}}, {9},
        {
            {1, "CreateColourButton",
             [](SkinButton& button, HWND form, const EntryCall& call) {
                 const ColourButtonOptions options{.faceColour = 0x123456, .tooltip = "tip"};
                 // The operation returns the new control's id, and any value of 1 or more counts
                 // as success.
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, button), ToInt(ControlType::ColourButton));
                 EXPECT_EQ(button.GetColour(), 0x123456);
                 EXPECT_NE(button.TooltipHandle(), nullptr);
             }},
            {6, "SetColours",
             [](SkinButton& button, HWND, const EntryCall& call) {
                 // Three arguments; only the first is checked, as the new colour that GetColour
                 // reports.
                 call({0x654321, 0, 0});
                 EXPECT_EQ(button.GetColour(), 0x654321);
             }},
            {7, "GetColour", [](SkinButton&, HWND, const EntryCall& call) { EXPECT_EQ(call(), 0x654321); }},
            {8, "Release",
             [](SkinButton& button, HWND, const EntryCall& call) {
                 // Release clears the colour and the tooltip while the control stays created.
                 call();
                 EXPECT_EQ(button.GetColour(), 0);
                 EXPECT_EQ(button.TooltipHandle(), nullptr);
             }},
            {2, "CreateIconButton",
             [](SkinButton& button, HWND form, const EntryCall& call) {
                 // Destroyed first because Create on a control that already exists does nothing,
                 // so the icon button would not be made.
                 button.Destroy();
                 const Bytes icon = SolidPng(12, 12, kGreen);
                 const IconButtonOptions options{.icon = icon, .faceColour = 0x3366CC};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, button), ToInt(ControlType::IconButton));
                 EXPECT_EQ(button.GetColour(), 0x3366CC);
             }},
            {3, "CreateImageButton",
             [](SkinButton& button, HWND form, const EntryCall& call) {
                 button.Destroy();
                 const Bytes normal = SolidPng(30, 20, kRed);
                 const Bytes hover = SolidPng(30, 20, kGreen);
                 const ImageButtonOptions options{.hoverImage = hover};
                 // With no width in the options, the button takes the normal picture's size, 30 by
                 // 20.
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&normal), SubroutineArgument(&options)}),
                           1);
                 EXPECT_EQ(TypeOf(form, button), ToInt(ControlType::ImageButton));
                 EXPECT_EQ(button.Width(), 30) << "the picture's width";
                 button.Refresh();
                 EXPECT_EQ(PixelAt(SurfaceOf(form, button), 15, 10), kRed);
             }},
            {4, "PaintVariant",
             [](SkinButton&, HWND, const EntryCall& call) {
                 // The entry returns a device context as a 32-bit value; wrapping it in a Surface
                 // makes it owned and freed at the end of this case.
                 const Surface hovered(reinterpret_cast<HDC>(static_cast<std::intptr_t>(call({1}))));
                 ASSERT_TRUE(hovered);
                 EXPECT_EQ(PixelAt(hovered.get(), 15, 10), kGreen) << "the hover picture";
             }},
            {5, "SetStateImages",
             [](SkinButton& button, HWND form, const EntryCall& call) {
                 const Bytes blue = SolidPng(30, 20, kBlue);
                 // The eight arguments are the picture's address, 1 and six zeros; the result is
                 // 1, and the button's surface then shows the new blue normal picture.
                 EXPECT_EQ(call({SubroutineArgument(&blue), 1, 0, 0, 0, 0, 0, 0}), 1);
                 EXPECT_EQ(PixelAt(SurfaceOf(form, button), 15, 10), kBlue) << "the new normal picture";
             }},
        }),
    TableOf<SkinProgressBar>(
        "SkinProgressBar", {{1, 2}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 0}}, {9},
        {
            {1, "Create",
             [](SkinProgressBar& bar, HWND form, const EntryCall& call) {
                 // 200 pixels for 200: the value 100 fills 100 pixels.
                 const ProgressBarOptions options{.left = 10, .top = 10, .width = 200, .height = 16, .minimum = 5,
                                                  .maximum = 200, .value = 100, .glowStyle = 1};
                 // The wait timer must be running after Create, since the next case ticks it to
                 // start the sweep.
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, bar), ToInt(ControlType::ProgressBar));
                 EXPECT_EQ(bar.Value(), 100);
                 EXPECT_TRUE(bar.HasGlowImage());
                 ASSERT_NE(bar.WaitTimer(), 0u);
             }},
            {2, "DrawGlow",
             [](SkinProgressBar& bar, HWND, const EntryCall& call) {
                 // The sweep stepped on until the 90 pixels of the glow cover 60..150, across the
                 // end of the fill at 100.
                 Tick(bar, bar.WaitTimer());
                 // A wait tick must start the sweep timer; otherwise the sweep loop below has
                 // nothing to tick.
                 ASSERT_NE(bar.SweepTimer(), 0u);
                 // At most 40 sweep ticks, stopping once the offset reaches 60, so a sweep that
                 // never arrives fails the next check instead of looping forever.
                 for (int i = 0; i < 40 && bar.SweepOffset() < 60; ++i) Tick(bar, bar.SweepTimer());
                 ASSERT_EQ(bar.SweepOffset(), 60);
                 // A 200 by 16 bitmap, matching the bar's size, to draw the glow into on its own.
                 const Surface drawn(CreateBitmapDC(200, 16));
                 {
                     GdipGraphics graphics;
                     ASSERT_TRUE(graphics.CreateFromHdc(drawn.get()));
                     // The braces end the graphics object before the pixels are read.
                     call({SubroutineArgument(&graphics)});
                 }
                 int inside = 0, past = 0;
                 // At row 8, the middle of 16, at least 20 of the 40 pixels from 60 to 100 must
                 // have non-zero alpha, and every pixel from 100 to 200 must still be 0.
                 for (int x = 60; x < 100; ++x) inside += Alpha(PixelAt(drawn.get(), x, 8)) != 0 ? 1 : 0;
                 for (int x = 100; x < 200; ++x) past += PixelAt(drawn.get(), x, 8) != 0u ? 1 : 0;
                 EXPECT_GT(inside, 20) << "glowing pixels over the filled part";
                 EXPECT_EQ(past, 0) << "pixels drawn past the fill";
             }},
            {7, "SetChangeReceiver",
             [](SkinProgressBar& bar, HWND, const EntryCall& call) {
                 handedOver.clear();
                 // Setting the receiver does not call it and leaves the value at 100.
                 call({SubroutineArgument(&NoteHandedOver)});
                 EXPECT_TRUE(handedOver.empty());
                 EXPECT_EQ(bar.Value(), 100);
             }},
            {3, "Value",
             [](SkinProgressBar& bar, HWND, const EntryCall& call) {
                 // The second argument, 1, makes the new value go to the receiver as (id, 60).
                 EXPECT_EQ(call({60, 1}), 60);
                 EXPECT_EQ(bar.Value(), 60);
                 EXPECT_EQ(handedOver, (std::vector<IdAndValue>{{bar.GetId(), 60}})) << "what the receiver got";
             }},
            {4, "Maximum", [](SkinProgressBar&, HWND, const EntryCall& call) { EXPECT_EQ(call(), 200); }},
            {5, "Minimum", [](SkinProgressBar&, HWND, const EntryCall& call) { EXPECT_EQ(call(), 5); }},
            {6, "SetMaximum",
             [](SkinProgressBar& bar, HWND, const EntryCall& call) {
                 // Setting the maximum to 40, below the value 60, pulls the value down to 40
                 // without another call to the receiver.
                 EXPECT_EQ(call({40}), 40);
                 EXPECT_EQ(bar.Maximum(), 40);
                 EXPECT_EQ(bar.Value(), 40) << "the value pulled down to the maximum";
                 EXPECT_EQ(handedOver.size(), 1u) << "without telling the receiver";
             }},
            {8, "Reset",
             [](SkinProgressBar& bar, HWND, const EntryCall& call) {
                 // Reset clears the glow image, both timers and the maximum.
                 call();
                 EXPECT_FALSE(bar.HasGlowImage());
                 EXPECT_EQ(bar.WaitTimer(), 0u);
                 EXPECT_EQ(bar.SweepTimer(), 0u);
                 EXPECT_EQ(bar.Maximum(), 0);
             }},
        }),
    TableOf<SkinLabel>(
        "SkinLabel", {{1, 2}, {2, 2}, {3, 2}, {4, 0}}, {5},
        {
            {1, "Create",
             [](SkinLabel& label, HWND form, const EntryCall& call) {
                 const LabelOptions options{.caption = "x", .multiLine = 1, .ellipsis = 1};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, label), ToInt(ControlType::Label));
                 EXPECT_EQ(label.MultiLine(), 1);
             }},
            {2, "SetHorizontalAlign",
             [](SkinLabel& label, HWND, const EntryCall& call) {
                 // Called with no arguments, SetHorizontalAlign and SetVerticalAlign return the
                 // current values, which is how these checks read them.
                 EXPECT_EQ(call({2, 1}), 2);
                 EXPECT_EQ(label.SetHorizontalAlign(), 2);
                 EXPECT_EQ(label.SetVerticalAlign(), 1) << "centred, as created";
             }},
            {3, "SetVerticalAlign",
             [](SkinLabel& label, HWND, const EntryCall& call) {
                 // This entry also takes two arguments and returns 2, and the horizontal value
                 // from the case before stays.
                 EXPECT_EQ(call({2, 1}), 2);
                 EXPECT_EQ(label.SetVerticalAlign(), 2);
                 EXPECT_EQ(label.SetHorizontalAlign(), 2);
             }},
            {4, "Reset",
             [](SkinLabel& label, HWND, const EntryCall& call) {
                 // Reset clears the horizontal alignment, multi-line and ellipsis, but leaves the
                 // vertical alignment at 2.
                 call();
                 EXPECT_EQ(label.SetHorizontalAlign(), 0);
                 EXPECT_EQ(label.MultiLine(), 0);
                 EXPECT_EQ(label.Ellipsis(), 0);
                 EXPECT_EQ(label.SetVerticalAlign(), 2) << "the vertical alignment stays";
             }},
        }),
    TableOf<SkinToolbar>(
        "SkinToolbar",
        {{1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 0}, {7, 5}, {8, 2}, {9, 0}, {10, 1}, {11, 2}, {12, 1}, {13, 2},
         {15, 2}, {16, 1}},
        {14, 17},
        {
            // At (10, 10) of the form, in check mode; the strip's images are red, green and blue.
            {1, "Create",
             [](SkinToolbar& toolbar, HWND form, const EntryCall& call) {
                 // Three 20 by 20 images, red, green and blue, which become image indexes 1 to 3.
                 ImageStrip strip;
                 for (std::uint32_t colour : {kRed, kGreen, kBlue}) strip.Add(SolidPng(20, 20, colour));
                 // The toolbar sits at (10, 10) of the form, 60 by 20, in check mode; items are 20
                 // wide, so item 1 spans 0..20 and item 2 spans 20..40.
                 const ToolbarCreateOptions where{.left = 10, .top = 10, .width = 60, .height = 20, .checkMode = 1};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&strip), SubroutineArgument(&where)}), 1);
                 EXPECT_EQ(TypeOf(form, toolbar), ToInt(ControlType::Toolbar));
                 EXPECT_EQ(toolbar.Images().Count(), 3);
             }},
            {2, "InsertItem",
             [](SkinToolbar& toolbar, HWND form, const EntryCall& call) {
                 const ToolbarItemOptions options{.userValue = 5};
                 // Inserts at position 1 and returns the item's number; by default the item shows
                 // image 1, red, at (10, 10) of the toolbar's surface.
                 EXPECT_EQ(call({1, SubroutineArgument(&options)}), 1);
                 ASSERT_EQ(toolbar.ItemCount(), 1);
                 EXPECT_EQ(toolbar.Item(1).userValue, 5);
                 EXPECT_EQ(PixelAt(SurfaceOf(form, toolbar), 10, 10), kRed);
                 // A second item, green at 20..40, for the calls below.
                 ASSERT_EQ(toolbar.InsertItem(2), 2);
             }},
            {8, "HitTest", [](SkinToolbar&, HWND, const EntryCall& call) { EXPECT_EQ(call({10 + 30, 10 + 10}), 2); }},
            {3, "SetItemDisabled",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // The same point hits nothing once item 2 is disabled.
                 EXPECT_EQ(call({2, 1}), 1);
                 EXPECT_EQ(toolbar.Item(2).disabled, 1);
                 EXPECT_EQ(toolbar.HitTest(10 + 30, 10 + 10), 0) << "a disabled item is not hit";
             }},
            {4, "SetItemImages",
             [](SkinToolbar& toolbar, HWND form, const EntryCall& call) {
                 const ToolbarItemImages images{.normalImage = 3, .tooltip = Text("tip")};
                 // Image 3 is blue, and the item's tooltip text is stored as given.
                 EXPECT_EQ(call({1, SubroutineArgument(&images)}), 1);
                 EXPECT_EQ(toolbar.Item(1).tooltip, "tip");
                 EXPECT_EQ(PixelAt(SurfaceOf(form, toolbar), 10, 10), kBlue);
             }},
            {15, "SetItemData",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // The user value 77 replaces the 5 set at insertion and is read back by the next
                 // case.
                 EXPECT_EQ(call({1, 77}), 1);
                 EXPECT_EQ(toolbar.Item(1).userValue, 77);
             }},
            {16, "GetItemData", [](SkinToolbar&, HWND, const EntryCall& call) { EXPECT_EQ(call({1}), 77); }},
            {11, "SetChecked",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // Takes (item, state); with check mode on, item 1 is marked checked.
                 EXPECT_EQ(call({1, 1}), 1);
                 EXPECT_EQ(toolbar.Item(1).checked, 1);
             }},
            {12, "IsChecked", [](SkinToolbar&, HWND, const EntryCall& call) { EXPECT_EQ(call({1}), 1); }},
            {13, "ClearChecked",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // Called with (1, 1), it clears item 1's checked state.
                 EXPECT_EQ(call({1, 1}), 1);
                 EXPECT_EQ(toolbar.Item(1).checked, 0);
             }},
            {7, "DrawItem",
             [](SkinToolbar& toolbar, HWND form, const EntryCall& call) {
                 HDC surface = SurfaceOf(form, toolbar);
                 // The surface is filled white first so the check can tell which items DrawItem
                 // redrew.
                 FillSurface(surface, kWhite);
                 // Redraws item 1 only; the four zeros are the remaining arguments of this
                 // five-argument entry.
                 call({1, 0, 0, 0, 0});
                 EXPECT_EQ(PixelAt(surface, 10, 10), kBlue) << "item 1 drawn again";
                 EXPECT_EQ(PixelAt(surface, 30, 10), kWhite) << "item 2 left as it was";
             }},
            {6, "LayoutItems",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // Made taller, the toolbar keeps its items where they were until they are laid out.
                 toolbar.Height(40);
                 ASSERT_EQ(toolbar.ItemRect(1).top, 0);
                 call();
                 EXPECT_EQ(toolbar.ItemRect(1).top, 10) << "centred in the new height";
             }},
            {10, "SetItemCallback",
             [](SkinToolbar& toolbar, HWND form, const EntryCall& call) {
                 handedOver.clear();
                 // The callback is stored and is called on the next click, not when it is set.
                 call({SubroutineArgument(&NoteHandedOver)});
                 // A left click on item 1, at 0..20 x 10..30 of the toolbar.
                 const LPARAM at = MAKELPARAM(10 + 10, 10 + 20);
                 // A press and a release on item 1 at toolbar (10, 20), which is form point (20,
                 // 30), make a click that passes (toolbar id, 1) to the callback.
                 ForwardToControl(toolbar.GetId(), form, WM_LBUTTONDOWN, MK_LBUTTON, at);
                 ForwardToControl(toolbar.GetId(), form, WM_LBUTTONUP, 0, at);
                 EXPECT_EQ(handedOver, (std::vector<IdAndValue>{{toolbar.GetId(), 1}})) << "what the callback got";
             }},
            {5, "DeleteItem",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // Returns 1 after deleting item 2, leaving one item.
                 EXPECT_EQ(call({2}), 1);
                 EXPECT_EQ(toolbar.ItemCount(), 1);
             }},
            {9, "Clear",
             [](SkinToolbar& toolbar, HWND, const EntryCall& call) {
                 // Clear removes the items and the image strip.
                 call();
                 EXPECT_EQ(toolbar.ItemCount(), 0);
                 EXPECT_EQ(toolbar.Images().Count(), 0);
             }},
        }),
    TableOf<SkinCheckBox>(
        "SkinCheckBox", {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 1}, {9, 0}, {10, 0}}, {11},
        {
            {1, "Create",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 const Bytes picture = SolidPng(40, 20, kRed);
                 // The normal picture is 40 by 20, the size of the box, so it should cover the
                 // whole face after Refresh.
                 const CheckBoxImageOptions options{.width = 40, .height = 20, .normalImage = picture};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, box), ToInt(ControlType::CheckBox));
                 box.Refresh();
                 // Mismatches compares the surface from (0, 0) with the decoded picture pixel by
                 // pixel; 0 means an exact match.
                 EXPECT_EQ(Mismatches(SurfaceOf(form, box), 0, 0, Decode(picture)), 0)
                     << "the image face: the normal picture over the whole box";
             }},
            {2, "CreateDrawn",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 // Destroyed first so the drawn variant makes a new check box instead of returning
                 // the old one.
                 box.Destroy();
                 const Bytes icon = SolidPng(12, 12, kGreen);
                 const CheckBoxIconOptions options{.width = 40, .height = 20, .icon = icon, .faceColour = 0x3366CC};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, box), ToInt(ControlType::CheckBox));
                 box.Refresh();
                 // The face that the drawn variant should paint, rendered by the test helper and
                 // compared with every pixel of the surface.
                 const SkinFace drawn{.width = 40, .height = 20, .icon = icon, .faceColour = 0x3366CC,
                                      .disabledTextColour = 0x808080, .highlight = 1, .kind = FaceKind::IconText};
                 EXPECT_TRUE(surface_pixels::AllPixels(SurfaceOf(form, box)) == face_pixels::Painted(drawn, true))
                     << "the drawn face: the icon look";
             }},
            {3, "CreateStandard",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 box.Destroy();
                 // Without options: the defaults, the glyph face among them.
                 ASSERT_GE(call({SubroutineArgument(form), 0}), 1);
                 EXPECT_EQ(TypeOf(form, box), ToInt(ControlType::CheckBox));
                 EXPECT_EQ(box.FocusRectangle(), 1) << "the glyph face draws its focus rectangle";
             }},
            {6, "FocusRectangle",
             [](SkinCheckBox& box, HWND, const EntryCall& call) {
                 // Takes two arguments and returns the new value, 0, which turns off the focus
                 // rectangle set by the standard face.
                 EXPECT_EQ(call({0, 1}), 0);
                 EXPECT_EQ(box.FocusRectangle(), 0);
             }},
            {4, "SetImages",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 // With redraw 1, setting the images repaints at once, and the box is still
                 // unchecked, so (2, 12) shows the red unchecked picture.
                 const CheckBoxStateImages images{.checkedNormal = SolidPng(10, 10, kGreen),
                                                  .uncheckedNormal = SolidPng(10, 10, kRed),
                                                  .redraw = 1};
                 call({SubroutineArgument(&images)});
                 EXPECT_EQ(PixelAt(SurfaceOf(form, box), 2, 12), kRed) << "the unchecked picture";
             }},
            {5, "Checked",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 // Takes two arguments and returns 1; the box is then checked and (2, 12) shows
                 // the green checked picture.
                 EXPECT_EQ(call({1, 1}), 1);
                 EXPECT_EQ(box.Checked(), 1);
                 EXPECT_EQ(PixelAt(SurfaceOf(form, box), 2, 12), kGreen) << "the checked picture";
             }},
            {7, "CreateSwitch",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 box.Destroy();
                 // Destroyed and made again as a switch with an empty off text; the track ends 5
                 // pixels inside a width of 65.
                 const SwitchOptions options{.offText = Text()};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(box.IsSwitch(), 1);
                 EXPECT_EQ(box.TrackRect().right, 65 - 5);
             }},
            {9, "SwitchLayout",
             [](SkinCheckBox& box, HWND, const EntryCall& call) {
                 // A new width is laid out when asked for.
                 box.Width(100);
                 ASSERT_EQ(box.TrackRect().right, 65 - 5);
                 call();
                 EXPECT_EQ(box.TrackRect().right, 100 - 5);
                 EXPECT_EQ(box.KnobRect().left, 100 - 26) << "unchecked: the knob at the right";
             }},
            {8, "PaintSwitch",
             [](SkinCheckBox& box, HWND form, const EntryCall& call) {
                 // Filled blue first, if the surface exists, so the check shows that PaintSwitch
                 // drew over it.
                 if (HDC before = SurfaceOf(form, box)) FillSurface(before, kBlue);
                 call({ToInt(RedrawMode::Full)});
                 // The track left of the knob in the off colour.
                 const std::uint32_t track = PixelAt(SurfaceOf(form, box), 20, 13);
                 EXPECT_TRUE(check_box_pixels::IsReddish(track)) << std::hex << "0x" << track;
             }},
            {10, "Release",
             [](SkinCheckBox& box, HWND, const EntryCall& call) {
                 // Release turns off the switch and empties the track rectangle.
                 call();
                 EXPECT_EQ(box.IsSwitch(), 0);
                 const RECT track = box.TrackRect();
                 EXPECT_TRUE(IsRectEmpty(&track));
             }},
        }),
    TableOf<SkinCarousel>(
        "SkinCarousel", {{1, 2}, {2, 1}, {3, 0}, {4, 3}, {5, 0}, {6, 0}, {7, 1}, {8, 0}, {9, 4}, {12, 0}, {13, 0}},
        {10, 11, 14},
        {
            {1, "Create",
             [](SkinCarousel& carousel, HWND form, const EntryCall& call) {
                 // A 40 by 30 carousel at (10, 10), the same size as the background and slide
                 // pictures.
                 const CarouselOptions options{.left = 10, .top = 10, .width = 40, .height = 30};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, carousel), ToInt(ControlType::Carousel));
             }},
            {9, "SetBackground",
             [](SkinCarousel& carousel, HWND form, const EntryCall& call) {
                 // The background is laid out from the top left and redrawn, so (20, 15) of the
                 // surface shows blue.
                 call({SubroutineArgument(&CarouselBackground()), ToInt(ImageLayout::TopLeft), 1, /*redraw=*/1});
                 EXPECT_TRUE(carousel.GetBackground() == CarouselBackground());
                 EXPECT_EQ(PixelAt(SurfaceOf(form, carousel), 20, 15), kBlue);
             }},
            {2, "AddImage",
             [](SkinCarousel& carousel, HWND, const EntryCall& call) {
                 const Bytes slide = SolidPng(40, 30, kGreen);
                 // Returns the number of slides, now 1.
                 EXPECT_EQ(call({SubroutineArgument(&slide)}), 1);
                 EXPECT_EQ(carousel.SlideCount(), 1);
             }},
            {4, "Start",
             [](SkinCarousel& carousel, HWND, const EntryCall& call) {
                 // Start returns the id of the fade timer for the first slide; the interval,
                 // 60000, is long enough that no slide change can come during the test.
                 EXPECT_NE(call({60000, 1, 0}), 0) << "the fade timer of the first slide";
                 EXPECT_EQ(carousel.Interval(), 60000);
                 EXPECT_NE(carousel.SlideTimer(), 0u);
             }},
            {12, "IsRunning", [](SkinCarousel&, HWND, const EntryCall& call) { EXPECT_EQ(call(), 1); }},
            {8, "DrawFrame",
             [](SkinCarousel& carousel, HWND form, const EntryCall& call) {
                 // A fade step shows a trace of the green slide; a frame drawn again blends it in further.
                 Tick(carousel, carousel.FadeTimer());
                 const std::uint32_t once = PixelAt(SurfaceOf(form, carousel), 20, 15);
                 call();
                 const std::uint32_t twice = PixelAt(SurfaceOf(form, carousel), 20, 15);
                 EXPECT_GT(surface_pixels::Channel(twice, 8), surface_pixels::Channel(once, 8))
                     << std::hex << "0x" << once << " then 0x" << twice;
             }},
            {7, "StopTimers",
             [](SkinCarousel& carousel, HWND form, const EntryCall& call) {
                 // With clearRunning 0 the timers stop, the running flag stays set, and the plain
                 // blue background is drawn again.
                 call({/*clearRunning=*/0});
                 EXPECT_EQ(carousel.FadeTimer(), 0u);
                 EXPECT_EQ(carousel.SlideTimer(), 0u);
                 EXPECT_EQ(carousel.IsRunning(), 1) << "only paused";
                 EXPECT_EQ(PixelAt(SurfaceOf(form, carousel), 20, 15), kBlue) << "the plain background again";
             }},
            {5, "StartTimers",
             [](SkinCarousel& carousel, HWND, const EntryCall& call) {
                 // Restarts both timers and returns a non-zero value.
                 EXPECT_NE(call(), 0);
                 EXPECT_NE(carousel.FadeTimer(), 0u);
                 EXPECT_NE(carousel.SlideTimer(), 0u);
             }},
            {6, "Stop",
             [](SkinCarousel& carousel, HWND, const EntryCall& call) {
                 // Stop clears the running flag and the slide timer but keeps the slides and the
                 // background.
                 call();
                 EXPECT_EQ(carousel.IsRunning(), 0);
                 EXPECT_EQ(carousel.SlideTimer(), 0u);
                 EXPECT_EQ(carousel.SlideCount(), 1) << "the slides remain";
                 EXPECT_TRUE(carousel.GetBackground() == CarouselBackground()) << "and so does the background";
             }},
            {13, "Release",
             [](SkinCarousel& carousel, HWND, const EntryCall& call) {
                 // Release removes the slides and the background.
                 call();
                 EXPECT_EQ(carousel.SlideCount(), 0) << "the slides are gone";
                 EXPECT_TRUE(carousel.GetBackground().empty()) << "and so is the background";
             }},
            {3, "ClearImages",
             [](SkinCarousel& carousel, HWND, const EntryCall& call) {
                 // Release emptied both, so a background and a slide are added again to show that
                 // ClearImages removes only the slides.
                 carousel.SetBackground(CarouselBackground(), std::nullopt);
                 carousel.AddImage(SolidPng(40, 30, kGreen));
                 call();
                 EXPECT_EQ(carousel.SlideCount(), 0) << "the slides are gone";
                 EXPECT_TRUE(carousel.GetBackground() == CarouselBackground()) << "the background stays";
             }},
        }),
    TableOf<SkinShape>(
        "SkinShape", {{1, 2}, {2, 1}, {3, 6}, {4, 0}}, {5},
        {
            {1, "Create",
             [](SkinShape& shape, HWND form, const EntryCall& call) {
                 // Fill 0x0000FF, in the Windows COLORREF order with red in the low byte, which is
                 // why the check below expects red at the centre.
                 const ShapeOptions options{.width = 40, .height = 30, .kind = ShapeKind::Ellipse,
                                            .fillColour = 0x0000FF, .fillAlpha = 255};
                 ASSERT_GE(call({SubroutineArgument(form), SubroutineArgument(&options)}), 1);
                 EXPECT_EQ(TypeOf(form, shape), ToInt(ControlType::Shape));
                 EXPECT_EQ(shape.Kind(), ShapeKind::Ellipse);
             }},
            {2, "PaintShape",
             [](SkinShape&, HWND, const EntryCall& call) {
                 // A separate 40 by 30 bitmap the size of the shape, drawn through the entry and
                 // read after the graphics object is gone.
                 const Surface drawn(CreateBitmapDC(40, 30));
                 {
                     GdipGraphics graphics;
                     ASSERT_TRUE(graphics.CreateFromHdc(drawn.get()));
                     call({SubroutineArgument(&graphics)});
                 }
                 EXPECT_TRUE(surface_pixels::Near(PixelAt(drawn.get(), 20, 15), kRed)) << "the red fill";
                 // The corner lies outside the ellipse, so it stays 0.
                 EXPECT_EQ(PixelAt(drawn.get(), 0, 0), 0u) << "nothing outside the ellipse";
             }},
            {3, "SetGradient",
             [](SkinShape& shape, HWND, const EntryCall& call) {
                 // Six arguments; only the gradient being switched on is checked.
                 call({1, 0xB26600, 60, 0xFFFFFF, 240, 1});
                 EXPECT_EQ(shape.GradientOn(), 1);
             }},
            {4, "Reset",
             [](SkinShape& shape, HWND, const EntryCall& call) {
                 // Reset brings back the rectangle kind and turns off the gradient.
                 call();
                 EXPECT_EQ(shape.Kind(), ShapeKind::Rectangle);
                 EXPECT_EQ(shape.GradientOn(), 0);
             }},
        }),
};

// The largest argument count any entry point here takes, and one more.
constexpr std::int32_t kArgumentCountsTried = 9;

}  // namespace

TEST(ControlMethodTables, EachClassNumbersItsOperationsWithTheirArgumentCountsCallsEachWithItsEffectAndLeavesTheRestEmpty) {
    // One form is shared by every class, which is why each class's run ends by destroying its
    // control.
    HWND form = SharedForm().window;
    for (const MethodTableCase& c : kMethodTables) {
        SCOPED_TRACE(c.className);
        // Asked for with another argument count, an operation has no entry point.
        const std::unique_ptr<SkinControl> asked = c.make();
        for (const auto& [n, count] : c.entries) {
            SCOPED_TRACE(n);
            // Only count + 1 is tried for listed operations; counts below are not checked here.
            EXPECT_EQ(asked->GetMethodCallback(n, count + 1), 0u);
        }
        // Numbers without an operation of their own answer 0 for every count; so do 0, and the
        // numbers past the class's last operation.
        std::vector<std::int32_t> none = c.empty;
        none.push_back(0);
        for (std::int32_t n : none) {
            for (std::int32_t count = 0; count <= kArgumentCountsTried; ++count) {
                // Each lookup uses a fresh control, so one lookup cannot affect the next.
                EXPECT_EQ(c.make()->GetMethodCallback(n, count), 0u) << n << " with " << count << " arguments";
            }
        }
        // With its argument count, each has one.
        const std::unique_ptr<SkinControl> control = c.make();
        // With the right argument count, each listed operation has a non-zero entry point even on
        // a control that was never created.
        for (const auto& [n, count] : c.entries) EXPECT_NE(control->GetMethodCallback(n, count), 0u) << n;
        // Each is called once, through its entry point, and has its own operation's effect.
        std::vector<std::int32_t> numbers, called = c.called;
        for (const auto& entry : c.entries) numbers.push_back(entry.first);
        std::sort(numbers.begin(), numbers.end());
        std::sort(called.begin(), called.end());
        EXPECT_EQ(called, numbers) << "the numbers called";
        // Runs the class's calls in order on one control on the shared form, then destroys it.
        c.callEveryEntry(form);
    }
}
