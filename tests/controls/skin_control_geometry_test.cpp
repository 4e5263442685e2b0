/*
 * Tests how a skinned control's position, size, visibility, caption and presents are reflected in
 * its form's control record, the form's kept picture and the screen. Each test builds a shown
 * form, creates TestControl instances on it, changes a property or repaints, then reads back the
 * record, pixels of the kept picture or a fresh composition, screen pixels, or the messages the
 * control's default handling recorded. Presents are counted through a process-wide observer that
 * PresentCounting swaps in and restores. Some tests run control calls on worker threads while this
 * thread pumps messages, then check that painting and presenting stayed on the window's thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "skin/controls/control_rect_buffers.h"
#include "skin/controls/skin_control.h"
#include "skin/form/form_support.h"
#include "skin/render/gdi_handles.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/test_control.h"
#include "tests/support/frame_recorder.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;

// Gives the message number the recorders store, so expected sequences compare as plain UINT
// values.
UINT Msg(ControlMessage message) {
    return ToMessage(message);
}

// Paints the form's background layer in one colour without presenting it.
void PaintBackgroundLayer(HWND window, std::uint32_t colour) {
    // The layer's DC comes from a window property; nothing is presented, so the screen and the
    // kept picture keep their old look until a later present or composition reads this layer.
    FillSurface(ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty), colour);
}

// The messages that reached the default handling while recording.
std::vector<UINT> DefaultMessages(const TestControl& control) {
    std::vector<UINT> out;
    // Entries are kept only when their wParam equals kDefault, the recorder's mark for default
    // handling, and in arrival order, so a caller can compare against an exact sequence such as
    // {WM_SIZE}.
    for (const SequenceRecorder::Seen& s : control.heard.Snapshot())
        if (s.wParam == kDefault) out.push_back(s.number);
    return out;
}

// Atomic because the observer runs on whichever thread presents, and workers may be running while
// it counts.
std::atomic<int> presentsOffThread{0};
std::atomic<int> presentCount{0};
// Must be set before counting starts: while it is zero, every present counts as off-thread, since
// no thread has id zero.
DWORD uiThread = 0;
void CountPresent(HWND, int) {
    ++presentCount;
    if (GetCurrentThreadId() != uiThread) ++presentsOffThread;
}

// Counts presents with CountPresent while it lives; the earlier observer comes back after, also
// when the test ends early.
class PresentCounting {
public:
    // Installing the observer returns the one it replaces, kept so the destructor can put it back.
    PresentCounting() : previous_(SetControlPresentObserver(&CountPresent)) {}
    ~PresentCounting() { SetControlPresentObserver(previous_); }
    // A copy would restore the previous observer a second time from its own destructor.
    PresentCounting(const PresentCounting&) = delete;
    PresentCounting& operator=(const PresentCounting&) = delete;

private:
    ControlPresentObserver previous_;
};

}  // namespace

TEST(ControlGeometry, APresentChangesOnlyTheControlsRectangleOfALayeredFormsPicture) {
    ShownForm f(/*layered=*/1);
    TestControl control(kRed);
    ASSERT_EQ(control.Create(f.window, {.left = 20, .top = 30, .width = 40, .height = 20}), 1);
    // The background changes underneath without being presented.
    PaintBackgroundLayer(f.window, kBlue);
    // The refresh presents the control; the white read outside its rectangle shows the blue layer
    // underneath was not composed into the picture.
    control.Refresh();
    EXPECT_EQ(PixelAt(f.Kept(), 40, 40), kRed);
    EXPECT_EQ(PixelAt(f.Kept(), 10, 10), kWhite);
    // x=61 lies past the control's right edge at 20+40=60, so this catches a rectangle drawn too
    // wide.
    EXPECT_EQ(PixelAt(f.Kept(), 61, 40), kWhite);
    PumpFor(100);
    // Screen reads add 40 to each form coordinate, as every screen check in these tests does for
    // the shown form.
    EXPECT_EQ(ScreenPixel(40 + 40, 40 + 40), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(40 + 10, 40 + 10), RGB(255, 255, 255));
}

TEST(ControlGeometry, APresentCopiesOnlyTheControlsRectangleOntoAPlainForm) {
    ShownForm f(/*layered=*/0);
    TestControl control(kGreen);
    ASSERT_EQ(control.Create(f.window, {.left = 20, .top = 30, .width = 40, .height = 20}), 1);
    // Lets the form's first show reach the screen before the background layer changes.
    PumpFor(100);
    PaintBackgroundLayer(f.window, kBlue);
    control.Refresh();
    // Pushes batched GDI drawing out before the screen is read.
    GdiFlush();
    PumpFor(100);
    EXPECT_EQ(ScreenPixel(40 + 40, 40 + 40), RGB(0, 255, 0));
    EXPECT_EQ(ScreenPixel(40 + 61, 40 + 40), RGB(255, 255, 255));
    EXPECT_EQ(ScreenPixel(40 + 10, 40 + 10), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(f.Kept(), 40, 40), kGreen);
}

// A control's present rebuilds only its rectangle of the kept picture, in place: the picture then
// equals a whole new composition, on a layered and on a plain form, and no surface of the form's
// size is made for it.
TEST(ControlGeometry, APresentRebuildsTheKeptPictureInPlaceToTheWholePicture) {
    // The same steps run once on a layered form (1) and once on a plain one (0).
    for (const int layered : {1, 0}) {
        SCOPED_TRACE(layered == 1 ? "layered form" : "plain form");
        ShownForm f(layered);
        TestControl under(kRed);
        TestControl over(kGreen);
        TestControl apart(kBlue);
        ASSERT_EQ(under.Create(f.window, {.left = 20, .top = 30, .width = 40, .height = 20}), 1);
        // Create returns the new control's id; ids follow creation order 1, 2, 3.
        ASSERT_EQ(over.Create(f.window, {.left = 40, .top = 40, .width = 40, .height = 30}), 2);
        ASSERT_EQ(apart.Create(f.window, {.left = 150, .top = 80, .width = 20, .height = 20}), 3);
        f.form.Present();
        PumpFor(50);
        HDC kept = f.Kept();
        ASSERT_NE(kept, nullptr);

        // Each step compares every pixel of the kept picture with a whole new composition, and
        // first checks the kept picture is still the same DC handle.
        const auto expectWholePicture = [&](const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(f.Kept(), kept) << "the kept picture is rebuilt where it is";
            const std::vector<std::uint32_t> presented = surface_pixels::AllPixels(kept);
            const Surface fresh = ComposeNow(f.window);
            EXPECT_EQ(presented, surface_pixels::AllPixels(fresh));
            kept = f.Kept();   // the whole composition just made keeps a picture of its own
        };

        under.SetColour(kBlue);
        // Paints only the control's own surface; the following Present copies it into the kept
        // picture.
        under.Redraw();   // painted, not presented
        const int live = LiveSurfaceCount();
        // The live-surface count, equal before and after, shows the present made no temporary
        // surface.
        under.Present();
        EXPECT_EQ(LiveSurfaceCount(), live) << "no surface made for the present";
        expectWholePicture("the control beneath repaints");

        over.SetColour(kRed);
        over.Refresh();
        expectWholePicture("the control on top repaints");

        over.Visible(0);
        expectWholePicture("the control on top hides");
        // (70,60) lies inside the hidden top control (40..79, 30 high from 40) but outside the
        // control beneath (20..59, 30..49), so only the form's white may remain.
        EXPECT_EQ(PixelAt(f.Kept(), 70, 60), kWhite);
    }
}

// Only while the screen shows the kept picture does a present hand over just the control's
// rectangle; once the kept picture changed unseen (a read-out composes it anew), the whole
// picture goes.
TEST(ControlGeometry, APresentAfterTheKeptPictureChangedUnseenShowsTheWholePicture) {
    ShownForm f(/*layered=*/1);
    TestControl control(kRed);
    ASSERT_EQ(control.Create(f.window, {.left = 20, .top = 30, .width = 40, .height = 20}), 1);
    control.Refresh();
    // What was handed to the screen is the kept picture itself, not a copy.
    EXPECT_EQ(PresentedSurface(f.window), f.Kept());
    PumpFor(100);
    ASSERT_EQ(ScreenPixel(40 + 10, 40 + 10), RGB(255, 255, 255));

    PaintBackgroundLayer(f.window, kBlue);
    // The colour change after this read must still bring the blue background to the screen, though
    // the refresh changes only the control.
    f.form.GetPixelAt(10, 10);   // composes the picture anew, presenting nothing
    control.SetColour(kGreen);
    control.Refresh();
    EXPECT_EQ(PresentedSurface(f.window), f.Kept());
    PumpFor(100);
    EXPECT_EQ(ScreenPixel(40 + 40, 40 + 40), RGB(0, 255, 0));
    EXPECT_EQ(ScreenPixel(40 + 10, 40 + 10), RGB(0, 0, 255)) << "outside the control: the new picture too";
}

TEST(ControlGeometry, AControlOfAPlainFormInALayeredHostIsPresentedInTheHostsPicture) {
    // The embedded form shows only through its layered host's picture: the control's rectangle,
    // moved to the host's coordinates, is rebuilt there and the host presented.
    ShownForm host(/*layered=*/1);
    // A window class with DefWindowProcA gives a plain child window for the skin form to attach
    // to.
    ASSERT_TRUE(RegisterTestWindowClass("VeroControlEmbedded", DefWindowProcA));
    HWND child = CreateWindowExA(0, "VeroControlEmbedded", "", WS_CHILD, 50, 30, 100, 60, host.window, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    SkinForm embedded;
    ASSERT_EQ(embedded.AttachEmbeddedWindow(child, {.backgroundColour = 0xFFFFFF, .backgroundAlpha = 255}), child);
    ShowWindow(child, SW_SHOWNA);
    // Until its first show, the embedded form's controls do not present.
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(child, kFirstShowDoneProperty) == 1; }, 10000));
    TestControl control(kGreen);
    ASSERT_EQ(control.Create(child, {.left = 10, .top = 20, .width = 30, .height = 20}), 1);
    // The host's background changes unseen: only the control's rectangle may be rebuilt.
    PaintBackgroundLayer(host.window, kBlue);
    {
        FrameRecorder recorder;
        control.Refresh();
        const auto frames = recorder.FramesOf(host.window);
        ASSERT_EQ(frames.size(), 1u);
        // In host coordinates: child origin (50,30) plus control offset (10,20) plus half the
        // control (15,10) gives the control's centre.
        EXPECT_EQ(frames[0].At(50 + 10 + 15, 30 + 20 + 10), kGreen);
        // The embedded window is never presented on its own; only the host's picture shows it.
        EXPECT_TRUE(recorder.FramesOf(child).empty());
    }
    EXPECT_EQ(PixelAt(host.Kept(), 50 + 10 + 15, 30 + 20 + 10), kGreen);
    // (55,35) lies inside the embedded form but left of and above the control.
    EXPECT_EQ(PixelAt(host.Kept(), 50 + 5, 30 + 5), kWhite) << "the embedded form around it";
    EXPECT_EQ(PixelAt(host.Kept(), 10, 10), kWhite) << "the host outside the rectangle";
    control.Destroy();
    DestroyWindow(child);
}

TEST(ControlGeometry, APresentWaitsForTheFormsFirstPresentAndNeverNests) {
    SkinForm form;
    HWND window = form.Create({.x = 10, .y = 10, .width = 100, .height = 60, .backgroundColour = 0xFFFFFF,
                               .showAnimation = 10});
    ASSERT_NE(window, nullptr);
    TestControl control;
    ASSERT_EQ(control.Create(window, {.width = 20, .height = 20}), 1);
    // Static so the capture-less lambda can reach it; reset because a static keeps its value
    // across runs.
    static int presents = 0;
    presents = 0;
    const ControlPresentObserver previous = SetControlPresentObserver([](HWND, int) { ++presents; });
    // The form's show animation has not finished, so its first show is not yet done.
    ASSERT_EQ(ReadWindowProperty(window, kFirstShowDoneProperty), 0);
    control.Refresh();
    // The observer saw nothing, although the refresh went through.
    EXPECT_EQ(presents, 0);
    // The surface is still painted, for the first present to show.
    EXPECT_TRUE(formRegistry.Find(window)->controls(1)->surface);

    // Marks the first show done by hand instead of waiting for the show animation.
    WriteWindowProperty(window, kFirstShowDoneProperty, 1);
    WriteWindowProperty(window, "Fc_Gxzy", 1);   // a present runs
    // While the property is 1, Present reaches no observer; once written back to 0 the next
    // Present does, and leaves the property at 0.
    control.Present();
    EXPECT_EQ(presents, 0);
    WriteWindowProperty(window, "Fc_Gxzy", 0);
    control.Present();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(ReadWindowProperty(window, "Fc_Gxzy"), 0);
    SetControlPresentObserver(previous);
    DestroyWindow(window);
}

TEST(ControlGeometry, SettersKeepTheElementAndTheRecordInStep) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 20, .width = 30, .height = 40}), 1);
    // A reference into the form's record, read after each setter to check both agree.
    ControlRecord& slot = *f.Record().controls(1);
    EXPECT_EQ(control.Left(15), 15);
    EXPECT_EQ(control.Top(25), 25);
    EXPECT_EQ(control.Width(50), 50);
    EXPECT_EQ(control.Height(60), 60);
    EXPECT_EQ(control.Left(), 15);
    EXPECT_EQ(control.Top(), 25);
    EXPECT_EQ(control.GetFormX(), 15);
    EXPECT_EQ(control.GetFormY(), 25);
    EXPECT_EQ(slot.rect.left, 15);
    EXPECT_EQ(slot.rect.top, 25);
    // right = left + width = 15+50 = 65; bottom = top + height = 25+60 = 85.
    EXPECT_EQ(slot.rect.right, 65);
    EXPECT_EQ(slot.rect.bottom, 85);

    EXPECT_EQ(control.Disabled(1), 1);
    EXPECT_EQ(slot.disabled, 1);
    EXPECT_EQ(control.GetDisabledFlag(), 1);
    EXPECT_EQ(control.Disabled(0), 0);
    EXPECT_EQ(slot.disabled, 0);

    EXPECT_EQ(control.Visible(0), 0);
    EXPECT_EQ(slot.visible, 0);
    // Set when the control hides itself and cleared again when it shows.
    EXPECT_EQ(slot.hiddenByOwnProperty, 1);
    EXPECT_EQ(control.Visible(1), 1);
    EXPECT_EQ(slot.visible, 1);
    EXPECT_EQ(slot.hiddenByOwnProperty, 0);

    control.redraws.clear();
    EXPECT_EQ(control.Caption(Text("安装")), "安装");
    EXPECT_EQ(control.Caption(), "安装");
    EXPECT_EQ(control.redraws, std::vector<RedrawMode>{RedrawMode::Full});
    // A second argument of 0 stores the caption without redrawing: the list keeps its one Full
    // entry.
    EXPECT_EQ(control.Caption(Text("x"), 0), "x");
    EXPECT_EQ(control.redraws.size(), 1u);
    // Form coordinates minus the control's position: 20-15 = 5 and 20-25 = -5.
    EXPECT_EQ(control.FormToClientX(20), 5);
    EXPECT_EQ(control.FormToClientY(20), -5);
}

TEST(ControlGeometry, BeforeCreationPropertiesAnswerZeroButTheCaptionIsStored) {
    TestControl control;
    // With no record in a form, geometry and state setters answer 0; only the caption is kept on
    // the object, with no redraw.
    EXPECT_EQ(control.Left(5), 0);
    EXPECT_EQ(control.Width(5), 0);
    EXPECT_EQ(control.Visible(1), 0);
    EXPECT_EQ(control.Disabled(1), 0);
    EXPECT_EQ(control.GetDisabledFlag(), 0);
    EXPECT_EQ(control.Caption(Text("早")), "早");
    EXPECT_TRUE(control.redraws.empty());
}

TEST(ControlGeometry, SettingTheCurrentWidthSendsAndRepaintsNothing) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.width = 30, .height = 40}), 1);
    control.redraws.clear();
    // While recording is on, the control keeps each message it hears, for the empty check below.
    control.recording = true;
    EXPECT_EQ(control.Width(30), 30);
    EXPECT_EQ(control.Height(40), 40);
    EXPECT_TRUE(control.heard.Snapshot().empty());
    EXPECT_TRUE(control.redraws.empty());
    // A new width sends WM_SIZE (with the new size) and the form repaints with it.
    EXPECT_EQ(control.Width(31), 31);
    control.recording = false;
    // Only WM_SIZE reached default handling for the change from 30 to 31.
    EXPECT_EQ(DefaultMessages(control), std::vector<UINT>{WM_SIZE});
    // The form's picture was repainted with the wider control.
    EXPECT_EQ(PixelAt(f.Kept(), 30, 10), kRed);
}

TEST(ControlGeometry, ShowingUnderAHiddenContainerIsRefusedUntilTheContainerShows) {
    ShownForm f;
    TestControl container(kBlue), child(kRed);
    ASSERT_EQ(container.Create(f.window, {.left = 10, .top = 10, .width = 80, .height = 80}), 1);
    ASSERT_EQ(child.Create(f.window, {.containerId = 1, .left = 5, .top = 5, .width = 10, .height = 10}), 2);
    ControlRecord& slot = *f.Record().controls(2);
    child.Visible(0);
    EXPECT_EQ(slot.hiddenByOwnProperty, 1);
    // Hiding the container makes the child's later request to show refused.
    container.Visible(0);
    EXPECT_EQ(child.Visible(1), 0);
    EXPECT_EQ(child.Visible(), 0);
    EXPECT_EQ(slot.visible, 0);
    // The refused show still clears the child's own hidden flag, so it appears once the container
    // shows.
    EXPECT_EQ(slot.hiddenByOwnProperty, 0);
    container.Visible(1);
    EXPECT_EQ(child.Visible(), 1);
    EXPECT_EQ(slot.visible, 1);
    // Form coordinates: container left 10 plus child left 5 puts the child at 15..24, so (20,20)
    // is the child and (40,40) the container.
    EXPECT_EQ(PixelAt(f.Kept(), 20, 20), kRed);
    EXPECT_EQ(PixelAt(f.Kept(), 40, 40), kBlue);
}

TEST(ControlGeometry, HidingWithoutRepaintLeavesTheFormsPictureAsItWas) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 10, .width = 20, .height = 20}), 1);
    control.Refresh();
    ASSERT_EQ(PixelAt(f.Kept(), 15, 15), kRed);
    // Second argument 0: the record says hidden but the picture is not repainted, so the red
    // stays.
    EXPECT_EQ(control.Visible(0, 0), 0);
    EXPECT_EQ(f.Record().controls(1)->visible, 0);
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kRed);
    EXPECT_EQ(control.Visible(1), 1);
    // With the default repaint the control leaves the picture and the form's white shows.
    EXPECT_EQ(control.Visible(0), 0);
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kWhite);
}

TEST(ControlGeometry, BeginPaintOnAHiddenControlPresentsTheFormWithoutItAndKeepsNoSurface) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 10, .width = 20, .height = 20}), 1);
    control.Refresh();
    ASSERT_EQ(PixelAt(f.Kept(), 15, 15), kRed);
    // Record and flag are both set directly, bypassing Visible's repaint, so BeginPaint alone
    // meets a hidden control.
    f.Record().controls(1)->visible = 0;
    control.SetVisibleFlag(0);
    EXPECT_EQ(control.BeginPaint(1), nullptr);
    EXPECT_FALSE(f.Record().controls(1)->surface);
    EXPECT_EQ(PixelAt(f.Kept(), 15, 15), kWhite);
}

TEST(ControlGeometry, MoveWithOnlyALeftKeepsTheRestDoesNotRedrawAndNoticesTheContainer) {
    ShownForm f;
    TestControl box;
    // The base Create with ControlType::Container makes the box hear its children's messages as a
    // container.
    ASSERT_EQ(box.SkinControl::Create(f.window, ControlType::Container, {.left = 20, .top = 20, .width = 150, .height = 90}), 1);
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.containerId = 1, .left = 1, .top = 2, .width = 30, .height = 40}), 2);
    control.redraws.clear();
    box.recording = true;
    // Only a left is given; top, width and height keep their values.
    control.Move(7);
    box.recording = false;
    EXPECT_EQ(control.Left(), 7);
    EXPECT_EQ(control.Top(), 2);
    EXPECT_EQ(control.Width(), 30);
    EXPECT_EQ(control.Height(), 40);
    // The record holds form coordinates: container left 20 + 7 = 27.
    EXPECT_EQ(f.Record().controls(2)->rect.left, 27);
    EXPECT_TRUE(control.redraws.empty());
    EXPECT_EQ(DefaultMessages(box), (std::vector<UINT>{Msg(ControlMessage::GetRect), Msg(ControlMessage::ChildMoved)}));
    // moveRectBuffer holds the rectangle relative to the container: left 7, right 7+30 = 37.
    EXPECT_EQ(moveRectBuffer.left, 7);
    EXPECT_EQ(moveRectBuffer.right, 37);
}

TEST(ControlGeometry, SetBoundsOfAContainerMovesItsChildrenWithoutRepaintingThem) {
    ShownForm f;
    TestControl box(kBlue), child(kRed), grandchild(kGreen);
    ASSERT_EQ(box.Create(f.window, {.left = 10, .top = 10, .width = 100, .height = 80}), 1);
    ASSERT_EQ(child.Create(f.window, {.containerId = 1, .left = 5, .top = 6, .width = 50, .height = 50}), 2);
    ASSERT_EQ(grandchild.Create(f.window, {.containerId = 2, .left = 1, .top = 1, .width = 5, .height = 5}), 3);
    child.redraws.clear();
    grandchild.redraws.clear();
    // The box moves from (10,10) to (30,20), by +20 and +10; each record below shifts by the same
    // amount: 5+30 = 35, 6+20 = 26, 1+35 = 36, 1+26 = 27.
    box.SetBounds(30, 20);
    EXPECT_EQ(f.Record().controls(1)->rect.left, 30);
    EXPECT_EQ(f.Record().controls(2)->rect.left, 35);
    EXPECT_EQ(f.Record().controls(2)->rect.top, 26);
    EXPECT_EQ(f.Record().controls(3)->rect.left, 36);
    EXPECT_EQ(f.Record().controls(3)->rect.top, 27);
    EXPECT_EQ(child.GetFormX(), 35);
    // Left stays relative to the container, while GetFormX follows the move.
    EXPECT_EQ(child.Left(), 5);
    EXPECT_TRUE(child.redraws.empty());
    EXPECT_TRUE(grandchild.redraws.empty());
    // The container itself redrew and the form repainted.
    EXPECT_EQ(box.redraws.back(), RedrawMode::Normal);
    EXPECT_EQ(PixelAt(f.Kept(), 32, 22), kBlue);
}

TEST(ControlGeometry, ASkinImageIsCopiedInAndSetsTheSkinMode) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window), 1);
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(surface_pixels::SolidPng(8, 8, 0xFF00FF00)));
    control.redraws.clear();
    // Loading an image with mode 1 gives a Full redraw; clearing it with an empty image resets the
    // mode to 0 with a Normal redraw.
    control.SetSkinImage(skin, 1);
    EXPECT_EQ(control.GetSkinMode(), 1);
    NineSliceImage copy;
    EXPECT_EQ(control.GetSkinImage(copy), 1);
    EXPECT_TRUE(copy.IsLoaded());
    control.SetSkinImage(NineSliceImage{});
    EXPECT_EQ(control.GetSkinMode(), 0);
    EXPECT_EQ(control.redraws, (std::vector<RedrawMode>{RedrawMode::Full, RedrawMode::Normal}));
}

TEST(ControlGeometry, ASnapshotIsAnImageOfTheControlsRectangle) {
    ShownForm f;
    TestControl control(kGreen);
    ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 10, .width = 24, .height = 12}), 1);
    control.Refresh();
    // The bytes are a BMP file in memory, recognised by its 'BM' signature and read back by GDI+.
    const Bytes bmp = control.SnapshotBmp();
    ASSERT_GT(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    GdipImage image;
    ASSERT_TRUE(image.LoadFromBytes(bmp));
    EXPECT_EQ(image.GetWidth(), 24);
    EXPECT_EQ(image.GetHeight(), 12);
    // Giving a target size of 48x6 scales the snapshot to that size instead of the control's
    // 24x12.
    const Bytes scaled = control.SnapshotBmp(std::nullopt, 48, 6);
    GdipImage big;
    ASSERT_TRUE(big.LoadFromBytes(scaled));
    EXPECT_EQ(big.GetWidth(), 48);
    EXPECT_EQ(big.GetHeight(), 6);
}

TEST(ControlGeometry, RepaintingAThousandTimesLeavesNothingBehind) {
    ShownForm f;
    TestControl control;
    ASSERT_EQ(control.Create(f.window, {.width = 30, .height = 30}), 1);
    control.Refresh();
    // Taken after one warm-up refresh, so resources made on the first paint are not counted as
    // left behind.
    const form_test::LiveResources before;
    for (int i = 0; i < 1000; ++i) {
        control.Refresh();
        // A snapshot every hundredth pass, ten in all, also checks that snapshots release what
        // they make.
        if (i % 100 == 0) control.SnapshotBmp();
    }
    before.ExpectUnchanged();
}

TEST(ControlGeometry, WorkerThreadsChangeAControlWhilePaintingAndPresentingStayOnTheWindowThread) {
    ShownForm f;
    TestControl control(kRed);
    ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 10, .width = 40, .height = 30}), 1);
    control.Refresh();
    const int surfaces = LiveSurfaceCount();
    uiThread = GetCurrentThreadId();
    presentsOffThread = 0;
    presentCount = 0;
    // Installed after the counters are reset; the destructor restores the earlier observer at
    // scope end.
    const PresentCounting counting;

    // Both workers run their loops concurrently while this thread pumps; calls that need the
    // window's thread wait for the pump and run there.
    ASSERT_TRUE(RunOnWorkersWhilePumping({
        {"Caption and Visible",
         [&] {
             for (int i = 0; i < 300; ++i) {
                 control.Caption(std::to_string(i));
                 control.Visible(i % 2);
             }
         }},
        {"Left, Top and Move",
         [&] {
             for (int i = 0; i < 300; ++i) {
                 control.Left(10 + i % 50);
                 control.Top(10 + i % 40);
                 // Move with every position left out keeps the geometry and presents only on every
                 // tenth pass.
                 control.Move(std::nullopt, std::nullopt, std::nullopt, std::nullopt, /*present=*/i % 10 == 0);
             }
         }},
    }));

    EXPECT_EQ(control.paintsOffThread.load(), 0);
    EXPECT_EQ(presentsOffThread.load(), 0);
    EXPECT_GT(presentCount.load(), 0);
    // The last pass, i = 299, decides the end state: visible 299%2 = 1, left 10+49 = 59, top 10+19
    // = 29.
    EXPECT_EQ(control.GetCaption(), "299");
    EXPECT_EQ(control.Visible(), 1);
    EXPECT_EQ(control.Left(), 10 + 299 % 50);
    EXPECT_EQ(control.Top(), 10 + 299 % 40);
    {
        const Surface picture = ComposeNow(f.window);
        // (Left+20, Top+15) is the centre of the 40x30 control; with no container, Left and Top
        // are form coordinates.
        EXPECT_EQ(PixelAt(picture.get(), control.Left() + 20, control.Top() + 15), kRed);
        EXPECT_EQ(PixelAt(picture.get(), 150, 100), kWhite);
    }
    EXPECT_EQ(LiveSurfaceCount(), surfaces);

    // A fade started from a worker runs on the window thread and ends with the new look.
    int started = 0;
    // Both the snapshot surface and the fade are started from a worker.
    ASSERT_TRUE(RunCarriedFromWorker("CreateSurfaceDC and StartAnimation", [&] {
        Surface snapshot(control.CreateSurfaceDC());
        FillSurface(snapshot.get(), kBlue);
        started = control.StartAnimation(std::move(snapshot));
    }));
    EXPECT_EQ(started, 1);
    // Waits up to 10000 ms for the fade's timer to end.
    PumpMessagesUntil([&] { return control.AnimationTimer() == 0; }, 10000);
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_TRUE(control.Animations().empty());
    EXPECT_EQ(PixelAt(f.Record().controls(1)->surface, 5, 5), kBlue);
    EXPECT_EQ(PixelAt(f.Kept(), control.Left() + 20, control.Top() + 15), kBlue);
    EXPECT_EQ(presentsOffThread.load(), 0);
}

TEST(ControlGeometry, AContainerHearsItsChildrenComeMoveResizeAndGo) {
    ShownForm f;
    TestControl box;
    // A container-typed box, so its default handling hears its children's life.
    ASSERT_EQ(box.SkinControl::Create(f.window, ControlType::Container, {.left = 20, .top = 10, .width = 120, .height = 90}),
              1);
    box.recording = true;
    TestControl child;
    ASSERT_EQ(child.Create(f.window, {.containerId = 1, .left = 4, .top = 5, .width = 10, .height = 10}), 2);
    child.Width(12);
    child.Destroy();
    box.recording = false;
    // A child's life inside a Container, as the container's default handling hears it.
    const UINT getRect = Msg(ControlMessage::GetRect);
    const SequenceEntry kLife[] = {
        {getRect, kCheckWParam, kDefault},                                 // the child's place at creation
        {Msg(ControlMessage::ChildMoved), kCheckWParam, kDefault},         // registered inside a Container
        {Msg(ControlMessage::ChildAdded), kCheckWParam, kDefault},
        {Msg(ControlMessage::Present), kCheckWParam, kDefault},            // the child's new width
        {Msg(ControlMessage::ChildRemoved), kCheckWParam, kDefault},
        {Msg(ControlMessage::ChildDestroyed), kCheckWParam, kDefault},
    };
    // Only default-handled entries are copied into a fresh recorder, so EXPECT_SEQUENCE checks
    // exactly these, in order.
    SequenceRecorder defaults;
    for (const SequenceRecorder::Seen& s : box.heard.Snapshot())
        if (s.wParam == kDefault) defaults.Record(s.number, s.wParam, s.lParam);
    EXPECT_SEQUENCE(defaults, kLife, "a child's life");
    EXPECT_EQ(childRectBuffer.left, 4);
    // right = 4 + 10, the width at creation rather than the later 12.
    EXPECT_EQ(childRectBuffer.right, 14);
}

TEST(ControlGeometry, TheVisibleChildrenAreClippedOutOfAContainersPainting) {
    ShownForm f;
    TestControl box, shown, hidden;
    ASSERT_EQ(box.Create(f.window, {.width = 100, .height = 100}), 1);
    ASSERT_EQ(shown.Create(f.window, {.containerId = 1, .left = 10, .top = 10, .width = 20, .height = 20}), 2);
    ASSERT_EQ(hidden.Create(f.window, {.containerId = 1, .left = 50, .top = 50, .width = 20, .height = 20, .visible = 0}), 3);
    // A separate 100x100 bitmap stands in for the container's painting surface.
    const Surface surface(CreateBitmapDC(100, 100));
    box.ExcludeChildrenFromClip(surface.get());
    const Brush brush(CreateSolidBrush(RGB(255, 0, 0)));
    const RECT all{0, 0, 100, 100};
    FillRect(surface.get(), &all, brush.get());
    // The shown child's area is clipped out and stays zero, while the hidden child's area is
    // painted red like the rest.
    EXPECT_EQ(PixelAt(surface.get(), 15, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelAt(surface.get(), 55, 55) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt(surface.get(), 5, 5) & 0xFFFFFF, 0xFF0000u);

    const Surface other(CreateBitmapDC(100, 100));
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromHdc(other.get()));
    box.ExcludeChildrenFromGraphicsClip(graphics);
    // The same clip built for GDI+ leaves the shown child at zero, alpha included.
    graphics.Clear(0xFF00FF00);
    graphics.Flush();
    EXPECT_EQ(PixelAt(other.get(), 15, 15), 0u);
    EXPECT_EQ(PixelAt(other.get(), 55, 55), kGreen);
}
