#pragma once
// SkinMessageBox: the program's one dialog, a modal skinned stand-in for the Win32 message box.
// It takes the Win32 button and icon values of a message-box style (MB_OK ... MB_RETRYCANCEL,
// MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK), shows the message on a
// layered SkinForm built from the layer's own controls (two shapes, an icon, a wrapped label, up
// to three buttons, an optional check box), beeps, can close itself after a countdown shown in its
// caption, and answers a MessageBoxResult. Callers go through ShowMessageBox
// (message_box_pool.h), which picks an idle box.
//
// Who owns what. The box owns its texts, its caption list, its form and the nine controls on it,
// and its callback entry points (six MethodThunks bound to the object, made on first request and
// freed at the start of every showing and at destruction). The entry points are bound to the
// object's address, so a box must not move while it exists: the pool holds boxes by owned pointer.
//
// Threads. Everything runs on the thread that calls Show: the dialog window, its modal loop, the
// countdown (a thread timer of that thread) and every callback. Show blocks until the dialog
// window is gone.
//
// Busy and open. A box is open while its dialog window exists (IsOpen); it is busy from the start
// of Show to its return (IsBusy), which outlasts the window when a nested dialog's loop is still
// running under it. Show on a busy box answers -1 at once and changes nothing.
//
// The countdown. Each tick counts one second up to the given number and shows the seconds left in
// the caption; from the last second on, every tick asks the dialog to close again (a close asked
// while a system move loop runs would otherwise be lost). The timer is killed whenever the window
// goes, however it closes, before any of the box's entry points is freed.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/values.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_carousel.h"
#include "skin/controls/skin_check_box.h"
#include "skin/controls/skin_label.h"
#include "skin/controls/skin_shape.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"
#include "skin/skin_enums.h"

// What a showing asks for; each value is the default of an omitted argument.
struct MessageBoxOptions {
    Text message{};
    int style = 0;                       // button set plus icon value (MB_... values)
    Text title{};
    int showCheckBox = 0;
    Text checkBoxCaption{};
    std::int32_t checkBoxInitialState = 0;
    std::int32_t* checkBoxState = nullptr;   // receives the check box's state at close (0 without one)
    std::optional<int> opacity{};        // alpha of the white background; the box's default is 250
    std::vector<Text> buttonCaptions{};  // used only when it holds exactly as many texts as buttons
    int countdownSeconds = 0;            // 0 or less: no countdown
};

// The box's callback operations by number, as GetMethodCallback binds them.
enum class MessageBoxCallback : std::int32_t {
    DialogCreated = 1,   // created subroutine of the form: [window]
    DialogClosed = 2,    // Destroyed subroutine of the form: [window]
    Button1 = 3,         // Click subroutines of the buttons: [control id]
    Button2 = 4,
    Button3 = 5,
    CountdownTick = 6,   // timer procedure: (window, message, timer id, time)
};

// The countdown caption: the title followed by "【倒计时：", the seconds left and "】".
Text CountdownCaption(const Text& title, int secondsLeft);

// Width and height of a dialog for the message and the check box's caption, and its top-left
// corner centred on the reference rectangle (truncated toward zero).
struct MessageBoxGeometry {
    int checkBoxWidth = 0;
    int width = 0;
    int height = 0;
};
MessageBoxGeometry MeasureMessageBox(const Text& message, const Text& checkBoxCaption);
POINT CentreMessageBox(const RECT& reference, int width, int height) noexcept;

class SkinMessageBox {
public:
    static constexpr int kDefaultOpacity = 250;
    static constexpr UINT kCountdownPeriod = 1000;

    SkinMessageBox() { Init(); }
    SkinMessageBox(const SkinMessageBox&) = delete;
    SkinMessageBox& operator=(const SkinMessageBox&) = delete;
    ~SkinMessageBox();

    // Empties the callback cache (its entry points are freed).
    void Init();

    // Runs the dialog modally over the owner and answers the clicked button's MessageBoxResult, or
    // -1 when it closed by its title close button, the system close or the countdown. -1 at once,
    // the check-box state untouched, while the box is busy.
    int Show(HWND owner, const MessageBoxOptions& options = {});
    int IsOpen() const noexcept { return dialogWindow_ != nullptr ? 1 : 0; }
    int IsBusy() const noexcept { return showing_ || IsOpen() ? 1 : 0; }

    // The entry point bound to callback n taking that many arguments: the cached one, else a new
    // one (0 when n is no callback or takes another number of arguments).
    MethodThunk GetMethodCallback(std::int32_t n, std::int32_t argumentCount);
    // Frees every cached entry point and empties the cache.
    void FreeMethodCallbacks() noexcept;

    // ---- Read access for tests ----
    HWND DialogWindow() const noexcept { return dialogWindow_; }
    HWND Owner() const noexcept { return owner_; }
    SkinForm& Form() noexcept { return form_; }
    SkinLabel& MessageLabel() noexcept { return messageLabel_; }
    SkinCarousel& IconView() noexcept { return iconView_; }
    SkinButton& Button(int index) noexcept;   // 1..3
    SkinCheckBox& CheckBox() noexcept { return checkBox_; }
    SkinShape& ButtonBar() noexcept { return buttonBar_; }
    SkinShape& BackPanel() noexcept { return backPanel_; }
    int Result() const noexcept { return result_; }
    int ElapsedSeconds() const noexcept { return elapsedSeconds_; }
    UINT_PTR CountdownTimer() const noexcept { return countdownTimer_; }
    int CheckBoxWidth() const noexcept { return checkBoxWidth_; }
    // The beep of the last showing (MB_ICONASTERISK or MB_ICONEXCLAMATION).
    UINT LastBeep() const noexcept { return lastBeep_; }
    const MethodCallbackCache& CallbackCache() const noexcept { return callbackCache_; }

    // Test seam: the countdown's period for every box from now on (default kCountdownPeriod);
    // answers the previous one.
    static UINT SetCountdownPeriod(UINT period) noexcept;

private:
    friend struct MessageBoxCallbacks;

    // The callback operations, reached only through their entry points.
    void OnDialogCreated(HWND window);
    void OnDialogClosed();
    void OnButton(int index);
    void OnCountdownTick();

    void CreateButtons(const NineSliceImage& skin);
    void CreateIcon(int iconTop);
    void KillCountdown() noexcept;

    // Declared first so it goes last: nothing may call an entry point after it is freed.
    MethodCallbackCache callbackCache_;
    HWND dialogWindow_ = nullptr;
    HWND owner_ = nullptr;
    int countdownSeconds_ = 0;
    std::vector<Text> buttonCaptions_;
    SkinForm form_;
    SkinLabel messageLabel_;
    SkinCarousel iconView_;
    SkinButton button1_, button2_, button3_;
    SkinCheckBox checkBox_;
    Text message_;
    Text title_;
    int style_ = 0;
    int result_ = ToInt(MessageBoxResult::None);
    std::int32_t checkBoxState_ = 0;
    int showCheckBox_ = 0;
    Text checkBoxCaption_;
    int checkBoxWidth_ = 0;
    std::int32_t checkBoxInitialState_ = 0;
    SkinShape buttonBar_;
    SkinShape backPanel_;
    int elapsedSeconds_ = 0;
    UINT_PTR countdownTimer_ = 0;
    // Beyond the listed fields: Show is on the stack, and the beep it chose.
    bool showing_ = false;
    UINT lastBeep_ = 0;
};
