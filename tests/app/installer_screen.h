#pragma once
// The installer's window as the screen shows it, read from outside the program: its place on the
// screen and places inside it, the screen read back, a click posted as the mouse posts it, and what
// a picture shows (a button's face, the progress bar's value, a caption). Shared by the end-to-end
// tests and by the stage watcher that tools/run drives the program with.
//
// Screen pictures are plain values owned by the caller; every read takes the whole area at once.
// GDI+ must be running for FaceShown.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/values.h"
#include "resources/embedded.h"

namespace installer_program {

// The start-up window's place on the screen, and places inside it (window coordinates): the install
// and finish buttons share one place (253 x 62 at 246, 320), the progress bar lies across it
// (722 x 17 at 10, 350), the status label above it (500 x 32 at 120, 310); the title bar ends 1 pixel
// inside the right edge with the 28-pixel minimize button and the 42-pixel close button (at 701, 1,
// 21 high).
constexpr RECT kWindowOnScreen{50, 50, 50 + 744, 50 + 454};
constexpr RECT kWholeWindow{0, 0, 744, 454};
constexpr RECT kButton{246, 320, 246 + 253, 320 + 62};
constexpr RECT kProgressBar{10, 350, 10 + 722, 350 + 17};
constexpr RECT kLabel{120, 310, 120 + 500, 310 + 32};
constexpr POINT kButtonCentre{246 + 126, 320 + 31};
constexpr POINT kTitleCloseButton{701 + 21, 1 + 10};

constexpr char kStartWindowClass[] = "VeroStartWindow";
constexpr char kNoticeTitle[] = "温馨提示：";   // the already-installed notice's title begins so

// A visible top-level window of the process (0: of any process): of the given class, or whose title
// begins with the text.
struct WindowSearch {
    DWORD process = 0;
    Text className;
    Text titlePrefix;
    HWND found = nullptr;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if ((search->process != 0 && process != search->process) || !IsWindowVisible(window)) return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    const bool matches = search->className.empty() ? Text(title).rfind(search->titlePrefix, 0) == 0
                                                   : Text(className) == search->className;
    if (!matches) return TRUE;
    search->found = window;
    return FALSE;
}

inline HWND FindVisibleWindow(WindowSearch search) {
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A left click at a place of the window, as the mouse delivers it.
inline void PostClick(HWND window, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(window, WM_MOUSEMOVE, 0, where);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(window, WM_LBUTTONUP, 0, where);
}

// Pixels of a screen area (0x00RRGGBB, top-down rows). Xvfb shows a layered window's picture over
// black, so only opaque colours and differences are compared.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
    // How many pixels differ from the same place of `other` (same size).
    int Differences(const ScreenPicture& other) const {
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if ((pixels[i] & 0xFFFFFF) != (other.pixels[i] & 0xFFFFFF)) ++count;
        return count;
    }
    // Some pixel shows the screen's black, as where no window has drawn yet.
    bool HasBlack() const {
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
    }
    bool operator==(const ScreenPicture& other) const {
        return width == other.width && height == other.height && Differences(other) == 0;
    }
    // The part at an area of this picture's own coordinates (inside it).
    ScreenPicture Part(const RECT& area) const {
        ScreenPicture part;
        part.width = area.right - area.left;
        part.height = area.bottom - area.top;
        part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) part.pixels.push_back(At(x, y));
        return part;
    }
    // Writes the picture as a 32-bit bitmap file, so it can be looked at.
    bool Save(const Text& path) const {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        const DWORD bits = static_cast<DWORD>(pixels.size() * sizeof(std::uint32_t));
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof header;
        file.bfSize = file.bfOffBits + bits;
        FileHandle out(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return false;
        DWORD written = 0;
        return WriteFile(out.get(), &file, sizeof file, &written, nullptr) &&
               WriteFile(out.get(), &header, sizeof header, &written, nullptr) &&
               WriteFile(out.get(), pixels.data(), bits, &written, nullptr) && written == bits;
    }
};

// The screen at an area given in screen coordinates.
inline ScreenPicture ReadScreenArea(const RECT& area) {
    ScreenPicture picture;
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The screen at an area given in the start-up window's coordinates.
inline ScreenPicture ReadWindowArea(const RECT& area) {
    return ReadScreenArea({kWindowOnScreen.left + area.left, kWindowOnScreen.top + area.top,
                           kWindowOnScreen.left + area.right, kWindowOnScreen.top + area.bottom});
}

// Each colour channel of the two colours differs by at most `tolerance`.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// Share (0..1) of a face image's opaque pixels that the screen picture shows unchanged.
inline double FaceShown(const ScreenPicture& screen, ByteView face) {
    GdipBitmap bitmap;
    if (!bitmap.CreateFromBytes(face) || bitmap.GetWidth() != screen.width || bitmap.GetHeight() != screen.height)
        return 0.0;
    int opaque = 0, shown = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t pixel = bitmap.GetPixel(x, y);
            if ((pixel >> 24) != 0xFF) continue;
            ++opaque;
            if (Near(screen.At(x, y), pixel & 0xFFFFFF, 3)) ++shown;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(shown) / opaque;
}

// A button's place shows that button's face: the install button's normal or hover face (Xvfb's
// pointer rests at the middle of the screen, over the button's place), the finish button's normal
// or hover face. Only the face at its place, whole and unscaled, matches: not a frame of the
// window's show animation.
inline bool InstallButtonShown(const ScreenPicture& button) {
    return std::max(FaceShown(button, embedded::installFaceNormal), FaceShown(button, embedded::installFaceHover)) >
           0.95;
}
inline bool FinishButtonShown(const ScreenPicture& button) {
    return std::max(FaceShown(button, embedded::finishFaceA), FaceShown(button, embedded::finishFaceB)) > 0.95;
}

// The progress bar's value as a picture of its place (kProgressBar) shows it, or -1 when the place
// shows no bar. Along the middle row the bar's track is a grey-blue well lighter in red than the
// window's background there, and its fill, which ends at 722 * value / 100, is far lighter still.
inline int BarValueShown(const ScreenPicture& bar) {
    constexpr int kTrackRed = 30;   // background below, track (about 47) and fill (about 138) above
    constexpr int kFillGreen = 150; // track (about 76) below, fill (about 196) above
    const int y = bar.height / 2;
    int filled = 0;
    for (int x = 2; x < bar.width - 2; ++x) {
        const std::uint32_t pixel = bar.At(x, y);
        if (static_cast<int>((pixel >> 16) & 0xFF) < kTrackRed) return -1;
        if (static_cast<int>((pixel >> 8) & 0xFF) > kFillGreen) filled = x + 1;
    }
    return filled * 100 / bar.width;
}

// The label's place (kLabel) shows a caption: white text, which the window's dark background
// around it never is.
inline bool CaptionShown(const ScreenPicture& label) {
    constexpr int kWhitePixels = 50;
    int white = 0;
    for (std::uint32_t pixel : label.pixels)
        if (Near(pixel, 0xFFFFFF, 40)) ++white;
    return white >= kWhitePixels;
}

}  // namespace installer_program
