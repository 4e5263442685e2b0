#pragma once
// A 32-bit surface filled with one colour and a GDI+ graphics on it, for drawing tests that read
// the pixels back.

#include <windows.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gdip/gdip_graphics.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"

class Canvas {
public:
    Canvas(int width, int height, std::uint32_t fill)
        : width_(width), height_(height), surface_(CreateBitmapDC(width, height)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) At(x, y) = fill;
        EXPECT_TRUE(graphics_.CreateFromHdc(surface_.get()));
    }
    ~Canvas() {
        graphics_.Delete();   // before the surface it draws on
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    GdipGraphics& Graphics() { return graphics_; }
    // Ends drawing so the DIB holds everything.
    void Finish() {
        graphics_.Delete();
        GdiFlush();
    }
    // The pixel at (x, y) from the top-left, as 0xAARRGGBB.
    std::uint32_t& At(int x, int y) {
        DIBSECTION dib{};
        GetObjectA(GetCurrentObject(surface_.get(), OBJ_BITMAP), sizeof dib, &dib);
        auto* bits = static_cast<std::uint32_t*>(dib.dsBm.bmBits);
        return bits[(height_ - 1 - y) * width_ + x];
    }
    // Every pixel's colour without alpha, row by row.
    std::vector<std::uint32_t> Picture() {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(At(x, y) & 0xFFFFFF);
        return out;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    Surface surface_;
    GdipGraphics graphics_;
};
