/*
 * Converts a zero-terminated wide string to OEM-code-page text in two passes, one to size the
 * buffer and one to fill it, then trims the terminator.
 */
#include "gdip/gdip_oem_text.h"

#include <windows.h>

#include <string>

Text WideToOemText(const wchar_t* wide) {
    if (!wide) return {};
    const int bytes = WideCharToMultiByte(CP_OEMCP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    Text text(static_cast<std::size_t>(bytes), ' ');
    WideCharToMultiByte(CP_OEMCP, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}
