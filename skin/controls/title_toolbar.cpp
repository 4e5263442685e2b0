/*
 * Each TitleBar call is handed to the one SkinToolbar member, so the title bar keeps no state of
 * its own. Create must come first: it cuts the strip into images the toolbar copies before items
 * are added.
 */
#include "skin/controls/title_toolbar.h"

#include "skin/controls/image_strip.h"

int TitleToolbar::Create(HWND form, int left, int top, int width, int height, ByteView strip,
                         std::uint32_t separatorColour) {
    ImageStrip images;
    images.Load(strip, separatorColour);
    // The local strip may go when this returns, since the toolbar keeps its own copy; the explicit
    // width and height replace the strip-sized defaults.
    return toolbar_.Create(form, images, {.left = left, .top = top, .width = width, .height = height});
}

int TitleToolbar::AddItem(int normal, int hover, int pressed, std::optional<int> disabled, const Text& tooltip) {
    // No position is given, so each button is appended after the earlier ones.
    return toolbar_.InsertItem(normal, {.hoverImage = hover, .pressedImage = pressed, .disabledImage = disabled,
                                        .tooltip = tooltip});
}

int TitleToolbar::SetItemImages(int index, int normal, int hover, int pressed, std::optional<int> disabled,
                                const Text& tooltip) {
    // The caption is left unset, so the item keeps its current caption.
    return toolbar_.SetItemImages(index, {.normalImage = normal, .hoverImage = hover, .pressedImage = pressed,
                                          .disabledImage = disabled, .tooltip = tooltip});
}

void TitleToolbar::SetItemCallback(CodeAddress callback) {
    toolbar_.SetItemCallback(callback);
}

Text TitleToolbar::ItemText(int index) {
    return toolbar_.ItemText(index);
}

int TitleToolbar::ControlId() const {
    return toolbar_.GetId();
}

int TitleToolbar::HasHostWindow() const {
    return toolbar_.HasHostWindow();
}

int TitleToolbar::ControlWidth() {
    return toolbar_.Width();
}

void TitleToolbar::MoveTo(int left, int top) {
    toolbar_.Move(left, top, std::nullopt, std::nullopt, 0, 0);
}

void UseSkinToolbarTitleBars() noexcept {
    // Each call of the maker gives a new toolbar, owned by the caller.
    SetTitleBarMaker([]() -> std::unique_ptr<TitleBar> { return std::make_unique<TitleToolbar>(); });
}
