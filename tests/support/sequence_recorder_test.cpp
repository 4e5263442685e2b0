/*
 * Exercises SequenceRecorder against kResize, a three-entry table whose middle entry is optional
 * and whose last entry checks both parameters. Mismatch walks the expected entries with one cursor
 * into the records: a matching record advances the cursor, and an optional entry that does not
 * match is skipped without using up a record. The tests cover matching with and without the
 * optional entry, a mismatch in the number or in a checked parameter, unchecked parameters,
 * missing or extra records, where a failure is reported, and records made on another thread.
 */
#include "tests/support/sequence_recorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

// A made-up sequence: what a resize of a plain window might deliver.
const SequenceEntry kResize[] = {
    {WM_WINDOWPOSCHANGING},
    {WM_NCCALCSIZE, kOptional},
    {WM_SIZE, kCheckWParam | kCheckLParam, SIZE_RESTORED, MAKELPARAM(30, 20)},
};

TEST(SequenceRecorder, ASequenceMatchesWithOrWithoutItsOptionalEntries) {
    SequenceRecorder recorder;
    recorder.Record(WM_WINDOWPOSCHANGING);
    // The optional entry has no check flags, so the wParam of 1 is not compared.
    recorder.Record(WM_NCCALCSIZE, 1);
    recorder.Record(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20));
    EXPECT_SEQUENCE(recorder, kResize, "with the optional entry");

    recorder.Clear();
    recorder.Record(WM_WINDOWPOSCHANGING);
    recorder.Record(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20));
    // WM_SIZE does not match the optional WM_NCCALCSIZE entry, so that entry is skipped and the
    // same record then matches entry 2.
    EXPECT_SEQUENCE(recorder, kResize, "without it");
}

TEST(SequenceRecorder, AnEntryThatDiffersInNumberOrCheckedParameterIsReported) {
    struct Case {
        const char* what;
        UINT number;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each case differs from entry 2 in a single field. Entry 0 matches, entry 1 is skipped, and
    // the failure is therefore reported at "expected entry 2".
    const Case cases[] = {
        {"another message", WM_MOVE, SIZE_RESTORED, MAKELPARAM(30, 20)},
        {"another wParam", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(30, 20)},
        {"another lParam", WM_SIZE, SIZE_RESTORED, MAKELPARAM(31, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SequenceRecorder recorder;
        recorder.Record(WM_WINDOWPOSCHANGING);
        recorder.Record(c.number, c.wParam, c.lParam);
        EXPECT_FALSE(recorder.Mismatch(kResize).empty());
        EXPECT_NONFATAL_FAILURE(EXPECT_SEQUENCE(recorder, kResize, "resize"), "resize: expected entry 2");
    }
}

TEST(SequenceRecorder, UncheckedParametersAreNotCompared) {
    SequenceRecorder recorder;
    // Entry 0 has only kCheckNumber, so 5 and 6 are ignored.
    recorder.Record(WM_WINDOWPOSCHANGING, 5, 6);
    recorder.Record(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20));
    EXPECT_EQ(recorder.Mismatch(kResize), "");
}

TEST(SequenceRecorder, MissingAndExtraRecordsAreReported) {
    SequenceRecorder recorder;
    recorder.Record(WM_WINDOWPOSCHANGING);
    // Entry 1 is skipped, and entry 2 then finds no record left.
    EXPECT_NE(recorder.Mismatch(kResize).find("the records ended"), std::string::npos);
    recorder.Record(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20));
    // All three entries are matched and WM_PAINT is left over, so the report starts with
    // "unexpected".
    recorder.Record(WM_PAINT);
    EXPECT_NE(recorder.Mismatch(kResize).find("unexpected"), std::string::npos);
}

TEST(SequenceRecorder, AFailureIsReportedAtTheCallersLine) {
    SequenceRecorder recorder;
    testing::TestPartResultArray results;
    int line = 0;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The comma keeps the line capture on the same line as the macro, whose default
        // source_location argument is evaluated at this call site.
        EXPECT_SEQUENCE(recorder, kResize, "empty"), line = __LINE__;
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.GetTestPartResult(0).line_number(), line);
    EXPECT_STREQ(results.GetTestPartResult(0).file_name(), __FILE__);
}

TEST(SequenceRecorder, RecordsFromAnotherThreadKeepTheirOrder) {
    SequenceRecorder recorder;
    recorder.Record(WM_WINDOWPOSCHANGING);
    std::thread other([&] { recorder.Record(WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20)); });
    // The join happens before the comparison, and the recorder's mutex guards the vector shared by
    // both threads.
    other.join();
    EXPECT_SEQUENCE(recorder, kResize, "across threads");
}

}  // namespace
