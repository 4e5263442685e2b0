// The image toolbar on a real form: items laid out from their strip images, the hover, pressed and
// disabled looks, the item callback with [toolbar id, index], the item operations' bounds, and a
// toolbar made again after its destruction drawing on its new surface.

#include "skin/controls/skin_toolbar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resources/embedded.h"
#include "skin/form/form_support.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/shared_form.h"
#include "tests/controls/test_control.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/tool_info.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;
using surface_pixels::SolidPng;

// Frames 1..4 of 20 x 20: red, green, blue and white.
constexpr std::uint32_t kFrameColours[] = {kRed, kGreen, kBlue, kWhite};

ImageStrip ColourStrip() {
    ImageStrip strip;
    for (std::uint32_t colour : kFrameColours) strip.Add(SolidPng(20, 20, colour));
    return strip;
}

std::vector<std::pair<int, int>> clicks;
std::int32_t __stdcall OnItem(std::int32_t id, std::int32_t index) {
    clicks.emplace_back(id, index);
    return 0;
}

// A toolbar at (20, 10) on a shown form with three 20 x 20 items 1, 2, 3 (normal red, hover green,
// pressed blue, disabled white), 4 pixels apart.
struct ToolbarOnForm {
    ShownForm& f = SharedForm();
    SkinToolbar toolbar;
    explicit ToolbarOnForm(int checkMode = 0) {
        EXPECT_EQ(toolbar.Create(f.window, ColourStrip(),
                                 {.left = 20, .top = 10, .width = 100, .height = 21, .itemSpacing = 4,
                                  .checkMode = checkMode}),
                  1);
        for (int i = 0; i < 3; ++i) {
            toolbar.InsertItem(1, {.hoverImage = 2, .pressedImage = 3, .disabledImage = 4,
                                   .tooltip = "tip " + std::to_string(i + 1)});
        }
    }
    HDC Surface() { return f.Record().controls(toolbar.GetId())->surface.get(); }
    // The colour at the centre of item `index`.
    std::uint32_t ItemColour(int index) {
        const RECT r = toolbar.ItemRect(index);
        return PixelAt(Surface(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Form client coordinates of item `index`'s centre.
    LPARAM At(int index) {
        const RECT r = toolbar.ItemRect(index);
        return MAKELPARAM(20 + (r.left + r.right) / 2, 10 + (r.top + r.bottom) / 2);
    }
    LRESULT Send(UINT message, LPARAM lParam = 0, WPARAM wParam = 0) {
        return ForwardToControl(toolbar.GetId(), f.window, message, wParam, lParam);
    }
    void WaitForFades() {
        PumpMessagesUntil([&] { return toolbar.AnimationTimer() == 0; }, 3000);
    }
};

}  // namespace

TEST(SkinToolbar, ItemsAreLaidOutFromTheirImagesAndDrawnWithTheirNormalLook) {
    ToolbarOnForm t;
    ASSERT_EQ(t.toolbar.ItemCount(), 3);
    // A 21-pixel-high toolbar puts its 20-pixel items at top 0; 4 pixels between items.
    const RECT expected[] = {{0, 0, 20, 20}, {24, 0, 44, 20}, {48, 0, 68, 20}};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const RECT r = t.toolbar.ItemRect(i);
        EXPECT_TRUE(EqualRect(&r, &expected[i - 1]));
        EXPECT_EQ(t.ItemColour(i), kRed);
    }
    // The gaps stay transparent: the toolbar paints no background of its own.
    EXPECT_EQ(PixelAt(t.Surface(), 22, 10), 0u);
    // And the form shows the items at the toolbar's place.
    EXPECT_EQ(PixelAt(t.f.Kept(), 20 + 30, 10 + 10), kRed);
}

TEST(SkinToolbar, WithoutASizeTheToolbarTakesTheWholeStrip) {
    ShownForm& f = SharedForm();
    ImageStrip strip;
    ASSERT_EQ(strip.Load(embedded::titleButtonStrip0, 0x7F007F), 30);
    SkinToolbar toolbar;
    ASSERT_EQ(toolbar.Create(f.window, strip), 1);
    EXPECT_EQ(toolbar.Width(), 925);
    EXPECT_EQ(toolbar.Height(), 20);
    // Items take their normal image's size by default.
    EXPECT_EQ(toolbar.InsertItem(27), 1);
    EXPECT_EQ(toolbar.Item(1).width, 42);
    EXPECT_EQ(toolbar.Item(1).height, 20);
}

TEST(SkinToolbar, AVerticalToolbarStacksItsItemsCentredAcrossItsWidth) {
    ShownForm& f = SharedForm();
    SkinToolbar toolbar;
    ASSERT_EQ(toolbar.Create(f.window, ColourStrip(),
                             {.left = 20, .top = 10, .width = 31, .height = 100, .itemSpacing = 4, .vertical = 1}),
              1);
    toolbar.InsertItem(1);
    toolbar.InsertItem(2, {.width = 10, .height = 12});
    toolbar.InsertItem(3);
    // Left at trunc((31 - item width) / 2); each top the previous bottom plus the spacing.
    const RECT expected[] = {{5, 0, 25, 20}, {10, 24, 20, 36}, {5, 40, 25, 60}};
    HDC surface = SharedForm().Record().controls(1)->surface.get();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const RECT r = toolbar.ItemRect(i);
        EXPECT_TRUE(EqualRect(&r, &expected[i - 1]));
        EXPECT_EQ(PixelAt(surface, (r.left + r.right) / 2, (r.top + r.bottom) / 2), kFrameColours[i - 1]);
        // Hit in form coordinates.
        EXPECT_EQ(toolbar.HitTest(20 + (r.left + r.right) / 2, 10 + (r.top + r.bottom) / 2), i);
    }
    // Beside the narrow item and in the gap below the first: nothing.
    EXPECT_EQ(PixelAt(surface, 7, 30), 0u);
    EXPECT_EQ(toolbar.HitTest(20 + 7, 10 + 30), 0);
    EXPECT_EQ(toolbar.HitTest(20 + 15, 10 + 22), 0);
}

TEST(SkinToolbar, AnItemsCaptionIsDrawnOverItsImage) {
    ShownForm& f = SharedForm();
    const ImageStrip strip = ColourStrip();
    SkinToolbar toolbar;
    ASSERT_EQ(toolbar.Create(f.window, strip, {.left = 20, .top = 10, .width = 100, .height = 20}), 1);
    toolbar.InsertItem(1, {.hoverImage = 2, .pressedImage = 3, .disabledImage = 4, .width = 40});
    toolbar.InsertItem(1, {.hoverImage = 2, .pressedImage = 3, .disabledImage = 4, .caption = "确", .width = 40});
    // The face painter's picture look with the caption over it, in the toolbar's black 12-pixel
    // "宋体", drawn without a text hint into the item's place.
    const Bytes images[] = {strip.ImageBytes(1), strip.ImageBytes(2), strip.ImageBytes(3), strip.ImageBytes(4)};
    const SkinFace face{.width = 40, .height = 20, .caption = "确", .disabledTextColour = 0x808080,
                        .kind = FaceKind::Images, .normalImage = images[0], .hoverImage = images[1],
                        .pressedImage = images[2], .disabledImage = images[3], .captionOnImages = 1};
    const std::vector<std::uint32_t> expected = face_pixels::Painted(face, false);
    HDC surface = f.Record().controls(1)->surface.get();
    const auto itemPixels = [&](int index) {
        const RECT r = toolbar.ItemRect(index);
        std::vector<std::uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(PixelAt(surface, x, y));
        return pixels;
    };
    EXPECT_EQ(itemPixels(2), expected);
    EXPECT_NE(itemPixels(1), expected);
}

TEST(SkinToolbar, LeavingAfterTheParentWasResizedRedrawsTheItemWithoutAFade) {
    // The toolbar's form is owned by a window that stands for its parent; neither is shown.
    RegisterTestWindowClass("VeroToolbarParent", DefWindowProcA);
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized);
        HWND parent = CreateWindowExA(0, "VeroToolbarParent", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        SkinForm form;
        HWND window = form.Create({.owner = parent, .x = 0, .y = 0, .width = 200, .height = 100, .visible = 0});
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(GetParent(window), parent);
        SkinToolbar toolbar;
        ASSERT_EQ(toolbar.Create(window, ColourStrip(), {.left = 0, .top = 0, .width = 100, .height = 20}), 1);
        toolbar.InsertItem(1, {.hoverImage = 2});
        HDC surface = formRegistry.Find(window)->controls(1)->surface.get();
        const auto send = [&](UINT message, LPARAM at = 0) { ForwardToControl(1, window, message, 0, at); };
        send(WM_MOUSEHOVER);
        send(WM_MOUSEMOVE, MAKELPARAM(10, 10));
        PumpMessagesUntil([&] { return toolbar.AnimationTimer() == 0; }, 3000);
        ASSERT_EQ(PixelAt(surface, 10, 10), kGreen);
        if (resized) SetWindowPos(parent, nullptr, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        send(WM_MOUSELEAVE);
        if (resized) {
            // Drawn at once in its normal look.
            EXPECT_EQ(toolbar.AnimationTimer(), 0u);
            EXPECT_EQ(PixelAt(surface, 10, 10), kRed);
        } else {
            EXPECT_NE(toolbar.AnimationTimer(), 0u);
            EXPECT_NE(PixelAt(surface, 10, 10), kRed);
            PumpMessagesUntil([&] { return toolbar.AnimationTimer() == 0; }, 3000);
            EXPECT_EQ(PixelAt(surface, 10, 10), kRed);
        }
        DestroyWindow(window);
        DestroyWindow(parent);
    }
}

TEST(SkinToolbar, InsertItemPlacesByPositionAndRefusesPositionsBelowOne) {
    ToolbarOnForm t;
    EXPECT_EQ(t.toolbar.InsertItem(2, {.position = 0}), 0);
    EXPECT_EQ(t.toolbar.InsertItem(2, {.position = -5}), 0);
    EXPECT_EQ(t.toolbar.ItemCount(), 3);
    EXPECT_EQ(t.toolbar.InsertItem(2, {.tooltip = "far", .position = 100}), 4);
    EXPECT_EQ(t.toolbar.InsertItem(3, {.tooltip = "first", .position = 1}), 1);
    EXPECT_EQ(t.toolbar.ItemText(1), "first");
    EXPECT_EQ(t.toolbar.ItemText(2), "tip 1");
    EXPECT_EQ(t.toolbar.ItemText(5), "far");
    // The new first item is drawn in its own normal image.
    EXPECT_EQ(t.ItemColour(1), kBlue);
}

TEST(SkinToolbar, HoverFadesInTheHoverImageAndPressShowsThePressedImageAtOnce) {
    ToolbarOnForm t;
    t.Send(WM_MOUSEHOVER);
    t.Send(WM_MOUSEMOVE, t.At(2));
    EXPECT_EQ(t.toolbar.HotItem(), 2);
    t.WaitForFades();
    EXPECT_EQ(t.ItemColour(2), kGreen);
    EXPECT_EQ(t.ItemColour(1), kRed);
    t.Send(WM_LBUTTONDOWN, t.At(2), MK_LBUTTON);
    EXPECT_EQ(t.toolbar.PressedItem(), 2);
    EXPECT_EQ(t.ItemColour(2), kBlue);
    t.Send(WM_LBUTTONUP, t.At(2));
    EXPECT_EQ(t.ItemColour(2), kGreen);
    // Moving to the next item fades the first back and the second in.
    t.Send(WM_MOUSEMOVE, t.At(3));
    t.WaitForFades();
    EXPECT_EQ(t.ItemColour(2), kRed);
    EXPECT_EQ(t.ItemColour(3), kGreen);
    t.Send(WM_MOUSELEAVE);
    t.WaitForFades();
    EXPECT_EQ(t.ItemColour(3), kRed);
    EXPECT_EQ(t.toolbar.HotItem(), 0);
}

TEST(SkinToolbar, AReleaseCallsTheItemCallbackWithTheToolbarIdAndTheItemUnderIt) {
    ToolbarOnForm t;
    clicks.clear();
    // Without a callback a release only redraws the item.
    t.Send(WM_LBUTTONUP, t.At(1));
    EXPECT_TRUE(clicks.empty());
    t.toolbar.SetItemCallback(reinterpret_cast<CodeAddress>(&OnItem));
    t.Send(WM_LBUTTONDOWN, t.At(3), MK_LBUTTON);
    t.Send(WM_LBUTTONUP, t.At(3));
    // Pressed on one item, released on another: the second is reported.
    t.Send(WM_LBUTTONDOWN, t.At(1), MK_LBUTTON);
    t.Send(WM_LBUTTONUP, t.At(2));
    // Over the gap between two items: item 0.
    t.Send(WM_LBUTTONUP, MAKELPARAM(20 + 22, 10 + 10));
    const std::vector<std::pair<int, int>> expected = {{1, 3}, {1, 2}, {1, 0}};
    EXPECT_EQ(clicks, expected);
    EXPECT_EQ(t.toolbar.PressedItem(), 0);
}

TEST(SkinToolbar, DisabledItemsAreNeverHotOrPressedAndShowTheirDisabledImage) {
    ToolbarOnForm t;
    EXPECT_EQ(t.toolbar.SetItemDisabled(2), 1);
    EXPECT_EQ(t.ItemColour(2), kWhite);
    EXPECT_EQ(t.toolbar.HitTest(20 + 34, 10 + 10), 0);
    clicks.clear();
    t.toolbar.SetItemCallback(reinterpret_cast<CodeAddress>(&OnItem));
    t.Send(WM_MOUSEMOVE, t.At(2));
    EXPECT_EQ(t.toolbar.HotItem(), 0);
    t.Send(WM_LBUTTONDOWN, t.At(2), MK_LBUTTON);
    t.Send(WM_LBUTTONUP, t.At(2));
    EXPECT_EQ(t.ItemColour(2), kWhite);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].second, 0);
    EXPECT_EQ(t.toolbar.SetItemDisabled(2, 0), 1);
    EXPECT_EQ(t.ItemColour(2), kRed);
}

TEST(SkinToolbar, HitTestingIncludesEdgesAndGivesASharedEdgeToTheEarlierItem) {
    ShownForm& f = SharedForm();
    SkinToolbar toolbar;
    ASSERT_EQ(toolbar.Create(f.window, ColourStrip(), {.left = 10, .top = 10, .width = 60, .height = 20}), 1);
    toolbar.InsertItem(1);
    toolbar.InsertItem(2);
    // (x, y) in form coordinates and the item there.
    const struct {
        int x, y, item;
    } cases[] = {{10, 10, 1}, {30, 10, 1}, {31, 10, 2}, {50, 30, 2}, {51, 10, 0}, {9, 10, 0}, {20, 31, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.y);
        EXPECT_EQ(toolbar.HitTest(c.x, c.y), c.item);
    }
    toolbar.SetItemDisabled(1);
    EXPECT_EQ(toolbar.HitTest(30, 10), 2);
}

TEST(SkinToolbar, SetItemImagesReplacesTheGivenImagesAndRefusesIndicesOutsideTheItems) {
    ToolbarOnForm t;
    EXPECT_EQ(t.toolbar.SetItemImages(0, {.normalImage = 4}), 0);
    EXPECT_EQ(t.toolbar.SetItemImages(4, {.normalImage = 4}), 0);
    EXPECT_EQ(t.toolbar.SetItemImages(-1, {.normalImage = 4}), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.ItemColour(i), kRed);
    EXPECT_EQ(t.toolbar.SetItemImages(3, {.normalImage = 4, .tooltip = "new"}), 1);
    EXPECT_EQ(t.ItemColour(3), kWhite);
    EXPECT_EQ(t.toolbar.ItemText(3), "new");
    // What was not given stays.
    EXPECT_EQ(t.toolbar.Item(3).hoverImage, 2);
    EXPECT_EQ(t.toolbar.Item(3).width, 20);
    // Other item operations answer 0 or empty outside the items.
    EXPECT_EQ(t.toolbar.ItemText(0), "");
    EXPECT_EQ(t.toolbar.ItemText(4), "");
    EXPECT_EQ(t.toolbar.SetItemDisabled(4), 0);
    EXPECT_EQ(t.toolbar.DeleteItem(0), 0);
    EXPECT_EQ(t.toolbar.SetItemData(4, 7), 0);
    EXPECT_EQ(t.toolbar.GetItemData(4), 0);
    EXPECT_EQ(t.toolbar.SetItemData(2, 7), 1);
    EXPECT_EQ(t.toolbar.GetItemData(2), 7);
}

TEST(SkinToolbar, DeleteItemMovesTheLaterItemsDown) {
    ToolbarOnForm t;
    EXPECT_EQ(t.toolbar.DeleteItem(1), 1);
    ASSERT_EQ(t.toolbar.ItemCount(), 2);
    EXPECT_EQ(t.toolbar.ItemText(1), "tip 2");
    const RECT first = t.toolbar.ItemRect(1);
    EXPECT_EQ(first.left, 0);
}

TEST(SkinToolbar, CheckModeShowsCheckedItemsPressedAndIsRefusedOutsideIt) {
    {
        ToolbarOnForm t;
        EXPECT_EQ(t.toolbar.SetChecked(1, 1), 0);
        EXPECT_EQ(t.toolbar.IsChecked(1), 0);
        EXPECT_EQ(t.toolbar.ClearChecked(), 0);
    }
    ToolbarOnForm t(/*checkMode=*/1);
    EXPECT_EQ(t.toolbar.SetChecked(2, 1), 1);
    EXPECT_EQ(t.toolbar.IsChecked(2), 1);
    EXPECT_EQ(t.ItemColour(2), kBlue);
    // A press does not check an item; an unchecked pressed item shows its normal look.
    t.Send(WM_LBUTTONDOWN, t.At(1), MK_LBUTTON);
    EXPECT_EQ(t.ItemColour(1), kRed);
    EXPECT_EQ(t.toolbar.IsChecked(1), 0);
    // A full repaint keeps the checked look.
    t.toolbar.Refresh();
    EXPECT_EQ(t.ItemColour(2), kBlue);
    EXPECT_EQ(t.toolbar.ClearChecked(), 1);
    EXPECT_EQ(t.ItemColour(2), kRed);
    EXPECT_EQ(t.toolbar.ClearChecked(9), 0);
}

TEST(SkinToolbar, TheTooltipIsMadeForTheFirstHotItemFollowsItAndIsEmptyWhileHidden) {
    ToolbarOnForm t;
    EXPECT_EQ(t.toolbar.TooltipHandle(), nullptr) << "no tooltip before the pointer finds an item";
    t.Send(WM_MOUSEMOVE, t.At(2));
    HWND tip = t.toolbar.TooltipHandle();
    ASSERT_NE(tip, nullptr);
    ToolInfo tool = ReadTool(tip, t.f.window, static_cast<UINT_PTR>(t.toolbar.GetId()));
    ASSERT_TRUE(tool.found);
    EXPECT_EQ(tool.text, "tip 2");
    const RECT item2{20 + 24, 10, 20 + 44, 30};
    EXPECT_TRUE(EqualRect(&tool.rect, &item2));
    t.toolbar.Visible(0);
    tool = ReadTool(tip, t.f.window, static_cast<UINT_PTR>(t.toolbar.GetId()));
    ASSERT_TRUE(tool.found);
    EXPECT_TRUE(IsRectEmpty(&tool.rect));
}

TEST(SkinToolbar, DestructionClearsItAndAToolbarMadeAgainDrawsOnItsNewSurface) {
    ToolbarOnForm t;
    t.Send(WM_MOUSEMOVE, t.At(1));
    HWND tip = t.toolbar.TooltipHandle();
    ASSERT_NE(tip, nullptr);
    t.toolbar.Destroy();
    EXPECT_EQ(t.toolbar.GetId(), 0);
    EXPECT_EQ(t.toolbar.ItemCount(), 0);
    EXPECT_EQ(t.toolbar.Images().Count(), 0);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(t.toolbar.AnimationTimer(), 0u);

    // Made again on another form, it draws on that form's surface for it.
    SkinForm other;
    HWND window = other.Create({.x = 300, .y = 40, .width = 100, .height = 60, .visible = 0});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(t.toolbar.Create(window, ColourStrip(), {.left = 5, .top = 5, .width = 40, .height = 20}), 1);
    t.toolbar.InsertItem(1, {.pressedImage = 3});
    FormRecord& record = *formRegistry.Find(window);
    ASSERT_NE(record.controls(1)->surface.get(), nullptr);
    EXPECT_EQ(PixelAt(record.controls(1)->surface.get(), 10, 10), kRed);
    ForwardToControl(1, window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    EXPECT_EQ(PixelAt(record.controls(1)->surface.get(), 10, 10), kBlue);
    // The first form's picture keeps nothing of it.
    EXPECT_EQ(PixelAt(t.f.Kept(), 20 + 10, 10 + 10), kWhite);
    DestroyWindow(window);
    EXPECT_EQ(t.toolbar.GetId(), 0);
}

TEST(SkinToolbar, ItemOperationsFromAnotherThreadRunOnTheFormsThread) {
    ToolbarOnForm t;
    int index = 0;
    ASSERT_TRUE(RunCarriedFromWorker("InsertItem", [&] { index = t.toolbar.InsertItem(4, {.tooltip = "from a worker"}); }));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(t.ItemColour(4), kWhite);
}

TEST(SkinToolbar, CreateOnAWindowThatIsNoFormAnswersZero) {
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SkinToolbar toolbar;
    EXPECT_EQ(toolbar.Create(plain, ColourStrip()), 0);
    EXPECT_EQ(toolbar.GetId(), 0);
    EXPECT_EQ(toolbar.Images().Count(), 0);
    EXPECT_EQ(toolbar.TooltipHandle(), nullptr);
    DestroyWindow(plain);
}

// ---- The toolbar's operations as callback entry points ----

TEST(SkinToolbar, ItsOperationsAreCallbacksNumberedFromItsCreateMethodAndEachIsMadeOnce) {
    // The toolbar's operations after the base's, in its own order.
    constexpr std::int32_t kCreate = 1, kInsertItem = 2, kSetItemDisabled = 3, kHitTest = 8, kIsChecked = 12,
                           kItemText = 14, kGetItemData = 16;
    ShownForm& f = SharedForm();
    SkinToolbar toolbar;
    // Made before the toolbar exists, as a program hands out the create method itself.
    const MethodThunk create = toolbar.GetMethodCallback(kCreate, 3);
    ASSERT_NE(create, 0u);
    const ImageStrip strip = ColourStrip();
    const ToolbarCreateOptions where{.left = 20, .top = 10, .width = 100, .height = 21, .itemSpacing = 4};
    EXPECT_EQ(CallSubroutine(create, {SubroutineArgument(f.window), SubroutineArgument(&strip),
                                      SubroutineArgument(&where)}),
              1);
    EXPECT_EQ(toolbar.GetId(), 1);

    const MethodThunk insert = toolbar.GetMethodCallback(kInsertItem, 2);
    ASSERT_NE(insert, 0u);
    const ToolbarItemOptions item{.hoverImage = 2, .userValue = 77};
    EXPECT_EQ(CallSubroutine(insert, {1, SubroutineArgument(&item)}), 1);
    EXPECT_EQ(CallSubroutine(insert, {3, 0}), 2);   // no options: every default
    EXPECT_EQ(toolbar.GetMethodCallback(kInsertItem, 2), insert);
    EXPECT_EQ(toolbar.ItemCount(), 2);
    EXPECT_EQ(toolbar.Item(1).hoverImage, 2);
    EXPECT_EQ(toolbar.Item(2).normalImage, 3);

    const RECT second = toolbar.ItemRect(2);
    const MethodThunk hitTest = toolbar.GetMethodCallback(kHitTest, 2);
    EXPECT_EQ(CallSubroutine(hitTest, {20 + second.left + 2, 10 + second.top + 2}), 2);
    EXPECT_EQ(CallSubroutine(toolbar.GetMethodCallback(kGetItemData, 1), {1}), 77);
    EXPECT_EQ(CallSubroutine(toolbar.GetMethodCallback(kSetItemDisabled, 2), {2, 1}), 1);
    EXPECT_EQ(toolbar.Item(2).disabled, 1);
    EXPECT_EQ(CallSubroutine(hitTest, {20 + second.left + 2, 10 + second.top + 2}), 0);
    // Asked for with another number of arguments than it takes, an operation has no entry point;
    // nor has one whose result is a text, nor a number beyond the class's operations.
    EXPECT_EQ(toolbar.GetMethodCallback(kIsChecked, 2), 0u);
    EXPECT_EQ(toolbar.GetMethodCallback(kItemText, 1), 0u);
    EXPECT_EQ(toolbar.GetMethodCallback(17, 0), 0u);

    // The entry points go with the toolbar.
    toolbar.Destroy();
    EXPECT_TRUE(form_test::IsThunkReleased(insert));
    EXPECT_TRUE(toolbar.CallbackCache().Items().empty());
}
