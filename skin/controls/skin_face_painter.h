#pragma once
// DrawSkinFace: the one painter of control faces (push buttons, toolbar items, button-like check
// boxes). It draws a whole face - background, frame, state look, icon and caption - into a
// graphics the caller opened on a surface, in one of three looks (FaceKind):
//  - Images: one picture per state drawn at the face's top-left corner, an optional caption on it;
//  - Colour: a glossy rounded face tinted with the face colour, with highlights and outlines;
//  - IconText: a flat, link-like caption with an optional icon and, on request, a rounded frame.
// With the skin mode on, the state pictures come from the control's nine-slice skin instead.
//
// The caller decides the state and passes everything; the painter keeps nothing between calls and
// releases every GDI+ object it makes before returning. Colours are Windows colours 0x00BBGGRR.
// The graphics keeps AntiAlias smoothing and the default pixel offset after a drawn look; its clip
// is cleared at the end unless noClip is set.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/values.h"
#include "skin/skin_enums.h"

class GdipGraphics;
class NineSliceImage;

// Everything a face needs; each value is the default of an omitted argument. Texts, byte arrays
// and the skin belong to the caller and must outlive the call.
struct SkinFace {
    int x = 0, y = 0, width = 0, height = 0;
    Text caption{};
    ByteView icon{};                  // any format GDI+ decodes; drawn with the caption
    ByteView disabledIcon{};          // instead of the icon when disabled
    std::int32_t faceColour = 0;      // tint of the Colour look and of the IconText frame
    std::int32_t textColour = 0;
    std::int32_t disabledTextColour = 0;   // callers pass 0x808080
    int iconTextAlignment = 0;        // IconText caption: 0 centre, 1 left, 2 right
    int highlight = 0;                // IconText: hover and pressed frames, underlined hover caption
    FaceKind kind = FaceKind::IconText;
    ByteView normalImage{}, hoverImage{}, pressedImage{}, disabledImage{};   // the Images look
    int hovered = 0;
    int pressed = 0;
    int disabled = 0;
    int multiLine = 0;                // icon above a wrapped caption
    int skinMode = 0;                 // non-zero: state pictures from the skin
    NineSliceImage* skin = nullptr;   // its destination rectangle is set to the face's
    Text fontFace = "宋体";
    int fontSize = 12;
    int fontStyle = 0;
    int glow = 0;
    std::int32_t glowColour = 0xFFFFFF;
    int captionOnImages = 0;          // Images look: caption over the picture
    int glowSize = 4;
    int textAlignment = 1;            // 0 near, 1 centre, 2 far
    int restingFrame = 0;             // IconText: the frame at rest (needs an icon)
    int checked = 0;                  // a checked face looks hovered
    int checkedShowsPressed = 0;      // ... or pressed
    std::optional<std::int32_t> accentColour{};   // default the face colour; 0xFFFFFF = none
    int noClip = 0;                   // no clip set, none reset
};

// Draws the face. With a clip given (a record holding a value) it is used unchanged; an empty
// one receives {x, y, x + width + 1, y + height + 1}, the clip the face was drawn in.
void DrawSkinFace(GdipGraphics& graphics, const SkinFace& face, std::optional<RECT>* clip = nullptr);

// Two 32-bit values, x then y (callers pass the bit patterns of float coordinates).
struct PointRecord {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};
PointRecord MakePointRecord(std::uint32_t x, std::uint32_t y) noexcept;
