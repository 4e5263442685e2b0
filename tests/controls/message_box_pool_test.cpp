// The message-box pool: one box at start, a new box only while every box is busy, the lowest idle
// box reused, boxes that stay in place while the pool grows under them, and the default opacity.

#include "skin/controls/message_box_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/controls/control_test_helpers.h"
#include "tests/controls/message_box_test_helpers.h"
#include "tests/controls/modal_script.h"

namespace {

using namespace control_test;

}  // namespace

// The pool starts with one box, and FindIdle answers its 1-based index, or 0 while that box's Show
// is running; once Show returns the box is idle again, so the pool does not grow.
TEST(MessageBoxPool, StartsWithOneIdleBoxThatTheFirstShowingUses) {
    MessageBoxPool pool;
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.FindIdle(), 1);
    ModalScript script;
    // The steps run inside the modal loop that the Show call below enters, which is why the first
    // step sees no idle box.
    script.Wait("shown", [&] { return Shown(pool.Box(1)); }).Then("open", [&] {
        EXPECT_EQ(pool.FindIdle(), 0);
        ClickControl(pool.Box(1), pool.Box(1).Button(1));
    });
    EXPECT_EQ(pool.Show(nullptr, {.message = "m"}), ToInt(MessageBoxResult::Ok));
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.FindIdle(), 1);
}

TEST(MessageBoxPool, ABoxShownWhileTheFirstIsOpenIsAppendedAndALaterShowingReusesTheFirst) {
    MessageBoxPool pool;
    // The box's address is kept to prove that Box(1) stays in place when the pool appends a second
    // box.
    SkinMessageBox* first = &pool.Box(1);
    // -2 means the inner Show has not returned yet.
    int inner = -2;
    ModalScript script;
    script.Wait("first shown", [&] { return Shown(*first); })
        .Then("second, from inside the first's loop", [&] {
            // This runs inside the first box's loop while every box is busy, so the pool appends
            // box 2 and this call blocks in a nested loop where the later steps run.
            inner = pool.Show(nullptr, {.message = "inner", .style = MB_YESNO});
        })
        .Wait("second shown", [&] { return pool.Count() == 2 && Shown(pool.Box(2)); })
        .Then("close the second", [&] {
            // The first box did not move while the pool grew, and it is still open under the second.
            EXPECT_EQ(&pool.Box(1), first);
            EXPECT_EQ(first->IsOpen(), 1);
            EXPECT_EQ(pool.Box(2).MessageLabel().GetCaption(), "inner");
            // Button 2 of an MB_YESNO box answers No, which the next step checks.
            ClickControl(pool.Box(2), pool.Box(2).Button(2));
        })
        .Wait("back in the first", [&] { return pool.Box(2).IsBusy() == 0; })
        .Then("close the first", [&] {
            EXPECT_EQ(inner, ToInt(MessageBoxResult::No));
            // The first box still answers its own buttons.
            ClickControl(*first, first->Button(2));
        });
    // Button 2 of an MB_OKCANCEL box answers Cancel.
    EXPECT_EQ(pool.Show(nullptr, {.message = "outer", .style = MB_OKCANCEL}), ToInt(MessageBoxResult::Cancel));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(pool.Count(), 2);
    // Both boxes are idle now, and FindIdle picks the lowest one, box 1.
    EXPECT_EQ(pool.FindIdle(), 1);

    ModalScript again;
    again.Wait("shown", [&] { return Shown(*first); }).Then("close", [&] {
        // Box 1 is reused, so box 2 stays closed and Count stays 2.
        EXPECT_EQ(pool.Box(2).IsOpen(), 0);
        ClickControl(*first, first->Button(1));
    });
    EXPECT_EQ(pool.Show(nullptr, {.message = "again"}), ToInt(MessageBoxResult::Ok));
    EXPECT_TRUE(again.Done());
    EXPECT_EQ(pool.Count(), 2);
}

TEST(MessageBoxPool, ABoxWhoseDialogClosedUnderANestedDialogStaysBusyUntilItsShowReturns) {
    MessageBoxPool pool;
    SkinMessageBox& outer = pool.Box(1);
    int middle = -2;
    int third = -2;
    ModalScript script;
    script.Wait("outer shown", [&] { return Shown(outer); })
        .Then("a box over it", [&] { middle = pool.Show(nullptr, {.message = "middle"}); })
        .Wait("middle shown", [&] { return pool.Count() == 2 && Shown(pool.Box(2)); })
        .Then("the outer dialog closes inside the middle's loop", [&] {
            // The outer dialog closes while the middle box's loop runs, so the outer box's Show
            // cannot return until that nested loop ends.
            PostMessageA(outer.DialogWindow(), WM_CLOSE, 0, 0);
        })
        .Wait("outer closed", [&] { return outer.IsOpen() == 0; })
        .Then("a third box", [&] {
            // The outer box's Show is still on the stack: it is not idle.
            EXPECT_EQ(outer.IsBusy(), 1);
            // The outer box is still busy and the middle box is open, so no box is idle and the
            // third showing appends box 3.
            EXPECT_EQ(pool.FindIdle(), 0);
            third = pool.Show(nullptr, {.message = "third", .style = MB_OKCANCEL});
        })
        .Wait("third shown", [&] { return pool.Count() == 3 && Shown(pool.Box(3)); })
        .Then("close the third", [&] { ClickControl(pool.Box(3), pool.Box(3).Button(2)); })
        .Wait("third closed", [&] { return pool.Box(3).IsBusy() == 0; })
        .Then("close the middle", [&] { ClickControl(pool.Box(2), pool.Box(2).Button(1)); });
    // The outer dialog was closed without a button, so its Show answers None once the nested loops
    // have unwound.
    EXPECT_EQ(pool.Show(nullptr, {.message = "outer"}), ToInt(MessageBoxResult::None));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(middle, ToInt(MessageBoxResult::Ok));
    EXPECT_EQ(third, ToInt(MessageBoxResult::Cancel));
    EXPECT_EQ(pool.Count(), 3);
    // Once all three Show calls have returned, box 1 is the lowest idle box.
    EXPECT_EQ(pool.FindIdle(), 1);
}

TEST(MessageBoxPool, ShowingsWithoutAnOpacityHaveA230Background) {
    // The cases are no opacity, which expects alpha 230, and an explicit 255, which expects the
    // value given.
    for (std::optional<int> opacity : {std::optional<int>{}, std::optional<int>{255}}) {
        // -1 labels the case with no opacity in the trace.
        SCOPED_TRACE(opacity.value_or(-1));
        MessageBoxPool pool;
        ModalScript script;
        script.Wait("shown", [&] { return Shown(pool.Box(1)); }).Then("alpha", [&] {
            SkinForm& form = pool.Box(1).Form();
            // The pixel is sampled 40 pixels from the left edge, at mid-height of the form's
            // background.
            const std::uint32_t pixel = surface_pixels::PixelAt(form.BackgroundSurface(), 40, form.Height() / 2);
            EXPECT_EQ(surface_pixels::Alpha(pixel), opacity.value_or(230));
            // Closing the form ends the modal loop, and the test ignores the value that Show
            // returns.
            form.Close();
        });
        pool.Show(nullptr, {.message = "m", .opacity = opacity});
        EXPECT_TRUE(script.Done());
    }
}

TEST(ShowMessageBox, ShowsTheInstallersNoticeOnTheProcessPool) {
    // ManualCountdown keeps the countdown from ticking, so the caption still carries the starting
    // 10 seconds.
    ManualCountdown manual;
    OwnerWindow owner;
    ModalScript script;
    SkinMessageBox* shown = nullptr;
    script.Wait("shown", [&] {
        // The process-wide pool may hold boxes from earlier tests, so every box is scanned for the
        // one shown.
        for (int i = 1; i <= messageBoxPool().Count(); ++i) {
            if (Shown(messageBoxPool().Box(i))) shown = &messageBoxPool().Box(i);
        }
        return shown != nullptr;
    }).Then("click", [&] {
        EXPECT_EQ(WindowText(shown->DialogWindow()), "温馨提示：【倒计时：10】");
        EXPECT_EQ(shown->Owner(), owner.window);
        ClickControl(*shown, shown->Button(1));
    });
    EXPECT_EQ(ShowMessageBox(owner.window, {.message = "检测到您当前系统已安装VERO驱动，请先卸载并重启系统后在安装。",
                                            .style = MB_ICONQUESTION,
                                            .title = "温馨提示：",
                                            .countdownSeconds = 10}),
              ToInt(MessageBoxResult::Ok));
    EXPECT_TRUE(script.Done());
    // Once the dialog has ended, the owner window must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner.window));
}
