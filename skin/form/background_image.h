#pragma once
// Preparing a form's background image: a nine-slice skin is recognised by its magenta marker
// pixels; a plain picture on a form that is not layered is continued into a solid colour taken
// from the picture itself, fading into it along its right and bottom edges.

#include <cstdint>
#include <optional>

#include "platform/values.h"
#include "skin/render/gdi_handles.h"

// Images larger than this are never taken for nine-slice skins.
inline constexpr std::size_t kMaxSliceMarkedImageBytes = 1024000;

// 1 when the bytes are a PNG of at most kMaxSliceMarkedImageBytes with a marker pixel (opaque
// magenta) in the second pixel row or the second pixel column, column and row 0 excepted.
int HasSliceMarkers(ByteView image);

// The image decoded once for both things a form takes from it: whether it is a nine-slice skin
// (as HasSliceMarkers answers) and its picture as a new surface (as CreateBitmapDC makes from the
// bytes: an undecodable image gives a surface that keeps its stock bitmap; empty bytes none).
struct DecodedBackground {
    int hasMarkers = 0;
    Surface picture;
};
DecodedBackground DecodeBackgroundImage(ByteView image);

// The image reduced to one pixel, as a Windows colour 0x00BBGGRR. With a file name, the whole
// file is read first and replaces the caller's bytes.
std::uint32_t SampleImageColour(Bytes& image, const Text& fileName = {});

// GDI+ colour 0xAARRGGBB to Windows colour 0x00BBGGRR; the alpha byte goes to `alpha`.
std::uint32_t SplitColourAlpha(std::uint32_t argb, int& alpha) noexcept;

// PNG bytes of the image with a band of `band` pixels (default: 30 % of the width) fading into
// the Windows colour: at the right edge (mode non-zero; mode 0: fading out of it from the left
// edge) and at the bottom edge. With a file name the image is loaded from that file instead.
// Empty when the image cannot be loaded or encoded.
Bytes ComposeGradientImage(ByteView image, std::optional<int> band, std::uint32_t colour, int mode = 1,
                           const Text& fileName = {});
