#pragma once
// SkinShape: the windowless control that draws a geometric shape (rectangle, rounded rectangle,
// horizontal or vertical line, ellipse) with an outline style, a fill made of the control's
// background and picture (DrawImageInRect), a solid colour or a two-colour linear gradient, and
// an optional soft shadow inside or outside the outline. Control type Shape.
//
// Everything that is not shape-specific (registration, surface, presenting, messages, geometry,
// threads) is the SkinControl base. The shape owns its picture bytes; the border style and shadow
// size are fixed at creation; the gradient changes only through SetGradient. A shape is drawn at
// (0, 0) at the control's width and height; text settings are kept but never drawn.

#include <cstdint>

#include "skin/controls/skin_control.h"

class GdipPath;

enum class ShapeKind : int {
    Rectangle = 0,
    RoundedRectangle = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    Ellipse = 4,
};

enum class ShapeBorderStyle : int {
    None = 0,
    Solid = 1,
    Dash = 2,
    Dot = 3,
    DashDot = 4,
    DashDotDot = 5,
    EtchedDarkOuter = 6,
    EtchedLightOuter = 7,
    InnerShadow = 8,
    OuterShadow = 9,
};

// Direction of a shape's gradient fill; other values fill nothing.
enum class GradientDirection : int {
    None = 0,
    TopToBottom = 1,
    BottomToTop = 2,
    LeftToRight = 3,
    RightToLeft = 4,
    LeftRightCentre = 5,   // colour 1 at both ends, an even mix in the middle
    TopBottomCentre = 6,
};

// The arguments of SkinShape::Create; each value is the default of an omitted argument.
struct ShapeOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 200;
    int height = 160;
    Bytes image{};                             // drawn in the shape through DrawImageInRect
    ImageLayout imageLayout = ImageLayout::TopLeft;
    std::int32_t backgroundColour = kNoBackground;
    int backgroundAlpha = 0;
    ShapeKind kind = ShapeKind::RoundedRectangle;
    std::int32_t borderColour = 0;             // 0x00BBGGRR, drawn at alpha 250
    ShapeBorderStyle borderStyle = ShapeBorderStyle::Solid;
    int borderWidth = 1;
    int cornerSize = 5;                        // arc box side of the rounded rectangle
    std::int32_t fillColour = -1;              // solid fill from 0 up, with a fill alpha from 1 up
    int fillAlpha = 0;
    std::int32_t shadowColour = 0;             // the soft shadow of the two shadow styles
    const NineSliceImage* skin = nullptr;      // copied
};

class SkinShape : public SkinControl {
public:
    // The shadow size of the two shadow styles (inset of their outline and blur factor).
    static constexpr int kShadowSize = 6;

    SkinShape();
    ~SkinShape() override;

    // The control id; 0 when the parent is no form. A created shape answers its id unchanged.
    int Create(HWND parent, const ShapeOptions& options = {});
    // Draws the shape into a graphics on a surface of the control's size.
    void PaintShape(GdipGraphics& graphics);
    // Gradient on with these values; with redraw non-zero the shape repaints in full.
    void SetGradient(GradientDirection direction, std::int32_t colour1, int alpha1, std::int32_t colour2, int alpha2,
                     int redraw = 0);
    // Every shape setting back to 0 and the picture emptied (run at destruction).
    void Reset();

    // ---- Read access for tests ----
    ShapeKind Kind() const noexcept { return kind_; }
    ShapeBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    int ShadowSize() const noexcept { return shadowSize_; }
    int GradientOn() const noexcept { return gradientOn_; }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    void Paint(RedrawMode mode);

    ShapeKind kind_ = ShapeKind::Rectangle;
    std::int32_t borderColour_ = 0;
    ShapeBorderStyle borderStyle_ = ShapeBorderStyle::None;
    int borderWidth_ = 0;
    Bytes image_;
    ImageLayout imageLayout_ = ImageLayout::TopLeft;
    int cornerSize_ = 0;
    std::int32_t fillColour_ = 0;
    int fillAlpha_ = 0;
    std::int32_t shadowColour_ = 0;
    int shadowSize_ = 0;
    int gradientOn_ = 0;
    std::int32_t gradientColour1_ = 0;
    int gradientAlpha1_ = 0;
    std::int32_t gradientColour2_ = 0;
    int gradientAlpha2_ = 0;
    GradientDirection gradientDirection_ = GradientDirection::None;
};

// The soft shadow of a shape's outline: the path drawn one pixel wide, shrunk by the shadow size
// and enlarged again (that is the blur), then laid inside or outside the path.
void DrawShapeShadow(GdipGraphics& graphics, const GdipPath& path, int shadowSize, std::int32_t colour, int width,
                     int height, bool inside);
