// The benchmark program. tools/bench runs it under Wine in Xvfb in three ways and prints its rows
// as one table:
//   VeroBench --heading                    the table's heading
//   VeroBench [--rounds N] [--presents N]  rows (a) to (e) and (h), timed inside this process
//   VeroBench --launch SUBJECT YARDSTICK [--pairs N]
//                                          row (f): start-up to the first picture, paired
//   VeroBench --wait-picture               prints "ready", waits until a picture shows where the
//                                          installer's window lies, then rests the pointer on it

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_table.h"
#include "bench/in_process_bench.h"
#include "bench/launch_bench.h"
#include "bench/screen_probe.h"
#include "bench/stopwatch.h"

namespace {

// Where the installer's start-up window and the minimal program's window lie.
constexpr RECT kFormArea{50, 50, 50 + 744, 50 + 454};
constexpr DWORD kWaitPictureTimeoutMs = 120000;

int IntArgument(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    }
    return fallback;
}

bool HasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return true;
    }
    return false;
}

int RunLaunch(const std::string& subject, const std::string& yardstick, int pairs) {
    const std::optional<LaunchTimes> times = TimeLaunchPairs(subject, yardstick, kFormArea, pairs);
    const char* item = "(f) launch to first picture: VeroInstaller.exe";
    if (!times) {
        PrintRow({item, "n/a", "", "", "a program did not start or showed nothing"});
        return 1;
    }
    PrintRow({item, FormatMs(Median(times->subjectMs)), FormatRatio(Median(times->ratios)),
              std::to_string(pairs),
              "ratio to the minimal layered program (" + FormatMs(Median(times->yardstickMs)) + "), pair by pair"});
    return 0;
}

int RunWaitPicture() {
    ScreenProbe probe(kFormArea);
    probe.TakeReference();
    std::printf("ready\n");
    std::fflush(stdout);
    if (!probe.WaitForChange(kWaitPictureTimeoutMs)) return 1;
    const POINT centre = probe.Centre();
    SetCursorPos(centre.x, centre.y);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (HasArgument(argc, argv, "--heading")) {
        PrintTableHeading();
        return 0;
    }
    if (HasArgument(argc, argv, "--wait-picture")) return RunWaitPicture();
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--launch") == 0) {
            return RunLaunch(argv[i + 1], argv[i + 2], IntArgument(argc, argv, "--pairs", 20));
        }
    }
    InProcessOptions options;
    options.rounds = IntArgument(argc, argv, "--rounds", options.rounds);
    options.presents = IntArgument(argc, argv, "--presents", options.presents);
    RunInProcessBench(options);
    return 0;
}
