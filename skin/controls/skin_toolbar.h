#pragma once
// SkinToolbar: a windowless row (or column) of image items cut from one image strip. Each item has
// four state images (normal, hover, pressed, disabled) given as 1-based indices into the strip, an
// optional caption drawn over its image, a tooltip text (also the item's text for ItemText), a
// disabled flag, a checked flag and a user value. The toolbar tracks the item under the mouse and
// fades items between their looks, shows the hovered item's tooltip, and reports every left-button
// release by calling the item callback with [control id, item index] (index 0: over no item).
// In check mode an item's checked flag selects its pressed look.
//
// Ownership: the toolbar keeps its own copy of the strip, its items and their texts, and its
// tooltip window (destroyed by Clear, which WM_DESTROY runs). Items are drawn onto the surface of
// the control's record as it is when they are drawn, never onto one kept from an earlier paint.
//
// Threads: every operation runs on the form window's thread (carried there from others). Mouse
// messages carry form client coordinates in lParam (signed low and high words).

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/values.h"
#include "skin/controls/image_strip.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/tooltip_window.h"
#include "skin/render/nine_slice_image.h"

struct ToolbarItem {
    int checked = 0;
    int disabled = 0;
    int width = 0;
    int height = 0;
    Text caption;
    Text tooltip;
    int normalImage = 0;
    int hoverImage = 0;
    int pressedImage = 0;
    int disabledImage = 0;
    std::int32_t userValue = 0;
};

// The arguments of SkinToolbar::Create after the parent and the strip; each value is the default
// an omitted argument takes.
struct ToolbarCreateOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    std::optional<int> width{};    // default: the strip's total width
    std::optional<int> height{};   // default: the strip's height
    int itemSpacing = 0;
    int checkMode = 0;
    int vertical = 0;
};

// The arguments of SkinToolbar::InsertItem after the normal image.
struct ToolbarItemOptions {
    std::optional<int> hoverImage{};     // default: the normal image
    std::optional<int> pressedImage{};
    std::optional<int> disabledImage{};
    Text caption{};
    Text tooltip{};
    int position = -1;                   // -1: append
    std::optional<int> width{};          // default: the normal image's size
    std::optional<int> height{};
    int checked = 0;                     // honoured in check mode only
    std::int32_t userValue = 0;
};

// The replacements of SkinToolbar::SetItemImages; an omitted one keeps the item's value.
struct ToolbarItemImages {
    std::optional<int> normalImage{};
    std::optional<int> hoverImage{};
    std::optional<int> pressedImage{};
    std::optional<int> disabledImage{};
    std::optional<Text> caption{};
    std::optional<Text> tooltip{};
};

class SkinToolbar : public SkinControl {
public:
    SkinToolbar() = default;
    ~SkinToolbar() override;

    // Creates the toolbar on the form with a copy of the strip; the control id, 0 when the parent
    // is no form. A created toolbar answers its id and changes nothing.
    int Create(HWND parent, const ImageStrip& images, const ToolbarCreateOptions& options = {});
    // Inserts an item at the position (beyond the end: appended); its index, 0 for a position
    // below 1 other than -1. Lays out and repaints in full.
    int InsertItem(int normalImage, const ToolbarItemOptions& options = {});
    // 1, or 0 for an invalid index.
    int SetItemDisabled(int index, int disabled = 1);
    int SetItemImages(int index, const ToolbarItemImages& images);
    int DeleteItem(int index);
    void LayoutItems();
    // Paints one item onto the control's surface (the index must be valid).
    void DrawItem(int index, int present = 0, int animate = 0, int hovered = 0, int pressed = 0);
    // The enabled item at the point (form client coordinates, edges included), 0 for none.
    int HitTest(int x, int y);
    // Destroys the tooltip window, ends the fades and empties the strip, the items and the settings.
    void Clear();
    void SetItemCallback(CodeAddress callback);
    // Check mode only: 1, or 0 outside check mode or for an invalid index.
    int SetChecked(int index, int checked);
    int IsChecked(int index);
    int ClearChecked(std::optional<int> index = std::nullopt);
    // A copy of the item's tooltip text; empty for an invalid index.
    Text ItemText(int index);
    int SetItemData(int index, std::int32_t value);
    std::int32_t GetItemData(int index);

    // ---- Read access for the layer and tests ----
    int ItemCount();
    // A copy of item `index` (1-based); an empty item for an invalid index.
    ToolbarItem Item(int index);
    // The item's rectangle in the control's own coordinates; empty for an invalid index.
    RECT ItemRect(int index);
    int HotItem() const noexcept { return hotItem_; }
    int PressedItem() const noexcept { return pressedItem_; }
    const ImageStrip& Images() const noexcept { return images_; }
    HWND TooltipHandle() const { return tooltip_.Handle(); }

protected:
    void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    bool ValidIndex(int index) const noexcept;
    ToolbarItem& ItemAt(int index) { return items_[static_cast<std::size_t>(index - 1)]; }
    void ClearNow();
    void DrawItemNow(int index, int present, int animate, int hovered, int pressed);
    NineSliceImage& ItemSkin(const ToolbarItem& item);
    int HitTestNow(int x, int y);
    SIZE ParentSize() const;
    void OnMouseMove(LPARAM lParam);
    void EnsureTooltip();
    void OnMouseLeave();
    void OnButton(UINT message, LPARAM lParam);

    ImageStrip images_;
    // The face skins made from the strip, one for each set of (normal, hover, pressed, disabled)
    // images, kept until the strip goes: loading one decodes four images, which was most of an
    // item's repaint.
    std::map<std::array<int, 4>, NineSliceImage> skins_;
    std::vector<ToolbarItem> items_;
    std::vector<RECT> rects_;
    int hotItem_ = 0;
    int previousHotItem_ = 0;
    int pressedItem_ = 0;
    CodeAddress itemCallback_ = 0;
    int itemSpacing_ = 0;
    TooltipWindow tooltip_;
    int checkMode_ = 0;
    int vertical_ = 0;
    int parentWidth_ = 0;
    int parentHeight_ = 0;
};
