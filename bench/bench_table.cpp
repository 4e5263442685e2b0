/*
 * Prints rows in the heading's fixed-width columns and flushes each line at once, so piped output
 * arrives line by line.
 */
#include "bench/bench_table.h"

#include <cstdio>

void PrintTableHeading() {
    std::printf("%-50s %12s %8s %5s  %s\n", "item", "median", "ratio", "runs", "note");
    std::fflush(stdout);
}

void PrintRow(const BenchRow& row) {
    std::printf("%-50s %12s %8s %5s  %s\n", row.item.c_str(), row.median.c_str(), row.ratio.c_str(),
                row.runs.c_str(), row.note.c_str());
    std::fflush(stdout);
}

std::string FormatMs(double ms) {
    char text[32];
    // Two decimals: 10.4 gives "10.40 ms".
    std::snprintf(text, sizeof text, "%.2f ms", ms);
    return text;
}

std::string FormatRatio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}
