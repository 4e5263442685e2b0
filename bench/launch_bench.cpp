/*
 * Times a program from its CreateProcessA call to the first change of the screen inside a
 * rectangle, read through a ScreenProbe whose reference is taken before the start. The program is
 * then ended, and the screen is awaited back at the reference. TimeLaunchPairs alternates subject
 * and yardstick launches after one uncounted pair, and a single failed launch empties the whole
 * result.
 */
#include "bench/launch_bench.h"

#include "bench/screen_probe.h"
#include "bench/stopwatch.h"

namespace {

constexpr DWORD kFirstPictureTimeoutMs = 30000;
constexpr DWORD kGoneTimeoutMs = 5000;

// The folder part of a full path, without its last backslash.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    // A path with no separator gives the current folder: "setup.exe" yields ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::optional<double> TimeOneLaunch(const std::string& program, const RECT& area) {
    ScreenProbe probe(area);
    probe.TakeReference();

    // Named by its full path as the application name, the command line quoting it.
    std::string commandLine = "\"" + program + "\"";
    const std::string folder = FolderOf(program);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Started before CreateProcessA, so process creation itself counts in the time.
    const Stopwatch watch;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        return std::nullopt;
    }
    const bool shown = probe.WaitForChange(kFirstPictureTimeoutMs);
    const double elapsed = watch.ElapsedMs();

    // The program is ended and the screen awaited back at its reference before answering, so the
    // next launch's reference is not taken over this window.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, kGoneTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    probe.WaitForReference(kGoneTimeoutMs);
    // Checked only after the clean-up, so a timed-out program is still ended.
    if (!shown) return std::nullopt;
    return elapsed;
}

std::optional<LaunchTimes> TimeLaunchPairs(const std::string& subject, const std::string& yardstick,
                                           const RECT& area, int pairs) {
    // The first pair warms the file cache and Wine's own start-up paths.
    if (!TimeOneLaunch(subject, area) || !TimeOneLaunch(yardstick, area)) return std::nullopt;
    LaunchTimes times;
    for (int i = 0; i < pairs; ++i) {
        const std::optional<double> a = TimeOneLaunch(subject, area);
        const std::optional<double> b = TimeOneLaunch(yardstick, area);
        if (!a || !b) return std::nullopt;
        times.subjectMs.push_back(*a);
        times.yardstickMs.push_back(*b);
        // A zero yardstick time gives ratio 0 rather than a division; 300 ms against 150 ms gives
        // 2.0.
        times.ratios.push_back(*b > 0.0 ? *a / *b : 0.0);
    }
    return times;
}
