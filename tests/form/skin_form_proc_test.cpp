// The form's window procedure on real windows under Wine: activation with its focus notices and
// events, the created subroutine and the Destroyed event, the restore repaint of a minimized
// form (WM_QUERYOPEN, then WM_ERASEBKGND and WM_SIZE), a plain form's size refreshing its
// embedded forms, an embedded form's own move, and WM_CLOSE giving an attached window's own
// procedure back.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "skin/private_messages.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/recording_control.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"

namespace {

using namespace form_test;
using namespace input_test;
using surface_pixels::PixelAt;

using Sequence = std::vector<SequenceEntry>;

// Messages the windows of these tests record in the shared sequence (number = base + message,
// wParam = the message's wParam).
constexpr UINT kReplacementBase = 0x30000;   // the procedure put into "Fc_hProc" for a while
constexpr UINT kChildBase = 0x40000;         // a plain child window inside an embedded form

// The own procedure of the attached windows: records WM_CLOSE, and lets the system commands pass
// without carrying them out, so a test sees the form's flags without a real minimize.
LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) recorder.Record(kOwnBase + message, wParam);
    if (message == WM_SYSCOMMAND) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) recorder.Record(kReplacementBase + message, wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCACTIVATE) recorder.Record(kChildBase + message, wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* cls, WNDPROC proc, DWORD style, HWND parent, RECT r) {
    EXPECT_TRUE(RegisterTestWindowClass(cls, proc));
    HWND window = CreateWindowExA(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

// One WM_PAINT waiting in the thread's queue as posted (not the system's own paint notice).
struct PostedPaint {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const PostedPaint&) const = default;
};

// Takes every posted WM_PAINT of the thread off the queue, in order.
std::vector<PostedPaint> TakePostedPaints() {
    std::vector<PostedPaint> out;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_POSTMESSAGE | PM_NOYIELD))
        out.push_back({msg.hwnd, msg.wParam, msg.lParam});
    return out;
}

bool Contains(const std::vector<PostedPaint>& paints, const PostedPaint& paint) {
    return std::find(paints.begin(), paints.end(), paint) != paints.end();
}

bool AnyFor(const std::vector<PostedPaint>& paints, HWND window) {
    return std::any_of(paints.begin(), paints.end(), [&](const PostedPaint& p) { return p.window == window; });
}

// Handles every message waiting in the thread's queue, however long that takes.
void DrainMessages() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Leaves nothing of the window and its children to paint: no update region, no posted WM_PAINT.
void Settle(HWND window) {
    DrainMessages();
    RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
    TakePostedPaints();
}

// A visible top-level window made a form by attaching (plain or layered), with forms embedded
// in it: each a child window attached as an embedded form. FirstShow presents it.
struct HostWithEmbedded {
    LiveResources before;
    SkinForm form;
    HWND window = nullptr;
    std::deque<SkinForm> embedded;

    explicit HostWithEmbedded(int layered) {
        window = MakeWindow("VeroProcHost", OwnProc, WS_POPUP | WS_VISIBLE, nullptr, RECT{60, 60, 460, 360});
        EXPECT_EQ(form.AttachWindow(window, {.backgroundColour = 0x0000FF, .layered = layered}), window);
    }
    ~HostWithEmbedded() {
        if (IsWindow(window)) DestroyWindow(window);
        before.ExpectUnchanged();
    }
    // Embeds a child window of `parent` (the host when none) at the place; shown unless told not.
    HWND Embed(RECT place, bool visible = true, HWND parent = nullptr) {
        HWND child = MakeWindow("VeroProcEmbedded", DefWindowProcA, WS_CHILD, parent ? parent : window, place);
        EXPECT_EQ(embedded.emplace_back().AttachEmbeddedWindow(child, {.backgroundColour = 0xFF0000,
                                                                        .backgroundAlpha = 255}),
                  child);
        if (visible) ShowWindow(child, SW_SHOWNA);
        return child;
    }
    void FirstShow() {
        form.Present();
        EXPECT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 10000));
    }
};

// ---- Activation ----

TEST(SkinFormProc, ActivationTellsTheFocusedControlAndRaisesTheFormsFocusEvents) {
    const LiveResources before;
    std::deque<RecordingControl> controls;
    {
        FormWindow f(FormCreateOptions{.x = 40, .y = 40, .width = 300, .height = 200});
        const int id = RegisterControl(f.window, controls.emplace_back(), {.rect = {10, 10, 60, 40}, .focusable = 1});
        HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 200, 120, 60, 20, f.window, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(edit, nullptr);
        SetForegroundWindow(f.window);
        SetActiveWindow(f.window);
        DrainMessages();
        f.form.SetGotFocusHandler(AddressOf(&OneValueEvent<UserEvent::GotFocus>));
        f.form.SetLostFocusHandler(AddressOf(&OneValueEvent<UserEvent::LostFocus>));

        // The WM_ACTIVATE lParam, which the control gets with the notice.
        constexpr LPARAM kOther = 0x5A5A;
        const WPARAM w = Source(f.window);
        const struct {
            const char* name;
            WPARAM activation;
            int focused;     // the form's focused control id before the message
            Sequence expected;
            HWND focusAfter;
        } rows[] = {
            {"deactivated, a control focused", WA_INACTIVE, id,
             {{WM_KILLFOCUS, kCheckWParam | kCheckLParam, static_cast<WPARAM>(id), kOther},
              Raised(UserEvent::LostFocus, w, 0)},
             edit},
            // The form takes the keyboard focus (its own WM_SETFOCUS reaches the control), then
            // tells the control of the activation.
            {"activated, a control focused", WA_ACTIVE, id,
             {{WM_SETFOCUS, kCheckWParam | kCheckLParam, static_cast<WPARAM>(id), 0},
              {WM_SETFOCUS, kCheckWParam | kCheckLParam, static_cast<WPARAM>(id), kOther},
              Raised(UserEvent::GotFocus, w, 0)},
             f.window},
            // The default handling then focuses the activated window in any case.
            {"activated by a click, nothing focused", WA_CLICKACTIVE, 0, {Raised(UserEvent::GotFocus, w, 0)},
             f.window},
            {"deactivated, nothing focused", WA_INACTIVE, 0, {Raised(UserEvent::LostFocus, w, 0)}, edit},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            SetFocus(edit);
            SendMessageA(f.window, ToMessage(FormMessage::WriteFocusedId), static_cast<WPARAM>(row.focused), 0);
            StartSequence();
            controls[0].received.clear();
            SendMessageA(f.window, WM_ACTIVATE, row.activation, kOther);
            EXPECT_SEQUENCE(recorder, row.expected, row.name);
            EXPECT_EQ(GetFocus(), row.focusAfter);
            // The notice carries the WM_ACTIVATE wParam too.
            for (const RecordingControl::Received& r : controls[0].received) {
                if (r.lParam == kOther) {
                    EXPECT_EQ(r.wParam, row.activation);
                }
            }
        }
    }
    before.ExpectUnchanged();
}

// ---- Creation and destruction ----

HWND createdWindow = nullptr;
std::intptr_t indexAtCreated = 0;
std::intptr_t markAtCreated = 0;
std::int32_t __stdcall Created(std::int32_t window) {
    createdWindow = reinterpret_cast<HWND>(static_cast<std::intptr_t>(window));
    indexAtCreated = ReadWindowProperty(createdWindow, kFormIndexProperty);
    markAtCreated = ReadWindowProperty(createdWindow, kIsFormProperty);
    recorder.Record(kEventBase + WM_CREATE, static_cast<WPARAM>(window));
    return 1;
}

TEST(SkinFormProc, TheCreatedSubroutineRunsOnceWithTheWindowAfterItsSetUp) {
    StartSequence();
    createdWindow = nullptr;
    const int index = [] {
        const int free = FindFreeFormRecord();
        return free != 0 ? free : static_cast<int>(formRegistry.Size()) + 1;
    }();
    FormWindow f(FormCreateOptions{.x = 40, .y = 40, .width = 120, .height = 80, .visible = 0,
                                   .createdSubroutine = AddressOf(&Created)});
    EXPECT_EQ(createdWindow, f.window);
    EXPECT_EQ(indexAtCreated, index);
    EXPECT_EQ(markAtCreated, 1);
    const SequenceEntry once[] = {{kEventBase + WM_CREATE, kCheckWParam, Source(f.window)}};
    EXPECT_SEQUENCE(recorder, once, "created");
}

TEST(SkinFormProc, TheDestroyedEventComesBeforeTheControlsHearTheirFormGo) {
    std::deque<RecordingControl> controls;
    HWND window = nullptr;
    {
        FormWindow f(FormCreateOptions{.x = 40, .y = 40, .width = 120, .height = 80, .visible = 0});
        window = f.window;
        const int id = RegisterControl(f.window, controls.emplace_back(), {.rect = {10, 10, 60, 40}});
        // A contained control hears it from its container, not from the form.
        RegisterControl(f.window, controls.emplace_back(), {.rect = {12, 12, 20, 20}, .container = id});
        f.form.SetDestroyedHandler(AddressOf(&OneValueEvent<UserEvent::Destroyed>));
        StartSequence();
    }
    const SequenceEntry destroyed[] = {Raised(UserEvent::Destroyed, Source(window), 0), Got(1, WM_DESTROY)};
    EXPECT_SEQUENCE(recorder, destroyed, "the form window destroyed");
}

// ---- Restore repaint and size ----

TEST(SkinFormProc, RestoringAMinimizedPlainFormRepaintsItsEmbeddedFormsAndItsOwnBackground) {
    HostWithEmbedded host(/*layered=*/0);
    HWND shown = host.Embed(RECT{20, 30, 120, 110});
    HWND hidden = host.Embed(RECT{200, 30, 260, 90}, /*visible=*/false);
    HWND inner = MakeWindow("VeroProcChild", ChildProc, WS_CHILD | WS_VISIBLE, shown, RECT{5, 5, 25, 25});
    SkinForm& shownForm = host.embedded[0];
    SkinForm& hiddenForm = host.embedded[1];

    // A plain window attached while shown sets up until its first size (case b of WM_SIZE),
    // which asks for its first paint.
    Settle(host.window);
    ASSERT_EQ(host.form.SettingUp(), 1);
    SendMessageA(host.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    EXPECT_EQ(host.form.SettingUp(), 0);
    EXPECT_TRUE(Contains(TakePostedPaints(), {host.window, 0, 0}));
    host.FirstShow();

    // Maximized, then minimized: the system commands set the flags only (the own procedure does
    // not carry them out).
    SendMessageA(host.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessageA(host.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_EQ(host.form.IsMinimized(), 1);
    ASSERT_EQ(host.form.IsMaximized(), 0);
    const std::unique_ptr<HWND__, decltype(&DestroyWindow)> shadowWindow(
        MakeWindow("VeroProcShadow", DefWindowProcA, WS_POPUP, nullptr, RECT{0, 0, 20, 20}), &DestroyWindow);
    HWND shadow = shadowWindow.get();
    WriteWindowProperty(host.window, kShadowWindowProperty, reinterpret_cast<std::intptr_t>(shadow));
    Settle(host.window);
    ASSERT_EQ(shownForm.FullPaint(), 0);
    ASSERT_EQ(hiddenForm.FullPaint(), 0);

    // WM_ERASEBKGND copies the picture only while a restore repaint is pending.
    const auto eraseOnWhite = [&] {
        Surface target(CreateBitmapDC(400, 300));
        const RECT all{0, 0, 400, 300};
        FillRect(target.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_EQ(SendMessageA(host.window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.get()), 0), 1);
        return target;
    };
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kPictureRed = 0xFF0000;   // 0xRRGGBB of the host's background
    EXPECT_EQ(PixelAt(eraseOnWhite(), 300, 200) & 0xFFFFFF, kWhite) << "no restore pending";

    EXPECT_NE(SendMessageA(host.window, WM_QUERYOPEN, 0, 0), 0);
    EXPECT_EQ(host.form.IsMinimized(), 0);
    EXPECT_EQ(host.form.IsMaximized(), 1) << "maximized again, as before the minimize";
    EXPECT_TRUE(IsWindowVisible(shadow));
    // Each visible embedded form is asked to paint; the hidden one is not.
    const std::vector<PostedPaint> paints = TakePostedPaints();
    EXPECT_TRUE(Contains(paints, {shown, 0, 0}));
    EXPECT_FALSE(AnyFor(paints, hidden));
    {
        const Surface erased = eraseOnWhite();
        EXPECT_EQ(PixelAt(erased, 300, 200) & 0xFFFFFF, kPictureRed);
        EXPECT_EQ(PixelAt(erased, 60, 60) & 0xFFFFFF, kWhite) << "the embedded window is clipped out";
    }

    // The size that follows repaints the children of the visible embedded forms (not the forms),
    // and ends the restore repaint.
    StartSequence();
    SendMessageA(host.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    const SequenceEntry childRepainted[] = {{kChildBase + WM_NCACTIVATE, kCheckWParam, 1}};
    EXPECT_SEQUENCE(recorder, childRepainted, "restore size");
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(inner, &update, FALSE));
    EXPECT_EQ(shownForm.FullPaint(), 0);
    EXPECT_EQ(host.form.FullPaint(), 1);
    EXPECT_EQ(PixelAt(eraseOnWhite(), 300, 200) & 0xFFFFFF, kWhite) << "the restore repaint is over";

    // A plain size refreshes the visible embedded forms instead, and touches no child window.
    Settle(host.window);
    StartSequence();
    SendMessageA(host.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    EXPECT_SEQUENCE(recorder, kNothing, "plain size");
    EXPECT_EQ(shownForm.FullPaint(), 1);
    EXPECT_TRUE(GetUpdateRect(shown, &update, FALSE));
    EXPECT_EQ(hiddenForm.FullPaint(), 0);
}

// ---- An embedded form's own move ----

TEST(SkinFormProc, AnEmbeddedFormThatMovesRefreshesItselfOrItsLayeredHost) {
    struct Row {
        const char* name;
        int layered;
        int firstShowDone;    // the host's, at the move
        int ownFullPaint;     // the moved form's flag and update region afterwards
        int nestedFullPaint;  // a form embedded in the moved one
        int hostFullPaint;    // the host's flag and a WM_PAINT (0, 0) posted to it
    };
    const Row rows[] = {
        {"plain host", 0, 1, 1, 1, 0},
        {"plain host not shown yet", 0, 0, 0, 0, 0},
        {"layered host", 1, 1, 0, 0, 1},
        {"layered host not shown yet", 1, 0, 0, 0, 0},
    };
    for (const int layered : {0, 1}) {
        HostWithEmbedded host(layered);
        if (!layered) SendMessageA(host.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
        host.FirstShow();
        HWND moved = host.Embed(RECT{20, 30, 160, 130});
        host.Embed(RECT{10, 10, 50, 50}, true, moved);   // nested in the moved form
        for (const Row& row : rows) {
            if (row.layered != layered) continue;
            SCOPED_TRACE(row.name);
            SendMessageA(host.window, WM_PAINT, 0, 0);   // clears the host's full-paint flag
            Settle(host.window);
            ASSERT_EQ(host.form.FullPaint(), 0);
            ASSERT_EQ(host.embedded[0].FullPaint(), 0);
            ASSERT_EQ(host.embedded[1].FullPaint(), 0);
            WriteWindowProperty(host.window, kFirstShowDoneProperty, row.firstShowDone);

            SendMessageA(moved, WM_MOVE, 0, MAKELPARAM(20, 30));
            RECT update{};
            EXPECT_EQ(host.embedded[0].FullPaint(), row.ownFullPaint);
            EXPECT_EQ(GetUpdateRect(moved, &update, FALSE) != FALSE, row.ownFullPaint == 1);
            EXPECT_EQ(host.embedded[1].FullPaint(), row.nestedFullPaint);
            EXPECT_EQ(host.form.FullPaint(), row.hostFullPaint);
            const std::vector<PostedPaint> paints = TakePostedPaints();
            EXPECT_EQ(Contains(paints, {host.window, 0, 0}), row.hostFullPaint == 1);
            EXPECT_EQ(AnyFor(paints, host.window), row.hostFullPaint == 1);
            WriteWindowProperty(host.window, kFirstShowDoneProperty, 1);
        }
    }
}

// ---- Close ----

std::int32_t closeAnswer = 1;
std::int32_t __stdcall CloseQuery(std::int32_t) {
    return closeAnswer;
}

TEST(SkinFormProc, AnAcceptedCloseGivesTheAttachedWindowsOwnProcedureTheClose) {
    const LiveResources before;
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        HWND window = MakeWindow("VeroProcHost", OwnProc, WS_POPUP, nullptr, RECT{60, 60, 260, 200});
        SkinForm form;
        ASSERT_EQ(form.AttachWindow(window), window);
        closeAnswer = refused ? 0 : 1;
        form.SetCloseQueryHandler(AddressOf(&CloseQuery));
        // A control holding the focus a child window had puts another procedure there for a while.
        WriteWindowProperty(window, kFormProcProperty, reinterpret_cast<std::intptr_t>(&ReplacementProc));
        StartSequence();
        EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
        if (refused) {
            EXPECT_SEQUENCE(recorder, kNothing, "refused: nothing more happens");
            EXPECT_EQ(ReadWindowProperty(window, kFormProcProperty), reinterpret_cast<std::intptr_t>(&ReplacementProc));
            EXPECT_TRUE(IsWindow(window));
            WriteWindowProperty(window, kFormProcProperty, reinterpret_cast<std::intptr_t>(&OwnProc));
            DestroyWindow(window);
        } else {
            const SequenceEntry ownClose[] = {Own(WM_CLOSE)};
            EXPECT_SEQUENCE(recorder, ownClose, "the own procedure closes the window");
            EXPECT_FALSE(IsWindow(window));
        }
        EXPECT_EQ(form.Window(), nullptr);
    }
    before.ExpectUnchanged();
}

}  // namespace
