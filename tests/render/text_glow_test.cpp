/*
 * Checks DrawTextWithShadow in two ways: by reading back the pixels it inks onto a black Canvas,
 * and by recording the GDI+ flat calls it makes while drawing. Pixel tests tell text from glow by
 * colour alone, since the text is pure blue and the glow pure green, and ExtentOf measures where
 * each lands. Call tests install Record through SetGdipCallRecorder and gather the calls into the
 * shared list under callsMutex. CallsOf then filters that list by name to read bitmap sizes, font
 * choices, format settings and the balance of creates and deletes.
 */
#include "skin/render/text_glow.h"

#include <gtest/gtest.h>

#include "tests/render/canvas.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_string_format.h"
#include "skin/render/surface.h"

namespace {

// Opaque black background: the low 24 bits are zero, which the last check of the first test relies
// on to spot any inked pixel.
constexpr std::uint32_t kBlack = 0xFF000000;
// Windows colours 0x00BBGGRR: blue text with a green glow, so each pixel tells which one inked it.
constexpr std::uint32_t kBlueText = 0x00FF0000;
constexpr std::uint32_t kGreenGlow = 0x0000FF00;


// Channel readers for a canvas pixel word with blue in the low byte: for 0xFF20A0C8, Blue gives
// 0xC8 (200), Green 0xA0 (160) and Red 0x20 (32).
int Blue(std::uint32_t bgra) {
    return static_cast<int>(bgra & 0xFF);
}
int Green(std::uint32_t bgra) {
    return static_cast<int>((bgra >> 8) & 0xFF);
}
int Red(std::uint32_t bgra) {
    return static_cast<int>((bgra >> 16) & 0xFF);
}
// Text means strong blue that outweighs green, so text blended over glow still counts: blue 200
// with green 120 is text, blue 120 with green 200 is not.
bool IsText(std::uint32_t p) {
    return Blue(p) >= 160 && Blue(p) > Green(p);
}
// Glow-only pixels need just a trace of green (8 or more) with less blue than green, so the faint
// outer blur counts while text edges do not.
bool IsGlowOnly(std::uint32_t p) {
    return Green(p) >= 8 && Blue(p) < Green(p);
}

// The columns and rows holding any non-black pixel; {width, height, -1, -1} when there are none.
struct Extent {
    // Inclusive pixel bounds; callers check that right is at least 0 before trusting the other
    // fields.
    int left, top, right, bottom;
};
// Scans every pixel and widens the bounds around each one the predicate accepts.
template <class Pred>
Extent ExtentOf(Canvas& canvas, Pred pred) {
    // Starting left and top past the last column and row lets the first match pull them down
    // through std::min, just as -1 lets it raise right and bottom.
    Extent e{canvas.Width(), canvas.Height(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (pred(canvas.At(x, y))) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                e.right = std::max(e.right, x);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Mixes CJK and Latin characters and serves as the sample for most pixel and call tests.
const Text kSample = "测试文字 Glow";

TEST(DrawTextWithShadow, InksTheTextColourWithAGlowOfTheGlowColourAroundIt) {
    // The 180x30 box starts at (20,10), leaving margins on every side so that glow beyond the ink
    // can show.
    Canvas canvas(220, 50, kBlack);
    DrawTextWithShadow(canvas.Graphics(), kSample, RectF{20, 10, 180, 30}, kBlueText, kGreenGlow);
    canvas.Finish();

    const Extent text = ExtentOf(canvas, IsText);
    // Each ASSERT stops the test when nothing matched, before any extents are compared.
    ASSERT_GE(text.right, 0) << "text pixels of the text colour";
    const Extent glow = ExtentOf(canvas, IsGlowOnly);
    ASSERT_GE(glow.right, 0) << "glow pixels of the glow colour";
    // Ink taller than 6 rows shows that a real face was drawn at the default size rather than a
    // sliver.
    EXPECT_GT(text.bottom - text.top, 6) << "a 12-pixel face";

    // The glow reaches past the ink on every side it can: the outline lies one pixel around it.
    EXPECT_LT(glow.left, text.left);
    EXPECT_LT(glow.top, text.top);
    EXPECT_GT(glow.right, text.right);
    EXPECT_GT(glow.bottom, text.bottom);

    // Every text pixel has glow next to it somewhere, and no pixel carries red.
    int textPixels = 0;
    int textPixelsNearGlow = 0;
    // The loops skip the outer rows and columns so that the 3x3 neighbourhood below never reads
    // off the canvas.
    for (int y = 1; y + 1 < canvas.Height(); ++y)
        for (int x = 1; x + 1 < canvas.Width(); ++x) {
            const std::uint32_t p = canvas.At(x, y);
            // Neither colour has any red, so red above 2 would mean a third colour or blending
            // beyond rounding.
            EXPECT_LE(Red(p), 2) << x << "," << y;
            if (!IsText(p)) continue;
            ++textPixels;
            bool besideGlow = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) besideGlow = besideGlow || Green(canvas.At(x + dx, y + dy)) > 0;
            if (besideGlow) ++textPixelsNearGlow;
        }
    EXPECT_GT(textPixels, 20);
    // The neighbourhood includes the pixel itself; with 200 text pixels, more than 180 (200 * 9 /
    // 10) must have green at or beside them.
    EXPECT_GT(textPixelsNearGlow, textPixels * 9 / 10);

    // Nothing lands above or left of the box: glow, outline and text all start at its origin.
    const Extent any = ExtentOf(canvas, [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
    EXPECT_GE(any.left, 20);
    EXPECT_GE(any.top, 10);
}

TEST(DrawTextWithShadow, EmptyTextDrawsNothing) {
    Canvas canvas(60, 30, kBlack);
    // A snapshot of the untouched canvas, so the comparison below catches any change at all, even
    // a faint one.
    const std::vector<std::uint32_t> before = canvas.Picture();
    DrawTextWithShadow(canvas.Graphics(), "", RectF{0, 0, 60, 30}, kBlueText, kGreenGlow);
    canvas.Finish();
    EXPECT_EQ(canvas.Picture(), before);
}

// ---- Defaults, read from the GDI+ calls made ------------------------------------------------------

struct Call {
    std::string name;
    // Only the non-pointer arguments, in call order.
    std::vector<double> numbers;
    std::wstring wide;   // the face of a font family made by name
};
// Guards calls: Record appends to it from whatever thread makes the GDI+ call, and RecordDrawing
// clears and copies it.
std::mutex callsMutex;
std::vector<Call> calls;

// Keeps the call name and its numeric arguments. For GdipCreateFontFamilyFromName it also copies
// the face name text at once rather than keeping the pointer. Every call is answered with
// kGdipCallThrough.
int Record(const char* name, std::span<const GdipArg> args) {
    Call call{name, {}, {}};
    for (const GdipArg& arg : args) {
        if (!arg.isPointer) call.numbers.push_back(arg.number);
    }
    if (call.name == "GdipCreateFontFamilyFromName" && !args.empty() && args[0].pointer) {
        call.wide = static_cast<const wchar_t*>(args[0].pointer);
    }
    std::lock_guard lock(callsMutex);
    calls.push_back(call);
    return kGdipCallThrough;
}

// Keeps the recorded order, so index 0 is the first call of that name.
std::vector<Call> CallsOf(const std::vector<Call>& all, const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : all)
        if (c.name == name) out.push_back(c);
    return out;
}

// Clears the list, installs the recorder only around the one drawing, removes it, then returns a
// copy taken under the lock. A null options pointer selects the overload without options, so the
// defaults are what get recorded.
std::vector<Call> RecordDrawing(const TextGlowOptions* options, const RectF& box) {
    Canvas canvas(200, 60, kBlack);
    {
        std::lock_guard lock(callsMutex);
        calls.clear();
    }
    SetGdipCallRecorder(&Record);
    if (options) {
        DrawTextWithShadow(canvas.Graphics(), kSample, box, kBlueText, kGreenGlow, *options);
    } else {
        DrawTextWithShadow(canvas.Graphics(), kSample, box, kBlueText, kGreenGlow);
    }
    SetGdipCallRecorder(nullptr);
    std::lock_guard lock(callsMutex);
    return calls;
}

TEST(DrawTextWithShadow, DefaultsAreSongTypefaceAtTwelveWithBlurFour) {
    // A box with fractions tests truncation: 101.7 by 41.9 gives a 101x41 mask, and 101/4 = 25 by
    // 41/4 = 10 gives the shrunk glow.
    const std::vector<Call> made = RecordDrawing(nullptr, RectF{0.5f, 1.5f, 101.7f, 41.9f});

    // Mask, shrunk glow and enlarged glow: the shrunk one is the box (truncated) divided by 4.
    const std::vector<Call> bitmaps = CallsOf(made, "GdipCreateBitmapFromScan0");
    ASSERT_EQ(bitmaps.size(), 3u);
    EXPECT_EQ(bitmaps[0].numbers, (std::vector<double>{101, 41, 0, 0x26200A}));
    EXPECT_EQ(bitmaps[1].numbers, (std::vector<double>{25, 10, 0, 0x26200A}));
    EXPECT_EQ(bitmaps[2].numbers, (std::vector<double>{101, 41, 0, 0x26200A}));

    const std::vector<Call> families = CallsOf(made, "GdipCreateFontFamilyFromName");
    ASSERT_FALSE(families.empty());
    for (const Call& f : families) EXPECT_EQ(f.wide, L"宋体");
    const std::vector<Call> fonts = CallsOf(made, "GdipCreateFont");
    ASSERT_EQ(fonts.size(), 2u) << "one font for the mask, one for outline and text";
    for (const Call& f : fonts) EXPECT_EQ(f.numbers, (std::vector<double>{12.0, 0, 0})) << "size 12, regular, world unit";

    // Six text drawings: mask, four outline offsets, the text.
    EXPECT_EQ(CallsOf(made, "GdipDrawString").size(), 6u);
    // Wrapping, near alignment: no no-wrap flag is set, and both alignments are near.
    for (const Call& c : CallsOf(made, "GdipSetStringFormatFlags")) {
        // The mask isolates bit 0x1000 from any other flags set in the same call.
        EXPECT_EQ(static_cast<int>(c.numbers.at(0)) & 0x1000, 0);
    }
    for (const Call& c : CallsOf(made, "GdipSetStringFormatAlign")) EXPECT_EQ(c.numbers.at(0), 0.0);
    for (const Call& c : CallsOf(made, "GdipSetStringFormatLineAlign")) EXPECT_EQ(c.numbers.at(0), 0.0);
}

TEST(DrawTextWithShadow, DefaultsDrawTheSamePictureAsTheseValuesGivenOutright) {
    TextGlowOptions given;
    given.blur = 4;
    given.face = "宋体";
    given.style = 0;
    given.size = 12.0f;
    given.alignment = 0;
    given.lineAlignment = 0;
    given.wrap = true;
    given.ellipsis = false;
    // Both canvases get the same box and colours, so any difference can only come from the
    // options.
    Canvas defaults(200, 40, kBlack);
    Canvas explicitly(200, 40, kBlack);
    DrawTextWithShadow(defaults.Graphics(), kSample, RectF{4, 4, 190, 30}, kBlueText, kGreenGlow);
    DrawTextWithShadow(explicitly.Graphics(), kSample, RectF{4, 4, 190, 30}, kBlueText, kGreenGlow, given);
    defaults.Finish();
    explicitly.Finish();
    EXPECT_EQ(defaults.Picture(), explicitly.Picture());

    TextGlowOptions sharper = given;
    // A blur of 1 keeps the shrunk glow at full size, where the default divisor 4 shrinks the
    // 190-wide box to 47 columns.
    sharper.blur = 1;
    Canvas other(200, 40, kBlack);
    DrawTextWithShadow(other.Graphics(), kSample, RectF{4, 4, 190, 30}, kBlueText, kGreenGlow, sharper);
    other.Finish();
    EXPECT_NE(other.Picture(), defaults.Picture()) << "the blur divisor changes the glow";
}

TEST(DrawTextWithShadow, OptionsReachTheFormatAndTheBlurBelowOneCountsAsOne) {
    TextGlowOptions options;
    // A blur of 0 must behave as 1: the shrunk bitmap below keeps the full 80x30, as 80/1 and 30/1
    // give.
    options.blur = 0;
    options.wrap = false;
    options.ellipsis = true;
    options.alignment = 2;
    options.lineAlignment = 1;
    options.size = 20.0f;
    options.style = 1;
    const std::vector<Call> made = RecordDrawing(&options, RectF{0, 0, 80, 30});
    const std::vector<Call> bitmaps = CallsOf(made, "GdipCreateBitmapFromScan0");
    ASSERT_EQ(bitmaps.size(), 3u);
    EXPECT_EQ(bitmaps[1].numbers, (std::vector<double>{80, 30, 0, 0x26200A}));

    const std::vector<Call> flags = CallsOf(made, "GdipSetStringFormatFlags");
    ASSERT_FALSE(flags.empty());
    for (const Call& c : flags) EXPECT_NE(static_cast<int>(c.numbers.at(0)) & 0x1000, 0);
    const std::vector<Call> trimming = CallsOf(made, "GdipSetStringFormatTrimming");
    ASSERT_FALSE(trimming.empty());
    // Trimming value 3 is what the ellipsis option has to produce.
    for (const Call& c : trimming) EXPECT_EQ(c.numbers.at(0), 3.0);
    for (const Call& c : CallsOf(made, "GdipSetStringFormatAlign")) EXPECT_EQ(c.numbers.at(0), 2.0);
    for (const Call& c : CallsOf(made, "GdipSetStringFormatLineAlign")) EXPECT_EQ(c.numbers.at(0), 1.0);
    // Size 20 and style 1 reach every font unchanged, and the unit stays 0.
    for (const Call& f : CallsOf(made, "GdipCreateFont")) EXPECT_EQ(f.numbers, (std::vector<double>{20.0, 1, 0}));
}

TEST(DrawTextWithShadow, AlignmentPlacesTheTextInTheBox) {
    // Text extents for near (0), centre (1) and far (2) alignment.
    int lefts[3] = {};
    int rights[3] = {};
    for (int alignment = 0; alignment < 3; ++alignment) {
        Canvas canvas(300, 40, kBlack);
        TextGlowOptions options;
        options.alignment = alignment;
        // Short text in a 280-pixel box leaves room for the three placements to separate clearly.
        DrawTextWithShadow(canvas.Graphics(), "ABC", RectF{10, 5, 280, 30}, kBlueText, kGreenGlow, options);
        canvas.Finish();
        const Extent text = ExtentOf(canvas, IsText);
        ASSERT_GE(text.right, 0) << alignment;
        lefts[alignment] = text.left;
        rights[alignment] = text.right;
    }
    EXPECT_LT(lefts[0], 30) << "near: at the box's left";
    EXPECT_GT(rights[2], 260) << "far: at the box's right";
    const int middle = (lefts[1] + rights[1]) / 2;
    // Box left 10 plus half of 280 gives 150, and 1 more for the pixel the text sits inside its
    // outline; 6 pixels of slack cover glyph shapes.
    EXPECT_NEAR(middle, 10 + 1 + 140, 6) << "centre: about the box's middle";
}

TEST(DrawTextWithShadow, LineAlignmentPlacesTheTextVertically) {
    int tops[3] = {};
    for (int line = 0; line < 3; ++line) {
        Canvas canvas(120, 100, kBlack);
        TextGlowOptions options;
        options.lineAlignment = line;
        DrawTextWithShadow(canvas.Graphics(), "ABC", RectF{5, 5, 110, 90}, kBlueText, kGreenGlow, options);
        canvas.Finish();
        const Extent text = ExtentOf(canvas, IsText);
        ASSERT_GE(text.right, 0) << line;
        tops[line] = text.top;
    }
    // The 90-row box from row 5 spans rows 5 to 94: near text starts before row 20, centred text
    // around the middle near 50, and far text below 70.
    EXPECT_LT(tops[0], 20);
    EXPECT_GT(tops[1], 35);
    EXPECT_LT(tops[1], 60);
    EXPECT_GT(tops[2], 70);
}

TEST(DrawTextWithShadow, AGivenFormatReplacesTheBuiltOne) {
    // A caller-made format set to far alignment (2).
    GdipStringFormat format;
    ASSERT_TRUE(format.Create());
    ASSERT_TRUE(format.SetAlignment(2));
    Canvas canvas(300, 40, kBlack);
    TextGlowOptions options;
    options.alignment = 0;    // overridden by the given format
    options.format = &format;
    DrawTextWithShadow(canvas.Graphics(), "ABC", RectF{10, 5, 280, 30}, kBlueText, kGreenGlow, options);
    canvas.Finish();
    // Text that starts past column 200 of 300 shows that the alignment came from the given format
    // and not from options.alignment.
    EXPECT_GT(ExtentOf(canvas, IsText).left, 200);
}

TEST(DrawTextWithShadow, ABoxSmallerThanTheBlurLosesOnlyTheGlow) {
    // 3 pixels wide: the shrunk glow would be 0 pixels wide, which GDI+ refuses; the outline and
    // the text are still drawn onto the target.
    const std::vector<Call> made = RecordDrawing(nullptr, RectF{5, 5, 3, 20});
    const std::vector<Call> bitmaps = CallsOf(made, "GdipCreateBitmapFromScan0");
    ASSERT_EQ(bitmaps.size(), 3u);
    EXPECT_EQ(bitmaps[1].numbers, (std::vector<double>{0, 5, 0, 0x26200A}));
    EXPECT_EQ(CallsOf(made, "GdipDrawString").size(), 6u);
    EXPECT_EQ(CallsOf(made, "GdipCreateSolidFill").size(), 3u);
}

TEST(DrawTextWithShadow, LeavesGdiplusSharedGenericTypographicFormatAsItWas) {
    // GDI+ answers one shared object for the generic typographic format.
    GdipStringFormat shared;
    // Snapshot every setting the drawing could change on the shared format, then draw with options
    // that would alter each one if they were applied to it directly.
    ASSERT_TRUE(shared.CreateGenericTypographic());
    const int flags = shared.GetFlags();
    const int alignment = shared.GetAlignment();
    const int lineAlignment = shared.GetLineAlignment();
    const int trimming = shared.GetTrimming();
    TextGlowOptions options;
    options.wrap = false;
    options.ellipsis = true;
    options.alignment = 2;
    options.lineAlignment = 2;
    Canvas canvas(100, 30, kBlack);
    DrawTextWithShadow(canvas.Graphics(), kSample, RectF{0, 0, 100, 30}, kBlueText, kGreenGlow, options);
    // Reading through a fresh handle shows whether the drawing left the shared settings alone.
    GdipStringFormat again;
    ASSERT_TRUE(again.CreateGenericTypographic());
    EXPECT_EQ(again.GetFlags(), flags);
    EXPECT_EQ(again.GetAlignment(), alignment);
    EXPECT_EQ(again.GetLineAlignment(), lineAlignment);
    EXPECT_EQ(again.GetTrimming(), trimming);
}

TEST(DrawTextWithShadow, ReleasesEveryGdiplusObjectItMakes) {
    const std::vector<Call> made = RecordDrawing(nullptr, RectF{0, 0, 100, 30});
    // Counts the recorded calls of one name.
    const auto count = [&](const char* name) { return CallsOf(made, name).size(); };
    EXPECT_EQ(count("GdipCreateBitmapFromScan0"), count("GdipDisposeImage"));
    EXPECT_EQ(count("GdipGetImageGraphicsContext"), count("GdipDeleteGraphics"));
    EXPECT_EQ(count("GdipCreateFont"), count("GdipDeleteFont"));
    EXPECT_EQ(count("GdipCreateFontFamilyFromName"), count("GdipDeleteFontFamily"));
    EXPECT_EQ(count("GdipCreateSolidFill"), count("GdipDeleteBrush"));
    // Formats come either from the shared generic typographic getter or from a clone, and each one
    // obtained must be deleted once.
    EXPECT_EQ(count("GdipStringFormatGetGenericTypographic") + count("GdipCloneStringFormat"),
              count("GdipDeleteStringFormat"));
    EXPECT_EQ(count("GdipCreateSolidFill"), 3u) << "glow mask, outline and text brushes";
}

}  // namespace
