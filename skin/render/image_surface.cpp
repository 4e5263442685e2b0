#include "skin/render/image_surface.h"

#include "gdip/gdip_bitmap.h"
#include "skin/render/surface.h"

HDC CreateBitmapDC(int width, int height, ByteView imageBytes) {
    if (imageBytes.empty()) return CreateBitmapDC(width, height);
    HBITMAP bitmap = nullptr;
    {
        GdipBitmap decoded;
        if (decoded.CreateFromBytes(imageBytes)) bitmap = decoded.GetHbitmap(0);
    }   // the GDI+ bitmap and its stream go here; the GDI bitmap is a copy of the pixels
    return CreateSurfaceFromBitmap(bitmap);
}
