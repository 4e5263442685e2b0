/*
 * Tests of the form compositor, which builds a window's picture from its background layer, its
 * controls in list order and, for layered forms, its embedded forms, and keeps a copy of it as a
 * window property. TestForm makes a real window, claims a slot in the process's form registry and
 * writes the properties the compositor reads; tests then set surfaces, add controls or embed forms
 * before they compose. Full builds return a new surface and replace the kept copy. Control,
 * rectangle and area builds rework the kept copy, or the parts of it they cover. ComposeTest
 * checks at tear-down that no surface, GDI object or thunk outlived a test.
 */
#include "skin/form/form_compositor.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/surface_pixels.h"

namespace {

using namespace form_test;
using namespace surface_pixels;

// Pixels are premultiplied BGRA words read as 0xAARRGGBB.
constexpr std::uint32_t kGrey = 0xFF808080;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
// Zero in every channel is a fully transparent premultiplied pixel, and it is what a composed
// picture holds where nothing was drawn.
constexpr std::uint32_t kClear = 0;

// Probe windows handle every message by default, so their pixels in these tests come only from the
// surfaces stored in their properties.
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The function-local static registers the class once per process; the check runs on each call, so
// a failed registration fails each test that makes a window. The name is returned even when
// registration failed.
const char* ProbeClass() {
    static const bool registered = RegisterTestWindowClass("VeroComposeProbe", ProbeProc);
    EXPECT_TRUE(registered);
    return "VeroComposeProbe";
}

// Window properties hold surfaces as handle-sized integers; this reads one back as an HDC.
HDC SurfaceProperty(HWND window, const char* name) {
    return ReadWindowHandleProperty<HDC>(window, name);
}
// The property owns its surface: the one it held before is deleted before the new handle is
// written, and passing nullptr only releases the old one.
void SetSurfaceProperty(HWND window, const char* name, HDC surface) {
    DeleteSurface(SurfaceProperty(window, name));
    WriteWindowProperty(window, name, reinterpret_cast<std::intptr_t>(surface));
}

// A child gets WS_CHILD under parentOrOwner; otherwise the window is an owned popup tool window
// that does not take activation. SW_SHOWNOACTIVATE shows it without focus, and visible = false
// leaves it hidden for the hidden-embedded-form case.
HWND MakeWindow(int x, int y, int width, int height, HWND parentOrOwner, bool child, bool visible = true) {
    const DWORD style = child ? WS_CHILD : WS_POPUP;
    HWND window = CreateWindowExA(child ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ProbeClass(), "", style, x, y, width,
                                  height, parentOrOwner, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    if (visible) ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

// A window registered as a form of the process registry, with its surfaces released at the end.
class TestForm {
public:
    // Setting both parent and owner makes a child of the parent, because the constructor passes
    // the parent first and the owner is then unused.
    struct Options {
        bool layered = false;
        HWND parent = nullptr;   // child window of this parent
        HWND owner = nullptr;    // top-level window owned by this one
        bool visible = true;
    };
    // window_ is declared before index_, so the window exists before the registry slot is claimed.
    // The index property links the window to its record, the form and layered flags choose how the
    // compositor treats it, and the record points back at the window.
    TestForm(int x, int y, int width, int height, Options options)
        : window_(MakeWindow(x, y, width, height, options.parent ? options.parent : options.owner,
                             options.parent != nullptr, options.visible)),
          index_(formRegistry.Claim()) {
        WriteWindowProperty(window_, kFormIndexProperty, index_);
        WriteWindowProperty(window_, kIsFormProperty, 1);
        WriteWindowProperty(window_, kLayeredFormProperty, options.layered ? 1 : 0);
        Record().window = window_;
    }
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;
    // Releases in the reverse order of set-up: the three surface properties first, then each
    // control's surface while Record() can still reach the slot, then the slot itself, and only
    // then is the index property cleared and the window destroyed.
    ~TestForm() {
        for (const char* name : {kBackgroundLayerProperty, kComposedSurfaceProperty, kPreviousBackgroundProperty}) {
            SetSurfaceProperty(window_, name, nullptr);
        }
        // Control slots may be empty, so each is checked before its surface is released.
        for (auto& control : Record().controls) {
            if (control) control->surface.reset();
        }
        formRegistry.Release(index_);
        WriteWindowProperty(window_, kFormIndexProperty, 0);
        DestroyWindow(window_);
    }

    HWND Window() const { return window_; }
    // The record is looked up by index on every call; the reference holds while the slot stays
    // claimed.
    FormRecord& Record() { return formRegistry.Record(index_); }
    // The compositor's kept copy, null until a build has stored one; the property owns it, so
    // callers must not delete it.
    HDC Kept() const { return SurfaceProperty(window_, kComposedSurfaceProperty); }

    // The form takes the surface over and deletes its previous background.
    void SetBackground(HDC surface) { SetSurfaceProperty(window_, kBackgroundLayerProperty, surface); }

    // container 0 stands for no container; inset and corner shape a container's inner rounded area
    // (the clip tests use inset 2 and corner 8). The tests address the first control added as id
    // 1, the second as 2.
    int AddControl(RECT rect, HDC surface, int container = 0, int inset = 0, int corner = 0, int visible = 1) {
        ControlRecord& control = AppendControl(Record(), rect, surface, visible);
        control.containerId = container;
        control.containerInset = inset;
        control.containerCornerSize = corner;
        return control.id;
    }
    // Assigning a new Surface releases the control's old picture; it does not rebuild anything, so
    // a compose call must follow for the change to show.
    void SetControlSurface(int id, HDC surface) {
        Record().controls(id)->surface = Surface(surface);
    }

    // This form embedded in the host: marked, linked and listed in the host's record.
    void EmbedIn(TestForm& host) {
        WriteWindowProperty(window_, kEmbeddedFormProperty, 1);
        WriteWindowProperty(window_, kHostWindowProperty, reinterpret_cast<std::intptr_t>(host.Window()));
        host.Record().embeddedForms.Append(window_);
    }

    // A running fade, the old background it starts from (owned by the form from here on), and the
    // alpha at which the new background is laid over it.
    void StartCrossFade(HDC previous, int alpha) {
        WriteWindowProperty(window_, kCrossFadeRunningProperty, 1);
        SetSurfaceProperty(window_, kPreviousBackgroundProperty, previous);
        WriteWindowProperty(window_, kFadeAlphaProperty, alpha);
    }

private:
    // Created in the constructor and destroyed in the destructor; copying is deleted so a window
    // is never destroyed twice.
    HWND window_;
    int index_;
};

// A control build: only the control's rectangle is rebuilt. Alpha 255 lays the background on
// fully, and a null underlay means nothing lies beneath it.
ComposeRequest ForControl(int id, HDC underlay = nullptr, int alpha = 255) {
    ComposeRequest request;
    request.controlId = id;
    request.underlay = underlay;
    request.alpha = alpha;
    return request;
}

// A rectangle build with no control id; the compositor clamps the rectangle to the window.
ComposeRequest ForRect(RECT rect) {
    ComposeRequest request;
    request.update = rect;
    return request;
}

// GetObjectType answers 0 for a handle that no longer names a GDI object, so a deleted DC reads as
// 0.
bool IsDeleted(HDC surface) {
    return GetObjectType(surface) == 0;
}

// Every test leaves the live surfaces, GDI objects and thunks as it found them.
class ComposeTest : public testing::Test {
protected:
    // baseline_ is the surface count at the start, so tests can check exact growth such as "+ 2"
    // regardless of what other tests left.
    void SetUp() override {
        live_ = LiveResources{};
        baseline_ = live_.surfaces;
    }
    void TearDown() override { live_.ExpectUnchanged(); }
    LiveResources live_;
    int baseline_ = 0;
};

// ---- Full builds -----------------------------------------------------------------------------------

TEST_F(ComposeTest, StacksBackgroundThenControlsInListOrderThenEmbeddedForms) {
    // Window 100 x 80. Controls cover 10..50 and 30..70; the embedded child at 40,40 with size 20
    // covers 40..60. The form is layered because only layered forms draw their embedded forms.
    TestForm form(200, 200, 100, 80, {.layered = true});
    form.SetBackground(FilledSurface(100, 80, kGrey));
    form.AddControl({10, 10, 50, 50}, FilledSurface(40, 40, kRed));
    form.AddControl({30, 30, 70, 70}, FilledSurface(40, 40, kGreen));
    TestForm embedded(40, 40, 20, 20, {.parent = form.Window()});
    embedded.SetBackground(FilledSurface(20, 20, kBlue));
    embedded.EmbedIn(form);

    const Surface picture(ComposeWindowSurface(form.Window()));
    EXPECT_PIXEL(picture, 5, 5, kGrey);
    EXPECT_PIXEL(picture, 20, 20, kRed);
    EXPECT_PIXEL(picture, 35, 35, kGreen) << "the later control lies on the earlier one";
    EXPECT_PIXEL(picture, 45, 45, kBlue) << "embedded forms lie on the controls";
    // 59 is the embedded form's last column; at 65 only the green control remains, and at 75 only
    // the background.
    EXPECT_PIXEL(picture, 59, 59, kBlue);
    EXPECT_PIXEL(picture, 65, 65, kGreen);
    EXPECT_PIXEL(picture, 75, 75, kGrey);

    // A full build stores a copy of the returned picture and keeps the returned surface apart, so
    // deleting one leaves the other whole.
    ASSERT_NE(form.Kept(), nullptr);
    EXPECT_NE(form.Kept(), picture.get()) << "the kept copy is a surface of its own";
    EXPECT_EQ(AllPixels(form.Kept()), AllPixels(picture));
    ASSERT_NE(embedded.Kept(), nullptr) << "the host stores the embedded form's picture";
    EXPECT_PIXEL(embedded.Kept(), 5, 5, kBlue);
}

// Worked number for the cross-fade step: red at alpha 128 over blue gives red 255 * 128 / 255 =
// 0x80 and blue 255 * 127 / 255 = 0x7F, that is 0xFF80007F.
TEST_F(ComposeTest, BackgroundOnlyAtItsAlphaOverTheUnderlayIsTheCrossFadeStep) {
    TestForm form(200, 200, 60, 40, {});
    form.SetBackground(FilledSurface(60, 40, kRed));
    const Surface previous(FilledSurface(60, 40, kBlue));
    ComposeRequest step;
    step.underlay = previous.get();
    step.alpha = 128;
    const Surface picture(ComposeWindowSurface(form.Window(), step));
    for (const POINT p : {POINT{0, 0}, POINT{30, 20}, POINT{59, 39}}) {
        EXPECT_PIXEL(picture, p.x, p.y, 0xFF80007F) << "new background at 128 over the previous one";
    }
    EXPECT_EQ(AllPixels(form.Kept()), AllPixels(picture));

    // A request left at its defaults draws the whole background, with no underlay and no fade.
    const Surface plain(ComposeWindowSurface(form.Window()));
    EXPECT_PIXEL(plain, 30, 20, kRed) << "without underlay and alpha: the background layer whole";
}

// A cross-fade's frame is the old background, the new one blended over it at the fade's alpha and
// the controls over both, blend by blend from a clear picture, whatever the pixels' alpha, and
// whether composed anew or in place.
TEST_F(ComposeTest, ACrossFadeFrameIsTheOldBackgroundThenTheNewOneAtItsAlphaThenTheControls) {
    // Each pixel has an alpha a from its position and colour channels taken modulo a + 1, so every
    // channel stays at or below alpha: a valid premultiplied pixel with alpha anywhere from 0 to
    // 255, and a different pattern per seed.
    const auto varied = [](std::uint32_t seed) {
        return [seed](int x, int y) {
            const std::uint32_t a = static_cast<std::uint32_t>((x * 37 + y * 11) % 256);
            const std::uint32_t c = (static_cast<std::uint32_t>(x * 7 + y * 3) ^ seed) % (a + 1);
            return a << 24 | c << 16 | ((c * 3) % (a + 1)) << 8 | ((c + seed) % (a + 1));
        };
    };
    TestForm form(200, 200, 60, 40, {.layered = true});
    form.SetBackground(PaintedSurface(60, 40, varied(5)));
    form.AddControl({10, 5, 40, 25}, PaintedSurface(30, 20, varied(9)));
    const Surface previous(PaintedSurface(60, 40, varied(77)));
    for (const int alpha : {25, 125, 225}) {
        SCOPED_TRACE(alpha);
        // The expected frame is built with the same blend routine: previous at 255, then the new
        // background at the fade's alpha, then the control at its rectangle at 255.
        const Surface expected(CreateBitmapDC(60, 40));
        AlphaBlendRect(expected.get(), 0, 0, 60, 40, previous.get(), 0, 0, 60, 40, 255);
        AlphaBlendRect(expected.get(), 0, 0, 60, 40, SurfaceProperty(form.Window(), kBackgroundLayerProperty), 0, 0,
                       60, 40, alpha);
        AlphaBlendRect(expected.get(), 10, 5, 30, 20, form.Record().controls(1)->surface.get(), 0, 0, 30, 20, 255);

        ComposeRequest request;
        request.underlay = previous.get();
        request.alpha = alpha;
        const Surface fresh(ComposeWindowSurface(form.Window(), request));
        EXPECT_EQ(AllPixels(fresh), AllPixels(expected));
        // The in-place build must give the same pixels as a new surface; its result belongs to the
        // form and is not deleted here.
        EXPECT_EQ(AllPixels(ComposeKeptSurface(form.Window(), request)), AllPixels(expected));
    }
}

// Each control is 100 long and painted with its own column (or row) number in the blue channel. At
// rect {-10, ...} form column 0 shows control column 10 (0x0A), form column 89 shows 99 (0x63),
// and column 90 lies past the control's end.
TEST_F(ComposeTest, ControlsReachingPastTheTopOrLeftAreDrawnFromTheirVisiblePart) {
    struct Case {
        RECT rect;
        POINT first, last, beyond;   // form pixels holding the control's code 10, code 99, and background
        bool byColumn;
    };
    const Case cases[] = {
        {{-10, 5, 90, 15}, {0, 10}, {89, 10}, {90, 10}, true},
        {{5, -10, 15, 90}, {10, 0}, {10, 89}, {10, 90}, false},
    };
    for (const Case& c : cases) {
        TestForm form(200, 200, 120, 110, {});
        form.SetBackground(FilledSurface(120, 110, kGrey));
        const bool byColumn = c.byColumn;
        form.AddControl(c.rect, PaintedSurface(c.rect.right - c.rect.left, c.rect.bottom - c.rect.top,
                                               [byColumn](int x, int y) {
                                                   return 0xFF000000u | static_cast<std::uint32_t>(byColumn ? x : y);
                                               }));
        const Surface picture(ComposeWindowSurface(form.Window()));
        EXPECT_PIXEL(picture, c.first.x, c.first.y, 0xFF00000A);
        EXPECT_PIXEL(picture, c.last.x, c.last.y, 0xFF000063);
        EXPECT_PIXEL(picture, c.beyond.x, c.beyond.y, kGrey);
    }
}

// The hidden control and the control without a surface both leave the grey background; only the
// third control, at 60..80, shows.
TEST_F(ComposeTest, HiddenControlsAndControlsWithoutSurfaceAreSkipped) {
    TestForm form(200, 200, 80, 40, {});
    form.SetBackground(FilledSurface(80, 40, kGrey));
    form.AddControl({10, 10, 30, 30}, FilledSurface(20, 20, kRed), 0, 0, 0, /*visible*/ 0);
    form.AddControl({40, 10, 60, 30}, nullptr);
    form.AddControl({60, 10, 80, 30}, FilledSurface(20, 20, kGreen));
    const Surface picture(ComposeWindowSurface(form.Window()));
    EXPECT_PIXEL(picture, 20, 20, kGrey);
    EXPECT_PIXEL(picture, 50, 20, kGrey);
    EXPECT_PIXEL(picture, 70, 20, kGreen);
}

// After the first build only the background and the kept copy stay live, since the returned
// picture is deleted at once. The second build swaps both and deletes the old ones, so the count
// is again baseline + 2.
TEST_F(ComposeTest, EveryFullBuildReplacesTheKeptCopyAndDeletesTheOldOne) {
    TestForm form(200, 200, 50, 30, {});
    form.SetBackground(FilledSurface(50, 30, kGrey));
    DeleteSurface(ComposeWindowSurface(form.Window()));
    HDC first = form.Kept();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), baseline_ + 2) << "background layer and kept copy";

    form.SetBackground(FilledSurface(50, 30, kWhite));
    DeleteSurface(ComposeWindowSurface(form.Window()));
    EXPECT_NE(form.Kept(), first);
    EXPECT_TRUE(IsDeleted(first));
    EXPECT_PIXEL(form.Kept(), 10, 10, kWhite);
    EXPECT_EQ(LiveSurfaceCount(), baseline_ + 2);
}

// Composed in place into the kept picture, each request gives the pixels a new surface gets.
TEST_F(ComposeTest, AWholePictureComposedInPlaceMatchesANewComposition) {
    // Each row composes a new surface, then resets the kept picture to white and composes the same
    // request in place: the handle, the live count and the pixels must all match.
    struct Row {
        const char* what;
        bool underlay;
        int alpha;
        bool smallBackground;
    };
    const Row rows[] = {
        {"the background as the first coat", false, 255, false},
        {"a cross-fade's old background beneath", true, 128, false},
        {"the background at a lower alpha", false, 100, false},
        {"a background smaller than the window", false, 255, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestForm form(200, 200, 60, 40, {});
        // A 30-wide background on a 60-wide window leaves columns 30..59 with nothing of the
        // background; they must still lose the old white.
        form.SetBackground(FilledSurface(row.smallBackground ? 30 : 60, 40, kGrey));
        form.AddControl({10, 10, 30, 30}, FilledSurface(20, 20, kRed));
        // The kept picture holds something else first: nothing of it may show through.
        SetSurfaceProperty(form.Window(), kComposedSurfaceProperty, FilledSurface(60, 40, kWhite));
        HDC previous = row.underlay ? FilledSurface(60, 40, kWhite) : nullptr;
        ComposeRequest request;
        request.underlay = previous;
        request.alpha = row.alpha;
        const Surface fresh(ComposeWindowSurface(form.Window(), request));
        // The first build replaced the kept copy, so it is set to white again before the in-place
        // build.
        SetSurfaceProperty(form.Window(), kComposedSurfaceProperty, FilledSurface(60, 40, kWhite));
        HDC kept = form.Kept();
        const int live = LiveSurfaceCount();
        EXPECT_EQ(ComposeKeptSurface(form.Window(), request), kept);
        EXPECT_EQ(form.Kept(), kept);
        EXPECT_EQ(LiveSurfaceCount(), live) << "no new surface";
        EXPECT_EQ(AllPixels(kept), AllPixels(fresh));
        // The underlay is a raw handle no property owns, so the row deletes it itself.
        DeleteSurface(previous);
    }
}

// A 20 x 20 kept picture cannot hold a 60 x 40 window; it is deleted and a new one of the window's
// size is stored, as pixel 55,35 beyond the old size shows.
TEST_F(ComposeTest, AKeptPictureOfAnotherSizeIsReplacedBeforeAnInPlaceComposition) {
    TestForm form(200, 200, 60, 40, {});
    form.SetBackground(FilledSurface(60, 40, kGrey));
    SetSurfaceProperty(form.Window(), kComposedSurfaceProperty, FilledSurface(20, 20, kWhite));
    HDC small = form.Kept();
    HDC kept = ComposeKeptSurface(form.Window());
    EXPECT_NE(kept, small);
    EXPECT_TRUE(IsDeleted(small));
    EXPECT_EQ(form.Kept(), kept);
    EXPECT_PIXEL(kept, 55, 35, kGrey);
}

// Without registry slot or form flag, only the background layer is drawn. There is no TestForm
// here, so both surface properties are cleared by hand before the window is destroyed.
TEST_F(ComposeTest, AWindowThatIsNoFormComposesItsBackgroundLayerAlone) {
    HWND window = MakeWindow(200, 200, 30, 20, nullptr, false);
    SetSurfaceProperty(window, kBackgroundLayerProperty, FilledSurface(30, 20, kGreen));
    {
        const Surface picture(ComposeWindowSurface(window));
        EXPECT_PIXEL(picture, 15, 10, kGreen);
    }
    SetSurfaceProperty(window, kBackgroundLayerProperty, nullptr);
    SetSurfaceProperty(window, kComposedSurfaceProperty, nullptr);
    DestroyWindow(window);
}

// ---- Partial builds ---------------------------------------------------------------------------------

TEST_F(ComposeTest, AControlIdRebuildsOnlyThatControlsRectangleInTheKeptCopy) {
    // Control 1 covers 10..50, control 2 covers 30..70. After the first build everything is
    // redrawn in new colours, but only control 1's rectangle may take them.
    TestForm form(200, 200, 100, 80, {});
    form.SetBackground(FilledSurface(100, 80, kGrey));
    form.AddControl({10, 10, 50, 50}, FilledSurface(40, 40, kRed));
    form.AddControl({30, 30, 70, 70}, FilledSurface(40, 40, kGreen));
    DeleteSurface(ComposeWindowSurface(form.Window()));
    HDC kept = form.Kept();
    const int afterFirst = LiveSurfaceCount();

    // New looks everywhere; only control 1's rectangle may show them.
    form.SetBackground(FilledSurface(100, 80, kWhite));
    // Control 1's new picture is clear in its first 10 columns, form columns 10..19, so the new
    // white background shows there (pixel 15,20); from column 20 it is blue.
    form.SetControlSurface(1, PaintedSurface(40, 40, [](int x, int) { return x < 10 ? kClear : kBlue; }));
    form.SetControlSurface(2, FilledSurface(40, 40, kRed));
    {
        const Surface picture(ComposeWindowSurface(form.Window(), ForControl(1)));
        EXPECT_EQ(LiveSurfaceCount(), afterFirst + 1) << "only the returned surface is new";
        EXPECT_PIXEL(picture, 15, 20, kWhite) << "inside: the new background";
        EXPECT_PIXEL(picture, 25, 20, kBlue) << "inside: the control's new picture";
        // Control 2 overlaps control 1's rectangle, so inside 10..50 it is drawn again on top in
        // its new red; at 50,50, just past the rectangle, the old green stays.
        EXPECT_PIXEL(picture, 40, 40, kRed) << "inside: the overlapping later control again on top";
        EXPECT_PIXEL(picture, 49, 49, kRed);
        EXPECT_PIXEL(picture, 50, 50, kGreen) << "outside: the previous picture";
        EXPECT_PIXEL(picture, 5, 5, kGrey);
        EXPECT_PIXEL(picture, 9, 20, kGrey);
        EXPECT_PIXEL(picture, 60, 20, kGrey);
        EXPECT_EQ(form.Kept(), kept) << "a control update writes into the kept copy in place";
        EXPECT_EQ(AllPixels(kept), AllPixels(picture));
    }
}

// Rectangle {-5,-5,20,20} is clamped to 0..20. When a request carries both, the rectangle wins:
// control 1's area 40..60, 30..50 keeps the old grey.
TEST_F(ComposeTest, AnUpdateRectangleIsClampedToTheWindowAndWinsOverTheControlId) {
    TestForm form(200, 200, 60, 50, {});
    form.SetBackground(FilledSurface(60, 50, kGrey));
    form.AddControl({40, 30, 60, 50}, FilledSurface(20, 20, kClear));
    DeleteSurface(ComposeWindowSurface(form.Window()));
    HDC kept = form.Kept();

    form.SetBackground(FilledSurface(60, 50, kWhite));
    ComposeRequest request = ForRect({-5, -5, 20, 20});
    request.controlId = 1;
    const Surface picture(ComposeWindowSurface(form.Window(), request));
    EXPECT_PIXEL(picture, 0, 0, kWhite);
    EXPECT_PIXEL(picture, 19, 19, kWhite);
    EXPECT_PIXEL(picture, 20, 19, kGrey);
    EXPECT_PIXEL(picture, 19, 20, kGrey);
    EXPECT_PIXEL(picture, 50, 40, kGrey) << "the control's rectangle is not rebuilt";
    EXPECT_NE(form.Kept(), kept) << "an update-rectangle build replaces the kept copy";
    EXPECT_TRUE(IsDeleted(kept));
    EXPECT_EQ(AllPixels(form.Kept()), AllPixels(picture));
}

// The clear control lets the fade show inside 10..30: red at 128 over blue gives 0xFF80007F, as in
// the full cross-fade step. Outside it, the kept red stays.
TEST_F(ComposeTest, AControlUpdateDuringACrossFadeBlendsTheUnderlayOnlyInsideTheControl) {
    TestForm form(200, 200, 60, 40, {});
    form.SetBackground(FilledSurface(60, 40, kRed));
    form.AddControl({10, 10, 30, 30}, FilledSurface(20, 20, kClear));
    DeleteSurface(ComposeWindowSurface(form.Window()));

    const Surface previous(FilledSurface(60, 40, kBlue));
    const Surface picture(ComposeWindowSurface(form.Window(), ForControl(1, previous.get(), 128)));
    EXPECT_PIXEL(picture, 20, 20, 0xFF80007F);
    EXPECT_PIXEL(picture, 5, 5, kRed);
    EXPECT_PIXEL(picture, 35, 20, kRed);
}

// With no kept copy a control build still stores one, but only the control's rectangle is filled;
// the rest stays clear.
TEST_F(ComposeTest, AControlUpdateOnAFormWithoutKeptCopyStoresOneFirst) {
    TestForm form(200, 200, 40, 30, {});
    form.SetBackground(FilledSurface(40, 30, kGrey));
    form.AddControl({10, 10, 20, 20}, FilledSurface(10, 10, kRed));
    ASSERT_EQ(form.Kept(), nullptr);
    const Surface picture(ComposeWindowSurface(form.Window(), ForControl(1)));
    ASSERT_NE(form.Kept(), nullptr);
    EXPECT_PIXEL(form.Kept(), 15, 15, kRed);
    EXPECT_EQ(PixelAt(form.Kept(), 5, 5), kClear) << "nothing kept outside the control yet";
}

// ---- Areas rebuilt in place ----------------------------------------------------------------------

namespace {

// Compares all four edges of two rectangles.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// After a change, rebuilding the changed rectangles in the kept picture gives the pixels a whole
// new composition gives, and no surface of the window's size is made for it.
TEST_F(ComposeTest, RebuildingTheChangedAreasInPlaceGivesTheWholeNewPicture) {
    // Each row changes the form after a first in-place build and lists the requests that cover the
    // change; building them in place must equal a whole new composition.
    struct Row {
        const char* what;
        bool crossFade;
        // Changes the form and answers the areas to rebuild, each as a request.
        std::function<std::vector<ComposeRequest>(TestForm&)> change;
    };
    const Row rows[] = {
        {"a control beneath an overlapping one repaints", false,
         [](TestForm& form) {
             form.SetControlSurface(1, PaintedSurface(40, 40, [](int x, int) { return x < 10 ? kClear : kBlue; }));
             return std::vector<ComposeRequest>{ForControl(1)};
         }},
        {"a half-transparent control on top repaints", false,
         [](TestForm& form) {
             form.SetControlSurface(2, FilledSurface(40, 40, 0x80008000));
             return std::vector<ComposeRequest>{ForControl(2)};
         }},
        {"a control moves", false,
         [](TestForm& form) {
             // A move must rebuild where the control was as well as where it now is, or its old
             // pixels would stay behind.
             const RECT old = form.Record().controls(1)->rect;
             form.Record().controls(1)->rect = RECT{45, 35, 85, 75};
             return std::vector<ComposeRequest>{ForRect(old), ForControl(1)};
         }},
        {"a control hides", false,
         [](TestForm& form) {
             form.Record().controls(2)->visible = 0;
             return std::vector<ComposeRequest>{ForControl(2)};
         }},
        {"a control reaching past the window's edge repaints", false,
         [](TestForm& form) {
             // Control 3 lies at 80..120 x 60..100 on a 100 x 80 window, so only its part inside
             // the window can be rebuilt.
             form.SetControlSurface(3, FilledSurface(40, 40, kWhite));
             return std::vector<ComposeRequest>{ForControl(3)};
         }},
        {"a control repaints during a cross-fade", true,
         [](TestForm& form) {
             form.SetControlSurface(2, FilledSurface(40, 40, kBlue));
             return std::vector<ComposeRequest>{ForControl(2)};
         }},
        {"an embedded form beneath a rectangle changes", false,
         [](TestForm& form) {
             // The embedded child at 5,55 with size 20 lies inside the rectangle {0,50,30,80} that
             // is rebuilt.
             HWND embedded = form.Record().embeddedForms(1);
             SetSurfaceProperty(embedded, kBackgroundLayerProperty, FilledSurface(20, 20, kGreen));
             return std::vector<ComposeRequest>{ForRect({0, 50, 30, 80})};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestForm form(200, 200, 100, 80, {.layered = true});
        form.SetBackground(FilledSurface(100, 80, kGrey));
        form.AddControl({10, 10, 50, 50}, FilledSurface(40, 40, kRed));
        form.AddControl({30, 30, 70, 70}, FilledSurface(40, 40, kGreen));
        form.AddControl({80, 60, 120, 100}, FilledSurface(40, 40, kBlue));
        TestForm embedded(5, 55, 20, 20, {.parent = form.Window()});
        embedded.SetBackground(FilledSurface(20, 20, kBlue));
        embedded.EmbedIn(form);
        const Surface previous(FilledSurface(100, 80, kWhite));
        ComposeRequest screen;
        if (row.crossFade) {
            screen.underlay = previous.get();
            screen.alpha = 100;
        }
        // The kept picture and the fresh comparison are both built with the same screen request,
        // so a cross-fade row compares fade with fade.
        HDC kept = ComposeKeptSurface(form.Window(), screen);
        const int live = LiveSurfaceCount();

        // Each request is a copy, so setting its underlay and alpha does not change the row's
        // list.
        for (ComposeRequest request : row.change(form)) {
            request.underlay = screen.underlay;
            request.alpha = screen.alpha;
            const KeptArea built = ComposeKeptArea(form.Window(), request);
            EXPECT_EQ(built.surface, kept);
            // A returned area of the whole window would mean a whole build, which this test is not
            // meant to take.
            EXPECT_FALSE(SameRect(built.area, RECT{0, 0, 100, 80})) << "only an area is rebuilt";
        }
        EXPECT_EQ(form.Kept(), kept);
        EXPECT_EQ(LiveSurfaceCount(), live) << "no new surface";
        const std::vector<std::uint32_t> inPlace = AllPixels(kept);
        const Surface fresh(ComposeWindowSurface(form.Window(), screen));
        EXPECT_EQ(inPlace, AllPixels(fresh));
    }
}

TEST_F(ComposeTest, AnAreaIsClampedToTheWindowAndOnlyItChanges) {
    TestForm form(200, 200, 60, 50, {.layered = true});
    form.SetBackground(FilledSurface(60, 50, kGrey));
    // Control {40,30,70,60} reaches past the 60 x 50 window, so its area is clamped to
    // {40,30,60,50}. The new white background shows nowhere, because the red control covers the
    // whole area.
    form.AddControl({40, 30, 70, 60}, FilledSurface(30, 30, kRed));
    HDC kept = ComposeKeptSurface(form.Window());
    form.SetBackground(FilledSurface(60, 50, kWhite));
    const KeptArea built = ComposeKeptArea(form.Window(), ForControl(1));
    EXPECT_EQ(built.surface, kept);
    EXPECT_TRUE(SameRect(built.area, RECT{40, 30, 60, 50}));
    EXPECT_PIXEL(kept, 59, 49, kRed);
    EXPECT_PIXEL(kept, 39, 40, kGrey) << "outside the area the picture stays";
    EXPECT_PIXEL(kept, 50, 29, kGrey);
}

// With no kept picture, or one of another size, an area build falls back to a whole build and
// reports the whole window as its area.
TEST_F(ComposeTest, AnAreaOnAWindowWithoutAKeptPictureOfItsSizeIsBuiltWhole) {
    for (const bool wrongSize : {false, true}) {
        SCOPED_TRACE(wrongSize ? "a kept picture of another size" : "no kept picture");
        TestForm form(200, 200, 40, 30, {.layered = true});
        form.SetBackground(FilledSurface(40, 30, kGrey));
        form.AddControl({10, 10, 20, 20}, FilledSurface(10, 10, kRed));
        if (wrongSize) SetSurfaceProperty(form.Window(), kComposedSurfaceProperty, FilledSurface(20, 20, kWhite));
        const KeptArea built = ComposeKeptArea(form.Window(), ForControl(1));
        ASSERT_NE(built.surface, nullptr);
        EXPECT_EQ(form.Kept(), built.surface);
        EXPECT_TRUE(SameRect(built.area, RECT{0, 0, 40, 30}));
        const std::vector<std::uint32_t> inPlace = AllPixels(built.surface);
        const Surface fresh(ComposeWindowSurface(form.Window()));
        EXPECT_EQ(inPlace, AllPixels(fresh));
    }
}

// ---- Clips ---------------------------------------------------------------------------------------

TEST_F(ComposeTest, AControlInsideContainersIsClippedToEachContainersInnerRoundedArea) {
    TestForm form(200, 200, 200, 150, {});
    form.SetBackground(FilledSurface(200, 150, kGrey));
    // The outer container at {20,20,120,100} with inset 2 and corner 8 gives the inner rounded
    // area {22,22,118,98}. The inner container sits inside it with no inset, so its blue control
    // is cut by the outer area as well.
    const int outer = form.AddControl({20, 20, 120, 100}, nullptr, 0, 2, 8);
    const int inner = form.AddControl({60, 0, 200, 150}, nullptr, outer);
    form.AddControl({0, 0, 200, 150}, FilledSurface(200, 150, kRed), outer);
    form.AddControl({0, 0, 200, 150}, FilledSurface(200, 150, kBlue), inner);
    const Surface picture(ComposeWindowSurface(form.Window()));

    const Region outerArea(CreateRoundRectRgn(22, 22, 118, 98, 8, 8));
    int wrong = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inOuter = PtInRegion(outerArea.get(), x, y) != 0;
            // Outside the outer area grey; inside it blue from column 60, where the inner
            // container starts, and red before it.
            const std::uint32_t want = !inOuter ? kGrey : x >= 60 ? kBlue : kRed;
            if (!Near(PixelAt(picture, x, y), want) && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
    // 22,22 is the inner area's top-left corner, which the rounding removes; column 21 lies in the
    // 2-pixel inset band.
    EXPECT_PIXEL(picture, 22, 22, kGrey) << "the rounded corner is cut";
    EXPECT_PIXEL(picture, 21, 60, kGrey) << "the inset band is cut";
    EXPECT_PIXEL(picture, 22, 60, kRed);
}

TEST_F(ComposeTest, EveryControlIsClippedToTheFormsFrameShape) {
    struct Case {
        int inset, corner;
        RECT frame;   // in a 120 x 90 window
        int ellipse;
    };
    // Each case pairs the frame inset and corner written to the window with the region the
    // whole-window red control is expected to fill.
    const Case cases[] = {
        {3, 5, {3, 3, 118, 88}, 3},
        {4, 12, {4, 4, 117, 87}, 10},
        {2, 2, {2, 2, 119, 89}, 2},
    };
    for (const Case& c : cases) {
        TestForm form(200, 200, 120, 90, {});
        WriteWindowProperty(form.Window(), kFrameInsetProperty, c.inset);
        WriteWindowProperty(form.Window(), kFrameCornerProperty, c.corner);
        form.SetBackground(FilledSurface(120, 90, kGrey));
        form.AddControl({0, 0, 120, 90}, FilledSurface(120, 90, kRed));
        const Surface picture(ComposeWindowSurface(form.Window()));
        const Region frame(
            CreateRoundRectRgn(c.frame.left, c.frame.top, c.frame.right, c.frame.bottom, c.ellipse, c.ellipse));
        int wrong = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const std::uint32_t want = PtInRegion(frame.get(), x, y) ? kRed : kGrey;
                if (!Near(PixelAt(picture, x, y), want) && ++wrong <= 5)
                    ADD_FAILURE() << "inset " << c.inset << ": pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0) << "inset " << c.inset;
        // At row 45 the column just before the inset stays grey and the column at the inset is
        // red.
        EXPECT_PIXEL(picture, c.inset - 1, 45, kGrey);
        EXPECT_PIXEL(picture, c.inset, 45, kRed);
    }
}

// With no frame properties and no container, ComposeControlClip must leave the DC with no clip
// region; GetClipRgn answers 0 in that case.
TEST_F(ComposeTest, ComposeControlClipWithoutFrameOrContainerLeavesTheClipAlone) {
    TestForm form(200, 200, 40, 30, {});
    form.AddControl({0, 0, 40, 30}, nullptr);
    const Surface surface(CreateBitmapDC(40, 30));
    ComposeControlClip(form.Window(), 1, surface.get());
    const Region clip(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(surface.get(), clip.get()), 0) << "no clip set";
}

// ---- Embedded forms -------------------------------------------------------------------------------

TEST_F(ComposeTest, AFormEmbeddedInAPlainHostShowsTheHostsBackgroundUnderIt) {
    TestForm host(300, 300, 120, 100, {});
    // Each host pixel tells where it lies: red = x, green = y.
    host.SetBackground(PaintedSurface(120, 100, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8;
    }));
    TestForm inside(30, 20, 40, 30, {.parent = host.Window()});
    inside.EmbedIn(host);
    TestForm across(-10, -5, 40, 30, {.parent = host.Window()});
    across.EmbedIn(host);

    {
        const Surface picture(ComposeWindowSurface(inside.Window()));
        // The form at 30,20 shows host pixel 30,20 (0x1E, 0x14) at its corner and host pixel 69,49
        // (0x45, 0x31) at 39,29.
        EXPECT_PIXEL(picture, 0, 0, 0xFF1E1400);
        EXPECT_PIXEL(picture, 39, 29, 0xFF453100);
        ASSERT_NE(inside.Kept(), nullptr) << "in a plain host an embedded form keeps its own copy";
        EXPECT_EQ(AllPixels(inside.Kept()), AllPixels(picture));
    }
    {
        const Surface picture(ComposeWindowSurface(across.Window()));
        // The form at -10,-5 shows host pixel 0,0 at its own 10,5 and host pixel 29,24 (0x1D,
        // 0x18) at 39,29; left of and above that, nothing of the host lies beneath.
        EXPECT_PIXEL(picture, 10, 5, 0xFF000000) << "the host's corner lands where the host begins";
        EXPECT_PIXEL(picture, 39, 29, 0xFF1D1800);
        EXPECT_EQ(PixelAt(picture, 9, 4), kClear) << "outside the host nothing lies beneath";
    }
}

TEST_F(ComposeTest, AFormEmbeddedInAPlainHostShowsTheHostsCrossFade) {
    TestForm host(300, 300, 80, 60, {});
    host.SetBackground(FilledSurface(80, 60, kRed));
    TestForm embedded(10, 10, 20, 20, {.parent = host.Window()});
    embedded.EmbedIn(host);

    // The host's fade, red at 128 over blue, reaches the embedded form as 0xFF80007F, just as it
    // does on the host.
    host.StartCrossFade(FilledSurface(80, 60, kBlue), 128);
    {
        const Surface picture(ComposeWindowSurface(embedded.Window()));
        EXPECT_PIXEL(picture, 10, 10, 0xFF80007F);
    }
    WriteWindowProperty(host.Window(), kFadeAlphaProperty, 0);
    {
        const Surface picture(ComposeWindowSurface(embedded.Window()));
        EXPECT_PIXEL(picture, 10, 10, kRed) << "a fade alpha of 0 counts as 255";
    }
}

// The host has no background and its owner has a green one; the embedded form stays clear, so the
// owner is never asked.
TEST_F(ComposeTest, HostBackgroundsComeFromParentsNeverFromAnOwner) {
    TestForm owner(300, 300, 80, 60, {});
    owner.SetBackground(FilledSurface(80, 60, kGreen));
    TestForm host(300, 300, 80, 60, {.owner = owner.Window()});
    TestForm embedded(10, 10, 20, 20, {.parent = host.Window()});
    embedded.EmbedIn(host);
    const Surface picture(ComposeWindowSurface(embedded.Window()));
    EXPECT_EQ(PixelAt(picture, 5, 5), kClear);
}

// An underlay passed for an embedded form is ignored: the pixel stays clear instead of green.
TEST_F(ComposeTest, AnEmbeddedFormTakesNoUnderlay) {
    TestForm host(300, 300, 80, 60, {});
    TestForm embedded(10, 10, 20, 20, {.parent = host.Window()});
    embedded.EmbedIn(host);
    const Surface underlay(FilledSurface(20, 20, kGreen));
    ComposeRequest request;
    request.underlay = underlay.get();
    const Surface picture(ComposeWindowSurface(embedded.Window(), request));
    EXPECT_EQ(PixelAt(picture, 5, 5), kClear);
}

// The hidden child is skipped entirely: nothing of it is drawn and no kept copy is stored for it.
TEST_F(ComposeTest, AHiddenEmbeddedFormIsNeitherComposedNorDrawn) {
    TestForm form(200, 200, 60, 60, {.layered = true});
    form.SetBackground(FilledSurface(60, 60, kGrey));
    TestForm embedded(10, 10, 20, 20, {.parent = form.Window(), .visible = false});
    embedded.SetBackground(FilledSurface(20, 20, kBlue));
    embedded.EmbedIn(form);
    const Surface picture(ComposeWindowSurface(form.Window()));
    EXPECT_PIXEL(picture, 20, 20, kGrey);
    EXPECT_EQ(embedded.Kept(), nullptr);
}

// The form is not layered, so the embedded form's blue does not reach its picture.
TEST_F(ComposeTest, APlainFormDrawsNoEmbeddedForms) {
    TestForm form(200, 200, 60, 60, {});
    form.SetBackground(FilledSurface(60, 60, kGrey));
    TestForm embedded(10, 10, 20, 20, {.parent = form.Window()});
    embedded.SetBackground(FilledSurface(20, 20, kBlue));
    embedded.EmbedIn(form);
    const Surface picture(ComposeWindowSurface(form.Window()));
    EXPECT_PIXEL(picture, 20, 20, kGrey) << "a plain form's children paint themselves";
}

// Left covers 10..30 and right 60..80. The rebuilt rectangle {0,0,20,40} overlaps left's columns
// 10..19 only, so only that part takes the new green.
TEST_F(ComposeTest, APartialBuildRecomposesOnlyTheEmbeddedFormsItOverlaps) {
    TestForm form(200, 200, 100, 40, {.layered = true});
    form.SetBackground(FilledSurface(100, 40, kGrey));
    TestForm left(10, 10, 20, 20, {.parent = form.Window()});
    left.SetBackground(FilledSurface(20, 20, kBlue));
    left.EmbedIn(form);
    TestForm right(60, 10, 20, 20, {.parent = form.Window()});
    right.SetBackground(FilledSurface(20, 20, kBlue));
    right.EmbedIn(form);
    DeleteSurface(ComposeWindowSurface(form.Window()));
    HDC leftKept = left.Kept();
    HDC rightKept = right.Kept();
    ASSERT_NE(leftKept, nullptr);
    ASSERT_NE(rightKept, nullptr);

    left.SetBackground(FilledSurface(20, 20, kGreen));
    right.SetBackground(FilledSurface(20, 20, kGreen));
    const Surface picture(ComposeWindowSurface(form.Window(), ForRect({0, 0, 20, 40})));
    EXPECT_PIXEL(picture, 15, 15, kGreen) << "the overlapped part is rebuilt";
    EXPECT_PIXEL(picture, 25, 15, kBlue) << "the rest of that form is the previous picture";
    EXPECT_PIXEL(picture, 70, 15, kBlue);
    EXPECT_NE(left.Kept(), leftKept);
    EXPECT_TRUE(IsDeleted(leftKept));
    EXPECT_PIXEL(left.Kept(), 5, 5, kGreen);
    // The left form's own picture: its column 5 (form 15) is rebuilt green, its column 15 (form
    // 25) keeps the old blue.
    EXPECT_PIXEL(left.Kept(), 15, 5, kBlue) << "the embedded form itself rebuilt only the overlap";
    EXPECT_EQ(right.Kept(), rightKept) << "a form outside the rectangle is not recomposed";
}

TEST_F(ComposeTest, AnEmbeddedFormReachingPastItsHostIsDrawnFromItsVisiblePart) {
    TestForm form(200, 200, 60, 50, {.layered = true});
    form.SetBackground(FilledSurface(60, 50, kGrey));
    // At -10,40 with size 30 x 20 on a 60 x 50 form, only columns 10..29 and rows 0..9 are
    // visible. Its pixels hold x in red and y in blue.
    TestForm embedded(-10, 40, 30, 20, {.parent = form.Window()});
    embedded.SetBackground(PaintedSurface(30, 20, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y);
    }));
    embedded.EmbedIn(form);
    const Surface picture(ComposeWindowSurface(form.Window()));
    EXPECT_PIXEL(picture, 0, 40, 0xFF0A0000) << "the embedded form's column 10 at the host's edge";
    // Form pixel 19,49 is the embedded form's column 29, row 9: 0x1D and 0x09.
    EXPECT_PIXEL(picture, 19, 49, 0xFF1D0009);
    EXPECT_PIXEL(picture, 20, 45, kGrey);
}

// ---- Rectangles -----------------------------------------------------------------------------------

TEST(VisibleRectInParent, ThePartInsideTheAncestorInItsWindowCoordinates) {
    HWND parent = MakeWindow(100, 100, 200, 150, nullptr, false);
    // Case.child reuses RECT as x, y, width and height; visible is the part inside the 200 x 150
    // parent, and inParent is the whole rectangle in the parent's coordinates.
    struct Case {
        RECT child;   // x, y, width, height
        RECT visible;
        RECT inParent;
    };
    // A child at -10,-5 is cut to {0,0,40,35}. One at 180,130 is cut at the parent's right and
    // bottom edges to 200,150, while its whole rectangle runs to 230,170.
    const Case cases[] = {
        {{10, 20, 50, 40}, {10, 20, 60, 60}, {10, 20, 60, 60}},
        {{-10, -5, 50, 40}, {0, 0, 40, 35}, {-10, -5, 40, 35}},
        {{180, 130, 50, 40}, {180, 130, 200, 150}, {180, 130, 230, 170}},
    };
    for (const Case& c : cases) {
        HWND child = MakeWindow(c.child.left, c.child.top, c.child.right, c.child.bottom, parent, true);
        const RECT v = VisibleRectInParent(child);
        EXPECT_TRUE(EqualRect(&v, &c.visible)) << v.left << "," << v.top << "," << v.right << "," << v.bottom;
        // Naming the parent as the ancestor gives the same result as the default.
        const RECT a = VisibleRectInParent(child, parent);
        EXPECT_TRUE(EqualRect(&a, &c.visible));
        const RECT q = WindowRectInParent(child);
        EXPECT_TRUE(EqualRect(&q, &c.inParent)) << q.left << "," << q.top << "," << q.right << "," << q.bottom;
        DestroyWindow(child);
    }
    DestroyWindow(parent);
}

}  // namespace
