#include "bench/stopwatch.h"

#include <algorithm>

double Stopwatch::ElapsedMs() const noexcept {
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Counter ticks over ticks per second: 3,000,000 ticks at 10 MHz give 300 ms.
    return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Takes a copy, so sorting leaves the caller's values in order; {4,1,3,2} sorts to 1,2,3,4 and
// gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}
