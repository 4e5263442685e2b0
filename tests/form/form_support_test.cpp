/*
 * Tests the form support routines on real Win32 windows. Windows creates popups and children of a
 * recording class and destroys them when a test ends. RegisteredForm links a window to a record in
 * the process-wide formRegistry through the form-index and is-form properties, which is how the
 * routines find a form. Form procedures and control entries are thunks bound to a FormProbe. The
 * probe records the arguments or the thread a call arrives on, so the cross-thread tests can check
 * that a worker's call runs on the window's thread. The last test uses RecordingProc's message log
 * to see which windows were refreshed or repainted.
 */
#include "skin/form/form_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "skin/form/form_registry.h"
#include "skin/form/method_thunk.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/support/test_support.h"
#include "tests/support/worker_call.h"

namespace {

using namespace form_test;

// A log of messages per window, kept for Refresh and WM_NCACTIVATE only. The tests clear it before
// each step they count.
std::map<HWND, std::vector<UINT>> receivedMessages;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ToMessage(ControlMessage::Refresh) || message == WM_NCACTIVATE) receivedMessages[window].push_back(message);
    // Refresh is answered here with 0 and never reaches DefWindowProcA; every other message gets
    // the default handling.
    if (message == ToMessage(ControlMessage::Refresh)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* ProbeClass() {
    // A function-local static registers the class once per process. If registration fails the
    // windows fall back to STATIC, which records no messages.
    static const bool registered = RegisterTestWindowClass("VeroSupportProbe", RecordingProc);
    return registered ? "VeroSupportProbe" : "STATIC";
}

// Windows of one test, destroyed at its end (children go with their parents).
class Windows {
public:
    // Windows are destroyed newest first, so children go before their parents. IsWindow skips
    // windows already destroyed with a parent or by the test itself.
    ~Windows() {
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            if (IsWindow(*it)) DestroyWindow(*it);
        }
    }
    HWND Popup(int x, int y, int width, int height, bool visible = true) {
        // Tool windows shown with SW_SHOWNOACTIVATE appear without being activated.
        HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ProbeClass(), "", WS_POPUP, x, y, width,
                                      height, nullptr, nullptr, nullptr, nullptr);
        if (visible) ShowWindow(window, SW_SHOWNOACTIVATE);
        made_.push_back(window);
        return window;
    }
    HWND Child(HWND parent, int x, int y, int width, int height, bool visible = true) {
        HWND window = CreateWindowExA(0, ProbeClass(), "", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, width, height,
                                      parent, nullptr, nullptr, nullptr);
        made_.push_back(window);
        return window;
    }

private:
    std::vector<HWND> made_;
};

// A form record of the process registry for a test window, released at the end.
class RegisteredForm {
public:
    // The record is claimed in the initializer list so index_ is ready before the properties are
    // written. index_ is declared after window_, so the members initialize in that order.
    explicit RegisteredForm(HWND window) : window_(window), index_(formRegistry.Claim()) {
        WriteWindowProperty(window, kFormIndexProperty, index_);
        WriteWindowProperty(window, kIsFormProperty, 1);
        formRegistry.Record(index_).window = window;
    }
    ~RegisteredForm() {
        // The record is released and then the property is zeroed, so the window no longer names an
        // index that may be handed to another form.
        formRegistry.Release(index_);
        WriteWindowProperty(window_, kFormIndexProperty, 0);
    }
    FormRecord& Record() { return formRegistry.Record(index_); }

private:
    HWND window_;
    int index_;
};

TEST(DeleteDCIfSet, DeletesTheSurfaceAndItsBitmap) {
    const int before = LiveSurfaceCount();
    // A null handle answers 0 and deletes nothing. A real surface answers 1, and GetObjectType
    // returning 0 afterwards shows that both the DC and its bitmap were deleted.
    EXPECT_EQ(DeleteDCIfSet(nullptr), 0);
    HDC surface = CreateBitmapDC(5, 5);
    HGDIOBJ bitmap = GetCurrentObject(surface, OBJ_BITMAP);
    EXPECT_EQ(DeleteDCIfSet(surface), 1);
    EXPECT_EQ(GetObjectType(surface), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(LiveSurfaceCount(), before);
}

TEST(WindowFlags, ShownAndTransparentAsZeroOrOne) {
    Windows windows;
    HWND shown = windows.Popup(0, 0, 20, 20);
    HWND hidden = windows.Popup(0, 0, 20, 20, false);
    EXPECT_EQ(IsWindowShown(shown), 1);
    EXPECT_EQ(IsWindowShown(hidden), 0);
    EXPECT_EQ(HasTransparentStyle(shown), 0);
    SetWindowLongA(shown, GWL_EXSTYLE, GetWindowLongA(shown, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    EXPECT_EQ(HasTransparentStyle(shown), 1);
}

TEST(FollowDropShadow, MovesTheShadowAroundTheFormAndShowsOrHidesIt) {
    Windows windows;
    HWND form = windows.Popup(100, 80, 200, 150);
    HWND shadow = windows.Popup(0, 0, 10, 10, false);
    // The form has no shadow property yet, so the shadow window stays at 0,0.
    FollowDropShadow(form);   // no shadow yet: nothing happens
    EXPECT_EQ(WindowRect(shadow).left, 0);

    WriteWindowProperty(form, kShadowWindowProperty, reinterpret_cast<std::intptr_t>(shadow));
    WriteWindowProperty(shadow, kShadowWidthProperty, 12);
    // The shadow grows by its width on every side. Form at (100,80) sized 200x150, width 12: left
    // 100-12=88, top 80-12=68, size 200+24=224 by 150+24=174.
    FollowDropShadow(form);
    const RECT rect = WindowRect(shadow);
    EXPECT_EQ(rect.left, 88);
    EXPECT_EQ(rect.top, 68);
    EXPECT_EQ(rect.right - rect.left, 224);
    EXPECT_EQ(rect.bottom - rect.top, 174);
    EXPECT_FALSE(IsWindowVisible(shadow)) << "moving does not show";

    FollowDropShadow(form, true);
    EXPECT_TRUE(IsWindowVisible(shadow));
    FollowDropShadow(form, false);
    EXPECT_FALSE(IsWindowVisible(shadow));
}

TEST(GetClippedWindowDC, ExcludesEveryVisibleChild) {
    Windows windows;
    HWND parent = windows.Popup(300, 200, 100, 80);
    windows.Child(parent, 10, 10, 20, 20);            // visible
    windows.Child(parent, 50, 10, 20, 20, false);     // hidden: not excluded
    // This child covers -5..6 in the parent's client area, so only 0..6 on each axis falls inside
    // the clip; pixel (7,7) stays white.
    windows.Child(parent, -5, -5, 12, 12);            // reaches above and left: clipped from 0
    HDC surface = CreateBitmapDC(100, 80);

    // Given a surface, the routine returns that same DC with the visible children clipped out.
    EXPECT_EQ(GetClippedWindowDC(parent, surface), surface);
    RECT all{0, 0, 100, 80};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(surface, &all, white);
    auto pixel = [surface](int x, int y) { return GetPixel(surface, x, y) & 0xFFFFFF; };
    // Where the white fill was clipped away, the pixel keeps the bitmap's starting value 0. The
    // visible child covers 10..29, so (29,29) is excluded and (30,30) is painted.
    EXPECT_EQ(pixel(15, 15), 0u) << "inside the visible child";
    EXPECT_EQ(pixel(29, 29), 0u);
    EXPECT_EQ(pixel(30, 30), 0xFFFFFFu);
    EXPECT_EQ(pixel(55, 15), 0xFFFFFFu) << "hidden children stay painted";
    EXPECT_EQ(pixel(0, 0), 0u);
    EXPECT_EQ(pixel(6, 6), 0u);
    EXPECT_EQ(pixel(7, 7), 0xFFFFFFu);
    EXPECT_EQ(pixel(90, 70), 0xFFFFFFu);
    DeleteSurface(surface);

    // With no surface given, the routine returns the window's own DC with the same exclusions; the
    // caller gives it back with ReleaseDC.
    HDC own = GetClippedWindowDC(parent);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(PtVisible(own, 15, 15));
    EXPECT_TRUE(PtVisible(own, 55, 15));
    ReleaseDC(parent, own);
}

TEST(ChildRectInParentClient, IsRelativeToTheParentClientOrigin) {
    Windows windows;
    HWND parent = windows.Popup(300, 200, 100, 80);
    HWND child = windows.Child(parent, 7, 9, 20, 30);
    // Child at 7,9 with size 20x30 yields 7,9,27,39 in the parent's client coordinates, whatever
    // the parent's screen position.
    const RECT rect = ChildRectInParentClient(child);
    EXPECT_EQ(rect.left, 7);
    EXPECT_EQ(rect.top, 9);
    EXPECT_EQ(rect.right, 27);
    EXPECT_EQ(rect.bottom, 39);
}

struct FormProbe {
    std::vector<std::intptr_t> seen;
    DWORD thread = 0;
};

// Stores the four arguments it receives and answers 31, so a test can see that both the call and
// its result passed through unchanged.
LRESULT __stdcall ProbeFormProc(FormProbe** cell, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    (*cell)->seen = {reinterpret_cast<std::intptr_t>(window), static_cast<std::intptr_t>(message),
                     static_cast<std::intptr_t>(wParam), lParam};
    return 31;
}

// Records the thread the call arrives on.
LRESULT __stdcall ProbeThreadProc(FormProbe** cell, HWND, UINT, WPARAM, LPARAM) noexcept {
    (*cell)->thread = GetCurrentThreadId();
    return 31;
}

TEST(CallFormProc, CallsTheFormsProcedureAndAnswersMinusOneForOtherWindows) {
    Windows windows;
    HWND plain = windows.Popup(0, 0, 10, 10, false);
    // A window with no form record and a null window both get -1 without any procedure being
    // called.
    EXPECT_EQ(CallFormProc(plain, WM_USER, 1, 2), -1);
    EXPECT_EQ(CallFormProc(nullptr, WM_USER, 1, 2), -1);

    HWND window = windows.Popup(0, 0, 10, 10, false);
    RegisteredForm form(window);
    FormProbe probe;
    form.Record().windowProc = MakeMethodThunk(&probe, &ProbeFormProc);
    // The message, wParam 5 and the negative lParam -6 reach the form procedure unchanged, and its
    // 31 comes back as the answer.
    EXPECT_EQ(CallFormProc(window, ToMessage(FormMessage::ReadFocusedId), 5, -6), 31);
    EXPECT_EQ(probe.seen, (std::vector<std::intptr_t>{reinterpret_cast<std::intptr_t>(window), ToMessage(FormMessage::ReadFocusedId), 5, -6}));
}

TEST(CallFormProc, FromAnotherThreadTheProcedureRunsOnTheWindowsThread) {
    Windows windows;
    HWND window = windows.Popup(0, 0, 10, 10, false);
    RegisteredForm form(window);
    FormProbe probe;
    form.Record().windowProc = MakeMethodThunk(&probe, &ProbeThreadProc);

    LRESULT answer = 0;
    // The window's thread serves the call while it pumps.
    ASSERT_TRUE(RunCarriedFromWorker("CallFormProc", [&] { answer = CallFormProc(window, WM_USER, 1, 2); }));
    EXPECT_EQ(answer, 31);
    // The probe saw the test's own thread, the one that owns the window, not the worker that made
    // the call.
    EXPECT_EQ(probe.thread, GetCurrentThreadId());

    // A window that is gone answers as no form does, from any thread.
    DestroyWindow(window);
    // The destroyed window answers -1 even though the test thread does not pump, so the call does
    // not wait on the window's thread.
    ASSERT_TRUE(RunOnWorkerWithoutPumping("CallFormProc on a window that is gone",
                                          [&] { answer = CallFormProc(window, WM_USER, 1, 2); }));
    EXPECT_EQ(answer, -1);
}

TEST(ForwardToControl, FromAnotherThreadTheControlIsReachedOnTheWindowsThread) {
    Windows windows;
    HWND window = windows.Popup(0, 0, 10, 10, false);
    RegisteredForm form(window);
    // AppendControl gives the first control id 1, which is the id ForwardToControl is called with
    // below.
    AppendControl(form.Record(), RECT{0, 0, 5, 5});
    FormProbe probe;
    // The control's Message entry is the thunk that ForwardToControl reaches.
    form.Record().Entries(ControlEntry::Message).Append(MakeMethodThunk(&probe, &ProbeThreadProc));

    LRESULT answer = 0;
    ASSERT_TRUE(RunCarriedFromWorker("ForwardToControl", [&] { answer = ForwardToControl(1, window, WM_USER, 1, 2); }));
    EXPECT_EQ(answer, 31);
    EXPECT_EQ(probe.thread, GetCurrentThreadId());

    // A window that is gone answers as no form does.
    DestroyWindow(window);
    ASSERT_TRUE(RunOnWorkerWithoutPumping("ForwardToControl on a window that is gone",
                                          [&] { answer = ForwardToControl(1, window, WM_USER, 1, 2); }));
    // Once the window is gone the answer is 1, and it comes back without the test thread pumping.
    EXPECT_EQ(answer, 1);
}

TEST(MoveDockedWindows, DockedWindowsFollowTheFormsPlaceAndComingVisibility) {
    Windows windows;
    HWND window = windows.Popup(100, 100, 200, 100);
    HWND docked = windows.Popup(0, 0, 30, 40);
    HWND gone = windows.Popup(0, 0, 30, 40);
    RegisteredForm form(window);
    auto record = std::make_unique<DockedWindowRecord>();
    record->window = docked;
    // The offsets are measured from the form's top-left corner.
    record->xOffset = 10;
    record->yOffset = -20;
    form.Record().dockedWindows.Append(std::move(record));
    auto stale = std::make_unique<DockedWindowRecord>();
    stale->window = gone;
    form.Record().dockedWindows.Append(std::move(stale));
    DestroyWindow(gone);   // skipped from now on

    // Form at (100,100) with offsets 10 and -20 puts the docked window at (110,80). The size 30x40
    // is kept, and the record of the destroyed window is passed over.
    MoveDockedWindows(window, 0);
    RECT rect = WindowRect(docked);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 80);
    EXPECT_EQ(rect.right - rect.left, 30);
    EXPECT_EQ(rect.bottom - rect.top, 40);

    MoveDockedWindows(window, 1);   // the visible form is about to hide
    EXPECT_FALSE(IsWindowVisible(docked));
    ShowWindow(window, SW_HIDE);
    MoveDockedWindows(window, 1);   // the hidden form is about to show
    EXPECT_TRUE(IsWindowVisible(docked));

    // With the is-form property cleared, moving the form to 0,0 and calling again leaves the
    // docked window where it was.
    WriteWindowProperty(window, kIsFormProperty, 0);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveDockedWindows(window, 0);
    EXPECT_EQ(WindowRect(docked).left, 110) << "a window without \"CK_Fcck\" is no form";
}

TEST(ReleaseMouseControl, ClearsTheFormsMouseHolder) {
    Windows windows;
    HWND window = windows.Popup(0, 0, 10, 10, false);
    RegisteredForm form(window);
    form.Record().mouseHolder = 3;
    // The form's mouseHolder goes back to 0. A window without a record is ignored.
    ReleaseMouseControl(window);
    EXPECT_EQ(form.Record().mouseHolder, 0);
    ReleaseMouseControl(windows.Popup(0, 0, 10, 10, false));   // no form: nothing
}

TEST(ChildNotices, EmbeddedFormsAreRefreshedAndChildrenRepainted) {
    Windows windows;
    HWND parent = windows.Popup(0, 0, 200, 200);
    HWND embedded = windows.Child(parent, 0, 0, 100, 100);
    HWND inner = windows.Child(embedded, 0, 0, 50, 50);
    HWND plain = windows.Child(parent, 100, 0, 50, 50);
    HWND hiddenEmbedded = windows.Child(parent, 100, 100, 50, 50, false);
    // Embedded, inner and hiddenEmbedded are marked as embedded forms; plain is not.
    for (HWND w : {embedded, inner, hiddenEmbedded}) WriteWindowProperty(w, kEmbeddedFormProperty, 1);

    receivedMessages.clear();
    // Refresh reaches visible marked windows at any depth, inner through embedded, but not hidden
    // or unmarked ones.
    NotifyEmbeddedForms(parent);
    auto count = [](HWND w, UINT message) {
        int n = 0;
        for (UINT m : receivedMessages[w]) n += m == message;
        return n;
    };
    EXPECT_EQ(count(embedded, ToMessage(ControlMessage::Refresh)), 1);
    EXPECT_EQ(count(inner, ToMessage(ControlMessage::Refresh)), 1);
    EXPECT_EQ(count(plain, ToMessage(ControlMessage::Refresh)), 0);
    EXPECT_EQ(count(hiddenEmbedded, ToMessage(ControlMessage::Refresh)), 0);

    receivedMessages.clear();
    // With true, first-level embedded forms are skipped together with their children, so only
    // plain is sent WM_NCACTIVATE.
    RepaintChildWindows(parent, true);
    EXPECT_EQ(count(embedded, WM_NCACTIVATE), 0) << "embedded forms at the first level are left out";
    EXPECT_EQ(count(inner, WM_NCACTIVATE), 0);
    EXPECT_EQ(count(plain, WM_NCACTIVATE), 1);

    receivedMessages.clear();
    // With the default, every visible child at any depth is repainted; the hidden one gets
    // nothing.
    RepaintChildWindows(parent);
    EXPECT_EQ(count(embedded, WM_NCACTIVATE), 1);
    EXPECT_EQ(count(inner, WM_NCACTIVATE), 1);
    EXPECT_EQ(count(plain, WM_NCACTIVATE), 1);
    EXPECT_EQ(count(hiddenEmbedded, WM_NCACTIVATE), 0);
}

}  // namespace
