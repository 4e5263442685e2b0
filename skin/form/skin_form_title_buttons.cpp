// The form's title buttons: the title toolbar built from one of the two button strips, the
// dispatch of its clicks by the clicked item's text, its place at the top right of the frame band
// and the maximize item that turns into restore and back.

#include <array>
#include <atomic>

#include "resources/embedded.h"
#include "skin/form/form_registry.h"
#include "skin/form/skin_form.h"
#include "skin/form/title_bar.h"

namespace {

// Installed through SetTitleBarMaker. While it is null, MakeTitleBar yields no toolbar and
// CreateTitleButtons only sets size limits.
std::atomic<TitleBarMaker> titleBarMaker{nullptr};

constexpr int kCloseButton = ToInt(TitleButton::Close);
constexpr int kMaximizeButton = ToInt(TitleButton::Maximize);
constexpr int kMinimizeButton = ToInt(TitleButton::Minimize);
constexpr int kMenuButton = ToInt(TitleButton::Menu);
constexpr int kSkinButton = ToInt(TitleButton::Skin);

// OnTitleButton dispatches on these texts, so an item's text decides what a click on it does.
// ShowMaximizeItemAs swaps kMaximizeText and kRestoreText on the maximize item.
const Text kCloseText = "关闭";
const Text kMinimizeText = "最小化";
const Text kMaximizeText = "最大化";
const Text kRestoreText = "还原";
const Text kSkinText = "换肤";
const Text kMenuText = "菜单";

constexpr int kTitleBarHeight = 21;
// The width each non-close button adds to the toolbar; the close button's width depends on the
// strip.
constexpr int kSmallButtonWidth = 28;
constexpr int kStrip0CloseWidth = 42;
constexpr int kStrip1CloseWidth = 39;
constexpr int kMinimumFormHeight = 30;
// The slot of OnTitleButtonEntry in the method table of skin_form_utility.cpp; the toolbar's item
// callback is built from this number.
constexpr int kOnTitleButtonMethod = 1;

// Frames of one button: normal, hover, pressed and (strip 0 only) disabled.
struct ButtonFrames {
    int normal, hover, pressed;
    std::optional<int> disabled;
};

// One toolbar item: the flag bit that enables it, its text, and its frame indices in each strip.
struct TitleButtonKind {
    int flag;
    const Text& text;
    ButtonFrames strip0;
    ButtonFrames strip1;
};

// In the order the items are added.
constexpr std::size_t kMaximizeKind = 3;
// kMaximizeKind must stay the index of the maximize row, because ShowMaximizeItemAs reads its
// frames from there. Strip 1 rows carry no disabled frame.
const std::array<TitleButtonKind, 5> kButtons = {{
    {kSkinButton, kSkinText, {6, 7, 8, 9}, {16, 17, 18, std::nullopt}},
    {kMenuButton, kMenuText, {11, 12, 13, 14}, {13, 14, 15, std::nullopt}},
    {kMinimizeButton, kMinimizeText, {15, 16, 17, 18}, {10, 11, 12, std::nullopt}},
    {kMaximizeButton, kMaximizeText, {19, 20, 21, 22}, {4, 5, 6, std::nullopt}},
    {kCloseButton, kCloseText, {27, 28, 29, 30}, {1, 2, 3, std::nullopt}},
}};

// The maximize item while the form is maximized.
const ButtonFrames kRestoreStrip0{23, 24, 25, 26};
const ButtonFrames kRestoreStrip1{7, 8, 9, std::nullopt};

constexpr std::uint32_t kStrip0Separator = 0x7F007F;
constexpr std::uint32_t kStrip1Separator = 0xFF00FF;

}  // namespace

// Replaces the maker atomically and returns the previous one, so a caller can put it back.
TitleBarMaker SetTitleBarMaker(TitleBarMaker maker) noexcept {
    return titleBarMaker.exchange(maker);
}

std::unique_ptr<TitleBar> MakeTitleBar() {
    TitleBarMaker maker = titleBarMaker.load();
    return maker != nullptr ? maker() : nullptr;
}

// The first argument is unused. With strip 0, close, maximize and minimize, a 400-pixel client and
// frameInset 5: total = 28 + 28 + 42 = 98, the toolbar sits at left 400 - 98 - 5 + 2 = 299 and top
// 3, and the minimum size becomes 108 by 30.
void SkinForm::CreateTitleButtons(int, int buttons) {
    int total = 0;
    for (int flag : {kMaximizeButton, kMinimizeButton, kMenuButton, kSkinButton}) {
        if (buttons & flag) total += kSmallButtonWidth;
    }
    if (buttons & kCloseButton) total += looks_.titleStrip == 1 ? kStrip1CloseWidth : kStrip0CloseWidth;
    // With no enabled button neither a toolbar nor size limits are set.
    if (total == 0) return;

    if (looks_.titleStrip == 0 || looks_.titleStrip == 1) {
        if (!titleBar_) titleBar_ = MakeTitleBar();
        // A toolbar that already has a host window is not built again.
        if (titleBar_ && titleBar_->HasHostWindow() == 0) {
            RECT client{};
            GetClientRect(window_, &client);
            const int left = client.right - total - looks_.frameInset + 2;
            const int top = looks_.frameInset - (looks_.titleStrip == 0 ? 2 : 3);
            const bool strip0 = looks_.titleStrip == 0;
            const ByteView strip = strip0 ? embedded::titleButtonStrip0 : embedded::titleButtonStrip1;
            if (titleBar_->Create(window_, left, top, total, kTitleBarHeight, strip,
                                  strip0 ? kStrip0Separator : kStrip1Separator) != 0) {
                for (const TitleButtonKind& kind : kButtons) {
                    if ((buttons & kind.flag) == 0) continue;
                    const ButtonFrames& f = strip0 ? kind.strip0 : kind.strip1;
                    const int index = titleBar_->AddItem(f.normal, f.hover, f.pressed, f.disabled, kind.text);
                    // Stored so ShowMaximizeItemAs can later swap this item's frames.
                    if (kind.flag == kMaximizeButton) maximizeItem_ = index;
                }
                // Clicks reach OnTitleButton through method 1 with two arguments, the control id
                // and the item.
                titleBar_->SetItemCallback(GetMethodCallback(kOnTitleButtonMethod, 2));
            }
        }
    }
    // Reached even when the strip is neither 0 nor 1 or Create fails, so the minimum width fits
    // the buttons plus both frame insets.
    SetSizeLimits(total + 2 * looks_.frameInset, kMinimumFormHeight);
}

// Returns 0 when the form's window is not registered, otherwise 1, also for an item whose text
// matches no button. Skin and menu clicks call their subroutines only when SetTitleButtonHandlers
// stored a nonzero address.
int SkinForm::OnTitleButton(int, int item) {
    if (formRegistry.IndexOfWindow(window_) < 1) return 0;
    const Text text = titleBar_ ? titleBar_->ItemText(item) : Text{};
    if (text == kCloseText) {
        // The close a user's close makes: through WM_CLOSE and the close query.
        Close();
    } else if (text == kMinimizeText) {
        Minimize();
    } else if (text == kMaximizeText) {
        maximizeItem_ = item;
        Maximize();
    } else if (text == kRestoreText) {
        maximizeItem_ = item;
        Restore();
    } else if (text == kSkinText) {
        if (skinButton_ != 0) CallSubroutine(skinButton_, {SubroutineArgument(window_)});
    } else if (text == kMenuText) {
        if (menuButton_ != 0) CallSubroutine(menuButton_, {SubroutineArgument(window_)});
    }
    return 1;
}

// Keeps the toolbar at the top right as the client width changes; other strips are left in place.
// With strip 1, frameInset 4 and a 60-pixel toolbar in a 300-pixel client, top is 1 and left is
// 300 - 60 - 4 + 2 = 238.
void SkinForm::MoveTitleBar(int clientWidth) {
    if (!titleBar_ || titleBar_->HasHostWindow() == 0) return;
    const int i = looks_.frameInset;
    int top = 0;
    if (looks_.titleStrip == 0) {
        top = i - (i > 0 ? 2 : 0);
    } else if (looks_.titleStrip == 1) {
        top = i - (i > 0 ? 3 : 1);
    } else {
        return;
    }
    const int left = clientWidth - titleBar_->ControlWidth() - i + (i > 0 ? 2 : 0);
    titleBar_->MoveTo(left, top);
}

// Swaps both frames and text, so the next click on the item is dispatched to Restore or Maximize
// to match the form's state.
void SkinForm::ShowMaximizeItemAs(bool restore) {
    if (!titleBar_ || titleBar_->HasHostWindow() == 0) return;
    const bool strip0 = looks_.titleStrip == 0;
    const ButtonFrames& f = restore ? (strip0 ? kRestoreStrip0 : kRestoreStrip1)
                                    : (strip0 ? kButtons[kMaximizeKind].strip0 : kButtons[kMaximizeKind].strip1);
    titleBar_->SetItemImages(maximizeItem_, f.normal, f.hover, f.pressed, f.disabled,
                             restore ? kRestoreText : kMaximizeText);
}

// Returns an empty rectangle when the form is not registered, has no hosted toolbar, or the
// toolbar's control id lies outside the record's control list, which is indexed from 1.
RECT SkinForm::GetTitleBarRect() const noexcept {
    FormRecord* record = formRegistry.Find(window_);
    if (record == nullptr || !titleBar_ || titleBar_->HasHostWindow() == 0) return RECT{0, 0, 0, 0};
    const int id = titleBar_->ControlId();
    if (id < 1 || id > record->controls.Size()) return RECT{0, 0, 0, 0};
    return record->controls(id)->rect;
}
