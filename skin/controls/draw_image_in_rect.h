#pragma once
// DrawImageInRect: lays one image out in a rectangle in one of the five ImageLayouts, tints the
// rectangle and frames it with a nine-slice skin. The carousel paints its background with it and
// the shape its picture. PrepareBackgroundPicture decodes an image once into a surface of its own
// size (optionally turned about its centre), so that repaints lay it out with a blend instead of
// decoding it again.
//
// Who owns what: every byte array, surface and skin belongs to the caller; the routine makes and
// releases every GDI+ object it uses within the call. The skin's destination rectangle is set by
// the call. The graphics' clip is reset at the end (not restored).

#include <windows.h>

#include <cstdint>
#include <optional>

#include "gdip/gdip_base.h"
#include "platform/values.h"
#include "skin/render/gdi_handles.h"
#include "skin/skin_enums.h"

class GdipGraphics;
class NineSliceImage;

// The arguments of DrawImageInRect; each value is the default of an omitted argument.
struct ImageInRect {
    int x = 0, y = 0, width = 0, height = 0;
    std::int32_t tintColour = -1;          // 0x00BBGGRR laid over the image; below 0 none
    int tintAlpha = 0;                     // the tint is drawn only from 1 up
    ByteView image{};                      // any format GDI+ decodes; empty draws no image
    ImageLayout layout = ImageLayout::TopLeft;   // a value outside the five draws no image
    NineSliceImage* skin = nullptr;        // when loaded: clips the image inside its border, drawn last
    // The image already drawn at its natural size (PrepareBackgroundPicture); layouts other than
    // Tile blend it onto the target surface instead of decoding the image.
    HDC prepared = nullptr;
    int preparedWidth = 0, preparedHeight = 0;
    HDC target = nullptr;                  // the surface the graphics draws into
    // With a prepared surface and an angle above 1e-7 in size, the image is drawn into the
    // prepared surface again, turned by the angle about the centre.
    std::optional<float> angle{};
    PointF centre{};
};

void DrawImageInRect(GdipGraphics& graphics, const ImageInRect& request);

// A surface of the image's natural size holding the image (turned about its centre when an angle
// above 1e-7 in size is given; its corners are then cut off); width and height are written out.
// An empty surface, and 0 x 0, for empty bytes.
Surface PrepareBackgroundPicture(ByteView image, int& width, int& height, std::optional<float> angle = std::nullopt);
