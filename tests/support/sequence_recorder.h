#pragma once
// Records window messages or user events in the order they arrive and compares them with an
// expected sequence written as a static table, one entry a line:
//
//     // SkinForm::Create, plain form: what the owner hears.
//     const SequenceEntry kCreateNotices[] = {
//         {ToMessage(FormMessage::HostFormCreated), kCheckLParam, 0, kForm},
//         {WM_NCPAINT, kOptional},   // Wine sends it, Windows may not
//     };
//     EXPECT_SEQUENCE(recorder, kCreateNotices, "create");
//
// Tolerance for platform differences lives in the data (kOptional), not in the test's code. A
// mismatch is reported at the caller's line with both sequences. Records from any thread are
// kept in arrival order.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <source_location>
#include <span>
#include <sstream>
#include <string>
#include <vector>

// What an expected entry checks beyond the number; kOptional lets it be missing.
enum SequenceFlag : unsigned {
    kCheckNumber = 0,
    kCheckWParam = 1,
    kCheckLParam = 2,
    kOptional = 4,
};

// One expected message (or user event number, with the event's arguments in wParam and lParam).
struct SequenceEntry {
    UINT number = 0;
    unsigned flags = kCheckNumber;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class SequenceRecorder {
public:
    struct Seen {
        UINT number;
        WPARAM wParam;
        LPARAM lParam;
    };

    void Record(UINT number, WPARAM wParam = 0, LPARAM lParam = 0) {
        std::lock_guard lock(mutex_);
        seen_.push_back({number, wParam, lParam});
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }
    std::vector<Seen> Snapshot() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // Empty when the records match the expected sequence; otherwise what went wrong.
    std::string Mismatch(std::span<const SequenceEntry> expected) const {
        const std::vector<Seen> seen = Snapshot();
        std::size_t next = 0;
        for (std::size_t e = 0; e < expected.size(); ++e) {
            const SequenceEntry& want = expected[e];
            if (next < seen.size() && Matches(want, seen[next])) {
                ++next;
                continue;
            }
            if (want.flags & kOptional) continue;
            std::ostringstream out;
            out << "expected entry " << e << " (" << Describe(want) << ") but "
                << (next < seen.size() ? "got " + Describe(seen[next]) : std::string("the records ended"));
            return out.str() + Listing(expected, seen);
        }
        if (next < seen.size()) {
            return "unexpected " + Describe(seen[next]) + " after the expected sequence" + Listing(expected, seen);
        }
        return {};
    }

private:
    static bool Matches(const SequenceEntry& want, const Seen& got) {
        if (want.number != got.number) return false;
        if ((want.flags & kCheckWParam) && want.wParam != got.wParam) return false;
        if ((want.flags & kCheckLParam) && want.lParam != got.lParam) return false;
        return true;
    }
    static std::string Describe(UINT number, WPARAM wParam, LPARAM lParam) {
        std::ostringstream out;
        out << "0x" << std::hex << number << std::dec << " (" << number << ") w=" << wParam << " l=" << lParam;
        return out.str();
    }
    static std::string Describe(const SequenceEntry& e) {
        return Describe(e.number, e.wParam, e.lParam) + ((e.flags & kOptional) ? " optional" : "");
    }
    static std::string Describe(const Seen& s) { return Describe(s.number, s.wParam, s.lParam); }
    static std::string Listing(std::span<const SequenceEntry> expected, const std::vector<Seen>& seen) {
        std::ostringstream out;
        out << "\n  expected:";
        for (const SequenceEntry& e : expected) out << "\n    " << Describe(e);
        out << "\n  recorded:";
        for (const Seen& s : seen) out << "\n    " << Describe(s);
        return out.str();
    }

    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// The one comparator: a non-fatal failure at the caller's line naming the context.
inline bool ExpectSequence(const SequenceRecorder& recorder, std::span<const SequenceEntry> expected,
                           const char* context, std::source_location where = std::source_location::current()) {
    const std::string mismatch = recorder.Mismatch(expected);
    if (mismatch.empty()) return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << context << ": " << mismatch;
    return false;
}

#define EXPECT_SEQUENCE(recorder, expected, context) ExpectSequence((recorder), (expected), (context))
