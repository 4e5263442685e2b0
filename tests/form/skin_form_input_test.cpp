// Mouse input of a form on real windows under Wine: clicks, double clicks and right buttons over
// the form and its controls, hover notices, the control holding the mouse, the capture of a
// press, the sizing zones, dragging and sizing, and the Resized and Moved events.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>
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

namespace {

using namespace form_test;
using namespace input_test;

// The attached window's own procedure swallows the system's move and size requests, so a test
// sees what the form asked for without running the system's modal loops.
bool swallowSizeMove = true;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool named = window == namedWindow && namedWindow != nullptr;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        if (named) timeline.push_back("own:" + MessageName(message));
        break;
    case WM_NCLBUTTONDOWN:
        if (named) timeline.push_back("own:NCLBUTTONDOWN " + std::to_string(wParam));
        if (swallowSizeMove) return 0;
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SIZE || (wParam & 0xFFF0) == SC_MOVE) {
            char text[32];
            std::snprintf(text, sizeof text, "own:SYSCOMMAND %X", static_cast<unsigned>(wParam));
            if (named) timeline.push_back(text);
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
// first, the controls after it.
struct AttachedForm {
    std::deque<RecordingControl> controls;
    SkinForm form;
    HWND window = nullptr;

    explicit AttachedForm(const FormAttachOptions& options, int x = 60, int y = 60, int width = 744,
                          int height = 454) {
        window = CreateWindowExA(0, ProbeClass(), "input", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window, nullptr);
        EXPECT_EQ(form.AttachWindow(window, options), window);
        PumpFor(100);
        StartTimeline(window);
    }
    ~AttachedForm() {
        if (IsWindow(window)) DestroyWindow(window);
        namedWindow = nullptr;
    }
    int Add(const ControlSpec& spec) {
        RecordingControl& control = controls.emplace_back();
        return RegisterControl(window, control, spec);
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

struct ClickRow {
    const char* name;
    int x, y;
    int modifiers;
    Steps expected;
};

TEST(SkinFormMouseInput, ClicksRaiseTheEventsOfTheControlOrTheFormUnderThePoint) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const ClickRow rows[] = {
        {"focusable control, Ctrl", 30, 50, 1,
         {"1:SETFOCUS", "1:LBUTTONDOWN", "LeftDown[1,30,50,1]", "own:LBUTTONDOWN", "1:LBUTTONUP", "1:CLICKRELEASED",
          "Click[1]", "own:LBUTTONUP"}},
        {"label that takes no focus, Shift", 150, 50, 2,
         {"2:LBUTTONDOWN", "LeftDown[2,150,50,2]", "own:LBUTTONDOWN", "2:LBUTTONUP", "own:LBUTTONUP"}},
        {"the later of two overlapping controls, Alt", 220, 70, 4,
         {"3:SETFOCUS", "3:LBUTTONDOWN", "LeftDown[3,220,70,4]", "own:LBUTTONDOWN", "3:LBUTTONUP", "3:CLICKRELEASED",
          "Click[3]", "own:LBUTTONUP"}},
        {"hidden control: the form", 30, 130, 0,
         {"LeftDown[W,30,130,0]", "own:LBUTTONDOWN", "Click[W]", "own:LBUTTONUP"}},
        {"disabled control: the form, Ctrl+Shift", 150, 130, 3,
         {"LeftDown[W,150,130,3]", "own:LBUTTONDOWN", "Click[W]", "own:LBUTTONUP"}},
        {"background, every modifier", 400, 300, 7,
         {"LeftDown[W,400,300,7]", "own:LBUTTONDOWN", "Click[W]", "own:LBUTTONUP"}},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.name);
        timeline.clear();
        HeldKeys keys(row.modifiers);
        f.Click(row.x, row.y);
        EXPECT_EQ(timeline, row.expected);
        EXPECT_EQ(f.form.FocusedId(), 0);   // a completed click gives the focus back
    }
    // Nothing reached the hidden and the disabled control.
    EXPECT_TRUE(f.Control(4).received.empty());
    EXPECT_TRUE(f.Control(5).received.empty());
}

TEST(SkinFormMouseInput, AnswerZeroFromASubroutineOrTheControlConsumesTheMessage) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    SetFocus(f.window);

    // The control's LeftDown subroutine answers 0: the procedure returns 0 at once.
    eventAnswers[static_cast<std::size_t>(UserEvent::LeftDown)] = 0;
    EXPECT_EQ(f.Send(WM_LBUTTONDOWN, 30, 50, MK_LBUTTON), 0);
    EXPECT_EQ(timeline, (Steps{"1:SETFOCUS", "1:LBUTTONDOWN", "LeftDown[1,30,50,0]"}));
    EXPECT_EQ(GetCapture(), nullptr);   // a consumed press takes no capture
    timeline.clear();
    // The form's own LeftDown answers 0 too.
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    EXPECT_EQ(timeline, (Steps{"LeftDown[W,400,300,0]"}));
    eventAnswers.fill(1);
    f.Send(WM_LBUTTONUP, 400, 300);

    // The control answers 0 to the press: no subroutine runs and nothing goes on.
    timeline.clear();
    f.Control(2).answers[WM_LBUTTONDOWN] = 0;
    EXPECT_EQ(f.Send(WM_LBUTTONDOWN, 150, 50, MK_LBUTTON), 0);
    EXPECT_EQ(timeline, (Steps{"2:LBUTTONDOWN"}));
    f.Control(2).answers[WM_LBUTTONUP] = 0;
    timeline.clear();
    EXPECT_EQ(f.Send(WM_LBUTTONUP, 150, 50), 0);
    EXPECT_EQ(timeline, (Steps{"2:LBUTTONUP"}));

    // A LeftUp subroutine's answer is the handler's: 0 consumes the release.
    f.form.SetLeftUpHandler(AddressOf(&MouseEvent<UserEvent::LeftUp>));
    eventAnswers[static_cast<std::size_t>(UserEvent::LeftUp)] = 0;
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    timeline.clear();
    EXPECT_EQ(f.Send(WM_LBUTTONUP, 400, 300), 0);
    EXPECT_EQ(timeline, (Steps{"LeftUp[W,400,300,0]"}));
}

struct ButtonRow {
    const char* name;
    UINT message;
    int x, y;
    Steps expected;
};

TEST(SkinFormMouseInput, DoubleClicksAndRightButtonsGoToTheControlFirstThenToTheEvent) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    const ButtonRow rows[] = {
        {"double click on a control", WM_LBUTTONDBLCLK, 30, 50,
         {"1:LBUTTONDBLCLK", "LeftDoubleClick[1,30,50,0]", "own:LBUTTONDBLCLK"}},
        {"double click on the form", WM_LBUTTONDBLCLK, 400, 300, {"LeftDoubleClick[W,400,300,0]", "own:LBUTTONDBLCLK"}},
        {"right press on a label", WM_RBUTTONDOWN, 150, 50, {"2:RBUTTONDOWN", "RightDown[2,150,50,0]", "own:RBUTTONDOWN"}},
        {"right release on the form", WM_RBUTTONUP, 400, 300, {"RightUp[W,400,300,0]", "own:RBUTTONUP"}},
        {"right double click on a control", WM_RBUTTONDBLCLK, 220, 70,
         {"3:RBUTTONDBLCLK", "RightDoubleClick[3,220,70,0]", "own:RBUTTONDBLCLK"}},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.name);
        f.Send(WM_MOUSEMOVE, row.x, row.y);   // the control under the mouse is the hovered one
        timeline.clear();
        f.Send(row.message, row.x, row.y);
        EXPECT_EQ(timeline, row.expected);
    }

    // A control answering 0 consumes the double click; so does a subroutine answering 0.
    f.Send(WM_MOUSEMOVE, 30, 50);
    f.Control(1).answers[WM_LBUTTONDBLCLK] = 0;
    timeline.clear();
    EXPECT_EQ(f.Send(WM_LBUTTONDBLCLK, 30, 50), 0);
    EXPECT_EQ(timeline, (Steps{"1:LBUTTONDBLCLK"}));
    f.Send(WM_MOUSEMOVE, 400, 300);
    eventAnswers[static_cast<std::size_t>(UserEvent::RightDown)] = 0;
    timeline.clear();
    EXPECT_EQ(f.Send(WM_RBUTTONDOWN, 400, 300), 0);
    EXPECT_EQ(timeline, (Steps{"RightDown[W,400,300,0]"}));
}

TEST(SkinFormMouseInput, AReleaseOverAnotherControlRaisesNoClickAndTheFocusStays) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Send(WM_LBUTTONDOWN, 30, 50, MK_LBUTTON);
    EXPECT_EQ(f.form.FocusedId(), 1);
    f.Send(WM_MOUSEMOVE, 220, 70);
    timeline.clear();
    f.Send(WM_LBUTTONUP, 220, 70);
    EXPECT_EQ(timeline, (Steps{"3:LBUTTONUP", "own:LBUTTONUP"}));
    EXPECT_EQ(f.form.FocusedId(), 1);

    // A control with a LeftUp subroutine never gets a Click from a release.
    f.Control(3).SetLeftUpHandler(AddressOf(&MouseEvent<UserEvent::LeftUp>));
    f.Send(WM_LBUTTONDOWN, 220, 70, MK_LBUTTON);
    timeline.clear();
    f.Send(WM_LBUTTONUP, 220, 70);
    EXPECT_EQ(timeline, (Steps{"3:LBUTTONUP", "LeftUp[3,220,70,0]", "own:LBUTTONUP"}));
    EXPECT_EQ(f.form.FocusedId(), 3);
}

TEST(SkinFormMouseInput, APressMovesTheFocusWithKillAndSetNotices) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    SetFocus(f.window);
    SendMessageA(f.window, kWriteFocusedIdMessage, 1, 0);
    timeline.clear();
    f.Send(WM_LBUTTONDOWN, 220, 70, MK_LBUTTON);
    EXPECT_EQ(timeline, (Steps{"1:KILLFOCUS", "3:SETFOCUS", "3:LBUTTONDOWN", "LeftDown[3,220,70,0]", "own:LBUTTONDOWN"}));
    // WM_SETFOCUS of a press carries wParam 1.
    EXPECT_EQ(f.Control(3).received.front().message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(f.Control(3).received.front().wParam, 1u);
    f.Send(WM_LBUTTONUP, 220, 70);

    // A press while the form window has no keyboard focus starts without a focused control.
    SendMessageA(f.window, kWriteFocusedIdMessage, 1, 0);
    SetFocus(nullptr);
    timeline.clear();
    f.Send(WM_LBUTTONDOWN, 220, 70, MK_LBUTTON);
    EXPECT_EQ(timeline, (Steps{"3:SETFOCUS", "3:LBUTTONDOWN", "LeftDown[3,220,70,0]", "own:LBUTTONDOWN"}));
    EXPECT_EQ(GetFocus(), f.window);
    f.Send(WM_LBUTTONUP, 220, 70);
}

TEST(SkinFormMouseInput, MovesTellTheControlEnteredMovedOverAndLeft) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Control(1).recordMoves = true;
    f.Control(2).recordMoves = true;
    f.Send(WM_MOUSEMOVE, 30, 50);
    f.Send(WM_MOUSEMOVE, 35, 55);
    EXPECT_EQ(SendMessageA(f.window, kGetHoveredIdMessage, 0, 0), 1);
    f.Send(WM_MOUSEMOVE, 150, 50);
    EXPECT_EQ(SendMessageA(f.window, kGetHoveredIdMessage, 0, 0), 2);
    f.Send(WM_MOUSEMOVE, 400, 300);
    EXPECT_EQ(SendMessageA(f.window, kGetHoveredIdMessage, 0, 0), 0);
    f.Send(WM_MOUSEMOVE, 150, 50);
    SendMessageA(f.window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(SendMessageA(f.window, kGetHoveredIdMessage, 0, 0), 0);
    EXPECT_EQ(timeline, (Steps{"1:MOUSEMOVE", "1:MOUSEHOVER", "1:MOUSEMOVE",     // enters 1
                               "2:MOUSEMOVE", "1:MOUSELEAVE", "2:MOUSEHOVER",     // from 1 to 2
                               "2:MOUSELEAVE",                                    // to the background
                               "2:MOUSEMOVE", "2:MOUSEHOVER",                     // back on 2
                               "2:MOUSELEAVE"}));                                 // the mouse leaves the form

    // The control's move notices carry the position; a control that is not effectively visible
    // gets the hover notice but no moves.
    EXPECT_EQ(f.Control(1).received[0].lParam, Point(30, 50));
    timeline.clear();
    formRegistry.Find(f.window)->controls(2)->visible = 0;
    f.Send(WM_MOUSEMOVE, 400, 300);
    f.Send(WM_MOUSEMOVE, 150, 50);   // no longer under the mouse: ControlAtPoint skips it
    EXPECT_EQ(timeline, Steps{});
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
    EXPECT_EQ(SendMessageA(f.window, kGetHoveredIdMessage, 0, 0), 0);   // not looked up while held
    EXPECT_EQ(timeline, (Steps{"2:MOUSEMOVE", "LeftDown[2,400,300,0]", "2:LBUTTONDOWN", "own:LBUTTONDOWN",
                               "2:MOUSEWHEEL", "2:LBUTTONUP", "Click[2]", "own:LBUTTONUP"}));

    // The holder goes away: its slot is freed. Nothing more is delivered to it, and it lets go.
    record.controls(2)->free = 1;
    record.controls(2)->id = 0;
    f.Control(2).received.clear();
    timeline.clear();
    f.Send(WM_MOUSEMOVE, 30, 50);
    f.Send(WM_MOUSEWHEEL, 30, 50, MAKEWPARAM(0, WHEEL_DELTA));
    SendMessageA(f.window, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(f.Control(2).received.empty());
    EXPECT_EQ(record.mouseHolder, 0);
    EXPECT_EQ(timeline, (Steps{"1:MOUSEHOVER", "1:MOUSEWHEEL", "1:MOUSELEAVE"}));
}

TEST(SkinFormMouseInput, AWheelWithoutHolderOrHoveredControlReachesNoControl) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Send(WM_MOUSEMOVE, 400, 300);
    timeline.clear();
    f.Send(WM_MOUSEWHEEL, 400, 300, MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_EQ(timeline, Steps{});
    for (RecordingControl& control : f.controls) EXPECT_TRUE(control.received.empty());
}

TEST(SkinFormMouseInput, APressHoldsTheCaptureUntilReleaseCancelModeOrAnotherWindowTakesIt) {
    AttachedForm f(InstallerOptions());
    AddTableControls(f);
    f.Send(WM_LBUTTONDOWN, 30, 50, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), f.window);
    f.Send(WM_LBUTTONUP, 30, 50);
    EXPECT_EQ(GetCapture(), nullptr);

    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), f.window);
    SendMessageA(f.window, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // No drag starts from a press that was cancelled.
    timeline.clear();
    f.Send(WM_MOUSEMOVE, 410, 310, MK_LBUTTON);
    EXPECT_EQ(timeline, Steps{});

    // Another window takes the capture: the press is over for the form.
    f.Send(WM_LBUTTONDOWN, 400, 300, MK_LBUTTON);
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    SetCapture(other);
    timeline.clear();
    f.Send(WM_MOUSEMOVE, 410, 310, MK_LBUTTON);
    EXPECT_EQ(timeline, Steps{});
    ReleaseCapture();
    DestroyWindow(other);
}

// ---- Sizing zones, dragging and sizing ----

struct ZoneRow {
    int x, y;
    BorderZone zone;
};

TEST(SkinFormMouseInput, BorderZonesFollowTheEdgeBandsOfTheClientArea) {
    // A plain form with a skin image has a 5-pixel band whatever its frame inset.
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(surface_pixels::SolidPng(32, 32, 0xFF808080), std::nullopt, std::nullopt, std::nullopt, 10, 9));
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

struct DragRow {
    const char* name;
    int x, y;
    const char* resizable;   // what a resizable form asks the system for
    const char* installer;   // what the installer's form asks for
};

TEST(SkinFormMouseInput, PressAndMoveSizesAResizableFormAtEachEdgeAndDragsTheInstallersForm) {
    FormAttachOptions resizableOptions = InstallerOptions();
    resizableOptions.resizable = 1;
    AttachedForm resizable(resizableOptions);
    AttachedForm installer(InstallerOptions(), 100, 100);
    // The install button and a label of the installer's window.
    for (AttachedForm* f : {&resizable, &installer}) {
        f->Add({.rect = {246, 320, 499, 382}, .focusable = 1});
        f->Add({.rect = {120, 280, 620, 310}});
    }
    // Layered with a border: the band is the frame inset, 3 pixels.
    const DragRow rows[] = {
        {"left edge", 1, 200, "own:SYSCOMMAND F001", "own:NCLBUTTONDOWN 2"},
        {"right edge", 742, 200, "own:SYSCOMMAND F002", "own:NCLBUTTONDOWN 2"},
        {"top edge", 200, 1, "own:SYSCOMMAND F003", "own:NCLBUTTONDOWN 2"},
        {"bottom edge", 200, 450, "own:SYSCOMMAND F006", "own:NCLBUTTONDOWN 2"},
        {"top-left corner", 3, 3, "own:SYSCOMMAND F004", "own:NCLBUTTONDOWN 2"},
        {"top-right corner", 740, 3, "own:SYSCOMMAND F005", "own:NCLBUTTONDOWN 2"},
        {"bottom-left corner", 3, 450, "own:SYSCOMMAND F007", "own:NCLBUTTONDOWN 2"},
        {"bottom-right corner", 740, 450, "own:SYSCOMMAND F008", "own:NCLBUTTONDOWN 2"},
        {"background", 300, 200, "own:NCLBUTTONDOWN 2", "own:NCLBUTTONDOWN 2"},
        {"label", 400, 290, "own:NCLBUTTONDOWN 2", "own:NCLBUTTONDOWN 2"},
        {"install button", 300, 350, nullptr, nullptr},
    };
    for (const DragRow& row : rows) {
        for (AttachedForm* f : {&resizable, &installer}) {
            const char* expected = f == &resizable ? row.resizable : row.installer;
            SCOPED_TRACE(std::string(row.name) + (f == &resizable ? " of the resizable form" : " of the installer's"));
            StartTimeline(f->window);
            f->Send(WM_LBUTTONDOWN, row.x, row.y, MK_LBUTTON);
            f->Send(WM_MOUSEMOVE, row.x, row.y, MK_LBUTTON);
            f->Send(WM_LBUTTONUP, row.x, row.y);
            Steps asked;
            for (const std::string& step : timeline)
                if (step.rfind("own:NC", 0) == 0 || step.rfind("own:SYS", 0) == 0) asked.push_back(step);
            EXPECT_EQ(asked, expected != nullptr ? Steps{expected} : Steps{});
        }
    }
}

TEST(SkinFormMouseInput, AMaximizedOrUnmovableFormStartsNothing) {
    FormAttachOptions options = InstallerOptions();
    options.resizable = 1;
    AttachedForm maximized(options);
    SendMessageA(maximized.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    options.resizable = 0;
    options.movable = 0;
    AttachedForm fixed(options, 100, 100);
    for (AttachedForm* f : {&maximized, &fixed}) {
        StartTimeline(f->window);
        for (const POINT p : {POINT{1, 200}, POINT{300, 200}}) {
            f->Send(WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
            f->Send(WM_MOUSEMOVE, p.x + 1, p.y, MK_LBUTTON);
            f->Send(WM_LBUTTONUP, p.x + 1, p.y);
        }
        EXPECT_EQ(timeline, (Steps{"own:LBUTTONDOWN", "own:LBUTTONUP", "own:LBUTTONDOWN", "own:LBUTTONUP"}));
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

// Presses at `from`, moves by one pixel, then to `to` and releases there, from another thread,
// while this thread runs the form (and the system's move loop inside it).
void DragOnAnotherThread(POINT from, POINT to) {
    std::atomic<bool> done{false};
    std::thread mouse([&] {
        MouseInput(from.x, from.y, 0);
        Sleep(150);
        MouseInput(from.x, from.y, MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        MouseInput(from.x + 1, from.y + 1, 0);
        Sleep(300);
        MouseInput((from.x + to.x) / 2, (from.y + to.y) / 2, 0);
        Sleep(150);
        MouseInput(to.x, to.y, 0);
        Sleep(150);
        MouseInput(to.x, to.y, MOUSEEVENTF_LEFTUP);
        Sleep(150);
        done = true;
    });
    PumpMessagesUntil([&] { return done.load(); }, 20000);
    mouse.join();
    PumpFor(200);
}

TEST(SkinFormMouseInput, DraggingTheInstallersFormByItsBackgroundMovesItByTheMouseOffset) {
    swallowSizeMove = false;
    ParkedPointer parked;
    AttachedForm f(InstallerOptions(), 100, 100);
    f.Add({.rect = {246, 320, 499, 382}, .focusable = 1});
    SetForegroundWindow(f.window);
    PumpFor(200);

    // The drag starts at the first move after the press, one pixel from it.
    DragOnAnotherThread({100 + 300, 100 + 200}, {100 + 341, 100 + 231});
    RECT moved = WindowRect(f.window);
    EXPECT_EQ(moved.left, 140);
    EXPECT_EQ(moved.top, 130);
    EXPECT_EQ(moved.right - moved.left, 744);
    EXPECT_EQ(GetCapture(), nullptr);

    // A press on the install button does not move the window.
    DragOnAnotherThread({140 + 300, 130 + 340}, {140 + 360, 130 + 370});
    moved = WindowRect(f.window);
    EXPECT_EQ(moved.left, 140);
    EXPECT_EQ(moved.top, 130);
    EXPECT_EQ(f.form.FocusedId(), 0);   // pressed and released on it: a click
    swallowSizeMove = true;
}

TEST(SkinFormMouseInput, RealMouseMovesSetTheHoveredControl) {
    ParkedPointer parked;
    AttachedForm f(InstallerOptions(), 100, 100);
    const int button = f.Add({.rect = {246, 320, 499, 382}, .focusable = 1});
    SetForegroundWindow(f.window);
    PumpFor(100);
    MouseInput(100 + 300, 100 + 200, 0);
    PumpMessagesUntil([&] { return SendMessageA(f.window, kGetHoveredIdMessage, 0, 0) == 0 &&
                                   f.form.HoveredId() == 0; }, 2000);
    MouseInput(100 + 300, 100 + 350, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return SendMessageA(f.window, kGetHoveredIdMessage, 0, 0) == button; }, 5000));
    bool hovered = false;
    for (const auto& r : f.Control(button).received) hovered = hovered || r.message == WM_MOUSEHOVER;
    EXPECT_TRUE(hovered);
    MouseInput(100 + 300, 100 + 200, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return SendMessageA(f.window, kGetHoveredIdMessage, 0, 0) == 0; }, 5000));
    EXPECT_EQ(f.Control(button).received.back().message, static_cast<UINT>(WM_MOUSELEAVE));
}

// ---- Resized and Moved ----

TEST(SkinFormMouseInput, ResizedAndMovedEventsGetTheNewSizeAndPlace) {
    AttachedForm f(InstallerOptions(), 100, 100);
    f.Add({.rect = {10, 10, 50, 50}});
    f.form.SetResizedHandler(AddressOf(&ThreeValueEvent<UserEvent::Resized>));
    f.form.SetMovedHandler(AddressOf(&ThreeValueEvent<UserEvent::Moved>));
    timeline.clear();
    SendMessageA(f.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 300));
    SendMessageA(f.window, WM_MOVE, 0, MAKELPARAM(-20, 40));
    EXPECT_EQ(timeline, (Steps{"Resized[W,500,300]", "Moved[W,-20,40]"}));

    // A window that asks for it tells its controls too, before the event.
    WriteWindowProperty(f.window, "Hw_FuID", 1);
    timeline.clear();
    SendMessageA(f.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 350));
    SendMessageA(f.window, WM_MOVE, 0, MAKELPARAM(5, 6));
    EXPECT_EQ(timeline, (Steps{"1:FORMRESIZED", "Resized[W,600,350]", "1:FORMMOVED", "Moved[W,5,6]"}));
}

}  // namespace
