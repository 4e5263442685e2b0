// Mouse input of a form on real windows under Wine: clicks, double clicks and right buttons over
// the form and its controls, hover notices, the control holding the mouse, the capture of a
// press, the sizing zones, dragging and sizing, and the Resized and Moved events.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/recording_control.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"
#include "tests/support/worker_call.h"

namespace {

using namespace form_test;
using namespace input_test;

// The attached window whose own procedure the sequence watches.
HWND watchedWindow = nullptr;
// Button messages that reach the own procedure are recorded unless a test looks only at what the
// form asks the system for.
bool recordOwnButtons = true;
// The own procedure swallows the system's move and size requests, so a test sees what the form
// asked for without running the system's modal loops.
bool swallowSizeMove = true;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool watched = window == watchedWindow && watchedWindow != nullptr;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (watched && recordOwnButtons) recorder.Record(kOwnBase + message, wParam);
        break;
    case WM_NCLBUTTONDOWN:
        if (watched) recorder.Record(kOwnBase + message, wParam);
        if (swallowSizeMove) return 0;
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SIZE || (wParam & 0xFFF0) == SC_MOVE) {
            if (watched) recorder.Record(kOwnBase + message, wParam);
            if (swallowSizeMove) return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* ProbeClass() {
    static const bool registered = RegisterTestWindowClass("VeroInputProbe", ProbeProc);
    EXPECT_TRUE(registered);
    return "VeroInputProbe";
}

// The options the installer attaches its start-up window with (no background picture here).
FormAttachOptions InstallerOptions() {
    return FormAttachOptions{.backgroundColour = 0xECECEC,
                             .dock = 1,
                             .border = 1,
                             .borderColour = 0,
                             .roundCorners = 1,
                             .showAnimation = 10,
                             .closeAnimation = 4,
                             .titleButtons = 5};
}

// A visible top-level window made a form by attaching, with its test controls; the window goes
// first, the controls after it. When the last of a test's forms goes, everything the layer made
// for them is gone too.
int attachedForms = 0;
struct AttachedForm {
    LiveResources before;
    std::deque<RecordingControl> controls;
    SkinForm form;
    HWND window = nullptr;

    explicit AttachedForm(const FormAttachOptions& options, int x = 60, int y = 60, int width = 744,
                          int height = 454) {
        ++attachedForms;
        window = CreateWindowExA(0, ProbeClass(), "input", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window, nullptr);
        EXPECT_EQ(form.AttachWindow(window, options), window);
        PumpFor(100);
        Watch();
    }
    ~AttachedForm() {
        if (IsWindow(window)) DestroyWindow(window);
        if (watchedWindow == window) watchedWindow = nullptr;
        if (--attachedForms == 0) before.ExpectUnchanged();
    }
    // A new sequence, watching this form's own procedure.
    void Watch() {
        StartSequence();
        watchedWindow = window;
    }
    WPARAM W() const { return Source(window); }
    int Add(const ControlPlacement& placement) {
        RecordingControl& control = controls.emplace_back();
        return RegisterControl(window, control, placement);
    }
    RecordingControl& Control(int id) { return controls[static_cast<std::size_t>(id - 1)]; }
    LRESULT Send(UINT message, int x, int y, WPARAM wParam = 0) {
        return SendMessageA(window, message, wParam, Point(x, y));
    }
    void Click(int x, int y) {
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
    }
};

// Controls of the click tables: a focusable one, a label, a focusable one over the label, a
// hidden and a disabled one.
constexpr RECT kButtonRect{20, 40, 120, 80};
constexpr RECT kLabelRect{140, 40, 260, 80};
constexpr RECT kOverLabelRect{200, 60, 320, 120};
constexpr RECT kHiddenRect{20, 120, 120, 160};
constexpr RECT kDisabledRect{140, 120, 260, 160};

void AddTableControls(AttachedForm& f) {
    f.Add({.rect = kButtonRect, .focusable = 1});
    f.Add({.rect = kLabelRect});
    f.Add({.rect = kOverLabelRect, .focusable = 1});
    f.Add({.rect = kHiddenRect, .focusable = 1, .visible = 0});
    f.Add({.rect = kDisabledRect, .focusable = 1, .disabled = 1});
    for (RecordingControl& control : f.controls) RecordMouseEvents(control);
    RecordMouseEvents(f.form);
}

using Sequence = std::vector<SequenceEntry>;

struct ClickRow {
    const char* name;
    int x, y;
    int modifiers;
    Sequence expected;
};

TEST(SkinFormMouseInput, ClicksRaiseTheEventsOfTheControlOrTheFormUnderThePoint) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const WPARAM W = f.W();
    // A press and a release at the point, with the modifier keys held.
    const ClickRow rows[] = {
        {"focusable control, Ctrl", 30, 50, 1,
         {Got(1, WM_SETFOCUS), Got(1, WM_LBUTTONDOWN), Raised(UserEvent::LeftDown, 1, Mouse(30, 50, 1)),
          Own(WM_LBUTTONDOWN), Got(1, WM_LBUTTONUP), Got(1, ToMessage(ControlMessage::ClickReleased)),
          Raised(UserEvent::Click, 1), Own(WM_LBUTTONUP)}},
        {"label that takes no focus, Shift", 150, 50, 2,
         {Got(2, WM_LBUTTONDOWN), Raised(UserEvent::LeftDown, 2, Mouse(150, 50, 2)), Own(WM_LBUTTONDOWN),
          Got(2, WM_LBUTTONUP), Own(WM_LBUTTONUP)}},
        {"the later of two overlapping controls, Alt", 220, 70, 4,
         {Got(3, WM_SETFOCUS), Got(3, WM_LBUTTONDOWN), Raised(UserEvent::LeftDown, 3, Mouse(220, 70, 4)),
          Own(WM_LBUTTONDOWN), Got(3, WM_LBUTTONUP), Got(3, ToMessage(ControlMessage::ClickReleased)),
          Raised(UserEvent::Click, 3), Own(WM_LBUTTONUP)}},
        {"hidden control: the form", 30, 130, 0,
         {Raised(UserEvent::LeftDown, W, Mouse(30, 130, 0)), Own(WM_LBUTTONDOWN), Raised(UserEvent::Click, W),
          Own(WM_LBUTTONUP)}},
        {"disabled control: the form, Ctrl+Shift", 150, 130, 3,
         {Raised(UserEvent::LeftDown, W, Mouse(150, 130, 3)), Own(WM_LBUTTONDOWN), Raised(UserEvent::Click, W),
          Own(WM_LBUTTONUP)}},
        {"background, every modifier", 400, 300, 7,
         {Raised(UserEvent::LeftDown, W, Mouse(400, 300, 7)), Own(WM_LBUTTONDOWN), Raised(UserEvent::Click, W),
          Own(WM_LBUTTONUP)}},
    };
    for (const ClickRow& row : rows) {
        recorder.Clear();
        HeldKeys keys(row.modifiers);
        f.Click(row.x, row.y);
        EXPECT_SEQUENCE(recorder, row.expected, row.name);
        EXPECT_EQ(f.form.FocusedId(), 0) << row.name;   // a completed click gives the focus back
    }
    // Nothing reached the hidden and the disabled control.
    EXPECT_TRUE(f.Control(4).received.empty());
    EXPECT_TRUE(f.Control(5).received.empty());
}

TEST(SkinFormMouseInput, AnswerZeroFromASubroutineOrTheControlConsumesTheMessage) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const WPARAM W = f.W();
    SetFocus(f.window);

    // The control's LeftDown subroutine answers 0: the procedure returns 0 at once.
    eventAnswers[static_cast<std::size_t>(UserEvent::LeftDown)] = 0;
    EXPECT_EQ(f.Send(WM_LBUTTONDOWN, 30, 50, MK_LBUTTON), 0);
    const Sequence consumedByControlEvent = {Got(1, WM_SETFOCUS), Got(1, WM_LBUTTONDOWN),
                                             Raised(UserEvent::LeftDown, 1, Mouse(30, 50, 0))};
    EXPECT_SEQUENCE(recorder, consumedByControlEvent, "the control's LeftDown answers 0");
    EXPECT_EQ(GetCapture(), nullptr);   // a consumed press takes no capture
    // The form's own LeftDown answers 0 too.
    recorder.Clear();
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    const Sequence consumedByFormEvent = {Raised(UserEvent::LeftDown, W, Mouse(400, 300, 0))};
    EXPECT_SEQUENCE(recorder, consumedByFormEvent, "the form's LeftDown answers 0");
    eventAnswers.fill(1);
    f.Send(WM_LBUTTONUP, 400, 300);

    // The control answers 0 to the press and to the release: no subroutine runs, nothing goes on.
    recorder.Clear();
    f.Control(2).answers[WM_LBUTTONDOWN] = 0;
    f.Control(2).answers[WM_LBUTTONUP] = 0;
    EXPECT_EQ(f.Send(WM_LBUTTONDOWN, 150, 50, MK_LBUTTON), 0);
    EXPECT_EQ(f.Send(WM_LBUTTONUP, 150, 50), 0);
    const Sequence consumedByControl = {Got(2, WM_LBUTTONDOWN), Got(2, WM_LBUTTONUP)};
    EXPECT_SEQUENCE(recorder, consumedByControl, "the control answers 0");

    // A LeftUp subroutine's answer is the handler's: 0 consumes the release.
    f.form.SetLeftUpHandler(AddressOf(&MouseEvent<UserEvent::LeftUp>));
    eventAnswers[static_cast<std::size_t>(UserEvent::LeftUp)] = 0;
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    recorder.Clear();
    EXPECT_EQ(f.Send(WM_LBUTTONUP, 400, 300), 0);
    const Sequence consumedRelease = {Raised(UserEvent::LeftUp, W, Mouse(400, 300, 0))};
    EXPECT_SEQUENCE(recorder, consumedRelease, "the form's LeftUp answers 0");
}

struct ButtonRow {
    const char* name;
    UINT message;
    int x, y;
    Sequence expected;
};

TEST(SkinFormMouseInput, DoubleClicksAndRightButtonsGoToTheControlFirstThenToTheEvent) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const WPARAM W = f.W();
    const ButtonRow rows[] = {
        {"double click on a control", WM_LBUTTONDBLCLK, 30, 50,
         {Got(1, WM_LBUTTONDBLCLK), Raised(UserEvent::LeftDoubleClick, 1, Mouse(30, 50, 0)), Own(WM_LBUTTONDBLCLK)}},
        {"double click on the form", WM_LBUTTONDBLCLK, 400, 300,
         {Raised(UserEvent::LeftDoubleClick, W, Mouse(400, 300, 0)), Own(WM_LBUTTONDBLCLK)}},
        {"right press on a label", WM_RBUTTONDOWN, 150, 50,
         {Got(2, WM_RBUTTONDOWN), Raised(UserEvent::RightDown, 2, Mouse(150, 50, 0)), Own(WM_RBUTTONDOWN)}},
        {"right release on the form", WM_RBUTTONUP, 400, 300,
         {Raised(UserEvent::RightUp, W, Mouse(400, 300, 0)), Own(WM_RBUTTONUP)}},
        {"right double click on a control", WM_RBUTTONDBLCLK, 220, 70,
         {Got(3, WM_RBUTTONDBLCLK), Raised(UserEvent::RightDoubleClick, 3, Mouse(220, 70, 0)), Own(WM_RBUTTONDBLCLK)}},
    };
    for (const ButtonRow& row : rows) {
        f.Send(WM_MOUSEMOVE, row.x, row.y);   // the control under the mouse is the hovered one
        recorder.Clear();
        f.Send(row.message, row.x, row.y);
        EXPECT_SEQUENCE(recorder, row.expected, row.name);
    }

    // A control answering 0 consumes the double click; so does a subroutine answering 0.
    f.Send(WM_MOUSEMOVE, 30, 50);
    f.Control(1).answers[WM_LBUTTONDBLCLK] = 0;
    recorder.Clear();
    EXPECT_EQ(f.Send(WM_LBUTTONDBLCLK, 30, 50), 0);
    f.Send(WM_MOUSEMOVE, 400, 300);
    eventAnswers[static_cast<std::size_t>(UserEvent::RightDown)] = 0;
    EXPECT_EQ(f.Send(WM_RBUTTONDOWN, 400, 300), 0);
    const Sequence consumed = {Got(1, WM_LBUTTONDBLCLK), Got(1, WM_MOUSELEAVE),
                               Raised(UserEvent::RightDown, W, Mouse(400, 300, 0))};
    EXPECT_SEQUENCE(recorder, consumed, "answers of 0");
}

TEST(SkinFormMouseInput, AReleaseOverAnotherControlRaisesNoClickAndTheFocusStays) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Send(WM_LBUTTONDOWN, 30, 50, MK_LBUTTON);
    EXPECT_EQ(f.form.FocusedId(), 1);
    f.Send(WM_MOUSEMOVE, 220, 70);
    recorder.Clear();
    f.Send(WM_LBUTTONUP, 220, 70);
    const Sequence elsewhere = {Got(3, WM_LBUTTONUP), Own(WM_LBUTTONUP)};
    EXPECT_SEQUENCE(recorder, elsewhere, "released over another control");
    EXPECT_EQ(f.form.FocusedId(), 1);

    // A control with a LeftUp subroutine never gets a Click from a release.
    f.Control(3).SetLeftUpHandler(AddressOf(&MouseEvent<UserEvent::LeftUp>));
    f.Send(WM_LBUTTONDOWN, 220, 70, MK_LBUTTON);
    recorder.Clear();
    f.Send(WM_LBUTTONUP, 220, 70);
    const Sequence withLeftUp = {Got(3, WM_LBUTTONUP), Raised(UserEvent::LeftUp, 3, Mouse(220, 70, 0)),
                                 Own(WM_LBUTTONUP)};
    EXPECT_SEQUENCE(recorder, withLeftUp, "a control with a LeftUp subroutine");
    EXPECT_EQ(f.form.FocusedId(), 3);
}

TEST(SkinFormMouseInput, APressMovesTheFocusWithKillAndSetNotices) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    SetFocus(f.window);
    SendMessageA(f.window, ToMessage(FormMessage::WriteFocusedId), 1, 0);
    recorder.Clear();
    f.Send(WM_LBUTTONDOWN, 220, 70, MK_LBUTTON);
    const Sequence moved = {Got(1, WM_KILLFOCUS), Got(3, WM_SETFOCUS), Got(3, WM_LBUTTONDOWN),
                            Raised(UserEvent::LeftDown, 3, Mouse(220, 70, 0)), Own(WM_LBUTTONDOWN)};
    EXPECT_SEQUENCE(recorder, moved, "from control 1 to control 3");
    // WM_SETFOCUS of a press carries wParam 1.
    EXPECT_EQ(f.Control(3).received.front().message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(f.Control(3).received.front().wParam, 1u);
    f.Send(WM_LBUTTONUP, 220, 70);

    // A press while the form window has no keyboard focus starts without a focused control.
    SendMessageA(f.window, ToMessage(FormMessage::WriteFocusedId), 1, 0);
    SetFocus(nullptr);
    recorder.Clear();
    f.Send(WM_LBUTTONDOWN, 220, 70, MK_LBUTTON);
    const Sequence fresh = {Got(3, WM_SETFOCUS), Got(3, WM_LBUTTONDOWN),
                            Raised(UserEvent::LeftDown, 3, Mouse(220, 70, 0)), Own(WM_LBUTTONDOWN)};
    EXPECT_SEQUENCE(recorder, fresh, "the form window without the keyboard focus");
    EXPECT_EQ(GetFocus(), f.window);
    f.Send(WM_LBUTTONUP, 220, 70);
}

TEST(SkinFormMouseInput, MovesTellTheControlEnteredMovedOverAndLeft) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Control(1).recordMoves = true;
    f.Control(2).recordMoves = true;
    const auto hovered = [&] { return SendMessageA(f.window, ToMessage(ControlMessage::GetHoveredId), 0, 0); };
    f.Send(WM_MOUSEMOVE, 30, 50);
    f.Send(WM_MOUSEMOVE, 35, 55);
    EXPECT_EQ(hovered(), 1);
    f.Send(WM_MOUSEMOVE, 150, 50);
    EXPECT_EQ(hovered(), 2);
    f.Send(WM_MOUSEMOVE, 400, 300);
    EXPECT_EQ(hovered(), 0);
    f.Send(WM_MOUSEMOVE, 150, 50);
    SendMessageA(f.window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(hovered(), 0);
    // Moves over 1, on to 2, off to the background, back on 2, and out of the form.
    const Sequence notices = {
        {WM_MOUSEMOVE, kCheckWParam | kCheckLParam, 1, Point(30, 50)}, Got(1, WM_MOUSEHOVER),
        {WM_MOUSEMOVE, kCheckWParam | kCheckLParam, 1, Point(35, 55)},
        Got(2, WM_MOUSEMOVE), Got(1, WM_MOUSELEAVE), Got(2, WM_MOUSEHOVER),
        Got(2, WM_MOUSELEAVE),
        Got(2, WM_MOUSEMOVE), Got(2, WM_MOUSEHOVER),
        Got(2, WM_MOUSELEAVE),
    };
    EXPECT_SEQUENCE(recorder, notices, "hover notices");

    // A control that is not effectively visible is no longer under the mouse.
    recorder.Clear();
    formRegistry.Find(f.window)->controls(2)->visible = 0;
    f.Send(WM_MOUSEMOVE, 400, 300);
    f.Send(WM_MOUSEMOVE, 150, 50);
    EXPECT_SEQUENCE(recorder, kNothing, "a control that is not visible");
}

TEST(SkinFormMouseInput, TheControlHoldingTheMouseGetsItsMessagesUntilItGoes) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    FormRecord& record = *formRegistry.Find(f.window);
    record.mouseHolder = 2;
    f.Control(2).recordMoves = true;

    f.Send(WM_MOUSEMOVE, 400, 300);          // off the control: still the holder's
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    f.Send(WM_MOUSEWHEEL, 400, 300, MAKEWPARAM(0, WHEEL_DELTA));
    f.Send(WM_LBUTTONUP, 400, 300);
    EXPECT_EQ(SendMessageA(f.window, ToMessage(ControlMessage::GetHoveredId), 0, 0), 0);
    const Sequence held = {Got(2, WM_MOUSEMOVE), Raised(UserEvent::LeftDown, 2, Mouse(400, 300, 0)),
                           Got(2, WM_LBUTTONDOWN), Own(WM_LBUTTONDOWN), Got(2, WM_MOUSEWHEEL),
                           Got(2, WM_LBUTTONUP), Raised(UserEvent::Click, 2), Own(WM_LBUTTONUP)};
    EXPECT_SEQUENCE(recorder, held, "the holder gets everything");

    // The holder goes away: its slot is freed. Nothing more is delivered to it, and it lets go.
    record.controls(2)->free = 1;
    record.controls(2)->id = 0;
    f.Control(2).received.clear();
    recorder.Clear();
    f.Send(WM_MOUSEMOVE, 30, 50);
    f.Send(WM_MOUSEWHEEL, 30, 50, MAKEWPARAM(0, WHEEL_DELTA));
    SendMessageA(f.window, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(f.Control(2).received.empty());
    EXPECT_EQ(record.mouseHolder, 0);
    const Sequence afterwards = {Got(1, WM_MOUSEHOVER), Got(1, WM_MOUSEWHEEL), Got(1, WM_MOUSELEAVE)};
    EXPECT_SEQUENCE(recorder, afterwards, "after the holder went");
}

TEST(SkinFormMouseInput, AWheelWithoutHolderOrHoveredControlReachesNoControl) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Send(WM_MOUSEMOVE, 400, 300);
    f.Send(WM_MOUSEWHEEL, 400, 300, MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_SEQUENCE(recorder, kNothing, "a wheel over the background");
    for (RecordingControl& control : f.controls) EXPECT_TRUE(control.received.empty());
}

TEST(SkinFormMouseInput, APressHoldsTheCaptureUntilReleaseCancelModeOrAnotherWindowTakesIt) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const HeldKeys button(0, /*leftButton=*/true);
    f.Send(WM_LBUTTONDOWN, 30, 50, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), f.window);
    f.Send(WM_LBUTTONUP, 30, 50);
    EXPECT_EQ(GetCapture(), nullptr);

    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), f.window);
    SendMessageA(f.window, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // No drag starts from a press that was cancelled.
    recorder.Clear();
    f.Send(WM_MOUSEMOVE, 410, 310, MK_LBUTTON);
    EXPECT_SEQUENCE(recorder, kNothing, "a move after cancel mode");

    // Another window takes the capture: the press is over for the form.
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    SetCapture(other);
    recorder.Clear();
    f.Send(WM_MOUSEMOVE, 410, 310, MK_LBUTTON);
    EXPECT_SEQUENCE(recorder, kNothing, "a move after the capture went elsewhere");
    ReleaseCapture();
    DestroyWindow(other);
}

// A LeftDown subroutine that runs a modal loop: the loop takes the release out of the queue, so
// the thread sees the button up when the subroutine answers "go on".
std::int32_t __stdcall LeftDownSeeingTheRelease(std::int32_t source, std::int32_t x, std::int32_t y,
                                                std::int32_t keys) {
    std::array<BYTE, 256> state{};
    GetKeyboardState(state.data());
    state[VK_LBUTTON] = 0;
    SetKeyboardState(state.data());
    return RecordEvent(UserEvent::LeftDown, source, Mouse(x, y, keys));
}

TEST(SkinFormMouseInput, APressWhoseSubroutineSawTheReleaseTakesNoCapture) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Control(1).SetLeftDownHandler(AddressOf(&LeftDownSeeingTheRelease));
    f.form.SetLeftDownHandler(AddressOf(&LeftDownSeeingTheRelease));
    const struct {
        const char* name;
        int x, y;
    } presses[] = {{"on a control", 30, 50}, {"on the background", 400, 300}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        const HeldKeys button(0, /*leftButton=*/true);
        f.Send(WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
        // Nothing would ever let the capture go: the release has been and gone.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(SkinFormMouseInput, AReleaseOffTheWindowAfterAPressOnTheBackgroundClicksNothing) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const WPARAM W = f.W();
    const Sequence pressed = {Raised(UserEvent::LeftDown, W, Mouse(400, 300, 0)), Own(WM_LBUTTONDOWN)};
    // The capture brings the release back to the form wherever it happens.
    const struct {
        const char* name;
        int x, y;
    } releases[] = {{"left of the window", -30, 300}, {"right of it", 800, 300}, {"below it", 400, 460}};
    for (const auto& release : releases) {
        SCOPED_TRACE(release.name);
        recorder.Clear();
        {
            const HeldKeys button(0, /*leftButton=*/true);
            f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
        }
        EXPECT_EQ(GetCapture(), f.window);
        EXPECT_SEQUENCE(recorder, pressed, "the press");
        recorder.Clear();
        f.Send(WM_LBUTTONUP, release.x, release.y);
        EXPECT_SEQUENCE(recorder, Sequence{Own(WM_LBUTTONUP)}, "the release");
    }
    // A release over the background still clicks the form.
    recorder.Clear();
    f.Click(400, 300);
    EXPECT_SEQUENCE(recorder, (Sequence{Raised(UserEvent::LeftDown, W, Mouse(400, 300, 0)), Own(WM_LBUTTONDOWN),
                                        Raised(UserEvent::Click, W), Own(WM_LBUTTONUP)}),
                    "a click on the background");
}

// ---- Sizing zones, dragging and sizing ----

struct ZoneRow {
    int x, y;
    BorderZone zone;
};

TEST(SkinFormMouseInput, BorderZonesFollowTheEdgeBandsOfTheClientArea) {
    // A plain form with a skin image has a 5-pixel band whatever its frame inset.
    NineSliceImage skin;
    ASSERT_TRUE(
        skin.Load(surface_pixels::SolidPng(32, 32, 0xFF808080), std::nullopt, std::nullopt, std::nullopt, 10, 9));
    FormWindow f({.width = 744, .height = 454, .visible = 0, .resizable = 1, .layered = 0, .skin = &skin});
    RECT client{};
    GetClientRect(f.window, &client);
    ASSERT_EQ(client.right, 744);
    ASSERT_EQ(client.bottom, 454);
    const ZoneRow rows[] = {
        {3, 200, BorderZone::Left},        {5, 200, BorderZone::Left},          {6, 200, BorderZone::None},
        {740, 200, BorderZone::Right},     {200, 3, BorderZone::Top},           {200, 447, BorderZone::Bottom},
        {200, 446, BorderZone::None},      {3, 5, BorderZone::TopLeft},         {740, 5, BorderZone::TopRight},
        {3, 445, BorderZone::BottomLeft},  {740, 445, BorderZone::BottomRight}, {3, 11, BorderZone::Left},
        {3, 10, BorderZone::TopLeft},      {372, 227, BorderZone::None},
    };
    for (const ZoneRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(f.form.HitTestBorder(f.window, Point(row.x, row.y)), static_cast<int>(row.zone));
    }
    // Over a hovered control there is no zone, so a press there never sizes.
    f.form.SetHoveredId(1);
    EXPECT_EQ(f.form.HitTestBorder(f.window, Point(3, 200)), static_cast<int>(BorderZone::OverControl));
}

// What the form asks the system for: sizing at an edge, or a drag by the caption.
constexpr SequenceEntry SizeAt(WPARAM command) {
    return Own(WM_SYSCOMMAND, command);
}
constexpr SequenceEntry kDrag = Own(WM_NCLBUTTONDOWN, HTCAPTION);

struct DragRow {
    const char* name;
    int x, y;
    Sequence resizable;   // what a resizable form asks for
    Sequence installer;   // what the installer's form asks for
};

TEST(SkinFormMouseInput, PressAndMoveSizesAResizableFormAtEachEdgeAndDragsTheInstallersForm) {
    FormAttachOptions resizableOptions = InstallerOptions();
    resizableOptions.resizable = 1;
    AttachedForm resizable(resizableOptions);
    AttachedForm installer(InstallerOptions(), 100, 100);
    // The install button and a label of the installer's window; only the requests are recorded.
    for (AttachedForm* f : {&resizable, &installer}) {
        f->Add({.rect = {246, 320, 499, 382}, .focusable = 1});
        f->Add({.rect = {120, 280, 620, 310}});
        for (RecordingControl& control : f->controls) control.quiet = true;
    }
    recordOwnButtons = false;
    // Layered with a border: the band is the frame inset, 3 pixels.
    const DragRow rows[] = {
        {"left edge", 1, 200, {SizeAt(0xF001)}, {kDrag}},
        {"right edge", 742, 200, {SizeAt(0xF002)}, {kDrag}},
        {"top edge", 200, 1, {SizeAt(0xF003)}, {kDrag}},
        {"bottom edge", 200, 450, {SizeAt(0xF006)}, {kDrag}},
        {"top-left corner", 3, 3, {SizeAt(0xF004)}, {kDrag}},
        {"top-right corner", 740, 3, {SizeAt(0xF005)}, {kDrag}},
        {"bottom-left corner", 3, 450, {SizeAt(0xF007)}, {kDrag}},
        {"bottom-right corner", 740, 450, {SizeAt(0xF008)}, {kDrag}},
        {"background", 300, 200, {kDrag}, {kDrag}},
        {"label", 400, 290, {kDrag}, {kDrag}},
        {"install button", 300, 350, {}, {}},
    };
    for (const DragRow& row : rows) {
        for (AttachedForm* f : {&resizable, &installer}) {
            const bool sizes = f == &resizable;
            f->Watch();
            f->Send(WM_LBUTTONDOWN, row.x, row.y, MK_LBUTTON);
            f->Send(WM_MOUSEMOVE, row.x, row.y, MK_LBUTTON);
            f->Send(WM_LBUTTONUP, row.x, row.y);
            EXPECT_SEQUENCE(
                recorder, sizes ? row.resizable : row.installer,
                (std::string(row.name) + (sizes ? " of the resizable form" : " of the installer's")).c_str());
        }
    }
    recordOwnButtons = true;
}

TEST(SkinFormMouseInput, AMaximizedOrUnmovableFormStartsNothing) {
    FormAttachOptions options = InstallerOptions();
    options.resizable = 1;
    AttachedForm maximized(options);
    SendMessageA(maximized.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    options.resizable = 0;
    options.movable = 0;
    AttachedForm fixed(options, 100, 100);
    const Sequence pressesOnly = {Own(WM_LBUTTONDOWN), Own(WM_LBUTTONUP), Own(WM_LBUTTONDOWN), Own(WM_LBUTTONUP)};
    for (AttachedForm* f : {&maximized, &fixed}) {
        f->Watch();
        for (const POINT p : {POINT{1, 200}, POINT{300, 200}}) {
            f->Send(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
            f->Send(WM_MOUSEMOVE, p.x + 1, p.y, MK_LBUTTON);
            f->Send(WM_LBUTTONUP, p.x + 1, p.y);
        }
        EXPECT_SEQUENCE(recorder, pressesOnly, f == &maximized ? "maximized" : "neither movable nor resizable");
    }
}

TEST(SkinFormMouseInput, SizingCursorsShowOnlyOnAResizableFormThatIsNotMaximized) {
    FormAttachOptions options = InstallerOptions();
    options.resizable = 1;
    AttachedForm f(options);
    HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    const struct {
        int x, y;
        int cursor;
    } rows[] = {{1, 200, 32644}, {200, 1, 32645}, {3, 3, 32642}, {740, 3, 32643}, {740, 450, 32642}, {3, 450, 32643}};
    for (const auto& row : rows) {
        SetCursor(arrow);
        f.form.UpdateSizingCursor(f.window, Point(row.x, row.y));
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(row.cursor))) << row.x << "," << row.y;
    }
    SetCursor(arrow);
    f.form.UpdateSizingCursor(f.window, Point(300, 200));
    EXPECT_EQ(GetCursor(), arrow);
    SendMessageA(f.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    f.form.UpdateSizingCursor(f.window, Point(1, 200));
    EXPECT_EQ(GetCursor(), arrow);

    AttachedForm installer(InstallerOptions(), 100, 100);
    installer.form.UpdateSizingCursor(installer.window, Point(1, 200));
    EXPECT_EQ(GetCursor(), arrow);
}

// ---- Real input ----

// Mouse input as the system delivers it, from the position given in screen pixels.
void MouseInput(int x, int y, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// Leaves the pointer in the screen's far corner, where no test window lies, so no later window
// gets moves from it.
struct ParkedPointer {
    ~ParkedPointer() {
        MouseInput(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1, 0);
        PumpFor(50);
    }
};

// A drag's press starts the system's move loop on this thread, and only that loop dispatches
// here until the button goes up: a drag whose input stalls would hold this thread there for ever.
// While this lives, a thread timer, which that loop dispatches too, lets the button go once no
// drag input has come for kWorkerStallMs, and so ends the loop.
class StalledDragRelease {
public:
    StalledDragRelease() {
        NoteInput();
        released.store(false);
        timer_ = SetTimer(nullptr, 0, 100, &Tick);
    }
    ~StalledDragRelease() {
        if (timer_ != 0) KillTimer(nullptr, timer_);
    }
    StalledDragRelease(const StalledDragRelease&) = delete;
    StalledDragRelease& operator=(const StalledDragRelease&) = delete;

    static void NoteInput() { lastInput.store(GetTickCount()); }
    // True once the button was let go for a stalled drag.
    static bool Released() { return released.load(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (GetTickCount() - lastInput.load() < kWorkerStallMs) return;
        INPUT up{};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &up, sizeof up);
        released.store(true);
        NoteInput();   // once per stall
    }

    static inline std::atomic<DWORD> lastInput{0};
    static inline std::atomic<bool> released{false};
    UINT_PTR timer_ = 0;
};

// Presses at `from`, moves by one pixel, then to `to` and releases there, from another thread,
// while this thread runs the form (and the system's move loop inside it). A drag whose input
// stalls fails, naming it; the button is released then, so no later test meets it held down.
testing::AssertionResult DragOnAnotherThread(POINT from, POINT to) {
    struct Step {
        POINT at;
        DWORD buttons;
        DWORD pauseMs;
    };
    const Step steps[] = {{from, 0, 150},
                          {from, MOUSEEVENTF_LEFTDOWN, 150},
                          {{from.x + 1, from.y + 1}, 0, 300},
                          {{(from.x + to.x) / 2, (from.y + to.y) / 2}, 0, 150},
                          {to, 0, 150},
                          {to, MOUSEEVENTF_LEFTUP, 150}};
    const StalledDragRelease release;
    testing::AssertionResult dragged = RunOnWorkerWhilePumping("the drag's mouse input", [&] {
        for (const Step& step : steps) {
            MouseInput(step.at.x, step.at.y, step.buttons);
            StalledDragRelease::NoteInput();
            Sleep(step.pauseMs);
        }
    });
    if (!dragged) {
        if (StalledDragRelease::Released()) dragged << "; its button was let go to end the system's move loop";
        MouseInput(to.x, to.y, MOUSEEVENTF_LEFTUP);
    }
    PumpFor(200);
    return dragged;
}

// Lets the system's move and size loops run for one test, and puts the swallowing back on every path.
struct SizeMoveLoopsRun {
    SizeMoveLoopsRun() { swallowSizeMove = false; }
    ~SizeMoveLoopsRun() { swallowSizeMove = true; }
    SizeMoveLoopsRun(const SizeMoveLoopsRun&) = delete;
    SizeMoveLoopsRun& operator=(const SizeMoveLoopsRun&) = delete;
};

TEST(SkinFormMouseInput, DraggingTheInstallersFormByItsBackgroundMovesItByTheMouseOffset) {
    const SizeMoveLoopsRun loops;
    ParkedPointer parked;
    AttachedForm f(InstallerOptions(), 100, 100);
    f.Add({.rect = {246, 320, 499, 382}, .focusable = 1});
    SetForegroundWindow(f.window);
    PumpFor(200);

    // The drag starts at the first move after the press, one pixel from it.
    ASSERT_TRUE(DragOnAnotherThread({100 + 300, 100 + 200}, {100 + 341, 100 + 231}));
    RECT moved = WindowRect(f.window);
    EXPECT_EQ(moved.left, 140);
    EXPECT_EQ(moved.top, 130);
    EXPECT_EQ(moved.right - moved.left, 744);
    EXPECT_EQ(GetCapture(), nullptr);

    // A press on the install button does not move the window.
    ASSERT_TRUE(DragOnAnotherThread({140 + 300, 130 + 340}, {140 + 360, 130 + 370}));
    moved = WindowRect(f.window);
    EXPECT_EQ(moved.left, 140);
    EXPECT_EQ(moved.top, 130);
    EXPECT_EQ(f.form.FocusedId(), 0);   // pressed and released on it: a click
}

TEST(SkinFormMouseInput, RealMouseMovesSetTheHoveredControl) {
    ParkedPointer parked;
    AttachedForm f(InstallerOptions(), 100, 100);
    const int button = f.Add({.rect = {246, 320, 499, 382}, .focusable = 1});
    SetForegroundWindow(f.window);
    PumpFor(100);
    MouseInput(100 + 300, 100 + 200, 0);
    PumpMessagesUntil([&] { return SendMessageA(f.window, ToMessage(ControlMessage::GetHoveredId), 0, 0) == 0 &&
                                   f.form.HoveredId() == 0; }, 2000);
    MouseInput(100 + 300, 100 + 350, 0);
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return SendMessageA(f.window, ToMessage(ControlMessage::GetHoveredId), 0, 0) == button; }, 5000));
    bool hovered = false;
    for (const auto& r : f.Control(button).received) hovered = hovered || r.message == WM_MOUSEHOVER;
    EXPECT_TRUE(hovered);
    MouseInput(100 + 300, 100 + 200, 0);
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return SendMessageA(f.window, ToMessage(ControlMessage::GetHoveredId), 0, 0) == 0; }, 5000));
    EXPECT_EQ(f.Control(button).received.back().message, static_cast<UINT>(WM_MOUSELEAVE));
}

TEST(SkinFormMouseInput, ARealPressHoldsTheCaptureUntilItsReleaseOffTheWindow) {
    ParkedPointer parked;
    AttachedForm f(InstallerOptions(), 100, 100);
    f.Add({.rect = {246, 320, 499, 382}, .focusable = 1});
    SetForegroundWindow(f.window);
    PumpFor(100);
    // The thread sees the button down while it handles the press: the form takes the capture.
    MouseInput(100 + 300, 100 + 350, 0);
    MouseInput(100 + 300, 100 + 350, MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpMessagesUntil([&] { return GetCapture() == f.window; }, 10000));
    // Released far right of the window: the form still hears it and lets the capture go.
    MouseInput(100 + 900, 100 + 350, 0);
    MouseInput(100 + 900, 100 + 350, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpMessagesUntil([&] { return GetCapture() == nullptr; }, 10000));
}

// ---- Resized and Moved ----

TEST(SkinFormMouseInput, ResizedAndMovedEventsGetTheNewSizeAndPlace) {
    AttachedForm f(InstallerOptions(), 100, 100);
    f.Add({.rect = {10, 10, 50, 50}});
    f.form.SetResizedHandler(AddressOf(&ThreeValueEvent<UserEvent::Resized>));
    f.form.SetMovedHandler(AddressOf(&ThreeValueEvent<UserEvent::Moved>));
    const WPARAM W = f.W();
    SendMessageA(f.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 300));
    SendMessageA(f.window, WM_MOVE, 0, MAKELPARAM(-20, 40));
    const Sequence events = {Raised(UserEvent::Resized, W, Pair(500, 300)), Raised(UserEvent::Moved, W, Pair(-20, 40))};
    EXPECT_SEQUENCE(recorder, events, "a form without notices to its controls");

    // A window that asks for it tells its controls too, before the event.
    WriteWindowProperty(f.window, kNoticeControlsProperty, 1);
    recorder.Clear();
    SendMessageA(f.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 350));
    SendMessageA(f.window, WM_MOVE, 0, MAKELPARAM(5, 6));
    const Sequence withNotices = {
        {ToMessage(ControlMessage::FormResized), kCheckWParam | kCheckLParam, 1, MAKELPARAM(600, 350)},
        Raised(UserEvent::Resized, W, Pair(600, 350)),
        {ToMessage(ControlMessage::FormMoved), kCheckWParam | kCheckLParam, 1, MAKELPARAM(5, 6)},
        Raised(UserEvent::Moved, W, Pair(5, 6)),
    };
    EXPECT_SEQUENCE(recorder, withNotices, "a form that tells its controls");
}

}  // namespace
