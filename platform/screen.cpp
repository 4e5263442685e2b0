/*
 * Copies a window's whole rectangle, borders and title bar included, through its window DC into a
 * 32-bit DIB section, and wraps those pixels in a BMP file and info header.
 */
#include "platform/screen.h"

#include <cstring>

POINT CursorPosition() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

Bytes ScreenshotWindow(HWND window) {
    RECT rect{};
    if (!IsWindow(window) || !GetWindowRect(window, &rect)) return {};
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width < 1 || height < 1) return {};

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;   // bottom-up, as a BMP file stores it
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // For example, a 200×100 window gives 80,000 pixel bytes and a file of 14 + 40 + 80,000 =
    // 80,054 bytes.
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * 4;

    Bytes file(sizeof(BITMAPFILEHEADER) + sizeof header + pixelBytes);
    HDC windowDc = GetWindowDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    // The header alone serves as the BITMAPINFO, because BI_RGB at 32 bits needs no colour table.
    HBITMAP bitmap = CreateDIBSection(windowDc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (memoryDc && bitmap) {
        HGDIOBJ old = SelectObject(memoryDc, bitmap);
        ok = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != FALSE;
        // Makes sure BitBlt has finished writing into bits before memcpy reads them.
        GdiFlush();
        // The old object is put back first, because a bitmap still selected into a DC cannot be
        // deleted.
        SelectObject(memoryDc, old);
        if (ok) std::memcpy(file.data() + sizeof(BITMAPFILEHEADER) + sizeof header, bits, pixelBytes);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memoryDc) DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    if (!ok) return {};

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;   // "BM"
    fileHeader.bfSize = static_cast<DWORD>(file.size());
    // The pixels start right after the two headers, since no palette lies between them.
    fileHeader.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof header;
    std::memcpy(file.data(), &fileHeader, sizeof fileHeader);
    std::memcpy(file.data() + sizeof fileHeader, &header, sizeof header);
    return file;
}
