/*
 * Tests the platform's folder, environment, registry and INI helpers against the real system. The
 * folder and registry cases use names whose last double-byte character ends in the byte of a
 * backslash, so any split made byte by byte would cut inside a character. The registry tests use a
 * fixture that creates a per-user key holding one value before each test and deletes the whole
 * test tree afterwards. The INI tests write files into a scratch folder and read them back.
 */
#include "platform/system_places.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/test_support.h"

TEST(SpecialFolders, BothEndWithBackslashAndExist) {
    for (int folder : {kAppDataFolder, kTempFolder}) {
        const Text path = GetSpecialFolderPath(folder);
        ASSERT_FALSE(path.empty()) << folder;
        EXPECT_EQ(path.back(), '\\') << folder;
        EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    }
    // The temp folder must be longer than a bare drive root such as "C:\", which has three
    // characters.
    EXPECT_EQ(GetSpecialFolderPath(kTempFolder).size() > 3, true);
    EXPECT_TRUE(GetSpecialFolderPath(5).empty());   // numbers of its own only: no CSIDL meaning
}

TEST(SpecialFolders, ABackslashIsAddedByCharacterNotByByte) {
    // "乗" ends in the byte of a backslash (0x81 0x5C) in code page 936.
    struct Case {
        const char* folder;
        const char* expected;
    };
    // An empty folder stays empty and gains no backslash, and a folder that already ends in one is
    // left as it is.
    const Case cases[] = {
        {"C:\\数据\\乗", "C:\\数据\\乗\\"},
        {"C:\\数据\\乗\\", "C:\\数据\\乗\\"},
        {"C:\\Temp", "C:\\Temp\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(WithTrailingBackslash(c.folder), c.expected);
    }
}

TEST(SpecialFolders, AFilesFolderEndsAtItsLastBackslashCharacter) {
    // "乗" ends in the byte of a backslash (0x81 0x5C): a split by byte would cut the name there.
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\数据\\乗", "C:\\数据\\"},
        {"C:\\数据 & (x86)\\Setup.7z", "C:\\数据 & (x86)\\"},
        {"C:\\Setup.7z", "C:\\"},
        {"Setup.7z", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.expected);
    }
}

TEST(Environment, SetAndMissingVariables) {
    SetEnvironmentVariableA("VERO_TEST_变量", "值 with spaces");
    EXPECT_EQ(EnvironmentVariable("VERO_TEST_变量"), "值 with spaces");
    EXPECT_EQ(EnvironmentVariable("VERO_TEST_NOT_SET"), "");
    EXPECT_FALSE(EnvironmentVariable("ProgramFiles").empty());
}

// Each test starts from a fresh key holding only ProductName, so "Version" is missing and the "X"
// key does not exist.
class RegistryTest : public testing::Test {
protected:
    static constexpr char kKey[] = "Software\\VeroInstallerTests\\Products\\6471EC68";
    void SetUp() override {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        const char value[] = "Runtime";
        // sizeof value counts the terminating null, so the stored string data includes it.
        RegSetValueExA(key, "ProductName", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        RegCloseKey(key);
    }
    // Deleting the tree from the test root also removes any values or keys a test added under it.
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeroInstallerTests"); }
};

TEST_F(RegistryTest, ValueExistsOnlyWhenKeyAndValueAreThere) {
    const Text key = kKey;
    EXPECT_TRUE(RegistryValueExists(HKEY_CURRENT_USER, key + "\\ProductName"));
    EXPECT_FALSE(RegistryValueExists(HKEY_CURRENT_USER, key + "\\Version"));            // key without the value
    EXPECT_FALSE(RegistryValueExists(HKEY_CURRENT_USER, key + "X\\ProductName"));       // missing key
    // The key is missing two levels above the value, so the lookup must fail on the key, not only
    // on the value.
    EXPECT_FALSE(RegistryValueExists(HKEY_CURRENT_USER, "Software\\VeroInstallerTests\\Nope\\Deeper\\ProductName"));
}

TEST_F(RegistryTest, APathIsSplitAtItsLastBackslashCharacter) {
    // The value's name ends in "乗", whose second byte is the byte of a backslash.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const char value[] = "x";
    ASSERT_EQ(RegSetValueExA(key, "名乗", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(RegistryValueExists(HKEY_CURRENT_USER, Text(kKey) + "\\名乗"));
    // Only "名乗" was stored, so a value named "乗" alone must not be found; the name has to be taken
    // whole after the last real backslash character.
    EXPECT_FALSE(RegistryValueExists(HKEY_CURRENT_USER, Text(kKey) + "\\乗"));
}

TEST(IniFiles, ValuesDefaultsAndChineseSections) {
    ScratchFolder folder;
    const Text ini = folder.File(".ini");   // an empty base name, as the driver setup writes it
    const char content[] = "[配置]\r\nhwids=PCI\\VEN_1102&DEV_0004&CC_040100\r\njjdd=Drivers installed successfully.\r\n";
    // Dropping the last byte of sizeof content keeps the string's terminating null out of the
    // file.
    ASSERT_TRUE(WriteFileBytes(ini, ByteView(reinterpret_cast<const std::uint8_t*>(content), sizeof content - 1)));

    EXPECT_EQ(ReadIniValue(ini, "配置", "hwids", "未能检测到声卡设备"), "PCI\\VEN_1102&DEV_0004&CC_040100");
    EXPECT_EQ(ReadIniValue(ini, "配置", "jjdd", "x"), "Drivers installed successfully.");
    EXPECT_EQ(ReadIniValue(ini, "配置", "missing", " 默认"), " 默认");
    EXPECT_EQ(ReadIniValue(ini, "其他", "hwids", "未能检测到声卡设备"), "未能检测到声卡设备");
    // With no file at all, the default is returned, just as for a missing section or key.
    EXPECT_EQ(ReadIniValue(folder.File("none.ini"), "配置", "hwids", "d"), "d");
}

TEST(IniFiles, LongValuesAreCutAtTheBufferSize) {
    ScratchFolder folder;
    const Text ini = folder.File("long.ini");
    const Text content = "[s]\r\nk=" + Text(12000, 'a') + "\r\n";
    ASSERT_TRUE(WriteFileBytes(ini, ByteView(reinterpret_cast<const std::uint8_t*>(content.data()), content.size())));
    // A 12000-character value comes back cut to exactly kIniValueCapacity - 1 characters, not
    // dropped and not empty.
    EXPECT_EQ(ReadIniValue(ini, "s", "k", ""), Text(kIniValueCapacity - 1, 'a'));
}
