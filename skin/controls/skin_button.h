#pragma once
// SkinButton: the windowless push button, focusable, its face painted by DrawSkinFace in one of
// three looks, one per create method: a drawn colour button (ControlType ColourButton), a
// four-picture image button (ImageButton) and an icon-and-text button (IconButton).
//
// It fades to its hover look when the mouse enters and back when it leaves, shows its pressed look
// at once on a left press, raises Click with [id] when Space is released while it has the focus
// (the form raises Click after a left release over it), and can carry a tooltip that follows its
// rectangle and is empty while it is hidden.
//
// Ownership: the button owns its pictures, icon, texts and tooltip window; WM_DESTROY (and
// Release) empties them and destroys the tooltip window. Threads: every operation runs on the form
// window's thread (carried there from others).

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/values.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/tooltip_window.h"

// Arguments after the parent of the three create methods; each value is the default an omitted
// argument takes.
struct ColourButtonOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 60;
    int height = 25;
    Text caption{};
    std::int32_t faceColour = 0xFFFFFF;
    const NineSliceImage* skin = nullptr;
    Text tooltip{};
    std::optional<std::int32_t> accentColour{};   // default: the face colour
};

struct IconButtonOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 60;
    int height = 25;
    Text caption{};
    ByteView icon{};
    std::int32_t faceColour = 0xFFFFFF;
    int multiLine = 0;
    int highlight = 1;
    const NineSliceImage* skin = nullptr;
    Text tooltip{};
    int restingFrame = 0;   // non-zero also forces highlight on
};

struct ImageButtonOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    std::optional<int> width{};    // default: the normal picture's width
    std::optional<int> height{};   // default: the normal picture's height
    std::optional<ByteView> hoverImage{};      // default: the normal picture
    std::optional<ByteView> pressedImage{};
    std::optional<ByteView> disabledImage{};
    Text tooltip{};
};

class SkinButton : public SkinControl {
public:
    SkinButton() = default;
    ~SkinButton() override;

    // Each answers the control id, 0 when the parent is no form; a created button answers its id
    // and changes nothing.
    int CreateColourButton(HWND parent, const ColourButtonOptions& options = {});
    int CreateIconButton(HWND parent, const IconButtonOptions& options = {});
    int CreateImageButton(HWND parent, ByteView normalImage, const ImageButtonOptions& options = {});

    // A new surface of the button's size with its resting (0) or hover (non-zero) look; the caller
    // owns it.
    HDC PaintVariant(int hovered = 0);
    // Image buttons only: replaces the given pictures and repaints in full; 1, else 0.
    int SetStateImages(std::optional<ByteView> normal = std::nullopt, std::optional<ByteView> hover = std::nullopt,
                       std::optional<ByteView> pressed = std::nullopt,
                       std::optional<ByteView> disabled = std::nullopt);
    // The accent colour defaults to the new face colour; then a full repaint.
    void SetColours(std::int32_t faceColour, std::optional<std::int32_t> accentColour = std::nullopt);
    std::int32_t GetColour();
    // Every setting of the button back to zero or empty; the tooltip window is destroyed.
    void Release();

    // ---- Read access for the layer and tests ----
    FaceKind Kind() const noexcept { return kind_; }
    int Hovered() const noexcept { return hovered_; }
    const Text& TooltipText() const noexcept { return tooltipText_; }
    HWND TooltipHandle() const { return tooltip_.Handle(); }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    // The face of the current settings; hovered and pressed as given.
    void Paint(HDC surface, bool hovered, bool pressed, bool variant);
    void FadeTo(int hovered);
    void ReleaseNow();
    void AddTooltip();
    int Finish(HWND parent, ControlType type, ControlCreateOptions options);

    FaceKind kind_ = FaceKind::IconText;
    int restingFrame_ = 0;
    std::int32_t faceColour_ = 0;
    std::int32_t accentColour_ = 0;
    Bytes icon_;
    int multiLine_ = 0;
    int highlight_ = 0;
    Bytes normalImage_;
    Bytes hoverImage_;
    Bytes pressedImage_;
    Bytes disabledImage_;
    int hovered_ = 0;
    TooltipWindow tooltip_;
    Text tooltipText_;
};
