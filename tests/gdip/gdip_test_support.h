#pragma once
// Shared by the GDI+ layer tests: GDI+ is started once for the executable (as the program's
// start-up does), a recorder of the flat calls the layer makes, and 32-bit memory surfaces
// whose pixels are read back directly.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdip/gdip_base.h"
#include "tests/support/test_support.h"

// One recorded flat call.
struct RecordedCall {
    std::string name;
    std::vector<GdipArg> args;
};

// Records every flat call the layer makes while it lives (one at a time per process).
class GdipCallLog {
public:
    GdipCallLog();
    ~GdipCallLog();
    GdipCallLog(const GdipCallLog&) = delete;
    GdipCallLog& operator=(const GdipCallLog&) = delete;

    std::vector<RecordedCall> Calls() const;
    std::vector<std::string> Names() const;
    // The last call of that name; fails the test when there is none.
    RecordedCall Last(const std::string& name) const;
    int Count(const std::string& name) const;
    void Clear();
    // From now on a call of that flat function is not made and answers the status instead.
    void Substitute(const std::string& name, int status);
};

// A top-down 32-bit DIB section selected into a memory device context.
class TestSurface {
public:
    TestSurface(int width, int height);
    ~TestSurface();
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixel as 0xAARRGGBB (GDI+ writes premultiplied-free ARGB into a 32-bit DIB via GDI).
    std::uint32_t Pixel(int x, int y) const;
    void Fill(std::uint32_t argb);

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// A 32-bit ARGB GDI+ bitmap over the test's own pixel buffer, so drawing is read back
// exactly (no premultiplication, no GDI in between). Holds a GDI+ bitmap handle like any
// image wrapper, so a graphics can be made on it.
class TestBitmap : public GdipObject {
public:
    TestBitmap(int width, int height, std::uint32_t fill = 0);
    ~TestBitmap() override;
    std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};
