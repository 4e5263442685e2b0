// Forms embedded in a plain and in a layered host form on real windows under Wine: attaching,
// composing and reading back, following the host, and teardown in either order.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/private_messages.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"

namespace {

using namespace form_test;
using surface_pixels::NearRgb;

// The two colours share no channel, so a blend of them keeps each one's share readable on its own
// channel.
constexpr std::uint32_t kRed = 0x0000FF;    // Windows colours 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;
// In host client coordinates this gives x 50, y 40, width 100 and height 80, so a point at left +
// 10 lies inside the embedded window and one at right + 5 lies outside it.
constexpr RECT kPlace{50, 40, 150, 120};     // the embedded window in its host

// The form's picture at a point, 0x00BBGGRR.
std::uint32_t PixelOf(SkinForm& form, int x, int y) {
    return static_cast<std::uint32_t>(form.GetPixelAt(x, y));
}

// The function-local static registers the class once, and later calls reuse it. With
// DefWindowProcA as its procedure, a probe window does only what attaching a form adds to it.
const char* ProbeClass() {
    static const bool registered = RegisterTestWindowClass("VeroEmbedProbe", DefWindowProcA);
    EXPECT_TRUE(registered);
    return "VeroEmbedProbe";
}

// The rectangle is turned into position and size, so kPlace gives x 50, y 40, width 100 and height
// 80. Without WS_VISIBLE in the style, the window is created hidden.
HWND MakeWindow(DWORD style, HWND parent, RECT r = kPlace, DWORD exStyle = 0) {
    HWND window = CreateWindowExA(exStyle, ProbeClass(), "embedded", style, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

// A host form and a form embedded in it; the embedded window is a child made hidden, embedded,
// then shown as a program would.
struct EmbeddedPair {
    FormWindow host;
    SkinForm embedded;
    HWND child = nullptr;

    // The host is pumped before the child exists, so it has handled its creation messages. The
    // child is created hidden, attached, and only then shown. SW_SHOWNA shows it without
    // activating it. The y parameter lets a second pair stand at 360, below a first host that
    // spans 100 to 300.
    EmbeddedPair(int layered, int alpha, int y = 100)
        : host(FormCreateOptions{.x = 100, .y = y, .width = 300, .height = 200, .backgroundColour = kRed,
                                 .layered = layered}) {
        PumpFor(150);
        child = MakeWindow(WS_CHILD, host.window);
        // Attaching returns the window on success and nullptr on refusal.
        EXPECT_EQ(embedded.AttachEmbeddedWindow(child, {.backgroundColour = static_cast<std::int32_t>(kBlue),
                                                        .backgroundAlpha = alpha}),
                  child);
        ShowWindow(child, SW_SHOWNA);
        PumpFor(150);
    }
    // Find's result is dereferenced unchecked, so this may only be called while the host window is
    // still registered.
    FormRecord& HostRecord() { return *formRegistry.Find(host.window); }
};

TEST(SkinFormEmbedded, AFormInAPlainHostComposesOverTheHostsBackground) {
    // The snapshot is taken before both scopes. Each pair is gone by the end of its scope, so the
    // final check covers the teardown of a plain and a half-transparent embedding.
    const LiveResources before;
    {
        EmbeddedPair opaque(/*layered=*/0, 255);
        EXPECT_EQ(ReadWindowProperty(opaque.child, kEmbeddedFormProperty), 1);
        EXPECT_EQ(ReadWindowHandleProperty<HWND>(opaque.child, kHostWindowProperty), opaque.host.window);
        EXPECT_EQ(ReadWindowProperty(opaque.child, kFirstShowDoneProperty), 1);
        EXPECT_TRUE(NearRgb(PixelOf(opaque.embedded, 10, 10), kBlue));
        EXPECT_TRUE(NearRgb(PixelOf(opaque.host.form, 10, 10), kRed));
    }
    {
        // Half transparent: the host's background shows through, blended once.
        EmbeddedPair half(/*layered=*/0, 128);
        // Blue at alpha 128 over red gives 255 × 128 / 255 ≈ 0x80 blue and 255 × 127 / 255 ≈ 0x7F
        // red, hence 0x80007F. A second blend would move both channels past the tolerance of 3.
        EXPECT_TRUE(NearRgb(PixelOf(half.embedded, 10, 10), 0x80007F, 3));
    }
    before.ExpectUnchanged();
}

TEST(SkinFormEmbedded, AFormObjectLeftSettingUpByAnEarlierWindowStillPaintsEmbedded) {
    FormWindow host(FormCreateOptions{.x = 100, .y = 100, .width = 300, .height = 200, .backgroundColour = kRed,
                                      .layered = 0});
    PumpFor(150);
    SkinForm embedded;
    // A plain top-level window that goes before its first size leaves the object setting up.
    HWND plain = MakeWindow(WS_POPUP, nullptr);
    ASSERT_EQ(embedded.AttachWindow(plain, {.layered = 0}), plain);
    // The plain window was never sized, so attaching leaves the object setting up. Destroying that
    // window does not clear the state, and the embedding that follows must paint despite it.
    ASSERT_EQ(embedded.SettingUp(), 1);
    DestroyWindow(plain);
    ASSERT_EQ(embedded.SettingUp(), 1);

    HWND child = MakeWindow(WS_CHILD, host.window);
    ASSERT_EQ(embedded.AttachEmbeddedWindow(child, {.backgroundColour = static_cast<std::int32_t>(kBlue),
                                                    .backgroundAlpha = 255}),
              child);
    ShowWindow(child, SW_SHOWNA);
    PumpFor(150);
    EXPECT_TRUE(NearRgb(PixelOf(embedded, 10, 10), kBlue));
}

TEST(SkinFormEmbedded, AFormInALayeredHostIsDrawnIntoTheHostsPicture) {
    EmbeddedPair pair(/*layered=*/1, 255);
    EXPECT_EQ(pair.HostRecord().embeddedForms.Size(), 1);
    // The embedded picture is drawn into the host's own picture, so host coordinates are offset by
    // kPlace. The point (60, 50) is inside the embedded area, (10, 10) is the host background, and
    // (155, 50) lies just right of the embedded area.
    EXPECT_TRUE(NearRgb(PixelOf(pair.host.form, kPlace.left + 10, kPlace.top + 10), kBlue));
    EXPECT_TRUE(NearRgb(PixelOf(pair.host.form, 10, 10), kRed));
    EXPECT_TRUE(NearRgb(PixelOf(pair.host.form, kPlace.right + 5, kPlace.top + 10), kRed));

    // Hidden by its own setting, it leaves the host's picture.
    pair.embedded.Visible(0);
    PumpFor(100);
    // Hiding through the form's own setting sets the hidden property on the child. This test then
    // expects the host background back at the embedded place.
    EXPECT_EQ(ReadWindowProperty(pair.child, kEmbeddedHiddenProperty), 1);
    EXPECT_TRUE(NearRgb(PixelOf(pair.host.form, kPlace.left + 10, kPlace.top + 10), kRed));
}

TEST(SkinFormEmbedded, AFormListedTwiceOrAStaleHandleIsBlendedOnceAndNeverDrawn) {
    EmbeddedPair pair(/*layered=*/1, 128);
    // This single blend is the reference value. The entries appended below must leave it
    // unchanged.
    const std::uint32_t once = PixelOf(pair.host.form, kPlace.left + 10, kPlace.top + 10);
    EXPECT_TRUE(NearRgb(once, 0x80007F, 3));

    // The same window listed again, a window that is gone, and a window embedded elsewhere.
    HWND gone = MakeWindow(WS_CHILD | WS_VISIBLE, pair.host.window);
    DestroyWindow(gone);
    // A second pair at y 360 supplies a live child that is embedded in a different host.
    EmbeddedPair other(/*layered=*/1, 255, 360);
    pair.HostRecord().embeddedForms.Append(pair.child);
    pair.HostRecord().embeddedForms.Append(gone);
    pair.HostRecord().embeddedForms.Append(other.child);
    // The list now holds the real child twice, a destroyed handle and a foreign child. A tolerance
    // of 1 around the first reading shows that the child was blended once and the other two added
    // nothing.
    EXPECT_TRUE(NearRgb(PixelOf(pair.host.form, kPlace.left + 10, kPlace.top + 10), once, 1));
}

TEST(SkinFormEmbedded, TheEmbeddedFormMovesAndSizesWithItsHost) {
    EmbeddedPair plain(/*layered=*/0, 255);
    EmbeddedPair layered(/*layered=*/1, 255, 360);
    for (EmbeddedPair* pair : {&plain, &layered}) {
        // The host rectangle is read before the move, so the expected screen left is the old left
        // + 30 + 50.
        const RECT host = WindowRect(pair->host.window);
        MoveWindow(pair->host.window, host.left + 30, host.top + 20, 300, 200, TRUE);
        PumpFor(150);
        const RECT inHost = WindowRectInParent(pair->child);
        EXPECT_EQ(inHost.left, kPlace.left);
        EXPECT_EQ(inHost.top, kPlace.top);
        EXPECT_EQ(WindowRect(pair->child).left, host.left + 30 + kPlace.left);

        // A larger embedded form composes its new area.
        MoveWindow(pair->child, kPlace.left, kPlace.top, 120, 90, TRUE);
        PumpFor(150);
    }
    EXPECT_TRUE(NearRgb(PixelOf(plain.embedded, 110, 85), kBlue));
    // In the layered host the grown area appears at 50 + 110 = 160 and 40 + 85 = 125.
    EXPECT_TRUE(NearRgb(PixelOf(layered.host.form, kPlace.left + 110, kPlace.top + 85), kBlue));
}

TEST(SkinFormEmbedded, TearingDownTheEmbeddedFormTakesItOffTheHostsList) {
    EmbeddedPair pair(/*layered=*/1, 255);
    // The thunk and the id are read before the window goes, because destroying it frees the
    // record.
    const MethodThunk entry = formRegistry.Find(pair.child)->windowProc;
    const int index = pair.embedded.GetId();
    DestroyWindow(pair.child);
    PumpFor(100);
    EXPECT_EQ(pair.HostRecord().embeddedForms.Size(), 0);
    EXPECT_EQ(pair.embedded.Window(), nullptr);
    // Record(index) still reads the freed slot, so the free flag can be checked after teardown.
    EXPECT_EQ(formRegistry.Record(index).free, 1);
    EXPECT_TRUE(IsThunkReleased(entry));
    // With the child gone, the host's picture shows its own red at the former embedded place.
    EXPECT_TRUE(NearRgb(PixelOf(pair.host.form, kPlace.left + 10, kPlace.top + 10), kRed));
}

TEST(SkinFormEmbedded, DestroyingTheHostTakesItsEmbeddedFormsDown) {
    const LiveResources before;
    // A plain host and a layered host each take their embedded form down when destroyed. One
    // snapshot covers both rounds.
    for (const int layered : {0, 1}) {
        SCOPED_TRACE(layered ? "layered host" : "plain host");
        EmbeddedPair pair(layered, 255);
        const int hostIndex = pair.host.form.GetId();
        const int index = pair.embedded.GetId();
        // The thunk is read before the host goes, because the embedded record is freed with it.
        const MethodThunk entry = formRegistry.Record(index).windowProc;
        DestroyWindow(pair.host.window);
        PumpFor(50);
        EXPECT_FALSE(IsWindow(pair.child));
        EXPECT_EQ(pair.embedded.Window(), nullptr);
        EXPECT_EQ(formRegistry.Record(index).free, 1);
        EXPECT_EQ(formRegistry.Record(hostIndex).free, 1);
        // The freed host record is also left with an empty embedded list.
        EXPECT_EQ(formRegistry.Record(hostIndex).embeddedForms.Size(), 0);
        EXPECT_TRUE(IsThunkReleased(entry));
    }
    before.ExpectUnchanged();
}

TEST(SkinFormEmbedded, TheFormIsListedByItsTopLevelWindowNotByThatWindowsOwner) {
    FormWindow owner(FormCreateOptions{.x = 500, .y = 100, .width = 200, .height = 150, .visible = 0});
    // The host has an owner, yet the embedded form belongs to the host's own top-level window, not
    // to the owner's window.
    FormWindow host(FormCreateOptions{.owner = owner.window, .x = 100, .y = 100, .width = 300, .height = 200,
                                      .visible = 0});
    HWND child = MakeWindow(WS_CHILD, host.window);
    SkinForm embedded;
    ASSERT_EQ(embedded.AttachEmbeddedWindow(child), child);
    EXPECT_EQ(embedded.Owner(), host.window);
    EXPECT_EQ(ReadWindowHandleProperty<HWND>(child, kHostWindowProperty), host.window);
    EXPECT_EQ(formRegistry.Find(host.window)->embeddedForms.Size(), 1);
    EXPECT_EQ(formRegistry.Find(owner.window)->embeddedForms.Size(), 0);
    DestroyWindow(child);
}

TEST(SkinFormEmbedded, APopupBecomesAChildOfItsHostWithoutItsFrame) {
    FormWindow host(FormCreateOptions{.x = 100, .y = 100, .width = 300, .height = 200, .visible = 0, .layered = 0});
    const RECT hostRect = WindowRect(host.window);
    HWND popup = MakeWindow(WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, nullptr,
                            RECT{hostRect.left + 20, hostRect.top + 30, hostRect.left + 120, hostRect.top + 90},
                            WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW);
    SkinForm embedded;
    // With an explicit host, a pop-up is reparented into it. Its caption, clip-children and edge
    // styles are stripped, and it becomes a child.
    ASSERT_EQ(embedded.AttachEmbeddedWindow(popup, {.host = host.window, .border = 1, .roundCorners = 1}), popup);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(popup, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(popup, GWL_EXSTYLE));
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & (WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION));
    EXPECT_FALSE(exStyle & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);   // not an edge style: kept
    EXPECT_EQ(GetParent(popup), host.window);
    EXPECT_EQ(ReadWindowHandleProperty<HWND>(popup, kHostWindowProperty), host.window);
    // Frame values of a bordered embedded form without skin; alpha and dragging default to off.
    EXPECT_EQ(embedded.FrameInset(), 2);
    EXPECT_EQ(ReadWindowProperty(popup, kFrameInsetProperty), 1);
    EXPECT_EQ(ReadWindowProperty(popup, kFrameCornerProperty), 5);
    EXPECT_EQ(embedded.BackgroundAlpha(), 0);
    EXPECT_EQ(embedded.IsMovable(), 0);
    EXPECT_EQ(embedded.IsLayered(), 0);
    EXPECT_EQ(ReadWindowProperty(popup, kLayeredFormProperty), 0);
    DestroyWindow(popup);
}

TEST(SkinFormEmbedded, RefusalsLeaveTheWindowUnregistered) {
    FormWindow host(FormCreateOptions{.x = 100, .y = 100, .width = 300, .height = 200, .visible = 0});
    // A pop-up without host: refused, but its frame is already gone.
    HWND popup = MakeWindow(WS_POPUP | WS_CAPTION, nullptr);
    SkinForm embedded;
    EXPECT_EQ(embedded.AttachEmbeddedWindow(popup), nullptr);
    EXPECT_FALSE(GetWindowLongA(popup, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(ReadWindowProperty(popup, kFormIndexProperty), 0);
    // A top-level window that is no pop-up is its own top-level window: nothing to live in.
    HWND overlapped = MakeWindow(WS_OVERLAPPED, nullptr);
    EXPECT_EQ(embedded.AttachEmbeddedWindow(overlapped), nullptr);
    EXPECT_EQ(ReadWindowProperty(overlapped, kFormIndexProperty), 0);
    // A form already, or a form object that has a window.
    EXPECT_EQ(embedded.AttachEmbeddedWindow(host.window), nullptr);
    HWND child = MakeWindow(WS_CHILD, host.window);
    // The first child takes the object. The second attach below is refused because the object
    // already holds a window, and the host's list stays at one entry.
    ASSERT_EQ(embedded.AttachEmbeddedWindow(child), child);
    HWND second = MakeWindow(WS_CHILD, host.window, RECT{160, 40, 200, 80});
    EXPECT_EQ(embedded.AttachEmbeddedWindow(second), nullptr);
    EXPECT_EQ(formRegistry.Find(host.window)->embeddedForms.Size(), 1);
    DestroyWindow(popup);
    DestroyWindow(overlapped);
}

// NoticeHostProc fills these three values. They are checked right after attaching, with no
// pumping, so the notice must reach the host during the attach call.
UINT noticeMessage = 0;
WPARAM noticePosition = 0;
LPARAM noticeWindow = 0;
LRESULT CALLBACK NoticeHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ToMessage(FormMessage::HostEmbeddedFormCreated)) {
        noticeMessage = message;
        noticePosition = wParam;
        noticeWindow = lParam;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SkinFormEmbedded, ANoticeHostIsToldOfTheEmbeddedFormAndItsPlace) {
    ASSERT_TRUE(RegisterTestWindowClass("VeroEmbedNoticeHost", NoticeHostProc));
    HWND host = CreateWindowExA(0, "VeroEmbedNoticeHost", "", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    // Only a window carrying this property is sent the creation notice.
    WriteWindowProperty(host, kNoticeHostProperty, 1);
    HWND child = MakeWindow(WS_CHILD, host);
    SkinForm embedded;
    ASSERT_EQ(embedded.AttachEmbeddedWindow(child), child);
    EXPECT_EQ(noticeMessage, ToMessage(FormMessage::HostEmbeddedFormCreated));
    // The place is packed with x in the low word and y in the high word: 50 | 40 << 16 =
    // 0x00280032.
    EXPECT_EQ(noticePosition, static_cast<WPARAM>(kPlace.left | kPlace.top << 16));
    EXPECT_EQ(noticeWindow, reinterpret_cast<LPARAM>(child));
    DestroyWindow(host);
    // Destroying the notice host destroys its child, and the form object then holds no window.
    EXPECT_EQ(embedded.Window(), nullptr);
}

}  // namespace
