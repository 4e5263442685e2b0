/*
 * Tests how the installer reads the driver setup's result file and what it then shows.
 * ReadResultFile and PutResultFile note the file's state with NoteResultFileBefore, which gives
 * the setup's start time, and only then write the file, so it counts as written by the setup;
 * writing it before the note makes it a leftover. Two tables drive the reading: kResultCases vary
 * what the file holds, and kStaleCases vary when it was written. The ReadSetupResult tests then
 * check the lines a RecordingView records and the fields left in InstallerState.
 */
#include "app/setup_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/app/recording_view.h"
#include "tests/support/test_support.h"

namespace {

// The defaults: kNoCard stands for hwids when no usable hwids is found, and kDefaultFailure stands
// for the text when jjdd is absent or the file is not taken.
constexpr char kNoCard[] = "未能检测到声卡设备";
constexpr char kDefaultFailure[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";
constexpr char kSuccess[] = "Drivers installed successfully.";
constexpr char kDev0008[] = "PCI\\VEN_1102&DEV_0008&CC_040100";

// A case succeeds only when hwids is present and differs from kNoCard and jjdd equals kSuccess
// exactly; "other case" and "extra text" show that case and trailing text both fail.
struct ResultCase {
    const char* name;
    const char* content;   // null: no result file
    const char* hwids;
    const char* text;
    bool succeeded;
};

// The result file as the driver setup leaves it, and what the installer makes of it.
const ResultCase kResultCases[] = {
    {"success", "[配置]\r\nhwids=PCI\\VEN_1102&DEV_0008&CC_040100\r\njjdd=Drivers installed successfully.\r\n",
     kDev0008, kSuccess, true},
    {"any hardware id", "[配置]\r\nhwids=x\r\njjdd=Drivers installed successfully.\r\n", "x", kSuccess, true},
    {"no file", nullptr, kNoCard, kDefaultFailure, false},
    {"jjdd missing", "[配置]\r\nhwids=PCI\\VEN_1102&DEV_0008&CC_040100\r\n", kDev0008, kDefaultFailure, false},
    {"hwids missing", "[配置]\r\njjdd=Drivers installed successfully.\r\n", kNoCard, kSuccess, false},
    {"hwids is the default text", "[配置]\r\nhwids=未能检测到声卡设备\r\njjdd=Drivers installed successfully.\r\n",
     kNoCard, kSuccess, false},
    {"other case", "[配置]\r\nhwids=x\r\njjdd=drivers installed successfully.\r\n", "x",
     "drivers installed successfully.", false},
    {"extra text", "[配置]\r\nhwids=x\r\njjdd=Drivers installed successfully. (2)\r\n", "x",
     "Drivers installed successfully. (2)", false},
    {"the setup's own failure", "[配置]\r\nhwids=x\r\njjdd=安装失败-未找到\r\n", "x", "安装失败-未找到", false},
    {"blanks the ini read trims", "[配置]\r\nhwids = x \r\njjdd =  Drivers installed successfully.  \r\n", "x",
     kSuccess, true},
    {"keys of another section", "[其他]\r\nhwids=x\r\njjdd=Drivers installed successfully.\r\n", kNoCard,
     kDefaultFailure, false},
};

// Writes the text without its terminating NUL; `content` must not be null here.
bool WriteResultFile(const Text& path, const char* content) {
    return WriteFileBytes(path, ByteView(reinterpret_cast<const std::uint8_t*>(content), std::char_traits<char>::length(content)));
}

// FILETIME counts 100-nanosecond steps, so 10'000'000 of them make one second; three seconds are
// 30'000'000.
constexpr FileTime kSecond = 10'000'000;

bool SetLastWriteTime(const Text& path, FileTime time) {
    // Opened with FILE_WRITE_ATTRIBUTES only, so just the times change; a file that cannot be
    // opened answers false.
    FileHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The 64-bit time is split into its low and high 32 bits, as FILETIME holds them.
    const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    return file && SetFileTime(file.get(), nullptr, nullptr, &written);
}

// Where the result file stands around the setup's start.
struct Timing {
    bool thereBefore = false;           // already there when the setup starts
    bool readOnly = false;              // and read-only
    FileTime writtenBeforeStart = 0;    // else written since, its last-write time this long before the start
};

// Puts the result file (`content`; null: none) as `timing` says and reads it as the setup's result.
SetupResult ReadResultFile(const char* content, const Timing& timing = {}) {
    ScratchFolder folder;
    const Text ini = folder.File(".ini");
    // Written before the note, so the note sees the file as already there.
    if (timing.thereBefore) {
        EXPECT_TRUE(WriteResultFile(ini, content));
        if (timing.readOnly) SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // setupStart, taken here, is the time the backdating below counts from.
    const ResultFileBefore before = NoteResultFileBefore(ini);
    if (!timing.thereBefore && content) {
        EXPECT_TRUE(WriteResultFile(ini, content));
        if (timing.writtenBeforeStart != 0) {
            // An hour or three seconds before the start makes the file stale; one second still
            // falls within the file system's time step and is taken.
            EXPECT_TRUE(SetLastWriteTime(ini, before.setupStart - timing.writtenBeforeStart));
        }
    }
    const SetupResult result = ReadSetupResultFile(ini, before);
    // Done after the read, so a read-only file is not left read-only when the folder goes.
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    return result;
}

struct StaleCase {
    const char* name;
    Timing timing;
    // Whether the success content is read as success under this timing.
    bool taken;
};

// The success file around the setup's start: only a file the setup wrote is its result.
const StaleCase kStaleCases[] = {
    {"written after the start", {}, true},
    {"there before the start", {.thereBefore = true}, false},
    {"there before, read-only", {.thereBefore = true, .readOnly = true}, false},
    {"appeared, but last written an hour before the start", {.writtenBeforeStart = 3600 * kSecond}, false},
    {"appeared, last written three seconds before the start", {.writtenBeforeStart = 3 * kSecond}, false},
    {"appeared, last written within the file system's time step before it", {.writtenBeforeStart = kSecond}, true},
};

}  // namespace

// Every file here is written after the note, so only its content decides the result.
TEST(SetupResultFile, DecidesBetweenSuccessAndFailure) {
    for (const ResultCase& c : kResultCases) {
        SCOPED_TRACE(c.name);
        const SetupResult result = ReadResultFile(c.content);
        EXPECT_EQ(result.hwids, c.hwids);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.succeeded, c.succeeded);
    }
}

TEST(SetupResultFile, OnlyAFileWrittenSinceTheSetupStartedIsTaken) {
    for (const StaleCase& c : kStaleCases) {
        SCOPED_TRACE(c.name);
        // Always the success content, so a failure can come only from the timing, and it must fall
        // back to both defaults.
        const SetupResult result = ReadResultFile(kResultCases[0].content, c.timing);
        EXPECT_EQ(result.succeeded, c.taken);
        if (!c.taken) {
            EXPECT_EQ(result.hwids, kNoCard);
            EXPECT_EQ(result.text, kDefaultFailure);
        }
    }
}

namespace {
// The result file as the setup writes it once it has started; answers the file as it stood before.
ResultFileBefore PutResultFile(InstallerState& state, const ScratchFolder& folder, const char* content) {
    // Note first, then write, so the file counts as the setup's own.
    state.paths.resultIniPath = folder.File(".ini");
    const ResultFileBefore before = NoteResultFileBefore(state.paths.resultIniPath);
    if (content) WriteResultFile(state.paths.resultIniPath, content);
    return before;
}
}  // namespace

TEST(ReadSetupResult, SuccessFillsTheBarSwapsItForTheFinishButtonAndEmptiesTheLabel) {
    ScratchFolder folder;
    InstallerState state;
    const ResultFileBefore before = PutResultFile(state, folder, kResultCases[0].content);
    RecordingView view;
    ReadSetupResult(state, view, before);
    // Order matters: the bar fills to 100 and the background is reapplied before the bar and label
    // hide and the finish button shows; the label's text is emptied last.
    EXPECT_EQ(view.Lines(), (std::vector<std::string>{"progress 100", "background", "progress hidden", "status hidden",
                                                      "finish shown", "status "}));
    EXPECT_EQ(state.installSucceeded.load(), 1);
    EXPECT_EQ(state.resultHwids, kDev0008);
    // On success resultText is emptied while resultHwids keeps the file's value.
    EXPECT_EQ(state.resultText, "");
}

TEST(ReadSetupResult, FailureShowsTheResultLineAndLeavesTheRestAlone) {
    ScratchFolder folder;
    InstallerState state;
    const ResultFileBefore before = PutResultFile(state, folder, nullptr);
    RecordingView view;
    ReadSetupResult(state, view, before);
    // Without a file only the label changes: the bar, buttons and background get no call, and
    // installSucceeded stays 0.
    EXPECT_EQ(view.Lines(), std::vector<std::string>{std::string("status ") + kDefaultFailure});
    EXPECT_EQ(state.installSucceeded.load(), 0);
    EXPECT_EQ(state.resultHwids, kNoCard);
    EXPECT_EQ(state.resultText, kDefaultFailure);
}

