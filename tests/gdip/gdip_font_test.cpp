/*
 * Tests GdipFont, GdipFontFamily and GdipFontCollection against the installed fonts; the later
 * tests rely on the preflight's code page and face. GdipCallLog checks which GDI+ calls each
 * wrapper makes. CreateByName goes through a family it creates and deletes itself, while a
 * GdipFontFamily object frees its handle only through an explicit Delete.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_font.h"
#include "gdip/gdip_font_collection.h"
#include "gdip/gdip_font_family.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

// Without code page 936 and a face behind "宋体", text tests would pass while drawing nothing.
TEST(GdipFontPreflight, AnsiCodePageIs936AndSongTiResolves) {
    ASSERT_EQ(GetACP(), 936u) << "the Wine prefix must run with LANG=zh_CN.UTF-8";
    GdipFontFamily family;
    ASSERT_TRUE(family.CreateFromName("宋体")) << "\"宋体\" must resolve to an installed family";
    EXPECT_FALSE(family.GetFamilyName().empty());
    EXPECT_TRUE(family.Delete());
}

TEST(GdipFont, CreateByNameMakesAWorldUnitFontAndDeletesItsFamily) {
    GdipCallLog log;
    GdipFont font;
    ASSERT_TRUE(font.CreateByName("宋体", 12));
    EXPECT_FLOAT_EQ(font.GetSize(), 12.0f);
    // Unit 0 is the world unit and style 0 is regular.
    EXPECT_EQ(font.GetUnit(), 0);
    EXPECT_EQ(font.GetStyle(), 0);
    // The family it went through was made from the installed fonts (null collection) and deleted.
    const RecordedCall made = log.Last("GdipCreateFontFamilyFromName");
    ASSERT_EQ(made.args.size(), 3u);
    // Argument 1 is the font collection; null asks for the installed fonts.
    EXPECT_EQ(made.args[1].pointer, nullptr);
    EXPECT_EQ(log.Count("GdipDeleteFontFamily"), 1);
    // Argument 2 of GdipCreateFont is the style, 0 (regular).
    EXPECT_EQ(log.Last("GdipCreateFont").args[2].number, 0.0);
    EXPECT_TRUE(font.Delete());
    // The handle is already gone, so a second Delete fails.
    EXPECT_FALSE(font.Delete());
}

TEST(GdipFont, MissingFaceFailsAndLeavesNoFamilyBehind) {
    GdipCallLog log;
    GdipFont font;
    EXPECT_FALSE(font.CreateByName("没有这种字体 Nowhere Face", 12));
    EXPECT_TRUE(font.IsEmpty());
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    // No family came into being, so none was left to delete; the font call got a null family.
    EXPECT_EQ(log.Count("GdipCreateFontFamilyFromName"), 1);
    EXPECT_EQ(log.Count("GdipDeleteFontFamily"), 0);
    // Although the family lookup failed, GdipCreateFont is still called, with a null family, and
    // it fails too.
    EXPECT_EQ(log.Last("GdipCreateFont").args[0].pointer, nullptr);

    EXPECT_FALSE(font.CreateByNameWide(AnsiToWide("Nowhere Face Either"), 12));
    EXPECT_TRUE(font.IsEmpty());
}

TEST(GdipFont, OtherWaysToMakeAFont) {
    GdipFont gui;
    EXPECT_TRUE(gui.CreateFromDefaultGuiFont());
    EXPECT_GT(gui.GetSize(), 0.0f);

    GdipFont clone;
    ASSERT_TRUE(gui.Clone(clone));
    EXPECT_FLOAT_EQ(clone.GetSize(), gui.GetSize());

    LOGFONTA logfont{};
    // Only a Wine run may fail GetLogFontA; elsewhere it must succeed.
    ASSERT_TRUE(gui.GetLogFontA(nullptr, logfont) || RunningUnderWine());

    const HDC screen = GetDC(nullptr);
    GdipFont fromNull;
    EXPECT_TRUE(fromNull.CreateFromHfont(screen, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    ReleaseDC(nullptr, screen);

    GdipFontFamily family;
    ASSERT_TRUE(gui.GetFamily(family));
    EXPECT_FALSE(family.IsEmpty());
    GdipFont fromFamily;
    // Size 20 with style 1 (bold) and unit 2 (pixel), read back below.
    EXPECT_TRUE(fromFamily.Create(family, 20, 1, 2));
    EXPECT_EQ(fromFamily.GetUnit(), 2);
    EXPECT_EQ(fromFamily.GetStyle(), 1);
    EXPECT_GT(fromFamily.GetHeightGivenDpi(96), 0.0f);
    family.Delete();
}

TEST(GdipFontFamily, DestroyingDeletesNothingAndMetricsAreRead) {
    GdipCallLog log;
    Gdiplus::GpFontFamily* kept = nullptr;
    {
        GdipFontFamily family;
        ASSERT_TRUE(family.CreateFromName("宋体"));
        EXPECT_TRUE(family.IsStyleAvailable(0));
        EXPECT_GT(family.GetEmHeight(0), 0);
        EXPECT_GT(family.GetCellAscent(0), 0);
        EXPECT_GT(family.GetLineSpacing(0), 0);
        EXPECT_EQ(family.GetFamilyNameWide().size(), 64u);
        kept = static_cast<Gdiplus::GpFontFamily*>(family.GetNative());
    }
    // Leaving the scope issued no GdipDeleteFontFamily, so the handle stays alive.
    EXPECT_EQ(log.Count("GdipDeleteFontFamily"), 0);
    // Still alive: delete it the explicit way.
    GdipFontFamily again;
    again.SetNative(kept);
    EXPECT_TRUE(again.Delete());

    GdipFontFamily never;
    // The marker 5 shows that Delete on an empty family fails without writing the status.
    gdipLastStatus = 5;
    EXPECT_FALSE(never.Delete());
    EXPECT_EQ(gdipLastStatus.load(), 5);
    gdipLastStatus = 0;
}

TEST(GdipFontCollection, FamilyListRefusesNoneWanted) {
    GdipFontCollection installed;
    std::vector<GdipFontFamily> families(2);
    gdipLastStatus = 0;
    // Asking for zero families is refused with kGdipInvalidParameter, and the vector keeps its two
    // entries.
    EXPECT_EQ(installed.GetFamilyList(0, families), 0);
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_EQ(families.size(), 2u);
}

}  // namespace
