#include "app/setup_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/app/recording_view.h"
#include "tests/support/test_support.h"

namespace {

constexpr char kNoCard[] = "未能检测到声卡设备";
constexpr char kDefaultFailure[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";
constexpr char kSuccess[] = "Drivers installed successfully.";
constexpr char kDev0008[] = "PCI\\VEN_1102&DEV_0008&CC_040100";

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

}  // namespace

TEST(SetupResultFile, DecidesBetweenSuccessAndFailure) {
    for (const ResultCase& c : kResultCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const Text ini = folder.File(".ini");
        const ResultFileBefore before = NoteResultFileBefore(ini);   // the setup writes the file after its start
        if (c.content) {
            ASSERT_TRUE(WriteFileBytes(ini, ByteView(reinterpret_cast<const std::uint8_t*>(c.content),
                                                     std::char_traits<char>::length(c.content))));
        }
        const SetupResult result = ReadSetupResultFile(ini, before);
        EXPECT_EQ(result.hwids, c.hwids);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.succeeded, c.succeeded);
    }
}

namespace {
// The result file as the setup writes it once it has started; answers the file as it stood before.
ResultFileBefore PutResultFile(InstallerState& state, const ScratchFolder& folder, const char* content) {
    state.paths.resultIniPath = folder.File(".ini");
    const ResultFileBefore before = NoteResultFileBefore(state.paths.resultIniPath);
    if (content)
        WriteFileBytes(state.paths.resultIniPath,
                       ByteView(reinterpret_cast<const std::uint8_t*>(content), std::char_traits<char>::length(content)));
    return before;
}
}  // namespace

TEST(ReadSetupResult, SuccessFillsTheBarSwapsItForTheFinishButtonAndEmptiesTheLabel) {
    ScratchFolder folder;
    InstallerState state;
    const ResultFileBefore before = PutResultFile(state, folder, kResultCases[0].content);
    RecordingView view;
    ReadSetupResult(state, view, before);
    EXPECT_EQ(view.Lines(), (std::vector<std::string>{"progress 100", "background", "progress hidden", "status hidden",
                                                      "finish shown", "status "}));
    EXPECT_EQ(state.installSucceeded.load(), 1);
    EXPECT_EQ(state.resultHwids, kDev0008);
    EXPECT_EQ(state.resultText, "");
}

TEST(ReadSetupResult, FailureShowsTheResultLineAndLeavesTheRestAlone) {
    ScratchFolder folder;
    InstallerState state;
    const ResultFileBefore before = PutResultFile(state, folder, nullptr);
    RecordingView view;
    ReadSetupResult(state, view, before);
    EXPECT_EQ(view.Lines(), std::vector<std::string>{std::string("status ") + kDefaultFailure});
    EXPECT_EQ(state.installSucceeded.load(), 0);
    EXPECT_EQ(state.resultHwids, kNoCard);
    EXPECT_EQ(state.resultText, kDefaultFailure);
}
