// Every embedded picture decodes through the image wrapper with its stated size and format.
#include <gtest/gtest.h>

#include "gdip/gdip_image.h"
#include "resources/embedded.h"

namespace {
// Format string that GetRawFormat's answer is compared with for the three install-button states
// that are not PNG; the table uses it the same way as kImageFormatPng.
constexpr char kJpeg[] = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
}

// Each row gives the expected width, height and format of one embedded picture, and the row's name
// is streamed into every failure message so a failing entry can be identified.
TEST(EmbeddedArtwork, EveryImageLoadsWithItsStatedSizeAndFormat) {
    const struct {
        const char* name;
        ByteView bytes;
        int width;
        int height;
        const char* format;
    } images[] = {
        {"window background", embedded::windowBackground, 746, 468, kImageFormatPng},
        {"install normal", embedded::installFaceNormal, 253, 62, kImageFormatPng},
        {"install hover", embedded::installFaceHover, 253, 62, kJpeg},
        {"install pressed", embedded::installFacePressed, 253, 62, kJpeg},
        {"install disabled", embedded::installFaceDisabled, 253, 62, kJpeg},
        {"finish A", embedded::finishFaceA, 253, 62, kImageFormatPng},
        {"finish B", embedded::finishFaceB, 253, 62, kImageFormatPng},
        {"finish C", embedded::finishFaceC, 253, 62, kImageFormatPng},
        {"title strip 0", embedded::titleButtonStrip0, 925, 20, kImageFormatPng},
        {"title strip 1", embedded::titleButtonStrip1, 554, 20, kImageFormatPng},
        {"check-box glyphs", embedded::checkBoxGlyphs, 131, 16, kImageFormatPng},
        {"check mark", embedded::checkMarkImage, 13, 12, kImageFormatPng},
        {"message-box button", embedded::messageBoxButtonSkin, 41, 24, kImageFormatPng},
        {"message-box icons", embedded::messageBoxIcons, 191, 57, kImageFormatPng},
        {"glow 1", embedded::progressGlow1, 90, 24, kImageFormatPng},
        {"glow 2", embedded::progressGlow2, 161, 28, kImageFormatPng},
        {"glow 3", embedded::progressGlow3, 126, 23, kImageFormatPng},
        {"close line", embedded::closeLineImage, 481, 7, kImageFormatPng},
    };
    // A fresh GdipImage per row means no decoded state carries over from the previous picture.
    for (const auto& image : images) {
        GdipImage loaded;
        // ASSERT ends the whole test at the first picture that fails to decode, because the size
        // and format checks would otherwise read an empty image.
        ASSERT_TRUE(loaded.LoadFromBytes(image.bytes)) << image.name;
        EXPECT_EQ(loaded.GetWidth(), image.width) << image.name;
        EXPECT_EQ(loaded.GetHeight(), image.height) << image.name;
        EXPECT_EQ(loaded.GetRawFormat(), image.format) << image.name;
    }
}
