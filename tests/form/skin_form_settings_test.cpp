/*
 * Exercises SkinForm's placement, title-font and stored-subroutine settings against real windows
 * of the test thread. Each test creates a form through Create with designated options, changes one
 * setting, and reads the result back from the Win32 window, from the form's getters or from its
 * record in formRegistry. Callbacks are plain __stdcall functions cast to CodeAddress that record
 * their calls in globals, so a test clears those globals before it uses them. PumpFor and
 * PumpMessagesUntil run the message loop where the result depends on posted or timed messages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "skin/form/text_measure.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/support/test_support.h"

namespace {

using namespace form_test;

// The face a missing face falls back to on this system.
Text FallbackFace() {
    // Tests compare against this instead of a fixed name, so the missing-face case passes whether
    // or not the preferred face is installed.
    return FontExists("微软雅黑") ? Text("微软雅黑") : Text("宋体");
}

// ---- MoveResize ----

TEST(SkinFormMoveResize, ADockedFormMovesFromItsOwnerAndKeepsItsOffsetsInTheOwnersRecord) {
    // The owner sits at 100, 80, and a docked form's offsets are measured from that corner.
    SkinForm ownerForm;
    HWND owner = ownerForm.Create({.x = 100, .y = 80, .width = 300, .height = 200});
    ASSERT_NE(owner, nullptr);
    SkinForm docked;
    // .dock = 1 enters the form in the owner's list of docked windows. DockIndex is its 1-based
    // place in that list, so the ASSERT below rejects 0.
    HWND window = docked.Create({.owner = owner, .x = 5, .y = 6, .width = 50, .height = 40, .dock = 1});
    ASSERT_NE(window, nullptr);
    ASSERT_GT(docked.DockIndex(), 0);
    // Taken as a reference, so the checks below see the offsets as MoveResize leaves them.
    FormRecord& ownerRecord = formRegistry.Record(ownerForm.GetId());

    // On a docked form, x and y are offsets from the owner, not screen coordinates. A non-zero
    // answer means the move was made: 100 + 10 and 80 + 20 give 110, 100.
    EXPECT_NE(docked.MoveResize(10, 20), 0);
    RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.right - rect.left, 50);
    EXPECT_EQ(ownerRecord.dockedWindows(docked.DockIndex())->xOffset, 10);
    EXPECT_EQ(ownerRecord.dockedWindows(docked.DockIndex())->yOffset, 20);

    // Only a new size: the form stays at its offset from the owner.
    EXPECT_NE(docked.MoveResize(std::nullopt, std::nullopt, 70), 0);
    rect = WindowRect(window);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.right - rect.left, 70);
    // The height keeps the 40 given to Create.
    EXPECT_EQ(rect.bottom - rect.top, 40);
    EXPECT_EQ(ownerRecord.dockedWindows(docked.DockIndex())->xOffset, 10);
    EXPECT_EQ(ownerRecord.dockedWindows(docked.DockIndex())->yOffset, 20);

    // The owner moves: the docked form keeps its offsets.
    ownerForm.MoveResize(200, 150);
    rect = WindowRect(window);
    // The owner at 200, 150 plus the kept offsets 10, 20 gives 210, 170.
    EXPECT_EQ(rect.left, 210);
    EXPECT_EQ(rect.top, 170);

    DestroyWindow(window);
    DestroyWindow(owner);
}

// Leaving x and y as std::nullopt keeps the current place. GetFormX and GetFormY must still read
// 40, 50, so the form records its place even when only the width changes.
TEST(SkinFormMoveResize, OnlyAWidthKeepsThePlaceAndTheHeightAndRecordsThePlaceBefore) {
    SkinForm form;
    HWND window = form.Create({.x = 40, .y = 50, .width = 200, .height = 120, .layered = 0});
    ASSERT_NE(window, nullptr);
    EXPECT_NE(form.MoveResize(std::nullopt, std::nullopt, 260), 0);
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 260);
    EXPECT_EQ(rect.bottom - rect.top, 120);
    EXPECT_EQ(form.GetFormX(), 40);
    EXPECT_EQ(form.GetFormY(), 50);
    EXPECT_EQ(form.Width(), 260);
    EXPECT_EQ(form.Height(), 120);
    DestroyWindow(window);
}

// With no window, MoveResize does nothing and reports 0. No size is stored, so Width stays 0.
TEST(SkinFormMoveResize, AFormWithoutAWindowAnswersZero) {
    SkinForm form;
    EXPECT_EQ(form.MoveResize(1, 2, 3, 4), 0);
    EXPECT_EQ(form.Width(), 0);
}

// Runs once plain (0) and once layered (1). Only the plain form sets the full-paint flag on a
// move.
TEST(SkinFormMoveResize, APlainFormIsMarkedForAFullPaintALayeredOneIsNot) {
    for (int layered : {0, 1}) {
        SCOPED_TRACE(layered);
        SkinForm form;
        HWND window = form.Create({.x = 60, .y = 60, .width = 150, .height = 100, .layered = layered});
        ASSERT_NE(window, nullptr);
        // Lets the first paint run, so the flag starts cleared.
        PumpFor(150);
        ASSERT_EQ(form.FullPaint(), 0);
        form.MoveResize(70, 65);   // a move only: no WM_SIZE sets the flag
        EXPECT_EQ(form.FullPaint(), layered ? 0 : 1);
        EXPECT_EQ(WindowRect(window).left, 70);
        DestroyWindow(window);
    }
}

// Left and Height are element setters. Each changes one side and keeps the others, so the window
// ends at 90, 40 with a size of 200 x 150.
TEST(SkinFormMoveResize, TheElementsPositionAndSizeSettersMoveTheWindow) {
    SkinForm form;
    HWND window = form.Create({.x = 30, .y = 40, .width = 200, .height = 100});
    ASSERT_NE(window, nullptr);
    form.Left(90);
    form.Height(150);
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 90);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 150);
    DestroyWindow(window);
}

// ---- Title font ----

TEST(SkinFormTitleFont, CreationPicksThePreferredFaceWhenItExists) {
    // Creation with .visible = 0 still sets the title font. The face decides the style: 0 for the
    // preferred face and 1 for the fallback.
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    if (FontExists("微软雅黑")) {
        EXPECT_EQ(form.TitleFace(), "微软雅黑");
        EXPECT_EQ(form.TitleStyle(), 0);
    } else {
        EXPECT_EQ(form.TitleFace(), "宋体");
        EXPECT_EQ(form.TitleStyle(), 1);
    }
    EXPECT_EQ(form.TitleColour(), 0xFFFFFF);
    EXPECT_EQ(form.TitleSize(), 13);
    EXPECT_EQ(form.TitleShadow(), 1);
    EXPECT_EQ(form.TitleShadowColour(), 0x808080);

    DestroyWindow(window);
    // Teardown leaves the font of a form without a window.
    EXPECT_EQ(form.TitleFace(), "宋体");
    EXPECT_EQ(form.TitleColour(), 0xFFFFFF);
    // Teardown's size of 14 differs from the 13 set at creation, and its shadow colour drops to 0.
    EXPECT_EQ(form.TitleSize(), 14);
    EXPECT_EQ(form.TitleStyle(), 0);
    EXPECT_EQ(form.TitleShadow(), 1);
    EXPECT_EQ(form.TitleShadowColour(), 0);
}

// SetTitleFont takes face, colour, size, style, shadow, shadow colour and redraw, in that order.
// Each std::nullopt or omitted argument keeps the current value.
TEST(SkinFormTitleFont, OmittedValuesAreKeptAndAMissingFaceFallsBack) {
    ASSERT_TRUE(FontExists("宋体"));
    SkinForm form;
    form.SetTitleFont(Text("宋体"), 0x112233, 20, 1, 0, 0x445566);
    EXPECT_EQ(form.TitleFace(), "宋体");

    // No face: the current face stays; only the given values change.
    form.SetTitleFont(std::nullopt, std::nullopt, 15);
    EXPECT_EQ(form.TitleFace(), "宋体");
    EXPECT_EQ(form.TitleColour(), 0x112233);
    EXPECT_EQ(form.TitleSize(), 15);
    EXPECT_EQ(form.TitleStyle(), 1);
    EXPECT_EQ(form.TitleShadow(), 0);
    EXPECT_EQ(form.TitleShadowColour(), 0x445566);

    // Guards the test: the face must really be missing for the fallback to be checked.
    ASSERT_FALSE(FontExists("Vero No Such Face 42"));
    form.SetTitleFont(Text("Vero No Such Face 42"));
    EXPECT_EQ(form.TitleFace(), FallbackFace());
    // Falling back changes only the face; the size of 15 set before stays.
    EXPECT_EQ(form.TitleSize(), 15);

    // A redraw of a form without a window is skipped.
    form.SetTitleFont(std::nullopt, 0x010203, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1);
    EXPECT_EQ(form.TitleColour(), 0x010203);
}

// A redraw on a live window must go through without destroying it. The checks confirm the new
// values and that the window still exists.
TEST(SkinFormTitleFont, ARedrawOnALiveFormKeepsTheFormWhole) {
    SkinForm form;
    HWND window = form.Create({.width = 200, .height = 100, .title = "标题"});
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    form.SetTitleFont(Text("宋体"), 0x00FF00, 16, 0, 1, 0, 1);
    EXPECT_EQ(form.TitleFace(), "宋体");
    EXPECT_EQ(form.TitleSize(), 16);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

// ---- Stored subroutines and switches ----

std::int32_t __stdcall MenuButton(std::int32_t) {
    return 1;
}
std::int32_t __stdcall SkinButton(std::int32_t) {
    return 1;
}

// Each omitted handler argument counts as 0. A call with the menu handler alone clears the skin
// handler, and a call with none clears both.
TEST(SkinFormSettings, TitleButtonHandlersWithOnlyTheMenuClearTheSkinHandler) {
    SkinForm form;
    const auto menu = reinterpret_cast<CodeAddress>(&MenuButton);
    const auto skin = reinterpret_cast<CodeAddress>(&SkinButton);
    form.SetTitleButtonHandlers(menu, skin);
    EXPECT_EQ(form.MenuButtonHandler(), menu);
    EXPECT_EQ(form.SkinButtonHandler(), skin);
    form.SetTitleButtonHandlers(menu);
    EXPECT_EQ(form.MenuButtonHandler(), menu);
    EXPECT_EQ(form.SkinButtonHandler(), 0u);
    form.SetTitleButtonHandlers();
    EXPECT_EQ(form.MenuButtonHandler(), 0u);
}

// An omitted layout counts as 0. A second argument of 1 also presents the form, which leaves a
// background surface in place.
TEST(SkinFormSettings, BackgroundLayoutDefaultsToZeroAndPresentsOnRequest) {
    SkinForm form;
    HWND window = form.Create({.width = 120, .height = 80});
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    form.SetBackgroundLayout(3);
    EXPECT_EQ(form.BackgroundLayout(), 3);
    form.SetBackgroundLayout();
    EXPECT_EQ(form.BackgroundLayout(), 0);
    form.SetBackgroundLayout(1, 1);
    EXPECT_EQ(form.BackgroundLayout(), 1);
    EXPECT_NE(form.BackgroundSurface(), nullptr);
    DestroyWindow(window);
}

// SetLayered changes the WS_EX_LAYERED bit, the window's layered property and IsLayered together.
// It keeps the background surface handle and the full-paint flag as they were.
TEST(SkinFormSettings, SetLayeredSwitchesTheStyleThePropertyAndTheFlagWithoutRepainting) {
    SkinForm form;
    HWND window = form.Create({.width = 120, .height = 80});
    ASSERT_NE(window, nullptr);
    PumpFor(100);
    const HDC layer = form.BackgroundSurface();
    // Captured after the pump, so the comparisons below see the settled value.
    const int fullPaint = form.FullPaint();

    form.SetLayered(0);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 0);
    EXPECT_EQ(form.IsLayered(), 0);
    EXPECT_EQ(form.BackgroundSurface(), layer);
    EXPECT_EQ(form.FullPaint(), fullPaint);

    form.SetLayered(1);
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 1);
    EXPECT_EQ(form.IsLayered(), 1);
    EXPECT_EQ(form.BackgroundSurface(), layer);

    // An omitted value counts as 0.
    form.SetLayered();
    EXPECT_EQ(form.IsLayered(), 0);
    DestroyWindow(window);
}

// Globals, because the handlers are plain function pointers with no context. The test clears them
// before use.
std::vector<std::int32_t> enterCalls;
std::vector<std::int32_t> leaveCalls;
// Receives the form window as a 32-bit integer and records it.
std::int32_t __stdcall MouseEntered(std::int32_t window) {
    enterCalls.push_back(window);
    return 0;
}
std::int32_t __stdcall MouseLeft(std::int32_t window) {
    leaveCalls.push_back(window);
    return 0;
}

// The tracking flag follows hover (1) and leave (0). Each handler must be called exactly once,
// with the window handle truncated to 32 bits as computed into w.
TEST(SkinFormSettings, HoverAndLeaveRaiseTheMouseEnterAndLeaveEventsWithTheWindow) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    enterCalls.clear();
    leaveCalls.clear();
    // Without subroutines nothing is called.
    SendMessageA(window, WM_MOUSEHOVER, 0, 0);
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);
    form.SetMouseEnterHandler(reinterpret_cast<CodeAddress>(&MouseEntered));
    form.SetMouseLeaveHandler(reinterpret_cast<CodeAddress>(&MouseLeft));
    SendMessageA(window, WM_MOUSEHOVER, 0, 0);
    EXPECT_EQ(form.MouseTracking(), 1);
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(form.MouseTracking(), 0);
    const auto w = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));
    EXPECT_EQ(enterCalls, std::vector<std::int32_t>{w});
    EXPECT_EQ(leaveCalls, std::vector<std::int32_t>{w});
    DestroyWindow(window);
}

// ---- Closing ----

std::int32_t closeAnswer = 0;
int closeQueries = 0;
std::int32_t __stdcall AnswerCloseQuery(std::int32_t) {
    ++closeQueries;
    return closeAnswer;
}

// Answers 0, 2 and -1 must keep the window, and only 1 lets it close. The query must run exactly
// once in every case.
TEST(SkinFormSettings, TheCloseQueryAllowsAClosingOnlyOnExactlyOne) {
    for (std::int32_t answer : {0, 2, -1, 1}) {
        SCOPED_TRACE(answer);
        SkinForm form;
        HWND window = form.Create({.width = 100, .height = 60});
        ASSERT_NE(window, nullptr);
        form.SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&AnswerCloseQuery));
        closeAnswer = answer;
        closeQueries = 0;
        form.CloseIfOpen();
        // Posted: nothing happens before the message loop runs.
        EXPECT_EQ(closeQueries, 0);
        EXPECT_TRUE(IsWindow(window));
        // For answer 1, the wait also covers the destruction that follows the query. The 2000 ms
        // limit ends a case that never closes.
        PumpMessagesUntil([&] { return closeQueries > 0 && (answer != 1 || !IsWindow(window)); }, 2000);
        EXPECT_EQ(closeQueries, 1);
        EXPECT_EQ(IsWindow(window) != FALSE, answer != 1);
        EXPECT_EQ(form.Window() != nullptr, answer != 1);
        // A refused form is destroyed here, so the next case starts fresh.
        if (IsWindow(window)) DestroyWindow(window);
    }
}

// With no window, CloseIfOpen leaves Window null.
TEST(SkinFormSettings, CloseIfOpenOnAFormWithoutAWindowDoesNothing) {
    SkinForm form;
    form.CloseIfOpen();
    EXPECT_EQ(form.Window(), nullptr);
}

}  // namespace
