#pragma once
// A GDI+ bitmap: blank canvases, bitmaps decoded from bytes, made from and turned into GDI
// bitmaps and icons, cut-outs, single pixels. Shares every image operation of GdipImage.

#include <optional>

#include "gdip/gdip_image.h"

inline constexpr int kPixelFormat32bppArgb = 0x26200A;

class GdipBitmap : public GdipImage {
public:
    GdipBitmap() = default;
    GdipBitmap(GdipBitmap&&) noexcept = default;
    GdipBitmap& operator=(GdipBitmap&&) noexcept = default;
    ~GdipBitmap() override = default;

    // A bitmap is made by its own creates, never by the image loads.
    bool LoadFromFile(const Text&, bool = false) = delete;
    bool LoadFromFileWide(const Bytes&, bool = false) = delete;
    bool LoadFromBytes(ByteView, bool = false) = delete;

    bool CreateFromFile(const Text& fileName, bool colourManagement = false);
    bool CreateFromFileWide(const Bytes& fileName, bool colourManagement = false);
    // Copies the bytes into this wrapper's own stream (kept for the bitmap's life) and decodes.
    bool CreateFromBytes(ByteView bytes, bool colourManagement = false);
    bool CreateFromScan0(int width, int height, int stride, int pixelFormat, void* scan0 = nullptr);
    // GDI+ allocates the pixels, all 0.
    bool CreateBlank(int width, int height, int pixelFormat = kPixelFormat32bppArgb);
    bool CreateFromGraphics(int width, int height, const GdipObject& graphics);
    bool CreateFromGdiDib(const BITMAPINFO* info, void* bits);
    bool CreateFromHbitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
    bool CreateFromHicon(HICON icon);
    bool CreateFromResource(HINSTANCE module, const wchar_t* name);
    // A new GDI bitmap the caller owns; null when GDI+ fails.
    HBITMAP GetHbitmap(std::uint32_t background = 0) const;
    // A new icon the caller destroys; null when GDI+ fails.
    HICON GetHicon() const;
    bool CloneArea(const RectF& area, int pixelFormat, GdipBitmap& target) const;
    bool CloneAreaI(const RectI& area, int pixelFormat, GdipBitmap& target) const;
    bool LockBits(const RectI& area, int flags, int pixelFormat, BitmapDataRecord& data);
    bool UnlockBits(BitmapDataRecord& data);
    // ARGB; 0 when GDI+ refuses the read (a point outside the bitmap).
    std::uint32_t GetPixel(int x, int y) const;
    bool SetPixel(int x, int y, std::uint32_t argb);
    bool SetResolution(float horizontal, float vertical);
    // A new bitmap holding this one turned about its centre by `angle` degrees, sized by
    // `size` or else by GetRotatedSize; the target then holds it. Answers the drawing's success.
    bool RotateInto(float angle, GdipBitmap& target, std::optional<std::uint32_t> background = std::nullopt,
                    std::optional<int> interpolation = std::nullopt, std::optional<SizeF> size = std::nullopt) const;
    // Bounding size of a w x h rectangle turned about its centre, between pixel centres.
    static void GetRotatedSize(float width, float height, int angle, float& outWidth, float& outHeight);

private:
    Gdiplus::GpBitmap* BitmapHandle() const noexcept { return Typed<Gdiplus::GpBitmap>(); }
    bool TakeCreated(int status, Gdiplus::GpBitmap* out);
};
