// The image toolbar: items laid out in a row or a column, drawn one by one from their strip
// images through the face painter, hover fades, tooltips and the item callback.

#include "skin/controls/skin_toolbar.h"

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "skin/controls/parent_thread.h"
#include "skin/controls/skin_face_painter.h"
#include "skin/form/form_registry.h"
#include "skin/form/method_table.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/surface.h"

namespace {

// Passed to every item's face as the caption colour of a disabled item; the enabled colour comes
// from the control's font settings.
constexpr std::int32_t kDisabledTextColour = 0x808080;

// Mouse messages pack x and y as 16-bit values; going through int16 keeps negatives, so a low word
// of 0xFFFB gives -5, not 65531, for a point left of or above the client area.
int SignedLow(LPARAM value) {
    return static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(value)));
}
int SignedHigh(LPARAM value) {
    return static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(value)));
}

}  // namespace

// The base's Destroy runs first, then the tooltip window; ClearNow on WM_DESTROY also destroys the
// tooltip, so it may already be gone by then.
SkinToolbar::~SkinToolbar() {
    Destroy();
    tooltip_.Destroy();
}

// Runs on the parent's thread. Answers 0 when the parent is no form or the base creation fails. A
// toolbar that already has an id answers it and changes nothing. Width and height default to the
// strip's own size, and items are inserted later with InsertItem.
int SkinToolbar::Create(HWND parent, const ImageStrip& images, const ToolbarCreateOptions& options) {
    return OnParentThread(parent, 0, [&] {
        if (!IsFormWindow(parent)) return 0;
        if (GetId() >= 1) return GetId();
        ControlCreateOptions create;
        create.containerId = options.containerId;
        create.left = options.left;
        create.top = options.top;
        create.width = options.width.value_or(images.Width());
        create.height = options.height.value_or(images.Height());
        create.focusable = 1;
        const int id = SkinControl::Create(parent, ControlType::Toolbar, create);
        if (id == 0) return 0;
        SetFont(kDefaultControlFace, 0, kDefaultFontSize, std::nullopt, std::nullopt, kDefaultGlowColour);
        images_ = images;
        skins_.clear();
        itemSpacing_ = options.itemSpacing;
        checkMode_ = options.checkMode;
        vertical_ = options.vertical;
        // This is the baseline OnMouseLeave compares against to tell whether the parent was
        // resized. WM_MOUSEHOVER refreshes it.
        const SIZE parentSize = ParentSize();
        parentWidth_ = parentSize.cx;
        parentHeight_ = parentSize.cy;
        return id;
    });
}

// Answers the width and height of the host window's parent. With no host window or no parent, the
// rect stays zeroed and the size is 0 by 0.
SIZE SkinToolbar::ParentSize() const {
    RECT rect{};
    HWND parent = GetHostWindow() != nullptr ? GetParent(GetHostWindow()) : nullptr;
    if (parent != nullptr) GetWindowRect(parent, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Item indexes are 1-based, so 0 never names an item; hotItem_, previousHotItem_ and pressedItem_
// use 0 for "none".
bool SkinToolbar::ValidIndex(int index) const noexcept {
    return index >= 1 && index <= static_cast<int>(items_.size());
}

// A position of -1, or one past the end, appends; 0 and any other negative fail with 0. With 3
// items, position 7 becomes 4 and position 2 goes before the old second item. Answers the position
// actually used.
int SkinToolbar::InsertItem(int normalImage, const ToolbarItemOptions& options) {
    return OnWindowThread(0, [&] {
        const int count = static_cast<int>(items_.size());
        int position = options.position;
        if (position == -1) {
            position = count + 1;
        } else if (position < 1) {
            return 0;
        } else if (position > count) {
            position = count + 1;
        }
        ToolbarItem item;
        // The checked flag is kept only in check mode, so items inserted otherwise start unchecked
        // even if the options say checked.
        item.checked = checkMode_ ? options.checked : 0;
        // The item's size comes from the normal image's size in the strip unless given, and the
        // missing state images fall back to the normal image.
        item.width = options.width.value_or(images_.ImageWidth(normalImage));
        item.height = options.height.value_or(images_.ImageHeight(normalImage));
        item.caption = options.caption;
        item.tooltip = options.tooltip;
        item.normalImage = normalImage;
        item.hoverImage = options.hoverImage.value_or(normalImage);
        item.pressedImage = options.pressedImage.value_or(normalImage);
        item.disabledImage = options.disabledImage.value_or(normalImage);
        item.userValue = options.userValue;
        items_.insert(items_.begin() + (position - 1), std::move(item));
        // Every rect after the insertion point shifts, so the whole layout is rebuilt before the
        // full redraw.
        LayoutItems();
        Redraw(ToInt(RedrawMode::Full));
        return position;
    });
}

int SkinToolbar::SetItemDisabled(int index, int disabled) {
    return OnWindowThread(0, [&] {
        if (!ValidIndex(index)) return 0;
        ItemAt(index).disabled = disabled;
        Redraw(ToInt(RedrawMode::Full));
        return 1;
    });
}

// Only the fields present in images change. The item's width and height stay as they were set at
// insertion, even when a new normal image has another size.
int SkinToolbar::SetItemImages(int index, const ToolbarItemImages& images) {
    return OnWindowThread(0, [&] {
        if (!ValidIndex(index)) return 0;
        ToolbarItem& item = ItemAt(index);
        if (images.normalImage) item.normalImage = *images.normalImage;
        if (images.hoverImage) item.hoverImage = *images.hoverImage;
        if (images.pressedImage) item.pressedImage = *images.pressedImage;
        if (images.disabledImage) item.disabledImage = *images.disabledImage;
        if (images.caption) item.caption = *images.caption;
        if (images.tooltip) item.tooltip = *images.tooltip;
        LayoutItems();
        Redraw(ToInt(RedrawMode::Full));
        return 1;
    });
}

int SkinToolbar::DeleteItem(int index) {
    return OnWindowThread(0, [&] {
        if (!ValidIndex(index)) return 0;
        items_.erase(items_.begin() + (index - 1));
        LayoutItems();
        Redraw(ToInt(RedrawMode::Full));
        return 1;
    });
}

// In a row, each item is centred across the control's height and starts itemSpacing_ after the
// previous item's right edge. With height 32, item heights 24 and spacing 2: the first item is
// (0,4)-(24,28) and the second starts at left 26. A column does the same with the axes swapped.
void SkinToolbar::LayoutItems() {
    OnWindowThread([&] {
        const int w = SkinElement::Width();
        const int h = SkinElement::Height();
        rects_.assign(items_.size(), RECT{0, 0, 0, 0});
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const ToolbarItem& item = items_[i];
            RECT& r = rects_[i];
            if (vertical_ == 0) {
                r.top = TruncToInt((h - item.height) / 2.0);
                r.bottom = r.top + item.height;
                r.left = i == 0 ? 0 : rects_[i - 1].right + itemSpacing_;
                r.right = r.left + item.width;
            } else {
                r.left = TruncToInt((w - item.width) / 2.0);
                r.right = r.left + item.width;
                r.top = i == 0 ? 0 : rects_[i - 1].bottom + itemSpacing_;
                r.bottom = r.top + item.height;
            }
        }
    });
}

void SkinToolbar::DrawItem(int index, int present, int animate, int hovered, int pressed) {
    OnWindowThread([&] { DrawItemNow(index, present, animate, hovered, pressed); });
}

// Loaded state images are cached by their four strip indexes, so items showing the same four
// images share one NineSliceImage and load it once. Create and ClearNow empty the cache.
NineSliceImage& SkinToolbar::ItemSkin(const ToolbarItem& item) {
    const std::array<int, 4> key{item.normalImage, item.hoverImage, item.pressedImage, item.disabledImage};
    const auto [place, added] = skins_.try_emplace(key);
    if (added) {
        const Bytes normal = images_.ImageBytes(item.normalImage);
        const Bytes hover = images_.ImageBytes(item.hoverImage);
        const Bytes down = images_.ImageBytes(item.pressedImage);
        const Bytes disabled = images_.ImageBytes(item.disabledImage);
        place->second.Load(normal, ByteView(hover), ByteView(down), ByteView(disabled));
    }
    return place->second;
}

// Renders one item into a surface of its own size through the face painter. That surface is then
// either handed to a fade keyed by the item index at the item's position, or copied into the
// control's record surface at the item's rect.
void SkinToolbar::DrawItemNow(int index, int present, int animate, int hovered, int pressed) {
    // Also checks rects_, because the layout indexes rects_ with the same 1-based index as items_.
    if (!ValidIndex(index) || static_cast<std::size_t>(index) > rects_.size()) return;
    const ToolbarItem& item = ItemAt(index);
    const RECT r = rects_[static_cast<std::size_t>(index - 1)];
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    const FontSettings font = GetFontSettings();
    Surface itemSurface(CreateBitmapDC(w, h));
    // In check mode the checked state replaces the pressed argument, so a checked item is drawn
    // down even on hover and leave redraws.
    if (checkMode_) pressed = item.checked;

    NineSliceImage& skin = ItemSkin(item);
    {
        GdipGraphics graphics;
        graphics.CreateFromHdc(itemSurface.get());
        SkinFace face;
        face.width = w;
        face.height = h;
        face.caption = item.caption;
        face.textColour = font.colour;
        face.disabledTextColour = kDisabledTextColour;
        face.kind = FaceKind::Images;
        face.hovered = hovered;
        face.pressed = pressed;
        face.disabled = item.disabled;
        face.skinMode = 1;
        face.skin = &skin;
        face.fontFace = font.face;
        face.fontSize = font.size;
        face.fontStyle = font.style;
        face.glow = font.glow;
        face.glowColour = font.glowColour;
        face.captionOnImages = 1;
        DrawSkinFace(graphics, face);
    }

    // A fade starts only when no update is pending. Otherwise the item is drawn straight into the
    // record surface, and the present below covers the animate request.
    if (animate != 0 && !IsUpdatePending()) {
        AnimationOptions fade;
        fade.key = index;
        fade.x = r.left;
        fade.y = r.top;
        fade.width = w;
        fade.height = h;
        // The item surface moves into the animation, so nothing after this point may use it, hence
        // the return.
        StartAnimation(std::move(itemSurface), fade);
        return;
    }
    // Always the record's surface of now: a repaint replaces it.
    const ControlRecord* slot = Slot();
    if (slot != nullptr && slot->surface) {
        BitBlt(slot->surface.get(), r.left, r.top, w, h, itemSurface.get(), 0, 0, SRCCOPY);
    }
    itemSurface.reset();
    // OnRedraw passes 0 for both flags, so its per-item draws only copy, and it presents once
    // after the last item.
    if (animate != 0 || present != 0) Present();
}

int SkinToolbar::HitTest(int x, int y) {
    return OnWindowThread(0, [&] { return HitTestNow(x, y); });
}

// x and y are shifted by the control's form rect, so callers pass form coordinates. The bounds are
// inclusive on all sides: with spacing 0, a point on a shared edge hits the earlier item. Disabled
// items never hit and answer 0.
int SkinToolbar::HitTestNow(int x, int y) {
    const RECT p = GetFormRect();
    x -= p.left;
    y -= p.top;
    for (std::size_t i = 0; i < rects_.size() && i < items_.size(); ++i) {
        const RECT& r = rects_[i];
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom && items_[i].disabled == 0)
            return static_cast<int>(i + 1);
    }
    return 0;
}

void SkinToolbar::Clear() {
    OnWindowThread([&] { ClearNow(); });
}

// Drops the items, images, cached skins, fades, tooltip and callback. Those come back only through
// InsertItem and the other setters.
void SkinToolbar::ClearNow() {
    tooltip_.Destroy();
    StopAnimation();
    images_.Clear();
    skins_.clear();
    items_.clear();
    rects_.clear();
    hotItem_ = previousHotItem_ = pressedItem_ = 0;
    itemCallback_ = 0;
    itemSpacing_ = 0;
    checkMode_ = 0;
    vertical_ = 0;
    parentWidth_ = parentHeight_ = 0;
}

void SkinToolbar::SetItemCallback(CodeAddress callback) {
    OnWindowThread([&] { itemCallback_ = callback; });
}

// Fails outside check mode. An unchanged state answers 1 without drawing; a change redraws and
// presents that one item at once, with no fade.
int SkinToolbar::SetChecked(int index, int checked) {
    return OnWindowThread(0, [&] {
        if (checkMode_ == 0 || !ValidIndex(index)) return 0;
        ToolbarItem& item = ItemAt(index);
        if (item.checked != checked) {
            item.checked = checked;
            DrawItemNow(index, 1, 0, 0, checked);
        }
        return 1;
    });
}

int SkinToolbar::IsChecked(int index) {
    return OnWindowThread(0, [&] {
        if (checkMode_ == 0 || !ValidIndex(index)) return 0;
        return ItemAt(index).checked;
    });
}

// With no index, every item from 1 to the count is cleared; with a valid index, only that item. An
// empty toolbar with no index loops over nothing and answers 1, and each item that was checked is
// redrawn up.
int SkinToolbar::ClearChecked(std::optional<int> index) {
    return OnWindowThread(0, [&] {
        if (checkMode_ == 0) return 0;
        if (index && !ValidIndex(*index)) return 0;
        const int first = index.value_or(1);
        const int last = index.value_or(static_cast<int>(items_.size()));
        for (int i = first; i <= last; ++i) {
            if (ItemAt(i).checked == 0) continue;
            ItemAt(i).checked = 0;
            DrawItemNow(i, 1, 0, 0, 0);
        }
        return 1;
    });
}

// Answers the item's tooltip text, not its caption, and an empty text for an invalid index.
Text SkinToolbar::ItemText(int index) {
    return OnWindowThread(Text{}, [&] { return ValidIndex(index) ? ItemAt(index).tooltip : Text{}; });
}

int SkinToolbar::SetItemData(int index, std::int32_t value) {
    return OnWindowThread(0, [&] {
        if (!ValidIndex(index)) return 0;
        ItemAt(index).userValue = value;
        return 1;
    });
}

std::int32_t SkinToolbar::GetItemData(int index) {
    return OnWindowThread(std::int32_t{0}, [&] { return ValidIndex(index) ? ItemAt(index).userValue : 0; });
}

int SkinToolbar::ItemCount() {
    return OnWindowThread(0, [&] { return static_cast<int>(items_.size()); });
}

// Answers a copy of the item, or a default ToolbarItem when the index is invalid.
ToolbarItem SkinToolbar::Item(int index) {
    return OnWindowThread(ToolbarItem{}, [&] { return ValidIndex(index) ? ItemAt(index) : ToolbarItem{}; });
}

// Checks against rects_ alone and answers the rect relative to the control, not to the form.
RECT SkinToolbar::ItemRect(int index) {
    return OnWindowThread(RECT{}, [&] {
        return index >= 1 && static_cast<std::size_t>(index) <= rects_.size() ? rects_[static_cast<std::size_t>(index - 1)]
                                                                              : RECT{};
    });
}

// Redraws every item at rest, neither hovered nor pressed, into the record surface once BeginPaint
// gives one, and presents once unless the mode is Normal.
void SkinToolbar::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    if (BeginPaint(ToInt(mode)) == nullptr) return;
    for (int i = 1; i <= static_cast<int>(items_.size()); ++i) DrawItemNow(i, 0, 0, 0, 0);
    if (mode != RedrawMode::Normal) Present();
}

// Work happens only when the hot item changes. The old one fades back to normal and the new one
// fades to hover. Moving from item 2 onto a gap or a disabled item redraws item 2 and leaves the
// hot item at 0.
void SkinToolbar::OnMouseMove(LPARAM lParam) {
    hotItem_ = HitTestNow(SignedLow(lParam), SignedHigh(lParam));
    if (hotItem_ != previousHotItem_) {
        if (ValidIndex(previousHotItem_)) DrawItemNow(previousHotItem_, 1, 1, 0, 0);
        if (ValidIndex(hotItem_)) {
            DrawItemNow(hotItem_, 1, 1, 1, 0);
            EnsureTooltip();
            // The tooltip has one tool whose id is the control id. Its text and rect follow the
            // hot item, with the rect moved into form coordinates: control at (100,10) and item
            // (26,4,50,28) give (126,14,150,38).
            const UINT_PTR tool = static_cast<UINT_PTR>(GetId());
            tooltip_.UpdateText(tool, ItemAt(hotItem_).tooltip);
            const RECT p = GetFormRect();
            const RECT r = rects_[static_cast<std::size_t>(hotItem_ - 1)];
            tooltip_.SetToolRect(tool, RECT{p.left + r.left, p.top + r.top, p.left + r.right, p.top + r.bottom});
        }
    }
    previousHotItem_ = hotItem_;
}

// Made when the pointer first finds an item, not with the toolbar: a tooltip loads the common
// controls, which cost start-up time a toolbar nobody points at never needs.
void SkinToolbar::EnsureTooltip() {
    if (tooltip_.Handle() != nullptr || GetId() < 1) return;
    if (tooltip_.Create(GetHostWindow()) == nullptr) return;
    RECT none{0, 0, 0, 0};
    tooltip_.AddTool(none, true, Text{}, static_cast<UINT_PTR>(GetId()));
}

// The item under the pointer is drawn back to normal, with a fade unless the parent size changed
// since creation or the last hover.
void SkinToolbar::OnMouseLeave() {
    if (ValidIndex(previousHotItem_)) {
        // A parent resized while the mouse was in: no fade over surroundings that moved.
        const SIZE now = ParentSize();
        const bool resized = now.cx != parentWidth_ || now.cy != parentHeight_;
        DrawItemNow(previousHotItem_, 1, resized ? 0 : 1, 0, 0);
    }
    previousHotItem_ = hotItem_ = pressedItem_ = 0;
}

void SkinToolbar::OnButton(UINT message, LPARAM lParam) {
    // The hit is taken again at every button message. On release, the item drawn and reported is
    // the one under the pointer at that moment, which can differ from the one pressed, and is 0
    // over a gap or a disabled item.
    pressedItem_ = HitTestNow(SignedLow(lParam), SignedHigh(lParam));
    if (message == WM_LBUTTONDOWN) {
        if (ValidIndex(pressedItem_)) {
            // Any fade of this item is stopped before the pressed face is drawn straight into the
            // surface.
            StopAnimation(pressedItem_);
            DrawItemNow(pressedItem_, 1, 0, 0, 1);
        }
        return;
    }
    const int item = pressedItem_;
    if (ValidIndex(item)) {
        StopAnimation(item);
        // After release the pointer is still over the item, so it is drawn hovered rather than
        // normal.
        DrawItemNow(item, 1, 0, 1, 0);
    }
    pressedItem_ = 0;
    // The callback gets the control id and the 1-based item, and it runs even when that item is 0.
    if (itemCallback_ != 0) CallSubroutine(itemCallback_, {GetId(), item});
}

// Never answers a message itself: it always returns no result after its own handling.
std::optional<LRESULT> SkinToolbar::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        ClearNow();
        break;
    case WM_MOVE:
        StopAnimation();
        break;
    case WM_SHOWWINDOW:
        // When the control is hidden (wParam 0), the tool rect collapses to empty so the tooltip
        // cannot show over the hidden area.
        if (wParam != 1) tooltip_.SetToolRect(static_cast<UINT_PTR>(GetId()), RECT{0, 0, 0, 0});
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        break;
    // Refreshes the parent-size baseline that OnMouseLeave uses to pick a fade or a plain redraw.
    case WM_MOUSEHOVER: {
        const SIZE size = ParentSize();
        parentWidth_ = size.cx;
        parentHeight_ = size.cy;
        break;
    }
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        OnButton(message, lParam);
        break;
    default:
        break;
    }
    return std::nullopt;
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry receives a cell holding the object pointer and forwards its arguments, with the
// struct pointers passed through OptionsArgument.
std::int32_t __stdcall CreateEntry(SkinToolbar** cell, HWND parent, const ImageStrip* images,
                                   const ToolbarCreateOptions* options) noexcept {
    return (*cell)->Create(parent, OptionsArgument(images), OptionsArgument(options));
}
std::int32_t __stdcall InsertItemEntry(SkinToolbar** cell, std::int32_t normalImage,
                                       const ToolbarItemOptions* options) noexcept {
    return (*cell)->InsertItem(normalImage, OptionsArgument(options));
}
std::int32_t __stdcall SetItemDisabledEntry(SkinToolbar** cell, std::int32_t index, std::int32_t disabled) noexcept {
    return (*cell)->SetItemDisabled(index, disabled);
}
std::int32_t __stdcall SetItemImagesEntry(SkinToolbar** cell, std::int32_t index,
                                          const ToolbarItemImages* images) noexcept {
    return (*cell)->SetItemImages(index, OptionsArgument(images));
}
std::int32_t __stdcall DeleteItemEntry(SkinToolbar** cell, std::int32_t index) noexcept {
    return (*cell)->DeleteItem(index);
}
void __stdcall LayoutItemsEntry(SkinToolbar** cell) noexcept {
    (*cell)->LayoutItems();
}
void __stdcall DrawItemEntry(SkinToolbar** cell, std::int32_t index, std::int32_t present, std::int32_t animate,
                             std::int32_t hovered, std::int32_t pressed) noexcept {
    (*cell)->DrawItem(index, present, animate, hovered, pressed);
}
std::int32_t __stdcall HitTestEntry(SkinToolbar** cell, std::int32_t x, std::int32_t y) noexcept {
    return (*cell)->HitTest(x, y);
}
void __stdcall ClearEntry(SkinToolbar** cell) noexcept {
    (*cell)->Clear();
}
void __stdcall SetItemCallbackEntry(SkinToolbar** cell, CodeAddress callback) noexcept {
    (*cell)->SetItemCallback(callback);
}
std::int32_t __stdcall SetCheckedEntry(SkinToolbar** cell, std::int32_t index, std::int32_t checked) noexcept {
    return (*cell)->SetChecked(index, checked);
}
std::int32_t __stdcall IsCheckedEntry(SkinToolbar** cell, std::int32_t index) noexcept {
    return (*cell)->IsChecked(index);
}
// indexGiven separates an omitted index, which clears every item, from an index value passed in.
std::int32_t __stdcall ClearCheckedEntry(SkinToolbar** cell, std::int32_t index, std::int32_t indexGiven) noexcept {
    return (*cell)->ClearChecked(OptionalArgument(index, indexGiven));
}
std::int32_t __stdcall SetItemDataEntry(SkinToolbar** cell, std::int32_t index, std::int32_t value) noexcept {
    return (*cell)->SetItemData(index, value);
}
std::int32_t __stdcall GetItemDataEntry(SkinToolbar** cell, std::int32_t index) noexcept {
    return (*cell)->GetItemData(index);
}

}  // namespace

MethodThunk SkinToolbar::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    // ItemText answers a text, which no entry point can carry: it has none.
    static const auto table = MethodTableOf<SkinToolbar, &CreateEntry, &InsertItemEntry, &SetItemDisabledEntry,
                                            &SetItemImagesEntry, &DeleteItemEntry, &LayoutItemsEntry, &DrawItemEntry,
                                            &HitTestEntry, &ClearEntry, &SetItemCallbackEntry, &SetCheckedEntry,
                                            &IsCheckedEntry, &ClearCheckedEntry, nullptr, &SetItemDataEntry,
                                            &GetItemDataEntry>();
    // Table slots follow the class's order, so the empty slot at 14 keeps SetItemData and
    // GetItemData at 15 and 16.
    return MakeTableThunk(table, this, n, argumentCount);
}
