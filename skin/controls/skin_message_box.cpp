// The skinned message box: its measurements, its showing, the content it builds on its form when
// the window is created, its buttons, its countdown and its clean-up when the window goes.

#include "skin/controls/skin_message_box.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "resources/embedded.h"
#include "skin/controls/image_strip.h"
#include "skin/form/text_measure.h"

namespace {

const Text kMessageFace = "宋体";
constexpr int kMessageSize = 14;
constexpr int kCheckBoxCaptionSize = 12;
constexpr int kMaximumWidth = 600;
constexpr int kMinimumHeight = 150;
// Room beside the message (icon and margins) and below it (title and button bar).
constexpr int kMessageSideRoom = 88;
constexpr int kMessageBottomRoom = 90;
constexpr int kCheckBoxSideRoom = 300;
constexpr int kCheckBoxCaptionRoom = 20;
constexpr int kButtonBarHeight = 39;
constexpr int kButtonWidth = 80;
constexpr int kIconHeight = 57;
constexpr std::uint32_t kButtonSkinSeparator = 0x7F007F;
constexpr std::int32_t kButtonFaceColour = 0xDDCA22;
constexpr std::int32_t kAccentColour = 0xB26600;
constexpr std::int32_t kWhite = 0xFFFFFF;

UINT countdownPeriod = SkinMessageBox::kCountdownPeriod;

// The style has value k when OR-ing k into it changes nothing.
bool Has(int style, int k) noexcept { return (style | k) == style; }

// The button set of a style, tested in this order: captions and results left to right.
struct ButtonSet {
    int style;
    int count;
    std::array<const char*, 3> captions;
    std::array<MessageBoxResult, 3> results;
};

const ButtonSet& ButtonSetOf(int style) noexcept {
    using R = MessageBoxResult;
    static const ButtonSet sets[] = {
        {MB_YESNOCANCEL, 3, {"取消", "是", "否"}, {R::Cancel, R::Yes, R::No}},
        {MB_ABORTRETRYIGNORE, 3, {"放弃", "重试", "忽略"}, {R::Abort, R::Retry, R::Ignore}},
        {MB_RETRYCANCEL, 2, {"重试", "取消", nullptr}, {R::Retry, R::Cancel, R::Ok}},
        {MB_YESNO, 2, {"是", "否", nullptr}, {R::Yes, R::No, R::Ok}},
        {MB_OKCANCEL, 2, {"确定", "取消", nullptr}, {R::Ok, R::Cancel, R::Ok}},
    };
    static const ButtonSet ok{MB_OK, 1, {"确定", nullptr, nullptr}, {R::Ok, R::Ok, R::Ok}};
    for (const ButtonSet& set : sets) {
        if (Has(style, set.style)) return set;
    }
    return ok;
}

// The beep and the icon (1-based image of the icon strip, 0 none) of a style, first match wins.
struct IconChoice {
    UINT beep;
    int image;
};

IconChoice IconOf(int style) noexcept {
    if (Has(style, MB_ICONASTERISK)) return {MB_ICONASTERISK, 2};
    if (Has(style, MB_ICONEXCLAMATION) || Has(style, MB_ICONHAND)) return {MB_ICONEXCLAMATION, 3};
    if (Has(style, MB_ICONQUESTION)) return {MB_ICONEXCLAMATION, 1};
    return {MB_ICONASTERISK, 0};
}

// The box of a callback entry point's cell; the entry points below are what the thunks call.
std::int32_t __stdcall DialogCreatedEntry(SkinMessageBox** cell, std::int32_t window) noexcept;
std::int32_t __stdcall DialogClosedEntry(SkinMessageBox** cell, std::int32_t window) noexcept;
std::int32_t __stdcall Button1Entry(SkinMessageBox** cell, std::int32_t id) noexcept;
std::int32_t __stdcall Button2Entry(SkinMessageBox** cell, std::int32_t id) noexcept;
std::int32_t __stdcall Button3Entry(SkinMessageBox** cell, std::int32_t id) noexcept;
void __stdcall CountdownTickEntry(SkinMessageBox** cell, HWND window, UINT message, UINT_PTR id, DWORD time) noexcept;

}  // namespace

// The callback operations are private; these friends of the file reach them for the thunks.
struct MessageBoxCallbacks {
    static void Created(SkinMessageBox& box, HWND window) { box.OnDialogCreated(window); }
    static void Closed(SkinMessageBox& box) { box.OnDialogClosed(); }
    static void Button(SkinMessageBox& box, int index) { box.OnButton(index); }
    static void Tick(SkinMessageBox& box) { box.OnCountdownTick(); }
};

namespace {

// No exception may cross an entry point: a failure inside a callback ends the program plainly.
template <class F>
void Guarded(F&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        FatalError("消息框回调失败。");
    }
}

std::int32_t __stdcall DialogCreatedEntry(SkinMessageBox** cell, std::int32_t window) noexcept {
    Guarded([&] { MessageBoxCallbacks::Created(**cell, reinterpret_cast<HWND>(static_cast<std::intptr_t>(window))); });
    return 0;
}
std::int32_t __stdcall DialogClosedEntry(SkinMessageBox** cell, std::int32_t) noexcept {
    Guarded([&] { MessageBoxCallbacks::Closed(**cell); });
    return 0;
}
std::int32_t __stdcall Button1Entry(SkinMessageBox** cell, std::int32_t) noexcept {
    Guarded([&] { MessageBoxCallbacks::Button(**cell, 1); });
    return 0;
}
std::int32_t __stdcall Button2Entry(SkinMessageBox** cell, std::int32_t) noexcept {
    Guarded([&] { MessageBoxCallbacks::Button(**cell, 2); });
    return 0;
}
std::int32_t __stdcall Button3Entry(SkinMessageBox** cell, std::int32_t) noexcept {
    Guarded([&] { MessageBoxCallbacks::Button(**cell, 3); });
    return 0;
}
void __stdcall CountdownTickEntry(SkinMessageBox** cell, HWND, UINT, UINT_PTR, DWORD) noexcept {
    Guarded([&] { MessageBoxCallbacks::Tick(**cell); });
}

}  // namespace

Text CountdownCaption(const Text& title, int secondsLeft) {
    return title + "【倒计时：" + std::to_string(secondsLeft) + "】";
}

MessageBoxGeometry MeasureMessageBox(const Text& message, const Text& checkBoxCaption) {
    MessageBoxGeometry g;
    g.checkBoxWidth = MeasureTextWidth(checkBoxCaption, kMessageFace, kCheckBoxCaptionSize) + kCheckBoxCaptionRoom;
    g.width = std::max(g.checkBoxWidth + kCheckBoxSideRoom,
                       MeasureTextWidth(message, kMessageFace, kMessageSize) + kMessageSideRoom);
    if (g.width > kMaximumWidth) g.width = kMaximumWidth;
    const TextSize text = MeasureTextSize(message, kMessageFace, kMessageSize, /*style=*/0,
                                          TruncToInt(g.width - static_cast<double>(kMessageSideRoom)),
                                          /*layoutHeight=*/0);
    g.height = TruncToInt(text.height + static_cast<double>(kMessageBottomRoom));
    if (g.height < kMinimumHeight) g.height = kMinimumHeight;
    return g;
}

POINT CentreMessageBox(const RECT& r, int width, int height) noexcept {
    const double left = r.left + ((static_cast<double>(r.right) - r.left) - width) / 2.0;
    const double top = r.top + ((static_cast<double>(r.bottom) - r.top) - height) / 2.0;
    return POINT{TruncToInt(left), TruncToInt(top)};
}

UINT SkinMessageBox::SetCountdownPeriod(UINT period) noexcept {
    return std::exchange(countdownPeriod, period);
}

SkinMessageBox::~SkinMessageBox() {
    // The timer goes before its entry point; the cache frees the entry points last.
    KillCountdown();
}

void SkinMessageBox::Init() {
    callbackCache_.Release();
}

SkinButton& SkinMessageBox::Button(int index) noexcept {
    if (index == 2) return button2_;
    if (index == 3) return button3_;
    return button1_;
}

MethodThunk SkinMessageBox::GetMethodCallback(std::int32_t n, std::int32_t argumentCount) {
    return callbackCache_.Get(n, [&]() -> MethodThunk {
        auto bind = [&](auto entry, std::int32_t count) -> MethodThunk {
            return argumentCount == count ? MakeMethodThunk(this, entry) : 0;
        };
        switch (static_cast<MessageBoxCallback>(n)) {
        case MessageBoxCallback::DialogCreated: return bind(&DialogCreatedEntry, 1);
        case MessageBoxCallback::DialogClosed: return bind(&DialogClosedEntry, 1);
        case MessageBoxCallback::Button1: return bind(&Button1Entry, 1);
        case MessageBoxCallback::Button2: return bind(&Button2Entry, 1);
        case MessageBoxCallback::Button3: return bind(&Button3Entry, 1);
        case MessageBoxCallback::CountdownTick: return bind(&CountdownTickEntry, 4);
        }
        return 0;
    });
}

void SkinMessageBox::FreeMethodCallbacks() noexcept {
    callbackCache_.Release();
}

int SkinMessageBox::Show(HWND owner, const MessageBoxOptions& options) {
    if (IsBusy()) return ToInt(MessageBoxResult::None);
    struct BusyScope {
        bool& flag;
        explicit BusyScope(bool& f) : flag(f) { flag = true; }
        ~BusyScope() { flag = false; }
    } busy(showing_);

    // Each showing binds fresh entry points; the form must not keep the freed Destroyed one.
    FreeMethodCallbacks();
    form_.SetDestroyedHandler(0);

    const MessageBoxGeometry geometry = MeasureMessageBox(options.message, options.checkBoxCaption);
    checkBoxWidth_ = geometry.checkBoxWidth;

    message_ = options.message;
    title_ = options.title;
    checkBoxCaption_ = options.checkBoxCaption;
    showCheckBox_ = options.showCheckBox;
    checkBoxInitialState_ = options.checkBoxInitialState;
    style_ = options.style;
    buttonCaptions_ = options.buttonCaptions;
    owner_ = owner;
    countdownSeconds_ = options.countdownSeconds;
    result_ = ToInt(MessageBoxResult::None);
    elapsedSeconds_ = 0;
    // A dialog that cannot be made reports no state of an earlier showing.
    checkBoxState_ = 0;

    RECT reference{0, 0, WorkAreaWidth(), WorkAreaHeight()};
    if (IsWindow(owner)) GetWindowRect(owner, &reference);
    const POINT place = CentreMessageBox(reference, geometry.width, geometry.height);

    FormCreateOptions create;
    create.owner = owner;
    create.x = place.x;
    create.y = place.y;
    create.width = geometry.width;
    create.height = geometry.height;
    create.title = title_;
    create.backgroundColour = kWhite;
    create.backgroundAlpha = options.opacity.value_or(kDefaultOpacity);
    create.resizable = 0;
    create.modal = 1;
    create.createdSubroutine = GetMethodCallback(ToInt(MessageBoxCallback::DialogCreated), 1);
    create.border = 1;
    create.borderColour = 0x606060;
    create.roundCorners = 1;
    create.showAnimation = ToInt(ShowAnimation::BounceIn);
    create.closeAnimation = ToInt(CloseAnimation::PulseFadeOut);
    create.taskbarButton = 1;
    create.titleButtons = ToInt(TitleButton::Close);
    form_.Create(create);

    if (options.checkBoxState != nullptr) *options.checkBoxState = checkBoxState_;
    return result_;
}

void SkinMessageBox::OnDialogCreated(HWND window) {
    dialogWindow_ = window;
    form_.SetTitleFont(std::nullopt, /*colour=*/0, /*size=*/13, std::nullopt, /*shadow=*/1, kWhite);

    const int w = form_.Width();
    const int h = form_.Height();
    HWND host = form_.GetHostWindow();

    backPanel_.Create(host, {.left = 1, .top = 1, .width = w - 2, .height = h - 40, .kind = ShapeKind::Rectangle,
                             .borderStyle = ShapeBorderStyle::None});
    backPanel_.SetGradient(GradientDirection::TopToBottom, kAccentColour, 60, kWhite, 240);
    buttonBar_.Create(host, {.left = 1, .top = h - 40, .width = w - 2, .height = kButtonBarHeight,
                             .kind = ShapeKind::Rectangle, .borderStyle = ShapeBorderStyle::None,
                             .fillColour = kWhite, .fillAlpha = 200});
    buttonBar_.SetGradient(GradientDirection::TopToBottom, kWhite, 200, kAccentColour, 20);

    ImageStrip strip;
    strip.Load(embedded::messageBoxButtonSkin, kButtonSkinSeparator);
    NineSliceImage buttonSkin;
    buttonSkin.Load(strip.ImageBytes(1), ByteView(strip.ImageBytes(2)), ByteView(strip.ImageBytes(3)));

    // A 57-pixel icon centred in the band from y 25 down to the button bar.
    const int t = TruncToInt(h - 65.0);
    const int iconTop = TruncToInt((t - kIconHeight) / 2.0 + 25.0);

    const IconChoice icon = IconOf(style_);
    lastBeep_ = icon.beep;
    MessageBeep(icon.beep);
    if (icon.image != 0) {
        strip.Load(embedded::messageBoxIcons);
        iconView_.Create(host, {.left = 17, .top = iconTop, .width = 48, .height = kIconHeight,
                                .backgroundImage = strip.ImageBytes(icon.image),
                                .backgroundLayout = ImageLayout::TopLeft});
    }

    messageLabel_.SetFont(std::nullopt, /*colour=*/0, kMessageSize, /*style=*/0, /*glow=*/1, 0xC0C0C0);
    messageLabel_.Create(host, {.left = 79, .top = 28, .width = w - 86, .height = h - 68, .caption = message_,
                                .multiLine = 1});

    CreateButtons(buttonSkin);
    button1_.SetClickHandler(GetMethodCallback(ToInt(MessageBoxCallback::Button1), 1));
    button2_.SetClickHandler(GetMethodCallback(ToInt(MessageBoxCallback::Button2), 1));
    button3_.SetClickHandler(GetMethodCallback(ToInt(MessageBoxCallback::Button3), 1));

    if (showCheckBox_ != 0) {
        checkBox_.CreateStandard(host, {.containerId = buttonBar_.GetId(), .left = 10,
                                        .top = buttonBar_.Height() - 30, .width = checkBoxWidth_, .height = 25,
                                        .caption = checkBoxCaption_, .checked = checkBoxInitialState_});
    }

    if (countdownSeconds_ > 0) {
        countdownTimer_ = SetTimer(nullptr, 0, countdownPeriod,
                                   ThunkAs<TIMERPROC>(GetMethodCallback(ToInt(MessageBoxCallback::CountdownTick), 4)));
        form_.Caption(CountdownCaption(title_, countdownSeconds_));
        // The caption rectangle was measured for the plain title; each tick redraws the whole
        // countdown caption only when the rectangle covers it.
        form_.MeasureTitle();
    }

    form_.SetDestroyedHandler(GetMethodCallback(ToInt(MessageBoxCallback::DialogClosed), 1));
}

void SkinMessageBox::CreateButtons(const NineSliceImage& skin) {
    const ButtonSet& set = ButtonSetOf(style_);
    const bool ownCaptions = static_cast<int>(buttonCaptions_.size()) == set.count;
    const int barWidth = buttonBar_.Width();
    const int top = buttonBar_.Height() - 30;
    // 80-pixel buttons 2 pixels apart, the last 10 pixels from the bar's right edge.
    for (int i = 0; i < set.count; ++i) {
        const int fromRight = (set.count - i) * (kButtonWidth + 2) + 8;
        Button(i + 1).CreateColourButton(
            form_.GetHostWindow(),
            {.containerId = buttonBar_.GetId(), .left = barWidth - fromRight, .top = top, .width = kButtonWidth,
             .caption = ownCaptions ? buttonCaptions_[static_cast<std::size_t>(i)] : Text(set.captions[static_cast<std::size_t>(i)]),
             .faceColour = kButtonFaceColour, .skin = &skin});
    }
}

void SkinMessageBox::OnButton(int index) {
    result_ = ToInt(ButtonSetOf(style_).results[static_cast<std::size_t>(index - 1)]);
    form_.Close();
}

void SkinMessageBox::OnCountdownTick() {
    // A tick still queued when the window went has nothing left to count.
    if (dialogWindow_ == nullptr) return;
    if (elapsedSeconds_ < countdownSeconds_) {
        ++elapsedSeconds_;
        form_.Caption(CountdownCaption(title_, countdownSeconds_ - elapsedSeconds_));
    }
    // At the limit the count stays; every later tick asks again, in case a close was lost.
    if (elapsedSeconds_ >= countdownSeconds_) form_.Close();
}

void SkinMessageBox::KillCountdown() noexcept {
    if (countdownTimer_ == 0) return;
    KillTimer(nullptr, countdownTimer_);
    countdownTimer_ = 0;
}

void SkinMessageBox::OnDialogClosed() {
    KillCountdown();
    dialogWindow_ = nullptr;
    owner_ = nullptr;
    message_.clear();
    title_.clear();
    checkBoxCaption_.clear();
    style_ = 0;
    showCheckBox_ = 0;
    checkBoxInitialState_ = 0;
    buttonCaptions_.clear();
    countdownSeconds_ = 0;
    // The form raises its Destroyed event before its controls go, so the check box still answers.
    checkBoxState_ = checkBox_.Checked();
}
