#pragma once
// The two built-in looks of the check box that do not go through DrawSkinFace:
//  - the glyph-strip face: box and check mark are glyphs of the shared checkBoxGlyphStrip (1 a
//    large mark, 2 the hover box, 3 and 4 the normal mark, 5 the normal box, 6 the disabled box),
//    the mark drawn in the frame the check box's animation asks for;
//  - the drawn face: a 12 x 12 box drawn with gradients and an accent glow when hovered, with the
//    embedded check mark recoloured by TintCheckMark, or eight caller-supplied state images.
// Both draw into a graphics the caller opened on a surface, keep nothing between calls and
// release every GDI+ object they make. Colours are Windows colours 0x00BBGGRR. The graphics'
// clip is left as the face's clip rectangle.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/values.h"

class GdipGraphics;

// The glyph drawn as the mark while the check box animates it.
enum class CheckMarkFrame : int {
    None = 0,     // no mark
    Large = 1,
    Normal = 3,
    Small = 4,    // the normal mark drawn at 0.6 (checking) or 0.5 (unchecking) of its size
};

// The accent of the drawn face: its hover glow and the colour of its check mark.
inline constexpr std::int32_t kCheckBoxAccent = 0xDDCA22;

// The text settings both faces draw their caption with.
struct CheckBoxCaption {
    Text text{};
    Text fontFace = "宋体";
    int fontSize = 12;
    int fontStyle = 0;
    std::int32_t textColour = 0;
    int glow = 0;
    std::int32_t glowColour = 0xFFFFFF;
};

struct CheckBoxGlyphFace {
    int x = 0, y = 0, width = 0, height = 0;
    CheckBoxCaption caption{};
    int hovered = 0;
    int checked = 0;
    int pressed = 0;      // drawn like the normal state
    int disabled = 0;
    int animate = 0;      // the mark is the one of markFrame over the normal box
    CheckMarkFrame markFrame = CheckMarkFrame::None;
    int glowSize = 4;
    int focused = 0;          // with focusRectangle: a dotted rectangle round the caption
    int focusRectangle = 0;
};

struct CheckBoxDrawnFace {
    int x = 0, y = 0, width = 0, height = 0;
    CheckBoxCaption caption{};
    int hovered = 0;
    int checked = 0;
    int pressed = 0;
    int disabled = 0;
    int stateImages = 0;   // draw the images below instead of the drawn box
    ByteView checkedNormal{}, checkedHover{}, checkedPressed{}, checkedDisabled{};
    ByteView uncheckedNormal{}, uncheckedHover{}, uncheckedPressed{}, uncheckedDisabled{};
    std::int32_t accentColour = kCheckBoxAccent;
};

// With a clip given (a record holding a value) it is used unchanged; an empty one receives
// {x, y, x + width + 1, y + height + 1}.
void DrawCheckBoxGlyphFace(GdipGraphics& graphics, const CheckBoxGlyphFace& face, std::optional<RECT>* clip = nullptr);
void DrawCheckBoxDrawnFace(GdipGraphics& graphics, const CheckBoxDrawnFace& face, std::optional<RECT>* clip = nullptr);

// The embedded check mark recoloured: each pixel but pure white takes the colour scaled by its
// own channels and an alpha of 255 minus its grey level (dark pixels opaque, light ones nearly
// transparent). New PNG bytes; empty when the mark cannot be decoded.
Bytes TintCheckMark(std::int32_t colour = kCheckBoxAccent);
