/*
 * Covers the text, image and clip side of GdipGraphics, drawing through a Canvas that pairs a
 * blank bitmap with a graphics on it and flushes before every pixel read. Text tests use a fixture
 * with a font made by name at size 20 and a black brush; image tests build solid bitmaps pixel by
 * pixel. As in the drawing tests, GdipCallLog shows what reaches the flat API, while
 * gdipLastStatus is checked for stored or preserved statuses and then reset.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image_attributes.h"
#include "gdip/gdip_region.h"
#include "gdip/gdip_string_format.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

// A transparent 32-bit ARGB canvas with a graphics drawing into it.
struct Canvas {
    // The bitmap is declared first, so it is built before the graphics that draws into it and
    // destroyed after it.
    GdipBitmap bitmap;
    GdipGraphics graphics;
    Canvas(int width, int height) {
        EXPECT_TRUE(bitmap.CreateBlank(width, height));
        EXPECT_TRUE(graphics.CreateFromImage(bitmap));
    }
    ~Canvas() { graphics.Delete(); }  // flushes drawing into the bitmap before it goes
    // Flushing before every read makes drawing issued so far visible in the bitmap; 1 is passed
    // here, where the no-argument Flush sends 0.
    std::uint32_t Pixel(int x, int y) {
        graphics.Flush(1);
        return bitmap.GetPixel(x, y);
    }
    // Counts pixels with non-zero alpha, which on the transparent canvas is every pixel any
    // drawing touched. Each read goes through Pixel and so flushes again.
    int InkedPixels() {
        int n = 0;
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x) n += (Pixel(x, y) >> 24) != 0;
        return n;
    }
};

// A width x height bitmap of one colour.
void SolidBitmap(GdipBitmap& bitmap, int width, int height, std::uint32_t argb) {
    ASSERT_TRUE(bitmap.CreateBlank(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, argb);
}

class GdipGraphicsText : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.CreateByName("宋体", 20));
        ASSERT_TRUE(brush.Create(0xFF000000u));
    }
    GdipFont font;
    GdipSolidBrush brush;
};

TEST_F(GdipGraphicsText, DrawStringInksPixelsAndMeasureStringGivesABox) {
    Canvas canvas(200, 40);
    GdipStringFormat neverCreated;
    GdipCallLog log;
    // The format was never created, so its handle is the one that gets checked.
    ASSERT_TRUE(canvas.graphics.DrawString("安装程序 Setup", font, brush, RectF{0, 0, 200, 40}, &neverCreated));
    // A never-created format reaches GDI+ as no format (its default).
    EXPECT_EQ(log.Last("GdipDrawString").args[5].pointer, nullptr);
    // The text is four ideographs, a space and five Latin letters, 10 units in all, whatever its
    // narrow byte length.
    EXPECT_EQ(log.Last("GdipDrawString").args[2].number, 10.0);  // UTF-16 units
    EXPECT_GT(canvas.InkedPixels(), 40);

    RectF box;
    ASSERT_TRUE(canvas.graphics.MeasureString("安装程序 Setup", font, RectF{0, 0, 1000, 100}, nullptr, box));
    EXPECT_GT(box.width, 20.0f);
    EXPECT_GT(box.height, 10.0f);

    // Wider text measures wider.
    RectF longer;
    // The wide overload takes already converted text; adding more characters must give a wider
    // box.
    ASSERT_TRUE(canvas.graphics.MeasureStringWide(AnsiToWide("安装程序 Setup 安装程序"), font,
                                                  RectF{0, 0, 1000, 100}, nullptr, longer));
    EXPECT_GT(longer.width, box.width);
}

TEST_F(GdipGraphicsText, EmptyTextIsANullStringOfLengthZero) {
    Canvas canvas(20, 20);
    GdipCallLog log;
    // Empty text must go to GDI+ as a null string of length 0, and GDI+'s refusal comes back as
    // false; MeasureString is refused the same way.
    EXPECT_FALSE(canvas.graphics.DrawString("", font, brush, RectF{0, 0, 20, 20}));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    const RecordedCall call = log.Last("GdipDrawString");
    EXPECT_EQ(call.args[1].pointer, nullptr);
    EXPECT_EQ(call.args[2].number, 0.0);

    RectF box{1, 2, 3, 4};
    EXPECT_FALSE(canvas.graphics.MeasureString("", font, RectF{0, 0, 20, 20}, nullptr, box));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    gdipLastStatus = 0;
}

TEST_F(GdipGraphicsText, MeasureCharacterRangesMakesOneRegionPerRange) {
    Canvas canvas(10, 10);
    GdipStringFormat format;
    ASSERT_TRUE(format.Create());
    // Range {0, 2} covers the two ideographs and {3, 3} the letters after the space, so the second
    // box must start to the right of the first.
    const CharacterRange ranges[] = {{0, 2}, {3, 3}};
    ASSERT_TRUE(format.SetMeasurableCharacterRanges(ranges));
    EXPECT_EQ(format.GetMeasurableCharacterRangeCount(), 2);

    // The vector starts with five entries to show that the call resizes it to one region per
    // range, 2 here.
    std::vector<GdipRegion> regions(5);
    ASSERT_TRUE(canvas.graphics.MeasureCharacterRanges("安装 Setup", font, RectF{0, 0, 400, 50}, &format, 2, regions));
    ASSERT_EQ(regions.size(), 2u);
    const RectF first = regions[0].GetBounds(&canvas.graphics);
    const RectF second = regions[1].GetBounds(&canvas.graphics);
    EXPECT_GT(first.width, 0.0f);
    EXPECT_GT(second.width, 0.0f);
    EXPECT_GT(second.x, first.x);
}

TEST_F(GdipGraphicsText, MeasureCharacterRangesRefusesAndCleansUp) {
    Canvas canvas(10, 10);
    GdipStringFormat format;
    ASSERT_TRUE(format.Create());
    const CharacterRange ranges[] = {{0, 1}, {1, 1}};
    ASSERT_TRUE(format.SetMeasurableCharacterRanges(ranges));
    std::vector<GdipRegion> regions(1);
    ASSERT_TRUE(regions[0].Create());
    void* kept = regions[0].GetNative();

    GdipCallLog log;
    // A count of 0 is refused before any flat call is made.
    EXPECT_FALSE(canvas.graphics.MeasureCharacterRanges("ab", font, RectF{0, 0, 100, 50}, &format, 0, regions));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_TRUE(log.Calls().empty());

    // A failing measure (no font) deletes the regions it made and keeps its own status.
    GdipFont noFont;
    // Both regions made for the measure are deleted again, and the caller's vector keeps its
    // single region with the same native handle.
    EXPECT_FALSE(canvas.graphics.MeasureCharacterRanges("ab", noFont, RectF{0, 0, 100, 50}, &format, 2, regions));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_EQ(log.Count("GdipCreateRegion"), 2);
    EXPECT_EQ(log.Count("GdipDeleteRegion"), 2);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].GetNative(), kept);
    gdipLastStatus = 0;
}

TEST_F(GdipGraphicsText, DrawDriverStringChecksItsPositions) {
    Canvas canvas(60, 30);
    PointF positions[2] = {{5, 20}, {25, 20}};
    GdipCallLog log;
    const bool drawn = canvas.graphics.DrawDriverString("AB", font, brush, positions);
    // Argument 6 carries the flag value 1 for the character-map lookup. Drawing may fail only
    // under Wine.
    EXPECT_EQ(log.Last("GdipDrawDriverString").args[6].number, 1.0);  // character-map lookup
    if (drawn) EXPECT_GT(canvas.InkedPixels(), 10);
    else EXPECT_TRUE(RunningUnderWine());

    // Fewer positions than characters would have GDI+ read past them.
    log.Clear();
    // Three characters against two positions are refused before GDI+ is called.
    EXPECT_FALSE(canvas.graphics.DrawDriverString("ABC", font, brush, positions));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_EQ(log.Count("GdipDrawDriverString"), 0);
    gdipLastStatus = 0;
}

TEST(GdipGraphicsImages, DrawImageWithOpacityHalvesTheAlpha) {
    GdipBitmap red;
    SolidBitmap(red, 4, 4, 0xFFFF0000u);
    Canvas canvas(4, 4);
    GdipCallLog log;
    // The status is preset to show that DrawImageWithOpacity writes none.
    gdipLastStatus = 9;
    canvas.graphics.DrawImageWithOpacity(red, 0, 0, 4, 4, 0, 0, 4, 4, 0.5f);
    EXPECT_EQ(gdipLastStatus.load(), 9);  // reports nothing
    const std::uint32_t half = canvas.Pixel(2, 2);
    // Opacity 0.5 of full alpha gives about 0x80, allowed to be off by 2, while the red channels
    // stay intact.
    EXPECT_NEAR(static_cast<int>(half >> 24), 0x80, 2);
    EXPECT_EQ(half & 0x00FFFFFFu, 0x00FF0000u);

    // Left out, the opacity is 0: nothing shows. The attributes are made once.
    Canvas other(4, 4);
    other.graphics.DrawImageWithOpacity(red, 0, 0, 4, 4, 0, 0, 4, 4);
    EXPECT_EQ(other.Pixel(1, 1), 0u);
    canvas.graphics.DrawImageWithOpacity(red, 0, 0, 4, 4, 0, 0, 4, 4, 1.0f);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFF0000u);
    // Three draws on two graphics create the attributes only twice, so the second draw on the
    // first canvas reuses its attributes.
    EXPECT_EQ(log.Count("GdipCreateImageAttributes"), 2);  // one per graphics
    gdipLastStatus = 0;
}

TEST(GdipGraphicsImages, DrawImageRectStretchesTheWholeImage) {
    GdipBitmap source;
    SolidBitmap(source, 2, 2, 0xFF0000FFu);
    Canvas canvas(12, 12);
    GdipCallLog log;
    // The wrapper supplies the whole 2 x 2 source, the pixel unit and no attributes, stretching
    // the source over (1, 1) to (10, 10), so (6, 6) is blue and (0, 0) untouched.
    ASSERT_TRUE(canvas.graphics.DrawImageRect(source, 1, 1, 10, 10));
    const RecordedCall call = log.Last("GdipDrawImageRectRect");
    EXPECT_EQ(call.args[8].number, 2.0);   // source width
    EXPECT_EQ(call.args[9].number, 2.0);   // source height
    EXPECT_EQ(call.args[10].number, 2.0);  // pixel unit
    EXPECT_EQ(call.args[11].pointer, nullptr);
    EXPECT_EQ(canvas.Pixel(6, 6), 0xFF0000FFu);
    EXPECT_EQ(canvas.Pixel(0, 0), 0u);

    GdipImage empty;
    EXPECT_FALSE(canvas.graphics.DrawImageRect(empty, 0, 0, 4, 4));
}

TEST(GdipGraphicsImages, DrawImagePointsMapsOntoTheParallelogram) {
    GdipBitmap source;
    SolidBitmap(source, 4, 4, 0xFF00FF00u);
    Canvas canvas(40, 20);
    // The three points (0, 0), (20, 0) and (0, 10) give a 20 x 10 rectangle, so (30, 5) and (10,
    // 15) stay empty.
    ASSERT_TRUE(canvas.graphics.DrawImagePoints(source, 0, 0, 20, 0, 0, 10));
    EXPECT_EQ(canvas.Pixel(10, 5), 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(30, 5), 0u);
    EXPECT_EQ(canvas.Pixel(10, 15), 0u);

    // Sheared right: the lower left corner moves to x = 20.
    Canvas sheared(40, 20);
    // At y 8 the left edge has moved to x 16 and the right edge to 36, so x 2 is outside and x 30
    // lies within the image.
    ASSERT_TRUE(sheared.graphics.DrawImagePointsI(source, 0, 0, 20, 0, 20, 10));
    EXPECT_EQ(sheared.Pixel(2, 8), 0u);
    EXPECT_EQ(sheared.Pixel(30, 8) & 0x00FFFFFFu, 0x0000FF00u);
    EXPECT_GT(sheared.Pixel(30, 8) >> 24, 0x80u);
}

TEST(GdipGraphicsImages, DrawImageRectRectAndNaturalSizeDraws) {
    GdipBitmap source;
    SolidBitmap(source, 4, 4, 0xFF123456u);
    source.SetPixel(3, 3, 0xFFFFFFFFu);
    Canvas canvas(10, 10);
    GdipImageAttributes none;
    // Only the source pixel (3, 3) is drawn, scaled up (its edges blended with nothing).
    ASSERT_TRUE(canvas.graphics.DrawImageRectRect(source, 0, 0, 2, 2, 3, 3, 1, 1, 2, &none));
    EXPECT_EQ(canvas.Pixel(1, 1) & 0x00FFFFFFu, 0x00FFFFFFu);
    EXPECT_GT(canvas.Pixel(1, 1) >> 24, 0u);
    // At natural size the 4 x 4 source covers 5..8, so (8, 8) shows the white pixel set at (3, 3).
    ASSERT_TRUE(canvas.graphics.DrawImageI(source, 5, 5));
    EXPECT_EQ(canvas.Pixel(5, 5), 0xFF123456u);
    EXPECT_EQ(canvas.Pixel(8, 8), 0xFFFFFFFFu);
    // The 1 x 1 part of the source at (3, 3) is drawn at (0, 5).
    ASSERT_TRUE(canvas.graphics.DrawImagePointRectI(source, 0, 5, 3, 3, 1, 1));
    EXPECT_EQ(canvas.Pixel(0, 5), 0xFFFFFFFFu);
}

TEST(GdipGraphicsImages, ImageAttributesChangeWhatIsDrawn) {
    GdipBitmap source;
    SolidBitmap(source, 2, 2, 0xFFFF0000u);
    GdipImageAttributes attributes;
    ASSERT_TRUE(attributes.Create());
    const ColorMapRecord table[] = {{0xFFFF0000u, 0xFF00FF00u}};
    // The one-entry table maps red to green, so the drawn red square must come out green.
    ASSERT_TRUE(attributes.SetRemapTable(table));
    Canvas canvas(4, 2);
    ASSERT_TRUE(canvas.graphics.DrawImageRectRect(source, 0, 0, 2, 2, 0, 0, 2, 2, 2, &attributes));
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF00FF00u);

    // Once the table is cleared, the same attributes draw red again.
    ASSERT_TRUE(attributes.ClearRemapTable());
    ASSERT_TRUE(canvas.graphics.DrawImageRectRect(source, 2, 0, 2, 2, 0, 0, 2, 2, 2, &attributes));
    EXPECT_EQ(canvas.Pixel(3, 1), 0xFFFF0000u);

    GdipCallLog log;
    // An empty table must go to GDI+ as count 0 with a null pointer; the result only has to agree
    // with the stored status.
    const bool remapped = attributes.SetRemapTable({});
    EXPECT_EQ(remapped, gdipLastStatus.load() == kGdipOk);
    EXPECT_EQ(log.Last("GdipSetImageAttributesRemapTable").args[3].number, 0.0);
    EXPECT_EQ(log.Last("GdipSetImageAttributesRemapTable").args[4].pointer, nullptr);

    GdipImageAttributes copy;
    EXPECT_TRUE(attributes.Clone(copy));
    EXPECT_TRUE(attributes.Dispose());
    // A second Dispose finds nothing left and answers false.
    EXPECT_FALSE(attributes.Dispose());
}

TEST(GdipGraphicsClip, RectangleClipReplacesThenNarrows) {
    Canvas canvas(20, 20);
    // Replacing with (0, 0, 10, 10) and then intersecting with (5, 5, 10, 10) leaves (5, 5, 5, 5),
    // so (7, 7) is visible and (12, 12) is not.
    ASSERT_TRUE(canvas.graphics.SetClipRect(0, 0, 10, 10));
    ASSERT_TRUE(canvas.graphics.SetClipRect(5, 5, 10, 10, 1));
    const RectF bounds = canvas.graphics.GetClipBounds();
    EXPECT_FLOAT_EQ(bounds.x, 5);
    EXPECT_FLOAT_EQ(bounds.width, 5);
    EXPECT_TRUE(canvas.graphics.IsVisiblePointI(7, 7));
    EXPECT_FALSE(canvas.graphics.IsVisiblePoint(12, 12));
    ASSERT_TRUE(canvas.graphics.Clear(0xFF00FF00u));
    EXPECT_EQ(canvas.Pixel(7, 7), 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(2, 2), 0u);

    GdipRegion clip;
    ASSERT_TRUE(canvas.graphics.GetClip(clip));
    const RectI asRegion = clip.GetBoundsI(&canvas.graphics);
    EXPECT_EQ(asRegion.x, 5);

    // Replace again (the mode left out), then no clip at all.
    ASSERT_TRUE(canvas.graphics.SetClipRectI(0, 0, 3, 3));
    EXPECT_EQ(canvas.graphics.GetClipBoundsI().width, 3);
    // Shifting the 3-wide clip by 2 moves its left edge to x 2.
    ASSERT_TRUE(canvas.graphics.TranslateClipI(2, 0));
    EXPECT_EQ(canvas.graphics.GetClipBoundsI().x, 2);
    // After a reset the clip is not empty, and a rectangle far from every earlier clip is visible.
    ASSERT_TRUE(canvas.graphics.ResetClip());
    EXPECT_FALSE(canvas.graphics.IsClipEmpty());
    EXPECT_TRUE(canvas.graphics.IsVisibleRectI(15, 15, 2, 2));
}

TEST(GdipGraphicsClip, SavedStateBringsTheClipBack) {
    Canvas canvas(20, 20);
    ASSERT_TRUE(canvas.graphics.SetClipRect(0, 0, 4, 4));
    // Restoring the saved state must undo the later clip, so the width is 4 again; a container
    // must do the same for changes made inside it.
    const unsigned state = canvas.graphics.Save();
    ASSERT_TRUE(canvas.graphics.SetClipRect(10, 10, 2, 2));
    ASSERT_TRUE(canvas.graphics.Restore(state));
    EXPECT_FLOAT_EQ(canvas.graphics.GetClipBounds().width, 4);

    const unsigned container = canvas.graphics.BeginContainer2();
    ASSERT_TRUE(canvas.graphics.SetClipRect(1, 1, 1, 1));
    ASSERT_TRUE(canvas.graphics.EndContainer(container));
    EXPECT_FLOAT_EQ(canvas.graphics.GetClipBounds().width, 4);
}

TEST(GdipGraphicsClip, NeverCreatedGraphicsGivesZeroBounds) {
    GdipGraphics never;
    // A never-created graphics must answer all-zero bounds and store a failure.
    const RectF bounds = never.GetClipBounds();
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.y, 0);
    EXPECT_EQ(bounds.width, 0);
    EXPECT_EQ(bounds.height, 0);
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    gdipLastStatus = 0;
}

TEST(GdipGraphicsImages, CachedBitmapPositionIsTruncated) {
    GdipCallLog log;
    // The flat call is substituted, so no cached bitmap is needed, and the float position can be
    // seen as GDI+ receives it.
    log.Substitute("GdipDrawCachedBitmap", kGdipOk);
    GdipGraphics graphics;
    GdipBitmap stand;
    EXPECT_TRUE(graphics.DrawCachedBitmap(stand, 10.9f, -3.7f));
    const RecordedCall call = log.Last("GdipDrawCachedBitmap");
    // The position is truncated toward zero: 10.9 becomes 10 and -3.7 becomes -3, not -4.
    EXPECT_EQ(call.args[2].number, 10.0);
    EXPECT_EQ(call.args[3].number, -3.0);
}

}  // namespace
