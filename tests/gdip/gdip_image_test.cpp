/*
 * Exercises the GDI+ image and bitmap wrappers against the real library: blank bitmaps and pixel
 * access, encoding to and decoding from bytes and files, cloning, GDI handle conversion, rotation,
 * frames, properties, palettes and encoder lookup. Helpers paint a bitmap with distinct, partly
 * translucent pixels and encode it as PNG, so each test starts from known bytes. Failure cases
 * check both the boolean result and the shared gdipLastStatus, which several tests reset first so
 * the value seen comes from the call under test. The second group builds PNGs with an extra text
 * chunk and uses GdipCallLog to see which GDI+ calls are made and with what arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_image.h"
#include "tests/gdip/gdip_test_support.h"
#include "tests/support/test_support.h"

namespace {

// The eight-byte signature every PNG stream starts with; tests use it to tell that an encoder's
// output is PNG without decoding it.
const Bytes kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool StartsWith(const Bytes& bytes, const Bytes& prefix) {
    // False for a buffer shorter than the prefix, so an empty save result never matches.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Reads a whole file as raw bytes; a file that cannot be opened gives an empty buffer, which
// StartsWith then rejects.
Bytes ReadFileBytes(const Text& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A small bitmap whose every pixel differs, some of them translucent.
void Paint(GdipBitmap& bitmap, int width, int height) {
    ASSERT_TRUE(bitmap.CreateBlank(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha alternates like a checkerboard while red grows with x and green with y, so
            // (0,0) is 0x80000011 and (1,0) is 0xFF1E0011.
            const std::uint32_t alpha = (x + y) % 2 ? 0xFFu : 0x80u;
            ASSERT_TRUE(bitmap.SetPixel(x, y, alpha << 24 | static_cast<std::uint32_t>(x * 30) << 16 |
                                                  static_cast<std::uint32_t>(y * 40) << 8 | 0x11u));
        }
    }
}

// Paints a fresh bitmap and returns its PNG encoding; the bitmap is released when the helper
// returns, so the bytes are all the caller holds.
Bytes PngOf(int width, int height) {
    GdipBitmap bitmap;
    Paint(bitmap, width, height);
    return bitmap.SaveToBytes(Text(kImageFormatPng));
}

// Every pixel of the bitmap set to one colour.
void FillBitmap(GdipBitmap& bitmap, std::uint32_t argb) {
    // Draws through a graphics context on the bitmap itself; only getting the context is checked,
    // and the context is deleted right after the clear.
    Gdiplus::GpGraphics* graphics = nullptr;
    ASSERT_EQ(GDIP_CALL(GdipGetImageGraphicsContext, static_cast<Gdiplus::GpImage*>(bitmap.GetNative()), &graphics),
              kGdipOk);
    GDIP_CALL(GdipGraphicsClear, graphics, argb);
    GDIP_CALL(GdipDeleteGraphics, graphics);
}

// Text form of the zero GUID, which the tests expect for an empty image's raw format and for GUID
// text that does not parse.
const Text kZeroGuid = "{00000000-0000-0000-0000-000000000000}";

TEST(GdipBitmap, CreateBlankIs32BitArgbOfTheGivenSize) {
    GdipBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBlank(100, 50));
    EXPECT_EQ(bitmap.GetPixelFormat(), 0x26200A);
    EXPECT_EQ(bitmap.GetWidth(), 100);
    EXPECT_EQ(bitmap.GetHeight(), 50);
    // A fresh blank bitmap reads as zero in every channel, here at its last pixel.
    EXPECT_EQ(bitmap.GetPixel(99, 49), 0u);
    // Dispose succeeds on a held image and leaves the wrapper empty.
    EXPECT_TRUE(bitmap.Dispose());
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(GdipBitmap, PixelsKeepTranslucentColoursAndRefuseOutsideReads) {
    GdipBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBlank(4, 3));
    EXPECT_TRUE(bitmap.SetPixel(2, 1, 0x80FF4020u));
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0x80FF4020u);

    // The status is cleared first so the non-ok value below can only come from the refused read; x
    // = 4 is one past the last column of a 4-wide bitmap.
    gdipLastStatus = 0;
    EXPECT_EQ(bitmap.GetPixel(4, 0), 0u);
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    gdipLastStatus = 0;
    EXPECT_EQ(bitmap.GetPixel(0, -1), 0u);
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    // A write outside the bitmap reports failure through its result.
    EXPECT_FALSE(bitmap.SetPixel(9, 9, 0xFFFFFFFFu));
}

TEST(GdipImage, PngRoundTripKeepsPixelsAndRawFormat) {
    GdipBitmap source;
    Paint(source, 7, 5);
    const Bytes png = source.SaveToBytes(Text(kImageFormatPng));
    ASSERT_TRUE(StartsWith(png, kPngSignature));

    GdipBitmap loaded;
    // Decoding the encoder's own bytes must give back every pixel, translucent ones included.
    ASSERT_TRUE(loaded.CreateFromBytes(png));
    EXPECT_EQ(loaded.GetRawFormat(), Text(kImageFormatPng));
    ASSERT_EQ(loaded.GetWidth(), 7);
    ASSERT_EQ(loaded.GetHeight(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) EXPECT_EQ(loaded.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
    }

    // The same bytes through the plain image load; saving with the omitted format keeps PNG.
    GdipImage image;
    ASSERT_TRUE(image.LoadFromBytes(png));
    EXPECT_EQ(image.GetRawFormat(), Text(kImageFormatPng));
    EXPECT_EQ(image.GetWidth(), 7);
    // SaveToBytes with no format uses the image's raw format, so the output is PNG again.
    EXPECT_TRUE(StartsWith(image.SaveToBytes(), kPngSignature));
}

TEST(GdipImage, ImageOutlivesTheWrapperThatLoadedIt) {
    // A clone may keep reading the stream its source was decoded from.
    GdipImage clone;
    {
        GdipImage image;
        ASSERT_TRUE(image.LoadFromBytes(PngOf(6, 4)));
        // The clone is taken while the source wrapper and its bytes are alive; both go out of
        // scope before the clone is used.
        ASSERT_TRUE(image.Clone(clone));
    }
    EXPECT_EQ(clone.GetWidth(), 6);
    EXPECT_TRUE(StartsWith(clone.SaveToBytes(Text(kImageFormatPng)), kPngSignature));
}

TEST(GdipImage, UnknownEncoderGivesEmptyBytes) {
    GdipBitmap bitmap;
    Paint(bitmap, 3, 3);
    // A well-formed GUID that names no installed encoder gives empty bytes and a failing status.
    EXPECT_TRUE(bitmap.SaveToBytes(Text("{00000000-1111-2222-3333-444444444444}")).empty());
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    // Format texts compare byte for byte: lower case names no encoder.
    EXPECT_TRUE(bitmap.SaveToBytes(Text("{b96b3caf-0728-11d3-9d7b-0000f81ef32e}")).empty());
    EXPECT_TRUE(bitmap.SaveToBytes(Text("not a guid")).empty());
    // FindEncoderClsid gives empty text when nothing matches and a non-empty CLSID text for the
    // upper-case PNG format id.
    EXPECT_EQ(FindEncoderClsid(Text("{b96b3caf-0728-11d3-9d7b-0000f81ef32e}")), Text());
    EXPECT_FALSE(FindEncoderClsid(Text(kImageFormatPng)).empty());
}

TEST(GdipImage, SaveToFileKeepsRawFormatAndWideDefaultsToBmp) {
    ScratchFolder folder;
    GdipImage image;
    ASSERT_TRUE(image.LoadFromBytes(PngOf(5, 5)));

    // The .img names keep the file extension out of the choice of format: SaveToFile with no
    // format writes the raw format, PNG, while the wide variant with none writes BMP, whose files
    // begin with 'B','M'.
    const Text pngPath = folder.File("saved.img");
    ASSERT_TRUE(image.SaveToFile(pngPath));
    EXPECT_TRUE(StartsWith(ReadFileBytes(pngPath), kPngSignature));

    const Text bmpPath = folder.File("saved_wide.img");
    ASSERT_TRUE(image.SaveToFileWide(AnsiToWide(bmpPath)));
    EXPECT_TRUE(StartsWith(ReadFileBytes(bmpPath), Bytes{'B', 'M'}));

    GdipImage reloaded;
    // Loading the BMP back reports BMP as its raw format, so the format came from the bytes
    // written.
    ASSERT_TRUE(reloaded.LoadFromFile(bmpPath));
    EXPECT_EQ(reloaded.GetRawFormat(), Text(kImageFormatBmp));
    EXPECT_EQ(reloaded.GetWidth(), 5);

    // An unknown encoder makes a file save fail as well.
    EXPECT_FALSE(image.SaveToFile(folder.File("none.img"), Text("{00000000-1111-2222-3333-444444444444}")));
}

TEST(GdipImage, EmptyWrapperAndBadBytes) {
    GdipImage image;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetRawFormat(), kZeroGuid);
    // The status is set to a marker first: Dispose on an empty wrapper fails without changing
    // gdipLastStatus.
    gdipLastStatus = 7;
    EXPECT_FALSE(image.Dispose());
    EXPECT_EQ(gdipLastStatus.load(), 7);
    gdipLastStatus = 0;

    // Empty and junk input both fail and leave the wrapper empty, and the failed decode sets a
    // non-ok status.
    EXPECT_FALSE(image.LoadFromBytes(Bytes{}));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    EXPECT_FALSE(image.LoadFromBytes(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(image.IsEmpty());

    GdipBitmap bitmap;
    // The bitmap subclass behaves the same: a failed CreateFromBytes leaves nothing to dispose.
    EXPECT_FALSE(bitmap.CreateFromBytes(Bytes{}));
    EXPECT_FALSE(bitmap.Dispose());
}

TEST(GdipImage, LoadingAgainAfterDispose) {
    GdipImage image;
    // Dispose then LoadFromBytes on the same wrapper: the second image's size replaces the first,
    // 4x2 becoming 3x9.
    ASSERT_TRUE(image.LoadFromBytes(PngOf(4, 2)));
    EXPECT_TRUE(image.Dispose());
    ASSERT_TRUE(image.LoadFromBytes(PngOf(3, 9)));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 9);
}

TEST(GdipBitmap, HbitmapRoundTrip) {
    GdipBitmap source;
    ASSERT_TRUE(source.CreateBlank(6, 4));
    // Opaque pixels with red x*40 and blue y*60, so (2,1) is 0xFF50003C.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 40 << 16 | y * 60));

    const HBITMAP gdi = source.GetHbitmap(0xFF000000u);
    // The caller owns the returned handle; it is deleted once the bitmap has been read back from
    // it.
    ASSERT_NE(gdi, nullptr);
    BITMAP info{};
    // GetObjectA fills a BITMAP with the handle's dimensions, a check that does not go through the
    // wrappers.
    ASSERT_NE(GetObjectA(gdi, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);

    GdipBitmap back;
    ASSERT_TRUE(back.CreateFromHbitmap(gdi));
    DeleteObject(gdi);
    ASSERT_EQ(back.GetWidth(), 6);
    ASSERT_EQ(back.GetHeight(), 4);
    // The alpha is forced to opaque before comparing, so only the colour channels of the read-back
    // pixels must match.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(back.GetPixel(x, y) | 0xFF000000u, source.GetPixel(x, y)) << x << "," << y;

    GdipBitmap empty;
    // An empty wrapper gives null for both handle kinds.
    EXPECT_EQ(empty.GetHbitmap(), nullptr);
    EXPECT_EQ(empty.GetHicon(), nullptr);
}

TEST(GdipBitmap, HiconComesBackAsABitmap) {
    GdipBitmap source;
    ASSERT_TRUE(source.CreateBlank(16, 16));
    source.SetPixel(3, 3, 0xFF00FF00u);
    const HICON icon = source.GetHicon();
    ASSERT_NE(icon, nullptr);
    GdipBitmap back;
    EXPECT_TRUE(back.CreateFromHicon(icon));
    DestroyIcon(icon);
    // The width is read after the icon has been destroyed.
    EXPECT_EQ(back.GetWidth(), 16);
}

TEST(GdipBitmap, CloneAreaCopiesThePartAndRefusesOutsideAreas) {
    GdipBitmap source;
    ASSERT_TRUE(source.CreateBlank(10, 10));
    source.SetPixel(3, 4, 0xFFFF0000u);
    source.SetPixel(5, 6, 0x400000FFu);

    GdipBitmap part;
    // A 4x4 area from (2,3): source pixel (3,4) lands at (1,1) and (5,6) at (3,3) with its
    // translucent alpha kept, while the untouched corner stays zero.
    ASSERT_TRUE(source.CloneArea(RectF{2, 3, 4, 4}, kPixelFormat32bppArgb, part));
    EXPECT_EQ(part.GetWidth(), 4);
    EXPECT_EQ(part.GetHeight(), 4);
    EXPECT_EQ(part.GetPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(part.GetPixel(3, 3), 0x400000FFu);
    EXPECT_EQ(part.GetPixel(0, 0), 0u);

    GdipBitmap partI;
    // The integer variant with a one-pixel area picks exactly the red pixel.
    ASSERT_TRUE(source.CloneAreaI(RectI{3, 4, 1, 1}, kPixelFormat32bppArgb, partI));
    EXPECT_EQ(partI.GetPixel(0, 0), 0xFFFF0000u);

    GdipBitmap outside;
    // An area from 8 to 13 runs past the 10-pixel edge, so the clone is refused and the target
    // stays empty.
    EXPECT_FALSE(source.CloneAreaI(RectI{8, 8, 5, 5}, kPixelFormat32bppArgb, outside));
    EXPECT_TRUE(outside.IsEmpty());
}

TEST(GdipBitmap, RotatedSizeTable) {
    struct Case {
        float w, h;
        int angle;
        float width, height;
    };
    // Each expectation is the box of a rectangle one smaller in each side, turned by the angle:
    // 11x21 at 90 gives 20x10, 3x3 at 45 gives (2 + 2) x cos 45 = 2.828, 1x1 shrinks to 0 at any
    // angle, and 360 behaves like 0.
    const Case cases[] = {
        {11, 21, 0, 10, 20},   {11, 21, 90, 20, 10},  {11, 21, 180, 10, 20}, {11, 21, -90, 20, 10},
        {3, 3, 45, 2.828427f, 2.828427f}, {1, 1, 30, 0, 0},    {101, 51, 360, 100, 50},
    };
    for (const Case& c : cases) {
        // Outputs start at -1 so a call that left them unset would fail the check.
        float width = -1, height = -1;
        GdipBitmap::GetRotatedSize(c.w, c.h, c.angle, width, height);
        EXPECT_NEAR(width, c.width, 1e-3) << c.w << "x" << c.h << " @" << c.angle;
        EXPECT_NEAR(height, c.height, 1e-3) << c.w << "x" << c.h << " @" << c.angle;
    }
}

TEST(GdipBitmap, RotateIntoTurnsAboutTheCentre) {
    GdipBitmap source;
    ASSERT_TRUE(source.CreateBlank(10, 20));
    FillBitmap(source, 0xFF0000FFu);
    GdipBitmap turned;
    // A 10x20 bitmap turned 90 degrees comes out 19x9, as the rotated-size table gives for that
    // size and angle.
    ASSERT_TRUE(source.RotateInto(90, turned, 0xFF00FF00u));
    EXPECT_EQ(turned.GetWidth(), 19);
    EXPECT_EQ(turned.GetHeight(), 9);
    // Mostly covered by the blue source; nothing is left transparent with a background.
    EXPECT_EQ(turned.GetPixel(9, 4), 0xFF0000FFu);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 19; ++x) EXPECT_EQ(turned.GetPixel(x, y) >> 24, 0xFFu);

    GdipBitmap sized;
    // With the two optional arguments left unset and a 30x40 size, the unrotated source is drawn
    // in the middle and the corners stay transparent.
    ASSERT_TRUE(source.RotateInto(0, sized, std::nullopt, std::nullopt, SizeF{30, 40}));
    EXPECT_EQ(sized.GetWidth(), 30);
    EXPECT_EQ(sized.GetHeight(), 40);
    EXPECT_EQ(sized.GetPixel(15, 20), 0xFF0000FFu);  // centred
    EXPECT_EQ(sized.GetPixel(1, 1), 0u);
}

TEST(GdipImage, FrameDelaysAndPropertyItemsOfAPlainPng) {
    GdipImage image;
    ASSERT_TRUE(image.LoadFromBytes(PngOf(2, 2)));
    std::vector<int> delays = {7};
    // A plain PNG has no frame delays: the call fails and the caller's vector keeps its old
    // content.
    EXPECT_FALSE(image.GetFrameDelays(delays));
    EXPECT_EQ(delays, std::vector<int>{7});

    // A still picture has one frame along one dimension, the page.
    std::vector<Text> dimensions = {"stale"};
    // Unlike the delays, the dimension list replaces what the vector held.
    ASSERT_TRUE(image.GetFrameDimensionsList(dimensions));
    EXPECT_EQ(dimensions, std::vector<Text>{"{7462DC86-6180-4C7E-8E3F-EE7333A7A483}"});
    EXPECT_EQ(image.GetFrameCount(dimensions.front()), 1);

    // A value shorter than its stated length never reaches GDI+.
    PropertyItemRecord item{0x0320, 10, 2, Bytes{'a', 'b', 0}};
    gdipLastStatus = 0;
    EXPECT_FALSE(image.SetPropertyItem(item));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
}

TEST(GdipImage, PaletteOfAnIndexedBitmap) {
    GdipBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBlank(4, 4, 0x30803));  // 8 bits per pixel, indexed
    PaletteRecord palette{0, 2, {0xFF112233u, 0xFF445566u}};
    // Set then get must give back the same count and entries.
    ASSERT_TRUE(bitmap.SetPalette(palette));
    PaletteRecord back;
    ASSERT_TRUE(bitmap.GetPalette(back));
    ASSERT_EQ(back.Count, 2);
    EXPECT_EQ(back.Entries, palette.Entries);

    // A count beyond the entries is refused before GDI+ could read past them.
    PaletteRecord tooShort{0, 5, {1u, 2u}};
    EXPECT_FALSE(bitmap.SetPalette(tooShort));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
}

TEST(GdipImage, ListsEncodersWithGuidTexts) {
    std::vector<EncoderInfo> encoders;
    // The returned count matches the vector size, and each CLSID text is 38 characters, the braced
    // GUID form.
    const int n = ListImageEncoders(encoders);
    ASSERT_GT(n, 0);
    ASSERT_EQ(encoders.size(), static_cast<std::size_t>(n));
    bool png = false;
    for (const EncoderInfo& info : encoders) {
        EXPECT_EQ(info.Clsid.size(), 38u);
        png = png || (info.FormatId == kImageFormatPng && info.MimeType == "image/png");
    }
    EXPECT_TRUE(png);
    // GUID text round-trips through TextToGuid and GuidToText, and text that does not parse comes
    // back as the zero GUID.
    EXPECT_EQ(GuidToText(TextToGuid(Text(kImageFormatPng))), Text(kImageFormatPng));
    EXPECT_EQ(GuidToText(TextToGuid(Text("garbage"))), kZeroGuid);
}

}  // namespace

namespace {

// The bitwise CRC-32 used for PNG chunks: reflected polynomial 0xEDB88320, register started at all
// ones and inverted at the end; the mask 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the four bytes of value most significant first, the order PNG uses for chunk lengths and
// CRCs.
void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The PNG with one more chunk right after its header chunk.
Bytes WithChunk(const Bytes& png, const char type[4], const Bytes& data) {
    // 33 bytes: the 8-byte signature plus the header chunk's length, type, 13 data bytes and CRC;
    // PNG requires the header chunk first, so the new chunk goes right after it.
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    Bytes chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and data but not the leading length, hence the offset of 4.
    PutBigEndian(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    Bytes out(png.begin(), png.begin() + afterHeader);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + afterHeader, png.end());
    return out;
}

TEST(GdipImage, PropertyItemValueIsReadWhereTheItemPoints) {
    const Text title = "Vero";
    Bytes text(title.begin(), title.end());
    const Bytes keyword = {'T', 'i', 't', 'l', 'e', 0};
    // The chunk data becomes the keyword "Title", a zero byte, then the text, the layout of a PNG
    // text chunk.
    text.insert(text.begin(), keyword.begin(), keyword.end());
    GdipImage image;
    ASSERT_TRUE(image.LoadFromBytes(WithChunk(PngOf(2, 2), "tEXt", text)));

    std::vector<int> ids;
    const int count = image.GetPropertyIdList(ids);
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(count));
    // A GDI+ build may not map text chunks to this property id, so the test skips rather than
    // fails when the id is absent.
    if (std::find(ids.begin(), ids.end(), 0x0320) == ids.end()) {
        GTEST_SKIP() << "this GDI+ reads no title from PNG text chunks";
    }
    PropertyItemRecord item;
    ASSERT_TRUE(image.GetPropertyItem(0x0320, item));
    EXPECT_EQ(item.Id, 0x0320);
    EXPECT_EQ(item.Type, 2);  // ASCII, the padding after the 16-bit type masked off
    ASSERT_GE(item.Value.size(), title.size());
    // Only the leading title bytes are compared, since the value may be longer than the title.
    EXPECT_EQ(Text(item.Value.begin(), item.Value.begin() + static_cast<long>(title.size())), title);
    EXPECT_EQ(item.Length, static_cast<int>(item.Value.size()));

    PropertyItemRecord untouched{1, 2, 3, Bytes{4}};
    // A missing id fails and leaves every field of the caller's record as it was.
    EXPECT_FALSE(image.GetPropertyItem(0x5100, untouched));
    EXPECT_EQ(untouched.Id, 1);
    EXPECT_EQ(untouched.Value, Bytes{4});
}

TEST(GdipImage, EncoderParametersAreCheckedBeforeGdiplusReadsThem) {
    GdipBitmap bitmap;
    Paint(bitmap, 2, 2);
    GdipCallLog log;
    EncoderParams tooMany;
    // Count says two parameters but only one is given, so the save is refused before any encoding.
    tooMany.Count = 2;
    tooMany.Params.push_back(EncoderParam{"{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}", 1, 4, Bytes{90, 0, 0, 0}});
    EXPECT_TRUE(bitmap.SaveToBytes(Text(kImageFormatPng), &tooMany).empty());
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);

    EncoderParams shortValue;
    shortValue.Count = 1;
    // Here one parameter claims two values while carrying four bytes, the size of one value in the
    // well-formed case below.
    shortValue.Params.push_back(EncoderParam{"{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}", 2, 4, Bytes{90, 0, 0, 0}});
    EXPECT_FALSE(bitmap.SaveToFileWide(AnsiToWide("unused.bmp"), std::nullopt, &shortValue));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    // Neither refused call reached a GDI+ save function.
    EXPECT_EQ(log.Count("GdipSaveImageToStream") + log.Count("GdipSaveImageToFile"), 0);

    // Well-formed parameters reach GDI+ as a block.
    log.Substitute("GdipSaveImageToStream", kGdipOk);
    EncoderParams quality;
    quality.Count = 1;
    quality.Params.push_back(EncoderParam{"{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}", 1, 4, Bytes{90, 0, 0, 0}});
    bitmap.SaveToBytes(Text(kImageFormatPng), &quality);
    const RecordedCall call = log.Last("GdipSaveImageToStream");
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_NE(call.args[3].pointer, nullptr);
    // The shared status is cleared so later tests do not see this one's value.
    gdipLastStatus = 0;
}

}  // namespace
