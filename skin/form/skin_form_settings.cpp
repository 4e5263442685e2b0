// Settings of a live form: its event subroutines, position and size, title font, layout and
// presentation mode.

#include <utility>

#include "platform/values.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "skin/form/text_measure.h"
#include "skin/render/window_property.h"

// An omitted handler is stored as 0, which OnTitleButton reads as no subroutine for that button,
// so a call without arguments clears both handlers.
void SkinForm::SetTitleButtonHandlers(std::optional<CodeAddress> menu, std::optional<CodeAddress> skin) noexcept {
    menuButton_ = menu.value_or(0);
    skinButton_ = skin.value_or(0);
}

// Each omitted value keeps the window's current one. Returns 0 when there is no live window,
// otherwise the result of MoveWindow. For a docked form x and y are offsets from the owner's
// top-left corner: with the owner at (100, 50) and the form at (130, 80), a call with only x = 10
// keeps y = 30 and moves the window to (110, 80).
int SkinForm::MoveResize(std::optional<int> x, std::optional<int> y, std::optional<int> width,
                         std::optional<int> height) {
    HWND window = window_;
    if (window == nullptr || !IsWindow(window)) return 0;

    const bool docked = owner_ != nullptr && dock_ != 0;
    RECT rect{};
    // A child window's rectangle is taken relative to its parent, because MoveWindow places child
    // windows in parent coordinates.
    if ((static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_CHILD) != 0) {
        rect = WindowRectInParent(window);
    } else {
        GetWindowRect(window, &rect);
        if (docked) {
            // A docked form's position is its offset from the owner, so an omitted x or y keeps
            // the offset it has rather than turning its screen position into one.
            RECT ownerRect{};
            GetWindowRect(owner_, &ownerRect);
            OffsetRect(&rect, -ownerRect.left, -ownerRect.top);
        }
    }
    const int newX = x.value_or(static_cast<int>(rect.left));
    const int newY = y.value_or(static_cast<int>(rect.top));
    const int newWidth = width.value_or(static_cast<int>(rect.right - rect.left));
    const int newHeight = height.value_or(static_cast<int>(rect.bottom - rect.top));

    // formX and formY carry the position before the move; left and top carry the new one.
    ElementBounds bounds;
    bounds.formX = static_cast<int>(rect.left);
    bounds.formY = static_cast<int>(rect.top);
    bounds.left = newX;
    bounds.top = newY;
    bounds.width = newWidth;
    bounds.height = newHeight;
    SetBounds(bounds);

    // Only a form without the layered property is flagged for a full repaint here.
    if (ReadWindowProperty(window, kLayeredFormProperty) == 0) state_.fullPaint = 1;

    // The owner's dock list is indexed from 1 by dockIndex_. The stored offsets change only when
    // the owner is itself a form and both indices are in range, so later owner moves place this
    // form at the new offset.
    if (docked) {
        const int ownerIndex = formRegistry.IndexOfWindow(owner_);
        if (ReadWindowProperty(owner_, kIsFormProperty) == 1 && ownerIndex > 0 && dockIndex_ > 0) {
            FormRecord& ownerRecord = formRegistry.Record(ownerIndex);
            if (dockIndex_ <= ownerRecord.dockedWindows.Size()) {
                ownerRecord.dockedWindows(dockIndex_)->xOffset = newX;
                ownerRecord.dockedWindows(dockIndex_)->yOffset = newY;
            }
        }
        RECT ownerRect{};
        GetWindowRect(owner_, &ownerRect);
        return MoveWindow(window, TruncToInt(static_cast<double>(ownerRect.left) + newX),
                          TruncToInt(static_cast<double>(ownerRect.top) + newY), newWidth, newHeight, TRUE);
    }
    return MoveWindow(window, newX, newY, newWidth, newHeight, TRUE);
}

// Every value is passed, so MoveResize keeps none of the window's current geometry.
void SkinForm::MoveResizeForm() {
    // The setter has just stored the one new value; the window takes the stored geometry.
    const RECT rect = GetRect();
    MoveResize(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
               static_cast<int>(rect.bottom - rect.top));
}

// Each omitted argument keeps the current title setting. Redraw defaults to 0, so the title is
// repainted only when asked and only when the window carries a form index above 0.
void SkinForm::SetTitleFont(const std::optional<Text>& face, std::optional<std::int32_t> colour,
                            std::optional<int> size, std::optional<int> style, std::optional<int> shadow,
                            std::optional<std::int32_t> shadowColour, std::optional<int> redraw) {
    // With the face omitted the current face is checked again, so it too can be replaced by a
    // fallback here.
    Text chosen = face ? *face : title_.face;
    // A face the system lacks never reaches the title painter.
    if (!FontExists(chosen)) chosen = FontExists(kPreferredTitleFace) ? kPreferredTitleFace : kFallbackTitleFace;
    title_.face = std::move(chosen);
    title_.colour = colour.value_or(title_.colour);
    title_.size = size.value_or(title_.size);
    title_.style = style.value_or(title_.style);
    title_.shadow = shadow.value_or(title_.shadow);
    title_.shadowColour = shadowColour.value_or(title_.shadowColour);

    if (redraw.value_or(0) != 0 && window_ != nullptr && ReadWindowProperty(window_, kFormIndexProperty) > 0) {
        // An empty graphics: the painter opens its own on the background layer and presents.
        GdipGraphics graphics;
        DrawTitle(graphics, 0);
        graphics.Delete();
    }
}

// An omitted layout resets it to 0 instead of keeping the current one. Present runs only when
// present is given and nonzero.
void SkinForm::SetBackgroundLayout(std::optional<int> layout, std::optional<int> present) {
    looks_.backgroundLayout = layout.value_or(0);
    if (present.value_or(0) != 0) Present(true);
}

// The window style, the kLayeredFormProperty window property and looks_.layered are switched
// together; MoveResize reads the property to decide on a full repaint. An omitted argument turns
// layering off.
void SkinForm::SetLayered(std::optional<int> on) {
    if (on.value_or(0) != 0) {
        SetLayeredStyle(window_);
        WriteWindowProperty(window_, kLayeredFormProperty, 1);
        looks_.layered = 1;
    } else {
        ClearLayeredStyle(window_);
        WriteWindowProperty(window_, kLayeredFormProperty, 0);
        looks_.layered = 0;
    }
}

void SkinForm::CloseIfOpen() {
    if (window_ != nullptr) Close();
}

// The MouseEnter subroutine runs only if one is registered (a nonzero address) and gets the window
// handle as its one argument; the message parameters are unused. OnMouseLeave does the same with
// MouseLeave.
void SkinForm::OnMouseHover(HWND window, UINT, WPARAM, LPARAM) {
    if (CodeAddress entered = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::MouseEnter)))
        CallSubroutine(entered, {SubroutineArgument(window)});
}

void SkinForm::OnMouseLeave(HWND window, UINT, WPARAM, LPARAM) {
    if (CodeAddress left = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::MouseLeave)))
        CallSubroutine(left, {SubroutineArgument(window)});
}
