/*
 * Wraps GDI+ bitmap creation, conversion and pixel access around the single native handle held by
 * the GdipImage base. Every create method asserts the wrapper is empty, calls one flat GDI+
 * constructor, and passes the status and the resulting handle to TakeCreated, which stores the
 * handle and reports success. The clone and conversion methods write into a caller's object or
 * return a new GDI handle instead of changing this one. RotateInto builds a fresh 32-bit ARGB
 * canvas, draws this bitmap onto it through a centred rotation matrix, and releases every
 * temporary GDI+ object before the target receives the canvas.
 */
#include "gdip/gdip_bitmap.h"

#include <cmath>

// LockBits and UnlockBits reinterpret a BitmapDataRecord as Gdiplus::BitmapData, so the two
// layouts must match at least in size; a mismatch stops the build here instead of letting GDI+
// write past the record.
static_assert(sizeof(BitmapDataRecord) == sizeof(Gdiplus::BitmapData));

// The handle is stored whatever the status, so on failure the wrapper holds whatever GDI+ left in
// the out pointer; callers must treat a false return as "no usable bitmap".
bool GdipBitmap::TakeCreated(int status, Gdiplus::GpBitmap* out) {
    SetNative(out);
    return status == kGdipOk;
}

bool GdipBitmap::CreateFromFile(const Text& fileName, bool colourManagement) {
    // The narrow name is converted with AnsiToWide, so both file overloads share one creation path
    // and one set of rules.
    return CreateFromFileWide(AnsiToWide(fileName), colourManagement);
}

bool GdipBitmap::CreateFromFileWide(const Bytes& fileName, bool colourManagement) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    // The out pointer starts from the current handle rather than nullptr; if GDI+ fails without
    // writing it, TakeCreated stores that same handle back.
    Gdiplus::GpBitmap* out = BitmapHandle();
    // The ICM variants apply the colour profile embedded in the file; the plain variants ignore
    // it.
    const int status = colourManagement ? GDIP_CALL(GdipCreateBitmapFromFileICM, WideChars(fileName), &out)
                                        : GDIP_CALL(GdipCreateBitmapFromFile, WideChars(fileName), &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateFromBytes(ByteView bytes, bool colourManagement) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    // The stream is created from the bytes before the decode, and it stays a member rather than a
    // local so GDI+ can keep reading from it after this call returns.
    IStream* stream = stream_.CreateFromBytes(bytes);
    Gdiplus::GpBitmap* out = BitmapHandle();
    const int status = colourManagement ? GDIP_CALL(GdipCreateBitmapFromStreamICM, stream, &out)
                                        : GDIP_CALL(GdipCreateBitmapFromStream, stream, &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateFromScan0(int width, int height, int stride, int pixelFormat, void* scan0) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpBitmap* out = BitmapHandle();
    // A stride and scan0 supplied by the caller mean GDI+ uses that memory in place, so the buffer
    // must outlive the bitmap; a zero stride with a null scan0 makes GDI+ allocate its own pixels,
    // which is how CreateBlank uses this.
    const int status = GDIP_CALL(GdipCreateBitmapFromScan0, width, height, stride,
                                 static_cast<Gdiplus::PixelFormat>(pixelFormat), static_cast<BYTE*>(scan0), &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateBlank(int width, int height, int pixelFormat) {
    return CreateFromScan0(width, height, 0, pixelFormat, nullptr);
}

bool GdipBitmap::CreateFromGraphics(int width, int height, const GdipObject& graphics) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpBitmap* out = BitmapHandle();
    const int status =
        GDIP_CALL(GdipCreateBitmapFromGraphics, width, height, NativeOf<Gdiplus::GpGraphics>(graphics), &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateFromGdiDib(const BITMAPINFO* info, void* bits) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpBitmap* out = BitmapHandle();
    const int status = GDIP_CALL(GdipCreateBitmapFromGdiDib, info, bits, &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateFromHbitmap(HBITMAP bitmap, HPALETTE palette) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpBitmap* out = BitmapHandle();
    const int status = GDIP_CALL(GdipCreateBitmapFromHBITMAP, bitmap, palette, &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateFromHicon(HICON icon) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpBitmap* out = BitmapHandle();
    const int status = GDIP_CALL(GdipCreateBitmapFromHICON, icon, &out);
    return TakeCreated(status, out);
}

bool GdipBitmap::CreateFromResource(HINSTANCE module, const wchar_t* name) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpBitmap* out = BitmapHandle();
    const int status = GDIP_CALL(GdipCreateBitmapFromResource, module, name, &out);
    return TakeCreated(status, out);
}

HBITMAP GdipBitmap::GetHbitmap(std::uint32_t background) const {
    HBITMAP bitmap = nullptr;
    // The background is the ARGB colour GDI+ puts behind transparent pixels when it flattens the
    // bitmap into a GDI bitmap.
    if (GDIP_CALL(GdipCreateHBITMAPFromBitmap, BitmapHandle(), &bitmap, background) != kGdipOk) return nullptr;
    return bitmap;
}

HICON GdipBitmap::GetHicon() const {
    HICON icon = nullptr;
    if (GDIP_CALL(GdipCreateHICONFromBitmap, BitmapHandle(), &icon) != kGdipOk) return nullptr;
    return icon;
}

bool GdipBitmap::CloneArea(const RectF& area, int pixelFormat, GdipBitmap& target) const {
    // Unlike the create methods, the result goes to the target, which is overwritten even when the
    // clone fails, then holding null or whatever GDI+ wrote.
    Gdiplus::GpBitmap* out = nullptr;
    const int status = GDIP_CALL(GdipCloneBitmapArea, area.x, area.y, area.width, area.height,
                                 static_cast<Gdiplus::PixelFormat>(pixelFormat), BitmapHandle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipBitmap::CloneAreaI(const RectI& area, int pixelFormat, GdipBitmap& target) const {
    Gdiplus::GpBitmap* out = nullptr;
    const int status = GDIP_CALL(GdipCloneBitmapAreaI, area.x, area.y, area.width, area.height,
                                 static_cast<Gdiplus::PixelFormat>(pixelFormat), BitmapHandle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipBitmap::LockBits(const RectI& area, int flags, int pixelFormat, BitmapDataRecord& data) {
    // Every successful LockBits must be paired with UnlockBits on the same record before the
    // bitmap is used again; the record's scan pointer is valid only between the two calls.
    return GDIP_CALL(GdipBitmapLockBits, BitmapHandle(), RecordOf(area), static_cast<UINT>(flags),
                     static_cast<Gdiplus::PixelFormat>(pixelFormat),
                     reinterpret_cast<Gdiplus::BitmapData*>(&data)) == kGdipOk;
}

bool GdipBitmap::UnlockBits(BitmapDataRecord& data) {
    return GDIP_CALL(GdipBitmapUnlockBits, BitmapHandle(), reinterpret_cast<Gdiplus::BitmapData*>(&data)) == kGdipOk;
}

std::uint32_t GdipBitmap::GetPixel(int x, int y) const {
    Gdiplus::ARGB colour = 0;
    // The status is ignored, and 0 is also fully transparent black, so a real transparent pixel
    // and a refused read return the same value.
    GDIP_CALL(GdipBitmapGetPixel, BitmapHandle(), x, y, &colour);
    return colour;
}

bool GdipBitmap::SetPixel(int x, int y, std::uint32_t argb) {
    return GDIP_CALL(GdipBitmapSetPixel, BitmapHandle(), x, y, argb) == kGdipOk;
}

bool GdipBitmap::SetResolution(float horizontal, float vertical) {
    return GDIP_CALL(GdipBitmapSetResolution, BitmapHandle(), horizontal, vertical) == kGdipOk;
}

// Measures from first to last pixel centre, so the half-extents use width minus one. For 100 x 50
// at 90 degrees, hx is 49.5 and hy is 24.5; the rotated x values are about ±24.5 and the y values
// about ±49.5, giving 49 x 99 rather than 50 x 100. At 0 degrees the same bitmap gives 99 x 49.
void GdipBitmap::GetRotatedSize(float width, float height, int angle, float& outWidth, float& outHeight) {
    const float hx = (width - 1) / 2;
    const float hy = (height - 1) / 2;
    const float cornersX[4] = {-hx, hx, -hx, hx};
    const float cornersY[4] = {hy, hy, -hy, -hy};
    // Degrees become radians through a truncated pi, so cos at 90 degrees comes out as a tiny
    // nonzero number rather than exactly 0.
    const float r = static_cast<float>(angle * 3.1415926535 / 180);
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = c * cornersX[i] + s * cornersY[i];
        y[i] = -s * cornersX[i] + c * cornersY[i];
    }
    // Opposite corners span the rotated shape, so the wider of the two diagonals' projections on
    // each axis is the bounding extent.
    outWidth = std::max(std::fabs(x[3] - x[0]), std::fabs(x[2] - x[1]));
    outHeight = std::max(std::fabs(y[3] - y[0]), std::fabs(y[2] - y[1]));
}

bool GdipBitmap::RotateInto(float angle, GdipBitmap& target, std::optional<std::uint32_t> background,
                            std::optional<int> interpolation, std::optional<SizeF> size) const {
    UINT w = 0, h = 0;
    GDIP_CALL_VALUE(GdipGetImageWidth, ImageHandle(), &w);
    GDIP_CALL_VALUE(GdipGetImageHeight, ImageHandle(), &h);
    float width, height;
    if (size) {
        width = size->width;
        height = size->height;
    } else {
        // The angle is truncated to whole degrees for sizing only, while the drawing below rotates
        // by the full float angle, so a fractional angle can leave corners slightly outside the
        // canvas.
        GetRotatedSize(static_cast<float>(w), static_cast<float>(h), TruncToInt(angle), width, height);
    }
    Gdiplus::GpBitmap* made = nullptr;
    // The canvas size is truncated, not rounded, and its format is always 32bpp ARGB whatever the
    // source format, so transparent corners can be kept.
    if (GDIP_CALL(GdipCreateBitmapFromScan0, TruncToInt(width), TruncToInt(height), 0,
                  static_cast<Gdiplus::PixelFormat>(kPixelFormat32bppArgb), nullptr, &made) != kGdipOk) {
        return false;
    }
    Gdiplus::REAL dpiX = 0, dpiY = 0;
    GDIP_CALL_VALUE(GdipGetImageHorizontalResolution, ImageHandle(), &dpiX);
    GDIP_CALL_VALUE(GdipGetImageVerticalResolution, ImageHandle(), &dpiY);
    // The source resolution is copied to the canvas because GdipDrawImage without a size scales by
    // the ratio of the two resolutions; matching them keeps one source pixel per canvas pixel.
    GDIP_CALL_VALUE(GdipBitmapSetResolution, made, dpiX, dpiY);

    Gdiplus::GpGraphics* graphics = nullptr;
    if (GDIP_CALL(GdipGetImageGraphicsContext, made, &graphics) != kGdipOk) {
        GDIP_CALL_VALUE(GdipDisposeImage, made);
        return false;
    }
    // Without a background, the corners the rotation uncovers keep the canvas's initial pixels.
    if (background) {
        Gdiplus::GpSolidFill* brush = nullptr;
        if (GDIP_CALL(GdipCreateSolidFill, *background, &brush) != kGdipOk) {
            GDIP_CALL_VALUE(GdipDeleteGraphics, graphics);
            GDIP_CALL_VALUE(GdipDisposeImage, made);
            return false;
        }
        GDIP_CALL_VALUE(GdipFillRectangle, graphics, brush, 0.0f, 0.0f, width, height);
        GDIP_CALL_VALUE(GdipDeleteBrush, brush);
    }
    if (interpolation) GDIP_CALL_VALUE(GdipSetInterpolationMode, graphics, *interpolation);
    Gdiplus::GpMatrix* matrix = nullptr;
    if (GDIP_CALL(GdipCreateMatrix, &matrix) != kGdipOk) {
        GDIP_CALL_VALUE(GdipDeleteGraphics, graphics);
        GDIP_CALL_VALUE(GdipDisposeImage, made);
        return false;
    }
    // Order 0 prepends each step, so the last translation acts first on the image's points: it
    // centres the image on the canvas, and the three steps before it then rotate about the canvas
    // centre. For 100 x 50 at 90 degrees on a 49 x 99 canvas, the offset is (-25.5, 24.5), which
    // carries the image centre (50, 25) to (24.5, 49.5), exactly cx, cy.
    const float cx = width / 2, cy = height / 2;
    GDIP_CALL_VALUE(GdipTranslateMatrix, matrix, cx, cy, 0);
    GDIP_CALL_VALUE(GdipRotateMatrix, matrix, angle, 0);
    GDIP_CALL_VALUE(GdipTranslateMatrix, matrix, -cx, -cy, 0);
    GDIP_CALL_VALUE(GdipTranslateMatrix, matrix, (width - static_cast<float>(w)) / 2, (height - static_cast<float>(h)) / 2, 0);
    GDIP_CALL_VALUE(GdipSetWorldTransform, graphics, matrix);
    // The draw status is saved so the transform, matrix and graphics can be released before it is
    // checked; returning early here would leak all three.
    const int status = GDIP_CALL(GdipDrawImage, graphics, ImageHandle(), 0.0f, 0.0f);
    GDIP_CALL_VALUE(GdipResetWorldTransform, graphics);
    GDIP_CALL_VALUE(GdipDeleteMatrix, matrix);
    GDIP_CALL_VALUE(GdipDeleteGraphics, graphics);
    if (status != kGdipOk) {
        GDIP_CALL_VALUE(GdipDisposeImage, made);
        return false;
    }
    // The target changes only on full success; each failure path disposes the canvas itself.
    target.SetNative(made);
    return true;
}
