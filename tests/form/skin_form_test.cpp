/*
 * Tests SkinForm's creation, modal loop, window procedure, teardown and close handling against
 * real Win32 windows on the test thread. Each test builds a form with Create, drives it with sent,
 * posted or system messages, and checks three places: the window's styles and properties, the
 * form's getters, and the form's record in formRegistry, indexed by GetId. Counts of live surfaces
 * and GDI objects let teardown tests prove that resources return to their baseline. Close tests
 * install a FrameRecorder that logs each animation frame and sleep, and its hooks let a test act
 * in the middle of an animation. Globals carry state into callbacks that take no context argument.
 */
#include "skin/form/skin_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "skin/animation/close_animation.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/text_measure.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/frame_recorder.h"
#include "tests/support/test_support.h"
#include "tests/support/worker_call.h"

namespace {

using namespace form_test;

// The index the next form will take: the first free record, else a new one.
int NextFormIndex() {
    // FindFreeFormRecord answers 0 when no record is free. Indices are 1-based, so with 3 records
    // and none free the next form gets 4.
    const int free = FindFreeFormRecord();
    return free != 0 ? free : static_cast<int>(formRegistry.Size()) + 1;
}

std::string ClassNameOf(HWND window) {
    // 64 bytes hold every class name these tests compare; GetClassNameA cuts a longer one.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A plain top-level window of this thread, destroyed with the object.
struct PlainWindow {
    HWND window;
    // A STATIC window needs no class of its own, and WS_POPUP keeps it top-level.
    PlainWindow(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE)
        : window(CreateWindowExA(0, "STATIC", "", style, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr)) {}
    ~PlainWindow() {
        // Guarded with IsWindow because a test may already have destroyed the window, or creation
        // may have given a null handle.
        if (IsWindow(window)) DestroyWindow(window);
    }
};

// With no options, Create makes a 420 x 300 visible layered form. On a 1920-wide work area it
// lands at x = (1920 - 420) / 2 = 750.
TEST(SkinFormCreate, DefaultFormIsAVisibleLayeredFormCentredOnTheWorkAreaSize) {
    SkinForm form;
    const int index = NextFormIndex();
    HWND window = form.Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(form.Window(), window);
    EXPECT_EQ(form.GetId(), index);
    // The class name is the fixed prefix plus the form's index, so each form registers its own
    // class.
    EXPECT_EQ(ClassNameOf(window), "hbfcWindow_" + std::to_string(index));
    EXPECT_EQ(form.ClassName(), "hbfcWindow_" + std::to_string(index));

    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.right - rect.left, 420);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    EXPECT_EQ(rect.left, (WorkAreaWidth() - 420) / 2);
    EXPECT_EQ(rect.top, (WorkAreaHeight() - 300) / 2);

    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    EXPECT_EQ(style & 0x920A0000u, 0x920A0000u);   // popup, visible, clip children, system menu, minimize box
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(exStyle & (WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST));
    EXPECT_TRUE(IsWindowVisible(window));

    // The window's set-up properties and its registry record.
    EXPECT_EQ(ReadWindowProperty(window, kFormIndexProperty), index);
    EXPECT_EQ(ReadWindowProperty(window, kIsFormProperty), 1);
    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 1);
    // windowProc is the thunk the window runs through. The window property, the form's stored copy
    // and the record must all hold the same value.
    const MethodThunk entry = formRegistry.Record(index).windowProc;
    EXPECT_NE(entry, 0u);
    EXPECT_EQ(static_cast<MethodThunk>(ReadWindowProperty(window, kFormProcProperty)), entry);
    EXPECT_EQ(form.StoredWindowProc(), entry);
    EXPECT_EQ(formRegistry.Record(index).window, window);
    EXPECT_EQ(formRegistry.Record(index).form, &form);
    // Creation copies the class cursor into a window property.
    EXPECT_EQ(ReadWindowProperty(window, kClassCursorProperty),
              static_cast<std::intptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    // No frame inset: neither frame property.
    EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), 0);
    EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), 0);
    EXPECT_EQ(form.BackgroundColour(), kNoColour);
    EXPECT_EQ(form.BackgroundAlpha(), 255);
    EXPECT_EQ(form.TitleSize(), 13);
    EXPECT_EQ(form.TitleShadowColour(), 0x808080);

    // A form with a window refuses to make another and leaves its window alone.
    EXPECT_EQ(form.Create(), nullptr);
    EXPECT_EQ(form.Window(), window);
    EXPECT_TRUE(IsWindow(window));

    DestroyWindow(window);
    // Destroying the window clears the form's handle without any call on the form.
    EXPECT_EQ(form.Window(), nullptr);
}

// With the owner at 100, 100 of 800 x 600 and the default 420 x 300 form, x = 100 + (800 - 420) /
// 2 = 290 and y = 100 + (600 - 300) / 2 = 250.
TEST(SkinFormCreate, OwnedFormIsCentredOnItsOwnerAndOwnedByIt) {
    PlainWindow owner(100, 100, 800, 600);
    ASSERT_NE(owner.window, nullptr);
    SkinForm form;
    HWND window = form.Create({.owner = owner.window});
    ASSERT_NE(window, nullptr);
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 290);
    EXPECT_EQ(rect.top, 250);
    EXPECT_EQ(form.Owner(), owner.window);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner.window);
    DestroyWindow(window);
}

TEST(SkinFormCreate, AnOwnerThatIsNoWindowIsDroppedAndTheFormCentredOnTheWorkArea) {
    SkinForm form;
    // An arbitrary handle value for which the test expects no window to exist.
    HWND window = form.Create({.owner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FF0))});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(form.Owner(), nullptr);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_EQ(WindowRect(window).left, (WorkAreaWidth() - 420) / 2);
    DestroyWindow(window);
}

// Before Create, every title-font getter reads empty or 0; the font comes from Create, not from
// the constructor.
TEST(SkinFormCreate, ANewFormHasNoTitleFontUntilCreationGivesIt) {
    SkinForm form;
    EXPECT_EQ(form.TitleFace(), "");
    EXPECT_EQ(form.TitleColour(), 0);
    EXPECT_EQ(form.TitleSize(), 0);
    EXPECT_EQ(form.TitleStyle(), 0);
    EXPECT_EQ(form.TitleShadow(), 0);
    EXPECT_EQ(form.TitleShadowColour(), 0);
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(form.TitleFace().empty());
    EXPECT_EQ(form.TitleSize(), 13);
    DestroyWindow(window);
}

// The auxiliary value is set before Create and must read 0 after it.
TEST(SkinFormCreate, CreationClearsTheAuxiliaryValue) {
    SkinForm form;
    form.AuxValue(11);
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(form.AuxValue(), 0);
    DestroyWindow(window);
}

TEST(SkinFormCreate, GivenPositionAndSizeAreKept) {
    SkinForm form;
    HWND window = form.Create({.x = 30, .y = 40, .width = 200, .height = 120});
    ASSERT_NE(window, nullptr);
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 120);
    EXPECT_EQ(form.Left(), 30);
    EXPECT_EQ(form.Width(), 200);
    DestroyWindow(window);
}

// style is the expected high word of GWL_STYLE. exStyleSet lists bits that must be on, and
// exStyleClear lists bits that must be off.
struct StyleCase {
    const char* name;
    FormCreateOptions options;
    DWORD style;
    DWORD exStyleSet;
    DWORD exStyleClear;
};

TEST(SkinFormCreate, StyleTable) {
    // Each case changes one option from the default. Hidden drops WS_VISIBLE, which is why it
    // expects 0x820A0000 where the others expect 0x920A0000.
    const StyleCase cases[] = {
        {"hidden", {.visible = 0}, 0x820A0000, WS_EX_LAYERED | WS_EX_APPWINDOW, WS_EX_TOOLWINDOW},
        {"plain", {.layered = 0}, 0x920A0000, WS_EX_APPWINDOW, WS_EX_LAYERED},
        {"click-through", {.clickThrough = 1}, 0x920A0000, WS_EX_TRANSPARENT | WS_EX_LAYERED, 0},
        {"no taskbar button", {.taskbarButton = 0}, 0x920A0000, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW},
        {"topmost", {.topmost = 1}, 0x920A0000, WS_EX_TOPMOST, 0},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkinForm form;
        HWND window = form.Create(c.options);
        ASSERT_NE(window, nullptr);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        // The system adds WS_CLIPSIBLINGS to top-level windows itself.
        EXPECT_EQ(style & 0xFFFF0000u & ~static_cast<DWORD>(WS_CLIPSIBLINGS), c.style);
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
        EXPECT_EQ(exStyle & c.exStyleSet, c.exStyleSet);
        EXPECT_EQ(exStyle & c.exStyleClear, 0u);
        // Read from the case's own options, so a case that leaves layered at its default expects
        // the default's property.
        EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), c.options.layered ? 1 : 0);
        DestroyWindow(window);
    }
}

// layered, border and round are fed to Create; inset and corner are the expected values of the two
// frame properties.
struct FramePropertyCase {
    const char* name;
    int layered, border, round;
    std::intptr_t inset, corner;
};

TEST(SkinFormCreate, FrameInsetAndCornerPropertyTable) {
    // The inset property is 1 whenever there is a border. The corner property needs both a border
    // and round corners, and reads 8 when layered and 5 when plain.
    const FramePropertyCase cases[] = {
        {"layered, border, round", 1, 1, 1, 1, 8},
        {"plain, border, round", 0, 1, 1, 1, 5},
        {"layered, border, square", 1, 1, 0, 1, 0},
        {"plain, border, square", 0, 1, 0, 1, 0},
        {"layered, round, no border", 1, 0, 1, 0, 0},
        {"no border, no skin", 1, 0, 0, 0, 0},
    };
    for (const FramePropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkinForm form;
        HWND window = form.Create({.layered = c.layered, .border = c.border, .roundCorners = c.round});
        ASSERT_NE(window, nullptr);
        // FrameInset is 2 pixels with a border and 0 without, separate from the 0/1 property.
        EXPECT_EQ(form.FrameInset(), c.border ? 2 : 0);
        EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), c.inset);
        EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), c.corner);
        DestroyWindow(window);
    }
}

// Both forms get the same embedded picture. The plain one takes a background colour from it; the
// layered one keeps kNoColour and the given alpha of 200.
TEST(SkinFormCreate, ThePlainFormOfAPlainPictureTakesItsColourTheLayeredOneKeepsTheImage) {
    SkinForm plain;
    HWND window = plain.Create({.frameImage = Bytes(embedded::windowBackground.begin(), embedded::windowBackground.end()),
                                .layered = 0});
    ASSERT_NE(window, nullptr);
    EXPECT_NE(plain.BackgroundColour(), kNoColour);
    EXPECT_EQ(plain.BackgroundAlpha(), 255);
    EXPECT_NE(plain.PictureSurface(), nullptr);
    DestroyWindow(window);

    SkinForm layered;
    window = layered.Create({.frameImage = Bytes(embedded::windowBackground.begin(), embedded::windowBackground.end()),
                             .backgroundAlpha = 200});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(layered.BackgroundColour(), kNoColour);
    EXPECT_EQ(layered.BackgroundAlpha(), 200);
    EXPECT_NE(layered.PictureSurface(), nullptr);
    DestroyWindow(window);
}

// Destroying the first window frees the record but leaves the object reusable. The second Create
// must take the same index, class name and index property, and use the new title.
TEST(SkinFormCreate, TheSameObjectCreatesAgainAfterItsWindowIsGoneAndReusesItsIndex) {
    SkinForm form;
    const int index = NextFormIndex();
    HWND first = form.Create();
    ASSERT_NE(first, nullptr);
    DestroyWindow(first);
    EXPECT_EQ(formRegistry.Record(index).free, 1);

    HWND second = form.Create({.title = "again"});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(form.GetId(), index);
    EXPECT_EQ(ClassNameOf(second), "hbfcWindow_" + std::to_string(index));
    EXPECT_EQ(ReadWindowProperty(second, kFormIndexProperty), index);
    char title[32] = {};
    GetWindowTextA(second, title, sizeof title);
    EXPECT_STREQ(title, "again");
    DestroyWindow(second);

    // Another object takes the freed index too.
    SkinForm other;
    HWND third = other.Create();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(other.GetId(), index);
    DestroyWindow(third);
}

TEST(SkinFormCreate, AFreshRegistryGivesTheFirstFormIndexOne) {
    // Record 1 may still be held by a form an earlier test left behind, so the check runs only
    // when the registry is fresh.
    if (NextFormIndex() != 1) GTEST_SKIP() << "an earlier test holds record 1";
    SkinForm form;
    HWND window = form.Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ClassNameOf(window), "hbfcWindow_1");
    DestroyWindow(window);
    // A second object created after the first is destroyed takes index 1 again.
    SkinForm again;
    window = again.Create();
    EXPECT_EQ(ClassNameOf(window), "hbfcWindow_1");
    DestroyWindow(window);
}

// ---- Modal forms ----

struct ModalProbe {
    SkinForm* form = nullptr;
    HWND owner = nullptr;
    // -1 until the timer runs, so a 0 afterwards proves the owner was disabled while the loop ran.
    int ownerEnabledInLoop = -1;
    int ticks = 0;
    enum class Ending { Destroy, Close, PostNull } ending = Ending::Destroy;
};
// Set only while Create runs its modal loop.
ModalProbe* modalProbe = nullptr;

// A thread-timer callback, dispatched by the modal loop. It waits until the form has a window and
// has ticked twice. It then stops itself, records whether the owner is enabled, and ends the form
// in the chosen way.
void CALLBACK ModalTimer(HWND, UINT, UINT_PTR id, DWORD) {
    ModalProbe& probe = *modalProbe;
    HWND window = probe.form->Window();
    // The first tick can arrive before Create has stored the window.
    if (window == nullptr) return;
    if (++probe.ticks < 2) return;
    KillTimer(nullptr, id);
    probe.ownerEnabledInLoop = IsWindowEnabled(probe.owner) ? 1 : 0;
    switch (probe.ending) {
    case ModalProbe::Ending::Destroy: DestroyWindow(window); break;
    case ModalProbe::Ending::Close: PostMessageA(window, WM_CLOSE, 0, 0); break;
    case ModalProbe::Ending::PostNull: PostMessageA(window, WM_NULL, 0, 0); break;
    }
}

class SkinFormModal : public ::testing::TestWithParam<ModalProbe::Ending> {};

// A second window, disabled before the form exists, must stay disabled afterwards. So the form
// re-enables only the windows it disabled itself.
TEST_P(SkinFormModal, CreateReturnsAfterTheWindowIsGoneWithTheWindowsItDisabledEnabledAgain) {
    PlainWindow owner(10, 10, 300, 200);
    PlainWindow alreadyDisabled(20, 20, 100, 100, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    SkinForm form;
    ModalProbe probe;
    probe.form = &form;
    probe.owner = owner.window;
    probe.ending = GetParam();
    modalProbe = &probe;
    // A 30 ms thread timer with no window. It fires inside Create's modal loop, because Create
    // does not return until the form is gone.
    ASSERT_NE(SetTimer(nullptr, 0, 30, &ModalTimer), 0u);

    HWND window = form.Create({.owner = owner.window, .visible = 0, .modal = 1});
    // Cleared before any assertion, since a failed ASSERT returns from the test.
    modalProbe = nullptr;

    ASSERT_NE(window, nullptr);
    // Create returns the handle even though the window is destroyed by then, and the form's list
    // of disabled windows is empty again.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(probe.ownerEnabledInLoop, 0);
    EXPECT_TRUE(IsWindowEnabled(owner.window));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.window));
    EXPECT_TRUE(form.DisabledWindows().empty());
}

// Every ending, even a bare posted WM_NULL, is expected to leave Create returning with the window
// gone.
INSTANTIATE_TEST_SUITE_P(Endings, SkinFormModal,
                         ::testing::Values(ModalProbe::Ending::Destroy, ModalProbe::Ending::Close,
                                           ModalProbe::Ending::PostNull));

TEST(SkinFormModalLoop, AModalFormHasTheModalStyle) {
    SkinForm form;
    PostQuitMessage(0);   // ends the modal loop at once, the window still up
    // The expected style below is the non-modal 0x920A0000 with 0x40 added.
    HWND window = form.Create({.modal = 1});
    ASSERT_NE(window, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // The system adds WS_CLIPSIBLINGS to top-level windows itself.
    EXPECT_EQ(style & ~static_cast<DWORD>(WS_CLIPSIBLINGS), 0x920A0040u);
    DestroyWindow(window);
}

TEST(SkinFormModalLoop, WmQuitEndsTheLoopAndIsConsumed) {
    SkinForm form;
    // Exit code 7 only marks the message; the peek below proves the loop removed it from the
    // queue.
    PostQuitMessage(7);
    HWND window = form.Create({.modal = 1});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    MSG message{};
    // PM_NOREMOVE only looks, so this peek changes nothing for later tests.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    DestroyWindow(window);
    EXPECT_EQ(form.Window(), nullptr);
}

// A CBT hook on this thread. Returning non-zero for HCBT_CREATEWND stops the creation. rfind from
// position 0 matches only at the start, so only windows whose class begins with the form prefix
// are refused.
LRESULT CALLBACK RefuseFormWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        char name[64] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::string(name).rfind("hbfcWindow_", 0) == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// With creation refused, Create must return null and undo each step taken before it. The owner is
// enabled again, the record is freed with no window procedure, the id is reset, and the class is
// unregistered.
TEST(SkinFormModalLoop, AModalFormWhoseWindowIsRefusedGivesBackWhatItTook) {
    PlainWindow owner(10, 10, 300, 200);
    SkinForm form;
    const int index = NextFormIndex();
    HHOOK hook = SetWindowsHookExA(WH_CBT, &RefuseFormWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    HWND window = form.Create({.owner = owner.window, .modal = 1});
    // Unhooked at once, so the later Create in this test is not refused.
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.window));
    EXPECT_TRUE(form.DisabledWindows().empty());
    EXPECT_EQ(formRegistry.Record(index).free, 1);
    EXPECT_EQ(formRegistry.Record(index).windowProc, 0u);
    EXPECT_EQ(form.GetId(), 0);
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), ("hbfcWindow_" + std::to_string(index)).c_str(), &info));

    // The object and the index serve the next form.
    HWND again = form.Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(form.GetId(), index);
    DestroyWindow(again);
}

// The owner at 100, 80 with offsets 10, 20 puts the docked form at 110, 100. Destroying it marks
// its dock record free rather than removing it. So the next docked form reuses record 1, and the
// list stays at one entry.
TEST(SkinFormCreate, ADockedFormIsPlacedFromItsOwnerFormAndFreesItsDockRecord) {
    SkinForm ownerForm;
    HWND owner = ownerForm.Create({.x = 100, .y = 80, .width = 300, .height = 200});
    ASSERT_NE(owner, nullptr);
    FormRecord& ownerRecord = formRegistry.Record(ownerForm.GetId());

    SkinForm docked;
    HWND window = docked.Create({.owner = owner, .x = 10, .y = 20, .width = 50, .height = 40, .dock = 1});
    ASSERT_NE(window, nullptr);
    RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 100);
    ASSERT_EQ(ownerRecord.dockedWindows.Size(), 1);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->window, window);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->free, 0);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->xOffset, 10);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->yOffset, 20);

    DestroyWindow(window);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->free, 1);

    SkinForm next;
    HWND nextWindow = next.Create({.owner = owner, .x = 5, .y = 6, .dock = 1});
    ASSERT_NE(nextWindow, nullptr);
    EXPECT_EQ(ownerRecord.dockedWindows.Size(), 1);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->window, nextWindow);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->free, 0);
    DestroyWindow(nextWindow);
    DestroyWindow(owner);
}

TEST(SkinFormWindowProc, ARefreshedPlainFormPaintsWholeOnceAndClearsTheFullPaintFlag) {
    // A plain form is set up inside WM_CREATE; a refresh then paints the whole form once.
    SkinForm form;
    HWND window = form.Create({.layered = 0});
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    // Refresh only sets the full-paint flag; the synchronous WM_PAINT below consumes it.
    SendMessageA(window, ToMessage(ControlMessage::Refresh), 0, 0);
    EXPECT_EQ(form.FullPaint(), 1);
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_EQ(SendMessageA(window, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(form.FullPaint(), 0);
    RECT update{};
    // No update region is left, so the paint validated the whole client area.
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(ReadWindowProperty(window, kFirstShowDoneProperty), 1);
    DestroyWindow(window);
}

// ---- Window procedure ----

TEST(SkinFormWindowProc, PrivateMessageAnswers) {
    SkinForm form;
    HWND window = form.Create({.backgroundColour = 0x123456, .backgroundAlpha = 77});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageA(window, ToMessage(FormMessage::GetFormBackColor), 0, 0), 0x123456);
    EXPECT_EQ(SendMessageA(window, ToMessage(FormMessage::GetFormBackAlpha), 0, 0), 77);
    EXPECT_EQ(SendMessageA(window, ToMessage(FormMessage::WriteFocusedId), 4, 0), 0);
    EXPECT_EQ(SendMessageA(window, ToMessage(FormMessage::ReadFocusedId), 0, 0), 4);
    EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::GetFocusedId), 0, 0), 4);
    // Reset to 0, so no control is focused for the rest of the test.
    SendMessageA(window, ToMessage(FormMessage::WriteFocusedId), 0, 0);
    form.SetHoveredId(3);
    EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::GetHoveredId), 0, 0), 3);
    PumpFor(100);
    EXPECT_EQ(form.FullPaint(), 0);
    EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::Refresh), 0, 0), 0);
    EXPECT_EQ(form.FullPaint(), 1);
    // Answering 1 tells the system the background is handled.
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(window)), 0), 1);
    DestroyWindow(window);
}

std::int32_t closeQueryAnswer = 0;
std::int32_t __stdcall CloseQuery(std::int32_t) { return closeQueryAnswer; }

// WM_CLOSE answers 0 either way; only a query answer of 1 lets the window go.
TEST(SkinFormWindowProc, ACloseQueryThatDoesNotAnswerOneKeepsTheForm) {
    SkinForm form;
    HWND window = form.Create();
    ASSERT_NE(window, nullptr);
    form.SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&CloseQuery));
    closeQueryAnswer = 2;
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    closeQueryAnswer = 1;
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(form.Window(), nullptr);
}

// Hiding must free exactly one surface, the background layer, and clear its property. Showing with
// SW_SHOWNA, which does not activate, builds it again.
TEST(SkinFormWindowProc, HidingDeletesTheBackgroundLayerOnceAndShowingRebuildsIt) {
    SkinForm form;
    HWND window = form.Create();
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    EXPECT_NE(ReadWindowProperty(window, kBackgroundLayerProperty), 0);
    const int live = LiveSurfaceCount();
    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(ReadWindowProperty(window, kBackgroundLayerProperty), 0);
    EXPECT_EQ(form.BackgroundSurface(), nullptr);
    EXPECT_EQ(LiveSurfaceCount(), live - 1);
    ShowWindow(window, SW_SHOWNA);
    EXPECT_NE(ReadWindowProperty(window, kBackgroundLayerProperty), 0);
    EXPECT_EQ(LiveSurfaceCount(), live);
    DestroyWindow(window);
}

// The 100 calls from a worker are carried out on the window's thread, so this thread keeps pumping
// meanwhile. Afterwards, the surface count must return to the baseline taken before the form
// existed.
TEST(SkinFormWindowProc, PresentFromAnotherThreadRunsOnTheWindowsThread) {
    const int baseline = LiveSurfaceCount();
    SkinForm form;
    HWND window = form.Create();
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    ASSERT_TRUE(RunOnWorkerWhilePumping("Present", [&] {
        for (int i = 0; i < 100; ++i) form.Present();
    }));
    DestroyWindow(window);
    EXPECT_EQ(LiveSurfaceCount(), baseline);
    // With the window gone, a call from another thread does nothing.
    ASSERT_TRUE(RunOnWorkerWithoutPumping("Present on a window that is gone", [&] { form.Present(); }));
    // This thread pumps nothing during that call, so it has to return without waiting on the
    // window.
    EXPECT_EQ(LiveSurfaceCount(), baseline);
}

// Each entry records the window and the two numbers passed to a handler.
std::vector<std::vector<std::int32_t>> sizeCalls, positionCalls;
// Answers 1; the test checks only the arguments.
std::int32_t __stdcall SizeChanging(std::int32_t w, std::int32_t cx, std::int32_t cy) {
    sizeCalls.push_back({w, cx, cy});
    return 1;
}
std::int32_t __stdcall PositionChanging(std::int32_t w, std::int32_t x, std::int32_t y) {
    positionCalls.push_back({w, x, y});
    return 1;
}

// A WINDOWPOS with SWP_NOSIZE calls neither handler. An unchanged size calls the position handler
// with x, y. A new size calls the size handler with cx, cy and stores them as LastWidth and
// LastHeight.
TEST(SkinFormWindowProc, PositionChangingCallsTheSizeOrThePositionSubroutine) {
    SkinForm form;
    HWND window = form.Create({.width = 200, .height = 100});
    ASSERT_NE(window, nullptr);
    form.SetSizeChangingHandler(reinterpret_cast<CodeAddress>(&SizeChanging));
    form.SetPositionChangingHandler(reinterpret_cast<CodeAddress>(&PositionChanging));
    sizeCalls.clear();
    positionCalls.clear();
    const std::int32_t w = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));

    // The fields in order are window, insert-after, x, y, cx, cy and flags.
    WINDOWPOS noSize{window, nullptr, 5, 6, 0, 0, SWP_NOSIZE};
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&noSize));
    EXPECT_TRUE(sizeCalls.empty());
    EXPECT_TRUE(positionCalls.empty());

    WINDOWPOS sameSize{window, nullptr, 5, 6, 200, 100, 0};
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&sameSize));
    ASSERT_EQ(positionCalls.size(), 1u);
    EXPECT_EQ(positionCalls[0], (std::vector<std::int32_t>{w, 5, 6}));
    EXPECT_TRUE(sizeCalls.empty());

    WINDOWPOS bigger{window, nullptr, 5, 6, 240, 110, 0};
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&bigger));
    ASSERT_EQ(sizeCalls.size(), 1u);
    EXPECT_EQ(sizeCalls[0], (std::vector<std::int32_t>{w, 240, 110}));
    EXPECT_EQ(form.LastWidth(), 240);
    EXPECT_EQ(form.LastHeight(), 110);

    // A hidden window whose size changes gets the position subroutine.
    ShowWindow(window, SW_HIDE);
    positionCalls.clear();
    WINDOWPOS hidden{window, nullptr, 1, 2, 300, 120, 0};
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&hidden));
    EXPECT_EQ(positionCalls.size(), 1u);
    // The size handler count stays at the 1 from the earlier call.
    EXPECT_EQ(sizeCalls.size(), 1u);
    DestroyWindow(window);
}

// The point 250, 130 lies outside the old 200 x 100 but inside the new 260 x 140. Green there
// shows the background was rebuilt for the new size.
TEST(SkinFormWindowProc, AResizedFormRebuildsItsBackgroundForTheNewSize) {
    SkinForm form;
    HWND window = form.Create({.x = 50, .y = 50, .width = 200, .height = 100, .backgroundColour = 0x00FF00});
    ASSERT_NE(window, nullptr);
    PumpFor(200);
    MoveWindow(window, 50, 50, 260, 140, TRUE);
    PumpFor(200);
    EXPECT_TRUE(surface_pixels::NearRgb(static_cast<std::uint32_t>(form.GetPixelAt(250, 130)), 0x00FF00));
    DestroyWindow(window);
}

// WM_WINDOWPOSCHANGED copies the WINDOWPOS place and size into the element bounds and into the
// form's recorded place.
TEST(SkinFormWindowProc, PositionChangedKeepsTheElementBounds) {
    SkinForm form;
    HWND window = form.Create();
    ASSERT_NE(window, nullptr);
    WINDOWPOS pos{window, nullptr, 7, 9, 100, 50, 0};
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(form.Left(), 7);
    EXPECT_EQ(form.Top(), 9);
    EXPECT_EQ(form.Width(), 100);
    EXPECT_EQ(form.Height(), 50);
    EXPECT_EQ(form.GetFormX(), 7);
    EXPECT_EQ(form.GetFormY(), 9);
    DestroyWindow(window);
}

// SC_MAXIMIZE sets the maximized flag, and WM_GETMINMAXINFO then fills the position, size and
// largest track width from the work area. Minimizing clears the maximized flag, and restoring
// brings it back.
TEST(SkinFormWindowProc, MaximizeMinimizeAndRestoreFlagsAndTheMaximizedSizeLimits) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(form.IsMaximized(), 1);

    MINMAXINFO info{};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(info.ptMaxPosition.x, work.left);
    EXPECT_EQ(info.ptMaxPosition.y, work.top);
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top);
    EXPECT_EQ(info.ptMaxTrackSize.x, work.right - work.left);

    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(form.IsMinimized(), 1);
    EXPECT_EQ(form.IsMaximized(), 0);
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(form.IsMinimized(), 0);
    EXPECT_EQ(form.IsMaximized(), 1);
    DestroyWindow(window);
}

// A windowless control that records what reaches it and answers a chosen value.
class RecordingControl : public SkinElement {
public:
    // Records only the message and wParam, then returns answer, which a test sets to choose the
    // result the form sees.
    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM) override {
        received.push_back({message, wParam});
        return answer;
    }
    std::vector<std::pair<UINT, WPARAM>> received;
    LRESULT answer = 1;
};

// Gives the form one control slot (id 1) whose message entry reaches `control`.
void RegisterRecordingControl(HWND window, RecordingControl& control) {
    FormRecord& record = *formRegistry.Find(window);
    auto slot = std::make_unique<ControlRecord>();
    slot->id = 1;
    record.controls.Append(std::move(slot));
    // One entry point is appended per kind, so every kind's list stays in step with the control
    // list. Only the message kind gets a thunk; the others get 0.
    for (int kind = 0; kind < kControlEntryKinds; ++kind) {
        record.entryPoints[kind].Append(kind == static_cast<int>(ControlEntry::Message) ? control.MakeMessageThunk() : 0);
    }
}

// Starts at 1 and is set back to 1 at the end of the test that changes it.
std::int32_t keyDownAnswer = 1;
std::vector<std::int32_t> keyDownArguments;
std::int32_t __stdcall KeyDown(std::int32_t w, std::int32_t key, std::int32_t modifiers) {
    keyDownArguments = {w, key, modifiers};
    return keyDownAnswer;
}

// With no focused control, the key goes the default way. With control 1 focused, WM_KEYDOWN
// reaches the control unless the KeyDown handler answers 0.
TEST(SkinFormWindowProc, KeysReachTheFocusedControlUnlessTheKeySubroutineConsumesThem) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    RecordingControl control;
    RegisterRecordingControl(window, control);
    form.SetKeyDownHandler(reinterpret_cast<CodeAddress>(&KeyDown));

    // No focused control: the key goes the default way.
    keyDownAnswer = 1;
    SendMessageA(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(control.received.empty());
    // Index 1 is the key: the handler ran even though no control got it.
    EXPECT_EQ(keyDownArguments[1], 'A');

    // wParam 1 focuses the control registered with id 1.
    SendMessageA(window, ToMessage(FormMessage::WriteFocusedId), 1, 0);
    control.answer = 0;
    EXPECT_EQ(SendMessageA(window, WM_KEYDOWN, 'B', 0), 0);
    ASSERT_EQ(control.received.size(), 1u);
    EXPECT_EQ(control.received[0], (std::pair<UINT, WPARAM>{WM_KEYDOWN, 'B'}));

    // A KeyDown subroutine answering 0 keeps the key from the control.
    keyDownAnswer = 0;
    EXPECT_EQ(SendMessageA(window, WM_KEYDOWN, 'C', 0), 0);
    EXPECT_EQ(control.received.size(), 1u);

    // WM_IME_CHAR with a focused control answers 1.
    EXPECT_EQ(SendMessageA(window, WM_IME_CHAR, 0x41, 0), 1);
    EXPECT_EQ(control.received.back().first, static_cast<UINT>(WM_IME_CHAR));
    // Characters go to the focused control too.
    SendMessageA(window, WM_CHAR, 'x', 0);
    EXPECT_EQ(control.received.back(), (std::pair<UINT, WPARAM>{WM_CHAR, 'x'}));

    // Teardown frees the control's entry point with the record.
    const MethodThunk entry = formRegistry.Find(window)->Entries(ControlEntry::Message)(1);
    DestroyWindow(window);
    EXPECT_TRUE(IsThunkReleased(entry));
    keyDownAnswer = 1;
}

// A leave after a hover clears the tracking flag, the hovered id and the mouse holder. It also
// passes WM_MOUSELEAVE to the control that held the mouse.
TEST(SkinFormWindowProc, MouseLeaveClearsTrackingHoverAndTheControlHoldingTheMouse) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    RecordingControl control;
    RegisterRecordingControl(window, control);
    SendMessageA(window, WM_MOUSEHOVER, 0, 0);
    EXPECT_EQ(form.MouseTracking(), 1);
    // Marks control 1 as the mouse holder.
    formRegistry.Find(window)->mouseHolder = 1;
    form.SetHoveredId(1);
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(form.MouseTracking(), 0);
    EXPECT_EQ(form.HoveredId(), 0);
    EXPECT_EQ(formRegistry.Find(window)->mouseHolder, 0);
    ASSERT_FALSE(control.received.empty());
    EXPECT_EQ(control.received.back().first, static_cast<UINT>(WM_MOUSELEAVE));
    DestroyWindow(window);
}

TEST(SkinFormWindowProc, AfterTheHoverNoticeOnlyALeaveWatchAtTheSystemHoverTimeIsLeft) {
    // A 1 ms watch left running keeps an idle form polling the pointer under Wine.
    SkinForm form;
    HWND window = form.Create({.x = 100, .y = 100, .width = 200, .height = 120, .layered = 0});
    ASSERT_NE(window, nullptr);
    // The pointer starts outside the form and, after 50 ms, moves to 200, 160. That point is
    // inside the form's 100..300 by 100..220, so a hover notice follows.
    SetCursorPos(0, 0);
    PumpMessagesUntil([] { return false; }, 50);
    SetCursorPos(200, 160);
    ASSERT_TRUE(PumpMessagesUntil([&] { return form.MouseTracking() == 1; }, 5000)) << "no hover notice";

    // TME_QUERY fills the struct with the tracking now active for this thread.
    TRACKMOUSEEVENT watch{sizeof watch, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&watch));
    EXPECT_EQ(watch.hwndTrack, window);
    // Hover tracking must be off and leave tracking on.
    EXPECT_EQ(watch.dwFlags & (TME_HOVER | TME_LEAVE), static_cast<DWORD>(TME_LEAVE));
    UINT systemHoverTime = 0;
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &systemHoverTime, 0);
    EXPECT_EQ(watch.dwHoverTime, systemHoverTime);

    SetCursorPos(0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return form.MouseTracking() == 0; }, 5000)) << "no leave notice";
    DestroyWindow(window);
}

TEST(SkinFormWindowProc, LeftButtonUpPutsTheStoredProcedureBackIntoTheProperty) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    // 0x1234 overwrites the property, so the check below shows WM_LBUTTONUP wrote the stored
    // procedure back.
    WriteWindowProperty(window, kFormProcProperty, 0x1234);
    SendMessageA(window, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(static_cast<CodeAddress>(ReadWindowProperty(window, kFormProcProperty)), form.StoredWindowProc());
    DestroyWindow(window);
}

// ---- Teardown ----

TEST(SkinFormTeardown, LeavesNoSurfaceTimerOrEntryPointAndResetsTheForm) {
    const int baseline = LiveSurfaceCount();
    SkinForm form;
    HWND window = form.Create({.title = "teardown",
                               .frameImage = Bytes(embedded::windowBackground.begin(), embedded::windowBackground.end()),
                               .backgroundColour = 0x00FF00,
                               .border = 1,
                               .roundCorners = 1});
    ASSERT_NE(window, nullptr);
    const int index = form.GetId();
    PumpFor(200);   // the first show composes the form
    EXPECT_EQ(ReadWindowProperty(window, kFirstShowDoneProperty), 1);
    EXPECT_NE(ReadWindowProperty(window, kComposedSurfaceProperty), 0);
    EXPECT_GT(LiveSurfaceCount(), baseline);

    const MethodThunk entry = formRegistry.Record(index).windowProc;
    // Key 1 with a factory fills the cache if it is empty, so teardown has a cached thunk to
    // release.
    const MethodThunk cached = form.CallbackCache().Get(1, [&] { return form.MakeHookThunk(); });
    ASSERT_NE(cached, 0u);

    DestroyWindow(window);

    EXPECT_EQ(LiveSurfaceCount(), baseline);
    EXPECT_EQ(form.FadeTimer(), 0u);
    EXPECT_TRUE(IsThunkReleased(entry));
    EXPECT_TRUE(IsThunkReleased(cached));
    EXPECT_TRUE(form.CallbackCache().Items().empty());
    FormRecord& record = formRegistry.Record(index);
    EXPECT_EQ(record.free, 1);
    EXPECT_EQ(record.window, nullptr);
    EXPECT_EQ(record.windowProc, 0u);
    EXPECT_EQ(record.modal, 0);

    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(form.GetId(), 0);
    EXPECT_EQ(form.FrameInset(), 0);
    EXPECT_EQ(form.BackgroundColour(), 0);
    EXPECT_EQ(form.BackgroundAlpha(), 0);
    EXPECT_EQ(form.IsLayered(), 0);
    EXPECT_EQ(form.PictureSurface(), nullptr);
    EXPECT_EQ(form.TitleFace(), Text("宋体"));
    EXPECT_EQ(form.TitleColour(), 0xFFFFFF);
    EXPECT_EQ(form.TitleSize(), 14);
    EXPECT_EQ(form.TitleStyle(), 0);
    EXPECT_EQ(form.TitleShadow(), 1);
    EXPECT_EQ(form.TitleShadowColour(), 0);
    // Kept for the next Create: the class name to unregister and the entry point field.
    EXPECT_EQ(form.ClassName(), "hbfcWindow_" + std::to_string(index));
    EXPECT_EQ(form.StoredWindowProc(), entry);

    // The freed record is the next form's.
    SkinForm next;
    HWND again = next.Create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(next.GetId(), index);
    DestroyWindow(again);
    // The second form's teardown also returns the count to the baseline.
    EXPECT_EQ(LiveSurfaceCount(), baseline);
}

// Starts at 99, so a 0 afterwards shows the notice set it.
HWND noticedWindow = nullptr;
WPARAM noticedWParam = 99;

// Replaces the owner's procedure. It takes the destroyed form's window from lParam, and the
// wParam, of the HostFormDestroyed notice.
LRESULT CALLBACK NoticeHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ToMessage(FormMessage::HostFormDestroyed)) {
        noticedWindow = reinterpret_cast<HWND>(lParam);
        noticedWParam = wParam;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SkinFormTeardown, ADestroyedFormTellsANoticeHostOwner) {
    PlainWindow owner(0, 0, 50, 50);
    // This property marks the owner as one to be told when its form is destroyed.
    WriteWindowProperty(owner.window, kNoticeHostProperty, 1);
    SetWindowLongA(owner.window, GWL_WNDPROC, reinterpret_cast<LONG>(&NoticeHostProc));
    SkinForm form;
    HWND window = form.Create({.owner = owner.window});
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(noticedWindow, window);
    EXPECT_EQ(noticedWParam, 0u);
}

}  // namespace

namespace {

// ---- Close handling ----

int closeQueries = 0;
// Counts each query and answers closeQueryAnswer.
std::int32_t __stdcall CountingCloseQuery(std::int32_t) {
    ++closeQueries;
    return closeQueryAnswer;
}

// A visible layered form at 50, 50 of 300 x 200 with the close style, first shown.
struct ClosingForm {
    SkinForm form;
    HWND window = nullptr;
    explicit ClosingForm(int closeStyle) {
        window = form.Create({.x = 50, .y = 50, .width = 300, .height = 200, .backgroundColour = 0x0000FF,
                              .closeAnimation = closeStyle});
        EXPECT_NE(window, nullptr);
        // Waits up to 5000 ms for the first-show property, so each test starts from a fully shown
        // form.
        EXPECT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window, kFirstShowDoneProperty) == 1; }, 5000));
    }
    ~ClosingForm() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    // Resets the count and the answer before installing the handler, so each case counts only its
    // own queries.
    void SetCloseQuery(std::int32_t answer) {
        closeQueries = 0;
        closeQueryAnswer = answer;
        form.SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&CountingCloseQuery));
    }
};

TEST(SkinFormClose, WmClosePlaysTheFormsCloseStyleAndTheWindowIsGoneAfterIt) {
    constexpr RECT kRect{50, 50, 350, 250};
    // Every style's frames are the animations' own tests; here the form's road: none, a stretched
    // close, the installer's collapse, the flip and an unknown style. (Each form costs seconds.)
    for (int style : {0, 1, 4, 10, 12}) {
        SCOPED_TRACE(style);
        // Baselines taken before the form; both counts must come back after it closes.
        const int surfaces = LiveSurfaceCount();
        const int gdiObjects = LiveGdiObjectCount();
        FrameRecorder recorder;
        // Kept outside the block, so the recorder can be asked for the window's frames after the
        // form is gone.
        HWND window = nullptr;
        {
            ClosingForm f(style);
            window = f.window;
            // Drops the frames of the first show, so only the close's frames are checked.
            recorder.Clear();
            // The whole animation plays inside this send, and the window is destroyed before it
            // returns.
            EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
            EXPECT_FALSE(IsWindow(window));
            EXPECT_EQ(f.form.Window(), nullptr);
        }
        const auto frames = recorder.FramesOf(window);
        if (style == 0 || style == 12) {
            // Closed at once.
            EXPECT_TRUE(frames.empty());
            EXPECT_TRUE(recorder.Sleeps().empty());
        } else if (style == ToInt(CloseAnimation::Flip3D)) {
            EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(20));
            ASSERT_EQ(frames.size(), 20u);
            EXPECT_EQ(frames.back().position.x, 50);
            EXPECT_EQ(frames.back().size.cx, 300);
            EXPECT_EQ(recorder.Sleeps().front(), 20u);
        } else {
            EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(10));
            ASSERT_EQ(frames.size(), 10u);
            const FrameSchedule expected = CloseFrames(static_cast<CloseAnimation>(style), kRect);
            // Only the first and last frames are compared with CloseFrames for the form's 50, 50,
            // 350, 250 rectangle.
            for (std::size_t i : {std::size_t{0}, std::size_t{9}}) {
                SCOPED_TRACE(i + 1);
                EXPECT_EQ(frames[i].position.x, expected[i].x);
                EXPECT_EQ(frames[i].position.y, expected[i].y);
                EXPECT_EQ(frames[i].size.cx, expected[i].width);
                EXPECT_EQ(frames[i].size.cy, expected[i].height);
                EXPECT_EQ(frames[i].alpha, expected[i].alpha);
                EXPECT_EQ(recorder.Sleeps()[i], expected[i].delay);
            }
        }
        EXPECT_EQ(LiveSurfaceCount(), surfaces);
        EXPECT_EQ(LiveGdiObjectCount(), gdiObjects);
    }
}

// Answers of 0, 2 and -1 each run the query once and leave the frames, extended style, rectangle
// and shadow window as they were. An answer of 1 then hides the shadow before the first frame and
// plays 10 frames.
TEST(SkinFormClose, ARefusedClosePlaysNothingAndLeavesTheWindowAndItsShadowAsTheyWere) {
    ClosingForm f(ToInt(CloseAnimation::CollapseToMiddleRow));
    PlainWindow shadow(0, 0, 20, 20);
    // The form finds its shadow window through this property.
    WriteWindowProperty(f.window, kShadowWindowProperty, reinterpret_cast<std::intptr_t>(shadow.window));
    const DWORD style = static_cast<DWORD>(GetWindowLongA(f.window, GWL_EXSTYLE));
    const RECT rect = WindowRect(f.window);
    FrameRecorder recorder;
    for (std::int32_t answer : {0, 2, -1}) {
        SCOPED_TRACE(answer);
        f.SetCloseQuery(answer);
        EXPECT_EQ(SendMessageA(f.window, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(closeQueries, 1);
        EXPECT_TRUE(IsWindow(f.window));
        EXPECT_TRUE(IsWindowVisible(shadow.window));
    }
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(f.window, GWL_EXSTYLE)), style);
    const RECT after = WindowRect(f.window);
    EXPECT_TRUE(EqualRect(&rect, &after));

    // Allowed: the shadow is hidden before the first frame, then the close plays.
    f.SetCloseQuery(1);
    bool shadowHiddenAtFirstFrame = false;
    recorder.afterFrame = [&](const RecordedFrame&) {
        // Checked only at the first frame, when the shadow must already be hidden.
        if (recorder.Frames().size() == 1) shadowHiddenAtFirstFrame = !IsWindowVisible(shadow.window);
    };
    HWND window = f.window;
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(closeQueries, 1);
    EXPECT_TRUE(shadowHiddenAtFirstFrame);
    EXPECT_EQ(recorder.FramesOf(window).size(), 10u);
    EXPECT_FALSE(IsWindow(window));
}

// A WM_CLOSE sent during the second sleep answers 0 and runs no second query. It neither restarts
// nor cuts the 10 frames.
TEST(SkinFormClose, ASecondWmCloseWhileTheCloseAnimationPlaysDoesNothingMore) {
    ClosingForm f(ToInt(CloseAnimation::CollapseToMiddleRow));
    f.SetCloseQuery(1);
    HWND window = f.window;
    LRESULT nested = -1;
    FrameRecorder recorder;
    recorder.afterSleep = [&](int sleeps) {
        if (sleeps == 2) nested = SendMessageA(window, WM_CLOSE, 0, 0);
    };
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(closeQueries, 1);
    EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(10));
    EXPECT_FALSE(IsWindow(window));
}

// Destroying the window after the third sleep ends the animation there, leaving 3 frames with
// sleeps. Every surface is still freed.
TEST(SkinFormClose, AWindowDestroyedWhileItsCloseAnimationPlaysEndsItAtOnce) {
    const int surfaces = LiveSurfaceCount();
    FrameRecorder recorder;
    HWND window = nullptr;
    {
        ClosingForm f(ToInt(CloseAnimation::ShrinkToCentre));
        window = f.window;
        recorder.Clear();
        recorder.afterSleep = [&](int sleeps) {
            if (sleeps == 3) DestroyWindow(window);
        };
        EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(f.form.Window(), nullptr);
    }
    EXPECT_EQ(recorder.Pattern(window), FramesWithSleeps(3));
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
}

// DestroyWindow alone runs no close query and no animation. A WM_CLOSE on a hidden form destroys
// it without frames.
TEST(SkinFormClose, AWindowDestroyedWithoutWmCloseOrClosedWhileHiddenPlaysNothing) {
    FrameRecorder recorder;
    {
        ClosingForm f(ToInt(CloseAnimation::CollapseToMiddleRow));
        f.SetCloseQuery(1);
        recorder.Clear();
        DestroyWindow(f.window);
        EXPECT_EQ(closeQueries, 0);
    }
    {
        ClosingForm f(ToInt(CloseAnimation::CollapseToMiddleRow));
        ShowWindow(f.window, SW_HIDE);
        recorder.Clear();
        SendMessageA(f.window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(f.window));
    }
    EXPECT_TRUE(recorder.Events().empty());
}

}  // namespace
