/*
 * Drives SkinForm's window commands, window region, cursors, clipping and window queries against
 * real windows. Each test creates a form with Create, acts through the form's methods or sent
 * messages, checks results through Win32 queries and the properties the form publishes on its
 * window, and destroys the window itself. The clipping tests put control records straight into the
 * registry entry for the window and probe a memory surface's clip. The cursor tests compare
 * against shared system cursors loaded by id.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "resources/embedded.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/drop_shadow.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_class.h"
#include "skin/render/window_property.h"
#include "tests/form/cursor_files.h"
#include "tests/form/form_test_helpers.h"
#include "tests/support/test_support.h"

namespace {

using namespace form_test;

// Each side is checked separately, so a failure names the side that differs.
void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

// ---- Maximize, minimize, restore ----

// Maximize then Restore, and Minimize then Restore, on a visible form at (100, 90), 300 x 200.
void CheckWindowCommands(const RECT& work) {
    SkinForm form;
    HWND window = form.Create({.x = 100, .y = 90, .width = 300, .height = 200, .layered = 0});
    ASSERT_NE(window, nullptr);
    // Pumping lets the new window settle before the commands run.
    PumpFor(50);

    form.Maximize();
    EXPECT_EQ(form.IsMaximized(), 1);
    EXPECT_EQ(form.IsMinimized(), 0);
    EXPECT_TRUE(IsZoomed(window));
    // The maximized outer rectangle must equal the work area passed in, which need not start at
    // (0, 0).
    const RECT maximized = WindowRect(window);
    ExpectRect(maximized, work.left, work.top, work.right, work.bottom);

    form.Restore();
    EXPECT_EQ(form.IsMaximized(), 0);
    EXPECT_EQ(form.IsMinimized(), 0);
    EXPECT_FALSE(IsZoomed(window));
    // Restore brings back the normal placement: right = 100 + 300 and bottom = 90 + 200.
    ExpectRect(WindowRect(window), 100, 90, 400, 290);

    form.Minimize();
    EXPECT_EQ(form.IsMinimized(), 1);
    EXPECT_EQ(form.IsMaximized(), 0);
    EXPECT_TRUE(IsIconic(window));

    form.Restore();
    EXPECT_EQ(form.IsMaximized(), 0);
    EXPECT_EQ(form.IsMinimized(), 0);
    EXPECT_FALSE(IsIconic(window));
    ExpectRect(WindowRect(window), 100, 90, 400, 290);

    DestroyWindow(window);
}

TEST(SkinFormCommands, MaximizeMinimizeAndRestoreKeepTheFlagsAndTheNormalSize) {
    CheckWindowCommands(WorkArea());
}

TEST(SkinFormCommands, AMaximizedFormFillsAWorkAreaThatDoesNotStartAtTheOrigin) {
    // A work area off the origin shows that the maximized rectangle follows the work area, not the
    // screen.
    const RECT offset{60, 40, 900, 700};
    WorkAreaOverride area(offset);
    const RECT work = WorkArea();
    // The override may not take effect, so the test reads back what the system reports and skips
    // if it differs.
    if (!EqualRect(&work, &offset)) GTEST_SKIP() << "the work area cannot be set on this system";
    CheckWindowCommands(work);
}

TEST(SkinFormCommands, RestoreOfAFormMinimizedFromMaximizedKeepsTheFlagsWithTheWindow) {
    SkinForm form;
    HWND window = form.Create({.x = 100, .y = 90, .width = 300, .height = 200, .layered = 0});
    ASSERT_NE(window, nullptr);
    // Minimizing from maximized clears the maximized flag while the window is minimized.
    form.Maximize();
    form.Minimize();
    EXPECT_EQ(form.IsMinimized(), 1);
    EXPECT_EQ(form.IsMaximized(), 0);
    form.Restore();
    EXPECT_EQ(form.IsMinimized(), 0);
    EXPECT_FALSE(IsIconic(window));
    // The system may bring the window back maximized; the flag says what the window is.
    EXPECT_EQ(form.IsMaximized(), IsZoomed(window) ? 1 : 0);
    if (IsZoomed(window)) {
        const RECT work = WorkArea();
        ExpectRect(WindowRect(window), work.left, work.top, work.right, work.bottom);
        // A second Restore leaves the maximized state and returns to the normal rectangle.
        form.Restore();
        EXPECT_EQ(form.IsMaximized(), 0);
        ExpectRect(WindowRect(window), 100, 90, 400, 290);
    }
    DestroyWindow(window);
}

TEST(SkinFormCommands, CloseIsPostedAndRunsFromTheMessageLoop) {
    SkinForm form;
    HWND window = form.Create({.width = 100, .height = 60});
    ASSERT_NE(window, nullptr);
    // Close only posts: the window exists until the loop handles the message, and after that the
    // form holds no window.
    form.Close();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(PumpMessagesUntil([&] { return !IsWindow(window); }, 2000));
    EXPECT_EQ(form.Window(), nullptr);
}

// ---- Round region ----

// The window's region, or null when it has none.
struct WindowRegion {
    // It starts as an empty region so GetWindowRgn has a handle to copy into; kind stays ERROR
    // when the window has no region.
    Region region{CreateRectRgn(0, 0, 0, 0)};
    int kind = ERROR;
    explicit WindowRegion(HWND window) { kind = GetWindowRgn(window, region.get()); }
    // Point by point: the system may keep the same area in other bands, which EqualRgn tells apart.
    bool Equals(int width, int height, int corner) const {
        const Region expected(CreateRoundRectRgn(0, 0, width, height, corner, corner));
        bool equal = true;
        // Scans one point past every edge, from -1 to width and height inclusive, and stops at the
        // first point whose membership differs.
        for (int y = -1; y <= height && equal; ++y) {
            for (int x = -1; x <= width && equal; ++x) {
                equal = (PtInRegion(region.get(), x, y) != FALSE) == (PtInRegion(expected.get(), x, y) != FALSE);
            }
        }
        return equal;
    }
};

TEST(SkinFormRoundRegion, APlainFormWithBorderAndRoundCornersGetsARoundRectangleOneLargerThanItsClient) {
    SkinForm form;
    HWND window = form.Create({.x = 50, .y = 50, .width = 300, .height = 200, .layered = 0, .border = 1,
                               .roundCorners = 1});
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(client.right, 300);
    ASSERT_EQ(client.bottom, 200);
    {
        WindowRegion region(window);
        ASSERT_NE(region.kind, ERROR);
        // For a 300 x 200 client the expected region is 301 x 201 with corner 5: the corners (0,
        // 0), (299, 0) and (0, 199) fall outside, the edge midpoints inside, and x = 301 beyond.
        EXPECT_TRUE(region.Equals(301, 201, 5));
        EXPECT_FALSE(PtInRegion(region.region.get(), 0, 0));
        EXPECT_FALSE(PtInRegion(region.region.get(), 299, 0));
        EXPECT_FALSE(PtInRegion(region.region.get(), 0, 199));
        EXPECT_TRUE(PtInRegion(region.region.get(), 150, 100));
        EXPECT_TRUE(PtInRegion(region.region.get(), 0, 100));
        EXPECT_TRUE(PtInRegion(region.region.get(), 150, 0));
        EXPECT_TRUE(PtInRegion(region.region.get(), 299, 100));
        EXPECT_TRUE(PtInRegion(region.region.get(), 150, 199));
        EXPECT_FALSE(PtInRegion(region.region.get(), 301, 100));
    }
    // A new size gets a new region.
    form.MoveResize(std::nullopt, std::nullopt, 400, 250);
    {
        WindowRegion region(window);
        ASSERT_NE(region.kind, ERROR);
        // After MoveResize to 400 x 250 the region is rebuilt, again one larger than the client.
        EXPECT_TRUE(region.Equals(401, 251, 5));
    }
    DestroyWindow(window);
}

TEST(SkinFormRoundRegion, LayeredFormsAndPlainFormsWithoutRoundingKeepNoRegion) {
    struct Case {
        int layered, border, roundCorners;
    };
    // Each case lacks one condition (plain, rounded or bordered), and an explicit ApplyRoundRegion
    // still leaves no region.
    for (const Case c : {Case{1, 1, 1}, Case{0, 1, 0}, Case{0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.layered << c.border << c.roundCorners);
        SkinForm form;
        HWND window = form.Create({.width = 300, .height = 200, .layered = c.layered, .border = c.border,
                                   .roundCorners = c.roundCorners});
        ASSERT_NE(window, nullptr);
        form.ApplyRoundRegion();
        WindowRegion region(window);
        EXPECT_EQ(region.kind, ERROR);
        DestroyWindow(window);
    }
}

TEST(SkinFormRoundRegion, APlainSkinnedFormRoundsWithTheSkinsCornerLessOneAndCastsAShadow) {
    // Registered once per process; the layer's start-up does the same in the program.
    RegisterWindowClass(kShadowWindowClass, ShadowWindowProcEntry);
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(embedded::messageBoxButtonSkin, std::nullopt, std::nullopt, std::nullopt, 9, 4));
    // The skin reports corner 9, which the plain form's region corner is measured against.
    ASSERT_EQ(skin.CornerSize(), 9);
    SkinForm plain;
    HWND window = plain.Create({.width = 240, .height = 160, .layered = 0, .skin = &skin});
    ASSERT_NE(window, nullptr);
    {
        WindowRegion region(window);
        ASSERT_NE(region.kind, ERROR);
        // Corner 8 is the skin's 9 less one, for a 240 x 160 client.
        EXPECT_TRUE(region.Equals(241, 161, 8));
    }
    // A plain skinned form also gets a shadow window that it owns, published as a property;
    // destroying the form removes the owned shadow with it.
    const HWND shadow = ReadWindowHandleProperty<HWND>(window, kHostShadowWindowProperty);
    EXPECT_TRUE(IsWindow(shadow));
    EXPECT_EQ(GetWindow(shadow, GW_OWNER), window);
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(shadow));

    SkinForm layered;
    HWND layeredWindow = layered.Create({.width = 240, .height = 160, .layered = 1, .skin = &skin});
    ASSERT_NE(layeredWindow, nullptr);
    // A layered form with the same skin has no region and no shadow property.
    WindowRegion region(layeredWindow);
    EXPECT_EQ(region.kind, ERROR);
    EXPECT_EQ(ReadWindowProperty(layeredWindow, kHostShadowWindowProperty), 0);
    DestroyWindow(layeredWindow);
}

// ---- Cursors ----

TEST(SkinFormCursor, EachKindLoadsItsSystemCursorAsTheClassCursor) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    struct Case {
        int kind;
        LPCSTR cursor;
    };
    // Kinds 0 to 12 map to system cursors in order; 13 and -1 are out of range and fall back to
    // the arrow.
    const std::vector<Case> cases = {
        {0, IDC_ARROW},     {1, IDC_CROSS},    {2, IDC_HELP},    {3, IDC_IBEAM},  {4, IDC_NO},
        {5, IDC_SIZEALL},   {6, IDC_SIZENESW}, {7, IDC_SIZENS},  {8, IDC_SIZENWSE}, {9, IDC_SIZEWE},
        {10, IDC_UPARROW},  {11, IDC_WAIT},    {12, IDC_HAND},   {13, IDC_ARROW}, {-1, IDC_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const HCURSOR expected = LoadCursorA(nullptr, c.cursor);
        ASSERT_NE(expected, nullptr);
        // Each kind is checked in three places: the window class, the form's own field and the
        // published property.
        EXPECT_EQ(form.SetCursorKind(c.kind), 1);
        EXPECT_EQ(ClassCursorOf(window), expected);
        EXPECT_EQ(form.ClassCursor(), expected);
        EXPECT_EQ(ReadWindowHandleProperty<HCURSOR>(window, kClassCursorProperty), expected);
    }
    // A call with no kind resets the class cursor to the arrow and reports success, even right
    // after cross was set.
    form.SetCursorKind(1);
    EXPECT_EQ(form.SetCursorKind(), 1);
    EXPECT_EQ(ClassCursorOf(window), LoadCursorA(nullptr, IDC_ARROW));
    // Shared system cursors stay usable.
    EXPECT_TRUE(CursorAlive(LoadCursorA(nullptr, IDC_CROSS)));
    DestroyWindow(window);
}

TEST(SkinFormCursor, AFileCursorIsUsedUntilReplacedAndThenDestroyedAMissingFileKeepsTheCursor) {
    ScratchFolder scratch;
    const Text path = WriteCursorFile(scratch, "form.cur");
    SkinForm form;
    HWND window = form.Create({.x = 20, .y = 20, .width = 100, .height = 80, .visible = 0});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(form.SetCursorKind(3), 1);
    const HCURSOR ibeam = LoadCursorA(nullptr, IDC_IBEAM);

    // A missing file returns 0 and leaves the I-beam in the class, the field and the property.
    EXPECT_EQ(form.SetCursorKind(std::nullopt, scratch.File("missing.cur")), 0);
    EXPECT_EQ(ClassCursorOf(window), ibeam);
    EXPECT_EQ(form.ClassCursor(), ibeam);
    EXPECT_EQ(ReadWindowHandleProperty<HCURSOR>(window, kClassCursorProperty), ibeam);

    // A cursor loaded from the file differs from the shared ones and stays alive while it is in
    // use.
    ASSERT_EQ(form.SetCursorKind(std::nullopt, path), 1);
    const HCURSOR fromFile = ClassCursorOf(window);
    EXPECT_NE(fromFile, ibeam);
    EXPECT_NE(fromFile, nullptr);
    EXPECT_EQ(form.ClassCursor(), fromFile);
    EXPECT_TRUE(CursorAlive(fromFile));

    // Replaced while the screen does not show it: destroyed.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Setting a system kind replaces the file cursor, which is destroyed because it is off screen,
    // while the shared I-beam stays alive.
    ASSERT_EQ(form.SetCursorKind(1), 1);
    EXPECT_EQ(ClassCursorOf(window), LoadCursorA(nullptr, IDC_CROSS));
    EXPECT_FALSE(CursorAlive(fromFile));
    EXPECT_TRUE(CursorAlive(ibeam));
    DestroyWindow(window);
}

TEST(SkinFormCursor, WhileAControlIsHoveredTheCursorWaitsForTheNextHover) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(form.SetCursorKind(0), 1);
    // While a control is hovered, a new kind is stored in the form and its property but not yet in
    // the window class.
    form.SetHoveredId(1);
    ASSERT_EQ(form.SetCursorKind(12), 1);
    const HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    EXPECT_EQ(ClassCursorOf(window), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(form.ClassCursor(), hand);
    EXPECT_EQ(ReadWindowHandleProperty<HCURSOR>(window, kClassCursorProperty), hand);
    // The next hover message moves the stored cursor into the class.
    SendMessageA(window, WM_MOUSEHOVER, 0, 0);
    EXPECT_EQ(ClassCursorOf(window), hand);
    DestroyWindow(window);
}

// ---- Clipping ----

// Gives the form control records: {container id, visible, free, rectangle}.
struct RecordRow {
    std::int32_t container;
    std::int32_t visible;
    std::int32_t free;
    RECT rect;
};
void AddControlRecords(HWND window, const std::vector<RecordRow>& rows) {
    // The window must already have a registry record from Create, because Find's result is used
    // without a check.
    FormRecord& record = *formRegistry.Find(window);
    for (const RecordRow& row : rows) {
        // AppendControl takes the rectangle and the visibility; the container id and the free flag
        // are set on the returned slot afterwards.
        ControlRecord& slot = AppendControl(record, row.rect, nullptr, row.visible);
        slot.containerId = row.container;
        slot.free = row.free;
    }
}

// A 200 x 200 memory surface.
struct ClipProbe {
    // The clip of a fresh bitmap surface covers all 200 x 200, so PtVisible shows exactly what the
    // form removed or kept.
    Surface surface{CreateBitmapDC(200, 200)};
    HDC dc = surface.get();
    bool Visible(int x, int y) const { return PtVisible(dc, x, y) != FALSE; }
};

TEST(SkinFormClip, ExcludeLeavesHiddenFreeAndContainedControlsInsideTheClip) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    AddControlRecords(window, {
                                  {0, 1, 0, {10, 10, 50, 50}},     // excluded
                                  {0, 0, 0, {60, 10, 100, 50}},    // hidden
                                  {1, 1, 0, {10, 60, 50, 100}},    // in a container
                                  {0, 1, 1, {60, 60, 100, 100}},   // free
                                  {0, 1, 0, {120, 120, 140, 130}}, // excluded
                              });
    ClipProbe surface;
    // It returns 5, the number of records seen, though only two are excluded: those visible, at
    // top level (container 0) and not free.
    EXPECT_EQ(form.ExcludeControlsFromClip(surface.dc), 5);
    EXPECT_FALSE(surface.Visible(20, 20));
    EXPECT_FALSE(surface.Visible(10, 10));
    // (50, 50) lies on the excluded rectangle's right and bottom edge, which GDI rectangles leave
    // out, so it stays visible.
    EXPECT_TRUE(surface.Visible(50, 50));
    EXPECT_FALSE(surface.Visible(125, 125));
    EXPECT_TRUE(surface.Visible(70, 20));
    EXPECT_TRUE(surface.Visible(20, 70));
    EXPECT_TRUE(surface.Visible(70, 70));
    EXPECT_TRUE(surface.Visible(180, 180));
    DestroyWindow(window);
}

TEST(SkinFormClip, IntersectKeepsTheAreaCommonToEveryTopLevelControl) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    AddControlRecords(window, {
                                  {0, 1, 0, {10, 10, 60, 60}},
                                  {0, 0, 1, {40, 30, 100, 100}},   // hidden and free: still counts
                                  {2, 1, 0, {0, 0, 20, 20}},       // in a container: left out
                              });
    ClipProbe surface;
    // The count is 3, but only top-level records take part, visible or not: {10,10,60,60} and
    // {40,30,100,100} meet in {40,30,60,60}.
    EXPECT_EQ(form.IntersectControlClip(surface.dc), 3);
    RECT box{};
    EXPECT_EQ(GetClipBox(surface.dc, &box), SIMPLEREGION);
    ExpectRect(box, 40, 30, 60, 60);
    DestroyWindow(window);
}

TEST(SkinFormClip, TwoTopLevelControlsThatDoNotMeetLeaveAnEmptyClip) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    AddControlRecords(window, {{0, 1, 0, {10, 10, 50, 50}}, {0, 1, 0, {60, 60, 90, 90}}});
    ClipProbe surface;
    // Disjoint top-level rectangles intersect to nothing, so the clip box is NULLREGION.
    EXPECT_EQ(form.IntersectControlClip(surface.dc), 2);
    RECT box{};
    EXPECT_EQ(GetClipBox(surface.dc, &box), NULLREGION);
    DestroyWindow(window);
}

TEST(SkinFormClip, AFormWithoutARecordClipsNothing) {
    SkinForm form;
    ClipProbe surface;
    // Without Create there is no registry record, so both calls return 0 and the clip stays the
    // full bitmap.
    EXPECT_EQ(form.ExcludeControlsFromClip(surface.dc), 0);
    EXPECT_EQ(form.IntersectControlClip(surface.dc), 0);
    RECT box{};
    EXPECT_EQ(GetClipBox(surface.dc, &box), SIMPLEREGION);
    ExpectRect(box, 0, 0, 200, 200);
}

// ---- Queries and settings of the window ----

TEST(SkinFormWindowQueries, BackgroundDCClientAreaAndVisibility) {
    SkinForm form;
    HWND window = form.Create({.width = 200, .height = 120, .border = 1});
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    // After pumping, the shown form hands out its background layer, the same handle it publishes
    // as a property.
    EXPECT_NE(form.GetBackgroundDC(), nullptr);
    EXPECT_EQ(form.GetBackgroundDC(), ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty));
    // Border 1 on a 200 x 120 form insets the client area by 2 on each side, from (2, 2) to (198,
    // 118).
    ExpectRect(form.GetClientArea(), 2, 2, 198, 118);
    EXPECT_EQ(SkinForm::IsWindowVisible(window), 1);
    ShowWindow(window, SW_HIDE);
    // Once the window is hidden, the static check reads 0 and no background DC is handed out.
    EXPECT_EQ(SkinForm::IsWindowVisible(window), 0);
    EXPECT_EQ(form.GetBackgroundDC(), nullptr);
    DestroyWindow(window);
}

TEST(SkinFormWindowQueries, SetTopmostMovesTheWindowIntoAndOutOfTheTopmostBand) {
    SkinForm form;
    HWND window = form.Create({.width = 100, .height = 60});
    ASSERT_NE(window, nullptr);
    // Without an argument SetTopmost reports the state; with 1 or 0 it sets or clears
    // WS_EX_TOPMOST and returns the new state.
    EXPECT_EQ(form.SetTopmost(), 0);
    EXPECT_EQ(form.SetTopmost(1), 1);
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(form.SetTopmost(), 1);
    EXPECT_EQ(form.SetTopmost(0), 0);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(form.SetTopmost(), 0);
    DestroyWindow(window);
}

TEST(SkinFormWindowQueries, MousePositionIsCountedFromTheWindowsOuterCorner) {
    SkinForm form;
    HWND window = form.Create({.x = 120, .y = 140, .width = 200, .height = 100});
    ASSERT_NE(window, nullptr);
    // With the window at (120, 140), the cursor at (120, 145) gives (0, 5) and at (100, 300) gives
    // (-20, 160); positions outside the window are not clamped.
    ASSERT_TRUE(SetCursorPos(120, 145));
    EXPECT_EQ(form.MouseX(), 0);
    EXPECT_EQ(form.MouseY(), 5);
    ASSERT_TRUE(SetCursorPos(100, 300));
    EXPECT_EQ(form.MouseX(), -20);
    EXPECT_EQ(form.MouseY(), 160);
    DestroyWindow(window);
}

}  // namespace
