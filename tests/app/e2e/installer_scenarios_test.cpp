// The installer's scenarios end to end: the real program under Wine with the stand-in payloads,
// one launch per scenario, driven by clicks at the buttons' places and by close requests, checked
// through the stand-ins' log, the files on disk and the screen at the window's place.
//
// The playback-devices page is seen through a stand-in sound applet "mmsys.cpl" put on the search
// path of the programs the installer starts; it records the command line of the cmd that started
// it. The installer runs in a job that reports every process it and its children create, in order,
// so the order of the finish step's two cmd starts is known even when the programs they start come
// up in another order.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "resources/embedded.h"
#include "tests/app/installer_program.h"
#include "tests/app/process_creations.h"

using namespace installer_program;

namespace {

// The bar's part left of the button.
constexpr RECT kBarLeftOfButton{kProgressBar.left, kProgressBar.top, kButton.left, kProgressBar.bottom};
// Bar columns (window x; the fill ends at 10 + 722 * value / 100): one filled from 41 on, one
// filled at 98 but not at 80, and one still empty at 98.
constexpr int kBarFilledFrom41 = 300;
constexpr int kBarFilledPast80 = 700;
constexpr int kBarEmptyAt98 = 727;
constexpr int kBarMiddleRow = kProgressBar.top + 8;

constexpr DWORD kSettleMs = 400;

// The bar's fill reaches past 80 (a column left of 80's end has the colour of one past it) but not
// its right end.
bool BarFilledPast80(const ScreenPicture& bar) {
    const int y = kBarMiddleRow - kProgressBar.top;
    const std::uint32_t fill = bar.At(kBarFilledFrom41 - kProgressBar.left, y);
    return Near(bar.At(kBarFilledPast80 - kProgressBar.left, y), fill, 3) &&
           !Near(bar.At(kBarEmptyAt98 - kProgressBar.left, y), fill, 12);
}

// The line of the log that begins with `prefix` and contains `part`; empty when there is none.
Text LogLine(const Text& log, const Text& prefix, const Text& part) {
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find("\r\n", at);
        if (end == Text::npos) end = log.size();
        const Text line = log.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0 && line.find(part) != Text::npos) return line;
        at = end + 2;
    }
    return {};
}

// The number after `key` in a log line; 0 when it is not there.
DWORD NumberAfter(const Text& line, const Text& key) {
    const std::size_t at = line.find(key);
    return at == Text::npos ? 0 : static_cast<DWORD>(std::strtoul(line.c_str() + at + key.size(), nullptr, 10));
}

class InstallerScenario : public InstallerProgram {
protected:
    void TearDown() override {
        // A close does not end a running driver setup; it goes before its file is removed.
        creations_.Collect();
        creations_.EndAll(installer_text::kDriverSetupProgram);
        InstallerProgram::TearDown();
    }

    // Starts the installer and waits for its ready window, keeping the ready screen's pictures.
    // The runtime's stand-in registers nothing unless a case asks, so every case installs it.
    HWND StartReady(const Text& scenario, Text redistScenario = "none") {
        const Text applets = world_.scratch.File("Control Panel (x86) & co");
        CreateDirectoryA(applets.c_str(), nullptr);
        EXPECT_TRUE(CopyFileA((StandinFolder() + "mmsys.cpl").c_str(), (applets + "\\mmsys.cpl").c_str(), FALSE));
        char path[8192] = {};
        GetEnvironmentVariableA("PATH", path, sizeof path);
        Start(scenario, {{"PATH", applets + ";" + path}, {"VERO_REDIST_SCENARIO", redistScenario}});
        EXPECT_TRUE(creations_.Add(process_.get()));
        HWND window = WaitForWindow();
        if (window == nullptr) return nullptr;
        // The window is ready once its button's place shows the install button's face, steadily:
        // before that it shows the screen's black or a frame of the show animation, and on a loaded
        // machine such a frame can stand still for a while, with the rest of the window unfinished.
        if (!WaitForScreen(kButton, &InstallButtonShown, kStartTimeoutMs)) {
            ADD_FAILURE() << "the window's first picture did not come" << SavedPictures("first-picture", kButton, {});
            return nullptr;
        }
        readyBar_ = ReadWindowArea(kBarLeftOfButton);
        readyLabel_ = ReadWindowArea(kLabel);
        return window;
    }

    // Waits until the area shows the same picture twice in a row and `done` holds for it.
    template <class Done>
    bool WaitForScreen(const RECT& area, Done done, DWORD timeoutMs) {
        ScreenPicture last = ReadWindowArea(area);
        return PumpMessagesUntil(
            [&] {
                PumpMessagesUntil([] { return false; }, kSettleMs);
                ScreenPicture now = ReadWindowArea(area);
                const bool steady = now == last;
                last = std::move(now);
                return steady && done(last);
            },
            timeoutMs);
    }
    bool WaitForSteadyScreen(const RECT& area) {
        return WaitForScreen(area, [](const ScreenPicture&) { return true; }, kStartTimeoutMs);
    }

    // The four files a close removes; a driver setup that still runs keeps its program's file.
    void ExpectInstallFilesRemoved(bool driverSetupRuns = false) {
        if (!driverSetupRuns) {
            EXPECT_FALSE(FileExists(DriverSetupFile()));
        }
        EXPECT_FALSE(FileExists(RuntimeFile()));
        EXPECT_FALSE(FileExists(world_.temp + ".ini"));
        EXPECT_FALSE(FileExists(world_.SetupHelperFile()));
    }

    // Keeps the window and an area as they stand, and the picture the area should show, beside the
    // test program for a look at a failed check; answers where they are.
    Text SavedPictures(const char* name, const RECT& area, const ScreenPicture& expected) {
        const Text base = TestExeFolder() + name;
        ReadWindowArea({0, 0, kWindowOnScreen.right - kWindowOnScreen.left, kWindowOnScreen.bottom - kWindowOnScreen.top})
            .Save(base + "-window.bmp");
        ReadWindowArea(area).Save(base + "-shown.bmp");
        if (expected.width > 0) expected.Save(base + "-expected.bmp");
        return "\n(pictures kept at " + base + "-*.bmp)";
    }

    ProcessCreations creations_;
    ScreenPicture readyBar_;
    ScreenPicture readyLabel_;
};

// ---------------------------------------------------------------------------------------------

struct SuccessCase {
    const char* scenario;
    const char* preset;   // "7.1" or "5.1"
    bool pageFirst;       // the page's cmd starts before the preset's
    const char* pageEnd;  // how the page's command ends
};

void PrintTo(const SuccessCase& c, std::ostream* out) { *out << c.scenario; }

class SuccessfulInstall : public InstallerScenario, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(SuccessfulInstall, ShowsTheFinishButtonWhoseClickOpensMixerPresetAndPageAndEndsTheProgram) {
    const SuccessCase& c = GetParam();
    PresetAssociation presets(world_.Paths().MixerProgram());
    HWND window = StartReady(c.scenario);
    ASSERT_NE(window, nullptr);
    ClickButton(window);
    ASSERT_TRUE(LogShows("setup: exit=0", kInstallTimeoutMs)) << world_.Log();

    // Succeeded: the bar is gone (the strip left of the button shows the background again) and the
    // finish button's face stands where the install button was.
    ASSERT_TRUE(WaitForScreen(kButton, &FinishButtonShown, kEndTimeoutMs))
        << "finish face A shown: " << FaceShown(ReadWindowArea(kButton), embedded::finishFaceA);
    // The background's cross-fade may still be running: wait for its end.
    const bool barHidden = PumpMessagesUntil([&] { return ReadWindowArea(kBarLeftOfButton) == readyBar_; }, kEndTimeoutMs);
    EXPECT_TRUE(barHidden) << "the bar is hidden once the install succeeded; pixels off the ready picture: "
                           << ReadWindowArea(kBarLeftOfButton).Differences(readyBar_)
                           << SavedPictures("bar-hidden", kBarLeftOfButton, readyBar_);
    EXPECT_LT(FaceShown(ReadWindowArea(kButton), embedded::installFaceNormal), 0.5);
    EXPECT_TRUE(LogShows("redist: command-line=", kEndTimeoutMs)) << world_.Log();
    EXPECT_NE(world_.Log().find(Text(installer_text::kRuntimeProgram) + "\" /q"), Text::npos) << world_.Log();
    EXPECT_FALSE(Ended(0)) << "the program waits for the finish click";

    ClickButton(window);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            creations_.Collect();
            const Text log = world_.Log();
            return InstallWorld::Occurrences(log, "mixer: process ") >= 2 &&
                   InstallWorld::Occurrences(log, "page: process ") >= 1;
        },
        kEndTimeoutMs))
        << world_.Log();
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the finish click ends the program";
    creations_.Collect();

    const Text log = world_.Log();
    const Text mixer = world_.Paths().MixerProgram();
    EXPECT_NE(log.find("mixer: opened command-line=\"" + mixer + "\"\r\n"), Text::npos) << "the mixer itself\n" << log;
    const Text presetFile = world_.Paths().installDir + "基础效果\\" + c.preset + "唱歌聊天.vero";
    EXPECT_NE(log.find("mixer: opened command-line=\"" + mixer + "\" \"" + presetFile + "\"\r\n"), Text::npos)
        << "the " << c.preset << " preset\n" << log;
    // The page's cmd, with the whole command it was given.
    const Text page = LogLine(log, "page: process ", "");
    EXPECT_NE(page.find(Text("mmsys.cpl,,playback") + c.pageEnd + "\"", 0), Text::npos) << page;
    EXPECT_NE(LogLine(log, "page: opened command-line=", "shell32.dll,Control_RunDLL mmsys.cpl,,playback"), "") << log;
    // The finish step starts two cmds, one for the page and one for the preset, in this order.
    const std::vector<DWORD> cmds = creations_.OfProgram("cmd.exe");
    ASSERT_EQ(cmds.size(), 2u) << log;
    EXPECT_EQ(cmds.front() == NumberAfter(page, "parent-pid="), c.pageFirst) << log;

    EXPECT_TRUE(FileExists(DriverSetupFile())) << "the setup programs stay";
    EXPECT_TRUE(FileExists(RuntimeFile()));
    EXPECT_TRUE(FileExists(world_.temp + ".ini")) << "the result file stays";
}

// Each known card and any other card.
INSTANTIATE_TEST_SUITE_P(Cards, SuccessfulInstall,
                         ::testing::Values(SuccessCase{"success-dev0008", "7.1", true, "&exit"},
                                           SuccessCase{"success-dev0004", "7.1", false, ""},
                                           SuccessCase{"success", "5.1", false, ""}));

// ---------------------------------------------------------------------------------------------

class FailedInstall : public InstallerScenario, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedInstall, ShowsItsTextWithTheBarAt98AndNoFinishButtonUntilClosed) {
    HWND window = StartReady(GetParam());
    ASSERT_NE(window, nullptr);
    ClickButton(window);
    ASSERT_TRUE(LogShows("setup: exit=", kInstallTimeoutMs)) << world_.Log();

    // The bar at 98: filled past 80, still empty near its right end.
    ASSERT_TRUE(WaitForScreen(kProgressBar, &BarFilledPast80, kEndTimeoutMs)) << "the bar did not reach 98";
    // The label shows a text, and neither face is on screen.
    EXPECT_TRUE(WaitForScreen(
        kLabel, [&](const ScreenPicture& label) { return label.Differences(readyLabel_) > 200; }, kEndTimeoutMs));
    const ScreenPicture button = ReadWindowArea(kButton);
    EXPECT_LT(FaceShown(button, embedded::finishFaceA), 0.5);
    EXPECT_LT(FaceShown(button, embedded::finishFaceB), 0.5);
    EXPECT_LT(FaceShown(button, embedded::installFaceNormal), 0.5);

    // A click where the buttons were does nothing; the program runs on until it is closed.
    ClickButton(window);
    EXPECT_FALSE(Ended(2000));
    EXPECT_EQ(world_.Log().find("mixer: opened"), Text::npos) << world_.Log();
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs));
    ExpectInstallFilesRemoved();
}

// A result file that is missing, without "jjdd", without "hwids" beside the success line, and with
// the success line in other letter case.
INSTANTIATE_TEST_SUITE_P(Results, FailedInstall, ::testing::Values("no-result", "no-jjdd", "no-hwids", "other-case"));

// ---------------------------------------------------------------------------------------------

class RegisteredRuntime : public InstallerScenario, public ::testing::WithParamInterface<const char*> {};

TEST_P(RegisteredRuntime, IsNeitherWrittenNorStarted) {
    ASSERT_TRUE(RuntimeProductKeys::Register(GetParam()));
    HWND window = StartReady("failure", "register");
    ASSERT_NE(window, nullptr);
    ClickButton(window);
    ASSERT_TRUE(LogShows("setup: exit=", kInstallTimeoutMs)) << world_.Log();
    EXPECT_FALSE(FileExists(RuntimeFile()));
    EXPECT_EQ(world_.Log().find("redist:"), Text::npos) << world_.Log();
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs));
}

// Either of the runtime's two product registrations.
INSTANTIATE_TEST_SUITE_P(Registrations, RegisteredRuntime,
                         ::testing::Values(RuntimeProductKeys::kFirst, RuntimeProductKeys::kSecond));

// ---------------------------------------------------------------------------------------------

enum class InstallStage { Counting, Installing, Succeeded };
enum class CloseWay { TitleButton, CloseRequest };

struct CloseCase {
    InstallStage stage;
    CloseWay way;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    static constexpr const char* kStages[] = {"counting", "installing", "succeeded"};
    *out << kStages[static_cast<int>(c.stage)]
         << (c.way == CloseWay::TitleButton ? ", title button" : ", close request");
}

class ClosedInstall : public InstallerScenario, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosedInstall, RemovesTheInstallFilesAndEnds) {
    const CloseCase& c = GetParam();
    // Slow enough a setup that the close comes while it runs.
    HWND window = StartReady(c.stage == InstallStage::Installing ? "slow:60" : "success");
    ASSERT_NE(window, nullptr);
    ClickButton(window);
    switch (c.stage) {
    case InstallStage::Counting:
        // The bar shows and counts on the window's timer; the workers start only at 80.
        ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowArea(kBarLeftOfButton) != readyBar_; }, kEndTimeoutMs));
        break;
    case InstallStage::Installing:
        ASSERT_TRUE(LogShows("setup: scenario=slow", kInstallTimeoutMs)) << world_.Log();
        // The runtime's setup has done its part and ended, so its file can be removed.
        EXPECT_TRUE(LogShows("redist: registered=", kEndTimeoutMs)) << world_.Log();
        EXPECT_TRUE(PumpMessagesUntil(
            [&] {
                creations_.Collect();
                return creations_.AllEnded(installer_text::kRuntimeProgram);
            },
            kEndTimeoutMs));
        EXPECT_TRUE(WaitForSteadyScreen(kProgressBar));
        EXPECT_FALSE(BarFilledPast80(ReadWindowArea(kProgressBar))) << "the bar stands at 80 while the setup runs";
        break;
    case InstallStage::Succeeded:
        ASSERT_TRUE(LogShows("setup: exit=0", kInstallTimeoutMs)) << world_.Log();
        ASSERT_TRUE(WaitForScreen(kButton, &FinishButtonShown, kEndTimeoutMs));
        break;
    }
    if (c.way == CloseWay::TitleButton)
        ClickAt(window, kTitleCloseButton);
    else
        PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the close ends the program";
    EXPECT_FALSE(IsWindow(window));
    creations_.Collect();
    if (c.stage == InstallStage::Counting) {
        EXPECT_EQ(world_.Log().find("setup: "), Text::npos) << "closed before the setup started";
    }
    if (c.stage == InstallStage::Installing) {
        EXPECT_FALSE(creations_.AllEnded(installer_text::kDriverSetupProgram)) << "the setup itself runs on";
        EXPECT_EQ(world_.Log().find("setup: exit="), Text::npos);
    }
    EXPECT_EQ(world_.Log().find("mixer: opened"), Text::npos);
    ExpectInstallFilesRemoved(/*driverSetupRuns=*/c.stage == InstallStage::Installing);
}

// Each stage between the install click and the finish, closed by the title bar's button and by a
// close request (the ready and failed windows are closed in other tests).
INSTANTIATE_TEST_SUITE_P(Stages, ClosedInstall,
                         ::testing::Values(CloseCase{InstallStage::Counting, CloseWay::TitleButton},
                                           CloseCase{InstallStage::Counting, CloseWay::CloseRequest},
                                           CloseCase{InstallStage::Installing, CloseWay::TitleButton},
                                           CloseCase{InstallStage::Installing, CloseWay::CloseRequest},
                                           CloseCase{InstallStage::Succeeded, CloseWay::TitleButton},
                                           CloseCase{InstallStage::Succeeded, CloseWay::CloseRequest}));

}  // namespace
