#include "skin/controls/skin_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;

MethodThunk Entry(FormRecord& record, ControlEntry kind, int id) {
    return record.Entries(kind)(id);
}

constexpr ControlEntry kAllEntries[] = {ControlEntry::Redraw, ControlEntry::EventLookup, ControlEntry::Message,
                                        ControlEntry::Timer,  ControlEntry::AnimationTimer, ControlEntry::Hook,
                                        ControlEntry::Filter};

std::atomic<int> destroyedWith{0};
std::int32_t __stdcall OnDestroyed(std::int32_t id) {
    destroyedWith = id;
    return 0;
}

// Watches the calling (user-interface) thread handle what other threads send it: for each such
// message, what `probe` answers just before and just after the thread handles it. One at a time.
class CallsFromOtherThreads {
public:
    explicit CallsFromOtherThreads(std::function<int()> probe) : probe_(std::move(probe)) {
        active_ = this;
        before_ = SetWindowsHookExA(WH_CALLWNDPROC, &Before, nullptr, GetCurrentThreadId());
        after_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &After, nullptr, GetCurrentThreadId());
        EXPECT_NE(before_, nullptr);
        EXPECT_NE(after_, nullptr);
    }
    ~CallsFromOtherThreads() {
        UnhookWindowsHookEx(before_);
        UnhookWindowsHookEx(after_);
        active_ = nullptr;
    }
    CallsFromOtherThreads(const CallsFromOtherThreads&) = delete;
    CallsFromOtherThreads& operator=(const CallsFromOtherThreads&) = delete;

    // {before, after} of each message another thread sent, in the order they ended.
    std::vector<std::pair<int, int>> spans;

    bool Saw(std::pair<int, int> span) const { return std::find(spans.begin(), spans.end(), span) != spans.end(); }

private:
    static constexpr int kSameThread = -1;
    static LRESULT CALLBACK Before(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && active_ != nullptr)
            active_->open_.push_back(InSendMessage() ? active_->probe_() : kSameThread);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK After(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && active_ != nullptr && !active_->open_.empty()) {
            const int start = active_->open_.back();
            active_->open_.pop_back();
            if (start != kSameThread) active_->spans.emplace_back(start, active_->probe_());
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline CallsFromOtherThreads* active_ = nullptr;
    std::function<int()> probe_;
    std::vector<int> open_;
    HHOOK before_ = nullptr;
    HHOOK after_ = nullptr;
};

std::atomic<DWORD> destroyedOnThread{0};
std::int32_t __stdcall OnDestroyedNoteThread(std::int32_t) {
    destroyedOnThread = GetCurrentThreadId();
    return 0;
}

}  // namespace

TEST(SkinControl, CreationFillsTheRecordAndTheSevenEntryPoints) {
    ShownForm f;
    TestControl control;
    const int id = control.Create(f.window, {.left = 10, .top = 20, .width = 30, .height = 40, .focusable = 1});
    ASSERT_EQ(id, 1);
    EXPECT_EQ(control.GetId(), 1);
    EXPECT_EQ(control.GetHostWindow(), f.window);

    FormRecord& record = f.Record();
    ASSERT_EQ(record.controls.Size(), 1);
    const ControlRecord& slot = *record.controls(1);
    EXPECT_EQ(slot.free, 0);
    EXPECT_EQ(slot.id, 1);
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
    EXPECT_EQ(control.SavedFormProc(), static_cast<CodeAddress>(ReadWindowProperty(f.window, kFormProcProperty)));

    for (ControlEntry kind : kAllEntries) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_EQ(record.Entries(kind).Size(), 1);
        EXPECT_NE(Entry(record, kind, 1), 0u);
    }
    EXPECT_EQ(control.GetMessageThunk(), Entry(record, ControlEntry::Message, 1));
    EXPECT_EQ(control.GetMessageFilter(), Entry(record, ControlEntry::Filter, 1));
    EXPECT_EQ(control.GetTimerThunk(), Entry(record, ControlEntry::Timer, 1));
    EXPECT_EQ(control.GetAnimationTimerThunk(), Entry(record, ControlEntry::AnimationTimer, 1));
    EXPECT_EQ(control.GetHookThunk(), Entry(record, ControlEntry::Hook, 1));
    EXPECT_EQ(control.GetRedrawThunk(), Entry(record, ControlEntry::Redraw, 1));
    // The message entry reaches the control's handler.
    EXPECT_EQ(ForwardToControl(1, f.window, ToMessage(ControlMessage::IsVisible), 0, 0), 1);
}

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
    EXPECT_EQ(control.BackColor(), kNoBackground);
}

TEST(SkinControl, ACreatedControlIsCreatedOnceAndAWindowThatIsNoFormStoresNothing) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.left = 1}), 1);
    EXPECT_EQ(control.Create(f.window, {.left = 50}), 1);
    EXPECT_EQ(control.Left(), 1);
    EXPECT_EQ(f.Record().controls.Size(), 1);

    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    TestControl other;
    EXPECT_EQ(other.Create(plain, {.caption = "x"}), 0);
    // The base itself refuses too, and stores no setting.
    EXPECT_EQ(other.SkinControl::Create(plain, ControlType::Label, {.caption = "x", .backgroundColour = 5}), 0);
    EXPECT_EQ(other.GetId(), 0);
    EXPECT_EQ(other.GetHostWindow(), nullptr);
    EXPECT_EQ(other.GetCaption(), "");
    EXPECT_EQ(other.BackColor(), 0);
    DestroyWindow(plain);
}

TEST(SkinControl, IdsOfDestroyedControlsAreReusedAndTheListKeepsItsSlots) {
    ShownForm f;
    TestControl a, b, c, d;
    ASSERT_EQ(a.Create(f.window), 1);
    ASSERT_EQ(b.Create(f.window), 2);
    ASSERT_EQ(c.Create(f.window), 3);
    const MethodThunk oldMessage = b.GetMessageThunk();
    b.Destroy();
    EXPECT_EQ(b.GetId(), 0);
    EXPECT_EQ(ForwardToControl(2, f.window, ToMessage(ControlMessage::IsVisible), 0, 0), 1);
    EXPECT_TRUE(form_test::IsThunkReleased(oldMessage));
    ASSERT_EQ(d.Create(f.window), 2);
    EXPECT_EQ(f.Record().controls.Size(), 3);
    for (const auto& list : f.Record().entryPoints) EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(f.Record().controls(2)->control, &d);
    // The destroyed object can be created again.
    EXPECT_EQ(b.Create(f.window), 4);
}

TEST(SkinControl, DestructionFreesTheSlotReleasesEverythingAndRaisesDestroyed) {
    ShownForm f;
    const form_test::LiveResources before;
    auto control = std::make_unique<TestControl>();
    control->SetDestroyedHandler(reinterpret_cast<CodeAddress>(&OnDestroyed));
    ASSERT_EQ(control->Create(f.window, {.caption = "abc", .focusable = 1}), 1);
    control->SetFont("宋体", 0x123456, 20);
    control->Refresh();
    EXPECT_NE(f.Record().controls(1)->surface.get(), nullptr);
    std::vector<MethodThunk> entries;
    for (ControlEntry kind : kAllEntries) entries.push_back(Entry(f.Record(), kind, 1));

    destroyedWith = 0;
    control->Destroy();
    EXPECT_EQ(destroyedWith, 1);
    const ControlRecord& slot = *f.Record().controls(1);
    EXPECT_EQ(slot.free, 1);
    EXPECT_EQ(slot.id, 0);
    EXPECT_FALSE(slot.surface);
    EXPECT_EQ(slot.control, nullptr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(form_test::IsThunkReleased(entries[i]));
        EXPECT_EQ(Entry(f.Record(), kAllEntries[i], 1), 0u);
    }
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
    TestControl control(kGreen);
    control.SetDestroyedHandler(reinterpret_cast<CodeAddress>(&OnDestroyedNoteThread));
    const auto controlsInUse = [&] {
        int n = 0;
        for (const auto& slot : f.Record().controls) n += slot->free == 0 ? 1 : 0;
        return n;
    };
    CallsFromOtherThreads calls(controlsInUse);

    int created = 0;
    ASSERT_TRUE(RunOnWorkerWhilePumping(
        "Create", [&] { created = control.Create(f.window, {.left = 10, .top = 10, .width = 20, .height = 20}); }));
    ASSERT_EQ(created, 1);
    EXPECT_EQ(f.Record().controls(1)->control, &control);
    EXPECT_NE(control.GetMessageThunk(), 0u);
    // The control joined its form while the form's thread handled the worker's call.
    EXPECT_TRUE(calls.Saw({0, 1}));
    control.Refresh();
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kGreen);

    calls.spans.clear();
    destroyedOnThread = 0;
    ASSERT_TRUE(RunOnWorkerWhilePumping("Destroy", [&] { control.Destroy(); }));
    EXPECT_EQ(control.GetId(), 0);
    EXPECT_EQ(f.Record().controls(1)->free, 1);
    EXPECT_TRUE(calls.Saw({1, 0}));
    EXPECT_EQ(destroyedOnThread.load(), GetCurrentThreadId());
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kWhite) << "the form's picture lost the control";
    before.ExpectUnchanged();
}

TEST(SkinControl, CreatingAndDestroyingInOneSlotAgainAndAgainLeaksNothing) {
    ShownForm f;
    TestControl control;
    const form_test::LiveResources before;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(control.Create(f.window, {.width = 10, .height = 10}), 1);
        control.Refresh();
        control.StartTimer(1000);
        control.StartAnimation(Surface(control.CreateSurfaceDC()));
        control.SetCursor(ToInt(CursorKind::Hand));
        control.Destroy();
    }
    before.ExpectUnchanged();
    EXPECT_EQ(f.Record().controls.Size(), 1);
}

TEST(SkinControl, AControlWhoseFormWindowIsDestroyedIsTornDownWithIt) {
    const form_test::LiveResources before;
    auto f = std::make_unique<ShownForm>();
    TestControl outer, inner;
    ASSERT_EQ(outer.Create(f->window, {.width = 80, .height = 80}), 1);
    ASSERT_EQ(inner.Create(f->window, {.containerId = 1, .width = 20, .height = 20}), 2);
    inner.StartTimer(1000);
    Surface snapshot(outer.CreateSurfaceDC());
    outer.StartAnimation(std::move(snapshot));
    const MethodThunk innerMessage = inner.GetMessageThunk();
    f.reset();
    EXPECT_EQ(outer.GetId(), 0);
    EXPECT_EQ(inner.GetId(), 0);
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
    EXPECT_EQ(child.Create(f.window, {.containerId = 2}), 2);
    EXPECT_EQ(child.ContainerId(), 0);
}

TEST(SkinControl, AChildTellsItsContainerAndIsDestroyedWithIt) {
    ShownForm f;
    TestControl container, child;
    ASSERT_EQ(container.Create(f.window, {.left = 20, .top = 10, .width = 100, .height = 80}), 1);
    ASSERT_EQ(child.Create(f.window, {.containerId = 1, .left = 5, .top = 6, .width = 10, .height = 10}), 2);
    std::vector<std::int32_t> ids;
    EXPECT_EQ(container.CopyChildIds(ids), 1);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(child.GetFormX(), 25);
    EXPECT_EQ(child.GetFormY(), 16);

    container.Destroy();
    EXPECT_EQ(child.GetId(), 0);
    EXPECT_EQ(f.Record().controls(2)->free, 1);
}

TEST(SkinControl, AControlCreatedHiddenOrInsideAHiddenContainerIsRegisteredHidden) {
    ShownForm f;
    TestControl hidden, container, child;
    ASSERT_EQ(hidden.Create(f.window, {.visible = 0}), 1);
    EXPECT_EQ(f.Record().controls(1)->hiddenByOwnProperty, 1);
    EXPECT_EQ(f.Record().controls(1)->visible, 0);

    ASSERT_EQ(container.Create(f.window, {.visible = 0}), 2);
    ASSERT_EQ(child.Create(f.window, {.containerId = 2}), 3);
    EXPECT_EQ(f.Record().controls(3)->visible, 0);
    EXPECT_EQ(f.Record().controls(3)->hiddenByOwnProperty, 0);
    EXPECT_EQ(child.Visible(), 0);
    // It shows with its container.
    container.Visible(1);
    EXPECT_EQ(child.Visible(), 1);
    EXPECT_EQ(f.Record().controls(3)->visible, 1);
}

TEST(SkinControl, FromIdPointsAVariableAtTheLiveControl) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window), 1);
    TestControl other;
    SkinControl* variable = &other;
    EXPECT_EQ(SkinControl::FromId(variable, f.window, 1), &other);
    EXPECT_EQ(variable, &control);
    SkinControl* untouched = &other;
    EXPECT_EQ(SkinControl::FromId(untouched, nullptr, 1), nullptr);
    EXPECT_EQ(untouched, &other);
    EXPECT_EQ(SkinControl::Assign(untouched, nullptr), 0);
    EXPECT_EQ(untouched, &other);
    EXPECT_EQ(SkinControl::Assign(untouched, &control), 1);
    EXPECT_EQ(untouched, &control);
}

TEST(SkinControl, TheSurfaceHasTheControlsSizeAndStartsTransparent) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.width = 7, .height = 5}), 1);
    const Surface surface(control.CreateSurfaceDC());
    const auto bits = surface_pixels::BitsOf(surface.get());
    EXPECT_EQ(bits.width, 7);
    EXPECT_EQ(bits.height, 5);
    EXPECT_EQ(PixelAt(surface.get(), 3, 2), 0u);
}

TEST(ControlRectBuffers, AReplyIsReadOnlyFromTheReplyBuffer) {
    const LPARAM address = PutRect(rectReplyBuffer, RECT{1, 2, 3, 4});
    ASSERT_TRUE(ReadRectReply(address).has_value());
    EXPECT_EQ(ReadRectReply(address)->bottom, 4);
    EXPECT_FALSE(ReadRectReply(1).has_value());
    EXPECT_FALSE(ReadRectReply(RectAddress(leftRectBuffer)).has_value());
}

// ---- Every control class's operations as callback entry points ----

namespace {

// What one class's method table must hold: for each of its operations after the base's, its
// number and argument count; the numbers that have no entry point; and calls through the entry
// points, each with the effect it must have.
struct MethodTableCase {
    const char* className;
    std::function<std::unique_ptr<SkinControl>()> make;
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;   // {number, argument count}
    std::vector<std::int32_t> empty;
    std::function<void(SkinControl&, HWND form)> callThroughEntries;
};

template <class Control>
std::unique_ptr<SkinControl> Make() {
    return std::make_unique<Control>();
}

// Calls the object's entry point n with the arguments (their count picks the entry point).
std::int32_t CallEntry(SkinControl& control, std::int32_t n, std::initializer_list<std::int32_t> arguments) {
    const MethodThunk entry = control.GetMethodCallback(n, static_cast<std::int32_t>(arguments.size()));
    EXPECT_NE(entry, 0u) << "entry point " << n;
    return entry != 0 ? CallSubroutine(entry, arguments) : 0;
}

int TypeOf(HWND form, const SkinControl& control) {
    return formRegistry.Find(form)->controls(control.GetId())->type;
}

const MethodTableCase kMethodTables[] = {
    {"SkinButton", &Make<SkinButton>,
     {{1, 2}, {2, 2}, {3, 3}, {4, 1}, {5, 8}, {6, 3}, {7, 0}, {8, 0}},
     {9},
     [](SkinControl& control, HWND form) {
         const ColourButtonOptions options{.faceColour = 0x123456};
         EXPECT_GE(CallEntry(control, 1, {SubroutineArgument(form), SubroutineArgument(&options)}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::ColourButton));
         EXPECT_EQ(CallEntry(control, 7, {}), 0x123456);
         CallEntry(control, 6, {0x654321, 0, 0});
         EXPECT_EQ(static_cast<SkinButton&>(control).GetColour(), 0x654321);
     }},
    {"SkinProgressBar", &Make<SkinProgressBar>,
     {{1, 2}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 0}},
     {9},
     [](SkinControl& control, HWND form) {
         auto& bar = static_cast<SkinProgressBar&>(control);
         const ProgressBarOptions options{.minimum = 5, .maximum = 200};
         EXPECT_GE(CallEntry(control, 1, {SubroutineArgument(form), SubroutineArgument(&options)}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::ProgressBar));
         EXPECT_EQ(CallEntry(control, 3, {50, 1}), 50);
         EXPECT_EQ(bar.Value(), 50);
         EXPECT_EQ(CallEntry(control, 4, {}), 200);
         EXPECT_EQ(CallEntry(control, 5, {}), 5);
         EXPECT_EQ(CallEntry(control, 6, {300}), 300);
         EXPECT_EQ(bar.Maximum(), 300);
     }},
    {"SkinLabel", &Make<SkinLabel>,
     {{1, 2}, {2, 2}, {3, 2}, {4, 0}},
     {5},
     [](SkinControl& control, HWND form) {
         auto& label = static_cast<SkinLabel&>(control);
         const LabelOptions options{.caption = "x"};
         EXPECT_GE(CallEntry(control, 1, {SubroutineArgument(form), SubroutineArgument(&options)}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::Label));
         CallEntry(control, 2, {2, 1});
         EXPECT_EQ(label.SetHorizontalAlign(), 2);
         EXPECT_EQ(label.SetVerticalAlign(), 1);
         CallEntry(control, 3, {0, 1});
         EXPECT_EQ(label.SetVerticalAlign(), 0);
         EXPECT_EQ(label.SetHorizontalAlign(), 2);
     }},
    {"SkinToolbar", &Make<SkinToolbar>,
     {{1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 0}, {7, 5}, {8, 2}, {9, 0}, {10, 1}, {11, 2}, {12, 1}, {13, 2},
      {15, 2}, {16, 1}},
     {14, 17},
     [](SkinControl& control, HWND form) {
         auto& toolbar = static_cast<SkinToolbar&>(control);
         ImageStrip strip;
         strip.Add(surface_pixels::SolidPng(20, 20, kRed));
         const ToolbarCreateOptions where{.width = 60, .height = 20};
         EXPECT_GE(CallEntry(control, 1, {SubroutineArgument(form), SubroutineArgument(&strip), SubroutineArgument(&where)}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::Toolbar));
         EXPECT_EQ(CallEntry(control, 2, {1, 0}), 1);
         const ToolbarItemImages images{.caption = Text("new")};
         CallEntry(control, 4, {1, SubroutineArgument(&images)});
         EXPECT_EQ(toolbar.Item(1).caption, "new");
         EXPECT_EQ(toolbar.Item(1).disabled, 0);
         EXPECT_EQ(CallEntry(control, 15, {1, 77}), 1);
         EXPECT_EQ(toolbar.GetItemData(1), 77);
         EXPECT_EQ(CallEntry(control, 16, {1}), 77);
     }},
    {"SkinCheckBox", &Make<SkinCheckBox>,
     {{1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 1}, {9, 0}, {10, 0}},
     {11},
     [](SkinControl& control, HWND form) {
         auto& box = static_cast<SkinCheckBox&>(control);
         EXPECT_GE(CallEntry(control, 3, {SubroutineArgument(form), 0}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::CheckBox));
         EXPECT_EQ(box.FocusRectangle(), 1) << "the standard box draws its focus rectangle";
         CallEntry(control, 6, {0, 1});
         EXPECT_EQ(box.FocusRectangle(), 0);
         EXPECT_EQ(box.Checked(), 0);
         CallEntry(control, 5, {1, 1});
         EXPECT_EQ(box.Checked(), 1);
         EXPECT_EQ(CallEntry(control, 5, {0, 0}), 1);
         EXPECT_EQ(box.FocusRectangle(), 0);
     }},
    {"SkinCarousel", &Make<SkinCarousel>,
     {{1, 2}, {2, 1}, {3, 0}, {4, 3}, {5, 0}, {6, 0}, {7, 1}, {8, 0}, {9, 4}, {12, 0}, {13, 0}},
     {10, 11, 14},
     [](SkinControl& control, HWND form) {
         auto& carousel = static_cast<SkinCarousel&>(control);
         const CarouselOptions options{.width = 40, .height = 30};
         EXPECT_GE(CallEntry(control, 1, {SubroutineArgument(form), SubroutineArgument(&options)}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::Carousel));
         const Bytes slide = surface_pixels::SolidPng(40, 30, kGreen);
         EXPECT_EQ(CallEntry(control, 2, {SubroutineArgument(&slide)}), 1);
         EXPECT_EQ(CallEntry(control, 12, {}), 0);
         EXPECT_NE(CallEntry(control, 4, {60000, 1, 0}), 0);
         EXPECT_EQ(carousel.Interval(), 60000);
         EXPECT_EQ(CallEntry(control, 12, {}), 1);
         CallEntry(control, 6, {});
         EXPECT_EQ(carousel.IsRunning(), 0);
         EXPECT_EQ(carousel.SlideTimer(), 0u);
     }},
    {"SkinShape", &Make<SkinShape>,
     {{1, 2}, {2, 1}, {3, 6}, {4, 0}},
     {5},
     [](SkinControl& control, HWND form) {
         auto& shape = static_cast<SkinShape&>(control);
         const ShapeOptions options{.width = 40, .height = 30, .kind = ShapeKind::Rectangle};
         EXPECT_GE(CallEntry(control, 1, {SubroutineArgument(form), SubroutineArgument(&options)}), 1);
         EXPECT_EQ(TypeOf(form, control), ToInt(ControlType::Shape));
         EXPECT_EQ(shape.Kind(), ShapeKind::Rectangle);
         EXPECT_EQ(shape.GradientOn(), 0);
         CallEntry(control, 3, {1, 0xB26600, 60, 0xFFFFFF, 240, 1});
         EXPECT_EQ(shape.GradientOn(), 1);
     }},
};

// The largest argument count any entry point here takes, and one more.
constexpr std::int32_t kArgumentCountsTried = 9;

}  // namespace

TEST(ControlMethodTables, EachClassNumbersItsOperationsWithTheirArgumentCountsAndLeavesTheRestEmpty) {
    HWND form = SharedForm().window;
    for (const MethodTableCase& c : kMethodTables) {
        SCOPED_TRACE(c.className);
        // Asked for with another argument count, an operation has no entry point.
        const std::unique_ptr<SkinControl> asked = c.make();
        for (const auto& [n, count] : c.entries) {
            SCOPED_TRACE(n);
            EXPECT_EQ(asked->GetMethodCallback(n, count + 1), 0u);
        }
        // Numbers without an operation of their own answer 0 for every count; so do 0, and the
        // numbers past the class's last operation.
        std::vector<std::int32_t> none = c.empty;
        none.push_back(0);
        for (std::int32_t n : none) {
            for (std::int32_t count = 0; count <= kArgumentCountsTried; ++count) {
                EXPECT_EQ(c.make()->GetMethodCallback(n, count), 0u) << n << " with " << count << " arguments";
            }
        }
        // With its argument count, each has one; the calls reach the operations of their numbers.
        const std::unique_ptr<SkinControl> control = c.make();
        for (const auto& [n, count] : c.entries) EXPECT_NE(control->GetMethodCallback(n, count), 0u) << n;
        c.callThroughEntries(*control, form);
        control->Destroy();
        EXPECT_EQ(control->GetId(), 0);
    }
}
