/*
 * Checks the string format wrapper against live GDI+: default creation; setting and reading back
 * alignment, trimming, hotkey prefix, flags, tab stops and digit substitution; cloning; and how
 * the shared generic typographic format differs from a private copy of it. A GdipCallLog is opened
 * where the arguments passed to a flat call are checked.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_modes.h"
#include "gdip/gdip_string_format.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

TEST(GdipStringFormat, CreateWithDefaultsAndSettingsRoundTrip) {
    GdipCallLog log;
    GdipStringFormat format;
    ASSERT_TRUE(format.Create());
    // Create with no arguments passes 0 as both of the flat create's first two arguments.
    const RecordedCall call = log.Last("GdipCreateStringFormat");
    EXPECT_EQ(call.args[0].number, 0.0);
    EXPECT_EQ(call.args[1].number, 0.0);
    EXPECT_EQ(format.GetFlags(), 0);

    EXPECT_TRUE(format.SetAlignment(1));
    EXPECT_TRUE(format.SetLineAlignment(2));
    EXPECT_TRUE(format.SetTrimming(3));
    EXPECT_TRUE(format.SetHotkeyPrefix(1));
    EXPECT_TRUE(format.SetFlags(0x1000));
    EXPECT_EQ(format.GetAlignment(), 1);
    EXPECT_EQ(format.GetLineAlignment(), 2);
    EXPECT_EQ(format.GetTrimming(), 3);
    EXPECT_EQ(format.GetHotkeyPrefix(), 1);
    EXPECT_EQ(format.GetFlags(), 0x1000);

    GdipStringFormat copy;
    // The clone carries the settings made on the original.
    ASSERT_TRUE(format.Clone(copy));
    EXPECT_EQ(copy.GetAlignment(), 1);
}

TEST(GdipStringFormat, TabStopsRoundTrip) {
    GdipStringFormat format;
    ASSERT_TRUE(format.Create());
    float first = -1;
    std::vector<float> stops = {9.0f};
    // A fresh format has no tab stops: GetTabStops returns 0 and clears the vector that held 9.
    EXPECT_EQ(format.GetTabStops(first, stops), 0);
    EXPECT_TRUE(stops.empty());

    const float set[] = {40.0f, 40.0f};
    ASSERT_TRUE(format.SetTabStops(8.0f, set));
    // Both stops come back, and the first offset of 8 is written through the reference.
    EXPECT_EQ(format.GetTabStops(first, stops), 2);
    EXPECT_EQ(stops, (std::vector<float>{40.0f, 40.0f}));
    EXPECT_FLOAT_EQ(first, 8.0f);
}

TEST(GdipStringFormat, DigitSubstitutionPassesLanguageFirst) {
    GdipCallLog log;
    GdipStringFormat format;
    ASSERT_TRUE(format.Create());
    // SetDigitSubstitution takes the method first, but the flat call receives the language as
    // argument 1 and the method as argument 2.
    EXPECT_TRUE(format.SetDigitSubstitution(2, 0x0804));
    const RecordedCall call = log.Last("GdipSetStringFormatDigitSubstitution");
    EXPECT_EQ(call.args[1].number, double(0x0804));
    EXPECT_EQ(call.args[2].number, 2.0);
    int method = -1, language = -1;
    EXPECT_TRUE(format.GetDigitSubstitution(method, language));
    EXPECT_EQ(method, 2);
    EXPECT_EQ(language, 0x0804);
}

TEST(GdipStringFormat, ATypographicCopyIsAFormatOfItsOwn) {
    GdipStringFormat shared;
    ASSERT_TRUE(shared.CreateGenericTypographic());
    const int flags = shared.GetFlags();
    const int trimming = shared.GetTrimming();
    GdipStringFormat copy;
    ASSERT_TRUE(copy.CreateGenericTypographicCopy());
    // The copy has its own handle but starts with the same flags and trimming as the shared
    // format.
    EXPECT_NE(copy.GetNative(), shared.GetNative());
    EXPECT_EQ(copy.GetFlags(), flags);
    EXPECT_EQ(copy.GetTrimming(), trimming);

    // Changing the copy leaves the shared format as it was.
    ASSERT_TRUE(copy.SetFlags(flags ^ gdip_mode::kNoWrapFlag));
    // Picks a trimming that surely differs from the current one: ellipsis character, or 1 if it is
    // already that.
    ASSERT_TRUE(copy.SetTrimming(trimming == gdip_mode::kTrimmingEllipsisCharacter ? 1 : gdip_mode::kTrimmingEllipsisCharacter));
    GdipStringFormat again;
    // Asking for the shared format again still shows the original flags and trimming, so the
    // copy's changes did not reach it.
    ASSERT_TRUE(again.CreateGenericTypographic());
    EXPECT_EQ(again.GetFlags(), flags);
    EXPECT_EQ(again.GetTrimming(), trimming);
    EXPECT_EQ(copy.GetFlags(), flags ^ gdip_mode::kNoWrapFlag);
}

TEST(GdipStringFormat, NeverCreatedFormatMakesNoCallOnDelete) {
    GdipCallLog log;
    {
        GdipStringFormat format;
        gdipLastStatus = 4;
        // Deleting a format that was never created answers false, makes no call, and leaves the
        // status of 4 untouched.
        EXPECT_FALSE(format.Delete());
        EXPECT_EQ(gdipLastStatus.load(), 4);
        gdipLastStatus = 0;
    }
    EXPECT_EQ(log.Count("GdipDeleteStringFormat"), 0);
    GdipStringFormat typographic;
    EXPECT_TRUE(typographic.CreateGenericTypographic());
}

}  // namespace
