// The real installer closed at random moments of an install, and ended by itself on an installed
// package: each time the program ends promptly and normally, and every payload it wrote is on disk
// whole or not at all.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/system_places.h"
#include "resources/embedded.h"
#include "tests/app/installer_program.h"

using namespace installer_program;

namespace {

void ExpectWholeOrNone(const Text& path, ByteView payload) {
    if (FileExists(path)) {
        EXPECT_EQ(ReadFileBytes(path), Bytes(payload.begin(), payload.end())) << path << " is there, but not whole";
    }
}

class InstallerCloses : public InstallerProgram {
protected:
    // The program has ended by itself, within `timeoutMs`, without a crash, and left no payload
    // half-written.
    void ExpectEndedNormallyWithPayloadsWholeOrNone(DWORD timeoutMs = kEndTimeoutMs) {
        EXPECT_TRUE(Ended(timeoutMs)) << "the program did not end";
        DWORD exitCode = 0;
        GetExitCodeProcess(process_.get(), &exitCode);
        EXPECT_EQ(exitCode, 0u) << "the program did not end normally";
        ExpectWholeOrNone(DriverSetupFile(), embedded::driverSetupProgram);
        ExpectWholeOrNone(RuntimeFile(), embedded::runtimeRedistributable);
    }
};

}  // namespace

TEST_F(InstallerCloses, AtRandomMomentsOfAnInstallTheProgramEndsPromptlyAndNormally) {
    // A few launches, each closed a random time after the install click (or before it).
    const Text seedText = EnvironmentVariable("VERO_CLOSE_SEED");
    const unsigned seed = seedText.empty() ? GetTickCount() : static_cast<unsigned>(std::stoul(seedText));
    std::printf("random closes: seed %u (VERO_CLOSE_SEED=%u repeats them)\n", seed, seed);
    std::mt19937 random(seed);
    for (int i = 0; i < 3; ++i) {
        const bool clicks = std::uniform_int_distribution<int>(0, 5)(random) != 0;
        const DWORD closeAfterMs = std::uniform_int_distribution<DWORD>(0, clicks ? 9000 : 500)(random);
        std::printf("random closes: launch %d closes %lu ms after %s\n", i, static_cast<unsigned long>(closeAfterMs),
                    clicks ? "the install click" : "the window shows");
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", launch " << i);
        // What an earlier launch's setup installed would read as an installed package.
        RemoveFile(world_.Paths().MixerProgram());

        Start("slow:2", {{"VERO_REDIST_SCENARIO", "none"}});
        HWND window = WaitForWindow();
        ASSERT_NE(window, nullptr);
        if (clicks) ClickButton(window);
        PumpMessagesUntil([] { return false; }, closeAfterMs);   // the random moment
        const DWORD closedAt = GetTickCount();
        PostMessageA(window, WM_CLOSE, 0, 0);
        ExpectEndedNormallyWithPayloadsWholeOrNone();
        std::printf("random closes: launch %d ended %lu ms after the close\n", i,
                    static_cast<unsigned long>(GetTickCount() - closedAt));
        // A close does not end a running setup: it runs to its end before the next launch.
        EXPECT_TRUE(world_.WaitForLog("setup: exit=", kInstallTimeoutMs,
                                      InstallWorld::Occurrences(world_.Log(), "setup: scenario=")))
            << world_.Log();
        if (HasFailure()) break;
    }
}

TEST_F(InstallerCloses, AnInstalledPackageEndsTheProgramWithThePayloadWholeOrNotThere) {
    const Text installDir = world_.programFiles + installer_text::kInstallFolder;
    CreateDirectoryA(installDir.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(installDir + installer_text::kMixerProgram, Bytes{'M', 'Z'}));
    Start("success");
    ExpectEndedNormallyWithPayloadsWholeOrNone(kStartTimeoutMs + kNoticeCountdownMs + kEndTimeoutMs);
    EXPECT_EQ(world_.Log().find("setup: "), Text::npos);
}
