#pragma once
// The layer's kinds and modes, each with the value that travels through its integer arguments,
// records and events. Arguments stay plain integers at the published boundaries (a value outside
// an enumeration keeps its documented meaning, such as "show at once"); code inside the layer
// compares against these names, never against bare numbers.

// User event numbers: the index of an element's event subroutine (7 is never raised).
enum class UserEvent : int {
    LeftDown = 0,
    LeftUp = 1,
    RightDown = 2,
    RightUp = 3,
    Click = 4,
    LeftDoubleClick = 5,
    RightDoubleClick = 6,
    MouseEnter = 8,
    MouseLeave = 9,
    KeyDown = 10,
    KeyUp = 11,
    Resized = 12,
    Moved = 13,
    GotFocus = 14,
    LostFocus = 15,
    Destroyed = 16,
};

// The control class code kept in a control's record.
enum class ControlType : int {
    Label = 1,
    CheckBox = 4,
    ProgressBar = 5,
    Shape = 7,
    Carousel = 8,
    ColourButton = 16,
    ImageButton = 17,
    IconButton = 18,
    Toolbar = 19,
    Container = 27,
};

// Played on a form's first show; other values show at once.
enum class ShowAnimation : int {
    None = 0,
    ZoomIn = 1,
    FadeIn = 2,
    BounceIn = 3,
    ExpandFromLeft = 4,
    ExpandFromRight = 5,
    ExpandFromBottom = 6,
    ExpandFromTop = 7,
    ExpandFromMiddleRow = 8,
    ExpandFromMiddleColumn = 9,
    Flip3D = 10,
};

// Played when a form closes; other values close at once.
enum class CloseAnimation : int {
    None = 0,
    ShrinkToCentre = 1,
    PulseFadeOut = 2,
    FadeOut = 3,
    CollapseToMiddleRow = 4,
    CollapseUp = 5,
    CollapseDown = 6,
    CollapseLeft = 7,
    CollapseRight = 8,
    CollapseToMiddleColumn = 9,
    Flip3D = 10,
    TvSwitchOff = 11,
};

// What a skinned message box answers.
enum class MessageBoxResult : int {
    None = -1,  // closed without a button, also when the countdown ends
    Ok = 0,
    Cancel = 1,
    Abort = 2,
    Retry = 3,
    Ignore = 4,
    Yes = 5,
    No = 6,
};

// Argument of every control class's redraw. The button also paints its hover look for 1; the
// check box uses Hover 1 and Leave 2.
enum class RedrawMode : int {
    Normal = 0,
    Hover = 1,
    Leave = 2,
    Pressed = 3,
    Full = 9,
};

// wParam of WM_MOVE delivered to a control (4 acts as 0).
enum class MoveMode : int {
    MoveOnly = 0,
    MoveRedraw = 1,
    MoveRedrawPresent = 2,
    ContainerNotice = 3,
};

// A control's or form's cursor; any other value is the arrow.
enum class CursorKind : int {
    Arrow = 0,
    Cross = 1,
    Help = 2,
    IBeam = 3,
    No = 4,
    SizeAll = 5,
    SizeNeSw = 6,
    SizeNs = 7,
    SizeNwSe = 8,
    SizeWe = 9,
    UpArrow = 10,
    Wait = 11,
    Hand = 12,
};

// The look of a face drawn by DrawSkinFace.
enum class FaceKind : int {
    IconText = 0,
    Colour = 1,
    Images = 2,
};

// Placement of an image by DrawImageInRect.
enum class ImageLayout : int {
    TopLeft = 0,
    TopRight = 1,
    Centre = 2,
    Stretch = 3,
    Tile = 4,
};

// The buttons of a form's title bar, as flags that add up.
enum class TitleButton : int {
    Close = 1,
    Maximize = 2,
    Minimize = 4,
    Menu = 8,
    Skin = 16,
};

// What a form's background layer holds.
enum class BackgroundLayerKind : int {
    Image = 0,    // an encoded image drawn at the layer's rectangle
    Surface = 1,  // a caller's surface blended at the layer's rectangle
};

// The sizing zone of a point of a form (HitTestBorder, and the zone kept from a left press): the
// edge or corner band it lies in.
enum class BorderZone : int {
    OverControl = -1,  // a control is under the mouse: never a sizing zone
    None = 0,
    Left = 1,
    Top = 2,
    Right = 3,
    Bottom = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

template <typename E>
constexpr int ToInt(E value) noexcept {
    return static_cast<int>(value);
}
