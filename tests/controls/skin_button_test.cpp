// The push button on a real form: the installer's install button with its four faces at its own
// place, the hover fade, the pressed look, Space as a click, its tooltip, and its release.

#include "skin/controls/skin_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/embedded.h"
#include "skin/form/form_support.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"
#include "tests/controls/face_pixels.h"

namespace {

using namespace control_test;
using surface_pixels::SolidPng;

// The install button as the start-up window's set-up makes it on its 744-pixel window.
struct InstallButton {
    ShownForm& f = SharedForm();
    SkinButton button;
    InstallButton() {
        EXPECT_EQ(button.CreateImageButton(f.window, embedded::installFaceNormal,
                                           {.left = 246, .top = 320, .width = 253, .height = 62,
                                            .hoverImage = embedded::installFaceHover,
                                            .pressedImage = embedded::installFacePressed,
                                            .disabledImage = embedded::installFaceDisabled}),
                  1);
        // Drawn as the form's next full repaint would draw it.
        button.Refresh();
    }
    HDC Surface() { return f.Record().controls(button.GetId())->surface.get(); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ForwardToControl(button.GetId(), f.window, message, wParam, lParam);
    }
    // Pixels of the button's surface that differ from the face.
    int Differences(ByteView face) { return face_pixels::Mismatches(Surface(), 0, 0, face_pixels::Decode(face)); }
    void WaitForFades() {
        PumpMessagesUntil([&] { return button.AnimationTimer() == 0; }, 3000);
    }
};

std::vector<std::int32_t> clicked;
std::int32_t __stdcall OnClick(std::int32_t id) {
    clicked.push_back(id);
    return 0;
}

}  // namespace

TEST(SkinButton, TheInstallButtonShowsItsNormalFaceAtItsPlace) {
    InstallButton b;
    const RECT& rect = b.f.Record().controls(1)->rect;
    const RECT expected{246, 320, 246 + 253, 320 + 62};
    EXPECT_TRUE(EqualRect(&rect, &expected));
    EXPECT_EQ(b.f.Record().controls(1)->type, ToInt(ControlType::ImageButton));
    EXPECT_EQ(b.f.Record().controls(1)->focusable, 1);
    EXPECT_EQ(b.Differences(embedded::installFaceNormal), 0);
    // The form's picture shows the face where the button is: an opaque pixel of the face in the
    // middle of the button.
    const face_pixels::Picture normal = face_pixels::Decode(embedded::installFaceNormal);
    ASSERT_EQ(surface_pixels::Alpha(normal.At(126, 31)), 255);
    EXPECT_TRUE(surface_pixels::Near(PixelAt(b.f.Kept(), 246 + 126, 320 + 31), normal.At(126, 31)));
}

TEST(SkinButton, TheMouseOverTheButtonFadesInItsHoverFaceAndLeavingFadesBack) {
    InstallButton b;
    b.Send(WM_MOUSEHOVER);
    EXPECT_EQ(b.button.Hovered(), 1);
    ASSERT_NE(b.button.AnimationTimer(), 0u);
    b.WaitForFades();
    EXPECT_EQ(b.Differences(embedded::installFaceHover), 0);
    b.Send(WM_MOUSELEAVE);
    EXPECT_EQ(b.button.Hovered(), 0);
    b.WaitForFades();
    EXPECT_EQ(b.Differences(embedded::installFaceNormal), 0);
}

TEST(SkinButton, APressShowsThePressedFaceAtOnceAndTheReleaseFadesToTheHoverFace) {
    InstallButton b;
    b.Send(WM_MOUSEHOVER);
    b.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 340));
    // No fade: the running one ended and the pressed face is there now.
    EXPECT_EQ(b.button.AnimationTimer(), 0u);
    EXPECT_EQ(b.Differences(embedded::installFacePressed), 0);
    b.Send(ToMessage(ControlMessage::ClickReleased));
    EXPECT_EQ(b.button.Hovered(), 1);
    b.WaitForFades();
    EXPECT_EQ(b.Differences(embedded::installFaceHover), 0);
}

TEST(SkinButton, ADisabledButtonShowsItsDisabledFace) {
    InstallButton b;
    EXPECT_EQ(b.button.Disabled(1), 1);
    EXPECT_EQ(b.Differences(embedded::installFaceDisabled), 0);
    // Pressed or hovered, a disabled button keeps its disabled face.
    b.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 340));
    EXPECT_EQ(b.Differences(embedded::installFaceDisabled), 0);
    b.button.Disabled(0);
    EXPECT_EQ(b.Differences(embedded::installFaceNormal), 0);
}

TEST(SkinButton, OnlyAReleasedSpaceKeyRaisesClickWithTheButtonsId) {
    InstallButton b;
    b.button.SetClickHandler(reinterpret_cast<CodeAddress>(&OnClick));
    clicked.clear();
    b.Send(WM_KEYDOWN, VK_SPACE);
    b.Send(WM_KEYUP, VK_RETURN);
    EXPECT_TRUE(clicked.empty());
    b.Send(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(clicked, std::vector<std::int32_t>{1});
    // A left release alone raises nothing: the form raises Click.
    b.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 340));
    b.Send(WM_LBUTTONUP, 0, MAKELPARAM(300, 340));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST(SkinButton, AnImageButtonWithOneFaceShowsItInEveryStateAndTakesItsSize) {
    ShownForm& f = SharedForm();
    const Bytes face = SolidPng(30, 16, kBlue);
    SkinButton button;
    ASSERT_EQ(button.CreateImageButton(f.window, face, {.left = 10, .top = 10}), 1);
    EXPECT_EQ(button.Width(), 30);
    EXPECT_EQ(button.Height(), 16);
    button.Refresh();
    HDC surface = f.Record().controls(1)->surface.get();
    EXPECT_EQ(PixelAt(surface, 15, 8), kBlue);
    ForwardToControl(1, f.window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(PixelAt(f.Record().controls(1)->surface.get(), 15, 8), kBlue);
    // A caption set later is never drawn on an image button.
    button.Caption("WWWW");
    EXPECT_EQ(face_pixels::Mismatches(f.Record().controls(1)->surface.get(), 0, 0, face_pixels::Decode(face)), 0);
    // Only image buttons take new pictures.
    EXPECT_EQ(button.SetStateImages(SolidPng(30, 16, kGreen)), 1);
    EXPECT_EQ(PixelAt(f.Record().controls(1)->surface.get(), 15, 8), kGreen);
    SkinButton colour;
    ASSERT_EQ(colour.CreateColourButton(f.window, {.left = 60, .top = 10}), 2);
    EXPECT_EQ(colour.SetStateImages(face), 0);
}

TEST(SkinButton, AColourButtonFadesWithRoundedCornersAndImageButtonsWithSquareOnes) {
    ShownForm& f = SharedForm();
    SkinButton colour;
    ASSERT_EQ(colour.CreateColourButton(f.window, {.left = 10, .top = 10, .caption = "OK", .faceColour = 0x3366CC}),
              1);
    EXPECT_EQ(colour.GetColour(), 0x3366CC);
    ForwardToControl(1, f.window, WM_MOUSEHOVER, 0, 0);
    ASSERT_EQ(colour.Animations().size(), 1u);
    EXPECT_EQ(colour.Animations()[0].cornerSize, 5);
    SkinButton image;
    ASSERT_EQ(image.CreateImageButton(f.window, SolidPng(20, 20, kRed), {.left = 100, .top = 10}), 2);
    ForwardToControl(2, f.window, WM_MOUSEHOVER, 0, 0);
    ASSERT_EQ(image.Animations().size(), 1u);
    EXPECT_EQ(image.Animations()[0].cornerSize, 0);
}

TEST(SkinButton, ATooltipFollowsTheButtonAndIsEmptyWhileItIsHidden) {
    ShownForm& f = SharedForm();
    SkinButton button;
    ASSERT_EQ(button.CreateImageButton(f.window, SolidPng(30, 16, kBlue), {.left = 10, .top = 20, .tooltip = "安装"}),
              1);
    HWND tip = button.TooltipHandle();
    ASSERT_NE(tip, nullptr);
    char text[32] = {};
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = f.window;
    info.uId = 1;
    info.lpszText = text;
    const auto toolRect = [&] {
        EXPECT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
        return info.rect;
    };
    RECT r = toolRect();
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_STREQ(text, "安装");
    ForwardToControl(1, f.window, WM_MOUSEHOVER, 0, 0);
    const RECT at{10, 20, 40, 36};
    r = toolRect();
    EXPECT_TRUE(EqualRect(&r, &at));
    button.Visible(0);
    r = toolRect();
    EXPECT_TRUE(IsRectEmpty(&r));
    button.Visible(1);
    r = toolRect();
    EXPECT_TRUE(EqualRect(&r, &at));
    button.Left(50);
    const RECT moved{50, 20, 80, 36};
    r = toolRect();
    EXPECT_TRUE(EqualRect(&r, &moved));
    // A button without a tooltip text makes no tooltip window.
    SkinButton plain;
    ASSERT_EQ(plain.CreateImageButton(f.window, SolidPng(30, 16, kBlue), {.left = 100}), 2);
    EXPECT_EQ(plain.TooltipHandle(), nullptr);
}

TEST(SkinButton, DestructionReleasesTheButtonAndItCanBeCreatedAgain) {
    ShownForm& f = SharedForm();
    SkinButton button;
    ASSERT_EQ(button.CreateImageButton(f.window, SolidPng(30, 16, kBlue), {.tooltip = "tip"}), 1);
    HWND tip = button.TooltipHandle();
    button.Destroy();
    EXPECT_EQ(button.GetId(), 0);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(button.TooltipText(), "");
    EXPECT_EQ(button.Kind(), FaceKind::IconText);
    EXPECT_EQ(button.CreateIconButton(f.window, {.caption = "go"}), 1);
    EXPECT_EQ(button.Kind(), FaceKind::IconText);
    // A created button answers its id and changes nothing.
    EXPECT_EQ(button.CreateImageButton(f.window, SolidPng(30, 16, kBlue)), 1);
    EXPECT_EQ(button.Kind(), FaceKind::IconText);
}

TEST(SkinButton, CreateOnAWindowThatIsNoFormAnswersZeroAndStoresNothing) {
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SkinButton button;
    EXPECT_EQ(button.CreateImageButton(plain, SolidPng(30, 16, kBlue), {.tooltip = "tip"}), 0);
    EXPECT_EQ(button.Kind(), FaceKind::IconText);
    EXPECT_EQ(button.TooltipText(), "");
    EXPECT_EQ(button.GetHostWindow(), nullptr);
    DestroyWindow(plain);
}

// Mouse messages posted to the form window, as Windows posts them: a move to the press point, the
// press, a move to the release point and the release.
void PostPressAndRelease(HWND window, POINT down, POINT up) {
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(down.x, down.y));
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.x, up.y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    PumpFor(200);
}

TEST(SkinButton, AClickOnTheFormRaisesClickOnceADragOutOrADisabledButtonNothing) {
    const POINT inside{246 + 120, 320 + 30};
    const POINT outside{100, 100};
    // Press point, release point, disabled, the Click events raised.
    const struct {
        POINT down, up;
        int disabled;
        std::vector<std::int32_t> clicks;
    } cases[] = {
        {inside, inside, 0, {1}},
        {inside, {246 + 10, 320 + 50}, 0, {1}},
        {inside, outside, 0, {}},
        {inside, inside, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up.x * 1000 + c.disabled);
        InstallButton b;
        b.button.SetClickHandler(reinterpret_cast<CodeAddress>(&OnClick));
        b.button.Disabled(c.disabled);
        clicked.clear();
        PostPressAndRelease(b.f.window, c.down, c.up);
        EXPECT_EQ(clicked, c.clicks);
        PostMessageA(b.f.window, WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
        PumpFor(50);
    }
}
