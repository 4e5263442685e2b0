/*
 * Tests attaching a skin form to a window whose class and procedure the form did not create, and a
 * helper that reads window text. Each test makes a window of a probe class, attaches a SkinForm,
 * then checks the window properties, styles, form registry records and form accessors that the
 * attach leaves behind. Two recording procedures push every message into shared global lists;
 * tests clear those lists before relying on them, so one test's windows cannot satisfy another
 * test's checks. Docking tests use a second form's registry record as the owner, and a notice-host
 * class records the creation notice it is sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "skin/form/background_image.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/window_class.h"
#include "skin/render/window_property.h"
#include "tests/support/test_support.h"

namespace {

// Messages that reached each window's own procedure, in order.
struct Delivery {
    HWND window;
    UINT message;
};
// Shared by every test; tests that check deliveries clear the list first.
std::vector<Delivery> ownDeliveries;
std::vector<Delivery> replacementDeliveries;
// What the window's own procedure saw when its window went away.
LONG procedureAtNcDestroy = 0;
// Captured while WM_NCDESTROY is being handled, so a test can read afterwards what the window
// looked like during its last message.
std::intptr_t indexAtNcDestroy = 0;

// Class procedure of the probe class. It records every message, and at WM_NCDESTROY it snapshots
// the current window procedure and the form index property, which the teardown test compares once
// DestroyWindow has returned.
LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ownDeliveries.push_back({window, message});
    if (message == WM_NCDESTROY) {
        procedureAtNcDestroy = GetWindowLongA(window, GWL_WNDPROC);
        indexAtNcDestroy = ReadWindowProperty(window, kFormIndexProperty);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Only records, so a test can tell whether the form forwarded a message here or to OwnProc.
LRESULT CALLBACK ReplacementProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    replacementDeliveries.push_back({window, message});
    return DefWindowProcA(window, message, wParam, lParam);
}

// Linear search: true if any delivery matches both the window and the message.
bool Received(const std::vector<Delivery>& list, HWND window, UINT message) {
    for (const Delivery& d : list)
        if (d.window == window && d.message == message) return true;
    return false;
}

// The function-local static registers the class once per process; the EXPECT runs on every call,
// so a failed registration shows up in each test that uses the class.
const char* ForeignClass() {
    static const bool registered = [] {
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = OwnProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        cls.lpszClassName = "VeroAttachProbe";
        return RegisterClassExA(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    return "VeroAttachProbe";
}

// A window made by someone else, the way the runtime makes its start-up window.
HWND MakeForeignWindow(int x, int y, int width, int height, const char* title = "",
                       DWORD style = WS_POPUP | WS_CLIPCHILDREN, HWND parent = nullptr) {
    // Not visible by default, and WS_CLIPCHILDREN is set so the first test can see the attach
    // remove it.
    HWND window = CreateWindowExA(0, ForeignClass(), title, style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

// A fresh copy on each call, so equal contents can be compared against what the form keeps.
Bytes BackgroundPng() {
    return Bytes(embedded::windowBackground.begin(), embedded::windowBackground.end());
}

// The arguments the installer attaches its start-up window with.
FormAttachOptions InstallerOptions() {
    // Fields left out keep their defaults; the first test checks several of those defaults.
    FormAttachOptions options;
    options.backgroundImage = BackgroundPng();
    options.backgroundColour = 0xECECEC;
    options.dock = 1;
    options.border = 1;
    options.borderColour = 0;
    options.roundCorners = 1;
    options.showAnimation = 10;
    options.closeAnimation = 4;
    options.titleButtons = 1 | 4;
    return options;
}

// Predicts the record the next attach will take: the first free record if there is one, otherwise
// one past the end, since records count from 1. For example, with four records and none free it
// returns 5. It must be called before the attach that takes the record.
int NextFormIndex() {
    const int free = FindFreeFormRecord();
    return free != 0 ? free : static_cast<int>(formRegistry.Size()) + 1;
}

// Cast to DWORD so bit tests and comparisons against style constants are unsigned.
DWORD Style(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}
DWORD ExStyle(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
}

// Registers the shadow class only if it is not registered yet, so the test does not depend on
// which test, or which form code, ran first.
void EnsureShadowClass() {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExA(GetModuleHandleA(nullptr), kShadowWindowClass, &existing))
        RegisterWindowClass(kShadowWindowClass, ShadowWindowProcEntry);
}

TEST(SkinFormAttach, TheInstallersAttachMakesALayeredBorderedFormWithoutShadowOrDock) {
    HWND window = MakeForeignWindow(50, 50, 744, 454, "");
    // Taken before the attach, because the attach claims this record.
    const int index = NextFormIndex();
    SkinForm form;
    EXPECT_EQ(form.AttachWindow(window, InstallerOptions()), window);

    EXPECT_EQ(form.Window(), window);
    EXPECT_EQ(form.GetHostWindow(), window);
    EXPECT_EQ(form.GetId(), index);
    EXPECT_TRUE(form.ClassName().empty());
    EXPECT_EQ(ReadWindowProperty(window, kFormIndexProperty), index);
    EXPECT_EQ(ReadWindowProperty(window, kIsFormProperty), 1);
    // The cursor is stored from the class; it is nonzero because the probe class sets the arrow
    // cursor.
    EXPECT_EQ(ReadWindowProperty(window, kClassCursorProperty),
              static_cast<std::intptr_t>(GetClassLongA(window, GCL_HCURSOR)));
    EXPECT_NE(ReadWindowProperty(window, kClassCursorProperty), 0);
    EXPECT_EQ(formRegistry.Record(index).window, window);
    EXPECT_EQ(formRegistry.Record(index).form, &form);
    EXPECT_EQ(formRegistry.Record(index).free, 0);

    // Layered, with the border's frame and rounded corners.
    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 1);
    EXPECT_TRUE(ExStyle(window) & WS_EX_LAYERED);
    EXPECT_FALSE(ExStyle(window) & WS_EX_TRANSPARENT);
    EXPECT_EQ(form.IsLayered(), 1);
    // With a layered border the form's own inset is 3, while the stored inset property is one
    // less; the inset table test covers the other combinations.
    EXPECT_EQ(form.FrameInset(), 3);
    EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), 2);
    EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), 8);

    // No owner: no docking; no skin image: no shadow.
    EXPECT_EQ(form.Owner(), nullptr);
    EXPECT_EQ(form.DockFlag(), 0);
    EXPECT_EQ(ReadWindowProperty(window, kShadowWindowProperty), 0);
    EXPECT_EQ(form.GetSkinMode(), 0);

    // The settings as given, and the defaults of what was left out.
    EXPECT_EQ(form.BackgroundColour(), 0xECECEC);
    EXPECT_EQ(form.BackgroundAlpha(), 255);
    EXPECT_EQ(form.FrameImage(), BackgroundPng());
    EXPECT_EQ(form.BackgroundLayout(), 0);
    EXPECT_NE(form.PictureSurface(), nullptr);
    EXPECT_EQ(form.IsMovable(), 1);
    EXPECT_EQ(form.IsResizable(), 0);
    EXPECT_EQ(form.ShowsTitle(), 1);
    EXPECT_EQ(form.TitleStrip(), 0);
    EXPECT_EQ(form.ShowAnimationStyle(), 10);
    EXPECT_EQ(form.CloseAnimationStyle(), 4);
    EXPECT_EQ(form.FirstShowPending(), 1);
    EXPECT_EQ(form.SettingUp(), 0);
    EXPECT_EQ(form.TitleSize(), 13);
    EXPECT_EQ(form.TitleColour(), 0xFFFFFF);
    EXPECT_EQ(form.TitleShadowColour(), 0x808080);

    // Size and place: the form's size is the window's, its bounds one pixel larger.
    EXPECT_EQ(form.LastWidth(), 744);
    EXPECT_EQ(form.LastHeight(), 454);
    EXPECT_EQ(form.Left(), 50);
    EXPECT_EQ(form.Top(), 50);
    EXPECT_EQ(form.Width(), 745);
    EXPECT_EQ(form.Height(), 455);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right - rect.left, 744);

    // The attach adds a system menu and drops the WS_CLIPCHILDREN that MakeForeignWindow set.
    EXPECT_TRUE(Style(window) & WS_SYSMENU);
    EXPECT_FALSE(Style(window) & WS_CLIPCHILDREN);

    // Subclassed: the form's entry point first, the window's own procedure kept.
    EXPECT_EQ(static_cast<MethodThunk>(static_cast<ULONG>(GetWindowLongA(window, GWL_WNDPROC))),
              formRegistry.Record(index).windowProc);
    EXPECT_EQ(ReadWindowProperty(window, kFormProcProperty), reinterpret_cast<std::intptr_t>(&OwnProc));
    EXPECT_EQ(form.StoredWindowProc(), reinterpret_cast<CodeAddress>(&OwnProc));

    // The background layer is there for the first show.
    EXPECT_NE(ReadWindowProperty(window, kBackgroundLayerProperty), 0);
    DestroyWindow(window);
}

TEST(SkinFormAttach, APlainSkinnedWindowGetsADropShadowAndTheSkinsFrame) {
    // The attach creates a shadow window of this class, so the class has to exist first.
    EnsureShadowClass();
    NineSliceImage skin;
    // The corner size 6 and band width 4 checked below come from the last two load arguments.
    ASSERT_TRUE(skin.Load(embedded::windowBackground, std::nullopt, std::nullopt, std::nullopt, 6, 4));
    HWND window = MakeForeignWindow(100, 100, 200, 150, "皮肤");
    SkinForm form;
    // Designated initializers must appear in the options' declaration order, which is why the
    // fields are given in this sequence throughout the file.
    ASSERT_EQ(form.AttachWindow(window, {.layered = 0, .skin = &skin, .roundCorners = 1}), window);

    HWND shadow = ReadWindowHandleProperty<HWND>(window, kShadowWindowProperty);
    ASSERT_NE(shadow, nullptr);
    char className[32] = {};
    GetClassNameA(shadow, className, sizeof className);
    EXPECT_STREQ(className, "FCckyy");
    // The shadow is owned by the host, and Windows destroys owned windows along with their owner,
    // which the check at the end relies on.
    EXPECT_EQ(GetWindow(shadow, GW_OWNER), window);
    EXPECT_EQ(ReadWindowProperty(shadow, kShadowBandWidthProperty), 4);

    EXPECT_EQ(form.FrameInset(), 4);
    EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), 4);
    EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), 6);
    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 0);
    EXPECT_FALSE(ExStyle(window) & WS_EX_LAYERED);
    // A plain top-level window waits for its first size before painting, so SettingUp is 1 here.
    EXPECT_EQ(form.SettingUp(), 1);
    EXPECT_EQ(form.GetSkinMode(), 1);
    NineSliceImage copy;
    form.GetSkinImage(copy);
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.CornerSize(), 6);
    // The caption comes from the title the window was created with.
    EXPECT_EQ(form.GetCaption(), "皮肤");

    // The shadow goes with its host.
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(shadow));
}

struct ColourCase {
    const char* name;
    int layered;
    int layout;
    bool sampled;   // the plain picture's own colour replaces the given one
};

TEST(SkinFormAttach, APlainFormTakesThePlainPicturesColourALayeredOneKeepsTheGivenColour) {
    Bytes png = BackgroundPng();
    // The colour sampled from the picture must differ from the given colour, or the two branches
    // below could not tell which one the form used.
    const std::int32_t sampled = static_cast<std::int32_t>(SampleImageColour(png));
    ASSERT_NE(sampled, 0x123456);
    // A plain form with layout 0 or 1 takes the sampled colour; layout 2, or any layered form,
    // keeps the given colour and alpha 90.
    const ColourCase cases[] = {
        {"plain, layout 0", 0, 0, true},
        {"plain, layout 1", 0, 1, true},
        {"plain, layout 2", 0, 2, false},
        {"layered, layout 0", 1, 0, false},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = MakeForeignWindow(0, 0, 160, 120);
        SkinForm form;
        ASSERT_EQ(form.AttachWindow(window, {.backgroundImage = BackgroundPng(),
                                             .backgroundLayout = c.layout,
                                             .backgroundColour = 0x123456,
                                             .backgroundAlpha = 90,
                                             .layered = c.layered}),
                  window);
        EXPECT_EQ(form.BackgroundLayout(), c.layout);
        // In the sampled case the alpha is forced to 255 and the frame image becomes a non-empty
        // image made from the picture rather than the picture itself.
        if (c.sampled) {
            EXPECT_EQ(form.BackgroundColour(), sampled);
            EXPECT_EQ(form.BackgroundAlpha(), 255);
            EXPECT_FALSE(form.FrameImage().empty());
            EXPECT_NE(form.FrameImage(), BackgroundPng());
        } else {
            EXPECT_EQ(form.BackgroundColour(), 0x123456);
            EXPECT_EQ(form.BackgroundAlpha(), 90);
            EXPECT_EQ(form.FrameImage(), BackgroundPng());
        }
        // Every case builds a picture surface, whatever colour was chosen.
        EXPECT_NE(form.PictureSurface(), nullptr);
        DestroyWindow(window);
    }
}

TEST(SkinFormAttach, WithoutABackgroundImageTheLayoutIsZero) {
    HWND window = MakeForeignWindow(0, 0, 100, 80);
    SkinForm form;
    // Layout 3 is asked for, but with no image it falls back to 0, and the colour stays kNoColour.
    ASSERT_EQ(form.AttachWindow(window, {.backgroundLayout = 3}), window);
    EXPECT_EQ(form.BackgroundLayout(), 0);
    EXPECT_EQ(form.BackgroundColour(), kNoColour);
    EXPECT_EQ(form.PictureSurface(), nullptr);
    // No border and no skin: no frame.
    EXPECT_EQ(form.FrameInset(), 0);
    EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), 0);
    EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), 0);
    DestroyWindow(window);
}

struct InsetCase {
    const char* name;
    int layered, border, onEdge, round;
    int inset;
    std::intptr_t insetProperty, cornerProperty;
};

// In each row the stored inset property is one less than the form's inset; a border on the edge
// lowers a layered inset from 3 to 2; and the corner property is set only with round corners, 5
// for plain and 8 for layered.
TEST(SkinFormAttach, FrameInsetTableWithoutASkin) {
    const InsetCase cases[] = {
        {"layered border", 1, 1, 0, 0, 3, 2, 0},
        {"layered border on edge", 1, 1, 1, 0, 2, 1, 0},
        {"plain border", 0, 1, 0, 0, 2, 1, 0},
        {"plain border round", 0, 1, 0, 1, 2, 1, 5},
        {"layered border on edge round", 1, 1, 1, 1, 2, 1, 8},
    };
    for (const InsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = MakeForeignWindow(0, 0, 100, 80);
        SkinForm form;
        ASSERT_EQ(form.AttachWindow(window, {.layered = c.layered, .border = c.border, .roundCorners = c.round,
                                             .borderOnEdge = c.onEdge}),
                  window);
        EXPECT_EQ(form.FrameInset(), c.inset);
        EXPECT_EQ(ReadWindowProperty(window, kFrameInsetProperty), c.insetProperty);
        EXPECT_EQ(ReadWindowProperty(window, kFrameCornerProperty), c.cornerProperty);
        DestroyWindow(window);
    }
}

TEST(SkinFormAttach, ClickThroughMakesALayeredFormTransparentToTheMouse) {
    HWND window = MakeForeignWindow(0, 0, 100, 80);
    SkinForm form;
    // Layered is left at its default, which the other tests show to be layered; click-through then
    // adds WS_EX_TRANSPARENT alongside it.
    ASSERT_EQ(form.AttachWindow(window, {.clickThrough = 1}), window);
    EXPECT_EQ(ExStyle(window) & (WS_EX_LAYERED | WS_EX_TRANSPARENT), static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TRANSPARENT));
    DestroyWindow(window);
}

TEST(SkinFormAttach, RefusalsChangeNothing) {
    HWND first = MakeForeignWindow(0, 0, 100, 80);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(first), first);
    // Kept so the refused attach by another object can be shown to leave the first window's
    // subclassing untouched.
    const LONG firstProc = GetWindowLongA(first, GWL_WNDPROC);

    // The same form object again, on another window.
    HWND second = MakeForeignWindow(0, 0, 100, 80);
    // An object that already has a window refuses a second one and returns nullptr, and neither
    // window changes.
    EXPECT_EQ(form.AttachWindow(second), nullptr);
    EXPECT_EQ(form.Window(), first);
    EXPECT_EQ(ReadWindowProperty(second, kFormIndexProperty), 0);
    EXPECT_EQ(GetWindowLongA(second, GWL_WNDPROC), reinterpret_cast<LONG>(&OwnProc));

    // Another form object on a window that is a form already.
    SkinForm other;
    EXPECT_EQ(other.AttachWindow(first), nullptr);
    EXPECT_EQ(other.Window(), nullptr);
    EXPECT_EQ(other.GetId(), 0);
    EXPECT_EQ(GetWindowLongA(first, GWL_WNDPROC), firstProc);

    // A window that hosts forms.
    WriteWindowProperty(second, kNoticeHostProperty, 3);
    const long records = formRegistry.Size();
    EXPECT_EQ(other.AttachWindow(second), nullptr);
    EXPECT_EQ(ReadWindowProperty(second, kFormIndexProperty), 0);
    EXPECT_EQ(ReadWindowProperty(second, kLayeredFormProperty), 0);
    EXPECT_EQ(ExStyle(second) & WS_EX_LAYERED, 0u);
    EXPECT_EQ(formRegistry.Size(), records);

    // No window at all.
    EXPECT_EQ(other.AttachWindow(nullptr), nullptr);
    EXPECT_EQ(other.Window(), nullptr);
    EXPECT_EQ(formRegistry.Size(), records);

    // The refused object can still attach a window that qualifies.
    WriteWindowProperty(second, kNoticeHostProperty, 0);
    EXPECT_EQ(other.AttachWindow(second), second);
    DestroyWindow(second);
    DestroyWindow(first);
}

TEST(SkinFormAttach, AnAttachAfterADestroyedFormReusesItsRecord) {
    HWND first = MakeForeignWindow(0, 0, 100, 80);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(first), first);
    const int index = form.GetId();
    // Destroying the window frees its record and resets the object's window and id to zero.
    DestroyWindow(first);
    EXPECT_EQ(formRegistry.Record(index).free, 1);
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(form.GetId(), 0);

    // Another object takes the freed record, and so does the first object later.
    HWND second = MakeForeignWindow(0, 0, 100, 80);
    SkinForm other;
    ASSERT_EQ(other.AttachWindow(second), second);
    // FindFreeFormRecord hands the freed index to the next attach, whichever object makes it.
    EXPECT_EQ(other.GetId(), index);
    EXPECT_EQ(ReadWindowProperty(second, kFormIndexProperty), index);
    DestroyWindow(second);

    HWND third = MakeForeignWindow(0, 0, 100, 80);
    ASSERT_EQ(form.AttachWindow(third), third);
    EXPECT_EQ(form.GetId(), index);
    DestroyWindow(third);
}

// Create gives the form a class of its own; a later attach to a foreign window unregisters that
// class and forgets its name.
TEST(SkinFormAttach, AFormThatCreatedItsOwnWindowBeforeGivesUpItsClass) {
    SkinForm form;
    HWND created = form.Create({.visible = 0});
    ASSERT_NE(created, nullptr);
    const Text className = form.ClassName();
    ASSERT_FALSE(className.empty());
    DestroyWindow(created);

    HWND window = MakeForeignWindow(0, 0, 100, 80);
    ASSERT_EQ(form.AttachWindow(window), window);
    EXPECT_TRUE(form.ClassName().empty());
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), className.c_str(), &cls));
    // With no class of its own the form hands what it leaves to the window's own procedure.
    ownDeliveries.clear();
    // A user message the form does not handle goes on to the window's own procedure.
    SendMessageA(window, WM_USER + 40, 0, 0);
    EXPECT_TRUE(Received(ownDeliveries, window, WM_USER + 40));
    DestroyWindow(window);
}

TEST(SkinFormAttach, AChildWindowKeepsItsPlaceInItsParentsWindowRectangle) {
    HWND parent = MakeForeignWindow(100, 100, 300, 200, "parent", WS_OVERLAPPEDWINDOW);
    HWND child = MakeForeignWindow(10, 10, 50, 40, "", WS_CHILD | WS_VISIBLE, parent);
    RECT parentRect{};
    GetWindowRect(parent, &parentRect);
    POINT clientOrigin{0, 0};
    ClientToScreen(parent, &clientOrigin);
    // The expected position is relative to the parent's window rectangle, not its client area: the
    // client origin's offset inside the parent's frame plus the child's 10. If the client origin
    // sat 8 right and 31 below the frame's corner, x would be 18 and y 41.
    const int x = clientOrigin.x - parentRect.left + 10;
    const int y = clientOrigin.y - parentRect.top + 10;

    SkinForm form;
    ASSERT_EQ(form.AttachWindow(child, {.layered = 0}), child);
    EXPECT_EQ(form.Left(), x);
    EXPECT_EQ(form.Top(), y);
    EXPECT_EQ(form.GetFormX(), x);
    EXPECT_EQ(form.GetFormY(), y);
    EXPECT_EQ(form.LastWidth(), 50);
    // A plain child paints at once: only a plain top-level window waits for its first size.
    EXPECT_EQ(form.SettingUp(), 0);
    // Destroying the parent destroys the child too, which detaches the form.
    DestroyWindow(parent);
    EXPECT_EQ(form.Window(), nullptr);
}

TEST(SkinFormAttach, ALayeredAttachClearsASetUpFlagLeftByAnEarlierPlainWindow) {
    SkinForm form;
    HWND plain = MakeForeignWindow(0, 0, 100, 80);
    ASSERT_EQ(form.AttachWindow(plain, {.layered = 0}), plain);
    // The plain top-level window leaves SettingUp at 1; the layered attach below must reset it to
    // 0.
    EXPECT_EQ(form.SettingUp(), 1);
    DestroyWindow(plain);

    HWND layered = MakeForeignWindow(0, 0, 100, 80);
    ASSERT_EQ(form.AttachWindow(layered), layered);
    EXPECT_EQ(form.SettingUp(), 0);
    DestroyWindow(layered);
}

// The form reads the procedure property on every unhandled message, not just once at attach.
TEST(SkinFormAttach, UnhandledMessagesReachTheProcedureInTheFormProcedurePropertyAtThatMoment) {
    HWND window = MakeForeignWindow(0, 0, 100, 80);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(window), window);
    ownDeliveries.clear();
    replacementDeliveries.clear();

    SendMessageA(window, WM_USER + 5, 0, 0);
    EXPECT_TRUE(Received(ownDeliveries, window, WM_USER + 5));

    // Replacing the property redirects later messages without subclassing the window again.
    WriteWindowProperty(window, kFormProcProperty, reinterpret_cast<std::intptr_t>(&ReplacementProc));
    SendMessageA(window, WM_USER + 6, 0, 0);
    EXPECT_TRUE(Received(replacementDeliveries, window, WM_USER + 6));
    EXPECT_FALSE(Received(ownDeliveries, window, WM_USER + 6));
    // The form's own private messages stay with the form.
    EXPECT_EQ(SendMessageA(window, ToMessage(FormMessage::GetFormBackAlpha), 0, 0), 255);
    EXPECT_FALSE(Received(replacementDeliveries, window, ToMessage(FormMessage::GetFormBackAlpha)));

    // OwnProc is put back so the teardown messages go to the probe procedure.
    WriteWindowProperty(window, kFormProcProperty, reinterpret_cast<std::intptr_t>(&OwnProc));
    DestroyWindow(window);
}

TEST(SkinFormAttach, TeardownPutsTheWindowsOwnProcedureBackBeforeItsLastMessage) {
    HWND window = MakeForeignWindow(0, 0, 100, 80);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(window), window);
    const int index = form.GetId();
    // Reset, because earlier tests' windows have already written these globals.
    procedureAtNcDestroy = 0;
    indexAtNcDestroy = 0;
    ownDeliveries.clear();
    DestroyWindow(window);
    EXPECT_TRUE(Received(ownDeliveries, window, WM_DESTROY));
    EXPECT_TRUE(Received(ownDeliveries, window, WM_NCDESTROY));
    // During WM_NCDESTROY the window procedure is already OwnProc again, and the index property
    // can still be read; once DestroyWindow returns, the record is free and its thunk is cleared.
    EXPECT_EQ(procedureAtNcDestroy, reinterpret_cast<LONG>(&OwnProc));
    EXPECT_EQ(indexAtNcDestroy, index);
    EXPECT_EQ(formRegistry.Record(index).free, 1);
    EXPECT_EQ(formRegistry.Record(index).windowProc, 0u);
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(form.GetId(), 0);
}

TEST(SkinFormAttach, ADockedFormTakesTheOwnersFirstFreeRecordAndFollowsTheOwner) {
    SkinForm ownerForm;
    HWND owner = ownerForm.Create({.x = 200, .y = 100, .width = 300, .height = 200, .visible = 0});
    ASSERT_NE(owner, nullptr);
    // A reference kept across attaches; docked records are numbered from 1.
    FormRecord& ownerRecord = formRegistry.Record(ownerForm.GetId());

    HWND first = MakeForeignWindow(30, 40, 50, 60);
    SkinForm firstForm;
    ASSERT_EQ(firstForm.AttachWindow(first, {.owner = owner, .dock = 1}), first);
    EXPECT_EQ(firstForm.DockFlag(), 1);
    ASSERT_EQ(ownerRecord.dockedWindows.Size(), 1);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->window, first);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->free, 0);
    // The unowned window's own position 30,40 is taken as its offset from the owner, so it moves
    // to 230,140 and grows one pixel in each direction, to 51 by 61.
    EXPECT_EQ(ownerRecord.dockedWindows(1)->xOffset, 30);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->yOffset, 40);
    // Placed at its offset from the owner, one pixel larger.
    RECT rect{};
    GetWindowRect(first, &rect);
    EXPECT_EQ(rect.left, 230);
    EXPECT_EQ(rect.top, 140);
    EXPECT_EQ(rect.right - rect.left, 51);
    EXPECT_EQ(rect.bottom - rect.top, 61);

    DestroyWindow(first);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->free, 1);
    // The freed docked record is the first free one, so the next docked form reuses it instead of
    // appending.
    EXPECT_EQ(SkinForm::FirstFreeDockedRecord(owner), 1);

    HWND second = MakeForeignWindow(5, 6, 20, 20);
    SkinForm secondForm;
    ASSERT_EQ(secondForm.AttachWindow(second, {.owner = owner, .dock = 1}), second);
    EXPECT_EQ(ownerRecord.dockedWindows.Size(), 1);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->window, second);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->free, 0);
    DestroyWindow(second);
    DestroyWindow(owner);
}

// An owned window already at the owner's corner plus 30,40 on screen gets offsets 30,40 from the
// screen difference and does not move.
TEST(SkinFormAttach, AnOwnedWindowDockedToItsOwnerKeepsItsPlace) {
    SkinForm ownerForm;
    HWND owner = ownerForm.Create({.x = 200, .y = 100, .width = 300, .height = 200, .visible = 0});
    ASSERT_NE(owner, nullptr);
    FormRecord& ownerRecord = formRegistry.Record(ownerForm.GetId());

    // Owned by the owner form, 30 and 40 pixels from its top-left corner on screen.
    HWND owned = MakeForeignWindow(230, 140, 50, 60, "", WS_POPUP | WS_CLIPCHILDREN, owner);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(owned, {.owner = owner, .dock = 1}), owned);
    ASSERT_EQ(ownerRecord.dockedWindows.Size(), 1);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->xOffset, 30);
    EXPECT_EQ(ownerRecord.dockedWindows(1)->yOffset, 40);
    RECT rect{};
    GetWindowRect(owned, &rect);
    EXPECT_EQ(rect.left, 230);
    EXPECT_EQ(rect.top, 140);
    DestroyWindow(owned);
    DestroyWindow(owner);
}

// wParam and lParam of every HostFormCreated notice, in order.
std::vector<std::pair<WPARAM, LPARAM>> hostNotices;
LRESULT CALLBACK NoticeHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ToMessage(FormMessage::HostFormCreated)) hostNotices.emplace_back(wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SkinFormAttach, ADockedFormTellsANoticeHostOwnerAndAPlainOwnerEndsTheDock) {
    ASSERT_TRUE(RegisterTestWindowClass("VeroAttachNoticeHost", NoticeHostProc));
    HWND host = CreateWindowExA(0, "VeroAttachNoticeHost", "", WS_POPUP, 300, 300, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    // A nonzero value marks the host as a notice host, which is neither a form nor an ordinary
    // owner.
    WriteWindowProperty(host, kNoticeHostProperty, 2);
    hostNotices.clear();
    HWND window = MakeForeignWindow(12, 34, 40, 30);
    SkinForm form;
    ASSERT_EQ(form.AttachWindow(window, {.owner = host, .dock = 1}), window);
    ASSERT_EQ(hostNotices.size(), 1u);
    // The window's position is packed with x in the low word and y in the high word: 12 | 34 <<
    // 16. lParam carries the docked window.
    EXPECT_EQ(hostNotices[0].first, static_cast<WPARAM>(12 | (34 << 16)));
    EXPECT_EQ(hostNotices[0].second, reinterpret_cast<LPARAM>(window));
    EXPECT_EQ(form.DockFlag(), 1);
    DestroyWindow(window);

    // Left of the screen's origin: x keeps to the low word, so the host reads both back.
    hostNotices.clear();
    // x is -12, whose low word read back as a short is -12 again, so it does not spill into the y
    // in the high word.
    HWND left = MakeForeignWindow(-12, 34, 40, 30);
    SkinForm leftForm;
    ASSERT_EQ(leftForm.AttachWindow(left, {.owner = host, .dock = 1}), left);
    ASSERT_EQ(hostNotices.size(), 1u);
    EXPECT_EQ(static_cast<short>(LOWORD(hostNotices[0].first)), -12);
    EXPECT_EQ(static_cast<short>(HIWORD(hostNotices[0].first)), 34);
    DestroyWindow(left);
    DestroyWindow(host);

    // An owner that is neither a form nor a notice host: no dock, but the window still moves to
    // its offset from the owner.
    HWND owner = MakeForeignWindow(400, 300, 100, 100);
    HWND docked = MakeForeignWindow(10, 20, 40, 30);
    SkinForm plain;
    ASSERT_EQ(plain.AttachWindow(docked, {.owner = owner, .dock = 1}), docked);
    EXPECT_EQ(plain.DockFlag(), 0);
    RECT rect{};
    GetWindowRect(docked, &rect);
    EXPECT_EQ(rect.left, 410);
    EXPECT_EQ(rect.top, 320);
    DestroyWindow(docked);
    DestroyWindow(owner);
}

// ---- Window text ----

LRESULT CALLBACK MessageTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's stored title is empty, so this text can reach GetWindowTextAny only through the
    // answers given here.
    static const char kText[] = "消息标题";
    // sizeof counts bytes and the terminator, so this is the byte length without the terminator.
    if (message == WM_GETTEXTLENGTH) return sizeof kText - 1;
    if (message == WM_GETTEXT) {
        // The buffer size is capped at the text size including the terminator; one byte is kept
        // for the terminator, and the copied count is returned. A buffer of 5 gets 4 bytes. A
        // zero-size buffer gets nothing and 0 is returned.
        const std::size_t n = std::min<std::size_t>(wParam, sizeof kText);
        if (n == 0) return 0;
        std::memcpy(reinterpret_cast<char*>(lParam), kText, n - 1);
        reinterpret_cast<char*>(lParam)[n - 1] = '\0';
        return static_cast<LRESULT>(n - 1);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(GetWindowTextAny, TheTitleFromEitherWayAndEmptyWithoutOne) {
    HWND titled = MakeForeignWindow(0, 0, 10, 10, "安装程序");
    EXPECT_EQ(GetWindowTextAny(titled), "安装程序");
    HWND untitled = MakeForeignWindow(0, 0, 10, 10, "");
    EXPECT_EQ(GetWindowTextAny(untitled), "");
    // A null window gives an empty string.
    EXPECT_EQ(GetWindowTextAny(nullptr), "");

    ASSERT_TRUE(RegisterTestWindowClass("VeroMessageText", MessageTextProc));
    HWND answering = CreateWindowExA(0, "VeroMessageText", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(answering, nullptr);
    EXPECT_EQ(GetWindowTextAny(answering), "消息标题");
    DestroyWindow(answering);
    DestroyWindow(untitled);
    DestroyWindow(titled);
}

}  // namespace
