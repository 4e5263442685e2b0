/*
 * Drives the GDI+ brush wrappers in two ways: it paints with them into small TestBitmaps and reads
 * the pixels back, and it inspects the arguments that GdipCallLog recorded for each wrapped call.
 * A log records only the calls made while it exists, so each test creates one just before the
 * calls it inspects. Numeric expectations use the GDI+ enumeration values: wrap mode 0 tile, 1
 * flip in X and 4 clamp; matrix order 0 prepend and 1 append; brush type 0 solid. Status checks
 * read the shared gdipLastStatus, and tests that leave it failed reset it to 0.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_path.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

// A three-point outline shared by the path-gradient tests; its count of 3 appears as a recorded
// argument.
const PointF kTriangle[] = {{0, 0}, {20, 0}, {10, 20}};

}  // namespace

TEST(GdipSolidBrush, ColourRoundTripsAndAnEmptyBrushAnswersZero) {
    GdipSolidBrush brush;
    // With no native brush behind it, GetColor answers 0 instead of failing.
    EXPECT_EQ(brush.GetColor(), 0u);
    ASSERT_TRUE(brush.Create(0x80123456));
    EXPECT_EQ(brush.GetColor(), 0x80123456u);
    EXPECT_TRUE(brush.SetColor(0xFF654321));
    EXPECT_EQ(brush.GetColor(), 0xFF654321u);
    EXPECT_EQ(brush.GetType(), 0);  // solid colour
}

TEST(GdipBrush, CloneIntoAHoldingTargetKeepsItsBrush) {
    GdipSolidBrush source, target;
    ASSERT_TRUE(source.Create(0xFF0000FF));
    ASSERT_TRUE(target.Create(0xFFFF0000));
    GdipSolidBrush keeper;
    // keeper shares target's native handle, so the test can observe what Clone does with the brush
    // that target held before.
    keeper.SetNative(target.GetNative());
    GdipCallLog log;
    ASSERT_TRUE(source.Clone(target));
    // Clone replaces target's handle without deleting the old one; the old red brush still answers
    // through keeper.
    EXPECT_EQ(log.Count("GdipDeleteBrush"), 0);
    EXPECT_EQ(target.GetColor(), 0xFF0000FFu);
    EXPECT_EQ(keeper.GetColor(), 0xFFFF0000u);
}

TEST(GdipTextureBrush, TilesTheImageWithWrapModeTileByDefault) {
    // A 2 x 2 checker image: red at (0,0) and (1,1), blue elsewhere.
    TestBitmap image(2, 2);
    {
        GdipGraphics g;
        ASSERT_TRUE(g.CreateFromImage(image));
        GdipSolidBrush red, blue;
        ASSERT_TRUE(red.Create(0xFFFF0000));
        ASSERT_TRUE(blue.Create(0xFF0000FF));
        // The blue fill covers all four cells, then two red cells make the diagonal checker.
        ASSERT_TRUE(g.FillRectangleI(blue, 0, 0, 2, 2));
        ASSERT_TRUE(g.FillRectangleI(red, 0, 0, 1, 1));
        ASSERT_TRUE(g.FillRectangleI(red, 1, 1, 1, 1));
    }
    GdipCallLog log;
    GdipTextureBrush brush;
    ASSERT_TRUE(brush.Create(image));
    // Argument 1 is the wrap mode, 0 (tile), which the wrapper passes when none is given.
    EXPECT_EQ(log.Last("GdipCreateTexture").args[1].number, 0);
    EXPECT_EQ(brush.GetWrapMode(), 0);
    GdipTextureBrush part;
    ASSERT_TRUE(part.CreateWithRect(image, 0, 0, 1, 1));
    EXPECT_EQ(log.Last("GdipCreateTexture2").args[1].number, 0);
    EXPECT_EQ(part.GetWrapMode(), 0);

    TestBitmap surface(6, 6);
    {
        GdipGraphics g;
        ASSERT_TRUE(g.CreateFromImage(surface));
        ASSERT_TRUE(g.FillRectangleI(brush, 0, 0, 6, 6));
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(surface.Pixel(x, y), (x + y) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
}

TEST(GdipTextureBrush, TranslateMovesTheTextureOriginAndPrependsByDefault) {
    TestBitmap image(2, 1);
    {
        GdipGraphics g;
        ASSERT_TRUE(g.CreateFromImage(image));
        GdipSolidBrush red;
        ASSERT_TRUE(red.Create(0xFFFF0000));
        ASSERT_TRUE(g.Clear(0xFF0000FF));
        ASSERT_TRUE(g.FillRectangleI(red, 0, 0, 1, 1));
    }
    GdipTextureBrush brush;
    ASSERT_TRUE(brush.CreateWithRectI(image, 0, 0, 2, 1));
    GdipCallLog log;
    // Argument 3 is the matrix order; 0 means prepend.
    ASSERT_TRUE(brush.TranslateTransform(1, 0));
    EXPECT_EQ(log.Last("GdipTranslateTextureTransform").args[3].number, 0);
    TestBitmap surface(4, 1);
    {
        GdipGraphics g;
        ASSERT_TRUE(g.CreateFromImage(surface));
        ASSERT_TRUE(g.FillRectangleI(brush, 0, 0, 4, 1));
    }
    // The texture has moved one pixel right, so the red image column 0 lands at surface x = 1, and
    // x = 0 shows the blue column 1 wrapped around.
    EXPECT_EQ(surface.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(surface.Pixel(1, 0), 0xFFFF0000u);
    GdipMatrix matrix;
    ASSERT_TRUE(brush.GetTransform(matrix));
    // Element 4 of the 2 x 3 matrix is the x offset, which now holds the translation of 1.
    EXPECT_EQ(matrix.GetElements()[4], 1.0f);
}

TEST(GdipTextureBrush, ScaleAtMakesItsThreeCallsInBothOrders) {
    TestBitmap image(2, 2);
    GdipTextureBrush brush;
    ASSERT_TRUE(brush.Create(image));
    struct Case {
        int order;
        float first, last;
    };
    // Scaling about (10,10) takes a translation, a scale and a reverse translation. Append (1)
    // sends -10 first and +10 last; prepend (0) reverses the two because prepended steps apply in
    // reverse order.
    for (const Case& c : {Case{1, -10, 10}, Case{0, 10, -10}}) {
        SCOPED_TRACE(c.order);
        GdipCallLog log;
        EXPECT_TRUE(brush.ScaleAt(2, 2, PointF{10, 10}, c.order));
        const auto calls = log.Calls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].name, "GdipTranslateTextureTransform");
        EXPECT_EQ(calls[1].name, "GdipScaleTextureTransform");
        EXPECT_EQ(calls[2].name, "GdipTranslateTextureTransform");
        EXPECT_EQ(calls[0].args[1].number, c.first);
        EXPECT_EQ(calls[0].args[2].number, c.first);
        EXPECT_EQ(calls[1].args[1].number, 2);
        EXPECT_EQ(calls[2].args[1].number, c.last);
        // The caller's order is passed on to all three calls.
        for (const RecordedCall& call : calls) EXPECT_EQ(call.args.back().number, c.order);
    }
}

TEST(GdipTextureBrush, ImageComesBackAsANewHandle) {
    TestBitmap image(3, 2);
    GdipTextureBrush brush;
    ASSERT_TRUE(brush.Create(image));
    GdipImage holder;
    // GetImage hands a new image handle to holder; the width is read straight from GDI+ to confirm
    // it is the 3 x 2 source.
    ASSERT_TRUE(brush.GetImage(holder));
    ASSERT_FALSE(holder.IsEmpty());
    UINT width = 0;
    ASSERT_EQ(GDIP_CALL(GdipGetImageWidth, static_cast<Gdiplus::GpImage*>(holder.GetNative()), &width), kGdipOk);
    EXPECT_EQ(width, 3u);
}

TEST(GdipGradientBrush, LinearGradientsTileAndPathGradientsClampByDefault) {
    GdipCallLog log;
    GdipLinearGradientBrush line;
    ASSERT_TRUE(line.Create(PointF{0, 0}, PointF{10, 0}, 0xFF000000, 0xFFFFFFFF));
    // Argument 4 is the wrap mode, 0 (tile).
    EXPECT_EQ(log.Last("GdipCreateLineBrush").args[4].number, 0);
    EXPECT_EQ(line.GetWrapMode(), 0);
    GdipLinearGradientBrush rect;
    ASSERT_TRUE(rect.CreateFromRect(RectF{0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF));
    // Argument 3 is the gradient mode, 0 (horizontal), chosen when none is given.
    EXPECT_EQ(log.Last("GdipCreateLineBrushFromRect").args[3].number, 0);  // horizontal
    EXPECT_EQ(log.Last("GdipCreateLineBrushFromRect").args[4].number, 0);
    GdipLinearGradientBrush angled;
    ASSERT_TRUE(angled.CreateFromRectWithAngleI(RectI{0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF, 45));
    // Argument 4 is the angle-scalable flag (false) and argument 5 is the wrap mode (tile).
    EXPECT_EQ(log.Last("GdipCreateLineBrushFromRectWithAngleI").args[4].number, 0);  // not scalable
    EXPECT_EQ(log.Last("GdipCreateLineBrushFromRectWithAngleI").args[5].number, 0);

    GdipPathGradientBrush path;
    ASSERT_TRUE(path.Create(kTriangle));
    // Argument 1 is the point count of kTriangle, and argument 2 is wrap mode 4 (clamp). Path
    // gradients therefore start clamped, unlike the line gradients above.
    EXPECT_EQ(log.Last("GdipCreatePathGradient").args[1].number, 3);
    EXPECT_EQ(log.Last("GdipCreatePathGradient").args[2].number, 4);
    EXPECT_EQ(path.GetWrapMode(), 4);
    EXPECT_TRUE(line.SetWrapMode(1));  // GDI+ refuses clamp for a line gradient; flip instead
    EXPECT_EQ(line.GetWrapMode(), 1);
}

TEST(GdipGradientBrush, LinearGradientRunsFromColourToColour) {
    GdipLinearGradientBrush brush;
    ASSERT_TRUE(brush.CreateI(PointI{0, 0}, PointI{100, 0}, 0xFF000000, 0xFFFFFFFF));
    // Preset to 1 so the test can see that GetColors writes both outputs.
    std::uint32_t start = 1, end = 1;
    ASSERT_TRUE(brush.GetColors(start, end));
    EXPECT_EQ(start, 0xFF000000u);
    EXPECT_EQ(end, 0xFFFFFFFFu);
    const RectF rect = brush.GetRect();
    EXPECT_EQ(rect.width, 100);
    TestBitmap surface(100, 1);
    {
        GdipGraphics g;
        ASSERT_TRUE(g.CreateFromImage(surface));
        ASSERT_TRUE(g.FillRectangleI(brush, 0, 0, 100, 1));
    }
    // On a black-to-white ramp all three colour channels are equal, so blue alone tracks the
    // position. The thresholds leave room for GDI+ rounding near the ends.
    const auto blue = [](std::uint32_t argb) { return argb & 0xFF; };
    EXPECT_LT(blue(surface.Pixel(2, 0)), 20u);
    EXPECT_GT(blue(surface.Pixel(97, 0)), 235u);
    EXPECT_LT(blue(surface.Pixel(30, 0)), blue(surface.Pixel(70, 0)));
}

TEST(GdipGradientBrush, SurroundColoursCountIsWrittenBack) {
    GdipPathGradientBrush brush;
    ASSERT_TRUE(brush.Create(kTriangle));
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    GdipCallLog log;
    ASSERT_TRUE(brush.SetSurroundColors(colours));
    const RecordedCall call = log.Last("GdipSetPathGradientSurroundColorsWithCount");
    EXPECT_TRUE(call.args[2].isPointer);  // the count goes by reference
    // The count that GDI+ wrote back through the pointer is what the brush now reports.
    EXPECT_EQ(brush.GetSurroundColorCount(), 3);

    // On entry the count is the capacity of read; on return it holds the number of colours GDI+
    // filled in.
    int count = 3;
    std::uint32_t read[3] = {};
    ASSERT_TRUE(brush.GetSurroundColors(read, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read[0], 0xFFFF0000u);
    EXPECT_EQ(read[2], 0xFF0000FFu);

    // A count given with the array comes back as GDI+ leaves it.
    int given = 3;
    ASSERT_TRUE(brush.SetSurroundColors(colours, given));
    EXPECT_EQ(given, 3);
}

// Each mismatch here is caught by the wrapper before GDI+ is called: 3 colours for a 2-entry
// array, 3 factors against 2 positions, and 2 colours against no positions. The log therefore
// stays empty, and the status is still set to kGdipInvalidParameter.
TEST(GdipGradientBrush, CountsBeyondTheirArraysAreRefusedWithoutACall) {
    GdipPathGradientBrush brush;
    ASSERT_TRUE(brush.Create(kTriangle));
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00};
    GdipCallLog log;
    int count = 3;
    EXPECT_FALSE(brush.SetSurroundColors(colours, count));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    std::uint32_t read[2] = {};
    EXPECT_FALSE(brush.GetSurroundColors(read, count));
    const float factors[] = {0, 0.5f, 1};
    const float positions[] = {0, 1};
    EXPECT_FALSE(brush.SetBlend(factors, positions));
    GdipLinearGradientBrush line;
    EXPECT_FALSE(line.SetPresetBlend(std::span<const std::uint32_t>(colours), std::span<const float>()));
    EXPECT_TRUE(log.Calls().empty());
    // The refused calls left kGdipInvalidParameter in the shared status, so it is cleared for
    // later tests.
    gdipLastStatus = 0;
}

TEST(GdipGradientBrush, BlendReadOutReplacesBothArrays) {
    GdipLinearGradientBrush brush;
    ASSERT_TRUE(brush.Create(PointF{0, 0}, PointF{10, 0}, 0xFF000000, 0xFFFFFFFF));
    const float factors[] = {0, 0.2f, 0.5f, 0.8f, 1};
    const float positions[] = {0, 0.25f, 0.5f, 0.75f, 1};
    ASSERT_TRUE(brush.SetBlend(factors, positions));
    // Vectors of the wrong sizes (1 and 7) show that GetBlend resizes both to the blend count of 5
    // before filling them.
    std::vector<float> f = {9}, p = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(brush.GetBlend(f, p), 5);
    EXPECT_EQ(f, std::vector<float>(std::begin(factors), std::end(factors)));
    EXPECT_EQ(p, std::vector<float>(std::begin(positions), std::end(positions)));

    GdipCallLog log;
    // With the blend count forced to 1, GetBlend answers 0 and leaves both vectors as they were.
    log.Substitute("GdipGetLineBlendCount", 1);
    std::vector<float> keepF = {7}, keepP = {8};
    EXPECT_EQ(brush.GetBlend(keepF, keepP), 0);
    EXPECT_EQ(keepF, std::vector<float>{7});
    EXPECT_EQ(keepP, std::vector<float>{8});
}

TEST(GdipGradientBrush, PresetBlendRoundTrips) {
    GdipPathGradientBrush brush;
    ASSERT_TRUE(brush.Create(kTriangle));
    const std::uint32_t colours[] = {0xFF000000, 0xFF808080, 0xFFFFFFFF};
    const float positions[] = {0, 0.5f, 1};
    // The else branch accepts a failure only under Wine, and only with kGdipNotImplemented.
    if (brush.SetPresetBlend(colours, positions)) {
        std::vector<std::uint32_t> c;
        std::vector<float> p;
        EXPECT_EQ(brush.GetPresetBlend(c, p), 3);
        EXPECT_EQ(c, std::vector<std::uint32_t>(std::begin(colours), std::end(colours)));
        EXPECT_EQ(p, std::vector<float>(std::begin(positions), std::end(positions)));
    } else {
        // Wine has no preset blends for path gradients; any other failure is a fault.
        EXPECT_TRUE(RunningUnderWine());
        EXPECT_EQ(gdipLastStatus.load(), kGdipNotImplemented);
    }
}

TEST(GdipGradientBrush, PathGradientRotateAtInPrependOrder) {
    GdipPathGradientBrush brush;
    ASSERT_TRUE(brush.Create(kTriangle));
    GdipCallLog log;
    // With no order given, RotateAt prepends: it first translates by (+4, +6), then rotates, then
    // translates back by (-4, -6).
    brush.RotateAt(30, PointF{4, 6});
    const auto calls = log.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "GdipTranslatePathGradientTransform");
    EXPECT_EQ(calls[1].name, "GdipRotatePathGradientTransform");
    EXPECT_EQ(calls[2].name, "GdipTranslatePathGradientTransform");
    EXPECT_EQ(calls[0].args[1].number, 4);
    EXPECT_EQ(calls[0].args[2].number, 6);
    EXPECT_EQ(calls[2].args[1].number, -4);
    EXPECT_EQ(calls[2].args[2].number, -6);
    for (const RecordedCall& call : calls) EXPECT_EQ(call.args.back().number, 0);
}

TEST(GdipGradientBrush, PathGradientCentreAndColoursAndOutline) {
    GdipPath outline;
    ASSERT_TRUE(outline.Create());
    ASSERT_TRUE(outline.AddEllipse(0, 0, 40, 40));
    GdipPathGradientBrush brush;
    ASSERT_TRUE(brush.CreateFromPath(outline));
    EXPECT_TRUE(brush.SetCenterPointI(PointI{10, 20}));
    const PointF centre = brush.GetCenterPoint();
    EXPECT_EQ(centre.x, 10);
    EXPECT_EQ(centre.y, 20);
    EXPECT_EQ(brush.GetCenterPointI().y, 20);
    EXPECT_TRUE(brush.SetCenterColor(0xFFFFFFFF));
    EXPECT_EQ(brush.GetCenterColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(brush.SetFocusScales(0.5f, 0.25f));
    float xs = 0, ys = 0;
    EXPECT_TRUE(brush.GetFocusScales(xs, ys));
    EXPECT_EQ(xs, 0.5f);
    EXPECT_EQ(ys, 0.25f);
    EXPECT_TRUE(brush.SetLinearBlend(0.5f, 1.0f));
    // A path built from an ellipse yields more points than the three-point triangle.
    EXPECT_GT(brush.GetPointCount(), 3);
    const RectF bounds = brush.GetRect();
    // The bounds of the 40 x 40 ellipse are floating point, so the width is compared within half a
    // pixel.
    EXPECT_NEAR(bounds.width, 40, 0.5);

    GdipPath copy;
    if (brush.GetPath(copy)) {
        EXPECT_EQ(copy.GetPointCount(), brush.GetPointCount());
    } else {
        EXPECT_TRUE(RunningUnderWine());
        EXPECT_EQ(gdipLastStatus.load(), kGdipNotImplemented);
        EXPECT_FALSE(copy.IsEmpty());  // the new path is handed over whatever the status
    }
}

TEST(GdipGradientBrush, LinearTransformsAndSigmaBlend) {
    GdipLinearGradientBrush brush;
    ASSERT_TRUE(brush.CreateFromRectI(RectI{0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF, 1));
    // A sigma blend replaces the two-point default with a curve of several factors, so the count
    // rises above 1.
    EXPECT_TRUE(brush.SetSigmaBlend(0.5f, 1.0f));
    EXPECT_GT(brush.GetBlendCount(), 1);
    // The transform is reset first so that the offsets read back are exactly the translation (3,
    // 4).
    EXPECT_TRUE(brush.ResetTransform());
    EXPECT_TRUE(brush.TranslateTransform(3, 4));
    GdipMatrix matrix;
    ASSERT_TRUE(brush.GetTransform(matrix));
    const auto e = matrix.GetElements();
    // Elements 4 and 5 are the x and y offsets.
    EXPECT_NEAR(e[4], 3, 1e-4);
    EXPECT_NEAR(e[5], 4, 1e-4);
    EXPECT_TRUE(brush.SetColors(0xFF102030, 0xFF405060));
    std::uint32_t a = 0, b = 0;
    EXPECT_TRUE(brush.GetColors(a, b));
    EXPECT_EQ(a, 0xFF102030u);
    EXPECT_EQ(b, 0xFF405060u);
}
