/*
 * Exercises SkinElement through its setters, getters and the thunk entry points, alone and as
 * controls of a form held in the form registry. RecordingElement overrides the derived operations:
 * messages go into the shared `delivered` list under the element's id at delivery time, and
 * redraws, timer ticks and hook values stay on the element, so a test can tell which operation a
 * thunk reached. ControlsOnAForm builds one registered form with four such controls, control 1
 * containing 2 and 3, and a form procedure bound to a FocusProbe that answers and records focus
 * reads and writes. SkinPng, LoadedSkin and Snapshot make real nine-slice images and flatten them
 * into comparable records.
 */
#include "skin/form/skin_element.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_image.h"
#include "skin/form/method_thunk.h"
#include "skin/render/gdiplus_startup.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/window_property.h"
#include "tests/support/test_support.h"

namespace {

// One delivery to a control; the defaulted equality lets whole vectors of deliveries be compared
// in one expectation.
struct Delivered {
    std::int32_t to;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Delivered&) const = default;
};

// Every message and redraw of the test's controls, in the order they happened.
std::vector<Delivered> delivered;

// A control that records what reaches it through its entry points.
class RecordingElement : public SkinElement {
public:
    // Answers 7, which differs from the base's answer of 1 (seen at the end of
    // EachReachesTheDerivedOperation), so every test can tell the override ran.
    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        delivered.push_back(Delivered{GetId(), message, wParam, lParam});
        return 7;
    }
    // Each call keeps its three arguments as one entry on this element, in call order.
    void Redraw(std::int32_t mode, std::int32_t second, std::int32_t third) override {
        redraws.push_back({mode, second, third});
    }
    // Only WM_CHAR is taken (1), so a filter test sees both answers.
    std::int32_t FilterMessage(HWND, UINT message, WPARAM, LPARAM) override {
        return message == WM_CHAR ? 1 : 0;
    }
    // The timer test waits for this count to reach two.
    void OnTimer(HWND, UINT, UINT_PTR, DWORD) override { ++timerCalls; }
    void OnHook(std::int32_t value) override { hooked = value; }

    // Gives the tests read access to the element's own image copy, which they compare by Snapshot.
    const NineSliceImage& SkinImageForTest() const { return SkinImage(); }

    std::vector<std::vector<std::int32_t>> redraws;
    int timerCalls = 0;
    std::int32_t hooked = 0;
};

// A form whose window follows its stored geometry: counts the requests.
class CountingForm : public SkinElement {
public:
    // One count per move or resize request; the geometry test expects one per setter call and none
    // for getters.
    int moveResizes = 0;

protected:
    void MoveResizeForm() override { ++moveResizes; }
};

// A PNG of the given size in one opaque colour; with markers, magenta divider column 3 and row 2
// (so the image cuts into nine parts).
Bytes SkinPng(int width, int height, std::uint32_t colour, bool markers) {
    // One ARGB value per pixel, row by row; a 12 by 10 skin has 120 entries, all the given colour.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), colour);
    if (markers) {
        // Column 3 of every row becomes opaque magenta, then row 2 across its whole width; for
        // width 12 the two cross at index 2 * 12 + 3 = 27.
        for (int y = 0; y < height; ++y) pixels[static_cast<std::size_t>(y * width + 3)] = 0xFFFF00FFu;
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(2 * width + x)] = 0xFFFF00FFu;
    }
    GdipBitmap bitmap;
    // The stride is width * 4 because each pixel takes four bytes, 48 bytes for width 12.
    EXPECT_TRUE(bitmap.CreateFromScan0(width, height, width * 4, kPixelFormat32bppArgb, pixels.data()));
    // An encoding failure is reported by the expectation below, but the empty result is still
    // returned.
    Bytes png = bitmap.SaveToBytes(Text(kImageFormatPng));
    EXPECT_FALSE(png.empty());
    return png;
}

NineSliceImage LoadedSkin(int width, int height, std::uint32_t colour, bool markers, int corner) {
    NineSliceImage image;
    const Bytes png = SkinPng(width, height, colour, markers);
    // The three omitted values stay unset; corner and corner + 1 are passed last, 6 and 7 for the
    // skins used below. A failed load is reported and the unloaded image is still returned.
    EXPECT_TRUE(image.Load(ByteView(png), std::nullopt, std::nullopt, std::nullopt, corner, corner + 1));
    return image;
}

// Everything an image holds, as one comparable record.
struct SkinSnapshot {
    bool loaded;
    int corner, border, width, height, destX, destWidth;
    Bytes normalBytes, hoverBytes;
    bool whole;
    std::vector<float> slices;
    bool operator==(const SkinSnapshot&) const = default;
};

SkinSnapshot Snapshot(const NineSliceImage& image) {
    // Only the normal state's slices are flattened; the hover state is compared by its bytes
    // alone.
    SkinSnapshot s{image.IsLoaded(),          image.CornerSize(),       image.BorderWidth(),
                   image.NormalSize().width,  image.NormalSize().height, image.DestX(),
                   image.DestWidth(),         image.Normal().bytes,      image.Hover().bytes,
                   image.Normal().whole,      {}};
    // Each slice adds four floats, so two snapshots match only with the same slices in the same
    // order.
    for (const RectF& r : image.Normal().slices) s.slices.insert(s.slices.end(), {r.x, r.y, r.width, r.height});
    return s;
}

// The state Clear leaves, compared against what Reset and ClearSkinImage leave behind.
NineSliceImage ClearedSkin() {
    NineSliceImage image;
    image.Clear();
    return image;
}

HWND MakeWindow() {
    // A popup created without WS_VISIBLE, so it starts hidden and enabled; each caller destroys
    // it.
    return CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 10, 10, 50, 40, nullptr, nullptr, nullptr,
                           nullptr);
}

// The form's procedure as the controls see it: it answers ReadFocusedId and records the writes.
struct FocusProbe {
    // Answer to ReadFocusedId; a WriteFocusedId replaces it.
    std::int32_t focused = 0;
    // Every wParam written by WriteFocusedId, in order, so a test can also see that nothing was
    // written.
    std::vector<WPARAM> writes;
};

// Reached through the thunk made in SetUp, which supplies `cell`; every message other than the two
// focus messages answers 0.
LRESULT __stdcall FocusProc(FocusProbe** cell, HWND, UINT message, WPARAM wParam, LPARAM) noexcept {
    FocusProbe& probe = **cell;
    if (message == ToMessage(FormMessage::ReadFocusedId)) return probe.focused;
    if (message == ToMessage(FormMessage::WriteFocusedId)) {
        probe.writes.push_back(wParam);
        probe.focused = static_cast<std::int32_t>(wParam);
    }
    return 0;
}

// A form window in the registry with registered recording controls; control 1 contains 2 and 3.
class ControlsOnAForm : public testing::Test {
protected:
    // `delivered` is shared by all tests, so it is emptied before any control can record. The
    // window property must hold the claimed index before controls look their form up by window.
    void SetUp() override {
        delivered.clear();
        window_ = MakeWindow();
        ASSERT_NE(window_, nullptr);
        index_ = formRegistry.Claim();
        WriteWindowProperty(window_, kFormIndexProperty, index_);
        FormRecord& form = Form();
        form.window = window_;
        // Set before any control is used, so focus writes made while hiding a control reach
        // probe_.
        form.windowProc = MakeMethodThunk(&probe_, &FocusProc);
        // Ids 1 to 4 are appended in order, and each control's message entry is appended in the
        // same order, so entry i reaches control i. The container id is kept both in the record
        // and on the element.
        for (int id = 1; id <= 4; ++id) {
            RecordingElement& control = controls_[id - 1];
            control.SetHostWindow(window_);
            control.SetId(id);
            control.SetVisibleFlag(1);
            auto record = std::make_unique<ControlRecord>();
            record->id = id;
            record->visible = 1;
            record->containerId = (id == 2 || id == 3) ? 1 : 0;
            control.SetContainerId(record->containerId);
            form.controls.Append(std::move(record));
            form.Entries(ControlEntry::Message).Append(control.MakeMessageThunk());
        }
        // Control 1's own child list names 2 and 3; hiding it walks this list, not the records'
        // container ids.
        controls_[0].AddChildId(2);
        controls_[0].AddChildId(3);
    }
    // The slot is released and the property zeroed before the window goes, so no later lookup by
    // this window finds the freed slot.
    void TearDown() override {
        formRegistry.Release(index_);
        WriteWindowProperty(window_, kFormIndexProperty, 0);
        DestroyWindow(window_);
    }
    FormRecord& Form() { return formRegistry.Record(index_); }
    ControlRecord& Record(int id) { return *Form().controls(id); }
    RecordingElement& Control(int id) { return controls_[id - 1]; }

    HWND window_ = nullptr;
    int index_ = 0;
    FocusProbe probe_;
    // The message thunks point into these elements, so they live exactly as long as the fixture.
    RecordingElement controls_[4];
};

// Each setter fills exactly its event number, and numbers without a setter read 0.
TEST(SkinElementEvents, EachSetterFillsItsUserEventNumber) {
    RecordingElement element;
    struct Case {
        void (SkinElement::*set)(CodeAddress) noexcept;
        std::int32_t event;
    };
    const Case cases[] = {
        {&SkinElement::SetLeftDownHandler, 0},         {&SkinElement::SetLeftUpHandler, 1},
        {&SkinElement::SetRightDownHandler, 2},        {&SkinElement::SetRightUpHandler, 3},
        {&SkinElement::SetClickHandler, 4},            {&SkinElement::SetLeftDoubleClickHandler, 5},
        {&SkinElement::SetRightDoubleClickHandler, 6}, {&SkinElement::SetMouseEnterHandler, 8},
        {&SkinElement::SetMouseLeaveHandler, 9},       {&SkinElement::SetKeyDownHandler, 10},
        {&SkinElement::SetKeyUpHandler, 11},           {&SkinElement::SetResizedHandler, 12},
        {&SkinElement::SetMovedHandler, 13},           {&SkinElement::SetGotFocusHandler, 14},
        {&SkinElement::SetLostFocusHandler, 15},       {&SkinElement::SetDestroyedHandler, 16},
    };
    // Slot n receives 0x1000 + n, so its value tells which setter filled it; SetMovedHandler,
    // event 13, stores 0x100D.
    for (const Case& c : cases) (element.*c.set)(0x1000 + static_cast<CodeAddress>(c.event));
    for (const Case& c : cases) {
        EXPECT_EQ(element.GetEventSubroutine(c.event), 0x1000 + static_cast<CodeAddress>(c.event)) << c.event;
    }
    // 7 has no setter; 17, -1, 100 and INT32_MIN lie outside 0 to 16.
    for (std::int32_t outside : {7, 17, -1, 100, INT32_MIN}) {
        EXPECT_EQ(element.GetEventSubroutine(outside), 0u) << outside;
    }
}

// The event entry point takes an event number and answers the stored subroutine: Click is 4, so
// 0x4321; 7 and -3 answer 0.
TEST(SkinElementEvents, TheEventEntryPointAnswersTheStoredSubroutine) {
    RecordingElement element;
    element.SetClickHandler(0x4321);
    const MethodThunk lookup = element.MakeEventThunk();
    ASSERT_NE(lookup, 0u);
    EXPECT_EQ(CallSubroutine(lookup, {4}), 0x4321);
    EXPECT_EQ(CallSubroutine(lookup, {7}), 0);
    EXPECT_EQ(CallSubroutine(lookup, {-3}), 0);
    FreeThunk(lookup);
}

// Each entry point reaches its override, with the arguments passed through unchanged.
TEST(SkinElementEntryPoints, EachReachesTheDerivedOperation) {
    RecordingElement element;
    element.SetId(9);
    delivered.clear();
    const MethodThunk message = element.MakeMessageThunk();
    const MethodThunk filter = element.MakeFilterThunk();
    const MethodThunk redraw = element.MakeRedrawThunk();
    const MethodThunk hook = element.MakeHookThunk();
    // The leading 0 is the window argument; the delivery is recorded under id 9, and lParam -2
    // arrives as given.
    EXPECT_EQ(CallSubroutine(message, {0, WM_KEYDOWN, 65, -2}), 7);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{9, WM_KEYDOWN, 65, -2}}));
    EXPECT_EQ(CallSubroutine(filter, {0, WM_CHAR, 0, 0}), 1);
    EXPECT_EQ(CallSubroutine(filter, {0, WM_KEYUP, 0, 0}), 0);
    CallSubroutine(redraw, {3, 4, 5});
    EXPECT_EQ(element.redraws, (std::vector<std::vector<std::int32_t>>{{3, 4, 5}}));
    CallSubroutine(hook, {-12});
    EXPECT_EQ(element.hooked, -12);
    for (MethodThunk thunk : {message, filter, redraw, hook}) FreeThunk(thunk);

    // The base's own operations: nobody takes the message, nothing is filtered.
    SkinElement plain;
    // The base class gives the defaults: a message answers 1, and nothing is filtered.
    const MethodThunk plainMessage = plain.MakeMessageThunk();
    const MethodThunk plainFilter = plain.MakeFilterThunk();
    EXPECT_EQ(CallSubroutine(plainMessage, {0, WM_KEYDOWN, 0, 0}), 1);
    EXPECT_EQ(CallSubroutine(plainFilter, {0, WM_CHAR, 0, 0}), 0);
    FreeThunk(plainMessage);
    FreeThunk(plainFilter);
}

TEST(SkinElementEntryPoints, TheTimerEntryServesAsAThreadTimerProcedure) {
    RecordingElement element;
    const MethodThunk timer = element.MakeTimerThunk();
    ASSERT_NE(timer, 0u);
    // A thread timer (no window) calls the thunk directly as its TIMERPROC every 10 ms.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, ThunkAs<TIMERPROC>(timer));
    ASSERT_NE(id, 0u);
    // Messages are pumped until two ticks have arrived, for at most 3000 ms.
    EXPECT_TRUE(PumpMessagesUntil([&] { return element.timerCalls >= 2; }, 3000));
    // The timer is killed before the thunk is freed, so no tick can reach a freed entry point.
    KillTimer(nullptr, id);
    FreeThunk(timer);
}

// Every field is set away from zero before Reset, so each expectation tells whether Reset cleared
// or kept it.
TEST(SkinElementReset, KeepsOnlyWhatOutlivesRegistration) {
    RecordingElement element;
    HWND window = MakeWindow();
    element.SetHostWindow(window);
    element.AddChildId(3);
    element.SetState(2);
    element.SetContainerId(4);
    element.SetId(5);
    ElementBounds bounds;
    bounds.formX = 1;
    bounds.formY = 2;
    bounds.left = 3;
    bounds.top = 4;
    bounds.width = 5;
    bounds.height = 6;
    bounds.skinMode = 7;
    bounds.visible = 1;
    bounds.disabled = 1;
    bounds.spareFirst = 8;
    bounds.spareSecond = 9;
    element.SetBounds(bounds);
    element.SetCaptionText("标题");
    element.AuxValue(11);
    element.SetAuxPair(12, 13);
    element.SetClickHandler(0x100);
    element.SetKeyUpHandler(0x200);
    element.SetMovedHandler(0x300);
    element.SetDestroyedHandler(0x400);
    ElementBounds skin;
    // The element takes its own copy in SetBounds, so this local image may stay in scope here.
    const NineSliceImage image = LoadedSkin(12, 10, 0xFF336699u, true, 6);
    skin.skinImage = &image;
    element.SetBounds(skin);
    ASSERT_TRUE(element.SkinImageForTest().IsLoaded());

    element.Reset();

    EXPECT_EQ(element.GetHostWindow(), nullptr);
    // Prefilled with 99 so the check shows CopyChildIds replaces the contents rather than
    // appending.
    std::vector<std::int32_t> children{99};
    EXPECT_EQ(element.CopyChildIds(children), 0);
    EXPECT_TRUE(children.empty());
    EXPECT_EQ(element.GetState(), 0);
    EXPECT_EQ(element.GetContainerId(), 0);
    EXPECT_EQ(element.GetId(), 0);
    EXPECT_EQ(element.GetFormX(), 0);
    EXPECT_EQ(element.GetFormY(), 0);
    const RECT rect = element.GetRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 0);
    EXPECT_EQ(element.GetVisibleFlag(), 0);
    EXPECT_EQ(element.GetCaption(), "");
    EXPECT_EQ(element.GetSkinMode(), 0);
    EXPECT_EQ(Snapshot(element.SkinImageForTest()), Snapshot(ClearedSkin()));
    EXPECT_TRUE(element.SkinImageForTest().Normal().slices.empty());
    EXPECT_EQ(element.GetSparePair().first, 0);
    // Events 0 to 15 are cleared, while 16, the Destroyed handler, survives below.
    for (std::int32_t event = 0; event < 16; ++event) EXPECT_EQ(element.GetEventSubroutine(event), 0u) << event;
    // Kept:
    EXPECT_EQ(element.GetSparePair().second, 9);
    EXPECT_EQ(element.GetDisabledFlag(), 1);
    EXPECT_EQ(element.AuxValue(), 11);
    EXPECT_EQ(element.GetAuxPair(), std::make_pair(12, 13));
    EXPECT_EQ(element.GetEventSubroutine(16), 0x400u);
    DestroyWindow(window);
}

// A default ElementBounds leaves every stored value unchanged.
TEST(SkinElementBounds, OmittedValuesKeepTheirsAndRectanglesFollow) {
    SkinElement element;
    ElementBounds bounds;
    bounds.formX = 10;
    bounds.formY = 20;
    bounds.left = 1;
    bounds.top = 2;
    bounds.width = 30;
    bounds.height = 40;
    element.SetBounds(bounds);
    element.SetBounds(ElementBounds());
    const RECT form = element.GetFormRect();
    EXPECT_EQ(form.left, 10);
    EXPECT_EQ(form.top, 20);
    // The form rectangle spans form position plus size: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(form.right, 40);
    EXPECT_EQ(form.bottom, 60);
    ElementBounds widthOnly;
    widthOnly.width = 5;
    element.SetBounds(widthOnly);
    const RECT own = element.GetRect();
    EXPECT_EQ(own.left, 1);
    EXPECT_EQ(own.top, 2);
    // Only the width changed: right is 1 + 5 = 6, while bottom keeps 2 + 40 = 42.
    EXPECT_EQ(own.right, 6);
    EXPECT_EQ(own.bottom, 42);
}

// SetBounds deep-copies a supplied image, destination rectangle included, and stores the skin mode
// with it.
TEST(SkinElementSkin, SetBoundsCopiesAGivenImageAndKeepsItsOwnOtherwise) {
    RecordingElement element;
    NineSliceImage source = LoadedSkin(12, 10, 0xFF336699u, true, 6);
    source.SetDestRect(5, 6, 70, 80);
    const SkinSnapshot original = Snapshot(source);
    ElementBounds withImage;
    withImage.skinMode = 2;
    withImage.skinImage = &source;
    element.SetBounds(withImage);
    EXPECT_EQ(Snapshot(element.SkinImageForTest()), original);   // destination rectangle included
    EXPECT_EQ(element.GetSkinMode(), 2);

    // The element's copy is its own: clearing the source leaves it whole.
    source.Clear();
    EXPECT_EQ(Snapshot(element.SkinImageForTest()), original);

    // Without an image (every pair omitted, or other values given) the element keeps its own.
    element.SetBounds(ElementBounds());
    ElementBounds others;
    others.width = 40;
    others.skinMode = 3;
    element.SetBounds(others);
    EXPECT_EQ(Snapshot(element.SkinImageForTest()), original);
    EXPECT_EQ(element.GetSkinMode(), 3);

    // A new image replaces the old one whole, also by one that was never loaded.
    const NineSliceImage other = LoadedSkin(8, 7, 0xFF00FF00u, false, 4);
    withImage.skinImage = &other;
    element.SetBounds(withImage);
    EXPECT_EQ(Snapshot(element.SkinImageForTest()), Snapshot(other));
    // A skin without divider markers loads as one whole image.
    EXPECT_TRUE(element.SkinImageForTest().Normal().whole);
    const NineSliceImage empty;
    withImage.skinImage = &empty;
    element.SetBounds(withImage);
    EXPECT_FALSE(element.SkinImageForTest().IsLoaded());
    EXPECT_TRUE(element.SkinImageForTest().Normal().bytes.empty());
}

// GetSkinImage overwrites the caller's image entirely and answers the skin mode, 5 here.
TEST(SkinElementSkin, GetSkinImageHandsOutADeepCopyAndTheSkinMode) {
    SkinElement element;
    const NineSliceImage skin = LoadedSkin(12, 10, 0xFF336699u, true, 6);
    ElementBounds bounds;
    bounds.skinMode = 5;
    bounds.skinImage = &skin;
    element.SetBounds(bounds);

    // This image is first loaded with other contents so the snapshot comparison shows a full
    // replacement.
    NineSliceImage out = LoadedSkin(8, 7, 0xFF00FF00u, false, 4);   // replaced, not merged
    EXPECT_EQ(element.GetSkinImage(out), 5);
    EXPECT_EQ(Snapshot(out), Snapshot(skin));
    out.Clear();
    NineSliceImage again;
    element.GetSkinImage(again);
    EXPECT_EQ(Snapshot(again), Snapshot(skin));   // the element's image untouched by the caller's

    // Clearing the skin image keeps the skin mode.
    element.ClearSkinImage();
    EXPECT_EQ(element.GetSkinImage(again), 5);
    EXPECT_FALSE(again.IsLoaded());
    EXPECT_EQ(Snapshot(again), Snapshot(ClearedSkin()));
}

// Copy construction and assignment both take their own image, caption and child ids; later changes
// to the source don't reach them.
TEST(SkinElementSkin, ACopyOfTheElementOwnsACopyOfTheImage) {
    RecordingElement element;
    const NineSliceImage skin = LoadedSkin(12, 10, 0xFF336699u, true, 6);
    ElementBounds bounds;
    bounds.skinMode = 1;
    bounds.skinImage = &skin;
    element.SetBounds(bounds);
    element.SetCaptionText("caption");
    element.AddChildId(3);

    RecordingElement copy(element);
    RecordingElement assigned;
    assigned = element;
    element.ClearSkinImage();
    element.SetCaptionText("changed");
    element.AddChildId(4);
    for (const RecordingElement* e : {&copy, &assigned}) {
        EXPECT_EQ(Snapshot(e->SkinImageForTest()), Snapshot(skin));
        EXPECT_EQ(e->GetSkinMode(), 1);
        EXPECT_EQ(e->GetCaption(), "caption");
        std::vector<std::int32_t> ids;
        // The copies still hold the single child id 3; id 4 was added to the source afterwards.
        EXPECT_EQ(e->CopyChildIds(ids), 1);
    }
}

// The first element built with gdiplusStarted at 0 starts GDI+ and leaves the same token in both
// globals.
TEST(SkinElementInit, StartsGdiplusOnceHoweverManyElementsAreBuilt) {
    const ULONG_PTR before = gdiplusStarted;
    gdiplusStarted = 0;   // as though the layer had not started GDI+ yet
    gdiplusToken = 0;
    RecordingElement first;
    const ULONG_PTR started = gdiplusStarted;
    ASSERT_NE(started, 0u);
    EXPECT_EQ(gdiplusToken, started);

    // With the token zeroed, any later start would show up here, so it still reading 0 after many
    // constructions and Init calls proves GDI+ was started once.
    gdiplusToken = 0;   // any further start would leave its token here
    {
        std::vector<SkinElement> many(25);
        RecordingElement derived;
        RecordingElement copy(first);
        first.Init();
        derived.Init();
    }
    EXPECT_EQ(gdiplusToken, 0u);
    EXPECT_EQ(gdiplusStarted, started);
    // The value saved before the test is put back when there was one.
    if (before != 0) gdiplusStarted = before;

    // The element keeps its zero construction values.
    EXPECT_EQ(first.GetId(), 0);
    EXPECT_EQ(first.GetHostWindow(), nullptr);
    EXPECT_EQ(first.GetVisibleFlag(), 0);
    EXPECT_EQ(first.GetDisabledFlag(), 0);
    EXPECT_EQ(first.GetSkinMode(), 0);
    EXPECT_EQ(first.AuxValue(), 0);
    EXPECT_EQ(first.GetCaption(), "");
    EXPECT_EQ(Snapshot(first.SkinImageForTest()), Snapshot(NineSliceImage()));
    for (std::int32_t event = 0; event < kUserEventCount; ++event) EXPECT_EQ(first.GetEventSubroutine(event), 0u);
}

// RemoveChildId drops the first equal id only and keeps the order: {4, 7, 4, 9} becomes {7, 4, 9};
// an absent id changes nothing.
TEST(SkinElementChildIds, RemoveTakesOnlyTheFirstOfEqualIds) {
    SkinElement element;
    for (std::int32_t id : {4, 7, 4, 9}) element.AddChildId(id);
    element.RemoveChildId(4);
    element.RemoveChildId(5);   // absent: nothing
    std::vector<std::int32_t> ids;
    EXPECT_EQ(element.CopyChildIds(ids), 3);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{7, 4, 9}));
}

// Each form setter answers its new value and asks for one move or resize; reading geometry asks
// for none.
TEST(SkinElementFormVersions, GeometryGoesThroughTheFormsMoveResize) {
    CountingForm form;
    EXPECT_EQ(form.Left(15), 15);
    EXPECT_EQ(form.Top(-4), -4);
    EXPECT_EQ(form.Width(300), 300);
    EXPECT_EQ(form.Height(200), 200);
    EXPECT_EQ(form.moveResizes, 4);
    EXPECT_EQ(form.Left(), 15);
    EXPECT_EQ(form.Top(), -4);
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.Height(), 200);
    EXPECT_EQ(form.moveResizes, 4);
}

TEST(SkinElementFormVersions, DisabledVisibleAndCaptionActOnTheWindow) {
    SkinElement form;
    // Without a host window, Disabled and Visible answer 0 and leave both flags unchanged.
    EXPECT_EQ(form.Disabled(1), 0);   // no window yet: nothing changes
    EXPECT_EQ(form.Visible(1), 0);
    EXPECT_EQ(form.GetDisabledFlag(), 0);
    EXPECT_EQ(form.GetVisibleFlag(), 0);

    HWND window = MakeWindow();
    form.SetHostWindow(window);
    EXPECT_EQ(form.Disabled(1), 1);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_EQ(form.Disabled(0), 0);
    EXPECT_TRUE(IsWindowEnabled(window));

    EXPECT_EQ(form.Visible(1), 1);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(ReadWindowProperty(window, kEmbeddedHiddenProperty), 0);
    EXPECT_EQ(form.Visible(0), 0);
    EXPECT_FALSE(IsWindowVisible(window));
    // The embedded-hidden mark is written only once the window carries the embedded-form property.
    EXPECT_EQ(ReadWindowProperty(window, kEmbeddedHiddenProperty), 0);   // not embedded: no mark

    WriteWindowProperty(window, kEmbeddedFormProperty, 1);
    form.Visible(0);
    EXPECT_EQ(ReadWindowProperty(window, kEmbeddedHiddenProperty), 1);
    form.Visible(1);
    EXPECT_EQ(ReadWindowProperty(window, kEmbeddedHiddenProperty), 0);

    EXPECT_EQ(form.Caption(Text("窗口标题")), "窗口标题");
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "窗口标题");
    // A second argument of 0 stores the caption without changing the window text.
    EXPECT_EQ(form.Caption(Text("只存标题"), 0), "只存标题");
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "窗口标题");
    EXPECT_EQ(form.Caption(), "只存标题");
    DestroyWindow(window);
}

// Hiding a container marks it hidden by its own setting, hides the records of its children, and
// sends each child WM_SHOWWINDOW with wParam 0 and lParam 0x10000. Control 4, outside it, is
// untouched, and the container is redrawn once in Full mode.
TEST_F(ControlsOnAForm, HidingAContainerHidesItsChildrenAndTellsThem) {
    EXPECT_EQ(Control(1).ApplyVisible(0), 0);
    EXPECT_EQ(Control(1).GetVisibleFlag(), 0);
    EXPECT_EQ(Record(1).hiddenByOwnProperty, 1);
    EXPECT_EQ(Record(1).visible, 0);
    EXPECT_EQ(Record(2).visible, 0);
    EXPECT_EQ(Record(3).visible, 0);
    EXPECT_EQ(Record(4).visible, 1);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{2, WM_SHOWWINDOW, 0, 0x10000}, {3, WM_SHOWWINDOW, 0, 0x10000}}));
    EXPECT_EQ(Control(1).redraws, (std::vector<std::vector<std::int32_t>>{{ToInt(RedrawMode::Full), 0, 0}}));

    delivered.clear();
    // Showing sends the children wParam 1 but leaves their visibility to them, so record 2 stays
    // hidden; the container's last redraw uses mode 0.
    EXPECT_EQ(Control(1).ApplyVisible(1, 0), 1);
    EXPECT_EQ(Record(1).hiddenByOwnProperty, 0);
    EXPECT_EQ(Record(1).visible, 1);
    // Showing passes the visibility down; each child decides for itself.
    EXPECT_EQ(Record(2).visible, 0);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{2, WM_SHOWWINDOW, 1, 0x10000}, {3, WM_SHOWWINDOW, 1, 0x10000}}));
    EXPECT_EQ(Control(1).redraws.back(), (std::vector<std::int32_t>{0, 0, 0}));
}

// A control hidden by its own setting stays hidden when its container shows it: the answer is 0,
// the flags stay, and no redraw happens.
TEST_F(ControlsOnAForm, AControlHiddenByItsOwnSettingStaysHiddenUnderItsContainer) {
    EXPECT_EQ(Control(2).ApplyVisible(0), 0);
    EXPECT_EQ(Record(2).hiddenByOwnProperty, 1);
    Control(2).redraws.clear();
    EXPECT_EQ(Control(2).ApplyVisible(1, 1, 1), 0);
    EXPECT_EQ(Control(2).GetVisibleFlag(), 0);
    EXPECT_EQ(Record(2).visible, 0);
    EXPECT_EQ(Record(2).hiddenByOwnProperty, 1);
    EXPECT_TRUE(Control(2).redraws.empty());

    // One not hidden by its own setting follows its container, keeping its own flag clear.
    EXPECT_EQ(Control(3).ApplyVisible(0, 1, 1), 0);
    EXPECT_EQ(Record(3).hiddenByOwnProperty, 0);
    EXPECT_EQ(Record(3).visible, 0);
    EXPECT_EQ(Control(3).ApplyVisible(1, 1, 1), 1);
    EXPECT_EQ(Record(3).visible, 1);
}

// Focus is cleared, by writing 0, only when the hidden control is the focused one; hiding another
// control or showing the focused one writes nothing.
TEST_F(ControlsOnAForm, HidingTheFocusedControlClearsTheFormsFocus) {
    probe_.focused = 4;
    Control(2).ApplyVisible(0);
    EXPECT_TRUE(probe_.writes.empty());
    EXPECT_EQ(probe_.focused, 4);
    Control(4).ApplyVisible(1);   // shown again: focus stays
    EXPECT_TRUE(probe_.writes.empty());
    Control(4).ApplyVisible(0);
    EXPECT_EQ(probe_.writes, (std::vector<WPARAM>{0}));
    EXPECT_EQ(probe_.focused, 0);
}

// Without a value, ApplyVisible answers the element's flag and leaves the record alone.
TEST_F(ControlsOnAForm, UnregisteredOrWithoutAValueNothingChanges) {
    EXPECT_EQ(Control(4).ApplyVisible(std::nullopt), 1);
    Control(4).SetVisibleFlag(0);
    EXPECT_EQ(Control(4).ApplyVisible(std::nullopt), 0);
    EXPECT_EQ(Record(4).visible, 1);

    // An element outside the form's control list gets 0, keeps its flag and isn't redrawn.
    RecordingElement loose;
    loose.SetHostWindow(window_);
    loose.SetVisibleFlag(1);
    EXPECT_EQ(loose.ApplyVisible(0), 0);
    EXPECT_EQ(loose.GetVisibleFlag(), 1);
    EXPECT_TRUE(loose.redraws.empty());
}

// ForwardToControl answers whatever the control's handler answers, 7 here.
TEST_F(ControlsOnAForm, ForwardToControlReachesTheControlsHandler) {
    EXPECT_EQ(ForwardToControl(3, window_, WM_LBUTTONDOWN, 1, 0x00050006), 7);
    EXPECT_EQ(delivered, (std::vector<Delivered>{{3, WM_LBUTTONDOWN, 1, 0x00050006}}));
    // Nobody to deliver to: answered 1, nothing called.
    delivered.clear();
    // Ids 0, -1 and 5 name no control, and `other` is not a registered form; each answers 1 and
    // delivers nothing.
    EXPECT_EQ(ForwardToControl(0, window_, WM_LBUTTONDOWN, 0, 0), 1);
    EXPECT_EQ(ForwardToControl(-1, window_, WM_LBUTTONDOWN, 0, 0), 1);
    EXPECT_EQ(ForwardToControl(5, window_, WM_LBUTTONDOWN, 0, 0), 1);
    HWND other = MakeWindow();
    EXPECT_EQ(ForwardToControl(1, other, WM_LBUTTONDOWN, 0, 0), 1);
    DestroyWindow(other);
    EXPECT_TRUE(delivered.empty());
}

// Only controls of the same container that are visible, not free, and truly intersecting are
// listed, highest id first, and `out` is replaced.
TEST_F(ControlsOnAForm, OverlappingControlsOfTheSameContainerHighestIdFirst) {
    // 1 and 4 lie on the form; 2 and 3 in container 1. Add 5 (on the form) and 6 (free).
    for (int id = 5; id <= 6; ++id) {
        auto record = std::make_unique<ControlRecord>();
        record->id = id;
        record->visible = 1;
        Form().controls.Append(std::move(record));
    }
    Record(1).rect = RECT{0, 0, 50, 50};
    Record(4).rect = RECT{40, 40, 60, 60};    // overlaps 1
    Record(5).rect = RECT{50, 0, 70, 20};     // only touches 1
    Record(6).rect = RECT{10, 10, 20, 20};
    Record(6).free = 1;                       // inside 1, but free
    Record(2).rect = RECT{0, 0, 10, 10};      // inside, other container
    Record(3).rect = RECT{0, 0, 10, 10};
    std::vector<std::int32_t> out{42};
    // Control 5's left edge, 50, only touches control 1's right edge, 50, so only 4 is listed and
    // the 42 is gone.
    EXPECT_EQ(Control(1).FindOverlappingControls(1, out), 1);
    EXPECT_EQ(out, (std::vector<std::int32_t>{4}));

    Record(5).rect = RECT{45, 0, 70, 20};     // now overlapping
    // Moved to 45, control 5 now intersects, and it comes before 4 because its id is higher.
    EXPECT_EQ(Control(1).FindOverlappingControls(1, out), 2);
    EXPECT_EQ(out, (std::vector<std::int32_t>{5, 4}));
    Record(4).visible = 0;
    EXPECT_EQ(Control(1).FindOverlappingControls(1, out), 1);
    EXPECT_EQ(out, (std::vector<std::int32_t>{5}));

    // Within container 1: 3 overlaps 2.
    EXPECT_EQ(Control(2).FindOverlappingControls(2, out), 1);
    EXPECT_EQ(out, (std::vector<std::int32_t>{3}));

    // A host that is no form leaves the array untouched.
    SkinElement loose;
    out = {42};
    // For an element whose host is not a form, the answer is 0 and `out` keeps its 42.
    EXPECT_EQ(loose.FindOverlappingControls(1, out), 0);
    EXPECT_EQ(out, (std::vector<std::int32_t>{42}));
}

}  // namespace
