#include "tests/app/install_world.h"

#include <gtest/gtest.h>

namespace {

// The default value of a key under HKEY_CLASSES_ROOT; empty when there is none.
Text ClassesDefault(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    char value[MAX_PATH] = {};
    DWORD size = sizeof value - 1;
    const bool read = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
                      ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? Text(value) : Text();
}

constexpr char kMachineOpener[] = "C:\\Program Files\\Machine\\opener.exe";

}  // namespace

// Run only by the test below, in a process of its own: what a test program does outside Wine.
TEST(PresetAssociation, DISABLED_RefusesOutsideWine) {
    PresetAssociation presets("C:\\tests\\mixer.exe", /*underWine=*/false);
    ADD_FAILURE() << "the association was taken over outside Wine";
}

TEST(PresetAssociation, OutsideWineTheProgramEndsWithOneLineAndTouchesNoAssociation) {
    // The machine's own association, as a test program would find it on Windows.
    const PresetAssociation machine(kMachineOpener);
    const Text command = ClassesDefault(PresetAssociation::kCommandKey);
    ASSERT_EQ(command, "\"" + Text(kMachineOpener) + "\" \"%1\"");

    const RunAlone run = RunTestAlone("PresetAssociation.DISABLED_RefusesOutsideWine", 30000);
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, kRefusedOutsideWineExitCode) << run.output;
    EXPECT_NE(run.output.find("refused: these tests replace and remove the \".vero\" file association"), Text::npos)
        << run.output;
    EXPECT_EQ(run.output.find("taken over"), Text::npos) << run.output;
    EXPECT_EQ(ClassesDefault(".vero"), "VeroTestPreset") << "the association was removed";
    EXPECT_EQ(ClassesDefault(PresetAssociation::kCommandKey), command) << "the association was changed";
}
