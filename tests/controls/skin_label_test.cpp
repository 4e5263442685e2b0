// The label on a real form: a status line drawn centred in white, its caption kept byte for byte,
// single lines without line breaks and with an ellipsis, alignments, glow, background and a blank
// caption. (The installer's own label is read back from its window by the installer's tests.)

#include "skin/controls/skin_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "skin/form/form_support.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/gdip_call_watch.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;
using surface_pixels::SolidPng;

const Text kWorking = " 安装进行中 - 请耐心等待提示安装完成 ";

// The box of the pixels that are not transparent; empty when there is none.
RECT InkBox(HDC surface) {
    const surface_pixels::SurfaceBits s = surface_pixels::BitsOf(surface);
    RECT box{s.width, s.height, 0, 0};
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (surface_pixels::Alpha(s.bits[(s.height - 1 - y) * s.width + x]) == 0) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    if (box.right <= box.left) return RECT{};
    return box;
}

struct LabelOnForm {
    ShownForm& f = SharedForm();
    SkinLabel label;
    explicit LabelOnForm(const LabelOptions& options) {
        EXPECT_NE(label.Create(f.window, options), 0);
        // Drawn as the form's next full repaint would draw it.
        label.Refresh();
    }
    HDC Surface() { return f.Record().controls(label.GetId())->surface.get(); }
    std::vector<std::uint32_t> Pixels() { return surface_pixels::AllPixels(Surface()); }
};

// A status line: 500 x 32, centred, one line, no background, white "宋体" of size 15 with the
// glow size 6 and the glow off.
struct StatusLabel : LabelOnForm {
    StatusLabel()
        : LabelOnForm({.left = 120, .top = 310, .width = 500, .height = 32,
                       .caption = " 安装程序初始化中 - 即将安装...... ", .horizontalAlign = 1}) {
        label.SetFont(std::nullopt, 0xFFFFFF, 15, 0, 0, std::nullopt, 6);
        label.Refresh();
    }
};

}  // namespace

TEST(SkinLabel, ACentredWhiteStatusLineDrawsItsCaptionCentredInWhite) {
    StatusLabel l;
    EXPECT_EQ(l.f.Record().controls(1)->type, ToInt(ControlType::Label));
    EXPECT_EQ(l.f.Record().controls(1)->focusable, 0);
    l.label.Caption(kWorking);
    const RECT ink = InkBox(l.Surface());
    ASSERT_FALSE(IsRectEmpty(&ink));
    // Centred both ways (the caption's leading and trailing blanks balance).
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 250.0, 4.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 16.0, 3.0);
    EXPECT_GT(ink.right - ink.left, 200);
    EXPECT_LE(ink.bottom - ink.top, 20);
    // White ink (premultiplied: every colour channel equals the alpha); nothing else is drawn.
    int mixed = 0;
    for (std::uint32_t p : l.Pixels()) {
        const int a = surface_pixels::Alpha(p);
        for (int shift : {0, 8, 16})
            if (std::abs(surface_pixels::Channel(p, shift) - a) > 1) ++mixed;
    }
    EXPECT_EQ(mixed, 0);
    // And the form shows it at the label's place.
    const int x = (ink.left + ink.right) / 2, y = (ink.top + ink.bottom) / 2;
    EXPECT_EQ(PixelAt(l.f.Kept(), 120 + x, 310 + y), PixelAt(ComposeNow(l.f.window).get(), 120 + x, 310 + y));
}

TEST(SkinLabel, WithTheGlowOnTheCaptionGetsAHaloInTheGlowColour) {
    StatusLabel plain;
    plain.label.Caption(kWorking);
    const RECT ink = InkBox(plain.Surface());
    StatusLabel glowing;
    glowing.label.SetFont(std::nullopt, 0xFFFFFF, 15, 0, 1, 0x0000FF, 6);
    glowing.label.Caption(kWorking);
    const RECT halo = InkBox(glowing.Surface());
    EXPECT_LT(halo.left, ink.left);
    EXPECT_GT(halo.right, ink.right);
    // Red halo pixels around white text.
    int red = 0;
    for (std::uint32_t p : glowing.Pixels())
        if (surface_pixels::Channel(p, 16) > 0 && surface_pixels::Channel(p, 0) == 0) ++red;
    EXPECT_GT(red, 50);
}

TEST(SkinLabel, TheCaptionIsKeptByteForByte) {
    StatusLabel l;
    EXPECT_EQ(l.label.Caption(kWorking), kWorking);
    const Text stored = l.label.Caption();
    ASSERT_EQ(stored.size(), kWorking.size());
    EXPECT_EQ(0, std::memcmp(stored.data(), kWorking.data(), stored.size()));
    // Code page 936 bytes as the program's own texts are: "安" is 0xB0 0xB2.
    EXPECT_EQ(static_cast<unsigned char>(stored[1]), 0xB0);
    EXPECT_EQ(static_cast<unsigned char>(stored[2]), 0xB2);
}

TEST(SkinLabel, ACaptionOfOneBlankDrawsNothingButReplacesTheText) {
    StatusLabel l;
    l.label.Caption(kWorking);
    const RECT before = InkBox(l.Surface());
    ASSERT_FALSE(IsRectEmpty(&before));
    EXPECT_EQ(l.label.Caption(" "), " ");
    const RECT ink = InkBox(l.Surface());
    EXPECT_TRUE(IsRectEmpty(&ink));
    EXPECT_EQ(l.label.Caption(), " ");
}

TEST(SkinLabel, ASingleLineRemovesCrLfPairsOnly) {
    EXPECT_EQ(RemoveLineBreaks("A\r\nB"), "AB");
    EXPECT_EQ(RemoveLineBreaks("A\rB\nC"), "A\rB\nC");
    EXPECT_EQ(RemoveLineBreaks("\r\n\r\nA\r\r\n"), "A\r");
    LabelOnForm broken({.width = 200, .caption = "ABC\r\nDEF"});
    LabelOnForm joined({.width = 200, .caption = "ABCDEF"});
    EXPECT_EQ(broken.Pixels(), joined.Pixels());
    // Wrapped, the break stays: two lines.
    LabelOnForm wrapped({.width = 200, .height = 40, .caption = "ABC\r\nDEF", .multiLine = 1});
    const RECT twoLines = InkBox(wrapped.Surface());
    const RECT oneLine = InkBox(joined.Surface());
    EXPECT_GT(twoLines.bottom - twoLines.top, oneLine.bottom - oneLine.top + 5);
}

TEST(SkinLabel, ASingleLineThatDoesNotFitIsTrimmedWhateverTheEllipsisFlag) {
    const Text longCaption = "ABC DEF GHI JKL MNO PQR";
    // Wine's GDI+ draws no ellipsis, so what the label asks of GDI+ is read from its calls: the
    // flags of its string format and the trimming it ends with.
    const struct {
        const char* name;
        int multiLine, ellipsis;
        std::vector<double> flags;   // set on the format; empty: none
        double trimming;             // the last one set; 0: none
    } cases[] = {
        {"one line", 0, 0, {0x3800}, 3},
        {"one line with the flag", 0, 1, {0x3800}, 3},
        {"wrapped", 1, 0, {}, 0},
        {"wrapped with the flag", 1, 1, {}, 3},
    };
    std::vector<std::uint32_t> oneLine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GdipCallWatch calls({"GdipSetStringFormatFlags", "GdipSetStringFormatTrimming"});
        LabelOnForm l({.width = 80, .height = 60, .caption = longCaption, .multiLine = c.multiLine,
                       .ellipsis = c.ellipsis});
        std::vector<double> flags;
        for (const auto& args : calls.Arguments("GdipSetStringFormatFlags")) flags.push_back(args.at(1));
        EXPECT_EQ(flags, c.flags);
        const auto trimmings = calls.Arguments("GdipSetStringFormatTrimming");
        EXPECT_EQ(trimmings.empty() ? 0 : trimmings.back().at(1), c.trimming);
        const RECT ink = InkBox(l.Surface());
        if (c.multiLine == 0) {
            // One line, never wrapped; the flag changes nothing.
            EXPECT_LT(ink.bottom - ink.top, 16);
            if (oneLine.empty()) oneLine = l.Pixels();
            EXPECT_EQ(l.Pixels(), oneLine);
        } else {
            EXPECT_GT(ink.bottom - ink.top, 20);
        }
    }
}

TEST(SkinLabel, ASkinCoversTheLabelWhileItsBackgroundAndCaptionStayInsideItsRoundedInset) {
    using face_pixels::Argb;
    using face_pixels::Over;
    // A half-transparent green skin of the label's size (border width 3, corner size 10) over an
    // opaque blue background.
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(SolidPng(100, 40, Argb(128, 0x00FF00))));
    ASSERT_EQ(skin.BorderWidth(), 3);
    ASSERT_EQ(skin.CornerSize(), 10);
    const LabelOptions options{.width = 100, .height = 40, .backgroundColour = 0xFF0000, .backgroundAlpha = 255,
                               .skin = &skin};
    const std::uint32_t skinOnly = Over(0, Argb(128, 0x00FF00));
    const std::uint32_t onBackground = Over(Argb(255, 0x0000FF), Argb(128, 0x00FF00));
    {
        LabelOnForm l(options);
        const struct {
            const char* name;
            int x, y;
            std::uint32_t pixel;
        } points[] = {
            {"left band", 1, 20, skinOnly},        {"right band", 98, 20, skinOnly},
            {"bottom band", 50, 38, skinOnly},     {"the inset's rounded corner", 3, 3, skinOnly},
            {"inside the corner", 6, 6, onBackground}, {"middle", 50, 20, onBackground},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(p.name);
            EXPECT_TRUE(surface_pixels::Near(PixelAt(l.Surface(), p.x, p.y), p.pixel));
        }
    }
    // A wrapped caption too long for the label, which starts at its top: cut at the inset.
    LabelOptions captioned = options;
    captioned.caption = "国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国国";
    captioned.multiLine = 1;
    LabelOptions plain = captioned;
    plain.backgroundColour = kNoBackground;
    plain.skin = nullptr;
    std::vector<std::uint32_t> bare, withSkin, overflowing;
    {
        LabelOnForm l(options);
        bare = l.Pixels();
    }
    {
        LabelOnForm l(captioned);
        withSkin = l.Pixels();
    }
    {
        LabelOnForm l(plain);
        overflowing = l.Pixels();
    }
    int inkInBand = 0, changedInBand = 0, changedInside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 100 + x);
            const bool inBand = y < 3 || y >= 37 || x < 3 || x >= 97;
            if (inBand && surface_pixels::Alpha(overflowing[i]) != 0) ++inkInBand;
            if (inBand && withSkin[i] != bare[i]) ++changedInBand;
            if (!inBand && withSkin[i] != bare[i]) ++changedInside;
        }
    }
    EXPECT_GT(inkInBand, 0) << "without a skin the caption reaches into the inset's band";
    EXPECT_EQ(changedInBand, 0);
    EXPECT_GT(changedInside, 50);
}

TEST(SkinLabel, ASkinShowsThePictureOfTheLabelsState) {
    constexpr std::uint32_t kGrey = 0xFF808080;
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(SolidPng(60, 20, kRed), ByteView(SolidPng(60, 20, kGreen)),
                          ByteView(SolidPng(60, 20, kBlue)), ByteView(SolidPng(60, 20, kGrey))));
    const struct {
        const char* name;
        int disabled, hovered;
        std::uint32_t pixel;
    } cases[] = {{"resting", 0, 0, kRed}, {"hovered", 0, 1, kGreen}, {"disabled", 1, 0, kGrey},
                 {"disabled and hovered", 1, 1, kGrey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOnForm l({.width = 60, .height = 20, .caption = "x", .skin = &skin});
        l.label.Disabled(c.disabled);
        l.f.form.SetHoveredId(c.hovered != 0 ? l.label.GetId() : 0);
        l.label.Refresh();
        l.f.form.SetHoveredId(0);
        EXPECT_EQ(PixelAt(l.Surface(), 1, 1), c.pixel);
    }
}

TEST(SkinLabel, AlignmentsPlaceTheCaptionAndOutOfRangeValuesAreRefused) {
    LabelOnForm l({.width = 300, .height = 60, .caption = "Label"});
    EXPECT_EQ(l.label.SetVerticalAlign(), 1);
    const RECT middle = InkBox(l.Surface());
    EXPECT_LT(middle.left, 10);
    EXPECT_EQ(l.label.SetVerticalAlign(2), 2);
    const RECT bottom = InkBox(l.Surface());
    EXPECT_GT(bottom.top, middle.top + 10);
    EXPECT_GT(bottom.bottom, 50);
    EXPECT_EQ(l.label.SetHorizontalAlign(2), 2);
    const RECT right = InkBox(l.Surface());
    EXPECT_GT(right.right, 290);
    // Refused: the old value is answered and nothing is repainted.
    HDC before = l.Surface();
    EXPECT_EQ(l.label.SetVerticalAlign(5), 2);
    EXPECT_EQ(l.label.SetHorizontalAlign(-1), 2);
    EXPECT_EQ(l.Surface(), before);
    // Reset keeps the vertical alignment.
    l.label.Reset();
    EXPECT_EQ(l.label.SetHorizontalAlign(), 0);
    EXPECT_EQ(l.label.SetVerticalAlign(), 2);
}

TEST(SkinLabel, ABackgroundIsDrawnOnlyWithAColourAndAnAlpha) {
    const struct {
        std::int32_t colour;
        int alpha;
        std::uint32_t pixel;
    } cases[] = {{kNoBackground, 255, 0u}, {0x0000FF, 0, 0u}, {0x000000, 255, 0xFF000000u}, {0x0000FF, 255, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        LabelOnForm l({.width = 60, .height = 20, .backgroundColour = c.colour, .backgroundAlpha = c.alpha});
        EXPECT_EQ(PixelAt(l.Surface(), 30, 10), c.pixel);
    }
}

TEST(SkinLabel, TheCaptionSetFromAWorkerThreadIsDrawnOnTheFormsThread) {
    StatusLabel l;
    ASSERT_TRUE(RunOnWorkerWhilePumping("Caption", [&] {
        l.label.Caption(kWorking);
        l.label.Caption(" ");
        l.label.Caption("正在安装VC支持库......");
    }));
    EXPECT_EQ(l.label.Caption(), "正在安装VC支持库......");
    const RECT ink = InkBox(l.Surface());
    EXPECT_FALSE(IsRectEmpty(&ink));
}

TEST(SkinLabel, DestructionResetsTheLabelsOwnSettings) {
    LabelOnForm l({.caption = "x", .horizontalAlign = 2, .multiLine = 1, .ellipsis = 1});
    l.label.SetVerticalAlign(0);
    l.label.Destroy();
    EXPECT_EQ(l.label.GetId(), 0);
    EXPECT_EQ(l.label.SetHorizontalAlign(), 0);
    EXPECT_EQ(l.label.MultiLine(), 0);
    EXPECT_EQ(l.label.Ellipsis(), 0);
    EXPECT_EQ(l.label.Create(l.f.window, {.caption = "again"}), 1);
}

TEST(SkinLabel, CreateOnAWindowThatIsNoFormAnswersZero) {
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SkinLabel label;
    EXPECT_EQ(label.Create(plain, {.horizontalAlign = 2, .multiLine = 1}), 0);
    EXPECT_EQ(label.MultiLine(), 0);
    EXPECT_EQ(label.GetHostWindow(), nullptr);
    DestroyWindow(plain);
}
