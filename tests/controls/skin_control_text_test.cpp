/*
 * Checks how a skin control keeps its font, background, user fields and per-method callbacks. Each
 * test builds a TestControl, or a Counter subclass that adds one method, and reads the settings
 * back through its getters. Tests that need a live window call Create on a ShownForm's window
 * first. Face names are compared through FallbackFace, so results hold whether or not the
 * preferred face is installed.
 */
#include <gtest/gtest.h>

#include "skin/controls/skin_control.h"
#include "skin/form/form_support.h"
#include "skin/form/method_table.h"
#include "skin/form/text_measure.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/test_control.h"

namespace {

using namespace control_test;

// The face a control ends up with when it asks for one the system lacks.
Text FallbackFace() {
    // The preferred face wins when the system has it; otherwise the second face is expected.
    return FontExists("微软雅黑") ? Text("微软雅黑") : Text("宋体");
}

}  // namespace

TEST(ControlText, EveryControlStartsWithTheClassDefaults) {
    TestControl control;
    const FontSettings font = control.GetFontSettings();
    // The default face is the second name when installed, and otherwise whatever FallbackFace
    // yields.
    EXPECT_EQ(font.face, FontExists("宋体") ? Text("宋体") : FallbackFace());
    EXPECT_EQ(font.colour, 0);
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.style, 0);
    EXPECT_EQ(font.glow, 0);
    EXPECT_EQ(font.glowColour, 0xFFFFFF);
    EXPECT_EQ(font.glowSize, 4);
    EXPECT_EQ(control.BackColor(), 0);
    EXPECT_EQ(control.GetBackAlpha(), 0);
    EXPECT_EQ(control.GetUserValue(), 0);
    EXPECT_EQ(control.GetUserInt(), 0);
    EXPECT_TRUE(control.Animations().empty());
    EXPECT_TRUE(control.CallbackCache().Items().empty());
    EXPECT_EQ(control.AnimationTimer(), 0u);
}

TEST(ControlText, SetFontReplacesOnlyWhatIsGivenAndFallsBackForAMissingFace) {
    TestControl control;
    control.SetFont("宋体", 0x112233, 20, 1, 1, 0x445566, 6);
    // A nullopt face with only a colour given leaves the size, style and glow fields from the
    // previous call unchanged.
    control.SetFont(std::nullopt, 0x0000FF);
    FontSettings font = control.GetFontSettings();
    EXPECT_EQ(font.face, "宋体");
    EXPECT_EQ(font.colour, 0x0000FF);
    EXPECT_EQ(font.size, 20);
    EXPECT_EQ(font.style, 1);
    EXPECT_EQ(font.glow, 1);
    EXPECT_EQ(font.glowColour, 0x445566);
    EXPECT_EQ(font.glowSize, 6);

    struct Case {
        const char* face;
        Text expected;
    };
    // An unknown name and the empty string both fall back, while an installed face is kept as
    // given.
    const Case cases[] = {{"Vero No Such Face 7", FallbackFace()}, {"", FallbackFace()}, {"宋体", "宋体"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        control.SetFont(Text(c.face));
        EXPECT_EQ(control.GetFontSettings().face, c.expected);
    }
}

TEST(ControlText, SetFontExDefaultsTheGlowSizeToTwoAndSetFontKeepsIt) {
    TestControl control;
    // SetFontEx returns the glow size it ends with, which is 2 when none is passed.
    EXPECT_EQ(control.SetFontEx("宋体"), 2);
    EXPECT_EQ(control.GetFontSettings().glowSize, 2);
    control.SetFont(std::nullopt, 0x10);
    EXPECT_EQ(control.GetFontSettings().glowSize, 2);
    // The seventh argument is the glow size, so passing 9 returns 9.
    EXPECT_EQ(control.SetFontEx(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 9), 9);
}

TEST(ControlText, FontSettingsAreACopyThatOutlivesLaterChanges) {
    TestControl control;
    control.SetFont("宋体", 0x123456, 15);
    // GetFontSettings returns a value, so the later SetFont cannot alter before.
    const FontSettings before = control.GetFontSettings();
    control.SetFont("Vero No Such Face 8", 0, 30);
    EXPECT_EQ(before.face, "宋体");
    EXPECT_EQ(before.colour, 0x123456);
    EXPECT_EQ(before.size, 15);
}

TEST(ControlText, BackgroundSettersRepaintInFullUnlessToldNot) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.backgroundColour = 0x0000FF, .backgroundAlpha = 30}), 1);
    EXPECT_EQ(control.BackColor(), 0x0000FF);
    EXPECT_EQ(control.BackAlpha(), 30);
    // Clearing the recorded repaints means only the setter calls below are counted.
    control.redraws.clear();
    EXPECT_EQ(control.BackColor(0x00FF00), 0);
    EXPECT_EQ(control.BackColor(), 0x00FF00);
    // A second argument of 0 suppresses the repaint, so the single Full entry comes from
    // BackColor(0x00FF00).
    EXPECT_EQ(control.BackAlpha(99, 0), 0);
    EXPECT_EQ(control.GetBackAlpha(), 99);
    EXPECT_EQ(control.redraws, std::vector<RedrawMode>{RedrawMode::Full});
    // A nullopt colour keeps 0x00FF00, and the alpha 12 is returned; the count staying at 1 shows
    // no repaint was recorded.
    EXPECT_EQ(control.SetBackground(std::nullopt, 12), 12);
    EXPECT_EQ(control.BackColor(), 0x00FF00);
    EXPECT_EQ(control.redraws.size(), 1u);
}

TEST(ControlText, UserFieldsAreTheApplicationsAndGoBackToZeroAtDestruction) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window), 1);
    control.SetUserValue(41);
    control.SetUserInt(42);
    EXPECT_EQ(control.GetUserValue(), 41);
    EXPECT_EQ(control.GetUserInt(), 42);
    // ClearUserInt zeroes only the integer field and leaves the user value at 41.
    control.ClearUserInt();
    EXPECT_EQ(control.GetUserInt(), 0);
    control.SetUserInt(43);
    // Destroy resets both user fields to 0.
    control.Destroy();
    EXPECT_EQ(control.GetUserValue(), 0);
    EXPECT_EQ(control.GetUserInt(), 0);
}

namespace {

// A control class whose one appended operation adds a step to its count.
struct Counter : TestControl {
    int hits = 0;
    // The thunk passes a cell holding the object pointer, so Hit dereferences it twice and returns
    // the running total.
    static std::int32_t __stdcall Hit(Counter** cell, std::int32_t step) noexcept {
        (*cell)->hits += step;
        return (*cell)->hits;
    }
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t count) override {
        // The table is built once per process and shared by every Counter.
        static const auto table = MethodTableOf<Counter, &Hit>();
        return MakeTableThunk(table, this, n, count);
    }
};

}  // namespace

TEST(ControlText, ClassCallbacksAreMadeOncePerMethodAndFreedAtDestruction) {
    ShownForm f;
    Counter control;
    ASSERT_EQ(control.Create(f.window), 1);
    const MethodThunk entry = control.GetMethodCallback(1, 1);
    ASSERT_NE(entry, 0u);
    // A repeated request returns the cached thunk instead of making a new one.
    EXPECT_EQ(control.GetMethodCallback(1, 1), entry);
    // Starting from 0 hits, a step of 5 gives 5.
    EXPECT_EQ(CallSubroutine(entry, {5}), 5);
    EXPECT_EQ(control.hits, 5);
    // Another argument count than the operation takes gives no entry point.
    EXPECT_EQ(control.GetMethodCallback(2, 1), 0u);
    Counter other;
    // A Counter that was never created, asked for three arguments, also yields 0.
    EXPECT_EQ(other.GetMethodCallback(1, 3), 0u);
    control.Destroy();
    // Destroy releases each cached thunk and empties the cache.
    EXPECT_TRUE(form_test::IsThunkReleased(entry));
    EXPECT_TRUE(control.CallbackCache().Items().empty());
}
