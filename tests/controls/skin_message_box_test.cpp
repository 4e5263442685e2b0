// The skinned message box on real windows: the installer's already-installed notice with its
// countdown, the buttons of each style, the check box, the opacity, the dialog's size and place,
// and what the screen shows.

#include "skin/controls/skin_message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "resources/embedded.h"
#include "skin/controls/image_strip.h"
#include "skin/controls/title_toolbar.h"
#include "skin/form/form_registry.h"
#include "skin/form/text_measure.h"
#include "skin/render/surface.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/message_box_test_helpers.h"
#include "tests/controls/modal_script.h"
#include "tests/form/form_test_helpers.h"

namespace {

using namespace control_test;
using surface_pixels::PixelAt;

// Drives a real skinned message box through scripted steps that run inside its modal showing. Each
// test first builds a ModalScript of waits and actions, then calls Show, which returns only after
// the script has checked the live dialog and closed it. Show's result, the owner's state and any
// out-parameters are therefore checked after the script. The tests cover the countdown notice's
// caption, timer and self-close, and the buttons, captions, icons and beeps of each style. They
// also cover the check box state handed back, a second Show while one is open, and the release of
// callback entry points between showings. Last come the form settings and opacity, the size and
// centring arithmetic, and pixels on the background layer and the screen.
const Text kNoticeMessage = "检测到您当前系统已安装VERO驱动，请先卸载并重启系统后在安装。";
const Text kNoticeTitle = "温馨提示：";
constexpr int kQuestion = MB_ICONQUESTION;

// Options for the notice as the tests show it: question style, the notice title and a ten-second
// countdown. The first caption is CountdownTitle(10), and nine ticks bring it down to
// CountdownTitle(1).
MessageBoxOptions Notice() {
    return {.message = kNoticeMessage, .style = kQuestion, .title = kNoticeTitle, .countdownSeconds = 10};
}

// The rows of the background layer from the top down to well below the caption: the band a
// title redraw touches, its glow included.
std::vector<std::uint32_t> TitleBand(SkinForm& form) {
    HDC background = form.BackgroundSurface();
    std::vector<std::uint32_t> band;
    // Fourteen rows past the caption's bottom take in the glow. A caption ending at row 24 gives
    // rows 0 to 37, each the full form width, stored row by row so that two bands compare element
    // for element.
    const int bottom = form.CaptionRect().bottom + 14;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < form.Width(); ++x) band.push_back(PixelAt(background, x, y));
    return band;
}

// The countdown caption as the user reads it, written out.
std::string CountdownTitle(int seconds) {
    // Used as the expected window text, so it has to stay byte for byte equal to what
    // CountdownCaption builds.
    return kNoticeTitle + "【倒计时：" + std::to_string(seconds) + "】";
}

}  // namespace

// An empty title still gets the bracketed seconds, and zero is written as 0 rather than dropped.
TEST(CountdownCaption, IsTheTitleFollowedByTheSecondsLeftInCornerBrackets) {
    EXPECT_EQ(CountdownCaption("温馨提示：", 10), "温馨提示：【倒计时：10】");
    EXPECT_EQ(CountdownCaption("", 0), "【倒计时：0】");
}

TEST(SkinMessageBox, TheNoticeCountsDownOncePerTickRedrawingItsWholeTitleAndClosesItselfAtTheLimit) {
    ManualCountdown manual;
    OwnerWindow owner;
    SkinMessageBox box;
    ModalScript script;
    UINT_PTR timer = 0;
    // Steps run in order during Show: a Wait holds the script until its condition is true, and a
    // Then acts once.
    script.Wait("shown", [&] { return Shown(box); })
        .Then("the notice", [&] {
            HWND dialog = box.DialogWindow();
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner.window);
            // The owner is disabled while the modal dialog is up; the end of the test checks that
            // Show enabled it again.
            EXPECT_FALSE(IsWindowEnabled(owner.window));
            EXPECT_EQ(WindowText(dialog), CountdownTitle(10));
            // The question icon: the strip's first icon, and the beep of the question style.
            ImageStrip icons;
            icons.Load(embedded::messageBoxIcons);
            EXPECT_GT(box.IconView().GetId(), 0);
            // Image 1 of the strip is the question icon. The question style beeps with the
            // exclamation sound, as the icon table below also expects.
            EXPECT_EQ(box.IconView().GetBackground(), icons.ImageBytes(1));
            EXPECT_EQ(box.LastBeep(), static_cast<UINT>(MB_ICONEXCLAMATION));
            // One button, "确定".
            EXPECT_GT(box.Button(1).GetId(), 0);
            EXPECT_EQ(box.Button(1).GetCaption(), "确定");
            EXPECT_EQ(box.Button(2).GetId(), 0);
            EXPECT_EQ(box.Button(3).GetId(), 0);
            // The timer id is kept so that, once the window is gone, KillTimer can show that no
            // such timer is left.
            timer = box.CountdownTimer();
            EXPECT_NE(timer, 0u);
        });
    // Nine ticks take the caption from 9 down to 1. left is captured by value because these
    // lambdas run later, inside Show, after the loop has ended.
    for (int left = 9; left >= 1; --left) {
        script.Then("tick", [&] { PostCountdownTick(box); })
            .Then("after the tick", [&, left] {
                SCOPED_TRACE(left);
                ASSERT_NE(box.DialogWindow(), nullptr);
                EXPECT_EQ(WindowText(box.DialogWindow()), CountdownTitle(left));
                // The caption and the elapsed seconds always add up to the limit of 10: after the
                // third tick, left is 7 and elapsed is 3.
                EXPECT_EQ(box.ElapsedSeconds(), 10 - left);
                // The band the tick drew equals the one a fresh redraw draws with that caption.
                const std::vector<std::uint32_t> ticked = TitleBand(box.Form());
                box.Form().Redraw();
                EXPECT_TRUE(ticked == TitleBand(box.Form()));
            });
    }
    // The tenth tick shows 0 and asks the dialog to close, which it does at once.
    script.Then("last tick", [&] { PostCountdownTick(box); })
        .Wait("closed by itself", [&] { return box.DialogWindow() == nullptr; });
    // Show is called only now. A dialog closed by its countdown answers None, not a button's
    // result.
    EXPECT_EQ(box.Show(owner.window, Notice()), ToInt(MessageBoxResult::None));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(IsWindowEnabled(owner.window));
    EXPECT_EQ(box.IsOpen(), 0);
    // The timer went with the window.
    EXPECT_EQ(box.CountdownTimer(), 0u);
    // KillTimer with no window returns false when no timer of that id exists, so the countdown's
    // timer was destroyed along with the dialog.
    EXPECT_FALSE(KillTimer(nullptr, timer));
}

namespace {
// Counts the close queries seen. The test that uses it resets it, since a global keeps its value
// from one test to the next in the same process.
int refusedCloses = 0;
// Close-query handler that refuses only the first query (returns 0) and allows every later one
// (returns 1), counting each call.
std::int32_t __stdcall RefuseFirstClose(std::int32_t) {
    return refusedCloses++ == 0 ? 0 : 1;
}
}  // namespace

TEST(SkinMessageBox, ACountdownAtItsLimitStaysThereAndAsksToCloseAgainOnEveryLaterTick) {
    ManualCountdown manual;
    OwnerWindow owner;
    SkinMessageBox box;
    ModalScript script;
    refusedCloses = 0;
    script.Wait("shown", [&] { return Shown(box); }).Then("a close that gets lost", [&] {
        // Installed once the dialog is shown, so it answers the close requests made by the
        // countdown.
        box.Form().SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&RefuseFirstClose));
    });
    // With the limit set to 2 below, two ticks reach 0, and the second one asks to close, which
    // the handler refuses.
    for (int i = 0; i < 2; ++i) script.Then("tick", [&] { PostCountdownTick(box); });
    script.Then("at the limit, the close refused", [&] {
        EXPECT_EQ(refusedCloses, 1);
        ASSERT_NE(box.DialogWindow(), nullptr);
        // Although the dialog stayed open, the elapsed count stays at the limit of 2 and the
        // caption at 0.
        EXPECT_EQ(box.ElapsedSeconds(), 2);
        EXPECT_EQ(WindowText(box.DialogWindow()), CountdownTitle(0));
    });
    // A tick past the limit neither counts on to 3 nor shows a negative number. It repeats the
    // close request, which the handler now allows.
    script.Then("one more tick", [&] { PostCountdownTick(box); });
    script.Wait("closed", [&] { return box.DialogWindow() == nullptr; });
    MessageBoxOptions options = Notice();
    options.countdownSeconds = 2;
    EXPECT_EQ(box.Show(owner.window, options), ToInt(MessageBoxResult::None));
    // Two queries in all: the one refused at the limit and the one allowed on the extra tick.
    EXPECT_EQ(refusedCloses, 2);
    EXPECT_EQ(box.ElapsedSeconds(), 2);
}

TEST(SkinMessageBox, TheNoticesButtonClosesItBeforeTheCountdownEndsAndStopsTheCountdown) {
    ManualCountdown manual;
    OwnerWindow owner;
    SkinMessageBox box;
    ModalScript script;
    UINT_PTR timer = 0;
    script.Wait("shown", [&] { return Shown(box); })
        .Then("tick", [&] { PostCountdownTick(box); })
        .Then("click", [&] {
            // One tick has passed, so the button is clicked with 9 seconds left.
            EXPECT_EQ(WindowText(box.DialogWindow()), CountdownTitle(9));
            timer = box.CountdownTimer();
            ClickControl(box, box.Button(1));
        })
        .Wait("closed", [&] { return box.DialogWindow() == nullptr; });
    // A button close answers that button's result, Ok here, even though a countdown was running.
    EXPECT_EQ(box.Show(owner.window, Notice()), ToInt(MessageBoxResult::Ok));
    EXPECT_TRUE(IsWindowEnabled(owner.window));
    // Closing by the button stops the countdown timer, just as closing by the countdown does.
    EXPECT_EQ(box.CountdownTimer(), 0u);
    EXPECT_FALSE(KillTimer(nullptr, timer));
}

TEST(SkinMessageBox, TheTitleCloseButtonClosesWithoutAResult) {
    OwnerWindow owner;
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); })
        .Then("system close", [&] { PostMessageA(box.DialogWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); })
        .Wait("closed", [&] { return box.DialogWindow() == nullptr; });
    // A system close is not a button press, so even an OK/Cancel box answers None rather than
    // Cancel.
    EXPECT_EQ(box.Show(owner.window, {.message = "m", .style = MB_OKCANCEL}), ToInt(MessageBoxResult::None));
}

namespace message_box_test {

// One showing: its style and captions, the captions the buttons show, the button clicked and the
// answer.
struct ButtonCase {
    const char* name;
    int style;
    // The captions passed as buttonCaptions. In these cases they are shown only when their count
    // equals the style's button count; otherwise the style's own captions appear.
    std::vector<Text> given;
    // Expected captions of buttons 1 onward, left to right. Any button past this count must not
    // exist (id 0).
    std::vector<Text> shown;
    // 1-based index of the button to click.
    int click;
    // What Show must return for that click.
    MessageBoxResult result;
};

class MessageBoxButtons : public ::testing::TestWithParam<ButtonCase> {};

}  // namespace message_box_test

using namespace message_box_test;

TEST_P(MessageBoxButtons, ShowTheirCaptionsLeftToRightAndAnswerTheClickedButtonsResult) {
    const ButtonCase& c = GetParam();
    OwnerWindow owner;
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); })
        .Then("the buttons", [&] {
            const int barWidth = box.ButtonBar().Width();
            for (int i = 1; i <= 3; ++i) {
                SCOPED_TRACE(i);
                SkinButton& button = box.Button(i);
                if (i > static_cast<int>(c.shown.size())) {
                    EXPECT_EQ(button.GetId(), 0);
                    continue;
                }
                EXPECT_EQ(button.GetCaption(), c.shown[static_cast<std::size_t>(i - 1)]);
                // The buttons live in the button bar, so their Left and Top are measured within
                // it.
                EXPECT_EQ(button.GetContainerId(), box.ButtonBar().GetId());
                // 80-pixel buttons two pixels apart, the last ten pixels from the bar's right edge.
                const int fromRight = (static_cast<int>(c.shown.size()) - i + 1) * 82 + 8;
                EXPECT_EQ(button.Left(), barWidth - fromRight);
                EXPECT_EQ(button.Top(), 9);
                EXPECT_EQ(button.Width(), 80);
                EXPECT_EQ(button.Height(), 25);
            }
            ClickControl(box, box.Button(c.click));
        })
        .Wait("closed", [&] { return box.DialogWindow() == nullptr; });
    // The message is the same in every case; the style and the given captions come from the case.
    EXPECT_EQ(box.Show(owner.window, {.message = "请选择。", .style = c.style, .buttonCaptions = c.given}),
              ToInt(c.result));
}

// YesNoCancel puts its cancel button first, so clicking button 1 answers Cancel and button 2
// answers Yes. Captions given in a count that does not fit the style fall back to the style's own.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxButtons,
    ::testing::Values(
        ButtonCase{"Ok", MB_OK, {}, {"确定"}, 1, MessageBoxResult::Ok},
        ButtonCase{"OkGiven", MB_OK | MB_ICONASTERISK, {"知道了"}, {"知道了"}, 1, MessageBoxResult::Ok},
        ButtonCase{"OkCancel", MB_OKCANCEL, {}, {"确定", "取消"}, 2, MessageBoxResult::Cancel},
        ButtonCase{"YesNoGiven", MB_YESNO, {"好", "不好"}, {"好", "不好"}, 1, MessageBoxResult::Yes},
        ButtonCase{"YesNoWrongCount", MB_YESNO, {"一"}, {"是", "否"}, 2, MessageBoxResult::No},
        ButtonCase{"RetryCancel", MB_RETRYCANCEL | MB_ICONHAND, {}, {"重试", "取消"}, 1, MessageBoxResult::Retry},
        ButtonCase{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, {}, {"放弃", "重试", "忽略"}, 3,
                   MessageBoxResult::Ignore},
        ButtonCase{"YesNoCancel", MB_YESNOCANCEL, {}, {"取消", "是", "否"}, 1, MessageBoxResult::Cancel},
        ButtonCase{"YesNoCancelGiven", MB_YESNOCANCEL | MB_ICONQUESTION, {"甲", "乙", "丙"}, {"甲", "乙", "丙"}, 2,
                   MessageBoxResult::Yes},
        ButtonCase{"YesNoCancelTwoGiven", MB_YESNOCANCEL, {"甲", "乙"}, {"取消", "是", "否"}, 3,
                   MessageBoxResult::No}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

namespace message_box_test {

// The icon and beep of a style.
struct IconCase {
    const char* name;
    int style;
    int icon;   // image of the icon strip, 0 none
    // Sound code the box reports through LastBeep.
    UINT beep;
};

class MessageBoxIcons : public ::testing::TestWithParam<IconCase> {};

}  // namespace message_box_test

using namespace message_box_test;

TEST_P(MessageBoxIcons, ShowTheStylesIconAndPlayItsBeep) {
    const IconCase& c = GetParam();
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); }).Then("icon", [&] {
        // The beep is checked even when no icon is shown.
        EXPECT_EQ(box.LastBeep(), c.beep);
        if (c.icon == 0) {
            // With no icon, the icon view is not created, so its id is 0.
            EXPECT_EQ(box.IconView().GetId(), 0);
        } else {
            ImageStrip icons;
            icons.Load(embedded::messageBoxIcons);
            EXPECT_EQ(box.IconView().GetBackground(), icons.ImageBytes(c.icon));
            EXPECT_EQ(box.IconView().Left(), 17);
            EXPECT_EQ(box.IconView().Width(), 48);
            EXPECT_EQ(box.IconView().Height(), 57);
        }
        box.Form().Close();
    });
    // No owner here. The script closes the form itself, so the result is not checked.
    box.Show(nullptr, {.message = "m", .style = c.style});
    EXPECT_TRUE(script.Done());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxIcons,
    ::testing::Values(IconCase{"None", MB_OK, 0, MB_ICONASTERISK},
                      IconCase{"Information", MB_ICONASTERISK, 2, MB_ICONASTERISK},
                      IconCase{"InformationBeforeQuestion", MB_ICONASTERISK | MB_ICONQUESTION, 2, MB_ICONASTERISK},
                      IconCase{"Warning", MB_ICONEXCLAMATION, 3, MB_ICONEXCLAMATION},
                      IconCase{"Error", MB_ICONHAND | MB_YESNO, 3, MB_ICONEXCLAMATION},
                      IconCase{"Question", MB_ICONQUESTION, 1, MB_ICONEXCLAMATION}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

namespace message_box_test {

struct CheckBoxCase {
    const char* name;
    // Passed as showCheckBox; 0 hides the check box.
    int show;
    // Initial checked state: 1 is checked, 0 is unchecked.
    std::int32_t initial;
    // Whether the script clicks the check box once before pressing button 1.
    bool toggle;
    // The value Show must write through checkBoxState.
    std::int32_t expected;
};

class MessageBoxCheckBox : public ::testing::TestWithParam<CheckBoxCase> {};

}  // namespace message_box_test

using namespace message_box_test;

TEST_P(MessageBoxCheckBox, HandsItsStateAtCloseToTheCaller) {
    const CheckBoxCase& c = GetParam();
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); }).Then("check box", [&] {
        if (c.show == 0) {
            EXPECT_EQ(box.CheckBox().GetId(), 0);
        } else {
            EXPECT_EQ(box.CheckBox().GetContainerId(), box.ButtonBar().GetId());
            EXPECT_EQ(box.CheckBox().Checked(), c.initial);
            // The check box is as wide as its caption measured in the 12-pixel font, plus 20
            // pixels.
            EXPECT_EQ(box.CheckBox().Width(), MeasureTextWidth("不再提示", "宋体", 12) + 20);
            if (c.toggle) ClickControl(box, box.CheckBox());
        }
        ClickControl(box, box.Button(1));
    });
    // A value no case expects, so the check below also shows whether Show wrote the state at all.
    std::int32_t state = -5;
    EXPECT_EQ(box.Show(nullptr, {.message = "m",
                                 .showCheckBox = c.show,
                                 .checkBoxCaption = "不再提示",
                                 .checkBoxInitialState = c.initial,
                                 .checkBoxState = &state}),
              ToInt(MessageBoxResult::Ok));
    // A hidden check box still writes 0, whatever the initial state was.
    EXPECT_EQ(state, c.expected);
}

INSTANTIATE_TEST_SUITE_P(States, MessageBoxCheckBox,
                         ::testing::Values(CheckBoxCase{"Hidden", 0, 1, false, 0},
                                           CheckBoxCase{"KeptChecked", 1, 1, false, 1},
                                           CheckBoxCase{"KeptUnchecked", 1, 0, false, 0},
                                           CheckBoxCase{"Checked", 1, 0, true, 1},
                                           CheckBoxCase{"Unchecked", 1, 1, true, 0}),
                         [](const ::testing::TestParamInfo<CheckBoxCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SkinMessageBox, ShowOnAnOpenBoxAnswersAtOnceAndLeavesTheDialogAlone) {
    SkinMessageBox box;
    ModalScript script;
    // A marker: the refused second Show must leave it untouched.
    std::int32_t state = 7;
    script.Wait("shown", [&] { return Shown(box); }).Then("again", [&] {
        HWND dialog = box.DialogWindow();
        // A Show on an open box answers None at once, without writing checkBoxState and without
        // replacing the window or the message.
        EXPECT_EQ(box.Show(nullptr, {.message = "other", .checkBoxState = &state}), ToInt(MessageBoxResult::None));
        EXPECT_EQ(state, 7);
        EXPECT_EQ(box.DialogWindow(), dialog);
        EXPECT_EQ(box.MessageLabel().GetCaption(), "first");
        // Button 2 of the first, OK/Cancel showing is Cancel, which is what the outer Show
        // returns.
        ClickControl(box, box.Button(2));
    });
    EXPECT_EQ(box.Show(nullptr, {.message = "first", .style = MB_OKCANCEL}), ToInt(MessageBoxResult::Cancel));
}

TEST(SkinMessageBox, EveryShowingReleasesTheEntryPointsOfTheLastAndHandsOutFreshOnes) {
    // Entry points alive before the box exists. By the time the box is destroyed at the end of the
    // block, it must have released all of its own.
    const int before = LiveThunkCount();
    {
        SkinMessageBox box;
        // The entry points a showing hands to its form and its buttons.
        const auto inUse = [&] {
            // The form's destroyed event and each button's click event hold the entry points
            // handed out for this showing.
            std::vector<MethodThunk> used = {box.Form().GetEventSubroutine(ToInt(UserEvent::Destroyed))};
            for (int i = 1; i <= 3; ++i) used.push_back(box.Button(i).GetEventSubroutine(ToInt(UserEvent::Click)));
            return used;
        };
        int liveInFirst = 0;
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            ModalScript script;
            script.Wait("shown", [&] { return Shown(box); }).Then("entry points", [&] {
                // Each is the box's callback of this showing, a live entry point.
                const std::vector<MethodThunk> used = inUse();
                // The same callbacks looked up in the box's cache must be exactly the ones
                // installed on the form and buttons.
                const std::vector<MethodThunk> cached = {
                    box.GetMethodCallback(ToInt(MessageBoxCallback::DialogClosed), 1),
                    box.GetMethodCallback(ToInt(MessageBoxCallback::Button1), 1),
                    box.GetMethodCallback(ToInt(MessageBoxCallback::Button2), 1),
                    box.GetMethodCallback(ToInt(MessageBoxCallback::Button3), 1)};
                EXPECT_EQ(used, cached);
                for (MethodThunk thunk : used) EXPECT_FALSE(form_test::IsThunkReleased(thunk));
                if (showing == 1) {
                    // The first showing's count is the baseline. If that showing's entry points
                    // were not released, the second showing's count would be higher.
                    liveInFirst = LiveThunkCount();
                } else {
                    // The first showing's entry points went (the number alive is the same), and
                    // the countdown's entry point asked for between the showings did not survive
                    // into this one, which runs no countdown.
                    EXPECT_EQ(LiveThunkCount(), liveInFirst);
                    for (const auto& item : box.CallbackCache().Items())
                        EXPECT_NE(item.method, ToInt(MessageBoxCallback::CountdownTick));
                }
                ClickControl(box, box.Button(1));
            });
            EXPECT_EQ(box.Show(nullptr, {.message = "m"}), ToInt(MessageBoxResult::Ok));
            // Five callbacks: no countdown, so no timer procedure.
            EXPECT_EQ(box.CallbackCache().Items().size(), 5u);
            if (showing == 1) {
                // Asks for the countdown callback between the showings, so the second showing can
                // check that it was dropped.
                ASSERT_NE(box.GetMethodCallback(ToInt(MessageBoxCallback::CountdownTick), 4), 0u);
            }
        }
    }
    // Once the box is destroyed, every entry point it made has been released.
    EXPECT_EQ(LiveThunkCount(), before);
}

TEST(SkinMessageBox, TheDialogIsALayeredModalFormWithItsBorderAnimationsTaskbarButtonAndCloseButtonOnly) {
    // Needed so that the title bar can be cast to TitleToolbar below.
    UseSkinToolbarTitleBars();
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); }).Then("settings", [&] {
        SkinForm& form = box.Form();
        HWND dialog = box.DialogWindow();
        EXPECT_EQ(form.IsModal(), 1);
        EXPECT_EQ(form.IsLayered(), 1);
        EXPECT_EQ(form.IsResizable(), 0);
        EXPECT_EQ(form.ShowAnimationStyle(), ToInt(ShowAnimation::BounceIn));
        EXPECT_EQ(form.CloseAnimationStyle(), ToInt(CloseAnimation::PulseFadeOut));
        const LONG exStyle = GetWindowLongA(dialog, GWL_EXSTYLE);
        // WS_EX_APPWINDOW without WS_EX_TOOLWINDOW gives the dialog a taskbar button.
        EXPECT_NE(exStyle & WS_EX_APPWINDOW, 0);
        EXPECT_EQ(exStyle & WS_EX_TOOLWINDOW, 0);
        // One title button: close.
        ASSERT_NE(form.GetTitleBar(), nullptr);
        SkinToolbar& buttons = static_cast<TitleToolbar*>(form.GetTitleBar())->Toolbar();
        ASSERT_EQ(buttons.ItemCount(), 1);
        EXPECT_EQ(buttons.ItemText(1), "关闭");
        // Without a countdown: the plain title and no timer.
        EXPECT_EQ(WindowText(dialog), "提示");
        EXPECT_EQ(box.CountdownTimer(), 0u);
        // The frame and title: the picture of a form made with a border of 0x606060, rounded
        // corners and the dialog's title font, whose rounded corner is left empty.
        EXPECT_EQ(form.TitleColour(), 0);
        EXPECT_EQ(form.TitleSize(), 13);
        EXPECT_EQ(form.TitleShadow(), 1);
        EXPECT_EQ(form.TitleShadowColour(), 0xFFFFFF);
        // A plain form made with the settings the dialog should have; the dialog's background must
        // match it pixel for pixel.
        SkinForm reference;
        HWND window = reference.Create({.x = 0, .y = 0, .width = form.Width(), .height = form.Height(), .visible = 0,
                                        .title = "提示", .backgroundColour = 0xFFFFFF, .backgroundAlpha = 250,
                                        .border = 1, .borderColour = 0x606060, .roundCorners = 1,
                                        .titleButtons = ToInt(TitleButton::Close)});
        ASSERT_NE(window, nullptr);
        // The reference gets the same title font settings the dialog reports above.
        reference.SetTitleFont(std::nullopt, 0, 13, std::nullopt, 1, 0xFFFFFF);
        reference.Redraw(0);
        // Pixel (0,0) lies in the rounded corner, so its alpha is 0.
        EXPECT_EQ(surface_pixels::Alpha(PixelAt(form.BackgroundSurface(), 0, 0)), 0);
        EXPECT_TRUE(surface_pixels::AllPixels(form.BackgroundSurface()) ==
                    surface_pixels::AllPixels(reference.BackgroundSurface()));
        DestroyWindow(window);
        form.Close();
    });
    // countdownSeconds 0 means no countdown, so the title stays plain and no timer runs.
    box.Show(nullptr, {.message = "好。", .title = "提示", .countdownSeconds = 0});
    EXPECT_TRUE(script.Done());
}

// The opacity a showing gives and the alpha of the dialog's white background.
TEST(SkinMessageBox, TheBackgroundTakesTheGivenOpacityAnd250WhenNoneIsGiven) {
    // Without an opacity the background alpha must be 250; 255 and 128 must be used as given.
    for (std::optional<int> opacity : {std::optional<int>{}, std::optional<int>{255}, std::optional<int>{128}}) {
        SCOPED_TRACE(opacity.value_or(-1));
        SkinMessageBox box;
        ModalScript script;
        script.Wait("shown", [&] { return Shown(box); }).Then("alpha", [&] {
            const int expected = opacity.value_or(250);
            EXPECT_EQ(box.Form().BackgroundAlpha(), expected);
            // A background pixel below the title, away from the text: white at that alpha.
            const std::uint32_t pixel = PixelAt(box.Form().BackgroundSurface(), 40, box.Form().Height() / 2);
            EXPECT_EQ(surface_pixels::Alpha(pixel), expected);
            box.Form().Close();
        });
        box.Show(nullptr, {.message = "m", .opacity = opacity});
    }
}

namespace message_box_test {

// The dialog's size from its texts, and its place centred on the owner (or the work area's size
// at the screen origin), as the layout asks for it.
struct PlaceCase {
    const char* name;
    Text message;
    Text checkBoxCaption;
    // When false, the box is shown with no owner and is centred on the work area's size at the
    // screen origin instead of on ownerRect.
    bool owned;
    // The owner window's rectangle in screen pixels. The owner is made from it in every case, even
    // when it is not passed.
    RECT ownerRect;
};

class MessageBoxPlace : public ::testing::TestWithParam<PlaceCase> {};

}  // namespace message_box_test

using namespace message_box_test;

TEST_P(MessageBoxPlace, IsSizedForItsTextsAndCentredTruncatingTowardZero) {
    const PlaceCase& c = GetParam();
    // The expected geometry, rebuilt from text measures: the check box is its caption's width plus
    // 20.
    const int checkBoxWidth = MeasureTextWidth(c.checkBoxCaption, "宋体", 12) + 20;
    // The width is the wider of check box plus 300 and message plus 88, capped at 600.
    int width = std::max(checkBoxWidth + 300, MeasureTextWidth(c.message, "宋体", 14) + 88);
    if (width > 600) width = 600;
    // The message is measured wrapped to width minus 88; at the 600 cap that is 512, as the next
    // test measures.
    const int textHeight = MeasureTextSize(c.message, "宋体", 14, 0, width - 88, 0).height;
    // The height is the text height plus 90, but never under 150.
    const int height = std::max(150, textHeight + 90);
    RECT r{0, 0, WorkAreaWidth(), WorkAreaHeight()};
    if (c.owned) r = c.ownerRect;
    // Dividing by 2.0 and casting truncates toward zero, not down. Take the 321-by-150 dialog
    // MeasureMessageBox gives for the short message, on the owner at -300,-200 that is 300 by 101.
    // Then x = -300 + (300-321)/2.0 = -310.5, which becomes -310, and y = -224.5, which becomes
    // -224, where floor would give -311 and -225.
    const int x = static_cast<int>(r.left + ((r.right - r.left) - width) / 2.0);
    const int y = static_cast<int>(r.top + ((r.bottom - r.top) - height) / 2.0);

    OwnerWindow owner(c.ownerRect);
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); }).Then("place", [&] {
        RECT expected{x, y, x + width, y + height};
        RECT actual{};
        GetWindowRect(box.DialogWindow(), &actual);
        EXPECT_TRUE(EqualRect(&actual, &expected))
            << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom << " expected "
            << x << "," << y << "," << x + width << "," << y + height;
        EXPECT_EQ(box.CheckBoxWidth(), checkBoxWidth);
        // The message wraps within the label, which leaves the icon's room on the left.
        EXPECT_EQ(box.MessageLabel().MultiLine(), 1);
        EXPECT_EQ(box.MessageLabel().Left(), 79);
        // The label leaves 79 pixels on the left for the icon and 7 on the right, hence width
        // minus 86.
        EXPECT_EQ(box.MessageLabel().Width(), width - 86);
        // The button bar starts 40 pixels above the dialog's bottom.
        EXPECT_EQ(box.ButtonBar().Top(), height - 40);
        box.Form().Close();
    });
    box.Show(c.owned ? owner.window : nullptr, {.message = c.message, .checkBoxCaption = c.checkBoxCaption});
    EXPECT_TRUE(script.Done());
}

const Text kLongMessage =
    "这是一条很长的提示信息，它的宽度超过了消息框允许的最大宽度，所以它必须在标签里换行显示，"
    "消息框的高度也随着换行后的文字高度一起增加，直到所有的文字都能显示出来为止。"
    "为了让高度超过最小高度，这条信息还要再长一些：安装程序会先检查系统里已经安装的驱动，"
    "然后写出驱动安装包，运行安装程序，等待它结束，最后检查安装的结果并提示重新启动计算机。";

// The HalfPixel cases make the gap between owner and dialog odd, so centring lands on a half
// pixel. The negative owner makes truncation toward zero differ from floor.
INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxPlace,
    ::testing::Values(
        PlaceCase{"ShortOnOwner", "好。", "", true, {100, 80, 700, 480}},
        PlaceCase{"HalfPixelOnOwner", "好。", "", true, {101, 81, 101 + 500, 81 + 301}},
        PlaceCase{"HalfPixelLeftOfTheScreen", "好。", "", true, {-300, -200, -300 + 300, -200 + 101}},
        PlaceCase{"NoticeOnOwner", "检测到您当前系统已安装VERO驱动，请先卸载并重启系统后在安装。", "", true,
                  {0, 0, 747, 469}},
        PlaceCase{"WideCheckBoxCaption", "好。", "以后不再显示这条提示信息", true, {100, 80, 700, 480}},
        PlaceCase{"LongMessageWraps", kLongMessage, "", true, {100, 80, 700, 480}},
        PlaceCase{"WithoutOwner", "好。", "", false, {100, 80, 700, 480}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(SkinMessageBox, ALongMessageMakesTheWidestDialogAndGrowsItsHeight) {
    // 512 is the label's text width at the 600 cap, 600 minus 88.
    const TextSize wrapped = MeasureTextSize(kLongMessage, "宋体", 14, 0, 512, 0);
    const MessageBoxGeometry g = MeasureMessageBox(kLongMessage, "");
    EXPECT_EQ(g.width, 600);
    EXPECT_EQ(g.height, wrapped.height + 90);
    EXPECT_GT(g.height, 150);
    // A short message stays at the 150-pixel minimum height and 321 pixels wide, far under the
    // cap.
    EXPECT_EQ(MeasureMessageBox("好。", "").height, 150);
    EXPECT_EQ(MeasureMessageBox("好。", "").width, 321);
}

TEST(SkinMessageBox, TheScreenShowsTheNoticesIconButtonAndTitle) {
    ManualCountdown manual;
    OwnerWindow owner;
    SkinMessageBox box;
    ModalScript script;
    script.Wait("shown", [&] { return Shown(box); })
        .Then("screenshot", [&] {
            RECT d{};
            GetWindowRect(box.DialogWindow(), &d);
            // The dialog's composed picture, kept to compare against what the screen shows.
            Surface kept(ComposeNow(box.DialogWindow()));
            // The screen under the dialog, copied at once.
            Surface shot(CreateDibDc(RECT{0, 0, d.right - d.left, d.bottom - d.top}));
            HDC screen = GetDC(nullptr);
            BitBlt(shot.get(), 0, 0, d.right - d.left, d.bottom - d.top, screen, d.left, d.top, SRCCOPY);
            ReleaseDC(nullptr, screen);
            auto ScreenAt = [&](int x, int y) {
                const std::uint32_t p = PixelAt(shot, x, y);
                // Surface pixels are 0xAARRGGBB; RGB packs their channels into a COLORREF and
                // drops the alpha.
                return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            };
            // Xvfb shows a layered window's premultiplied colour over black, unblended: the screen
            // shows exactly the colour channels of the dialog's picture.
            auto rgbOf = [](std::uint32_t argb) {
                return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            };
            // The icon: the question mark's orange in the icon's middle.
            const RECT icon = box.IconView().GetFormRect();
            int orange = 0;
            for (int y = icon.top; y < icon.bottom; ++y) {
                for (int x = icon.left; x < icon.left + 47; ++x) {
                    const COLORREF s = ScreenAt(x, y);
                    EXPECT_EQ(s, rgbOf(PixelAt(kept, x, y))) << x << "," << y;
                    // Pixels with high red, middling green and low blue. More than 50 of them
                    // means the orange glyph reached the screen, not just the background.
                    if (GetRValue(s) > 180 && GetGValue(s) > 60 && GetGValue(s) < 200 && GetBValue(s) < 90) ++orange;
                }
            }
            EXPECT_GT(orange, 50);
            // The button's face in its middle.
            const RECT b = box.Button(1).GetFormRect();
            const int bx = (b.left + b.right) / 2;
            const int by = (b.top + b.bottom) / 2 + 6;
            EXPECT_EQ(ScreenAt(bx, by), rgbOf(PixelAt(kept, bx, by)));
            // Not black: an undrawn or fully transparent pixel would show as black here.
            EXPECT_NE(ScreenAt(bx, by), RGB(0, 0, 0));
            // The title: dark text pixels inside the caption rectangle.
            const RECT t = box.Form().CaptionRect();
            int dark = 0;
            for (int y = t.top; y < t.bottom; ++y) {
                for (int x = t.left; x < t.right; ++x) {
                    const COLORREF s = ScreenAt(x, y);
                    // Dark means every channel under 90. More than 30 such pixels in the caption
                    // rectangle means title text was drawn.
                    if (GetRValue(s) < 90 && GetGValue(s) < 90 && GetBValue(s) < 90) ++dark;
                }
            }
            EXPECT_GT(dark, 30);
            box.Form().Close();
        });
    box.Show(owner.window, Notice());
    EXPECT_TRUE(script.Done());
}

TEST(SkinMessageBox, ThePanelsIconAndMessageFillTheDialogAsItsSizeAsksAndNoCountdownLeavesThePlainTitle) {
    // The message box's accent 0xB26600 as straight ARGB colours.
    // The message box's accent 0xB26600 as a straight colour.
    constexpr face_pixels::Rgba kAccent{0x00, 0x66, 0xB2, 0};
    struct Case {
        const char* name;
        Text message;
        int countdown;
    };
    // A negative countdown and a zero one both mean no countdown. The wrapped message reaches the
    // 600-pixel width cap.
    const Case cases[] = {{"one line", "好。", -3}, {"wrapped", kLongMessage, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageBoxGeometry g = MeasureMessageBox(c.message, "");
        const int w = g.width, h = g.height;
        // The icon is centred in the area between the title and the bar. With h 150,
        // (int)(150-65.0) is 85, (85-57)/2.0 is 14, and adding 25 gives row 39.
        const int iconTop = static_cast<int>((static_cast<int>(h - 65.0) - 57) / 2.0 + 25);
        SkinMessageBox box;
        ModalScript script;
        script.Wait("shown", [&] { return Shown(box); }).Then("layout", [&] {
            EXPECT_EQ(WindowText(box.DialogWindow()), "标题");
            EXPECT_EQ(box.CountdownTimer(), 0u);
            const struct {
                const char* name;
                SkinControl& control;
                RECT rect;
            } places[] = {
                {"back panel", box.BackPanel(), {1, 1, w - 1, h - 39}},
                {"button bar", box.ButtonBar(), {1, h - 40, w - 1, h - 1}},
                {"icon", box.IconView(), {17, iconTop, 17 + 48, iconTop + 57}},
                {"message", box.MessageLabel(), {79, 28, 79 + w - 86, 28 + h - 68}},
            };
            for (const auto& place : places) {
                SCOPED_TRACE(place.name);
                const RECT actual = place.control.GetFormRect();
                EXPECT_TRUE(EqualRect(&actual, &place.rect))
                    << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom;
            }
            // The message: black 14-pixel "宋体" with a light grey glow.
            const FontSettings font = box.MessageLabel().GetFontSettings();
            EXPECT_EQ(std::tie(font.face, font.colour, font.size, font.style, font.glow, font.glowColour),
                      std::make_tuple(Text("宋体"), 0, 14, 0, 1, 0xC0C0C0));
            // The panels' gradients: the panel from the accent at 60 down to white at 240, the bar
            // from white at 200 down to the accent at 20. Their top rows show the first colours,
            // and each panel is the picture of a shape made with those settings.
            FormRecord& record = *formRegistry.Find(box.DialogWindow());
            HDC panel = record.controls(box.BackPanel().GetId())->surface.get();
            HDC bar = record.controls(box.ButtonBar().GetId())->surface.get();
            using face_pixels::LooksLike;
            using face_pixels::Rgba;
            EXPECT_TRUE(LooksLike(PixelAt(panel, w / 2, 0), Rgba{kAccent.r, kAccent.g, kAccent.b, 60}));
            EXPECT_TRUE(LooksLike(PixelAt(bar, w / 2, 0), Rgba{255, 255, 255, 200}));
            SkinForm other;
            // A hidden form the dialog's size, to host reference shapes made with the same
            // gradient settings.
            HWND window = other.Create({.width = w, .height = h, .visible = 0});
            ASSERT_NE(window, nullptr);
            SkinShape panelShape, barShape;
            // The panel shape is two pixels narrower than the dialog and h minus 40 tall, like the
            // panel rect above. Create returns its control id, 1 as the form's first shape, which
            // indexes made.controls below.
            ASSERT_EQ(panelShape.Create(window, {.width = w - 2, .height = h - 40, .kind = ShapeKind::Rectangle,
                                                 .borderStyle = ShapeBorderStyle::None}),
                      1);
            panelShape.SetGradient(GradientDirection::TopToBottom, 0xB26600, 60, 0xFFFFFF, 240);
            // The bar shape is 39 rows tall like the bar rect, and becomes control 2.
            ASSERT_EQ(barShape.Create(window, {.width = w - 2, .height = 39, .kind = ShapeKind::Rectangle,
                                               .borderStyle = ShapeBorderStyle::None}),
                      2);
            barShape.SetGradient(GradientDirection::TopToBottom, 0xFFFFFF, 200, 0xB26600, 20);
            panelShape.Refresh();
            barShape.Refresh();
            FormRecord& made = *formRegistry.Find(window);
            // Each surface must match in full: the dialog's panels are drawn exactly as shapes
            // with these gradients are.
            EXPECT_TRUE(surface_pixels::AllPixels(panel) == surface_pixels::AllPixels(made.controls(1)->surface.get()));
            EXPECT_TRUE(surface_pixels::AllPixels(bar) == surface_pixels::AllPixels(made.controls(2)->surface.get()));
            DestroyWindow(window);
            box.Form().Close();
        });
        box.Show(nullptr, {.message = c.message, .style = MB_ICONASTERISK, .title = "标题",
                           .countdownSeconds = c.countdown});
        EXPECT_TRUE(script.Done());
    }
}
