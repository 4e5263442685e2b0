#pragma once
// Cursors for the cursor tests of forms and controls: a small cursor file written into a
// scratch folder, the class cursor of a window, and whether a cursor is still alive.

#include <windows.h>

#include <cstdint>
#include <fstream>

#include "platform/values.h"
#include "tests/support/test_support.h"

namespace form_test {

// A 32 x 32 monochrome cursor file.
inline Bytes MonochromeCursorFile() {
    Bytes file;
    auto put16 = [&](int v) {
        file.push_back(static_cast<std::uint8_t>(v & 0xFF));
        file.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(static_cast<int>(v & 0xFFFF));
        put16(static_cast<int>(v >> 16));
    };
    const std::uint32_t imageSize = 40 + 8 + 128 + 128;
    put16(0);
    put16(2);   // cursor
    put16(1);
    file.push_back(32);
    file.push_back(32);
    file.push_back(2);
    file.push_back(0);
    put16(3);   // hot spot
    put16(3);
    put32(imageSize);
    put32(22);
    put32(40);
    put32(32);
    put32(64);   // XOR and AND masks
    put16(1);
    put16(1);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    put32(0x00000000);   // black
    put32(0x00FFFFFF);   // white
    for (int i = 0; i < 128; ++i) file.push_back(static_cast<std::uint8_t>(i % 8 < 4 ? 0xF0 : 0x0F));
    for (int i = 0; i < 128; ++i) file.push_back(static_cast<std::uint8_t>(i < 64 ? 0x00 : 0xFF));
    return file;
}

// The cursor of the window's class.
inline HCURSOR ClassCursorOf(HWND window) {
    return reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(GetClassLongA(window, GCL_HCURSOR)));
}

// True while the cursor handle is not destroyed.
inline bool CursorAlive(HCURSOR cursor) {
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info)) return false;
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
}

// Writes the cursor file into the folder; answers its path.
inline Text WriteCursorFile(const ScratchFolder& folder, const Text& name) {
    const Text path = folder.File(name);
    const Bytes bytes = MonochromeCursorFile();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace form_test
