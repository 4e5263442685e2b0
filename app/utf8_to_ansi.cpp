/*
 * Converts UTF-8 to code page 936 in two steps. Each step calls Windows once to size the buffer
 * and once to fill it. If either sizing fails, the result is empty text.
 */
#include "app/utf8_to_ansi.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {
constexpr UINT kCodePage936 = 936;   // the installer's texts, whatever the system's ANSI code page
}  // namespace

Text Utf8ToAnsi(ByteView utf8) {
    if (utf8.empty()) return {};
    const auto* bytes = reinterpret_cast<const char*>(utf8.data());
    const int count = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, bytes, count, nullptr, 0);
    if (wideLength <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, count, wide.data(), wideLength);
    const int ansiLength = WideCharToMultiByte(kCodePage936, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) return {};
    Text text(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(kCodePage936, 0, wide.data(), wideLength, text.data(), ansiLength, nullptr, nullptr);
    // The explicit byte count converts embedded zero bytes too; cutting at the first zero drops it
    // and everything after.
    text.resize(std::strlen(text.c_str()));   // the stored bytes carry their own terminating zero
    return text;
}
