#pragma once
// Start-up to the first picture, timed from a launcher: the program is started, the screen
// inside its window's rectangle is watched until the window's first picture shows there, then
// the program is ended and the launcher waits until the screen is as before.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct LaunchTimes {
    std::vector<double> subjectMs;    // one per counted run
    std::vector<double> yardstickMs;  // the paired run of the yardstick
    std::vector<double> ratios;       // subject / yardstick, pair by pair
};

// Runs the subject and the yardstick in turn (one uncounted warm-up pair first), `pairs` times
// each. Both must show their first picture inside `area`. Empty when a program cannot be
// started or shows nothing within the time bound.
std::optional<LaunchTimes> TimeLaunchPairs(const std::string& subject, const std::string& yardstick,
                                           const RECT& area, int pairs);

// Starts the program and answers the milliseconds until its first picture (nullopt on failure);
// the program is ended before the answer.
std::optional<double> TimeOneLaunch(const std::string& program, const RECT& area);
