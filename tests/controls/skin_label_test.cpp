// The label on a real form: a status line drawn centred in white, its caption kept byte for byte,
// single lines without line breaks and with an ellipsis, alignments, glow, background and a blank
// caption. (The installer's own label is read back from its window by the installer's tests.)

#include "skin/controls/skin_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "skin/form/form_support.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"

namespace {

using namespace control_test;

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
    LabelOnForm withoutFlag({.width = 80, .height = 60, .caption = longCaption});
    LabelOnForm withFlag({.width = 80, .height = 60, .caption = longCaption, .ellipsis = 1});
    EXPECT_EQ(withoutFlag.Pixels(), withFlag.Pixels());
    // One line, never wrapped, inside the label.
    const RECT ink = InkBox(withoutFlag.Surface());
    EXPECT_LT(ink.bottom - ink.top, 16);
    EXPECT_LE(ink.right, 80);
    LabelOnForm wrapped({.width = 80, .height = 60, .caption = longCaption, .multiLine = 1});
    const RECT lines = InkBox(wrapped.Surface());
    EXPECT_GT(lines.bottom - lines.top, 20);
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
    std::atomic<bool> done{false};
    std::thread worker([&] {
        l.label.Caption(kWorking);
        l.label.Caption(" ");
        l.label.Caption("正在安装VC支持库......");
        done = true;
    });
    PumpMessagesUntil([&] { return done.load(); }, 10000);
    worker.join();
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
