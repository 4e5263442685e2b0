#pragma once
// The benchmark's one table: every item on one line, in fixed columns, so rows printed by
// different runs (this program's modes and the script around it) line up under one heading.

#include <string>

struct BenchRow {
    std::string item;     // "(b) SkinForm.Present(false)"
    std::string median;   // "10.40 ms"; a count or "n/a" where no time applies
    std::string ratio;    // "1.70x" to the item's yardstick; empty where none applies
    std::string runs;     // repetitions behind the median
    std::string note;     // what the ratio is taken against, or why the item is missing
};

void PrintTableHeading();
void PrintRow(const BenchRow& row);

std::string FormatMs(double ms);
std::string FormatRatio(double ratio);
