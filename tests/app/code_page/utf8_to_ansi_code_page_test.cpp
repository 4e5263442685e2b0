// Started with a system ANSI code page other than 936 (the test session runs this program so):
// the installer's own texts still come out in code page 936.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/utf8_to_ansi.h"

namespace {
Bytes Utf8(const char8_t* text) {
    Bytes bytes;
    for (const char8_t* p = text; *p; ++p) bytes.push_back(static_cast<std::uint8_t>(*p));
    bytes.push_back(0);
    return bytes;
}
}  // namespace

TEST(Utf8ToAnsiUnderAnotherCodePage, GivesCodePage936Text) {
    ASSERT_NE(GetACP(), 936u) << "the system's code page is 936 here, so this run shows nothing";
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8".ini")), ".ini");
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8"配置")), "\xC5\xE4\xD6\xC3");
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8"基础效果")), "\xBB\xF9\xB4\xA1\xD0\xA7\xB9\xFB");
}
