// The installer's window as its own code builds it, in this process: the four controls its
// created event makes, read back from the form's records and from the control objects and
// compared with controls made here with the settings the start-up window must give them; the
// captions the install shows, taken from every picture the form puts on the screen; and the
// finish button's face on the screen once the install has succeeded.
#include "app/installer_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "resources/embedded.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_label.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/controls/ui_startup.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/app/install_world.h"
#include "tests/controls/face_pixels.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"

namespace {

using Pixels = std::vector<std::uint32_t>;   // premultiplied 0xAARRGGBB, rows from the top

constexpr char kCountingCaption[] = " 安装程序初始化中 - 即将安装...... ";
constexpr char kInstallingCaption[] = " 安装进行中 - 请耐心等待提示安装完成 ";

// The window's place on the screen and places on it (client coordinates of the 744-pixel window).
constexpr POINT kWindowOnScreen{50, 50};
constexpr RECT kButtonPlace{246, 320, 246 + 253, 320 + 62};
constexpr RECT kBarPlace{10, 350, 10 + 722, 350 + 17};
constexpr RECT kLabelPlace{120, 310, 120 + 500, 310 + 32};
constexpr POINT kButtonCentre{246 + 126, 320 + 31};

constexpr int WidthOf(const RECT& r) { return r.right - r.left; }
constexpr int HeightOf(const RECT& r) { return r.bottom - r.top; }

// The form's controls: its title bar's toolbar, made when the form is attached, then the four the
// created event makes, in that order.
enum ControlId : int { kTitleToolbar = 1, kInstallButton, kProgressBar, kFinishButton, kStatusLabel };

constexpr DWORD kShowTimeoutMs = 30000;
// The bar counts to 80 in 80 ticks of 50 ms.
constexpr DWORD kCountingStageMs = 20000;

// An area of a 32-bit surface, rows from the top; empty when the surface is smaller.
Pixels AreaOf(const surface_pixels::SurfaceBits& s, const RECT& area) {
    Pixels out;
    if (s.bits == nullptr || area.right > s.width || area.bottom > s.height) return out;
    for (int y = area.top; y < area.bottom; ++y)   // the DIB is bottom-up
        for (int x = area.left; x < area.right; ++x) out.push_back(s.bits[(s.height - 1 - y) * s.width + x]);
    return out;
}
Pixels AreaOf(HDC surface, const RECT& area) { return AreaOf(surface_pixels::BitsOf(surface), area); }

// A control's last painted picture.
Pixels SurfaceOf(const ControlRecord& record) { return surface_pixels::AllPixels(record.surface.get()); }

// Two pictures of one size are the same, pixel for pixel; else where they first differ.
testing::AssertionResult SamePicture(const Pixels& built, const Pixels& wanted, int width) {
    if (built.size() != wanted.size())
        return testing::AssertionFailure() << built.size() << " pixels painted, " << wanted.size() << " wanted";
    const auto [at, _] = std::mismatch(built.begin(), built.end(), wanted.begin());
    if (at == built.end()) return testing::AssertionSuccess();
    const auto index = static_cast<int>(at - built.begin());
    return testing::AssertionFailure() << std::hex << "0x" << *at << " painted at " << std::dec << index % width << ","
                                       << index / width << ", 0x" << std::hex << wanted[index] << " wanted";
}

// Premultiplied `top` laid over `under`, pixel by pixel.
Pixels Over(const Pixels& top, const Pixels& under) {
    Pixels out(top.size());
    for (std::size_t i = 0; i < top.size() && i < under.size(); ++i)
        out[i] = face_pixels::OverPremultiplied(under[i], top[i]);
    return out;
}

// Every channel of every pixel within 3 of the other's (the blends round differently); only the
// colour when `colourOnly` (the screen shows no alpha).
bool Near(const Pixels& a, const Pixels& b, bool colourOnly = false) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool within =
            colourOnly ? surface_pixels::NearRgb(a[i], b[i], 3) : surface_pixels::Near(a[i], b[i], 3);
        if (!within) return false;
    }
    return true;
}

// The screen at an area of the window (0xFFRRGGBB).
Pixels ScreenArea(const RECT& area) {
    const int width = WidthOf(area), height = HeightOf(area);
    HDC screen = GetDC(nullptr);
    Surface copy(CreateBitmapDC(width, height));
    BitBlt(copy.get(), 0, 0, width, height, screen, kWindowOnScreen.x + area.left, kWindowOnScreen.y + area.top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
    return AreaOf(copy.get(), RECT{0, 0, width, height});
}

// Controls made here with the settings the start-up window must give its own, on a hidden form of
// their own: what they paint is what the installer's controls must paint.
struct ExpectedControls {
    SkinForm form;
    HWND window = nullptr;
    SkinButton installButton;
    SkinButton finishButton;
    SkinProgressBar progressBar;
    SkinLabel statusLabel;

    ExpectedControls() {
        window = form.Create({.x = 0, .y = 0, .width = 744, .height = 454, .visible = 0});
        EXPECT_NE(window, nullptr);
        // Both buttons in one place, each with its normal, hover, pressed and disabled faces.
        const auto imageButton = [&](SkinButton& button, ByteView normal, ByteView hover, ByteView pressed,
                                     ByteView disabled) {
            button.CreateImageButton(window, normal,
                                     {.left = kButtonPlace.left,
                                      .top = kButtonPlace.top,
                                      .width = WidthOf(kButtonPlace),
                                      .height = HeightOf(kButtonPlace),
                                      .hoverImage = hover,
                                      .pressedImage = pressed,
                                      .disabledImage = disabled});
        };
        imageButton(installButton, embedded::installFaceNormal, embedded::installFaceHover,
                    embedded::installFacePressed, embedded::installFaceDisabled);
        // The finish button: A normal, B hover, C pressed, B again disabled.
        imageButton(finishButton, embedded::finishFaceA, embedded::finishFaceB, embedded::finishFaceC,
                    embedded::finishFaceB);
        // Range 0..100, a black track at alpha 50, the fill 0xDDCA22 at alpha 150, a black
        // outline, no percentage, the rounded shape, no glow.
        progressBar.Create(window, {.left = kBarPlace.left,
                                    .top = kBarPlace.top,
                                    .width = WidthOf(kBarPlace),
                                    .height = HeightOf(kBarPlace),
                                    .minimum = 0,
                                    .maximum = 100,
                                    .value = 0,
                                    .backgroundColour = 0,
                                    .backgroundAlpha = 50,
                                    .barColour = 0xDDCA22,
                                    .barAlpha = 150,
                                    .outlineColour = 0,
                                    .showPercentage = 0,
                                    .barShape = 0,
                                    .glowStyle = 0});
        // Centred on one line without background; white "宋体" of size 15, glow off, its size 6.
        statusLabel.Create(window, {.left = kLabelPlace.left,
                                    .top = kLabelPlace.top,
                                    .width = WidthOf(kLabelPlace),
                                    .height = HeightOf(kLabelPlace),
                                    .caption = kCountingCaption,
                                    .horizontalAlign = 1});
        statusLabel.SetFont("宋体", 0xFFFFFF, 15, 0, 0, 0xFFFFFF, 6);
        statusLabel.Refresh();
    }
    ~ExpectedControls() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    ControlRecord& Record(const SkinControl& control) { return *formRegistry.Find(window)->controls(control.GetId()); }
    // The label's picture with a caption.
    Pixels LabelWith(const Text& caption) {
        statusLabel.Caption(caption);
        return SurfaceOf(Record(statusLabel));
    }
};

// Keeps the label's area of every whole picture the window puts on the screen, each new one once.
// Pictures reach the screen on the window's thread only; the lock is for the reader.
class LabelAreaWatcher {
public:
    explicit LabelAreaWatcher(HWND window) : window_(window) {
        Active() = this;
        previous_ = SetLayeredUpdateObserver(&OnPresent);
    }
    ~LabelAreaWatcher() {
        SetLayeredUpdateObserver(previous_);
        Active() = nullptr;
    }
    LabelAreaWatcher(const LabelAreaWatcher&) = delete;
    LabelAreaWatcher& operator=(const LabelAreaWatcher&) = delete;

    std::vector<Pixels> Pictures() const {
        std::lock_guard lock(mutex_);
        return pictures_;
    }

private:
    static LabelAreaWatcher*& Active() {
        static LabelAreaWatcher* active = nullptr;
        return active;
    }
    static void OnPresent(const LayeredFrame& frame) {
        LabelAreaWatcher* self = Active();
        if (self == nullptr || frame.window != self->window_ || frame.sourceOrigin.x != 0 || frame.sourceOrigin.y != 0)
            return;
        Pixels area = AreaOf(frame.source, kLabelPlace);
        if (area.empty()) return;
        std::lock_guard lock(self->mutex_);
        if (self->pictures_.empty() || self->pictures_.back() != area) self->pictures_.push_back(std::move(area));
    }

    HWND window_;
    LayeredUpdateObserver previous_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Pixels> pictures_;
};

// The installer's window loaded as the program loads it, in a private world of folders; the
// runtime counts as installed, so only the driver worker changes the label.
class InstallerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        ASSERT_TRUE(keys_.Removed());
        ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kFirst));
        // The pointer off the window, so the buttons show their resting faces.
        SetCursorPos(5, 5);
        // As the program's entry does between building the window object and loading it.
        installer_ = std::make_unique<InstallerWindow>();
        InitUiLayer();
        installer_->Load();
        window_ = installer_->Form().Window();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(window_, kFirstShowDoneProperty) == 1; },
                                      kShowTimeoutMs));
        ASSERT_NE(formRegistry.Find(window_), nullptr);
        ASSERT_EQ(formRegistry.Find(window_)->controls.Size(), 5);
    }

    void TearDown() override {
        if (!installer_) return;
        InstallerFlow& flow = installer_->Flow();
        const InstallerPaths paths = flow.State().paths;
        // The refresh loop ends at its next check; the threads call the window, so keep pumping.
        flow.State().installSucceeded.store(1);
        sleeps_.Open();
        HANDLE refresh = flow.RefreshThread();
        if (refresh != nullptr) {
            EXPECT_TRUE(
                PumpMessagesUntil([&] { return WaitForSingleObject(refresh, 0) == WAIT_OBJECT_0; }, kInProcessStageMs))
                << "the refresh thread did not end";
        }
        EXPECT_TRUE(PumpMessagesUntil([&] { return flow.WaitForWorkers(0); }, kProgramStageMs))
            << "the workers did not end";
        if (IsWindow(window_)) DestroyWindow(window_);
        installer_.reset();
        RemoveFile(paths.DriverSetupProgram());
        RemoveFile(paths.RuntimeProgram());
    }

    ControlRecord& Record(int id) { return *formRegistry.Find(window_)->controls(id); }
    template <class Control>
    Control* Object(int id) {
        return dynamic_cast<Control*>(Record(id).control);
    }

    InstallWorld world_;
    RuntimeProductKeys keys_;
    SleepGate sleeps_;
    std::unique_ptr<InstallerWindow> installer_;
    HWND window_ = nullptr;
};

}  // namespace

TEST_F(InstallerWindowTest, ItsCreatedEventBuildsTheFourControlsWithTheStartUpWindowsSettings) {
    struct Built {
        int id;
        ControlType type;
        RECT place;
        int focusable;
        int visible;
    };
    // The install button shown; the bar, the finish button in the install button's place and the
    // label built hidden.
    const Built built[] = {
        {kInstallButton, ControlType::ImageButton, kButtonPlace, 1, 1},
        {kProgressBar, ControlType::ProgressBar, kBarPlace, 0, 0},
        {kFinishButton, ControlType::ImageButton, kButtonPlace, 1, 0},
        {kStatusLabel, ControlType::Label, kLabelPlace, 0, 0},
    };
    EXPECT_EQ(Record(kTitleToolbar).type, ToInt(ControlType::Toolbar));
    for (const Built& c : built) {
        SCOPED_TRACE(c.id);
        const ControlRecord& record = Record(c.id);
        EXPECT_EQ(record.type, ToInt(c.type));
        EXPECT_TRUE(EqualRect(&record.rect, &c.place));
        EXPECT_EQ(record.focusable, c.focusable);
        EXPECT_EQ(record.visible, c.visible);
        ASSERT_NE(record.control, nullptr);
        EXPECT_EQ(record.control->Visible(), c.visible);
    }
    auto* installButton = Object<SkinButton>(kInstallButton);
    auto* progressBar = Object<SkinProgressBar>(kProgressBar);
    auto* finishButton = Object<SkinButton>(kFinishButton);
    auto* statusLabel = Object<SkinLabel>(kStatusLabel);
    ASSERT_TRUE(installButton && progressBar && finishButton && statusLabel);

    // Each button has a click subroutine of its own; the bar and the label none.
    const CodeAddress installClick = installButton->GetEventSubroutine(ToInt(UserEvent::Click));
    const CodeAddress finishClick = finishButton->GetEventSubroutine(ToInt(UserEvent::Click));
    EXPECT_NE(installClick, 0u);
    EXPECT_NE(finishClick, 0u);
    EXPECT_NE(installClick, finishClick);
    EXPECT_EQ(progressBar->GetEventSubroutine(ToInt(UserEvent::Click)), 0u);
    EXPECT_EQ(statusLabel->GetEventSubroutine(ToInt(UserEvent::Click)), 0u);

    // The label's caption and text settings.
    EXPECT_EQ(statusLabel->Caption(), kCountingCaption);
    const FontSettings font = statusLabel->GetFontSettings();
    EXPECT_EQ(font.face, "宋体");
    EXPECT_EQ(font.size, 15);
    EXPECT_EQ(font.style, 0);
    EXPECT_EQ(font.colour, 0xFFFFFF);
    EXPECT_EQ(font.glow, 0);
    EXPECT_EQ(font.glowColour, 0xFFFFFF);
    EXPECT_EQ(font.glowSize, 6);
    EXPECT_EQ(statusLabel->SetHorizontalAlign(), 1);
    EXPECT_EQ(statusLabel->MultiLine(), 0);
    EXPECT_EQ(statusLabel->Ellipsis(), 0);
    EXPECT_EQ(statusLabel->BackColor(), kNoBackground);
    // The bar's range and settings that can be read.
    EXPECT_EQ(progressBar->Minimum(), 0);
    EXPECT_EQ(progressBar->Maximum(), 100);
    EXPECT_EQ(progressBar->Value(), 0);
    EXPECT_EQ(progressBar->BackColor(), 0);
    EXPECT_EQ(progressBar->GetBackAlpha(), 50);
    EXPECT_EQ(progressBar->GlowStyle(), 0);
    EXPECT_FALSE(progressBar->HasGlowImage());

    // What each control paints, shown, equals what a control with the wanted settings paints: the
    // label's colour and glow, the bar's colours and shape, each button's face in each state.
    ExpectedControls expected;
    statusLabel->Visible(1);
    EXPECT_TRUE(SamePicture(SurfaceOf(Record(kStatusLabel)), SurfaceOf(expected.Record(expected.statusLabel)),
                            WidthOf(kLabelPlace)));
    progressBar->Visible(1);
    for (SkinProgressBar* bar : {progressBar, &expected.progressBar}) bar->Value(40);
    EXPECT_TRUE(SamePicture(SurfaceOf(Record(kProgressBar)), SurfaceOf(expected.Record(expected.progressBar)),
                            WidthOf(kBarPlace)));

    finishButton->Visible(1);
    struct ButtonPair {
        const char* name;
        SkinButton* built;
        SkinButton* wanted;
    };
    for (const ButtonPair& b : {ButtonPair{"install", installButton, &expected.installButton},
                                ButtonPair{"finish", finishButton, &expected.finishButton}}) {
        SCOPED_TRACE(b.name);
        std::vector<Pixels> looks;   // resting, hover, pressed, disabled
        for (const RedrawMode mode : {RedrawMode::Full, RedrawMode::Hover, RedrawMode::Pressed}) {
            SCOPED_TRACE(ToInt(mode));
            for (SkinButton* button : {b.built, b.wanted}) button->Redraw(ToInt(mode));
            looks.push_back(SurfaceOf(expected.Record(*b.wanted)));
            EXPECT_TRUE(SamePicture(SurfaceOf(Record(b.built->GetId())), looks.back(), WidthOf(kButtonPlace)));
        }
        for (SkinButton* button : {b.built, b.wanted}) button->Disabled(1);
        looks.push_back(SurfaceOf(expected.Record(*b.wanted)));
        EXPECT_TRUE(SamePicture(SurfaceOf(Record(b.built->GetId())), looks.back(), WidthOf(kButtonPlace)));
        // The faces differ, so each comparison tells which picture was painted.
        EXPECT_NE(looks[0], looks[1]);
        EXPECT_NE(looks[1], looks[2]);
        EXPECT_NE(looks[0], looks[2]);
    }
}

TEST_F(InstallerWindowTest, TheInstallClickShowsTheCountingThenTheInstallingCaptionAndSuccessTheFinishButton) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success");
    ExpectedControls expected;
    HDC layer = ReadWindowHandleProperty<HDC>(window_, kBackgroundLayerProperty);
    ASSERT_NE(layer, nullptr);
    const Pixels underLabel = AreaOf(layer, kLabelPlace);
    const Pixels underButton = AreaOf(layer, kButtonPlace);
    ASSERT_FALSE(underLabel.empty());
    struct Look {
        const char* name;
        Pixels picture;
    };
    const Look looks[] = {
        {"counting", Over(expected.LabelWith(kCountingCaption), underLabel)},
        {"installing", Over(expected.LabelWith(kInstallingCaption), underLabel)},
        {"blank", underLabel},
    };
    // The captions of the label's area in the order the pictures showed them, each change once.
    const auto captionsShown = [&](const std::vector<Pixels>& pictures) {
        std::vector<std::string> shown;
        for (const Pixels& picture : pictures)
            for (const Look& look : looks)
                if (Near(picture, look.picture) && (shown.empty() || shown.back() != look.name))
                    shown.push_back(look.name);
        return shown;
    };

    LabelAreaWatcher watcher(window_);
    // The user's click on the install button, as the mouse delivers it.
    const LPARAM where = MAKELPARAM(kButtonCentre.x, kButtonCentre.y);
    PostMessageA(window_, WM_MOUSEMOVE, 0, where);
    PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(window_, WM_LBUTTONUP, 0, where);
    // Stage by stage, so that a stage that does not come fails the test there.
    auto* bar = Object<SkinProgressBar>(kProgressBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return bar->Value() >= 80; }, kCountingStageMs))
        << "the bar did not count to 80; it stands at " << bar->Value();
    ASSERT_TRUE(PumpMessagesUntil([&] { return world_.Log().find("setup: exit=") != Text::npos; }, kProgramStageMs))
        << "the setup did not run to its end\n" << world_.Log();
    EXPECT_NE(world_.Log().find("setup: exit=0"), std::string::npos) << world_.Log();
    ASSERT_TRUE(PumpMessagesUntil([&] { return Record(kFinishButton).visible == 1; }, kInProcessStageMs))
        << "the finish button did not show after the setup's success; the bar stands at " << bar->Value();

    // From the click on: the counting caption, the installing caption while the setup ran, then
    // the blank caption once it had ended.
    std::vector<std::string> shown = captionsShown(watcher.Pictures());
    const auto counting = std::find(shown.begin(), shown.end(), "counting");
    ASSERT_NE(counting, shown.end()) << "the counting caption never reached the screen";
    EXPECT_EQ(std::vector<std::string>(counting, shown.end()),
              (std::vector<std::string>{"counting", "installing", "blank"}));

    // At the end the screen shows the finish button's resting face where the install button was.
    expected.finishButton.Refresh();
    const Pixels finishFace = Over(SurfaceOf(expected.Record(expected.finishButton)), underButton);
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return Near(ScreenArea(kButtonPlace), finishFace, /*colourOnly=*/true); }, 30000));
}
