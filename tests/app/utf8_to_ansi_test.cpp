/*
 * Checks that Utf8ToAnsi turns UTF-8 bytes into code page 936 text, stopping at a stored zero or
 * at the end of the bytes, and gives empty text for no bytes or a lone zero.
 */
#include "app/utf8_to_ansi.h"

#include <gtest/gtest.h>

namespace {
// Copies the UTF-8 text without its terminator; withZero appends one zero byte, so both endings
// can be tested.
Bytes Utf8(const char8_t* text, bool withZero) {
    Bytes bytes;
    for (const char8_t* p = text; *p; ++p) bytes.push_back(static_cast<std::uint8_t>(*p));
    if (withZero) bytes.push_back(0);
    return bytes;
}
}  // namespace

TEST(Utf8ToAnsi, GivesCodePage936TextUpToTheStoredZero) {
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8".ini", true)), ".ini");
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8".ini", false)), ".ini");
    // "配置" in code page 936, from its UTF-8 bytes.
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8"配置", true)), "\xC5\xE4\xD6\xC3");
    EXPECT_EQ(Utf8ToAnsi(Utf8(u8"基础效果\\5.1唱歌聊天.vero", false)), "基础效果\\5.1唱歌聊天.vero");
}

TEST(Utf8ToAnsi, EmptyBytesGiveEmptyText) {
    EXPECT_EQ(Utf8ToAnsi({}), "");
    EXPECT_EQ(Utf8ToAnsi(Bytes{0}), "");
}
