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
#include "tests/controls/tool_info.h"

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

namespace {

using face_pixels::Painted;

std::vector<std::uint32_t> PixelsOf(HDC surface) {
    return surface_pixels::AllPixels(surface);
}

}  // namespace

TEST(SkinButton, AFullRepaintUsesTheFontsGlowAndTheFadePicturesGlowSize4AndTheRestingFrame) {
    ShownForm& f = SharedForm();
    const Bytes icon = SolidPng(12, 12, kGreen);
    struct Case {
        const char* name;
        SkinFace face;   // the button's settings as the face painter takes them
    };
    // Captions glow red with a blur of 8 (the class default is 4); the icon button keeps its frame
    // at rest in its fade pictures.
    const SkinFace common{.width = 90, .height = 30, .caption = "确定", .textColour = 0x202020,
                          .disabledTextColour = 0x808080, .glow = 1, .glowColour = 0x0000FF, .glowSize = 8};
    SkinFace colour = common;
    colour.kind = FaceKind::Colour;
    colour.faceColour = 0x3366CC;
    colour.accentColour = 0x3366CC;
    colour.restingFrame = 1;
    SkinFace iconText = common;
    iconText.kind = FaceKind::IconText;
    iconText.icon = icon;
    iconText.disabledIcon = icon;
    iconText.faceColour = 0x3366CC;
    iconText.highlight = 1;
    iconText.restingFrame = 1;
    const Case cases[] = {{"colour button", colour}, {"icon button", iconText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinButton button;
        if (c.face.kind == FaceKind::Colour) {
            ASSERT_EQ(button.CreateColourButton(f.window, {.left = 10, .top = 10, .width = 90, .height = 30,
                                                           .caption = "确定", .faceColour = 0x3366CC}),
                      1);
        } else {
            ASSERT_EQ(button.CreateIconButton(f.window, {.left = 10, .top = 10, .width = 90, .height = 30,
                                                         .caption = "确定", .icon = icon, .faceColour = 0x3366CC,
                                                         .restingFrame = 1}),
                      1);
        }
        button.SetFont(std::nullopt, 0x202020, std::nullopt, std::nullopt, 1, 0x0000FF, 8);
        const auto paint = [&](RedrawMode mode) {
            button.Redraw(ToInt(mode));
            return PixelsOf(f.Record().controls(1)->surface.get());
        };
        // A full repaint: the glow size of the font, no resting frame, the text hint set.
        SkinFace full = c.face;
        full.restingFrame = 0;
        EXPECT_EQ(paint(RedrawMode::Full), Painted(full, true));
        SkinFace hovered = full;
        hovered.hovered = 1;
        EXPECT_EQ(paint(RedrawMode::Hover), Painted(hovered, true));
        SkinFace pressed = full;
        pressed.pressed = 1;
        EXPECT_EQ(paint(RedrawMode::Pressed), Painted(pressed, true));
        // The fade pictures: glow size 4, the resting frame field, no text hint.
        for (int h : {0, 1}) {
            SCOPED_TRACE(h);
            SkinFace variant = c.face;
            variant.glowSize = 4;
            variant.hovered = h;
            const std::vector<std::uint32_t> expected = Painted(variant, false);
            // The two glow sizes draw different pixels, so the comparison tells them apart.
            SkinFace otherGlow = variant;
            otherGlow.glowSize = 8;
            EXPECT_NE(expected, Painted(otherGlow, false));
            const Surface picture(button.PaintVariant(h));
            EXPECT_EQ(PixelsOf(picture.get()), expected);
        }
    }
}

TEST(SkinButton, AnIconButtonsRestingFrameShowsInItsFadePicturesButNotAfterAFullRepaint) {
    ShownForm& f = SharedForm();
    SkinButton button;
    ASSERT_EQ(button.CreateIconButton(f.window, {.left = 10, .top = 10, .width = 90, .height = 30,
                                                 .icon = SolidPng(12, 12, kGreen), .restingFrame = 1}),
              1);
    const auto frameEdge = [&] { return PixelAt(f.Record().controls(1)->surface.get(), 0, 15); };
    button.Refresh();
    EXPECT_EQ(frameEdge(), 0u);
    // Hovered and left again: the resting picture the fade ends on carries the frame's outline.
    ForwardToControl(1, f.window, WM_MOUSEHOVER, 0, 0);
    PumpMessagesUntil([&] { return button.AnimationTimer() == 0; }, 3000);
    ForwardToControl(1, f.window, WM_MOUSELEAVE, 0, 0);
    PumpMessagesUntil([&] { return button.AnimationTimer() == 0; }, 3000);
    EXPECT_EQ(frameEdge(), 0x50000000u);
    button.Refresh();
    EXPECT_EQ(frameEdge(), 0u);
}

TEST(SkinButton, SetColoursWithOneColourMakesItTheAccentToo) {
    ShownForm& f = SharedForm();
    const ColourButtonOptions options{.width = 90, .height = 30, .caption = "确定"};
    const auto make = [&](SkinButton& button, int left, std::int32_t face, std::optional<std::int32_t> accent) {
        ColourButtonOptions o = options;
        o.left = left;
        o.faceColour = face;
        o.accentColour = accent;
        EXPECT_GE(button.CreateColourButton(f.window, o), 1);
    };
    // The hover picture shows the accent (its fill and outline).
    const auto hoverPixels = [](SkinButton& button) {
        const Surface picture(button.PaintVariant(1));
        return PixelsOf(picture.get());
    };
    SkinButton recoloured, greenOnly, greenWithoutAccent;
    make(recoloured, 0, 0x3366CC, 0xFFFFFF);
    make(greenOnly, 100, 0x22AA44, std::nullopt);
    make(greenWithoutAccent, 200, 0x22AA44, 0xFFFFFF);
    ASSERT_NE(hoverPixels(greenOnly), hoverPixels(greenWithoutAccent));

    recoloured.SetColours(0x22AA44);
    EXPECT_EQ(recoloured.GetColour(), 0x22AA44);
    EXPECT_EQ(hoverPixels(recoloured), hoverPixels(greenOnly));
    // Repainted at once in the new colour.
    greenOnly.Refresh();
    EXPECT_EQ(PixelsOf(f.Record().controls(recoloured.GetId())->surface.get()),
              PixelsOf(f.Record().controls(greenOnly.GetId())->surface.get()));
    recoloured.SetColours(0x22AA44, 0xFFFFFF);
    EXPECT_EQ(hoverPixels(recoloured), hoverPixels(greenWithoutAccent));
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
    const ToolInfo tool = ReadTool(tip, f.window, 1);
    EXPECT_TRUE(IsRectEmpty(&tool.rect)) << "no rectangle before the first hover, show or move";
    EXPECT_EQ(tool.text, "安装");
    ForwardToControl(1, f.window, WM_MOUSEHOVER, 0, 0);
    const RECT at{10, 20, 40, 36};
    const RECT r = ReadTool(tip, f.window, 1).rect;
    EXPECT_TRUE(EqualRect(&r, &at));
    ExpectToolFollowsControl(button, tip);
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
