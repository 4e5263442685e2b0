/*
 * Exercises the drop-shadow layer end to end. Each test builds a host window and loads a generated
 * 30x30 nine-slice skin with a chosen corner size and border width. It then creates a shadow
 * window around the host and checks its placement, window properties, record-table entry and the
 * pixels it presented. An observer installed in SetUp copies every presented surface into the
 * presented and presentCount maps, so most tests read the exact picture handed to the layered
 * window rather than the screen. After destroying the hosts, and with them their owned shadows,
 * the fixture requires the live surface count to return to its start and every shadow record to be
 * free.
 */
#include "skin/render/drop_shadow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_image.h"
#include "skin/render/surface.h"
#include "skin/render/window_class.h"
#include "tests/support/test_support.h"

namespace {

constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kCornerColour = 0xFFC04020u;   // the four 10x10 corner slices
constexpr std::uint32_t kBandColour = 0xFF2060A0u;     // edges and centre
// Side of each corner slice in the skin, and so the size of the corner blocks a shadow draws;
// Expected uses it to tell corner pixels from band pixels.
constexpr int kCornerSlice = 10;

// A 30x30 shadow skin cut by markers at 10 and 19 on both axes: 10x10 corners, 8-pixel edges.
Bytes ShadowSkinPng() {
    // Markers at 10 and 19 split each axis into 0..9 (corner), 11..18 (edge, 8 pixels) and 20..29
    // (corner); the marker rows and columns themselves are magenta.
    constexpr int size = 30;
    std::vector<std::uint32_t> pixels(size * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool marker = x == 10 || x == 19 || y == 10 || y == 19;
            // A pixel is a corner only when both its column and its row lie outside the 10..19
            // span, so edges and centre share kBandColour.
            const bool corner = (x < 10 || x > 19) && (y < 10 || y > 19);
            pixels[y * size + x] = marker ? kMagenta : corner ? kCornerColour : kBandColour;
        }
    }
    GdipBitmap bitmap;
    // The stride is 4 bytes per pixel, because the buffer holds one 32-bit ARGB value per pixel
    // with no row padding.
    EXPECT_TRUE(bitmap.CreateFromScan0(size, size, size * 4, kPixelFormat32bppArgb, pixels.data()));
    return bitmap.SaveToBytes(Text(kImageFormatPng));
}

NineSliceImage ShadowSkin(int corner, int border) {
    NineSliceImage image;
    // The corner size and border width go in as Load's last two arguments; the record's image
    // later reports them back as CornerSize and BorderWidth.
    EXPECT_TRUE(image.Load(ShadowSkinPng(), std::nullopt, std::nullopt, std::nullopt, corner, border));
    return image;
}

// A surface's pixels, top row first, as 0xAARRGGBB (premultiplied, as the DIB holds them).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Pixels are stored top row first, so index y * width + x addresses column x of row y.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Surfaces are premultiplied, so a fully transparent pixel is exactly 0 and this counts the
    // pixels that show anything.
    int Painted() const {
        int n = 0;
        for (std::uint32_t p : pixels) n += p != 0;
        return n;
    }
};

Picture ReadSurface(HDC surface) {
    // Pending GDI drawing is flushed first so the DIB's bits hold the finished picture before they
    // are read.
    GdiFlush();
    Picture picture;
    DIBSECTION dib{};
    // GetObjectA fills a whole DIBSECTION only for a DIB section, so any other bitmap in the DC
    // leaves the picture at 0x0 with no pixels.
    if (GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof dib, &dib) != sizeof dib) return picture;
    picture.width = dib.dsBm.bmWidth;
    picture.height = dib.dsBm.bmHeight;
    const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(bits[(picture.height - 1 - y) * picture.width + x]);   // bottom-up
    return picture;
}

// The last picture each shadow window presented.
std::map<HWND, Picture> presented;
// Counts presents per shadow, so a test can tell whether a resize or a move caused a repaint.
std::map<HWND, int> presentCount;
// Observer installed in SetUp: each present overwrites the shadow's stored picture with a copy of
// the surface as it is now.
void RecordPresent(HWND shadow, HDC surface) {
    presented[shadow] = ReadSurface(surface);
    ++presentCount[shadow];
}

constexpr char kHostClass[] = "DropShadowTestHost";

class DropShadowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registered once per process; the layer's start-up does the same in the program.
        RegisterWindowClass(kShadowWindowClass, ShadowWindowProcEntry);
        RegisterTestWindowClass(kHostClass, DefWindowProcA);
    }
    void SetUp() override {
        // Snapshot of live surfaces, so TearDown can require that everything created during the
        // test was deleted.
        surfacesBefore_ = LiveSurfaceCount();
        // Both maps are globals shared by all tests, so they are emptied before each one.
        presented.clear();
        presentCount.clear();
        SetShadowPresentObserver(RecordPresent);
    }
    void TearDown() override {
        // Hosts go first: destroying a host destroys its owned shadow, which deletes the shadow's
        // surface and frees its record before the checks below run.
        for (HWND host : hosts_) DestroyWindow(host);   // owned shadows go with their hosts
        SetShadowPresentObserver(nullptr);
        EXPECT_EQ(LiveSurfaceCount(), surfacesBefore_) << "every shadow surface is deleted";
        // Record indexes run from 1 to Count(); every record must end the test free, which the
        // record-reuse test relies on.
        for (long i = 1; i <= shadowRecords.Count(); ++i) EXPECT_EQ(shadowRecords.Find(i)->free, 1) << i;
    }

    HWND MakeHost(int x, int y, int width, int height, DWORD style = WS_POPUP) {
        HWND host = CreateWindowExA(0, kHostClass, "", style, x, y, width, height, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(host, nullptr);
        // Kept so TearDown destroys every host; tests can index hosts_ in creation order.
        hosts_.push_back(host);
        return host;
    }

    static int Property(HWND window, const char* name) {
        // Integer values are stored as the property handle itself, so the pointer is cast back to
        // an int; a missing property reads as 0.
        return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, name)));
    }

    // What a shadow of `width` around a borderless host of hostWidth x hostHeight must show with
    // square hole corners.
    static std::uint32_t Expected(int x, int y, int shadowW, int shadowH, int width, int hostWidth, int hostHeight) {
        // The hole is the host's rectangle, offset by the shadow width. Example: width 12 with a
        // 260x220 host gives a transparent block for x in 12..271 and y in 12..231.
        if (x >= width && x < width + hostWidth && y >= width && y < width + hostHeight) return 0;
        // Corner blocks are kCornerSlice pixels from each edge of the whole shadow, e.g. x below
        // 10 or from 274 on in a 284-wide shadow; everything else outside the hole shows the band.
        const bool cornerX = x < kCornerSlice || x >= shadowW - kCornerSlice;
        const bool cornerY = y < kCornerSlice || y >= shadowH - kCornerSlice;
        return cornerX && cornerY ? kCornerColour : kBandColour;
    }

    std::vector<HWND> hosts_;
    int surfacesBefore_ = 0;
};

}  // namespace

TEST_F(DropShadowTest, ShadowLiesAroundItsHostOwnedAndClickThrough) {
    HWND host = MakeHost(100, 120, 260, 220);
    const NineSliceImage skin = ShadowSkin(8, 12);
    HWND shadow = CreateDropShadowWindow(host, skin);
    ASSERT_NE(shadow, nullptr);

    RECT rect{};
    GetWindowRect(shadow, &rect);
    // With border width 12 the shadow extends the host's 100,120,360,340 rectangle by 12 on every
    // side: 88,108,372,352.
    EXPECT_EQ(rect.left, 88);
    EXPECT_EQ(rect.top, 108);
    EXPECT_EQ(rect.right, 372);
    EXPECT_EQ(rect.bottom, 352);

    char className[32] = {};
    GetClassNameA(shadow, className, sizeof className);
    EXPECT_STREQ(className, "FCckyy");
    EXPECT_EQ(GetWindow(shadow, GW_OWNER), host);
    EXPECT_FALSE(IsWindowVisible(shadow));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(shadow, GWL_EXSTYLE));
    // The shadow is layered, kept off the taskbar as a tool window, and passes mouse input
    // through.
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT),
              static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT));
    const DWORD style = static_cast<DWORD>(GetWindowLongA(shadow, GWL_STYLE));
    // The style must contain every bit of this mask, and WS_CHILD must be clear, so the shadow is
    // a top-level window that the host owns rather than a child of it.
    EXPECT_EQ(style & 0x8E0A0000u, 0x8E0A0000u);
    EXPECT_EQ(style & WS_CHILD, 0u);

    // Host and shadow refer to each other through window properties, and the shadow keeps the
    // border width (12) and corner size (8) as integer properties.
    EXPECT_EQ(GetPropA(host, "Yyck_yyWxck"), shadow);
    EXPECT_EQ(GetPropA(shadow, "Yyck_yyfck"), host);
    EXPECT_EQ(Property(shadow, "Yyck_yykd"), 12);
    EXPECT_EQ(Property(shadow, "Yyck_yyysd"), 8);
    // The shadow stores its record's index, which starts at 1, as a property; index 0 means no
    // record.
    const int index = Property(shadow, "Yyck_bkID");
    ASSERT_GE(index, 1);
    const ShadowRecord* record = shadowRecords.Find(index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shadowWindow, shadow);
    EXPECT_EQ(record->free, 0);
    // The record holds its own image with the same encoded bytes as the skin that was passed in.
    EXPECT_EQ(record->image.Normal().bytes, skin.Normal().bytes);
    EXPECT_EQ(record->image.BorderWidth(), 12);

    // The hand-over globals keep the last shadow's values.
    EXPECT_EQ(shadowHost, host);
    EXPECT_EQ(shadowWidth, 12);
    EXPECT_EQ(shadowCornerSize, 8);
    EXPECT_EQ(shadowImage.Normal().bytes, skin.Normal().bytes);

    // Creation presented the picture at the window's full size.
    ASSERT_EQ(presented.count(shadow), 1u);
    // The first present is 260 + 2 * 12 = 284 wide and 220 + 2 * 12 = 244 high.
    EXPECT_EQ(presented[shadow].width, 284);
    EXPECT_EQ(presented[shadow].height, 244);
}

TEST_F(DropShadowTest, SquareCornersLeaveExactlyTheHostRectangleTransparent) {
    HWND host = MakeHost(40, 30, 260, 220);
    HWND shadow = CreateDropShadowWindow(host, ShadowSkin(0, 12));
    ASSERT_NE(shadow, nullptr);
    ASSERT_EQ(presented.count(shadow), 1u);
    const Picture& picture = presented[shadow];
    ASSERT_EQ(picture.width, 284);
    ASSERT_EQ(picture.height, 244);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t want = Expected(x, y, 284, 244, 12, 260, 220);
            // Only the first five wrong pixels are reported, but wrong keeps counting every
            // mismatch for the check below.
            if (picture.At(x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << picture.At(x, y) << " not " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // Drawing into a surface of its own gives the same picture as the one presented.
    RECT client{};
    GetClientRect(shadow, &client);
    HDC surface = CreateDibDc(client);
    // DrawShadowInto repaints into any given DC, here a fresh DIB of the client size, and must
    // match the presented picture pixel for pixel.
    DrawShadowInto(shadow, surface);
    EXPECT_EQ(ReadSurface(surface).pixels, picture.pixels);
    // The test's own surface is deleted so the fixture's live surface count balances.
    DeleteSurface(surface);
}

TEST_F(DropShadowTest, CornerSize250IsDrawnAsCorner100) {
    constexpr int w = 12;
    // Three shadows of the same host size and width differ only in corner size: 0, 100 and 250.
    HWND square = CreateDropShadowWindow(MakeHost(0, 0, 260, 220), ShadowSkin(0, w));
    HWND round100 = CreateDropShadowWindow(MakeHost(0, 0, 260, 220), ShadowSkin(100, w));
    HWND round250 = CreateDropShadowWindow(MakeHost(0, 0, 260, 220), ShadowSkin(250, w));
    ASSERT_TRUE(square && round100 && round250);
    // The window property keeps the requested 250 unclamped; only the drawing is clamped.
    EXPECT_EQ(Property(round250, "Yyck_yyysd"), 250);
    const Picture& a = presented[square];
    const Picture& b = presented[round100];
    const Picture& c = presented[round250];
    ASSERT_EQ(b.pixels.size(), static_cast<std::size_t>(284 * 244));
    EXPECT_EQ(c.pixels, b.pixels) << "the path builder clamps the corner to 100";

    // The hole's corner pixels: cut out when square, painted when rounded with 50-pixel radii.
    EXPECT_EQ(a.At(w, w), 0u);
    EXPECT_EQ(b.At(w, w), kBandColour);
    // With a 50-pixel radius the rounding's centre is at (w + 50, w + 50); (w + 10, w + 10) is
    // about 56.6 from it, outside the circle, so it stays painted.
    EXPECT_EQ(b.At(w + 10, w + 10), kBandColour);        // outside the quarter circle
    EXPECT_EQ(b.At(w + 259 - 10, w + 219 - 10), kBandColour);
    // (w + 20, w + 20) is about 42.4 from the centre, within the 50-pixel radius, so it is cut
    // out.
    EXPECT_EQ(b.At(w + 20, w + 20), 0u);                 // inside it
    // Along the straight edges and in the middle the hole is the same.
    for (const auto& [x, y] : {std::pair{w + 130, w + 1}, {w + 130, w + 218}, {w + 1, w + 110}, {w + 258, w + 110},
                                {w + 130, w + 110}}) {
        EXPECT_EQ(a.At(x, y), 0u) << x << "," << y;
        EXPECT_EQ(b.At(x, y), 0u) << x << "," << y;
    }
    // Just outside the host's area the band is painted in both.
    for (const auto& [x, y] : {std::pair{w - 1, w + 110}, {w + 260, w + 110}, {w + 130, w - 1}, {w + 130, w + 220}}) {
        EXPECT_EQ(a.At(x, y), kBandColour) << x << "," << y;
        EXPECT_EQ(b.At(x, y), kBandColour) << x << "," << y;
    }
    // Rounding the hole leaves its four corner areas painted, so the rounded shadow has more
    // painted pixels than the square one.
    EXPECT_GT(b.Painted(), a.Painted());
}

TEST_F(DropShadowTest, WidthZeroCoversTheHostAndShowsNothing) {
    HWND host = MakeHost(100, 120, 200, 150);
    HWND shadow = CreateDropShadowWindow(host, ShadowSkin(0, 0));
    ASSERT_NE(shadow, nullptr);
    RECT hostRect{}, rect{};
    GetWindowRect(host, &hostRect);
    GetWindowRect(shadow, &rect);
    // With width 0 the shadow's rectangle is exactly the host's 200x150 rectangle.
    EXPECT_TRUE(EqualRect(&rect, &hostRect));
    // A loaded image still takes a record even when nothing will show.
    EXPECT_GE(Property(shadow, "Yyck_bkID"), 1);
    ASSERT_EQ(presented[shadow].width, 200);
    ASSERT_EQ(presented[shadow].height, 150);
    EXPECT_EQ(presented[shadow].Painted(), 0) << "the whole image is clipped away";
}

TEST_F(DropShadowTest, WidthZeroWithRoundedCornersShowsOnlyTheCornerTips) {
    constexpr int corner = 6;
    HWND shadow = CreateDropShadowWindow(MakeHost(100, 120, 200, 150), ShadowSkin(corner, 0));
    ASSERT_NE(shadow, nullptr);
    const Picture& picture = presented[shadow];
    ASSERT_EQ(picture.width, 200);
    int outsideTips = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // With a 6-pixel corner, only a 6x6 block in each corner of the 200x150 picture may
            // hold painted pixels, because the hole covers everything else.
            const bool tip = (x < corner || x >= 200 - corner) && (y < corner || y >= 150 - corner);
            outsideTips += !tip && picture.At(x, y) != 0;
        }
    }
    EXPECT_EQ(outsideTips, 0);
    EXPECT_EQ(picture.At(0, 0), kCornerColour) << "the hole's rounding leaves the very corner";
    EXPECT_EQ(picture.At(199, 149), kCornerColour);
}

TEST_F(DropShadowTest, AnUnloadedImageTakesNoRecordAndShowsNothing) {
    const long records = shadowRecords.Count();
    // A default-constructed NineSliceImage is not loaded; the window is still created.
    HWND shadow = CreateDropShadowWindow(MakeHost(10, 10, 120, 90), NineSliceImage());
    ASSERT_NE(shadow, nullptr);
    // No record was taken, so the shadow has no index property and Property reads 0.
    EXPECT_EQ(Property(shadow, "Yyck_bkID"), 0);
    EXPECT_EQ(shadowRecords.Count(), records);
    ASSERT_EQ(presented[shadow].width, 120);   // the empty image has width 0
    EXPECT_EQ(presented[shadow].Painted(), 0);
}

TEST_F(DropShadowTest, ADestroyedShadowsRecordIsReusedWithTheNextImage) {
    // Every record is free here (the fixture checks it after each test), so the first shadow
    // takes record 1 and the second record 2.
    const NineSliceImage first = ShadowSkin(4, 5);
    HWND hostA = MakeHost(0, 0, 100, 80);
    HWND shadowA = CreateDropShadowWindow(hostA, first);
    HWND shadowB = CreateDropShadowWindow(MakeHost(0, 0, 100, 80), first);
    ASSERT_EQ(Property(shadowA, "Yyck_bkID"), 1);
    ASSERT_EQ(Property(shadowB, "Yyck_bkID"), 2);
    ShadowRecord* one = shadowRecords.Find(1);
    const long count = shadowRecords.Count();
    // FindFreeShadowRecord gives the first free index, or 0 when none is free; records 1 and 2 are
    // now taken, so it gives 3 only if the table already held a third entry.
    EXPECT_EQ(FindFreeShadowRecord(), count > 2 ? 3 : 0);

    // Destroying the host destroys its owned shadow, whose record becomes free but keeps its data.
    DestroyWindow(hostA);
    EXPECT_FALSE(IsWindow(shadowA));
    // The record stays where it is and keeps its last window handle; only its free flag changes.
    EXPECT_EQ(one->free, 1);
    EXPECT_EQ(one->shadowWindow, shadowA);
    EXPECT_EQ(FindFreeShadowRecord(), 1);

    const NineSliceImage changed = ShadowSkin(3, 6);
    HWND shadowC = CreateDropShadowWindow(MakeHost(0, 0, 100, 80), changed);
    EXPECT_EQ(Property(shadowC, "Yyck_bkID"), 1);
    EXPECT_EQ(shadowRecords.Count(), count) << "no entry added while one is free";
    // A free record is taken again in place, and its pointer stays valid across destruction and
    // reuse.
    EXPECT_EQ(shadowRecords.Find(1), one) << "entries stay where they are";
    EXPECT_EQ(one->shadowWindow, shadowC);
    EXPECT_EQ(one->free, 0);
    // Reuse replaces the stored image, so the new skin's border width 6 and corner size 3 show up.
    EXPECT_EQ(one->image.BorderWidth(), 6);
    EXPECT_EQ(one->image.CornerSize(), 3);

    // Destroying the shadow window by itself frees its record too.
    DestroyWindow(shadowB);
    EXPECT_EQ(shadowRecords.Find(2)->free, 1);
    // hosts_[1] is the second host made in this test, shadowB's owner.
    EXPECT_EQ(GetPropA(hosts_[1], "Yyck_yyWxck"), shadowB) << "the host's property is never removed";
}

TEST_F(DropShadowTest, RecordsKeepTheirAddressesWhileTheTableGrows) {
    std::vector<HWND> shadows;
    std::vector<ShadowRecord*> records;
    const NineSliceImage skin = ShadowSkin(2, 3);
    for (int i = 0; i < 12; ++i) {
        shadows.push_back(CreateDropShadowWindow(MakeHost(0, 0, 40, 30), skin));
        // Each record's address is captured right after its shadow is created, while the table is
        // still growing.
        records.push_back(shadowRecords.Find(Property(shadows.back(), "Yyck_bkID")));
        ASSERT_NE(records.back(), nullptr);
    }
    for (int i = 0; i < 12; ++i) {
        // Later creations must not move earlier entries: lookups still return the captured
        // pointers.
        EXPECT_EQ(shadowRecords.Find(Property(shadows[i], "Yyck_bkID")), records[i]);
        EXPECT_EQ(records[i]->shadowWindow, shadows[i]);
    }
    // Find accepts only indexes from 1 through Count(); 0 and Count() + 1 return null.
    EXPECT_EQ(shadowRecords.Find(0), nullptr);
    EXPECT_EQ(shadowRecords.Find(shadowRecords.Count() + 1), nullptr);
}

TEST_F(DropShadowTest, FollowingTheHostsNewSizeRepaintsTheHole) {
    constexpr int w = 12;
    HWND host = MakeHost(50, 60, 200, 150);
    HWND shadow = CreateDropShadowWindow(host, ShadowSkin(0, w));
    ASSERT_NE(shadow, nullptr);
    // Presents made during creation are counted first, so only the resize's present is measured.
    const int paintsBefore = presentCount[shadow];

    // As the form core follows a size change: the host resized, the shadow moved around it.
    MoveWindow(host, 40, 50, 300, 100, FALSE);
    // The shadow is moved to 28,38 and resized to 324x124, so the host's 300x100 sits 12 pixels
    // inside it on every side.
    MoveWindow(shadow, 40 - w, 50 - w, 300 + 2 * w, 100 + 2 * w, FALSE);
    EXPECT_GT(presentCount[shadow], paintsBefore) << "WM_SIZE paints";
    const Picture& picture = presented[shadow];
    ASSERT_EQ(picture.width, 324);
    ASSERT_EQ(picture.height, 124);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) wrong += picture.At(x, y) != Expected(x, y, 324, 124, w, 300, 100);
    EXPECT_EQ(wrong, 0);

    // A move without a size change paints nothing: the layered window keeps its picture.
    const int paintsAfterResize = presentCount[shadow];
    // Same 324x124 size at a new position: no WM_SIZE is sent, so nothing is presented again.
    MoveWindow(shadow, 0, 0, 324, 124, FALSE);
    EXPECT_EQ(presentCount[shadow], paintsAfterResize);
}

TEST_F(DropShadowTest, AHostWithAFrameShowsTheImageUnderItsFrame) {
    constexpr int w = 12;
    HWND host = MakeHost(50, 60, 200, 150, WS_POPUP | WS_BORDER);
    RECT client{};
    GetClientRect(host, &client);
    // WS_BORDER makes the client area narrower than the 200-pixel window, which is what this test
    // needs.
    ASSERT_LT(client.right, 200);
    HWND shadow = CreateDropShadowWindow(host, ShadowSkin(0, w));
    ASSERT_NE(shadow, nullptr);
    const Picture& picture = presented[shadow];
    // The shadow is sized from the host's window rectangle, 200 + 2 * 12 = 224, while the hole is
    // sized from its client area.
    ASSERT_EQ(picture.width, 224);
    // The hole has the client's size at (w, w): the host's right and bottom frame show the image.
    EXPECT_EQ(picture.At(w + client.right - 1, w + 50), 0u);
    EXPECT_EQ(picture.At(w + client.right, w + 50), kBandColour);
    EXPECT_EQ(picture.At(w + 199, w + 50), kBandColour);
    EXPECT_EQ(picture.At(w + 50, w + client.bottom), kBandColour);
    EXPECT_EQ(picture.At(w, w), 0u);
}

TEST_F(DropShadowTest, WithoutAHostTheShadowIsPlacedForAnEmptyHost) {
    HWND shadow = CreateDropShadowWindow(nullptr, ShadowSkin(0, 7));
    ASSERT_NE(shadow, nullptr);
    RECT rect{};
    GetWindowRect(shadow, &rect);
    // A null host is treated as an empty rectangle at 0,0, so width 7 gives a shadow from -7,-7
    // that is 14x14.
    EXPECT_EQ(rect.left, -7);
    EXPECT_EQ(rect.top, -7);
    EXPECT_EQ(rect.right - rect.left, 14);
    EXPECT_EQ(rect.bottom - rect.top, 14);
    const Picture& picture = presented[shadow];
    ASSERT_EQ(picture.width, 14);
    // The empty host leaves no hole, so all 196 pixels are painted.
    EXPECT_EQ(picture.Painted(), 14 * 14) << "nothing is cut out";
    DestroyWindow(shadow);
}

TEST_F(DropShadowTest, TheShownShadowReachesTheScreenWithItsHole) {
    // The layered window's own picture cannot be read back; the screen shows its opaque colours.
    constexpr int w = 12;
    // The shadow of a 200x150 host at 300,200 with width 12 covers screen 288,188 and is 224x174;
    // the points below are relative to that corner.
    constexpr int left = 300 - w, top = 200 - w;
    const std::pair<int, int> hole[] = {{w + 1, w + 1}, {w + 100, w + 75}, {w + 198, w + 148}};
    // Each point lies in a 10x10 corner block of the 224x174 shadow, e.g. 223 >= 224 - 10.
    const std::pair<int, int> corners[] = {{1, 1}, {223, 1}, {1, 173}, {223, 173}};
    // Each point lies in the 12-pixel band but outside the corner blocks on at least one axis.
    const std::pair<int, int> band[] = {{5, 100}, {100, 5}, {218, 100}, {100, 170}};

    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    std::vector<COLORREF> under;
    // The screen under the hole points is sampled before the shadow exists, so the hole can later
    // be checked to show exactly what was there.
    for (const auto& [x, y] : hole) under.push_back(GetPixel(screen, left + x, top + y));

    HWND shadow = CreateDropShadowWindow(MakeHost(300, 200, 200, 150), ShadowSkin(0, w));
    ASSERT_NE(shadow, nullptr);
    // SW_SHOWNA shows the shadow without activating it.
    ShowWindow(shadow, SW_SHOWNA);
    // Both colours are opaque in the skin, so the screen shows them exactly; COLORREF orders them
    // red, green, blue.
    const COLORREF cornerColour = RGB(0xC0, 0x40, 0x20);
    const COLORREF bandColour = RGB(0x20, 0x60, 0xA0);
    // Messages are pumped for up to 3000 ms until one band pixel shows the band colour, because
    // the layered picture reaches the screen only after the system composes it.
    const bool shown = PumpMessagesUntil([&] { return GetPixel(screen, left + 100, top + 5) == bandColour; }, 3000);
    EXPECT_TRUE(shown);
    for (const auto& [x, y] : corners) EXPECT_EQ(GetPixel(screen, left + x, top + y), cornerColour) << x << "," << y;
    for (const auto& [x, y] : band) EXPECT_EQ(GetPixel(screen, left + x, top + y), bandColour) << x << "," << y;
    for (std::size_t i = 0; i < std::size(hole); ++i) {
        EXPECT_EQ(GetPixel(screen, left + hole[i].first, top + hole[i].second), under[i]) << "hole point " << i;
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(DropShadowTest, AnEmptyShadowDrawsNothing) {
    HWND shadow = CreateDropShadowWindow(nullptr, ShadowSkin(0, 0));
    ASSERT_NE(shadow, nullptr);
    RECT rect{};
    GetWindowRect(shadow, &rect);
    // A null host with width 0 gives an empty rectangle.
    EXPECT_TRUE(IsRectEmpty(&rect));
    // ReadSurface leaves the picture at 0x0 here, because the surface's bitmap does not read back
    // as a DIB section.
    EXPECT_EQ(presented[shadow].width, 0) << "the surface of an empty window has no picture";
    DestroyWindow(shadow);
}
