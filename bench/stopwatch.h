#pragma once
// Wall-clock timing for the benchmark: a high-resolution stopwatch and the median of a sample.

#include <windows.h>

#include <vector>

class Stopwatch {
public:
    Stopwatch() noexcept { Restart(); }
    void Restart() noexcept { QueryPerformanceCounter(&start_); }
    // Milliseconds since construction or the last Restart.
    double ElapsedMs() const noexcept;

private:
    LARGE_INTEGER start_{};
};

// The median of the values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);
