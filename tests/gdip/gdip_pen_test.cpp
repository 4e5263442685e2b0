/*
 * Checks the GDI+ pen wrapper: default arguments on creation, dash and compound arrays, units,
 * caps, settings round trips, pen transforms, brush fills and a dashed line drawn onto a surface.
 * GdipCallLog shows the exact GDI+ calls and arguments a wrapper makes, and under Wine some calls
 * are substituted or allowed to report not implemented.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_pen.h"
#include "tests/gdip/gdip_test_support.h"

TEST(GdipPen, CreateWithTheUnitLeftOutMakesAWorldUnitPen) {
    GdipCallLog log;
    GdipPen pen;
    // With the unit left out, GdipCreatePen1 gets unit 0, and the getters read the same colour,
    // width and unit back.
    ASSERT_TRUE(pen.Create(0xFF000000, 1.0f));
    const RecordedCall call = log.Last("GdipCreatePen1");
    EXPECT_EQ(call.args[0].number, double(0xFF000000u));
    EXPECT_EQ(call.args[1].number, 1.0);
    EXPECT_EQ(call.args[2].number, 0);
    EXPECT_EQ(pen.GetColor(), 0xFF000000u);
    EXPECT_FLOAT_EQ(pen.GetWidth(), 1.0f);
    EXPECT_EQ(pen.GetUnit(), 0);
}

TEST(GdipPen, DashArrayRoundTrips) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 2));
    const float dashes[] = {3.0f, 1.0f};
    // Setting a dash array switches the dash style to custom.
    ASSERT_TRUE(pen.SetDashArray(dashes));
    EXPECT_EQ(pen.GetDashStyle(), 5);  // custom
    std::vector<float> read = {9, 9, 9, 9};
    // The read replaces the four old values with the two that were set.
    EXPECT_EQ(pen.GetDashArray(read), 2);
    EXPECT_EQ(read, (std::vector<float>{3.0f, 1.0f}));
}

TEST(GdipPen, DashArrayReadThatCannotCountLeavesTheArray) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 2));
    std::vector<float> read = {7};
    GdipCallLog log;
    // A failing count query makes the read return 0 without touching the vector or asking for the
    // array.
    log.Substitute("GdipGetPenDashCount", 1);
    EXPECT_EQ(pen.GetDashArray(read), 0);
    EXPECT_EQ(read, std::vector<float>{7});
    EXPECT_EQ(log.Count("GdipGetPenDashArray"), 0);
}

TEST(GdipPen, CompoundArrayOfAPlainPenIsEmpty) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 2));
    std::vector<float> values = {1, 2, 3};
    // Unlike the dash read, a plain pen's compound read empties the vector.
    EXPECT_EQ(pen.GetCompoundArray(values), 0);
    EXPECT_TRUE(values.empty());
    const float compound[] = {0.0f, 0.25f, 0.75f, 1.0f};
    // Wine may reject the set as not implemented; only there is failure accepted.
    if (pen.SetCompoundArray(compound)) {
        EXPECT_EQ(pen.GetCompoundArray(values), 4);
        EXPECT_EQ(values, (std::vector<float>{0.0f, 0.25f, 0.75f, 1.0f}));
    } else {
        EXPECT_TRUE(RunningUnderWine());
        EXPECT_EQ(gdipLastStatus.load(), kGdipNotImplemented);
    }
}

TEST(GdipPen, SetUnitTruncatesTowardZero) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 1));
    GdipCallLog log;
    // Wine's GdipSetPenUnit ends the process: there the call is only recorded.
    if (RunningUnderWine()) log.Substitute("GdipSetPenUnit", kGdipOk);
    // 2.9 reaches GDI+ as 2.
    EXPECT_TRUE(pen.SetUnit(2.9f));
    EXPECT_EQ(log.Last("GdipSetPenUnit").args[1].number, 2);
    if (!RunningUnderWine()) {
        EXPECT_EQ(pen.GetUnit(), 2);
    }
}

TEST(GdipPen, LineCapAndItsTwinLeaveTheSameState) {
    GdipPen a, b;
    ASSERT_TRUE(a.Create(0xFF000000, 3));
    ASSERT_TRUE(b.Create(0xFF000000, 3));
    // Both setters take start, end and dash cap and must leave identical caps.
    ASSERT_TRUE(a.SetLineCap(2, 3, 2));  // triangle, ... as GDI+ numbers them
    ASSERT_TRUE(b.SetLineCapAlt(2, 3, 2));
    EXPECT_EQ(a.GetStartCap(), b.GetStartCap());
    EXPECT_EQ(a.GetEndCap(), b.GetEndCap());
    EXPECT_EQ(a.GetStartCap(), 2);
    EXPECT_EQ(a.GetEndCap(), 3);
    EXPECT_EQ(a.GetDashCap(), a.GetDashCapAlt());
    EXPECT_EQ(a.GetDashCap(), b.GetDashCap());
}

TEST(GdipPen, SettingsRoundTrip) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 1));
    // Each value set must read back unchanged, the translucent colour included.
    EXPECT_TRUE(pen.SetColor(0x80FF8000));
    EXPECT_EQ(pen.GetColor(), 0x80FF8000u);
    EXPECT_TRUE(pen.SetWidth(4.5f));
    EXPECT_FLOAT_EQ(pen.GetWidth(), 4.5f);
    EXPECT_TRUE(pen.SetDashStyle(2));
    EXPECT_EQ(pen.GetDashStyle(), 2);
    EXPECT_TRUE(pen.SetLineJoin(2));
    EXPECT_EQ(pen.GetLineJoin(), 2);
    EXPECT_TRUE(pen.SetMiterLimit(3.0f));
    EXPECT_FLOAT_EQ(pen.GetMiterLimit(), 3.0f);
    EXPECT_TRUE(pen.SetMode(1));
    EXPECT_EQ(pen.GetMode(), 1);
    EXPECT_TRUE(pen.SetDashOffset(1.5f));
    EXPECT_FLOAT_EQ(pen.GetDashOffset(), 1.5f);
    EXPECT_EQ(pen.GetFillType(), 0);  // solid colour
}

TEST(GdipPen, RotateAtTheOriginWithTheOrderLeftOutEqualsRotateTransform) {
    GdipPen a, b;
    ASSERT_TRUE(a.Create(0xFF000000, 1));
    ASSERT_TRUE(b.Create(0xFF000000, 1));
    GdipCallLog log;
    // RotateAt translates, rotates and translates back; at (0,0) both translations are zero, so
    // the matrix equals a plain rotation.
    EXPECT_TRUE(a.RotateAt(90, PointF{0, 0}));
    const std::vector<std::string> expected = {"GdipTranslatePenTransform", "GdipRotatePenTransform",
                                               "GdipTranslatePenTransform"};
    EXPECT_EQ(log.Names(), expected);
    EXPECT_TRUE(b.RotateTransform(90));
    GdipMatrix ma, mb;
    ASSERT_TRUE(a.GetTransform(ma));
    ASSERT_TRUE(b.GetTransform(mb));
    const auto ea = ma.GetElements();
    const auto eb = mb.GetElements();
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(ea[i], eb[i], 1e-5) << i;
}

TEST(GdipPen, ScaleAtAndTransformsReachThePen) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 1));
    ASSERT_TRUE(pen.ScaleAt(2, 3, PointF{1, 1}, 1));
    GdipMatrix matrix;
    ASSERT_TRUE(pen.GetTransform(matrix));
    auto e = matrix.GetElements();
    // Append: translate(-1,-1), scale(2,3), translate(1,1): offset = (1 - 2, 1 - 3).
    EXPECT_NEAR(e[0], 2, 1e-5);
    EXPECT_NEAR(e[3], 3, 1e-5);
    EXPECT_NEAR(e[4], -1, 1e-5);
    EXPECT_NEAR(e[5], -2, 1e-5);
    // After a reset, a translation alone gives the offset (4, 5).
    ASSERT_TRUE(pen.ResetTransform());
    ASSERT_TRUE(pen.TranslateTransform(4, 5));
    GdipMatrix second;
    ASSERT_TRUE(pen.GetTransform(second));
    e = second.GetElements();
    EXPECT_NEAR(e[4], 4, 1e-5);
    EXPECT_NEAR(e[5], 5, 1e-5);
}

TEST(GdipPen, BrushFillAndCloneAndAPenFromABrush) {
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(0xFF00FF00));
    GdipPen pen;
    // A pen made from a solid brush takes that brush's colour.
    ASSERT_TRUE(pen.CreateFromBrush(brush, 3));
    EXPECT_EQ(pen.GetColor(), 0xFF00FF00u);
    GdipBrush fill;
    ASSERT_TRUE(pen.GetBrushFill(fill));
    EXPECT_NE(fill.GetNative(), brush.GetNative());   // a brush of its own
    EXPECT_EQ(fill.GetType(), 0);                     // solid colour
    TestBitmap bitmap(2, 2);
    {
        GdipGraphics graphics;
        ASSERT_TRUE(graphics.CreateFromImage(bitmap));
        // Filling with the returned brush paints the pen's green, so the fill works as a brush on
        // its own.
        ASSERT_TRUE(graphics.FillRectangleI(fill, 0, 0, 2, 2));
    }
    EXPECT_EQ(bitmap.Pixel(1, 1), 0xFF00FF00u);
    GdipPen copy;
    // Clone gives a separate native pen with the same width.
    ASSERT_TRUE(pen.Clone(copy));
    EXPECT_NE(copy.GetNative(), pen.GetNative());
    EXPECT_FLOAT_EQ(copy.GetWidth(), 3.0f);
}

namespace {
// True when GetBrushFill accepts the brush type as its target, checked at compile time below.
template <class Brush>
concept TakesAPensFill = requires(const GdipPen& pen, Brush& target) { pen.GetBrushFill(target); };
}  // namespace

TEST(GdipPen, ATextureFillComesBackAsABrushOfUnknownKindOnly) {
    // Only the generic wrapper takes a fill of unknown kind.
    static_assert(TakesAPensFill<GdipBrush>);
    static_assert(!TakesAPensFill<GdipSolidBrush>);
    static_assert(!TakesAPensFill<GdipTextureBrush>);

    TestBitmap image(2, 2);
    GdipTextureBrush texture;
    // A texture built from a 2x2 bitmap; the pen made from it is read back through the generic
    // wrapper.
    ASSERT_TRUE(texture.Create(image));
    GdipPen pen;
    ASSERT_TRUE(pen.CreateFromBrush(texture, 2));
    GdipBrush fill;
    ASSERT_TRUE(pen.GetBrushFill(fill));
    EXPECT_EQ(fill.GetType(), 2);   // texture fill
}

TEST(GdipPen, DashedLineLeavesGapsOnTheSurface) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFFFF0000, 1));
    ASSERT_TRUE(pen.SetDashStyle(1));  // dash: 3 on, 1 off (in pen widths)
    TestBitmap bitmap(40, 5);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    ASSERT_TRUE(graphics.DrawLine(pen, 0, 2, 40, 2));
    // The graphics are deleted before the pixels are read.
    ASSERT_TRUE(graphics.Delete());
    // Columns the dashes reach, whichever row the line lands on.
    int on = 0, off = 0;
    // Columns 2 to 37 leave out the line's ends; a column counts as on if any of its rows is
    // drawn, so both dashes and gaps must appear.
    for (int x = 2; x < 38; ++x) {
        bool drawn = false;
        for (int y = 0; y < 5; ++y) drawn = drawn || bitmap.Pixel(x, y) != 0;
        (drawn ? on : off)++;
    }
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
}
